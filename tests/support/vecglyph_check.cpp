/*
 * Measures a vector glyph's signed areas and turns its geometric rules into gtest results. The
 * outline area is summed over edges and the interior area over triangles, both from Cross, and
 * vxm_TestVecInteriorTiles compares the two. Index ranges are checked only in
 * vxm_TestVecOutlineIsSound, so it has to pass before the other functions are used on a doubtful
 * glyph.
 */
#include "support/vecglyph_check.h"

#include <cmath>

namespace {
// Positive when B lies counter-clockwise of A; widened before multiplying so that the products are
// not rounded to float.
double Cross(const vxm_CUtilVec2f& A, const vxm_CUtilVec2f& B)
{
  return static_cast<double>(A.x) * B.y - static_cast<double>(A.y) * B.x;
}
} // namespace

double vxm_TestOutlineArea(const vxm_CEngFontStdVecGlyph& G)
{
  double a = 0.0;
  // Clockwise loops such as holes count negative. The triangle (0, 0), (2, 0), (0, 1) gives 0 + 2
  // + 0, halved to 1.
  for (int e = 0; e + 1 < G.OutlineIdxCnt; e += 2)
    a += Cross(G.PointArray[G.OutlineIdxArray[e]], G.PointArray[G.OutlineIdxArray[e + 1]]);
  return a / 2.0;
}

double vxm_TestInteriorArea(const vxm_CEngFontStdVecGlyph& G)
{
  double a = 0.0;
  for (int t = 0; t + 2 < G.InteriorIdxCnt; t += 3) {
    const vxm_CUtilVec2f p = G.PointArray[G.InteriorIdxArray[t]], q = G.PointArray[G.InteriorIdxArray[t + 1]],
                         r = G.PointArray[G.InteriorIdxArray[t + 2]];
    a += Cross(q - p, r - p) / 2.0;
  }
  return a;
}

testing::AssertionResult vxm_TestVecOutlineIsSound(const vxm_CEngFontStdVecGlyph& G, bool CheckNormals)
{
  // A negative PointCnt has to be refused here, as the casts to unsigned below would turn it into
  // a huge bound.
  if (G.PointCnt < 0 || G.OutlineIdxCnt % 2 != 0 || G.InteriorIdxCnt % 3 != 0)
    return testing::AssertionFailure() << "counts " << G.PointCnt << " " << G.OutlineIdxCnt << " " << G.InteriorIdxCnt;
  for (int i = 0; i < G.OutlineIdxCnt; ++i)
    if (G.OutlineIdxArray[i] >= static_cast<unsigned int>(G.PointCnt))
      return testing::AssertionFailure() << "outline index " << i << " out of range";
  for (int i = 0; i < G.InteriorIdxCnt; ++i)
    if (G.InteriorIdxArray[i] >= static_cast<unsigned int>(G.PointCnt))
      return testing::AssertionFailure() << "interior index " << i << " out of range";
  for (int i = 0; i < G.PointCnt; ++i) {
    if (!std::isfinite(G.PointArray[i].x) || !std::isfinite(G.PointArray[i].y))
      return testing::AssertionFailure() << "point " << i << " not finite";
    if (i == 0 ? G.CoordArray[0] != 0.0f : G.CoordArray[i] < G.CoordArray[i - 1])
      return testing::AssertionFailure() << "coordinate " << i << " = " << G.CoordArray[i];
  }
  for (int e = 0; CheckNormals && e + 1 < G.OutlineIdxCnt; e += 2) {
    const unsigned int a = G.OutlineIdxArray[e], b = G.OutlineIdxArray[e + 1];
    const vxm_CUtilVec2f d = G.PointArray[b] - G.PointArray[a];
    const double len = std::hypot(static_cast<double>(d.x), static_cast<double>(d.y));
    // Skips edges too short for a dependable direction, which also keeps the division below away
    // from zero.
    if (len < 1e-3)
      continue;
    // Out of the filled area: the filled area is on the left, so outwards is to the right of travel.
    const double rx = d.y / len, ry = -d.x / len;
    for (unsigned int v : {a, b}) {
      const vxm_CUtilVec2f n = G.NormalArray[v];
      if (std::isnan(n.x)) // a cusp on a curve step has no direction
        continue;
      if (std::fabs(n.GetLen() - 1.0f) > 1e-4f)
        return testing::AssertionFailure() << "normal " << v << " of length " << n.GetLen();
      // The dot product is the cosine of the angle between normal and outward direction, so up to
      // 60 degrees is allowed, since a curve's normals lean away from the chord. Travelling along
      // (0, 1), outwards is (1, 0), and a normal (0.8, 0.6) passes with 0.8.
      if (n.x * rx + n.y * ry < 0.5)
        return testing::AssertionFailure() << "normal " << v << " (" << n.x << ", " << n.y << ") not out of edge "
                                           << e / 2 << " (" << d.x << ", " << d.y << ")";
    }
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult vxm_TestVecInteriorTiles(const vxm_CEngFontStdVecGlyph& G)
{
  for (int t = 0; t + 2 < G.InteriorIdxCnt; t += 3) {
    const vxm_CUtilVec2f p = G.PointArray[G.InteriorIdxArray[t]], q = G.PointArray[G.InteriorIdxArray[t + 1]],
                         r = G.PointArray[G.InteriorIdxArray[t + 2]];
    // Flat triangles pass with 0. With negative ones refused, an overlap cannot be cancelled by a
    // triangle turned the other way and adds to the interior sum compared below.
    if (Cross(q - p, r - p) < 0.0)
      return testing::AssertionFailure() << "triangle " << t / 3 << " turns clockwise";
  }
  const double outline = vxm_TestOutlineArea(G), interior = vxm_TestInteriorArea(G);
  // An outline area of 200 allows a difference of 0.02; the floor of 1e-6 leaves room for rounding
  // when the area is near 0.
  if (std::fabs(outline - interior) > std::max(1e-4 * std::fabs(outline), 1e-6))
    return testing::AssertionFailure() << "interior area " << interior << " against outline area " << outline;
  return testing::AssertionSuccess();
}
