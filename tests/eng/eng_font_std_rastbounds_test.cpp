// Raster glyphs that outside input makes too large: a damaged font whose glyph 0 claims thousands of
// em, fonts at sizes no texture can hold, and real fonts, whose every raster and vector glyph must stay
// inside the bounds (and whose vector glyphs that fail to triangulate keep an interior that tiles, or none).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/font/std/eng_font_std_rastfont.h"
#include "eng/font/std/eng_font_std_tex.h"
#include "support/rast_fixture.h"
#include "support/test_asan.h"
#include "support/test_child.h"
#include "support/vecglyph_check.h"
#include "vexmora_util/util_bitmap.h"

namespace {
const char* const kTooLarge = "mod/font/lib_font_font.glyph_too_large";
const char* const kTriangFailed = "eng/tex/font/eng_font_std_fontvec.triangul_failed";
const std::string kHugeNotdef = std::string(VXM_TEST_SOURCE_DIR) + "/fonts/bad/huge-notdef.ttf";

// Code points that huge-notdef.ttf lacks, so that each one gets its damaged glyph 0.
std::vector<int> SixteenLetters()
{
  std::vector<int> codes;
  for (int c = 'a'; c <= 'p'; ++c)
    codes.push_back(c);
  return codes;
}
} // namespace

TEST_F(RastFixture, AGlyphFarBeyondItsSizeIsRefusedOnceWithoutRendering)
{
  // Glyph 0 of the damaged font renders at 9218 x 24488 pixels at size 200 with bold; at every size and
  // with every option it stays thousands of em large, and so does its outline as a vector glyph, unscaled
  // too (where the em is the font's units per em) and whatever the subdivision.
  WriteRes("huge-notdef.ttf", ReadFile(kHugeNotdef));
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s = MakeSuppl();
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> vec = MakeVecSuppl();
  for (const char* desc : {"huge-notdef.ttf#200,b", "huge-notdef.ttf#200,", "huge-notdef.ttf#200,m",
                           "huge-notdef.ttf#200,vs", "huge-notdef.ttf#12,", "huge-notdef.ttf#200,b,",
                           "huge-notdef.ttf#0,b,", "huge-notdef.ttf#200,,1e30", "huge-notdef.ttf#12,vs,"}) {
    SCOPED_TRACE(desc);
    // Vector identifiers have a second comma before the subdivision.
    vxm_CUtilPtr<vxm_CEngFontStdRastFont> rastFont;
    vxm_CUtilPtr<vxm_CEngFontStdVecFont> vecFont;
    vxm_CEngFont* font = nullptr;
    FT_Face face = nullptr;
    if (std::string(desc).find(',') != std::string(desc).rfind(',')) {
      font = vecFont = VecFont(vec, desc);
      face = vecFont && vecFont->Face ? vecFont->Face->GetFace() : nullptr;
    } else {
      font = rastFont = Font(s, desc);
      face = rastFont && rastFont->Face ? rastFont->Face->GetFace() : nullptr;
    }
    ASSERT_TRUE(font);
    ASSERT_NE(face, nullptr);
    Rec->Clear();
    for (int pass = 0; pass < 2; ++pass)
      for (int code : SixteenLetters())
        EXPECT_EQ(static_cast<vxm_CEngGlyph*>(font->GetGlyph(code)), nullptr) << code;
    // One report per code point, the second pass answered from the cache.
    ASSERT_EQ(Rec->GetCnt(), 16);
    for (int i = 0; i < 16; ++i) {
      const auto& e = Rec->Get(i);
      EXPECT_EQ(e.Level, 2);
      EXPECT_STREQ(e.Msg.Key.GetChars(), kTooLarge);
      ASSERT_EQ(e.Msg.GetInfoCnt(), 5);
      EXPECT_STREQ(e.Msg.GetInfo(0).GetChars(), "req");
      EXPECT_STREQ(e.Msg.GetInfo(1).GetChars(), "huge-notdef.ttf");
      EXPECT_EQ(e.Msg.GetInfo(2).GetChars(), std::to_string('a' + i));
      // The size it would have had: far beyond the bound in at least one direction.
      const long w = std::stol(e.Msg.GetInfo(3).GetChars()), h = std::stol(e.Msg.GetInfo(4).GetChars());
      EXPECT_GT(std::max(w, h), 100L * 12);
    }
    EXPECT_STREQ(Rec->Get(0).Msg.Text.GetChars(),
                 "Font \"[1]\". The glyph of code point [2] would be [3] x [4] pixels, far beyond its size; it is "
                 "left out. ");
    EXPECT_EQ(font->CalcTextAdvance("abcdefghijklmnop"), vxm_CUtilVec2f(0.0f, 0.0f));
  }
  // Without a handler the report is thrown, as FreeType's errors are, and nothing is cached.
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> silent(new vxm_CEngFontStdRastFontSuppl(nullptr, "", ResMgr, ""));
  vxm_CUtilPtr<vxm_CCompObj> obj = silent->SupplObj(Rec, "req", "huge-notdef.ttf#200,b", "vexmora_c164x12u");
  vxm_CEngFont* font = static_cast<vxm_CEngFont*>(obj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngFont));
  for (int i = 0; i < 2; ++i) {
    try {
      (void)font->GetGlyph('a');
      ADD_FAILURE() << "no exception";
    } catch (const vxm_CUtilMsg& m) {
      EXPECT_STREQ(m.Key.GetChars(), kTooLarge);
    }
  }
}

TEST_F(RastFixture, ADamagedFontListedAndDrawnStaysSmallInMemory)
{
  // Before the bound, listing sixteen letters of this font took 3.7 GB. The child process lists and
  // draws them under a cap on its address space (not under AddressSanitizer, which reserves terabytes
  // of it) and the parent checks the child's peak resident memory.
  WriteRes("huge-notdef.ttf", ReadFile(kHugeNotdef));
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s = MakeSuppl();
  const vxm_TestChildEnd end = vxm_TestRunInCappedChild(1L << 30, [&] {
    vxm_CUtilPtr<vxm_CEngFontStdRastFont> font = Font(s, "huge-notdef.ttf#200,b");
    vxm_CUtilPtr<vxm_CEngFontStdTex> tex(new vxm_CEngFontStdTex(Rec, "tex", 0, 320, 64));
    if (!font || !tex)
      return 2;
    font->PrepareText("abcdefghijklmnop");
    tex->DrawText("draw", font, 160, 32, "cm", vxm_CUtilVec4f(0, 0, 0, 1), "abcdefghijklmnop");
    return Rec->CountKey(kTooLarge) == 16 ? 0 : 3;
  });
  ASSERT_TRUE(end.Exited);
  EXPECT_EQ(end.Status, 0);
  // The child starts with the parent's pages; the damaged glyph alone would add 225 MB per letter.
  EXPECT_LT(end.PeakKb, 400L * 1024) << "peak resident memory in KB";
}

TEST_F(RastFixture, EveryGlyphOfRealFontsStaysInsideTheBounds)
{
  // Every code point that a real font maps gives a raster glyph, at the smallest size (where the bound's own
  // slack counts most) and a large one, plain and with the synthetic styles that make glyphs larger. Vector
  // glyphs likewise, unscaled too and with a fine subdivision.
  WriteRes("dejavu.ttf", ReadFile(kDejaVuSans));
  WriteRes("nimbus.otf", ReadFile("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf"));
  WriteRes("charter.pfb", ReadFile("/usr/share/fonts/X11/Type1/c0648bt_.pfb"));
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> rast = MakeSuppl();
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> vec = MakeVecSuppl();
  struct Kind {
    bool Vec;
    std::vector<const char*> Opts;
    int MaxCodes;
  } const kinds[] = {{false, {"#1,", "#1,bs", "#48,bs", "#48,v"}, 1 << 30},
                     {true, {"#0,,", "#1,bs,", "#48,bs,40", "#48,v,"}, 1 << 30}};
  for (const char* name : {"dejavu.ttf", "nimbus.otf", "charter.pfb"})
    for (const Kind& kind : kinds)
      for (const char* opts : kind.Opts) {
        const std::string desc = std::string(name) + opts;
        SCOPED_TRACE(desc);
        vxm_CUtilPtr<vxm_CEngFontStdRastFont> rastFont;
        vxm_CUtilPtr<vxm_CEngFontStdVecFont> vecFont;
        vxm_CEngFont* font = nullptr;
        FT_Face face = nullptr;
        if (kind.Vec) {
          font = vecFont = VecFont(vec, desc.c_str());
          face = vecFont && vecFont->Face ? vecFont->Face->GetFace() : nullptr;
        } else {
          font = rastFont = Font(rast, desc.c_str());
          face = rastFont && rastFont->Face ? rastFont->Face->GetFace() : nullptr;
        }
        ASSERT_NE(font, nullptr);
        ASSERT_NE(face, nullptr);
        Rec->Clear();
        int codes = 0, missing = 0, failedInteriors = 0;
        FT_UInt index = 0;
        for (FT_ULong c = FT_Get_First_Char(face, &index); index != 0 && codes < kind.MaxCodes;
             c = FT_Get_Next_Char(face, c, &index)) {
          ++codes;
          const int failedBefore = Rec->CountKey(kTriangFailed);
          vxm_CUtilPtr<vxm_CEngGlyph> g = font->GetGlyph(static_cast<int>(c));
          missing += !g;
          // A vector glyph whose interior could not be triangulated keeps triangles that tile its outline, or none.
          if (g && kind.Vec && Rec->CountKey(kTriangFailed) != failedBefore) {
            const auto* vg = static_cast<vxm_CEngFontStdVecGlyph*>(static_cast<vxm_CEngGlyph*>(g));
            EXPECT_TRUE(vg->InteriorIdxCnt == 0 || vxm_TestVecInteriorTiles(*vg)) << "code " << c;
            ++failedInteriors;
          }
        }
        EXPECT_GT(codes, 200);
        EXPECT_EQ(missing, 0);
        // At one pixel, emboldened and slanted, the contours of many glyphs touch or cross: the check above runs.
        if (std::string(opts) == "#1,bs,") {
          EXPECT_GT(failedInteriors, 10);
        }
        EXPECT_EQ(Rec->CountKey(kTooLarge) + Rec->CountKey("mod/font/lib_font_font.glyph_too_complex"), 0);
      }
}

TEST_F(RastFixture, AtSizesNoTextureHoldsOnlyGlyphsBeyondTheAreaBoundAreRefused)
{
  // At 20000 pixels a 'W' would take some 290 million pixels, more than the largest font texture holds
  // (8192 x 8192); a full stop is small enough to be rendered.
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s = MakeSuppl();
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> font = Font(s, "DejaVuSans.ttf#20000,");
  ASSERT_TRUE(font);
  Rec->Clear();
  EXPECT_FALSE(font->GetGlyph('W'));
  ASSERT_EQ(Rec->CountKey(kTooLarge), 1);
  vxm_CUtilPtr<vxm_CEngGlyph> stop = font->GetGlyph('.');
  ASSERT_TRUE(stop);
  const auto* g = static_cast<vxm_CEngFontStdRastGlyph*>(static_cast<vxm_CEngGlyph*>(stop));
  EXPECT_GT(g->Width, 1000);
  EXPECT_LE(static_cast<long>(g->Width) * g->Height, 8192L * 8192L);
  EXPECT_EQ(Rec->CountKey(kTooLarge), 1);
}
