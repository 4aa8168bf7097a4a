#include "eng/font/std/eng_font_std_modelinset.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "eng/font/std/eng_font_std_model.h"
#include "eng/font/std/eng_font_std_vectriang.h"
#include "util/mempool/util_mempool.h"
#include "util/mempool/util_mempool_array.h"

static const char* const kSrc = "src/eng/font/std/eng_font_std_model";

namespace {
// Twice the signed area of the triangle A, B, C: positive when it turns counter-clockwise. The differences and
// products of glyph coordinates (floats of a few hundred units at most) are exact in double, so the sign is.
constexpr auto Orient = vxm_EngFontStdArea2OfTriangle;

int Sign(double V) { return (V > 0.0) - (V < 0.0); }

// Whether C lies within the box of the segment A, B (C on its line).
bool InBox(const vxm_CUtilVec2f& A, const vxm_CUtilVec2f& B, const vxm_CUtilVec2f& C)
{
  return std::min(A.x, B.x) <= C.x && C.x <= std::max(A.x, B.x) && std::min(A.y, B.y) <= C.y &&
         C.y <= std::max(A.y, B.y);
}

// Whether the segments A, B and C, D meet. Segments with an end in common meet only where they also run along
// one another from it (a fold); otherwise any common point counts, touching included.
bool Meet(const vxm_CUtilVec2f& A, const vxm_CUtilVec2f& B, const vxm_CUtilVec2f& C, const vxm_CUtilVec2f& D)
{
  const vxm_CUtilVec2f* shared = nullptr;
  const vxm_CUtilVec2f *u = nullptr, *v = nullptr;
  if (A == C || A == D) {
    shared = &A;
    u = &B;
    v = A == C ? &D : &C;
  } else if (B == C || B == D) {
    shared = &B;
    u = &A;
    v = B == C ? &D : &C;
  }
  if (shared) {
    if (*u == *v)
      return true; // the same segment twice
    const double dot = (double(u->x) - shared->x) * (double(v->x) - shared->x) +
                       (double(u->y) - shared->y) * (double(v->y) - shared->y);
    return Orient(*shared, *u, *v) == 0.0 && dot > 0.0;
  }
  const int d1 = Sign(Orient(A, B, C)), d2 = Sign(Orient(A, B, D));
  const int d3 = Sign(Orient(C, D, A)), d4 = Sign(Orient(C, D, B));
  if (d1 * d2 < 0 && d3 * d4 < 0)
    return true;
  return (d1 == 0 && InBox(A, B, C)) || (d2 == 0 && InBox(A, B, D)) || (d3 == 0 && InBox(C, D, A)) ||
         (d4 == 0 && InBox(C, D, B));
}

// One edge of the sweep: its ends, its box, and whether it is an inset edge (the outline's own edges are only
// tested against inset ones: where the glyph's contours overlap, that is the font's doing).
struct SweepEdge {
  vxm_CUtilVec2f A, B;
  float MinX, MaxX, MinY, MaxY;
  bool Inset;
};

// Nonzero winding number of the outline (edges O over P) around Q.
int WindingAt(const vxm_CUtilVec2f& Q, const vxm_CUtilVec2f* P, int EdgeCnt, const unsigned int* O)
{
  int w = 0;
  for (int e = 0; e < EdgeCnt; ++e) {
    const vxm_CUtilVec2f &a = P[O[2 * e]], &b = P[O[2 * e + 1]];
    if (a.y <= Q.y) {
      if (b.y > Q.y && Orient(a, b, Q) > 0.0)
        ++w;
    } else if (b.y <= Q.y && Orient(a, b, Q) < 0.0) {
      --w;
    }
  }
  return w;
}

// Twice the signed area of the outline (edges O over Q) and of the triangles T over Q, in double.
double OutlineArea2(const vxm_CUtilVec2f* Q, int EdgeCnt, const unsigned int* O)
{
  double a = 0.0;
  for (int e = 0; e < EdgeCnt; ++e) {
    const vxm_CUtilVec2f &p = Q[O[2 * e]], &q = Q[O[2 * e + 1]];
    a += vxm_EngFontStdArea2OfEdge(p, q);
  }
  return a;
}
double TrianglesArea2(const vxm_CUtilVec2f* Q, int TriCnt, const unsigned int* T)
{
  double a = 0.0;
  for (int t = 0; t < TriCnt; ++t)
    a += Orient(Q[T[3 * t]], Q[T[3 * t + 1]], Q[T[3 * t + 2]]);
  return a;
}

// Whether the triangles T over Q close up with the outline's edges into a surface without seams, points of one
// exact position taken as one: every edge of a triangle is met once the other way round, by another triangle or by
// an outline edge (the bevel ring's side). Where a point of one contour comes within rounding of another's inset,
// the ear clipping can leave it on a triangle's side (a T-junction), which would show as a crack.
bool ClosesUp(vxm_CUtilMemPool* MemPool, int N, const vxm_CUtilVec2f* Q, int EdgeCnt, const unsigned int* O, int TriCnt,
              const unsigned int* T)
{
  vxm_CUtilMemPoolFrm frame(MemPool);
  // The number of each point's position: the first point at it, in the order of positions.
  int* order = new (MemPool) int[N > 0 ? N : 1];
  int* id = new (MemPool) int[N > 0 ? N : 1];
  const int cnt = 3 * TriCnt + EdgeCnt;
  std::uint64_t* edges = new (MemPool) std::uint64_t[cnt > 0 ? cnt : 1];
  VXM_SYS_ASSERT(order && id && edges, kSrc);
  for (int i = 0; i < N; ++i)
    order[i] = i;
  std::sort(order, order + N, [Q](int L, int R) { return Q[L].Compare(Q[R]) < 0; });
  for (int k = 0; k < N; ++k)
    id[order[k]] = k > 0 && Q[order[k]] == Q[order[k - 1]] ? id[order[k - 1]] : order[k];
  auto key = [id](unsigned int A, unsigned int B) {
    return (std::uint64_t(static_cast<std::uint32_t>(id[A])) << 32) | static_cast<std::uint32_t>(id[B]);
  };
  int n = 0;
  for (int t = 0; t < TriCnt; ++t)
    for (int j = 0; j < 3; ++j)
      edges[n++] = key(T[3 * t + j], T[3 * t + (j + 1) % 3]);
  for (int e = 0; e < EdgeCnt; ++e)
    edges[n++] = key(O[2 * e + 1], O[2 * e]);
  std::sort(edges, edges + n);
  for (int k = 0; k < n; ++k) {
    if (k + 1 < n && edges[k + 1] == edges[k])
      return false; // one edge twice the same way
    const std::uint64_t back = (edges[k] << 32) | (edges[k] >> 32);
    if (!std::binary_search(edges, edges + n, back))
      return false;
  }
  return true;
}
} // namespace

bool vxm_EngFontStdModelInsetIsSound(vxm_CUtilMemPool* MemPool, const vxm_CUtilVec2f* P, const vxm_CUtilVec2f* G,
                                     int EdgeCnt, const unsigned int* O)
{
  // An inset edge that turns round against its own edge, or shrinks to a point.
  for (int e = 0; e < EdgeCnt; ++e) {
    const unsigned int a = O[2 * e], b = O[2 * e + 1];
    const double dot =
        (double(G[b].x) - G[a].x) * (double(P[b].x) - P[a].x) + (double(G[b].y) - G[a].y) * (double(P[b].y) - P[a].y);
    if (!(dot > 0.0))
      return false;
  }
  // The first point of every contour (where an edge does not start at the end of the one before) inside the
  // outline: with no edge crossing, each inset contour then lies wholly inside.
  for (int e = 0; e < EdgeCnt; ++e)
    if (e == 0 || !(P[O[2 * e]] == P[O[2 * e - 1]]))
      if (WindingAt(G[O[2 * e]], P, EdgeCnt, O) == 0)
        return false;

  // The crossings, by a sweep over the edges in the order of their smallest x: only edges whose x ranges
  // overlap are paired.
  vxm_CUtilMemPoolFrm frame(MemPool);
  SweepEdge* edges = new (MemPool) SweepEdge[2 * EdgeCnt];
  VXM_SYS_ASSERT(edges != nullptr, kSrc);
  for (int e = 0; e < EdgeCnt; ++e)
    for (int k = 0; k < 2; ++k) {
      const vxm_CUtilVec2f* Q = k ? P : G;
      SweepEdge& s = edges[2 * e + k];
      s.A = Q[O[2 * e]];
      s.B = Q[O[2 * e + 1]];
      s.MinX = std::min(s.A.x, s.B.x);
      s.MaxX = std::max(s.A.x, s.B.x);
      s.MinY = std::min(s.A.y, s.B.y);
      s.MaxY = std::max(s.A.y, s.B.y);
      s.Inset = k == 0;
    }
  const int cnt = 2 * EdgeCnt;
  std::sort(edges, edges + cnt, [](const SweepEdge& L, const SweepEdge& R) { return L.MinX < R.MinX; });
  // A real glyph pairs a few thousand edges at most; an outline that would pair more than
  // vxm_EngFontStdModelInsetMaxPairs (a damaged font's thousands of overlapping curves) counts as not sound
  // rather than take seconds.
  long long pairs = 0;
  for (int i = 0; i < cnt; ++i) {
    const SweepEdge& s = edges[i];
    for (int j = i + 1; j < cnt && edges[j].MinX <= s.MaxX; ++j) {
      if (++pairs > vxm_EngFontStdModelInsetMaxPairs)
        return false;
      const SweepEdge& t = edges[j];
      if (!s.Inset && !t.Inset)
        continue;
      if (t.MinY > s.MaxY || t.MaxY < s.MinY)
        continue;
      if (Meet(s.A, s.B, t.A, t.B))
        return false;
    }
  }
  return true;
}

void vxm_EngFontStdModelCalcInset(vxm_CUtilMemPool* MemPool, int N, const vxm_CUtilVec2f* P, const vxm_CUtilVec2f* Nrm,
                                  int EdgeCnt, const unsigned int* O, int TriCnt, const unsigned int* InteriorIdx,
                                  float W, vxm_CEngFontStdModelInset& Out)
{
  Out.Bloat = vxm_CEngFontStdModel::CalcBloatDirs(MemPool, N, P, Nrm);
  vxm_CUtilVec2f* G = new (MemPool) vxm_CUtilVec2f[N > 0 ? N : 1];
  VXM_SYS_ASSERT(G != nullptr, kSrc);
  float Width = W;
  for (int k = 0; k <= vxm_EngFontStdModelInsetHalvings; ++k, Width *= 0.5f) {
    // The inset points as the face vertices have them.
    for (int i = 0; i < N; ++i)
      G[i] = P[i] - Out.Bloat[i] * Width;
    if (!vxm_EngFontStdModelInsetIsSound(MemPool, P, G, EdgeCnt, O))
      continue;
    vxm_CUtilMemPoolArray<unsigned int> tri;
    if (!vxm_EngFontStdTriangulateGlyph(MemPool, N, G, 2 * EdgeCnt, O, tri))
      continue;
    // The triangles must cover the inset outline once: a fold would show as a shortfall.
    const double want = OutlineArea2(G, EdgeCnt, O);
    const double got = TrianglesArea2(G, tri.GetCnt() / 3, tri.GetPtr());
    if (!(std::fabs(got - want) <= 1e-4 * std::fabs(want)) ||
        !ClosesUp(MemPool, N, G, EdgeCnt, O, tri.GetCnt() / 3, tri.GetPtr()))
      continue;
    Out.Width = Width;
    Out.TriIdxCnt = tri.GetCnt();
    Out.TriIdx = tri.GetPtr();
    return;
  }
  // No sound inset: the faces lie on the outline, with the glyph's own interior.
  Out.Width = 0.0f;
  Out.TriIdxCnt = 3 * TriCnt;
  Out.TriIdx = InteriorIdx;
}

vxm_CEngFontStdModelInsetCache::~vxm_CEngFontStdModelInsetCache()
{
  // The nodes are the pool's; only the references they hold are given back.
  for (vxm_CUtilTreeNode<Entry>* n = m_Tree.GetFirst(); n; n = n->GetNext())
    n->Payload.Glyph.Reset();
}

const vxm_CEngFontStdModelInset* vxm_CEngFontStdModelInsetCache::Find(vxm_CEngGlyph* Glyph, float W) const
{
  const vxm_CUtilTreeNode<Entry>* n = vxm_UtilTreeFind(m_Tree, Key{Glyph, std::bit_cast<unsigned int>(W)});
  return n ? &n->Payload.Inset : nullptr;
}

const vxm_CEngFontStdModelInset* vxm_CEngFontStdModelInsetCache::Insert(vxm_CUtilMemPool* MemPool, vxm_CEngGlyph* Glyph,
                                                                        float W, const vxm_CEngFontStdModelInset& Inset)
{
  const Key k{Glyph, std::bit_cast<unsigned int>(W)};
  vxm_CUtilTreeNode<Entry>* pos = vxm_UtilTreeLowerBound(m_Tree, k);
  Entry e;
  e.Glyph = Glyph;
  e.WidthBits = k.WidthBits;
  e.Inset = Inset;
  vxm_CUtilTreeNode<Entry>* n = new (MemPool) vxm_CUtilTreeNode<Entry>(e);
  VXM_SYS_ASSERT(n != nullptr, kSrc);
  m_Tree.InsertBefore(pos, n);
  return &n->Payload.Inset;
}
