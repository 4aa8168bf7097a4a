// Font file bytes through a raster font. The input is one byte choosing the size, one byte of option
// bits (v, s, b, m) and the font file. The font is loaded from a resource, its glyphs are drawn, the
// resource changes to the same bytes (the font reloads and must give the same glyphs), then to half of
// them and to nothing, each time followed by drawing again.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "eng/font/std/eng_font_std_rastfont.h"
#include "fuzz/fuzz_support.h"
#include "vexmora_util/util_bitmap.h"
#include "vexmora_util/util_strutil.h"

namespace {
struct GlyphSeen {
  bool Present;
  int Width, Height;
  float StartX, StartY, AdvX, AdvY;
  bool operator==(const GlyphSeen&) const = default;
};

// Draws a few letters and the first code points of the face's character map; what each glyph was.
std::vector<GlyphSeen> DrawAll(vxm_CEngFontStdRastFont* Font)
{
  const std::vector<int> codes = vxm_FuzzCodesOf(Font->Face ? Font->Face->GetFace() : nullptr);
  vxm_CUtilPtr<vxm_CUtilBitmap> bmp(new vxm_CUtilBitmap(48, 48, 0));
  std::vector<GlyphSeen> seen;
  for (int code : codes) {
    vxm_CUtilPtr<vxm_CEngGlyph> g = Font->GetGlyph(code);
    if (!g) {
      seen.push_back({false, 0, 0, 0, 0, 0, 0});
      continue;
    }
    auto* r = static_cast<vxm_CEngFontStdRastGlyph*>(static_cast<vxm_CEngGlyph*>(g));
    vxm_FuzzCheck(r->Width >= 0 && r->Height >= 0 && (r->Width * r->Height == 0) == !r->Data,
                  "a glyph's coverage has its size");
    g->DrawBitmap(bmp, vxm_CUtilVec2f(16.0f, 32.0f), 0xFF00FF00u);
    seen.push_back({true, r->Width, r->Height, r->Start.x, r->Start.y, g->GetAdvance().x, g->GetAdvance().y});
  }
  (void)Font->CalcTextAdvance("Ag");
  (void)Font->GetHeight();
  (void)Font->GetLineAdvance();
  return seen;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  vxm_SFuzzWorld& w = vxm_SFuzzWorld::Get();
  static vxm_CUtilPtr<vxm_CCompResMgr> resMgr(new vxm_CCompResMgr(w.Sink, vxm_FuzzResDir().c_str()));
  static vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> suppl(
      new vxm_CEngFontStdRastFontSuppl(w.Sink, "fuzz", resMgr, (vxm_FuzzResDir() + "/").c_str()));
  vxm_CFuzzInput in(Data, Size);
  static const int kSizes[] = {1, 7, 12, 16, 33, 64, 100, 9};
  const int size = kSizes[in.Byte() % 8];
  const int opt = in.Byte();
  std::string letters = ",";
  for (int bit = 0; bit < 4; ++bit)
    if (opt & (1 << bit))
      letters += "vsbm"[bit];
  const std::string bytes = in.Rest();
  vxm_FuzzWriteRes(bytes);
  const std::string desc = "f#" + std::to_string(size) + letters;
  vxm_CUtilPtr<vxm_CCompObj> obj = suppl->SupplObj(w.Sink, "fuzz", desc.c_str(), vxm_FuzzVersion);
  vxm_FuzzCheck(obj, "a font comes for every file");
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> font(
      static_cast<vxm_CEngFontStdRastFont*>(static_cast<vxm_CEngFont*>(obj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngFont))));
  vxm_FuzzReloads(resMgr, bytes, [&] { return DrawAll(font); });
  return 0;
}
