// Vector font identifiers: parsed with and without a handler, parsed again from their own parts, and served by
// the vector font supplier as fonts over the fuzz fonts folder, whose glyphs and their geometry are then taken
// (not at subdivision counts that make every glyph take seconds).
#include "eng/font/std/eng_font_std_vecparam.h"
#include "fuzz/fuzz_support.h"
#include "vexmora_util/util_strutil.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  vxm_CFuzzInput in(Data, Size);
  const vxm_CUtilStr desc = vxm_CFuzzInput::Str(in.Rest());
  const vxm_CEngFontStdVecParam p = vxm_FuzzParse<vxm_CEngFontStdVecParam>(desc, "eng/tex/font/eng_font_std_fontvec.");
  vxm_FuzzCheck((p.Opt & ~7) == 0, "a vector identifier sets no monochrome bit");
  if (!p.Name.IsEmpty()) {
    // The name and the size with empty options and subdivisions keep the name and the size.
    const vxm_CUtilStr again = p.Name + "#" + vxm_CUtilStrUtil::StrOfInt(p.Size, 0, 0) + ",,";
    const vxm_CEngFontStdVecParam q = vxm_CEngFontStdVecParam::CalcParamOfStr(nullptr, "fuzz", again);
    vxm_FuzzCheck(q.Name == p.Name && q.Size == p.Size && q.Opt == 0 && q.SubdivPerRad == 0.0f,
                  "an identifier made of a record's parts gives those parts");
  }

  // A fresh resource manager and supplier per run: the manager keeps every name it was asked for.
  vxm_SFuzzWorld& w = vxm_SFuzzWorld::Get();
  vxm_CUtilPtr<vxm_CCompRegistry> reg(new vxm_CCompRegistry());
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> suppl =
      vxm_FuzzMakeVecSuppl(w.Sink, reg, new vxm_CCompResMgr(w.Sink, VXM_FUZZ_RES_DIR), w.MemPool, VXM_FUZZ_RES_DIR "/");
  vxm_CUtilPtr<vxm_CCompObj> obj = suppl->SupplObj(w.Sink, "fuzz", desc, vxm_FuzzVersion);
  if (p.Name.IsEmpty())
    vxm_FuzzCheck(!obj, "no font for an empty name");
  // Glyphs at counts that bring them close to the vertex bound take seconds each in the fuzz build: the font is
  // made and kept, its glyphs are not taken.
  if (obj && !vxm_FuzzVecDescIsSlow(desc))
    (void)vxm_FuzzUseVecFont(vxm_FuzzFontOf(obj));
  return 0;
}
