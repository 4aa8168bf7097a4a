// Bevel directions: mitred directions at shared positions, exact position matching, and vertices whose shared
// direction cannot be formed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "eng/font/std/eng_font_std_model.h"
#include "vexmora_util/util_mempool.h"

namespace {
struct Vert {
  vxm_CUtilVec2f P, N;
};

std::vector<vxm_CUtilVec2f> Dirs(const std::vector<Vert>& Verts)
{
  std::vector<vxm_CUtilVec2f> p, n;
  for (const Vert& v : Verts) {
    p.push_back(v.P);
    n.push_back(v.N);
  }
  vxm_CUtilMemPool pool;
  vxm_CUtilMemPoolFrm frm(&pool);
  const std::size_t before = pool.GetUsed();
  const vxm_CUtilVec2f* d =
      vxm_CEngFontStdModel::CalcBloatDirs(&pool, static_cast<int>(Verts.size()), p.data(), n.data());
  EXPECT_NE(d, nullptr);
  EXPECT_GT(pool.GetUsed(), before); // the result comes from the pool
  return std::vector<vxm_CUtilVec2f>(d, d + Verts.size());
}

const float kNaN = std::nanf("");

void ExpectExact(const vxm_CUtilVec2f& V, float X, float Y)
{
  EXPECT_EQ(V.x, X);
  EXPECT_EQ(V.y, Y);
}
} // namespace

TEST(ModelBevel, TheWorkedCornerGivesExactlyOneOne)
{
  const std::vector<vxm_CUtilVec2f> d = Dirs({{{2, 3}, {1, 0}}, {{2, 3}, {0, 1}}});
  ExpectExact(d[0], 1.0f, 1.0f);
  ExpectExact(d[1], 1.0f, 1.0f);
}

TEST(ModelBevel, DirectionsOfSharedAndSinglePositions)
{
  const float c = std::cos(0.3f), s = std::sin(0.3f);
  const std::vector<vxm_CUtilVec2f> d = Dirs({
      {{0, 0}, {3, 4}},      // alone: its normalised normal
      {{5, 0}, {0, 2}},      // two equal normals give the normal again
      {{5, 0}, {0, 2}},      //
      {{7, 1}, {1, 0}},      // three vertices: the first and the last count
      {{7, 1}, {-1, 0}},     //
      {{7, 1}, {0, 1}},      //
      {{9, 9}, {c, s}},      // a corner of 0.6 radians between the normals
      {{9, 9}, {c, -s}},     //
      {{-0.0f, 12}, {1, 0}}, // -0 and +0 are one position
      {{0.0f, 12}, {0, 1}},  //
      {{1, 4}, {1, 0}},      // 1e-7 apart: two positions
      {{1.0000001f, 4}, {0, 1}},
  });
  EXPECT_NEAR(d[0].x, 0.6f, 1e-7f);
  EXPECT_NEAR(d[0].y, 0.8f, 1e-7f);
  for (int i : {1, 2}) {
    EXPECT_NEAR(d[i].x, 0.0f, 1e-7f);
    EXPECT_NEAR(d[i].y, 1.0f, 1e-6f);
  }
  for (int i : {3, 4, 5})
    ExpectExact(d[i], 1.0f, 1.0f);
  // The mitre: the component along each normal is 1.
  for (int i : {6, 7}) {
    EXPECT_NEAR(d[i].x * c + d[i].y * s, 1.0f, 1e-6f);
    EXPECT_NEAR(d[i].x * c - d[i].y * s, 1.0f, 1e-6f);
  }
  ExpectExact(d[8], 1.0f, 1.0f);
  ExpectExact(d[9], 1.0f, 1.0f);
  ExpectExact(d[10], 1.0f, 0.0f);
  ExpectExact(d[11], 0.0f, 1.0f);
}

// The mitre limit: a direction is the mitre (component 1 along both normals, length 1 / cos h for normals h
// either side of the bisector) up to length 4, about a 29 degree corner; sharper corners are cut back to length 4
// along the same bisector.
TEST(ModelBevel, DirectionsBeyondTheMitreLimitAreCutBackAlongTheBisector)
{
  const double limitHalf = std::acos(0.25); // the half angle between the normals whose mitre is exactly 4
  for (const double h : {0.3, 1.0, 1.3, limitHalf - 1e-3, limitHalf + 1e-3, 1.4, 1.5, 1.5698}) {
    SCOPED_TRACE(h);
    const double turn = 0.7; // the bisector of the two normals, away from the axes
    const vxm_CUtilVec2f a(static_cast<float>(std::cos(turn + h)), static_cast<float>(std::sin(turn + h)));
    const vxm_CUtilVec2f b(static_cast<float>(std::cos(turn - h)), static_cast<float>(std::sin(turn - h)));
    const std::vector<vxm_CUtilVec2f> d = Dirs({{{3, 1}, a}, {{3, 1}, b}});
    EXPECT_EQ(d[0], d[1]);
    const double len = d[0].GetLen(), mitre = 1.0 / std::cos(h);
    EXPECT_NEAR(len, std::min(mitre, 4.0), 1e-5 * std::min(mitre, 4.0));
    EXPECT_LE(len, 4.0f);
    // Along the bisector either way.
    EXPECT_NEAR(std::atan2(d[0].y, d[0].x), turn, 1e-5);
    if (mitre <= 4.0) {
      EXPECT_NEAR(d[0].GetDot(a), 1.0f, 1e-5f);
      EXPECT_NEAR(d[0].GetDot(b), 1.0f, 1e-5f);
    }
  }
}

// The tip of a spike: the outline runs up to a point and straight back, so the two normals there are exactly
// opposite. Their sum has no direction; each vertex keeps its own normal instead of NaN.
TEST(ModelBevel, ExactlyOppositeNormalsKeepTheirOwnNormals)
{
  const std::vector<vxm_CUtilVec2f> d = Dirs({
      {{2, 4}, {1, 0}},
      {{2, 6}, {1, 0}},  // up the spike
      {{2, 6}, {-1, 0}}, // and down again
      {{2, 4}, {-1, 0}},
      {{3, 3}, {0, 5}},
      {{3, 3}, {0, -5}},
  });
  ExpectExact(d[1], 1.0f, 0.0f);
  ExpectExact(d[2], -1.0f, 0.0f);
  ExpectExact(d[4], 0.0f, 1.0f);
  ExpectExact(d[5], 0.0f, -1.0f);
  for (const vxm_CUtilVec2f& v : d)
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

// A point with a NaN coordinate is found at no position: it stays alone with its own normal and leaves the
// others' order intact; a normal that is not finite moves its vertex by nothing when it stands alone.
TEST(ModelBevel, PointsAndNormalsThatAreNotFinite)
{
  const float inf = INFINITY;
  const std::vector<vxm_CUtilVec2f> d = Dirs({
      {{0, 0}, {1, 0}},
      {{kNaN, 0}, {0, 2}},
      {{1, kNaN}, {2, 0}},
      {{kNaN, kNaN}, {kNaN, 0}},
      {{0, 0}, {0, 1}},
      {{inf, 1}, {0, -1}},
      {{5, 5}, {kNaN, 1}},
      {{6, 6}, {1, 0}},
      {{6, 6}, {kNaN, 0}}, // the last normal at a position counts, and it is NaN
  });
  ExpectExact(d[0], 1.0f, 1.0f);
  ExpectExact(d[1], 0.0f, 1.0f);
  ExpectExact(d[2], 1.0f, 0.0f);
  ExpectExact(d[3], 0.0f, 0.0f);
  ExpectExact(d[4], 1.0f, 1.0f);
  ExpectExact(d[5], 0.0f, -1.0f);
  ExpectExact(d[6], 0.0f, 0.0f);
  ExpectExact(d[7], 1.0f, 0.0f);
  ExpectExact(d[8], 0.0f, 0.0f);
}

TEST(ModelBevel, NoVerticesGiveAnEmptyResult)
{
  vxm_CUtilMemPool pool;
  vxm_CUtilMemPoolFrm frm(&pool);
  EXPECT_NE(vxm_CEngFontStdModel::CalcBloatDirs(&pool, 0, nullptr, nullptr), nullptr);
}
