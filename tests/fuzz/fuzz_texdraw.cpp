// Font texture strings and text drawing. The input is: a font texture string (first line), an alignment
// string (second line), one byte choosing the font, the pen position (two 16-bit numbers, or special
// floats), the background and text colours (four bytes each), one byte of flags, then the UTF-8 text.
// After drawing, every byte of every pixel must lie between the background's byte and the text colour's.
#include <cmath>
#include <limits>
#include <vector>

#include "eng/font/std/eng_font_std_rastfont.h"
#include "eng/font/std/eng_font_std_tex.h"
#include "eng/font/std/eng_font_std_texsuppl.h"
#include "fuzz/fuzz_support.h"
#include "vexmora_drv_interf/drv_gfx.h"
#include "vexmora_eng_interf/engi_gfx.h"
#include "vexmora_util/util_bitmap.h"

namespace {
// The fonts the runs draw with. Their glyph caches fill as the runs go on (a cache entry for every code
// point a text held), so they are made again every few thousand runs to keep a long run's memory flat.
std::vector<vxm_CUtilPtr<vxm_CEngFont>>& Fonts()
{
  static std::vector<vxm_CUtilPtr<vxm_CEngFont>> fonts;
  static int runs = 0;
  if (runs++ % 4096 == 0) {
    fonts.clear();
    vxm_SFuzzWorld& w = vxm_SFuzzWorld::Get();
    for (const char* desc : {"DejaVuSans.ttf#12,", "DejaVuSans.ttf#32,bs", "tiny.ttf#40,v", "5x7.pcf.gz#7,m",
                             "huge-notdef.ttf#200,b", "tinycid.cid#20,", "@tiny.otf#9,"}) {
      vxm_CUtilPtr<vxm_CCompObj> obj = w.RastSuppl->SupplObj(w.Sink, "fuzz", desc, vxm_FuzzVersion);
      vxm_FuzzCheck(obj, "every font of the texture target loads");
      fonts.push_back(static_cast<vxm_CEngFont*>(obj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngFont)));
    }
  }
  return fonts;
}

float Coord(vxm_CFuzzInput& In)
{
  const int v = static_cast<std::int16_t>(In.Byte() | In.Byte() << 8);
  switch (v) {
  case -32768:
    return std::numeric_limits<float>::quiet_NaN();
  case 32767:
    return std::numeric_limits<float>::infinity();
  case -32767:
    return -3.0e38f;
  default:
    return static_cast<float>(v) / 4.0f;
  }
}

unsigned int Bytes4(vxm_CFuzzInput& In)
{
  unsigned int v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<unsigned int>(In.Byte()) << (8 * i);
  return v;
}

vxm_CUtilVec4f ColourOf(unsigned int Packed)
{
  auto c = [&](int i) { return static_cast<float>((Packed >> (8 * i)) & 0xFF) / 255.0f; };
  return vxm_CUtilVec4f(c(0), c(1), c(2), c(3));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  vxm_SFuzzWorld& w = vxm_SFuzzWorld::Get();
  static vxm_CUtilPtr<vxm_CEngFontStdTexSuppl> texSuppl(new vxm_CEngFontStdTexSuppl());
  static vxm_CUtilPtr<vxm_CEngGfxMgr> mgr(new vxm_CEngGfxMgr(new vxm_CDrvGfxEng()));
  vxm_CFuzzInput in(Data, Size);
  const vxm_CUtilStr texStr = vxm_CFuzzInput::Str(in.Line());
  const vxm_CUtilStr align = vxm_CFuzzInput::Str(in.Line());
  std::vector<vxm_CUtilPtr<vxm_CEngFont>>& fonts = Fonts();
  vxm_CEngFont* font = fonts[in.Byte() % fonts.size()];
  const float x = Coord(in), y = Coord(in);
  const unsigned int bg = Bytes4(in), fg = Bytes4(in);
  const int flags = in.Byte();
  const vxm_CUtilStr text = vxm_CFuzzInput::Str(in.Rest());

  // Without a handler every malformed part of the string is thrown instead of reported.
  vxm_CUtilMsgHandler* handler = (flags & 1) ? nullptr : static_cast<vxm_CUtilMsgHandler*>(w.Sink);
  vxm_CUtilPtr<vxm_CCompObj> obj;
  try {
    obj = texSuppl->SupplObj(handler, "fuzz", texStr, vxm_FuzzVersion);
  } catch (const vxm_CUtilMsg& m) {
    vxm_FuzzCheck(!handler && std::string(m.Key.GetChars()).rfind("eng/font/std/eng_font_std_tex.", 0) == 0,
                  "only a string without a handler throws, under the supplier's keys");
    return 0;
  }
  if (!obj)
    return 0;
  auto* tex =
      static_cast<vxm_CEngFontStdTex*>(static_cast<vxm_CEngFontTex*>(obj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngFontTex)));
  int width = 0, height = 0, depth = 0;
  tex->GetSize(width, height, depth);
  vxm_FuzzCheck(width >= 1 && height >= 1 && width <= vxm_EngFontStdTexMaxSide && height <= vxm_EngFontStdTexMaxSide,
                "a font texture is between 1 and the largest side each way");
  tex->Clear(ColourOf(bg));
  const unsigned int packedBg = vxm_EngFontStdTexPackColor(ColourOf(bg));
  const unsigned int packedFg = vxm_EngFontStdTexPackColor(ColourOf(fg));
  try {
    tex->DrawText("draw", font, x, y, align, ColourOf(fg), text);
  } catch (const vxm_CUtilMsg&) {
    vxm_FuzzCheck(!handler, "drawing throws only without a handler");
  }
  const unsigned int* px = tex->Bitmap->Pixels;
  for (long i = 0, n = static_cast<long>(width) * height; i < n; ++i)
    for (int b = 0; b < 32; b += 8) {
      const unsigned int v = (px[i] >> b) & 0xFF, lo = (packedBg >> b) & 0xFF, hi = (packedFg >> b) & 0xFF;
      vxm_FuzzCheck(lo <= hi ? (v >= lo && v <= hi) : (v >= hi && v <= lo),
                    "every pixel lies between the background and the text colour");
    }
  if (flags & 2) {
    vxm_CUtilPtr<vxm_CEngTexGfx> gfx = tex->GetTexGfx(mgr);
    vxm_FuzzCheck(gfx && gfx->GetDrvTex(), "a font texture gets a driver texture");
    tex->UpdateTex();
  }
  return 0;
}
