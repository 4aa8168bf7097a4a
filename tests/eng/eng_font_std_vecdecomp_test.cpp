// Flattening glyph outlines: the four outline callbacks driven directly, on hand-made segments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "eng/font/std/eng_font_std_vecdecomp.h"
#include "support/vecdecomp_support.h"
#include "support/test_hooks.h"
#include "util/base/util_ptr.h"

namespace {
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// 26.6 vector of a point given in float units (multiples of 1/64).
FT_Vector V(double X, double Y) { return FT_Vector{std::lround(X * 64.0), std::lround(Y * 64.0)}; }

// A fresh context on the pool, set up as glyph creation sets it up.
struct Ctx {
  explicit Ctx(vxm_CUtilMemPool* Pool, float Subdiv)
  {
    D.MemPool = Pool;
    D.SubdivPerRad = Subdiv;
    D.CurPoint = vxm_CUtilVec2f(0.0f);
    D.CurCoord = 0.0f;
  }
  void Move(double X, double Y)
  {
    FT_Vector to = V(X, Y);
    EXPECT_EQ(vxm_EngFontStdOutlineMoveTo(&to, &D), 0);
  }
  void Line(double X, double Y)
  {
    FT_Vector to = V(X, Y);
    EXPECT_EQ(vxm_EngFontStdOutlineLineTo(&to, &D), 0);
  }
  void Conic(double CX, double CY, double X, double Y)
  {
    FT_Vector c = V(CX, CY), to = V(X, Y);
    EXPECT_EQ(vxm_EngFontStdOutlineConicTo(&c, &to, &D), 0);
  }
  void Cubic(double C1X, double C1Y, double C2X, double C2Y, double X, double Y)
  {
    FT_Vector c1 = V(C1X, C1Y), c2 = V(C2X, C2Y), to = V(X, Y);
    EXPECT_EQ(vxm_EngFontStdOutlineCubicTo(&c1, &c2, &to, &D), 0);
  }
  vxm_TestFlat Flat() const { return vxm_TestFlat::Of(D); }
  vxm_CEngFontStdVecDecomp D;
};

class VecDecomp : public ::testing::Test {
protected:
  vxm_CUtilPtr<vxm_CUtilMemPool> Pool{new vxm_CUtilMemPool()};
  vxm_CUtilMemPoolFrm Frm{Pool};
};

bool SameBits(float A, float B) { return std::memcmp(&A, &B, sizeof A) == 0; }
bool SameBits(const vxm_CUtilVec2f& A, const vxm_CUtilVec2f& B) { return SameBits(A.x, B.x) && SameBits(A.y, B.y); }

// The two flattenings are equal to the bit.
void ExpectSameBits(const vxm_TestFlat& A, const vxm_TestFlat& B)
{
  ASSERT_EQ(A.P.size(), B.P.size());
  ASSERT_EQ(A.I, B.I);
  for (std::size_t k = 0; k < A.P.size(); ++k) {
    EXPECT_TRUE(SameBits(A.P[k], B.P[k])) << k;
    EXPECT_TRUE(SameBits(A.N[k], B.N[k])) << k;
    EXPECT_TRUE(SameBits(A.C[k], B.C[k])) << k;
  }
}

// Unit normal, in double, of a direction of travel: a quarter turn counter-clockwise.
void ExpectNormalOf(const vxm_CUtilVec2f& N, double DX, double DY)
{
  const double len = std::hypot(DX, DY);
  EXPECT_NEAR(N.x, -DY / len, 1e-6);
  EXPECT_NEAR(N.y, DX / len, 1e-6);
}
} // namespace

TEST(VecFtPos, ConvertsTwentySixSixToFloat)
{
  EXPECT_EQ(vxm_EngFontStdVecFtPosToFloat(64), 1.0f);
  EXPECT_EQ(vxm_EngFontStdVecFtPosToFloat(-32), -0.5f);
  EXPECT_EQ(vxm_EngFontStdVecFtPosToFloat(1), 0.015625f);
  EXPECT_EQ(vxm_EngFontStdVecFtPosToFloat(0), 0.0f);
  EXPECT_EQ(vxm_EngFontStdVecFtPosToFloat(1229), 19.203125f); // an unscaled advance of 1229 font units
  EXPECT_EQ(vxm_EngFontStdVecFtPosToFloat(2147483647), 33554432.0f); // rounded to float, then divided
  // FT_Pos is 64 bits wide here: values beyond the int range keep their size instead of wrapping.
  EXPECT_EQ(vxm_EngFontStdVecFtPosToFloat(FT_Pos{1} << 40), 17179869184.0f);
  EXPECT_EQ(vxm_EngFontStdVecFtPosToFloat(-(FT_Pos{1} << 40)), -17179869184.0f);
}

TEST_F(VecDecomp, ALineAppendsTwoVerticesWithTheEdgeNormalAndOneEdge)
{
  Ctx c(Pool, 5.0f);
  c.Move(0, 0);
  c.Line(3, 0); // n = 2 vertices collected before the line under test
  c.D.CurPoint = vxm_CUtilVec2f(1.0f, 0.0f);
  c.D.CurCoord = 10.0f;
  FT_Vector to{64, 128};
  EXPECT_EQ(vxm_EngFontStdOutlineLineTo(&to, &c.D), 0);
  vxm_TestFlat f = c.Flat();
  ASSERT_EQ(f.P.size(), 4u);
  EXPECT_TRUE(f.P[2] == vxm_CUtilVec2f(1.0f, 0.0f));
  EXPECT_TRUE(f.P[3] == vxm_CUtilVec2f(1.0f, 2.0f));
  EXPECT_TRUE(f.N[2] == vxm_CUtilVec2f(-1.0f, 0.0f));
  EXPECT_TRUE(f.N[3] == vxm_CUtilVec2f(-1.0f, 0.0f));
  EXPECT_EQ(f.C[2], 10.0f);
  EXPECT_EQ(f.C[3], 12.0f);
  EXPECT_EQ(f.I, (std::vector<unsigned int>{0, 1, 2, 3}));
  EXPECT_TRUE(c.D.CurPoint == vxm_CUtilVec2f(1.0f, 2.0f));
  EXPECT_EQ(c.D.CurCoord, 12.0f);
}

TEST_F(VecDecomp, AQuarterConicIsCutBySevenStepsAtFiveSubdivisions)
{
  Ctx c(Pool, 5.0f);
  c.Move(0, 0);
  c.Conic(1, 0, 1, 1); // turning |(1, 0) - (0, 1)| = 1.4142, times 5 is 7.07
  vxm_TestFlat f = c.Flat();
  ASSERT_EQ(f.P.size(), 8u);
  EXPECT_EQ(f.I, (std::vector<unsigned int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7}));
  EXPECT_TRUE(f.P[0] == vxm_CUtilVec2f(0.0f, 0.0f));
  EXPECT_TRUE(f.P[7] == vxm_CUtilVec2f(1.0f, 1.0f));
  EXPECT_TRUE(f.N[0] == vxm_CUtilVec2f(0.0f, 1.0f));
  EXPECT_TRUE(f.N[7] == vxm_CUtilVec2f(-1.0f, 0.0f));
  EXPECT_EQ(vxm_TestCheckFlat(f, nullptr, 0), "");
  // The steps lie on the parabola (2t - t^2, t^2) at t = s / 7, with the normal of its tangent
  // (2 - 2t, 2t) there.
  for (int s = 0; s <= 7; ++s) {
    SCOPED_TRACE(s);
    const double t = s / 7.0;
    EXPECT_NEAR(f.P[s].x, 2 * t - t * t, 1e-6);
    EXPECT_NEAR(f.P[s].y, t * t, 1e-6);
    ExpectNormalOf(f.N[s], 2 - 2 * t, 2 * t);
  }
  EXPECT_EQ(c.D.CurCoord, f.C[7]);
  // The arc length of the parabola is 1.62322; the chords fall short of it, by little.
  EXPECT_LT(f.C[7], 1.62322f);
  EXPECT_GT(f.C[7], 1.615f);
}

TEST_F(VecDecomp, StepsAreTheTurningTimesTheSubdivisionsRoundedHalfUpAndAtLeastOne)
{
  struct Case {
    const char* What;
    double CX, CY, X, Y; // a conic from (0, 0)
    float Subdiv;
    int Steps;
  } cases[] = {
      // Out and straight back: the unit directions (1, 0) and (-1, 0) are 2 apart.
      {"2 x 1.25 = 2.5 gives 3", 1, 0, 0, 0, 1.25f, 3},
      {"2 x 1.24995 = 2.4999 gives 2", 1, 0, 0, 0, 1.24995f, 2},
      {"control on the chord: turning 0", 1, 1, 2, 2, 5.0f, 1},
      {"quarter at 5", 1, 0, 1, 1, 5.0f, 7},
      {"quarter at 0.3: 0.42 rounds to 0, at least 1", 1, 0, 1, 1, 0.3f, 1},
      {"quarter at 0", 1, 0, 1, 1, 0.0f, 1},
      {"quarter at -5", 1, 0, 1, 1, -5.0f, 1},
      {"quarter at NaN", 1, 0, 1, 1, kNaN, 1},
      // No count is capped: 1e30 and infinity put the product beyond the int range, which gives one step.
      {"quarter at 1e30: one step", 1, 0, 1, 1, 1e30f, 1},
      {"quarter at infinity: one step", 1, 0, 1, 1, std::numeric_limits<float>::infinity(), 1},
      {"quarter at 1e-9: one step", 1, 0, 1, 1, 1e-9f, 1},
      {"no turning at infinity: NaN, one step", 1, 1, 2, 2, std::numeric_limits<float>::infinity(), 1},
      {"quarter at 180: 254.6 gives 255", 1, 0, 1, 1, 180.0f, 255},
      {"quarter at 200: 282.8 gives 283", 1, 0, 1, 1, 200.0f, 283},
      {"quarter at 1000: 1414.2 gives 1414", 1, 0, 1, 1, 1000.0f, 1414},
      {"quarter at 100", 1, 0, 1, 1, 100.0f, 141},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.What);
    Ctx c(Pool, k.Subdiv);
    c.Move(0, 0);
    c.Conic(k.CX, k.CY, k.X, k.Y);
    vxm_TestFlat f = c.Flat();
    EXPECT_EQ(f.P.size(), static_cast<std::size_t>(k.Steps + 1));
    EXPECT_EQ(f.I.size(), static_cast<std::size_t>(2 * k.Steps));
    EXPECT_TRUE(f.P.back() == vxm_CUtilVec2f(static_cast<float>(k.X), static_cast<float>(k.Y)));
    // The count that bounds a glyph before it is flattened is the same.
    const vxm_CUtilVec2f ctrl[3] = {vxm_CUtilVec2f(0.0f),
                                    vxm_CUtilVec2f(static_cast<float>(k.CX), static_cast<float>(k.CY)),
                                    vxm_CUtilVec2f(static_cast<float>(k.X), static_cast<float>(k.Y))};
    EXPECT_EQ(vxm_EngFontStdVecSegmentStepCnt(ctrl, 3, k.Subdiv), k.Steps);
  }
}

TEST(VecSegmentSteps, CountsTooLargeToFlattenAreExactUpToTheIntRange)
{
  // Counts that no glyph could be flattened with, taken without flattening: the quarter turn (turning
  // sqrt(2) = 1.41421354 as a float) gives its product rounded, up to the int range, and 1 beyond it.
  const vxm_CUtilVec2f quarter[3] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
  const struct {
    const char* What;
    float Subdiv;
    double Steps, Tolerance; // float products carry 24 bits
  } cases[] = {
      {"1e8", 1e8f, 141421354.0, 16.0},
      {"1.5e9: 2.12e9, inside the int range", 1.5e9f, 2121320343.0, 256.0},
      {"1.6e9: 2.26e9, beyond it", 1.6e9f, 1.0, 0.0},
      {"3.4e38", 3.4e38f, 1.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_NEAR(vxm_EngFontStdVecSegmentStepCnt(quarter, 3, c.Subdiv), c.Steps, c.Tolerance);
  }
  // A cubic turning by a quarter and back (an S) turns by 2 sqrt(2); a line takes one step and a segment whose
  // points coincide none, whatever the count.
  const vxm_CUtilVec2f s[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 1.0f}};
  EXPECT_NEAR(vxm_EngFontStdVecSegmentStepCnt(s, 4, 1e8f), 282842708.0, 32.0);
  const vxm_CUtilVec2f line[2] = {{0.0f, 0.0f}, {5.0f, 1.0f}}, dot[3] = {{2.0f, 2.0f}, {2.0f, 2.0f}, {2.0f, 2.0f}};
  for (float subdiv : {0.0f, 5.0f, 1e8f, std::numeric_limits<float>::infinity(), kNaN}) {
    EXPECT_EQ(vxm_EngFontStdVecSegmentStepCnt(line, 2, subdiv), 1) << subdiv;
    EXPECT_EQ(vxm_EngFontStdVecSegmentStepCnt(dot, 3, subdiv), 0) << subdiv;
  }
}

TEST_F(VecDecomp, OnlyACuspThatFallsOnAStepHasANaNNormal)
{
  // Out to (1, 0) and back in two steps: the middle step sits at the tip, where the tangent
  // (1 - 2t, 0) vanishes and the direction of travel reverses.
  Ctx c(Pool, 1.0f);
  c.Move(0, 0);
  c.Conic(1, 0, 0, 0);
  vxm_TestFlat f = c.Flat();
  ASSERT_EQ(f.P.size(), 3u);
  EXPECT_TRUE(f.P[1] == vxm_CUtilVec2f(0.5f, 0.0f));
  EXPECT_TRUE(std::isnan(f.N[1].x) && std::isnan(f.N[1].y));
  EXPECT_TRUE(f.N[0] == vxm_CUtilVec2f(0.0f, 1.0f));
  EXPECT_TRUE(f.N[2] == vxm_CUtilVec2f(-0.0f, -1.0f));
  EXPECT_EQ(f.C[2], 1.0f);
  // Three steps miss the tip: every normal is a unit vector.
  Ctx c3(Pool, 1.5f);
  c3.Move(0, 0);
  c3.Conic(1, 0, 0, 0);
  for (const vxm_CUtilVec2f& n : c3.Flat().N)
    EXPECT_NEAR(n.GetLen(), 1.0f, 1e-6f);
}

TEST_F(VecDecomp, MovesSetThePenAndKeepTheRunningLength)
{
  Ctx c(Pool, 5.0f);
  c.D.CurCoord = 3.0f;
  c.Move(1, 2);
  c.Move(4, 6); // replaces the pen; nothing appended, no length added
  EXPECT_EQ(c.Flat().P.size(), 0u);
  EXPECT_TRUE(c.D.CurPoint == vxm_CUtilVec2f(4.0f, 6.0f));
  EXPECT_EQ(c.D.CurCoord, 3.0f);

  // Two contours: the second starts at the length where the first ended.
  Ctx two(Pool, 5.0f);
  two.Move(0, 0);
  two.Line(0, 1);
  two.Line(1, 0);
  two.Line(0, 0);
  const float firstEnd = two.D.CurCoord;
  two.Move(5, 5);
  two.Conic(6, 5, 6, 6);
  two.Line(5, 5);
  vxm_TestFlat f = two.Flat();
  ASSERT_GT(f.P.size(), 6u);
  EXPECT_EQ(f.C[5], firstEnd);
  EXPECT_EQ(f.C[6], firstEnd);
  EXPECT_TRUE(f.P[6] == vxm_CUtilVec2f(5.0f, 5.0f));
  const int starts[] = {0, 6};
  EXPECT_EQ(vxm_TestCheckFlat(f, starts, 2), "");
  EXPECT_EQ(two.D.CurCoord, f.C.back());
}

TEST_F(VecDecomp, SegmentsOfLengthZeroAppendNothing)
{
  // A line to the pen itself (a repeated outline point) has no direction: it adds no vertex, no edge
  // and no length, and the contour stays closed without it.
  Ctx c(Pool, 5.0f);
  c.Move(1, 1);
  c.Line(1, 1);
  c.Conic(1, 1, 1, 1);
  c.Cubic(1, 1, 1, 1, 1, 1);
  EXPECT_EQ(c.Flat().P.size(), 0u);
  EXPECT_EQ(c.Flat().I.size(), 0u);
  EXPECT_EQ(c.D.CurCoord, 0.0f);
  EXPECT_TRUE(c.D.CurPoint == vxm_CUtilVec2f(1.0f, 1.0f));

  // The square with its corner (0, 1) repeated flattens exactly like the plain square.
  Ctx dup(Pool, 5.0f), plain(Pool, 5.0f);
  dup.Move(0, 0);
  dup.Line(0, 1);
  dup.Line(0, 1);
  dup.Line(1, 1);
  dup.Line(1, 0);
  dup.Line(0, 0);
  plain.Move(0, 0);
  plain.Line(0, 1);
  plain.Line(1, 1);
  plain.Line(1, 0);
  plain.Line(0, 0);
  ExpectSameBits(dup.Flat(), plain.Flat());
  EXPECT_EQ(vxm_TestCheckFlat(dup.Flat(), nullptr, 0), "");
}

TEST_F(VecDecomp, ACurveWithItsControlPointsOnItsEndsIsItsChord)
{
  // Such a curve is the straight segment between its ends: one step, and at the end where its tangent
  // vanishes it takes the chord's direction, so it gives exactly what a line gives.
  Ctx line(Pool, 5.0f);
  line.Move(1, 2);
  line.Line(4, 6);
  const vxm_TestFlat expect = line.Flat();
  struct Case {
    const char* What;
    int Kind; // 2 conic, 3 cubic
    double C1X, C1Y, C2X, C2Y;
  } cases[] = {
      {"conic, control on the start", 2, 1, 2, 0, 0},
      {"conic, control on the end", 2, 4, 6, 0, 0},
      {"cubic, controls on the start and the end", 3, 1, 2, 4, 6},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.What);
    Ctx c(Pool, 5.0f);
    c.Move(1, 2);
    if (k.Kind == 2)
      c.Conic(k.C1X, k.C1Y, 4, 6);
    else
      c.Cubic(k.C1X, k.C1Y, k.C2X, k.C2Y, 4, 6);
    ExpectSameBits(c.Flat(), expect);
  }
  EXPECT_TRUE(expect.N[0] == expect.N[1]);
  ExpectNormalOf(expect.N[0], 3, 4);
}

TEST_F(VecDecomp, CubicsFollowTheCurveAndTurnOverTheirLegsOfNonZeroLength)
{
  // Cubics from (0, 0) to (2, 0); a leg of length 0 is left out of the turning, and where the tangent
  // vanishes at an end the curve leaves along its next leg that has a length.
  struct Case {
    const char* What;
    double C1X, C1Y, C2X, C2Y;
    float Subdiv;
    int Steps;
    double StartDirX, StartDirY, EndDirX, EndDirY; // direction of travel at the two ends
  } cases[] = {
      // Legs (0, 1), (2, 0), (0, -1): two right angles, 2 x 1.4142 x 5 = 14.1.
      {"plain arch", 0, 1, 2, 1, 5.0f, 14, 0, 1, 0, -1},
      // Legs (0, 0), (1, 1), (1, -1): the turning of the two others, 1.4142 x 5 = 7.07.
      {"first control on the start", 0, 0, 1, 1, 5.0f, 7, 1, 1, 1, -1},
      {"second control on the end", 1, 1, 2, 0, 5.0f, 7, 1, 1, 1, -1},
      // Legs (1, 1), (0, 0), (1, -1): a control point repeated.
      {"both controls at one point", 1, 1, 1, 1, 5.0f, 7, 1, 1, 1, -1},
      // Legs (1, 1), (0, -2), (1, 1): an S with two turns of 135 degrees, 2 x 1.8478 x 3 = 11.09.
      {"S-curve", 1, 1, 1, -1, 3.0f, 11, 1, 1, 1, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.What);
    Ctx c(Pool, k.Subdiv);
    c.Move(0, 0);
    c.Cubic(k.C1X, k.C1Y, k.C2X, k.C2Y, 2, 0);
    vxm_TestFlat f = c.Flat();
    ASSERT_EQ(f.P.size(), static_cast<std::size_t>(k.Steps + 1));
    EXPECT_EQ(vxm_TestCheckFlat(f, nullptr, 0), "");
    for (int s = 0; s <= k.Steps; ++s) {
      SCOPED_TRACE(s);
      const double t = static_cast<double>(s) / k.Steps, u = 1 - t;
      const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
      EXPECT_NEAR(f.P[s].x, b1 * k.C1X + b2 * k.C2X + b3 * 2, 1e-6);
      EXPECT_NEAR(f.P[s].y, b0 * 0 + b1 * k.C1Y + b2 * k.C2Y, 1e-6);
      if (s == 0) {
        ExpectNormalOf(f.N[s], k.StartDirX, k.StartDirY);
      } else if (s == k.Steps) {
        ExpectNormalOf(f.N[s], k.EndDirX, k.EndDirY);
      } else {
        // The tangent of the cubic at t.
        const double dx = 3 * (u * u * k.C1X + 2 * u * t * (k.C2X - k.C1X) + t * t * (2 - k.C2X));
        const double dy = 3 * (u * u * k.C1Y + 2 * u * t * (k.C2Y - k.C1Y) + t * t * (0 - k.C2Y));
        ExpectNormalOf(f.N[s], dx, dy);
      }
    }
  }
}

TEST_F(VecDecomp, NoHeapAllocationOnceThePoolHasItsBlocks)
{
  auto flatten = [&] {
    vxm_CUtilMemPoolFrm frm(Pool);
    Ctx c(Pool, 5.0f);
    for (int k = 0; k < 50; ++k) {
      c.Move(k, 0);
      c.Conic(k + 1, 0, k + 1, 1);
      c.Cubic(k + 1, 2, k, 2, k, 1);
      c.Line(k, 0);
    }
    return c.D.PointArray.GetCnt();
  };
  const int first = flatten(); // the pool takes its blocks
  vxm_TestAllocRecorder hooks;
  EXPECT_EQ(flatten(), first);
  EXPECT_EQ(hooks.Calls().size(), 0u);
}

namespace {
// The flattening worked out again in scalar float arithmetic, every product and sum rounded to float
// in the order written, roots and reciprocals taken in double: the values a curve must store, to the bit.
struct Ref {
  float x, y;
};
Ref Sub(Ref A, Ref B) { return Ref{A.x - B.x, A.y - B.y}; }
float Len(Ref V)
{
  const float ss = V.x * V.x + V.y * V.y;
  return static_cast<float>(std::sqrt(static_cast<double>(ss)));
}
Ref Unit(Ref V)
{
  const float ss = V.x * V.x + V.y * V.y;
  const float k = static_cast<float>(1.0 / std::sqrt(static_cast<double>(ss)));
  return Ref{V.x * k, V.y * k};
}
Ref Lerp(Ref A, Ref B, float U, float T) { return Ref{A.x * U + B.x * T, A.y * U + B.y * T}; }
int RoundHalfUp(float X) { return static_cast<int>(std::floor(static_cast<double>(X + 0.5f))); }

// Points, normals and coordinates of a conic (Deg 2) or cubic (Deg 3) from C[0] over C[1..Deg-1] to
// C[Deg], starting at coordinate 0.
void RefCurve(const Ref* C, int Deg, float Subdiv, std::vector<Ref>& P, std::vector<Ref>& N, std::vector<float>& Co)
{
  Ref legs[3];
  for (int k = 0; k < Deg; ++k)
    legs[k] = Sub(C[k + 1], C[k]);
  float turning = Len(Sub(Unit(legs[0]), Unit(legs[1])));
  if (Deg == 3)
    turning = turning + Len(Sub(Unit(legs[1]), Unit(legs[2])));
  int m = RoundHalfUp(turning * Subdiv);
  m = m < 1 ? 1 : m;
  Ref pen = C[0];
  float coord = 0.0f;
  for (int s = 0; s <= m; ++s) {
    const float t = static_cast<float>(s) / static_cast<float>(m), u = 1.0f - t;
    Ref pt, d;
    if (Deg == 2) {
      pt = Lerp(Lerp(C[0], C[1], u, t), Lerp(C[1], C[2], u, t), u, t);
      d = Lerp(legs[0], legs[1], u, t);
    } else {
      const Ref pu = Lerp(C[0], C[1], u, t), pv = Lerp(C[1], C[2], u, t), pw = Lerp(C[2], C[3], u, t);
      pt = Lerp(Lerp(pu, pv, u, t), Lerp(pv, pw, u, t), u, t);
      d = Lerp(Lerp(legs[0], legs[1], u, t), Lerp(legs[1], legs[2], u, t), u, t);
    }
    if (s == 0)
      pt = C[0];
    if (s == m)
      pt = C[Deg];
    coord = coord + Len(Sub(pt, pen));
    pen = pt;
    P.push_back(pt);
    N.push_back(Unit(Ref{-d.y, d.x}));
    Co.push_back(coord);
  }
}
} // namespace

TEST_F(VecDecomp, EveryStoredValueIsRoundedToFloatInTheOrderOfTheFormulas)
{
  // Points that are not sums of a few powers of two, so that every rounding shows.
  const FT_Vector conic[3] = {{21, 65}, {199, 13}, {288, 191}};
  const FT_Vector cubic[4] = {{-37, 11}, {97, 301}, {333, -71}, {419, 203}};
  const float subdivs[] = {5.0f, 17.3f};
  for (float subdiv : subdivs) {
    for (int deg = 2; deg <= 3; ++deg) {
      SCOPED_TRACE(deg);
      const FT_Vector* pts = deg == 2 ? conic : cubic;
      Ref c[4];
      for (int k = 0; k <= deg; ++k)
        c[k] = Ref{static_cast<float>(pts[k].x) / 64.0f, static_cast<float>(pts[k].y) / 64.0f};
      std::vector<Ref> p, n;
      std::vector<float> co;
      RefCurve(c, deg, subdiv, p, n, co);
      Ctx ctx(Pool, subdiv);
      EXPECT_EQ(vxm_EngFontStdOutlineMoveTo(&pts[0], &ctx.D), 0);
      if (deg == 2)
        EXPECT_EQ(vxm_EngFontStdOutlineConicTo(&pts[1], &pts[2], &ctx.D), 0);
      else
        EXPECT_EQ(vxm_EngFontStdOutlineCubicTo(&pts[1], &pts[2], &pts[3], &ctx.D), 0);
      const vxm_TestFlat f = ctx.Flat();
      ASSERT_EQ(f.P.size(), p.size());
      ASSERT_GT(p.size(), 4u);
      for (std::size_t k = 0; k < p.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(SameBits(f.P[k], vxm_CUtilVec2f(p[k].x, p[k].y)));
        EXPECT_TRUE(SameBits(f.N[k], vxm_CUtilVec2f(n[k].x, n[k].y)));
        EXPECT_TRUE(SameBits(f.C[k], co[k]));
      }
      EXPECT_TRUE(SameBits(ctx.D.CurCoord, co.back()));
    }
  }
}
