// Flattening real glyph outlines through FT_Outline_Decompose: the fixture fonts with known
// coordinates, DejaVu Sans (quadratic arcs) and Nimbus Sans (cubic arcs).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "support/vecdecomp_support.h"
#include "util/base/util_ptr.h"

namespace {
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kNimbus = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

class VecDecompFonts : public ::testing::Test {
protected:
  vxm_CUtilPtr<vxm_CUtilMemPool> Pool{new vxm_CUtilMemPool()};
};

// Everything a glyph walk must satisfy, as one text ("" when it all holds).
std::string Verdict(const vxm_TestWalk& W)
{
  std::string check = W.Check();
  if (!check.empty())
    return check;
  if (W.StepMismatches)
    return W.FirstMismatch;
  return "";
}
} // namespace

TEST_F(VecDecompFonts, FixtureOutlinesFlattenToTheirKnownPolygons)
{
  // Font units / 64: unscaled glyphs, as at size 0.
  const float u = 1.0f / 64.0f;
  struct Case {
    const char* File;
    int Code;
    int Verts, Contours;
    double Area[2]; // per contour, y up: clockwise outer contours are negative
  } cases[] = {
      {"square.ttf", 'A', 8, 1, {-250000.0, 0}},
      {"hole.ttf", 'A', 16, 2, {-250000.0, 90000.0}},
      // Quarter arcs turning by 90 degrees: 7 steps each at 5 subdivisions, 4 arcs per contour. The
      // area between a quadratic arc and its chord is 2/3 of its control triangle.
      {"hole.ttf", 'O', 64, 2, {-(125000.0 + 4 * 31250.0 * 2 / 3), 45000.0 + 4 * 11250.0 * 2 / 3}},
      {"touching.ttf", 'A', 16, 2, {-40000.0, -40000.0}},
      {"touching.ttf", 'B', 16, 2, {-40000.0, -40000.0}},
      {"zeroedge.ttf", 'A', 8, 1, {-250000.0, 0}},
      {"empty.ttf", ' ', 0, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.File) + " " + static_cast<char>(c.Code));
    vxm_TestSizedFace face(vxm_TestFontPath(c.File), 0);
    ASSERT_TRUE(face.IsOpen());
    const FT_Outline* outline = face.Load(c.Code);
    ASSERT_NE(outline, nullptr);
    vxm_CUtilMemPoolFrm frm(Pool);
    vxm_TestWalk w(Pool, 5.0f);
    ASSERT_EQ(vxm_TestWalkOutline(w, outline), 0);
    EXPECT_EQ(Verdict(w), "");
    EXPECT_EQ(w.D.PointArray.GetCnt(), c.Verts);
    ASSERT_EQ(static_cast<int>(w.ContourStarts.size()), c.Contours);
    const std::vector<double> flat = w.FlatArea();
    for (int k = 0; k < c.Contours; ++k) {
      SCOPED_TRACE(k);
      const double exact = c.Area[k] / 4096.0;
      EXPECT_NEAR(w.ExactArea[k], exact, 1e-9 * std::fabs(exact));
      // Straight contours flatten exactly; the arcs of the ring lose a little.
      if (c.Code == 'O') {
        EXPECT_NEAR(flat[k] / exact, 0.99, 0.01);
      } else {
        EXPECT_EQ(flat[k], exact);
      }
    }
    const vxm_TestFlat f = vxm_TestFlat::Of(w.D);
    // The normals point away from the filled area: outward on clockwise contours, into the holes.
    if (c.Code != ' ' && std::strcmp(c.File, "touching.ttf") != 0) {
      const vxm_CUtilVec2f centre(350.0f * u, 250.0f * u);
      for (int k = 0; k < c.Verts; ++k) {
        const bool hole = c.Contours == 2 && k >= w.ContourStarts[1];
        const float out = f.N[k].GetDot(f.P[k] - centre);
        EXPECT_TRUE(hole ? out < 0.0f : out > 0.0f) << k;
      }
    }
    EXPECT_EQ(w.D.CurCoord, c.Verts ? f.C.back() : 0.0f);
  }
}

TEST_F(VecDecompFonts, TheSquareRunsClockwiseFromItsFirstPoint)
{
  vxm_TestSizedFace face(vxm_TestFontPath("square.ttf"), 0);
  vxm_CUtilMemPoolFrm frm(Pool);
  vxm_TestWalk w(Pool, 5.0f);
  ASSERT_EQ(vxm_TestWalkOutline(w, face.Load('A')), 0);
  const vxm_TestFlat f = vxm_TestFlat::Of(w.D);
  // (100, 0) up to (100, 500), right to (600, 500), down to (600, 0), back along the bottom.
  const float x0 = 1.5625f, x1 = 9.375f, y1 = 7.8125f;
  const vxm_CUtilVec2f pts[8] = {{x0, 0}, {x0, y1}, {x0, y1}, {x1, y1}, {x1, y1}, {x1, 0}, {x1, 0}, {x0, 0}};
  const vxm_CUtilVec2f normals[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
  const float coords[8] = {0, 7.8125f, 7.8125f, 15.625f, 15.625f, 23.4375f, 23.4375f, 31.25f};
  ASSERT_EQ(f.P.size(), 8u);
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(f.P[k] == pts[k]);
    EXPECT_TRUE(f.N[k] == normals[k / 2]);
    EXPECT_EQ(f.C[k], coords[k]);
  }
  EXPECT_EQ(f.I, (std::vector<unsigned int>{0, 1, 2, 3, 4, 5, 6, 7}));

  // A repeated outline point (zeroedge.ttf repeats (100, 500)) changes nothing.
  vxm_TestSizedFace dupFace(vxm_TestFontPath("zeroedge.ttf"), 0);
  vxm_TestWalk dup(Pool, 5.0f);
  ASSERT_EQ(vxm_TestWalkOutline(dup, dupFace.Load('A')), 0);
  EXPECT_EQ(dup.ZeroSegments, 1);
  const vxm_TestFlat g = vxm_TestFlat::Of(dup.D);
  EXPECT_EQ(std::memcmp(g.P.data(), f.P.data(), sizeof(vxm_CUtilVec2f) * 8), 0);
  EXPECT_EQ(std::memcmp(g.N.data(), f.N.data(), sizeof(vxm_CUtilVec2f) * 8), 0);
  EXPECT_EQ(std::memcmp(g.C.data(), f.C.data(), sizeof(float) * 8), 0);
  EXPECT_EQ(g.I, f.I);
}

TEST_F(VecDecompFonts, RealGlyphsKeepTheInvariants)
{
  // Every glyph of both fonts unscaled, and the Latin letters hinted at a few pixel sizes, where the
  // hinter also moves points onto each other. DejaVu Sans repeats outline points (its "u" has a line of
  // length 0 at every size) and has arcs whose control point sits on an end; Nimbus Sans has cubics
  // with a control point on an end.
  struct Case {
    const char* Path;
    int Size;
    float Subdiv;
    bool AllGlyphs;
  } cases[] = {
      {kDejaVu, 0, 5.0f, true},    {kDejaVu, 9, 5.0f, false},   {kDejaVu, 12, 2.0f, false},
      {kDejaVu, 48, 5.0f, false},  {kDejaVu, 48, 30.0f, false}, {kNimbus, 0, 5.0f, true},
      {kNimbus, 12, 5.0f, false},  {kNimbus, 64, 12.5f, false}, {kDejaVu, 48, 200.0f, false},
      {kNimbus, 48, 64.0f, false},
  };
  int zeroSegments[2] = {0, 0}, zeroLegCurves[2] = {0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Path) + " size " + std::to_string(c.Size) + " subdiv " + std::to_string(c.Subdiv));
    vxm_TestSizedFace face(c.Path, c.Size);
    ASSERT_TRUE(face.IsOpen());
    const int cnt = c.AllGlyphs ? static_cast<int>(face.Face->num_glyphs) : 0x180;
    int walked = 0, curves = 0, failures = 0;
    std::string first;
    for (int g = c.AllGlyphs ? 0 : 0x20; g < cnt; ++g) {
      const FT_Outline* outline = face.Load(g, c.AllGlyphs);
      if (!outline)
        continue;
      vxm_CUtilMemPoolFrm frm(Pool);
      vxm_TestWalk w(Pool, c.Subdiv);
      if (vxm_TestWalkOutline(w, outline) != 0 && !failures++)
        first = "glyph " + std::to_string(g) + ": FT_Outline_Decompose failed";
      std::string verdict = Verdict(w);
      if (!verdict.empty() && !failures++)
        first = "glyph " + std::to_string(g) + ": " + verdict;
      // The count that decides the glyph's bound, taken before any vertex is made, is what the walk made.
      const long long counted = vxm_EngFontStdVecOutlineVertCnt(*outline, c.Subdiv);
      if (counted != w.D.PointArray.GetCnt() && !failures++)
        first = "glyph " + std::to_string(g) + ": " + std::to_string(counted) + " vertices counted, " +
                std::to_string(w.D.PointArray.GetCnt()) + " made";
      ++walked;
      curves += w.Curves;
      zeroSegments[c.Path == kNimbus] += w.ZeroSegments;
      zeroLegCurves[c.Path == kNimbus] += w.ZeroLegCurves;
    }
    EXPECT_EQ(failures, 0) << first;
    EXPECT_GT(walked, 90);
    EXPECT_GT(curves, 100);
  }
  // The degenerate segments are really there.
  EXPECT_GT(zeroSegments[0], 100);
  EXPECT_GT(zeroLegCurves[0], 1000);
  EXPECT_GT(zeroLegCurves[1], 10);
}

TEST_F(VecDecompFonts, VertexCountsBeyondTheIntRangeAreCountedInSixtyFourBits)
{
  // At 1e9 steps per radian every curve of the snowman (quarter turns and more) takes hundreds of millions of
  // steps: the glyph asks for far more vertices than an int holds, and the count grows with the subdivisions.
  vxm_TestSizedFace face(kDejaVu, 48);
  const FT_Outline* outline = face.Load(0x2603);
  ASSERT_NE(outline, nullptr);
  const long long at1e8 = vxm_EngFontStdVecOutlineVertCnt(*outline, 1e8f);
  const long long at1e9 = vxm_EngFontStdVecOutlineVertCnt(*outline, 1e9f);
  EXPECT_GT(at1e8, 1LL << 31);
  EXPECT_NEAR(static_cast<double>(at1e9) / static_cast<double>(at1e8), 10.0, 1e-3);
  // Beyond the int range every curve takes one step, as at the smallest counts.
  EXPECT_EQ(vxm_EngFontStdVecOutlineVertCnt(*outline, 1e30f), vxm_EngFontStdVecOutlineVertCnt(*outline, 1e-9f));
}

TEST_F(VecDecompFonts, FlattenedAreasApproachTheOutlineAreasQuadratically)
{
  // Chords cut off a little of each arc: the error shrinks by about four per doubling of the
  // subdivisions, whether the arcs are quadratic or cubic, convex or not.
  struct Case {
    std::string Path;
    int Code;
  } cases[] = {{vxm_TestFontPath("hole.ttf"), 'O'}, {kDejaVu, 'O'}, {kDejaVu, 'e'}, {kDejaVu, '8'},
               {kDejaVu, 'S'}, {kNimbus, 'O'}, {kNimbus, 'S'}, {kNimbus, 'g'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path + " " + static_cast<char>(c.Code));
    vxm_TestSizedFace face(c.Path, 0);
    const FT_Outline* outline = face.Load(c.Code);
    ASSERT_NE(outline, nullptr);
    std::vector<double> lastErr;
    for (float subdiv = 1.0f; subdiv <= 128.0f; subdiv *= 2.0f) {
      SCOPED_TRACE(subdiv);
      vxm_CUtilMemPoolFrm frm(Pool);
      vxm_TestWalk w(Pool, subdiv);
      ASSERT_EQ(vxm_TestWalkOutline(w, outline), 0);
      EXPECT_EQ(Verdict(w), "");
      const std::vector<double> flat = w.FlatArea();
      ASSERT_FALSE(flat.empty());
      std::vector<double> err(flat.size());
      for (std::size_t k = 0; k < flat.size(); ++k) {
        err[k] = std::fabs(flat[k] - w.ExactArea[k]) / std::fabs(w.ExactArea[k]);
        if (lastErr.empty())
          continue;
        EXPECT_LT(err[k], lastErr[k]) << "contour " << k;
        if (subdiv >= 32.0f) {
          EXPECT_GT(lastErr[k] / err[k], 2.5) << "contour " << k;
          EXPECT_LT(lastErr[k] / err[k], 6.5) << "contour " << k;
        }
      }
      if (subdiv == 128.0f) {
        for (double e : err)
          EXPECT_LT(e, 2e-5);
      }
      lastErr = err;
    }
  }
}
