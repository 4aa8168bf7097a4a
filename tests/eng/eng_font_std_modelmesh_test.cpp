// The glyph mesh on fixture outlines: frames and their normals, bevel normals, which sub-meshes a bevel width and
// depth build, index bases across glyphs, back faces as reversed fronts, texture coordinates, and geometry that
// cannot be meshed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "support/model_support.h"
#include "support/test_hooks.h"

namespace {
typedef vxm_CUtilVec3f V3;
typedef vxm_CUtilVec2f V2;

// A 2 x 2 square with a corner at the origin, counter-clockwise: 8 vertices, 4 edges, 2 triangles.
vxm_CUtilPtr<vxm_CEngGlyph> Square() { return vxm_TestGlyphOfLoops({{V2(0, 0), V2(2, 0), V2(2, 2), V2(0, 2)}}); }
// A 6 x 6 square with a 2 x 2 hole.
vxm_CUtilPtr<vxm_CEngGlyph> Ring()
{
  return vxm_TestGlyphOfLoops({{V2(0, 0), V2(6, 0), V2(6, 6), V2(0, 6)}, {V2(2, 2), V2(2, 4), V2(4, 4), V2(4, 2)}});
}

void ExpectNear(const V3& A, const V3& B, float Tol = 1e-6f)
{
  EXPECT_NEAR(A.x, B.x, Tol);
  EXPECT_NEAR(A.y, B.y, Tol);
  EXPECT_NEAR(A.z, B.z, Tol);
}

bool SameBits(const V3& A, const V3& B) { return std::memcmp(&A, &B, sizeof A) == 0; }

float Len(const V3& V) { return std::sqrt(V.x * V.x + V.y * V.y + V.z * V.z); }

class ModelMesh : public ::testing::Test {
protected:
  vxm_CUtilMemPool Pool;
  vxm_CUtilMemPoolFrm Frm{&Pool};
  vxm_TestMesh M;
  const V3 Pos = V3(10, 20, 30), X = V3(1, 0, 0), Y = V3(0, 1, 0);
};
} // namespace

// Forw x and Up y: extruding along -z puts the front face towards +z; extruding along +z keeps the face normals
// but turns the side normals round.
TEST_F(ModelMesh, FramesGiveTheFaceAndSideNormals)
{
  vxm_CUtilPtr<vxm_CEngGlyph> g = Square();
  const vxm_TestGeometry geo = vxm_TestGeometry::Of(&Pool, g);
  for (float z : {-2.0f, 2.0f}) {
    SCOPED_TRACE(z);
    vxm_TestMesh m;
    m.Add(&Pool, g, Pos, X, Y, V3(0, 0, z), 1, 1, 0, 0);
    ASSERT_EQ(m.VertCnt(vxm_TestMesh::Front), geo.N);
    ASSERT_EQ(m.VertCnt(vxm_TestMesh::Side), 2 * geo.N);
    const float sign = z < 0 ? 1.0f : -1.0f;
    for (int i = 0; i < geo.N; ++i) {
      const V2 p = geo.P[i], n = geo.Nrm[i];
      ExpectNear(m.Normal[vxm_TestMesh::Front][i], V3(0, 0, 1), 0);
      ExpectNear(m.Normal[vxm_TestMesh::Back][i], V3(0, 0, -1), 0);
      ExpectNear(m.Point[vxm_TestMesh::Front][i], V3(10 + p.x, 20 + p.y, 30), 0);
      ExpectNear(m.Point[vxm_TestMesh::Back][i], V3(10 + p.x, 20 + p.y, 30 + z), 0);
      for (int k : {2 * i, 2 * i + 1})
        ExpectNear(m.Normal[vxm_TestMesh::Side][k], V3(sign * n.x, sign * n.y, 0));
      ExpectNear(m.Point[vxm_TestMesh::Side][2 * i], V3(10 + p.x, 20 + p.y, 30), 0);
      ExpectNear(m.Point[vxm_TestMesh::Side][2 * i + 1], V3(10 + p.x, 20 + p.y, 30 + z), 0);
    }
  }
}

TEST_F(ModelMesh, BevelNormalsDependOnWidthAndDepthAloneNotOnTheExtrusionLength)
{
  // One edge with the normal (1, 0): the right side of the square.
  vxm_CUtilPtr<vxm_CEngGlyph> g = Square();
  const vxm_TestGeometry geo = vxm_TestGeometry::Of(&Pool, g);
  int right = -1;
  for (int i = 0; i < geo.N; ++i)
    if (geo.Nrm[i] == V2(1, 0))
      right = i;
  ASSERT_GE(right, 0);
  const float h = 0.70710678f;
  for (float len : {0.01f, 2.0f, 500.0f}) {
    SCOPED_TRACE(len);
    vxm_TestMesh m;
    m.Add(&Pool, g, Pos, X, Y, V3(0, 0, -len), 1, 1, 0.1f, 0.1f);
    for (int k : {2 * right, 2 * right + 1}) {
      ExpectNear(m.Normal[vxm_TestMesh::FrontBev][k], V3(h, 0, h));
      ExpectNear(m.Normal[vxm_TestMesh::BackBev][k], V3(h, 0, -h));
    }
  }
  // The normals stay unit vectors when the bevel is steep or shallow.
  vxm_TestMesh m;
  m.Add(&Pool, g, Pos, X, Y, V3(0, 0, -1), 1, 1, 0.05f, 0.4f);
  for (int s : {vxm_TestMesh::FrontBev, vxm_TestMesh::BackBev})
    for (int k = 0; k < m.VertCnt(s); ++k)
      EXPECT_NEAR(Len(m.Normal[s][k]), 1.0f, 1e-6f);
}

// Which sub-meshes a width W and a depth D build, and where the faces and walls lie.
TEST_F(ModelMesh, WidthAndDepthChooseTheSubMeshes)
{
  vxm_CUtilPtr<vxm_CEngGlyph> g = Square();
  const vxm_TestGeometry geo = vxm_TestGeometry::Of(&Pool, g);
  const int n = geo.N, t = geo.TriIdxCnt, e = geo.OutIdxCnt / 2;
  const float nan = std::nanf("");
  struct Case {
    V3 Extrude;
    float W, D;
    bool Back, Bevel;
  } const cases[] = {
      {V3(0, 0, 0), 0, 0, false, false},         {V3(-0.0f, 0, 0), 0.1f, 0.2f, false, false},
      {V3(0, -0.0f, -0.0f), 0, 0, false, false}, {V3(0, 0, -1), 0, 0, true, false},
      {V3(0, 0, -1), 0.1f, 0.2f, true, true},    {V3(0, 0, -1), 0.1f, 0.5f, true, true},
      {V3(0, 0, -1), 0.1f, 0.7f, true, true},    {V3(0, 0, -1), 0.1f, 0, true, false},
      {V3(0, 0, -1), 0.1f, -0.2f, true, false},  {V3(0, 0, -1), 0, 0.2f, true, false},
      {V3(0, 0, -1), -0.1f, 0.2f, true, false},  {V3(0, 0, -1), 0.1f, nan, true, false},
      {V3(0, 0, -1), nan, 0.2f, true, false},    {V3(nan, 0, 0), 0, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Extrude.x << "," << c.Extrude.y << "," << c.Extrude.z << " W " << c.W << " D "
                                    << c.D);
    vxm_TestMesh m;
    m.Add(&Pool, g, Pos, X, Y, c.Extrude, 1, 1, c.W, c.D);
    EXPECT_EQ(m.VertCnt(vxm_TestMesh::Front), n);
    EXPECT_EQ(m.IdxCnt(vxm_TestMesh::Front), t);
    EXPECT_EQ(m.VertCnt(vxm_TestMesh::Back), c.Back ? n : 0);
    EXPECT_EQ(m.IdxCnt(vxm_TestMesh::Back), c.Back ? t : 0);
    EXPECT_EQ(m.VertCnt(vxm_TestMesh::Side), c.Back ? 2 * n : 0);
    EXPECT_EQ(m.IdxCnt(vxm_TestMesh::Side), c.Back ? 6 * e : 0);
    for (int s : {vxm_TestMesh::FrontBev, vxm_TestMesh::BackBev}) {
      EXPECT_EQ(m.VertCnt(s), c.Bevel ? 2 * n : 0);
      EXPECT_EQ(m.IdxCnt(s), c.Bevel ? 6 * e : 0);
    }
    for (int s = 0; s < 5; ++s) {
      EXPECT_EQ(m.Normal[s].GetCnt(), m.VertCnt(s));
      EXPECT_EQ(m.TexCoord[s].GetCnt(), m.VertCnt(s));
    }
    if (!c.Back || std::isnan(c.W) || std::isnan(c.D) || std::isnan(c.Extrude.x))
      continue;
    // Faces are inset along the mitred directions with a bevel, along the raw normals without one; the walls
    // run from depth D to depth 1 - D.
    for (int i = 0; i < n; ++i) {
      const V2 p = geo.P[i], nr = geo.Nrm[i];
      V2 inset = p - nr * c.W;
      if (c.Bevel) {
        const V2 corner(p.x == 0 ? 1.0f : -1.0f, p.y == 0 ? 1.0f : -1.0f); // into the square
        inset = p + corner * c.W;
      }
      ExpectNear(m.Point[vxm_TestMesh::Front][i], V3(10 + inset.x, 20 + inset.y, 30));
      ExpectNear(m.Point[vxm_TestMesh::Back][i], V3(10 + inset.x, 20 + inset.y, 29));
      ExpectNear(m.Point[vxm_TestMesh::Side][2 * i], V3(10 + p.x, 20 + p.y, 30 - c.D));
      ExpectNear(m.Point[vxm_TestMesh::Side][2 * i + 1], V3(10 + p.x, 20 + p.y, 29 + c.D));
    }
  }
}

TEST_F(ModelMesh, BackTrianglesAreTheFrontOnesReversedAndIndicesStartAtEachSubMeshsCount)
{
  vxm_CUtilPtr<vxm_CEngGlyph> sq = Square(), ring = Ring();
  const vxm_TestGeometry a = vxm_TestGeometry::Of(&Pool, sq), b = vxm_TestGeometry::Of(&Pool, ring);
  const V3 ext(0, 0, -1);
  M.Add(&Pool, sq, Pos, X, Y, ext, 1, 1, 0.1f, 0.2f);
  int before[5];
  for (int s = 0; s < 5; ++s)
    before[s] = M.VertCnt(s);
  const int idxBefore[5] = {M.IdxCnt(0), M.IdxCnt(1), M.IdxCnt(2), M.IdxCnt(3), M.IdxCnt(4)};
  M.Add(&Pool, ring, Pos + V3(8, 0, 0), X, Y, ext, 1, 1, 0.1f, 0.2f);
  ASSERT_EQ(M.IdxCnt(vxm_TestMesh::Front) - idxBefore[0], b.TriIdxCnt);
  for (int k = 0; k < b.TriIdxCnt; ++k) {
    EXPECT_EQ(M.Idx[vxm_TestMesh::Front][idxBefore[0] + k], before[0] + b.T[k]);
    // Triangle t of the back is triangle T - 1 - t of the front with its corners in reverse order.
    const int t = k / 3, j = k % 3, tris = b.TriIdxCnt / 3;
    EXPECT_EQ(M.Idx[vxm_TestMesh::Back][idxBefore[1] + k], before[1] + b.T[3 * (tris - 1 - t) + 2 - j]);
  }
  // Every sub-mesh of the second glyph refers to its own vertices only, counted on from the first glyph's.
  for (int s = 0; s < 5; ++s) {
    SCOPED_TRACE(s);
    unsigned int lo = ~0u, hi = 0;
    for (int k = idxBefore[s]; k < M.IdxCnt(s); ++k) {
      lo = std::min(lo, M.Idx[s][k]);
      hi = std::max(hi, M.Idx[s][k]);
    }
    EXPECT_EQ(lo, static_cast<unsigned int>(before[s]));
    // The faces' triangles use one vertex per position; the rings use every vertex.
    if (s < 2) {
      EXPECT_LT(hi, static_cast<unsigned int>(M.VertCnt(s)));
    } else {
      EXPECT_EQ(hi, static_cast<unsigned int>(M.VertCnt(s) - 1));
    }
    EXPECT_EQ(M.VertCnt(s) - before[s], s < 2 ? b.N : 2 * b.N);
  }
  EXPECT_EQ(before[0], a.N);
}

TEST_F(ModelMesh, TextureCoordinatesComeFromTheGlyphPoint)
{
  vxm_CUtilPtr<vxm_CEngGlyph> g = Square();
  const vxm_TestGeometry geo = vxm_TestGeometry::Of(&Pool, g);
  const float ts = 0.25f, sts = 0.5f, w = 0.1f;
  M.Add(&Pool, g, Pos, X, Y, V3(0, 0, -1), ts, sts, w, 0.3f);
  for (int i = 0; i < geo.N; ++i) {
    const V2 p = geo.P[i];
    const V2 inset = p + V2(p.x == 0 ? w : -w, p.y == 0 ? w : -w);
    const V2 f = M.TexCoord[vxm_TestMesh::Front][i], b = M.TexCoord[vxm_TestMesh::Back][i];
    EXPECT_NEAR(f.x, inset.x * ts, 1e-6f);
    EXPECT_NEAR(f.y, inset.y * ts, 1e-6f);
    EXPECT_NEAR(b.x, 1 - inset.x * ts, 1e-6f); // mirrored in u
    EXPECT_NEAR(b.y, inset.y * ts, 1e-6f);
    EXPECT_EQ(M.TexCoord[vxm_TestMesh::Side][2 * i], V2(geo.C[i] * sts, 1));
    EXPECT_EQ(M.TexCoord[vxm_TestMesh::Side][2 * i + 1], V2(geo.C[i] * sts, 0));
    // The bevel rings: the inset point's coordinate and the outline point's.
    EXPECT_EQ(M.TexCoord[vxm_TestMesh::FrontBev][2 * i], f);
    EXPECT_EQ(M.TexCoord[vxm_TestMesh::FrontBev][2 * i + 1], p * ts);
    EXPECT_EQ(M.TexCoord[vxm_TestMesh::BackBev][2 * i], b);
    EXPECT_EQ(M.TexCoord[vxm_TestMesh::BackBev][2 * i + 1], V2(1 - p.x * ts, p.y * ts));
  }
}

// Glyphs that add nothing: none, one without an outline, and geometry no mesh can be made of.
TEST_F(ModelMesh, GlyphsThatAddNothing)
{
  const float nan = std::nanf("");
  const std::vector<V2> p = {V2(0, 0), V2(1, 0), V2(1, 0), V2(0, 1), V2(0, 1), V2(0, 0)};
  const std::vector<V2> n = {V2(0, -1), V2(0, -1), V2(0.7f, 0.7f), V2(0.7f, 0.7f), V2(-1, 0), V2(-1, 0)};
  const std::vector<float> c = {0, 1, 1, 2.4f, 2.4f, 3.4f};
  const std::vector<unsigned int> o = {0, 1, 2, 3, 4, 5}, t = {0, 2, 4};
  std::vector<V2> nanPoint = p;
  nanPoint[3].y = nan;
  std::vector<float> infCoord = c;
  infCoord[5] = INFINITY;
  vxm_CUtilPtr<vxm_CEngGlyph> glyphs[] = {
      nullptr,
      vxm_TestGlyphOf({}, {}, {}, {}, {}),
      vxm_TestGlyphOf(nanPoint, n, c, o, t),
      vxm_TestGlyphOf(p, n, infCoord, o, t),
      vxm_TestGlyphOf(p, n, c, {0, 1, 2, 6}, t),
      vxm_TestGlyphOf(p, n, c, o, {0, 2, 99}),
  };
  for (vxm_CEngGlyph* g : glyphs) {
    vxm_TestMesh m;
    m.Add(&Pool, g, Pos, X, Y, V3(0, 0, -1), 1, 1, 0.1f, 0.2f);
    for (int s = 0; s < 5; ++s) {
      EXPECT_EQ(m.VertCnt(s), 0);
      EXPECT_EQ(m.IdxCnt(s), 0);
    }
  }
  // The same triangle is meshed, and so is one whose counts leave an odd index over.
  vxm_TestMesh m;
  m.Add(&Pool, vxm_TestGlyphOf(p, n, c, o, t), Pos, X, Y, V3(0, 0, -1), 1, 1, 0.1f, 0.2f);
  m.Add(&Pool, vxm_TestGlyphOf(p, n, c, {0, 1, 2, 3, 4, 5, 0}, {0, 2, 4, 1}), Pos, X, Y, V3(0, 0, -1), 1, 1, 0, 0);
  EXPECT_EQ(m.IdxCnt(vxm_TestMesh::Front), 6);
  EXPECT_EQ(m.IdxCnt(vxm_TestMesh::Side), 36);
  EXPECT_TRUE(vxm_TestMeshIsFinite(m));
}

// A frame without a plane, a spike whose tip has exactly opposite normals, and a cusp normal of NaN: the mesh
// gets finite positions and normals, zero where no normal can be formed.
TEST_F(ModelMesh, DegenerateInputGivesFiniteMeshes)
{
  // The spike: a square with a needle up from its top edge, out to (1, 5) and straight back.
  bool ok = false;
  vxm_CUtilPtr<vxm_CEngGlyph> spike =
      vxm_TestGlyphOfLoops({{V2(0, 0), V2(2, 0), V2(2, 2), V2(1, 2), V2(1, 5), V2(1, 2), V2(0, 2)}}, &ok);
  const vxm_TestGeometry geo = vxm_TestGeometry::Of(&Pool, spike);
  vxm_TestMesh m;
  m.Add(&Pool, spike, Pos, X, Y, V3(0, 0, -1), 1, 1, 0.1f, 0.2f);
  EXPECT_TRUE(vxm_TestMeshIsFinite(m));
  // The needle has no width to inset: moved along their own normals its two sides would cross, so the glyph is
  // built without an inset and the tip vertices stay at the tip.
  for (int i = 0; i < geo.N; ++i)
    if (geo.P[i] == V2(1, 5))
      ExpectNear(m.Point[vxm_TestMesh::Front][i], V3(11, 25, 30));

  // Up along Forw: no face normal, and no side direction either.
  vxm_TestMesh flat;
  flat.Add(&Pool, Square(), Pos, X, X, V3(0, 0, -1), 1, 1, 0.1f, 0.2f);
  EXPECT_TRUE(vxm_TestMeshIsFinite(flat));
  ExpectNear(flat.Normal[vxm_TestMesh::Front][0], V3(0), 0);
  ExpectNear(flat.Normal[vxm_TestMesh::Back][0], V3(0), 0);
  // Extrude along Up: the side directions vanish, the face normals stand.
  vxm_TestMesh along;
  along.Add(&Pool, Square(), Pos, X, Y, V3(0, 3, 0), 1, 1, 0.1f, 0.2f);
  EXPECT_TRUE(vxm_TestMeshIsFinite(along));
  ExpectNear(along.Normal[vxm_TestMesh::Front][0], V3(0, 0, 1), 0);

  // A NaN normal (a curve reversing at a step) moves its vertex by nothing, with and without a bevel.
  const float nan = std::nanf("");
  vxm_CUtilPtr<vxm_CEngGlyph> cusp =
      vxm_TestGlyphOf({V2(0, 0), V2(1, 0), V2(1, 1), V2(1, 1), V2(0, 0)},
                      {V2(0, -1), V2(nan, nan), V2(nan, nan), V2(-0.7f, 0.7f), V2(-0.7f, 0.7f)}, {0, 1, 1, 2, 3.4f},
                      {0, 1, 1, 2, 3, 4}, {0, 1, 3});
  for (float w : {0.0f, 0.1f}) {
    vxm_TestMesh mc;
    mc.Add(&Pool, cusp, Pos, X, Y, V3(0, 0, -1), 1, 1, w, w);
    EXPECT_TRUE(vxm_TestMeshIsFinite(mc));
    ExpectNear(mc.Point[vxm_TestMesh::Front][1], V3(11, 20, 30), 0);
    ExpectNear(mc.Normal[vxm_TestMesh::Side][2], V3(0), 0);
  }
}

// Everything a mesh build needs comes from its pool: once the pool holds enough blocks, building the same glyphs
// again calls no allocation hook at all.
TEST(ModelMeshMemory, MeshBuildsTakeNothingFromTheHeap)
{
  vxm_CUtilPtr<vxm_CEngGlyph> glyphs[] = {Square(), Ring()};
  vxm_CUtilMemPool pool;
  auto build = [&] {
    vxm_CUtilMemPoolFrm frm(&pool);
    vxm_TestMesh m;
    for (vxm_CEngGlyph* g : glyphs) {
      m.Add(&pool, g, V3(0), V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, -1), 1, 1, 0.1f, 0.2f);
      m.Add(&pool, g, V3(0), V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, -1), 1, 1, 0, 0);
    }
    return m.VertCnt(vxm_TestMesh::BackBev);
  };
  const int first = build();
  vxm_TestAllocRecorder rec;
  EXPECT_EQ(build(), first);
  EXPECT_TRUE(rec.Calls().empty());
}

// The vertex functions give exactly the vertices of the mesh, on a frame where every sum rounds.
TEST_F(ModelMesh, VertexFunctionsGiveTheMeshVertices)
{
  vxm_CUtilPtr<vxm_CEngGlyph> g = Ring();
  const vxm_TestGeometry geo = vxm_TestGeometry::Of(&Pool, g);
  const V3 pos(0.1f, -7.3f, 2.9f), forw(0.013f, 0.007f, -0.001f), up(-0.003f, 0.011f, 0.002f), ext(0.2f, 0.1f, -0.7f);
  const float w = 0.3f, d = 0.15f, ts = 0.37f;
  M.Add(&Pool, g, pos, forw, up, ext, ts, 1, w, d);
  const V2* bloat = vxm_CEngFontStdModel::CalcBloatDirs(&Pool, geo.N, geo.P, geo.Nrm);
  for (int i = 0; i < geo.N; ++i) {
    SCOPED_TRACE(i);
    V3 p;
    V2 t;
    vxm_CEngFontStdModel::CalcFrontVertex(pos, forw, up, geo.P[i], bloat[i], w, ts, p, t);
    EXPECT_TRUE(SameBits(p, M.Point[vxm_TestMesh::Front][i]));
    EXPECT_EQ(t, M.TexCoord[vxm_TestMesh::Front][i]);
    vxm_CEngFontStdModel::CalcBackVertex(pos, forw, up, ext, geo.P[i], bloat[i], w, ts, p, t);
    EXPECT_TRUE(SameBits(p, M.Point[vxm_TestMesh::BackBev][2 * i]));
    EXPECT_EQ(t, M.TexCoord[vxm_TestMesh::Back][i]);
    vxm_CEngFontStdModel::CalcSideFrontVertex(pos, forw, up, ext, geo.P[i], d, ts, p, t);
    EXPECT_TRUE(SameBits(p, M.Point[vxm_TestMesh::Side][2 * i]));
    EXPECT_EQ(t, M.TexCoord[vxm_TestMesh::FrontBev][2 * i + 1]);
    vxm_CEngFontStdModel::CalcSideBackVertex(pos, forw, up, ext, geo.P[i], d, ts, p, t);
    EXPECT_TRUE(SameBits(p, M.Point[vxm_TestMesh::BackBev][2 * i + 1]));
    EXPECT_EQ(t, M.TexCoord[vxm_TestMesh::BackBev][2 * i + 1]);
  }
}
