// Vector glyphs that outside input makes too large or too complex: a damaged font whose glyph 0 claims a hundred
// em, and an outline of thousands of curves. (Their reports with a handler and real fonts' glyphs inside both
// bounds: eng_font_std_rastbounds, with the raster glyphs.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/rast_fixture.h"
#include "support/test_child.h"

namespace {
const char* const kTooLarge = "mod/font/lib_font_font.glyph_too_large";
const char* const kTooComplex = "mod/font/lib_font_font.glyph_too_complex";
const std::string kHugeNotdef = std::string(VXM_TEST_SOURCE_DIR) + "/fonts/bad/huge-notdef.ttf";
} // namespace

TEST_F(RastFixture, AVectorGlyphFarBeyondItsSizeIsThrownWithoutAHandler)
{
  // (Its reports with a handler: eng_font_std_rastbounds, with the raster glyphs.) Without one the report is
  // thrown, as FreeType's errors are.
  WriteRes("huge-notdef.ttf", ReadFile(kHugeNotdef));
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s = MakeVecSuppl();
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> font = VecFont(s, "huge-notdef.ttf#200,b,");
  ASSERT_TRUE(font);
  font->MsgHandler.Reset();
  try {
    (void)font->GetGlyph('q');
    ADD_FAILURE() << "no exception";
  } catch (const vxm_CUtilMsg& m) {
    EXPECT_STREQ(m.Key.GetChars(), kTooLarge);
  }
}

TEST_F(RastFixture, AnOutlineOfThousandsOfCurvesIsRefusedBeforeItIsTriangulated)
{
  // Before the bound, the star's 88000 vertices kept the triangulator busy for minutes. The child process takes
  // it under a cap on its address space (not under AddressSanitizer, which reserves terabytes of it); the parent
  // checks the child's peak resident memory.
  CopyRes("manycurves.ttf", "manycurves.ttf", true);
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s = MakeVecSuppl();
  const vxm_TestChildEnd end = vxm_TestRunInCappedChild(1L << 30, [&] {
    int failed = 0;
    for (const char* desc : {"manycurves.ttf#200,,", "manycurves.ttf#0,b,", "manycurves.ttf#12,,1e30"}) {
      vxm_CUtilPtr<vxm_CEngFontStdVecFont> font = VecFont(s, desc);
      Rec->Clear();
      failed |= !font || font->GetGlyph('A') || font->GetGlyph('A');
      failed |= Rec->GetCnt() != 1 || Rec->CountKey(kTooComplex) != 1;
      // The small ring of the same font is made, but at 256 steps for each of its 200 curves.
      failed |= !font->GetGlyph('B') == (std::string(desc).find("1e30") == std::string::npos);
    }
    return failed ? 3 : 0;
  });
  ASSERT_TRUE(end.Exited);
  EXPECT_EQ(end.Status, 0);
  EXPECT_LT(end.PeakKb, 400L * 1024) << "peak resident memory in KB";

  // The report names the font, the code point and the bound.
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> font = VecFont(s, "manycurves.ttf#200,,");
  Rec->Clear();
  ASSERT_FALSE(font->GetGlyph('A'));
  ASSERT_EQ(Rec->GetCnt(), 1);
  const vxm_CUtilMsg& m = Rec->Get(0).Msg;
  EXPECT_EQ(Rec->Get(0).Level, 2);
  EXPECT_STREQ(m.Key.GetChars(), kTooComplex);
  ASSERT_EQ(m.GetInfoCnt(), 4);
  EXPECT_STREQ(m.GetInfo(1).GetChars(), "manycurves.ttf");
  EXPECT_STREQ(m.GetInfo(2).GetChars(), "65");
  EXPECT_EQ(m.GetInfo(3).GetChars(), std::to_string(vxm_EngFontStdVecMaxGlyphPoints));
  // At one step per radian the star needs fewer vertices than the bound and is made.
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> coarse = VecFont(s, "manycurves.ttf#200,,0.1");
  vxm_CUtilPtr<vxm_CEngGlyph> g = coarse->GetGlyph('A');
  ASSERT_TRUE(g);
  EXPECT_LE(static_cast<vxm_CEngFontStdVecGlyph*>(static_cast<vxm_CEngGlyph*>(g))->PointCnt,
            vxm_EngFontStdVecMaxGlyphPoints);
}

TEST_F(RastFixture, ADamagedFontFoundByFuzzingNoLongerTakesHalfAMinute)
{
  // A damaged copy of tiny.ttf (found by fuzz_vecfontbytes) with an outline far beyond its size: taking its
  // glyphs took 34 seconds in the fuzz build, most of it triangulating. Each glyph is now made or refused with a
  // report.
  WriteRes("slow.ttf", ReadFile(std::string(VXM_TEST_SOURCE_DIR) + "/fonts/bad/slow-outline.ttf"));
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s = MakeVecSuppl();
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> font = VecFont(s, "slow.ttf#12,,");
  ASSERT_TRUE(font);
  FT_Face face = font->Face ? font->Face->GetFace() : nullptr;
  ASSERT_NE(face, nullptr);
  Rec->Clear();
  // Code points it lacks (glyph 0) and those of its character map.
  std::vector<int> codes = {'g', 0xE9, 0x6C34};
  FT_UInt index = 0;
  for (FT_ULong c = FT_Get_First_Char(face, &index); index != 0; c = FT_Get_Next_Char(face, c, &index))
    codes.push_back(static_cast<int>(c));
  int refused = 0;
  for (int c : codes)
    if (vxm_CUtilPtr<vxm_CEngGlyph> g = font->GetGlyph(c))
      EXPECT_LE(static_cast<vxm_CEngFontStdVecGlyph*>(static_cast<vxm_CEngGlyph*>(g))->PointCnt,
                vxm_EngFontStdVecMaxGlyphPoints);
    else
      ++refused;
  EXPECT_GE(refused, 1);
  EXPECT_EQ(Rec->CountKey(kTooLarge) + Rec->CountKey(kTooComplex), refused);
}
