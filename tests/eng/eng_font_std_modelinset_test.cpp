// Inset faces of bevelled fixture outlines: the width a glyph is built with when its strokes are thinner than
// twice the bevel, the mesh at that width (face points, face triangles over them, bevel normals), and the
// cache of one build.
#include <gtest/gtest.h>

#include <vector>

#include "eng/font/std/eng_font_std_modelinset.h"
#include "support/model_support.h"

namespace {
typedef vxm_CUtilVec3f V3;
typedef vxm_CUtilVec2f V2;

// A bar 10 wide and 2 high: its inset closes at width 1.
vxm_CUtilPtr<vxm_CEngGlyph> Bar() { return vxm_TestGlyphOfLoops({{V2(0, 0), V2(10, 0), V2(10, 2), V2(0, 2)}}); }
// A 10 x 10 square with a 2 x 2 hole in its middle: strokes 4 wide, closing at width 2.
vxm_CUtilPtr<vxm_CEngGlyph> Frame()
{
  return vxm_TestGlyphOfLoops(
      {{V2(0, 0), V2(10, 0), V2(10, 10), V2(0, 10)}, {V2(4, 4), V2(4, 6), V2(6, 6), V2(6, 4)}});
}
// A 10 x 4 block with one corner cut off by an edge 0.2 long at 45 degrees: that edge's inset shrinks by
// 2 W tan(22.5 degrees) and turns round beyond W = 0.24.
vxm_CUtilPtr<vxm_CEngGlyph> Chamfered()
{
  const float c = 0.14142136f; // 0.2 / sqrt(2)
  return vxm_TestGlyphOfLoops({{V2(0, 0), V2(10, 0), V2(10, 4 - c), V2(10 - c, 4), V2(0, 4)}});
}

bool Same(const V3& A, const V3& B) { return A.x == B.x && A.y == B.y && A.z == B.z; }

// Twice the signed area of the triangles of sub-mesh S, and of the loop of the front points along the outline.
double TriArea2(const vxm_TestMesh& M, int S)
{
  double a = 0.0;
  for (int k = 0; k + 2 < M.IdxCnt(S); k += 3) {
    const V3 p = M.Point[S][static_cast<int>(M.Idx[S][k])], q = M.Point[S][static_cast<int>(M.Idx[S][k + 1])],
             r = M.Point[S][static_cast<int>(M.Idx[S][k + 2])];
    a += (double(q.x) - p.x) * (double(r.y) - p.y) - (double(q.y) - p.y) * (double(r.x) - p.x);
  }
  return a;
}
} // namespace

// The widest of W, W / 2, W / 4, W / 8 at which the inset stays inside the glyph without crossing itself, else 0;
// the mesh then uses that width for its face points and bevel normals, and its face triangles cover the inset.
TEST(ModelInset, ThinStrokesTakeTheWidestHalvingThatFits)
{
  struct Case {
    const char* Name;
    vxm_CUtilPtr<vxm_CEngGlyph> (*Glyph)();
    float W, Width;
  };
  const Case cases[] = {
      {"bar, well inside", Bar, 0.5f, 0.5f},   {"bar, just inside", Bar, 0.9f, 0.9f},
      {"bar, closed up", Bar, 1.0f, 0.5f},     {"bar, wider than half", Bar, 1.5f, 0.75f},
      {"bar, three halvings", Bar, 6.0f, 0.75f}, {"bar, too wide for all", Bar, 10.0f, 0.0f},
      {"frame, inside", Frame, 1.5f, 1.5f},    {"frame, hole meets the outside", Frame, 2.5f, 1.25f},
      {"chamfer kept", Chamfered, 0.2f, 0.2f}, {"chamfer edge turns round", Chamfered, 0.5f, 0.125f},
  };
  vxm_CUtilMemPool pool;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    vxm_CUtilMemPoolFrm frm(&pool);
    vxm_CUtilPtr<vxm_CEngGlyph> g = c.Glyph();
    const vxm_TestGeometry geo = vxm_TestGeometry::Of(&pool, g);
    vxm_CEngFontStdModelInset inset;
    vxm_EngFontStdModelCalcInset(&pool, geo.N, geo.P, geo.Nrm, geo.OutIdxCnt / 2, geo.O, geo.TriIdxCnt / 3, geo.T,
                                 c.W, inset);
    EXPECT_EQ(inset.Width, c.Width);

    vxm_TestMesh m;
    const float d = 0.25f;
    m.Add(&pool, g, V3(0), V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, -4), 1, 1, c.W, d);
    ASSERT_EQ(m.VertCnt(vxm_TestMesh::Front), geo.N);
    double outline = 0.0;
    for (int i = 0; i < geo.N; ++i) {
      const V2 p = geo.P[i] - inset.Bloat[i] * c.Width;
      EXPECT_TRUE(Same(m.Point[vxm_TestMesh::Front][i], V3(p.x, p.y, 0.0f))) << i;
      // The duals of this frame are (1, 0, 0), (0, 1, 0) and (0, 0, -1).
      EXPECT_TRUE(Same(m.Normal[vxm_TestMesh::FrontBev][2 * i],
                       vxm_CEngFontStdModel::CalcFrontBevelNormal(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, -1), c.Width, d,
                                                                  geo.Nrm[i])))
          << i;
    }
    for (int e = 0; e + 1 < geo.OutIdxCnt; e += 2) {
      const V3 a = m.Point[vxm_TestMesh::Front][static_cast<int>(geo.O[e])],
               b = m.Point[vxm_TestMesh::Front][static_cast<int>(geo.O[e + 1])];
      outline += double(a.x) * b.y - double(b.x) * a.y;
    }
    EXPECT_NEAR(TriArea2(m, vxm_TestMesh::Front), outline, 1e-9 + 1e-6 * outline);
    EXPECT_NEAR(TriArea2(m, vxm_TestMesh::Back), -outline, 1e-9 + 1e-6 * outline);
  }
}

// The cache of a build: an entry per glyph and exact width, found again as it was put in, and holding its
// glyph, so that a glyph the text no longer holds keeps its address for the rest of the build.
TEST(ModelInset, TheCacheKeepsOneEntryPerGlyphAndWidth)
{
  vxm_CUtilMemPool pool;
  vxm_CUtilMemPoolFrm frm(&pool);
  vxm_CUtilPtr<vxm_CEngGlyph> a = Bar(), b = Frame();
  vxm_CEngGlyph* rawA = a;
  vxm_CEngFontStdModelInsetCache cache;
  EXPECT_EQ(cache.Find(a, 1.0f), nullptr);
  vxm_CEngFontStdModelInset one;
  one.Width = 0.5f;
  one.TriIdxCnt = 3;
  const vxm_CEngFontStdModelInset* kept = cache.Insert(&pool, a, 1.0f, one);
  vxm_CEngFontStdModelInset two;
  two.Width = 0.25f;
  cache.Insert(&pool, a, -0.0f, two);
  cache.Insert(&pool, b, 1.0f, two);
  a.Reset(); // the cache's reference keeps the glyph
  EXPECT_EQ(cache.Find(rawA, 1.0f), kept);
  EXPECT_EQ(cache.Find(rawA, 1.0f)->Width, 0.5f);
  EXPECT_EQ(cache.Find(rawA, -0.0f)->Width, 0.25f);
  EXPECT_EQ(cache.Find(rawA, 0.0f), nullptr); // widths by their bits
  EXPECT_EQ(cache.Find(b, 1.0f)->Width, 0.25f);
  EXPECT_EQ(cache.Find(rawA, 2.0f), nullptr);
  vxm_TestGeometry::Of(&pool, rawA); // still alive: AddressSanitizer would see a freed glyph here
}

// A glyph met again in a build takes its inset from the cache: the same sub-meshes, bit for bit, as without.
TEST(ModelInset, CachedInsetsGiveTheSameMesh)
{
  vxm_CUtilMemPool pool;
  vxm_CUtilMemPoolFrm frm(&pool);
  vxm_CUtilPtr<vxm_CEngGlyph> g = Frame();
  vxm_CEngFontStdModelInsetCache cache;
  vxm_TestMesh plain, cached;
  for (int k = 0; k < 3; ++k) {
    const V3 pos(12.0f * k, 0, 0);
    for (float w : {0.7f, 2.5f}) {
      plain.Add(&pool, g, pos, V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, -4), 1, 1, w, 0.2f);
      vxm_TestMesh& m = cached;
      vxm_CEngFontStdModel::AddGlyphMesh(&pool, g, pos, V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, -4), 1, 1, w, 0.2f,
                                         m.Idx[0], m.Point[0], m.Normal[0], m.TexCoord[0], m.Idx[1], m.Point[1],
                                         m.Normal[1], m.TexCoord[1], m.Idx[2], m.Point[2], m.Normal[2], m.TexCoord[2],
                                         m.Idx[3], m.Point[3], m.Normal[3], m.TexCoord[3], m.Idx[4], m.Point[4],
                                         m.Normal[4], m.TexCoord[4], &cache);
    }
  }
  for (int s = 0; s < 5; ++s) {
    SCOPED_TRACE(s);
    ASSERT_EQ(plain.IdxCnt(s), cached.IdxCnt(s));
    ASSERT_EQ(plain.VertCnt(s), cached.VertCnt(s));
    for (int i = 0; i < plain.IdxCnt(s); ++i)
      EXPECT_EQ(plain.Idx[s][i], cached.Idx[s][i]);
    for (int i = 0; i < plain.VertCnt(s); ++i) {
      EXPECT_TRUE(Same(plain.Point[s][i], cached.Point[s][i]));
      EXPECT_TRUE(Same(plain.Normal[s][i], cached.Normal[s][i]));
      EXPECT_EQ(plain.TexCoord[s][i], cached.TexCoord[s][i]);
    }
  }
}
