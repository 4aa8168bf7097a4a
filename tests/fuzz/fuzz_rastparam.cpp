// Raster font identifiers: parsed with and without a handler, parsed again from their own parts, and
// served by the supplier as fonts over the fuzz fonts folder, whose metrics and glyphs are then used.
#include <cmath>

#include "eng/font/std/eng_font_std_rastfont.h"
#include "eng/font/std/eng_font_std_rastparam.h"
#include "fuzz/fuzz_support.h"
#include "vexmora_util/util_bitmap.h"
#include "vexmora_util/util_strutil.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  vxm_SFuzzWorld& w = vxm_SFuzzWorld::Get();
  vxm_CFuzzInput in(Data, Size);
  const vxm_CUtilStr desc = vxm_CFuzzInput::Str(in.Rest());
  const vxm_CEngFontStdRastParam p =
      vxm_FuzzParse<vxm_CEngFontStdRastParam>(desc, "eng/tex/font/eng_font_std_fontrast.");
  vxm_FuzzCheck(p.Delta == vxm_CUtilVec2f(0.0f) && !(p.Matrix != vxm_CUtilMat2x2f(1.0f)),
                "an identifier carries no offset and no transform");
  if (!p.Name.IsEmpty()) {
    // The name, the size and the option letters again give the same record.
    vxm_CUtilStr letters(",");
    for (const char* l : {"v", "s", "b", "m"})
      if (p.Opt & vxm_CEngFontStdRastParam::CalcOptOfStr(nullptr, "", l))
        letters += l;
    const vxm_CUtilStr again = p.Name + "#" + vxm_CUtilStrUtil::StrOfInt(p.Size, 0, 0) + letters;
    vxm_FuzzCheck(vxm_CEngFontStdRastParam::CalcParamOfStr(nullptr, "fuzz", again) == p,
                  "an identifier made of a record's parts gives that record");
  }

  // A fresh resource manager and supplier per run: the manager keeps every name it was asked for.
  vxm_CUtilPtr<vxm_CCompResMgr> resMgr(new vxm_CCompResMgr(w.Sink, VXM_FUZZ_RES_DIR));
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> suppl(
      new vxm_CEngFontStdRastFontSuppl(w.Sink, "fuzz", resMgr, VXM_FUZZ_RES_DIR "/"));
  vxm_CUtilPtr<vxm_CCompObj> obj = suppl->SupplObj(w.Sink, "fuzz", desc, vxm_FuzzVersion);
  if (p.Name.IsEmpty() || p.Size <= 0)
    vxm_FuzzCheck(!obj, "no font for an empty name or a size below 1");
  if (!obj)
    return 0;
  vxm_CEngFont* font = static_cast<vxm_CEngFont*>(obj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngFont));
  vxm_FuzzCheck(font && font->IsRasterizable(), "a raster font is rasterizable");
  for (float m : {font->GetHeight(), font->GetAscender(), font->GetDescender()})
    vxm_FuzzCheck(std::isfinite(m), "metrics are finite");
  vxm_CUtilPtr<vxm_CUtilBitmap> bmp(new vxm_CUtilBitmap(64, 64, 0));
  vxm_CUtilVec2f pen(4.0f, 48.0f);
  for (const char* p8 = "Ag\xC3\xA9\xE6\xB0\xB4 "; *p8;)
    if (vxm_CUtilPtr<vxm_CEngGlyph> g = font->GetGlyph(vxm_CUtilUnicodeStr::Parse(p8))) {
      g->DrawBitmap(bmp, pen, 0xFFFFFFFFu);
      pen += g->GetAdvance();
    }
  (void)font->CalcTextAdvance("Ag");
  return 0;
}
