// Vector glyphs that outside input makes too large or too complex: a damaged font whose glyph 0 claims a hundred
// em, an outline of thousands of curves, and subdivision counts that would ask for billions of vertices; and the
// densest real glyphs at fine subdivisions, which stay inside the bound. (Their reports with a handler and real
// fonts' glyphs at ordinary subdivisions: eng_font_std_rastbounds, with the raster glyphs.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/rast_fixture.h"
#include "support/test_asan.h"
#include "support/test_child.h"
#include "support/vecglyph_check.h"

namespace {
const char* const kTooLarge = "mod/font/lib_font_font.glyph_too_large";
const char* const kTooComplex = "mod/font/lib_font_font.glyph_too_complex";
const std::string kHugeNotdef = std::string(VXM_TEST_SOURCE_DIR) + "/fonts/bad/huge-notdef.ttf";

#if defined(VXM_TEST_ASAN)
constexpr int kEveryCode = 7; // a sample of the character map, so that the sanitized build stays quick
const int kDensest[] = {0x2603, 0x2741};
#else
constexpr int kEveryCode = 1;
// The glyphs of DejaVu Sans with the most vertices at 200 steps per radian.
const int kDensest[] = {0x2328, 0x2603, 0x2604, 0x260E, 0x260F, 0x2620, 0x2624, 0x2741};
#endif

const vxm_CEngFontStdVecGlyph* VecGlyphOf(const vxm_CUtilPtr<vxm_CEngGlyph>& G)
{
  return static_cast<const vxm_CEngFontStdVecGlyph*>(static_cast<const vxm_CEngGlyph*>(G));
}

// Two glyphs equal in every array, to the bit, and in their start and advance.
bool SameArrays(const vxm_CEngFontStdVecGlyph& A, const vxm_CEngFontStdVecGlyph& B)
{
  const auto same = [](const void* P, const void* Q, std::size_t Bytes) { return std::memcmp(P, Q, Bytes) == 0; };
  const std::size_t n = static_cast<std::size_t>(A.PointCnt);
  return A.PointCnt == B.PointCnt && A.OutlineIdxCnt == B.OutlineIdxCnt && A.InteriorIdxCnt == B.InteriorIdxCnt &&
         A.Start == B.Start && A.Advance == B.Advance &&
         same(A.PointArray.Get(), B.PointArray.Get(), n * sizeof(vxm_CUtilVec2f)) &&
         same(A.NormalArray.Get(), B.NormalArray.Get(), n * sizeof(vxm_CUtilVec2f)) &&
         same(A.CoordArray.Get(), B.CoordArray.Get(), n * sizeof(float)) &&
         same(A.OutlineIdxArray.Get(), B.OutlineIdxArray.Get(), A.OutlineIdxCnt * sizeof(unsigned int)) &&
         same(A.InteriorIdxArray.Get(), B.InteriorIdxArray.Get(), A.InteriorIdxCnt * sizeof(unsigned int));
}

// A pool that counts the blocks it hands out.
class CountingPool : public vxm_CUtilMemPool {
public:
  void* Alloc(int Size, int Align) override
  {
    ++Allocs;
    return vxm_CUtilMemPool::Alloc(Size, Align);
  }
  int Allocs = 0;
};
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

TEST_F(RastFixture, AnOutlineOfThousandsOfCurvesIsRefusedBeforeItIsFlattened)
{
  // The star's 8000 arcs give some 88,000 vertices at the default 5 steps per radian and billions at 1e8; before
  // the bound they kept the triangulator busy for minutes. The child process takes it under a cap on its address space
  // (not under AddressSanitizer, which reserves terabytes of it); the parent checks the child's peak resident memory.
  CopyRes("manycurves.ttf", "manycurves.ttf", true);
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s = MakeVecSuppl();
  const vxm_TestChildEnd end = vxm_TestRunInCappedChild(1L << 30, [&] {
    int failed = 0;
    for (const char* desc : {"manycurves.ttf#200,,", "manycurves.ttf#0,b,1e8", "manycurves.ttf#12,,1e9"}) {
      vxm_CUtilPtr<vxm_CEngFontStdVecFont> font = VecFont(s, desc);
      Rec->Clear();
      failed |= !font || font->GetGlyph('A') || font->GetGlyph('A');
      // The small ring of the same font (200 arcs) is made at 5 steps per radian, and refused at the huge counts.
      const bool ringMade = std::string(desc).find("1e") == std::string::npos;
      failed |= !font->GetGlyph('B') == ringMade;
      failed |= Rec->GetCnt() != Rec->CountKey(kTooComplex) || Rec->CountKey(kTooComplex) != (ringMade ? 1 : 2);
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
  EXPECT_LE(VecGlyphOf(g)->PointCnt, vxm_EngFontStdVecMaxGlyphPoints);
}

TEST_F(RastFixture, HugeSubdivisionCountsGiveOneStepPerCurveOrAreRefusedBeforeAnyVertexIsMade)
{
  // Real glyphs, quadratic (DejaVu Sans) and cubic (Nimbus Sans), plain and bold. A count whose product with a
  // curve's turning lies beyond the int range (1e30, infinity) gives one step per curve, as the smallest counts
  // do: the glyphs are identical to their form at 1e-9, in every array. 1e8 and 1e9 ask for more vertices than
  // the bound: the glyph is refused with one report, before the pool has handed out a single block.
  WriteRes("nimbus.otf", ReadFile("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf"));
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s = MakeVecSuppl();
  vxm_CUtilPtr<CountingPool> pool(new CountingPool());
  s->MemPool = pool;
  const int codes[] = {'O', 'g', '@', '&', 'S', 0xDF, 0x2603, 0x263A};
  for (const char* font : {"DejaVuSans.ttf#48,", "DejaVuSans.ttf#0,b", "nimbus.otf#48,", "nimbus.otf#0,b"}) {
    SCOPED_TRACE(font);
    const std::string name(font);
    vxm_CUtilPtr<vxm_CEngFontStdVecFont> tiny = VecFont(s, (name + ",1e-9").c_str());
    vxm_CUtilPtr<vxm_CEngFontStdVecFont> huge = VecFont(s, (name + ",1e30").c_str());
    vxm_CEngFontStdVecParam infParam = huge->Param;
    infParam.SubdivPerRad = std::numeric_limits<float>::infinity();
    vxm_CUtilPtr<vxm_CEngFontStdVecFont> inf(
        new vxm_CEngFontStdVecFont(Rec, "", pool, ResMgr, s->FreeTypeLib, "", infParam, huge->Desc));
    vxm_CUtilPtr<vxm_CEngFontStdVecFont> at1e8 = VecFont(s, (name + ",1e8").c_str());
    vxm_CUtilPtr<vxm_CEngFontStdVecFont> at1e9 = VecFont(s, (name + ",1e9").c_str());
    Rec->Clear();
    int compared = 0;
    for (int code : codes) {
      SCOPED_TRACE(code);
      vxm_CUtilPtr<vxm_CEngGlyph> one = tiny->GetGlyph(code);
      if (!one || VecGlyphOf(one)->PointCnt == 0)
        continue; // Nimbus Sans has no snowman: its empty glyph 0 stands in
      ++compared;
      EXPECT_TRUE(SameArrays(*VecGlyphOf(one), *VecGlyphOf(huge->GetGlyph(code))));
      EXPECT_TRUE(SameArrays(*VecGlyphOf(one), *VecGlyphOf(inf->GetGlyph(code))));
      for (vxm_CEngFontStdVecFont* f :
           {static_cast<vxm_CEngFontStdVecFont*>(at1e8), static_cast<vxm_CEngFontStdVecFont*>(at1e9)}) {
        const int allocs = pool->Allocs, reports = Rec->CountKey(kTooComplex);
        EXPECT_FALSE(f->GetGlyph(code));
        EXPECT_EQ(pool->Allocs, allocs);
        EXPECT_EQ(Rec->CountKey(kTooComplex), reports + 1);
      }
    }
    EXPECT_GE(compared, 7);
    EXPECT_EQ(Rec->GetCnt(), Rec->CountKey(kTooComplex));
    EXPECT_GT(pool->Allocs, 0); // the glyphs that were made took their scratch from the pool
  }
}

TEST_F(RastFixture, EveryGlyphOfDejaVuSansIsMadeAtFineSubdivisions)
{
  // Every code point of the character map at 48 pixels and 64 steps per radian (a sample under AddressSanitizer),
  // and at 200 the densest glyphs (the snowman, U+2603, has 74,944 vertices there): each is made, with its
  // interior, and nothing is reported.
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s = MakeVecSuppl();
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> at64 = VecFont(s, "DejaVuSans.ttf#48,,64");
  ASSERT_TRUE(at64 && at64->Face);
  FT_Face face = at64->Face->GetFace();
  Rec->Clear();
  int codes = 0, made = 0, most = 0;
  FT_UInt index = 0;
  for (FT_ULong c = FT_Get_First_Char(face, &index); index != 0; c = FT_Get_Next_Char(face, c, &index)) {
    if (codes++ % kEveryCode != 0)
      continue;
    if (vxm_CUtilPtr<vxm_CEngGlyph> g = at64->GetGlyph(static_cast<int>(c))) {
      ++made;
      most = std::max(most, VecGlyphOf(g)->PointCnt);
    } else {
      ADD_FAILURE() << "U+" << std::hex << c << " was not made";
    }
  }
  EXPECT_GT(codes, 5900);
  EXPECT_EQ(made, (codes + kEveryCode - 1) / kEveryCode);
  EXPECT_EQ(Rec->GetCnt(), 0);
  if (kEveryCode == 1) {
    EXPECT_GT(most, 20000); // the snowman's 24,537
  }

  vxm_CUtilPtr<vxm_CEngFontStdVecFont> at200 = VecFont(s, "DejaVuSans.ttf#48,,200");
  Rec->Clear();
  for (int code : kDensest) {
    SCOPED_TRACE(code);
    vxm_CUtilPtr<vxm_CEngGlyph> g = at200->GetGlyph(code);
    ASSERT_TRUE(g);
    EXPECT_GT(VecGlyphOf(g)->PointCnt, 16384); // beyond the bound the glyphs once had
    EXPECT_TRUE(vxm_TestVecInteriorTiles(*VecGlyphOf(g)));
  }
  EXPECT_EQ(Rec->GetCnt(), 0);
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
      EXPECT_LE(VecGlyphOf(g)->PointCnt, vxm_EngFontStdVecMaxGlyphPoints);
    else
      ++refused;
  EXPECT_GE(refused, 1);
  EXPECT_EQ(Rec->CountKey(kTooLarge) + Rec->CountKey(kTooComplex), refused);
}
