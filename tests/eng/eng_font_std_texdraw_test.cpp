// Text drawn with a real raster font (DejaVu Sans) into font textures: the blend through DrawText
// against a pixel-by-pixel reference, clipping at every edge, every pixel between the background and
// the text colour, and the golden image of a short text.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "eng/font/std/eng_font_std_module.h"
#include "eng/font/std/eng_font_std_rastblend.h"
#include "eng/font/std/eng_font_std_tex.h"
#include "support/png_read.h"
#include "support/rast_fixture.h"
#include "vexmora_drv_interf/drv_texpng.h"
#include "vexmora_util/util_qlb.h"
#include "vexmora_util/util_strutil.h"

namespace {
const char* const kV = "vexmora_c164x12u";

vxm_CUtilVec4f Rgba(float R, float G, float B, float A) { return vxm_CUtilVec4f(R, G, B, A); }

// The text drawn glyph by glyph without the font texture or the clipped blend: each coverage byte is
// blended into its pixel when that pixel lies inside the bitmap. Pen at Pen, no alignment.
void ReferenceDraw(std::vector<unsigned int>& Px, int BW, int BH, vxm_CEngFont* Font, vxm_CUtilVec2f Pen,
                   unsigned int Colour, const char* Text)
{
  for (const char* p = Text; *p;) {
    vxm_CUtilPtr<vxm_CEngGlyph> g = Font->GetGlyph(vxm_CUtilUnicodeStr::Parse(p));
    if (!g)
      continue;
    auto* glyph = static_cast<vxm_CEngFontStdRastGlyph*>(static_cast<vxm_CEngGlyph*>(g));
    const float sx = Pen.x + glyph->Start.x, sy = Pen.y + glyph->Start.y;
    const int ox = static_cast<int>(std::floor(sx + 0.5f)), oy = static_cast<int>(std::floor(sy + 0.5f));
    for (int j = 0; j < glyph->Height; ++j)
      for (int i = 0; i < glyph->Width; ++i) {
        const int X = ox + i, Y = oy + j;
        if (X >= 0 && X < BW && Y >= 0 && Y < BH) {
          unsigned int& d = Px[static_cast<std::size_t>(Y) * BW + X];
          d = vxm_EngFontStdBlendPixel(d, Colour, glyph->Data[j * glyph->Width + i]);
        }
      }
    Pen += glyph->Advance;
  }
}

// Messages above the note level (a font notes its loading).
int ErrorCnt(const vxm_CUtilMsgHandlerRecorder& Rec)
{
  int n = 0;
  for (int i = 0; i < Rec.GetCnt(); ++i)
    n += Rec.Get(i).Level > 1;
  return n;
}

std::vector<unsigned int> PixelsOf(const vxm_CEngFontStdTex& Tex)
{
  const unsigned int* p = Tex.Bitmap->Pixels;
  return std::vector<unsigned int>(p, p + static_cast<std::size_t>(Tex.Bitmap->Width) * Tex.Bitmap->Height);
}

// The lowest and highest of two pixels, byte by byte.
unsigned int ByteMin(unsigned int A, unsigned int B, bool Max)
{
  unsigned int r = 0;
  for (int s = 0; s < 32; s += 8) {
    unsigned int a = (A >> s) & 0xFF, b = (B >> s) & 0xFF;
    r |= ((a < b) != Max ? a : b) << s;
  }
  return r;
}
bool Between(unsigned int P, unsigned int Lo, unsigned int Hi)
{
  for (int s = 0; s < 32; s += 8)
    if (((P >> s) & 0xFF) < ((Lo >> s) & 0xFF) || ((P >> s) & 0xFF) > ((Hi >> s) & 0xFF))
      return false;
  return true;
}
} // namespace

class FontTexDrawFixture : public RastFixture {
protected:
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> Font(const char* Desc)
  {
    if (!m_Suppl)
      m_Suppl = MakeSuppl();
    return RastFixture::Font(m_Suppl, Desc);
  }

private:
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> m_Suppl;
};

TEST_F(FontTexDrawFixture, TheBlendThroughDrawTextClipsAtEveryEdge)
{
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> font = Font("DejaVuSans.ttf#16,");
  ASSERT_TRUE(font);
  const int BW = 48, BH = 20;
  const char* text = "Wg|j";
  // Pen positions: inside, across each edge and corner, and wholly outside on each side; fractional
  // ones on both sides of the half.
  const float pens[][2] = {{4.3f, 14.6f}, {4.5f, 14.5f}, {4.49f, 14.49f}, {-7.5f, 14.0f}, {-20.0f, 14.0f},
                           {30.0f, 14.0f}, {40.7f, 14.0f}, {4.0f, 5.0f},    {4.0f, 2.5f},    {4.0f, 22.0f},
                           {4.0f, 18.2f},  {-6.0f, 4.0f},  {38.0f, 24.0f},  {-60.0f, 14.0f}, {100.0f, 14.0f},
                           {4.0f, -30.0f}, {4.0f, 60.0f},  {-0.5f, 12.0f}};
  const vxm_CUtilVec4f bg = Rgba(0.1f, 0.2f, 0.3f, 0.4f), fg = Rgba(0.9f, 0.6f, 0.05f, 1.0f);
  int clipped = 0;
  for (const auto& pen : pens) {
    SCOPED_TRACE(testing::Message() << "pen " << pen[0] << "," << pen[1]);
    vxm_CUtilPtr<vxm_CEngFontStdTex> tex(new vxm_CEngFontStdTex(Rec, "tex", 0, BW, BH));
    tex->Clear(bg);
    std::vector<unsigned int> want = PixelsOf(*tex);
    const std::vector<unsigned int> blank = want;
    ReferenceDraw(want, BW, BH, font, vxm_CUtilVec2f(pen[0], pen[1]), vxm_EngFontStdTexPackColor(fg), text);
    tex->DrawText("call", font, pen[0], pen[1], "", fg, text);
    EXPECT_EQ(PixelsOf(*tex), want);
    clipped += want != blank;
  }
  EXPECT_GE(clipped, 12); // most pens draw at least a part of the text
  EXPECT_EQ(ErrorCnt(*Rec), 0);

  // Pens so far out that their rounding leaves the int range, and NaN: nothing drawn, nothing broken.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float far[][2] = {{1e30f, 10.0f}, {-1e30f, 10.0f}, {10.0f, 1e30f}, {10.0f, -1e30f}, {nan, 10.0f}, {10.0f, nan}};
  for (const auto& pen : far) {
    vxm_CUtilPtr<vxm_CEngFontStdTex> tex(new vxm_CEngFontStdTex(Rec, "tex", 0, BW, BH));
    tex->DrawText("call", font, pen[0], pen[1], "", fg, text);
    EXPECT_EQ(PixelsOf(*tex), std::vector<unsigned int>(BW * BH, 0u)) << pen[0] << "," << pen[1];
  }
}

TEST_F(FontTexDrawFixture, AlignedTextMatchesTheReferenceAtItsMovedPen)
{
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> font = Font("DejaVuSans.ttf#16,");
  ASSERT_TRUE(font);
  const char* text = "Align";
  const vxm_CUtilVec2f adv = font->CalcTextAdvance(text);
  const float asc = font->GetAscender();
  ASSERT_GT(adv.x, 20.0f);
  ASSERT_GT(asc, 10.0f);
  struct Case {
    const char* Align;
    float Fx, Fy;
  } cases[] = {{"", 0, 0}, {"ct", 0.5f, 1}, {"rb", 1, 0}, {"lm", 0, 0.5f}, {"rt", 1, 1}, {"cm", 0.5f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Align);
    vxm_CUtilPtr<vxm_CEngFontStdTex> tex(new vxm_CEngFontStdTex(Rec, "tex", 0, 64, 40));
    std::vector<unsigned int> want = PixelsOf(*tex);
    vxm_CUtilVec2f pen(32.25f, 20.75f);
    if (c.Fx != 0)
      pen -= adv * c.Fx;
    if (c.Fy != 0)
      pen.y += asc * c.Fy;
    ReferenceDraw(want, 64, 40, font, pen, 0xFFFFFFFFu, text);
    tex->DrawText("call", font, 32.25f, 20.75f, c.Align, Rgba(1, 1, 1, 1), text);
    EXPECT_EQ(PixelsOf(*tex), want);
  }
}

TEST_F(FontTexDrawFixture, EveryPixelLiesBetweenTheBackgroundAndTheTextColour)
{
  // Overlapping glyph boxes (oblique, bold, kerning-free pairs such as "AV" and "ff"), text drawn twice
  // half a pixel apart, antialiased and monochrome: a pixel is the background, the text colour, or in
  // between in every byte; a pixel outside every glyph box stays the background exactly.
  const vxm_CUtilVec4f bg = Rgba(0.2f, 0.9f, 0.4f, 0.6f), fg = Rgba(0.95f, 0.1f, 0.7f, 1.0f);
  const unsigned int B = vxm_EngFontStdTexPackColor(bg), C = vxm_EngFontStdTexPackColor(fg);
  const unsigned int lo = ByteMin(B, C, false), hi = ByteMin(B, C, true);
  const char* text = "AVAWAY jj ffi \xC3\x89t\xC3\xA9 %&@";
  for (const char* desc : {"DejaVuSans.ttf#24,", "DejaVuSans.ttf#24,s", "DejaVuSans.ttf#24,b", "DejaVuSans.ttf#13,sb",
                           "DejaVuSans.ttf#24,m"}) {
    SCOPED_TRACE(desc);
    vxm_CUtilPtr<vxm_CEngFontStdRastFont> font = Font(desc);
    ASSERT_TRUE(font);
    const bool mono = std::string(desc).back() == 'm';
    const int W = 320, H = 40;
    vxm_CUtilPtr<vxm_CEngFontStdTex> tex(new vxm_CEngFontStdTex(Rec, "tex", 0, W, H));
    tex->Clear(bg);
    tex->DrawText("call", font, 3.0f, 29.0f, "", fg, text);
    tex->DrawText("call", font, 3.5f, 29.5f, "", fg, text);
    // Where the glyph boxes lie (both draws), found from the glyphs themselves.
    std::vector<bool> boxed(W * H, false);
    for (float dx : {0.0f, 0.5f}) {
      vxm_CUtilVec2f pen(3.0f + dx, 29.0f + dx);
      for (const char* p = text; *p;) {
        vxm_CUtilPtr<vxm_CEngGlyph> g = font->GetGlyph(vxm_CUtilUnicodeStr::Parse(p));
        ASSERT_TRUE(g);
        auto* glyph = static_cast<vxm_CEngFontStdRastGlyph*>(static_cast<vxm_CEngGlyph*>(g));
        const int ox = static_cast<int>(std::floor(pen.x + glyph->Start.x + 0.5f));
        const int oy = static_cast<int>(std::floor(pen.y + glyph->Start.y + 0.5f));
        for (int y = oy; y < oy + glyph->Height; ++y)
          for (int x = ox; x < ox + glyph->Width; ++x)
            if (x >= 0 && x < W && y >= 0 && y < H)
              boxed[y * W + x] = true;
        pen += glyph->Advance;
      }
    }
    int full = 0, partial = 0;
    const std::vector<unsigned int> px = PixelsOf(*tex);
    for (int i = 0; i < W * H; ++i) {
      const unsigned int p = px[i];
      ASSERT_TRUE(Between(p, lo, hi)) << std::hex << "pixel " << std::dec << i % W << "," << i / W << ": " << std::hex << p;
      if (!boxed[i]) {
        ASSERT_EQ(p, B) << "outside every glyph box: " << i % W << "," << i / W;
      }
      full += p == C;
      partial += p != B && p != C;
    }
    EXPECT_GT(full, 50);
    if (mono) {
      EXPECT_EQ(partial, 0);
    } else {
      EXPECT_GT(partial, 50);
    }
  }
}

// The golden image: a short text drawn through the whole supplier chain and uploaded for a graphics
// manager. With VXM_GOLDEN_UPDATE=1 the test writes the image instead of comparing (tests/golden/README.md).
TEST_F(FontTexDrawFixture, GoldenImageOfAShortText)
{
  const std::string golden = std::string(VXM_TEST_SOURCE_DIR) + "/golden/fonttex_short_text.png";
  vxm_CUtilPtr<vxm_CCompSuppl> root(new vxm_CEngFontStdCompSuppl());
  vxm_CUtilPtr<vxm_CCompObj> rastObj = vxm_CompSupplObj(Rec, "golden", root, "rastfontsuppl", kV);
  vxm_CUtilPtr<vxm_CCompObj> texObj = vxm_CompSupplObj(Rec, "golden", root, "texsuppl", kV);
  ASSERT_TRUE(rastObj && texObj);
  vxm_CUtilQlbChunk chunk;
  chunk.Add("env", "engine_env", "golden");
  for (vxm_CCompObj* s : {static_cast<vxm_CCompObj*>(rastObj), static_cast<vxm_CCompObj*>(texObj)}) {
    auto* setup = static_cast<vxm_CCompSetup*>(s->RttiCast(&vxm_UtilRttiDesc_vxm_CCompSetup));
    setup->SetupInit(Rec, "golden", Registry, &chunk);
    setup->SetupDone();
  }
  auto* rast = static_cast<vxm_CCompSuppl*>(rastObj->RttiCast(&vxm_UtilRttiDesc_vxm_CCompSuppl));
  auto* texSuppl = static_cast<vxm_CCompSuppl*>(texObj->RttiCast(&vxm_UtilRttiDesc_vxm_CCompSuppl));
  vxm_CUtilPtr<vxm_CCompObj> fontObj = vxm_CompSupplObj(Rec, "golden", rast, "DejaVuSans.ttf#16,", kV);
  vxm_CUtilPtr<vxm_CCompObj> fontTexObj = vxm_CompSupplObj(Rec, "golden", texSuppl, "128,28|m", kV);
  ASSERT_TRUE(fontObj && fontTexObj);
  auto* font = static_cast<vxm_CEngFont*>(fontObj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngFont));
  auto* fontTex = static_cast<vxm_CEngFontTex*>(fontTexObj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngFontTex));
  ASSERT_TRUE(font && fontTex);
  fontTex->Clear(Rgba(0.08f, 0.1f, 0.16f, 1.0f));
  fontTex->DrawText("golden", font, 64.0f, 14.0f, "cm", Rgba(1.0f, 0.8f, 0.3f, 1.0f), "Vexmora: Hg!");
  vxm_CUtilPtr<vxm_CEngGfxMgr> mgr(new vxm_CEngGfxMgr(new vxm_CDrvGfxEng()));
  vxm_CUtilPtr<vxm_CEngTexGfx> gfx = fontTex->GetTexGfx(mgr);
  ASSERT_TRUE(gfx && gfx->GetDrvTex());
  const vxm_CDrvGfxTex* drv = gfx->GetDrvTex();
  EXPECT_EQ(drv->GetTexProp(), 0x10);
  EXPECT_EQ(ErrorCnt(*Rec), 0);
  Registry->Clear();

  const char* update = std::getenv("VXM_GOLDEN_UPDATE");
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(vxm_DrvGfxTexWritePng(Rec, "golden", drv, golden.c_str()));
    GTEST_SKIP() << "wrote " << golden;
  }
  vxm_TestPng want;
  std::string err;
  ASSERT_TRUE(vxm_TestReadPng(golden, want, err)) << err << " (tests/golden/README.md says how to make it)";
  ASSERT_EQ(want.Width, drv->GetWidth());
  ASSERT_EQ(want.Height, drv->GetHeight());
  const std::vector<unsigned int> got(drv->GetPixels(), drv->GetPixels() + want.Pixels.size());
  int differ = 0;
  for (std::size_t i = 0; i < got.size(); ++i)
    differ += got[i] != want.Pixels[i];
  if (differ) {
    const std::string actual = std::string(VXM_TEST_BINARY_DIR) + "/fonttex_short_text.actual.png";
    vxm_DrvGfxTexWritePng(nullptr, "", drv, actual.c_str());
    ADD_FAILURE() << differ << " pixels differ from " << golden << "; this rendering is in " << actual;
  }
}
