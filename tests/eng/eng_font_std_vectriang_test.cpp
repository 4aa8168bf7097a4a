// The ear-clipping triangulator: vertex records and ear priorities, the worked cases, fixture polygons and real
// glyph outlines checked as tilings of their outline, the failure paths and the bound on diagonals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "eng/font/std/eng_font_std_vectriang.h"
#include "support/test_hooks.h"
#include "support/vectriang_glyphs.h"
#include "support/vectriang_outline.h"
#include "vexmora_util/util_mempool.h"

namespace {
typedef std::vector<vxm_CUtilVec2f> TLoop;
typedef vxm_CEngFontStdTriangVert TVert;
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// What one call gave: the result copied out of the pool before its frame ends.
struct TRun {
  bool Ok = false;
  std::vector<unsigned int> Tris;
};

// An entry point of the triangulator: the ear clipping or the per-loop fallback.
typedef bool (*TEntry)(vxm_CUtilMemPool*, int, const vxm_CUtilVec2f*, int, const unsigned int*,
                       vxm_CUtilMemPoolArray<unsigned int>&);

TRun Triangulate(vxm_CUtilMemPool* Pool, int PointCnt, const vxm_CUtilVec2f* Points, int IdxCnt,
                 const unsigned int* Indices, TEntry Entry = &vxm_EngFontStdTriangulate)
{
  vxm_CUtilMemPoolFrm frm(Pool);
  vxm_CUtilMemPoolArray<unsigned int> result;
  TRun r;
  r.Ok = Entry(Pool, PointCnt, Points, IdxCnt, Indices, result);
  for (int i = 0; i < result.GetCnt(); ++i)
    r.Tris.push_back(result[i]);
  return r;
}

TRun Triangulate(const vxm_TestOutline& O, TEntry Entry = &vxm_EngFontStdTriangulate)
{
  vxm_CUtilMemPool pool;
  return Triangulate(&pool, O.PointCnt(), O.Points.data(), O.IdxCnt(), O.Indices.data(), Entry);
}

// A position as a map key; the pair's order ranks -0 and +0 as one, as the triangulator joins them.
typedef std::pair<float, float> TPos;
TPos PosOf(const vxm_CUtilVec2f& P) { return TPos(P.x, P.y); }

// What an outline is made of, found without the triangulator: positions joined when exactly equal, loops
// followed edge by edge, outer loops and holes told apart by the sign of their area.
struct TShape {
  bool Simple = true; // every position is left by exactly one edge and entered by exactly one
  int Corners = 0;    // distinct positions
  int Outer = 0;      // loops of positive area (counter-clockwise)
  int Holes = 0;      // loops of negative area
  // The triangle count of a valid outline: every diagonal adds two vertices, every loop of m ends as m - 2.
  int Expected() const { return Corners + 2 * Holes - 2 * Outer; }
};

TShape ShapeOf(const vxm_TestOutline& O)
{
  TShape s;
  std::map<TPos, TPos> next;
  std::map<TPos, int> entered;
  std::set<TPos> all;
  for (int e = 0; e + 1 < O.IdxCnt(); e += 2) {
    const TPos a = PosOf(O.Points[O.Indices[e]]), b = PosOf(O.Points[O.Indices[e + 1]]);
    if (next.count(a))
      s.Simple = false;
    next[a] = b;
    ++entered[b];
    all.insert(a);
    all.insert(b);
  }
  for (const TPos& p : all)
    if (!next.count(p) || entered[p] != 1)
      s.Simple = false;
  if (!s.Simple)
    return s;
  s.Corners = static_cast<int>(all.size());
  std::set<TPos> seen;
  for (const TPos& start : all) {
    if (seen.count(start))
      continue;
    double area = 0.0;
    TPos q = start;
    do {
      seen.insert(q);
      const TPos r = next[q];
      area += static_cast<double>(q.first) * r.second - static_cast<double>(q.second) * r.first;
      q = r;
    } while (!(q == start));
    if (area > 0.0)
      ++s.Outer;
    else if (area < 0.0)
      ++s.Holes;
  }
  return s;
}

// The corners of triangle T of R (A, B, C), or a failure naming the index that names no point of O.
testing::AssertionResult TriangleCorners(const vxm_TestOutline& O, const TRun& R, std::size_t T, vxm_CUtilVec2f& A,
                                         vxm_CUtilVec2f& B, vxm_CUtilVec2f& C)
{
  for (std::size_t c = 0; c < 3; ++c)
    if (R.Tris[T + c] >= O.Points.size())
      return testing::AssertionFailure() << "triangle " << T / 3 << " names point " << R.Tris[T + c];
  A = O.Points[R.Tris[T]];
  B = O.Points[R.Tris[T + 1]];
  C = O.Points[R.Tris[T + 2]];
  return testing::AssertionSuccess();
}

// The triangles tile the outline: every index names a point, no triangle turns clockwise or has two corners at
// one position, zero-area triangles only where Flat allows them (straight runs are ears), the triangles'
// directed edges add up to the outline's as a chain (each outline edge once, every other edge once each way),
// and the areas agree. Chain and winding together mean the triangles cover every point inside exactly once.
//
// Area tolerance: the triangles' corners are the input's own float points, so for a true tiling the exact sums
// are equal and any difference is the double evaluation's. Each term (a cross product of float differences)
// takes at most three roundings of 2^-53 relative to the magnitudes of its two products, and a sum of T terms
// adds at most T roundings of its running total; with M the sum of those magnitudes over all terms, the two
// sums differ by less than (T + 3) * 2^-52 * M. Nothing larger can come from rounding.
testing::AssertionResult IsTiling(const vxm_TestOutline& O, const TRun& R, bool Flat)
{
  if (R.Tris.size() % 3 != 0)
    return testing::AssertionFailure() << R.Tris.size() << " indices are not whole triangles";
  std::map<std::pair<TPos, TPos>, int> chain;
  double outlineSum = 0.0, triSum = 0.0, magnitude = 0.0;
  std::size_t terms = 0;
  for (int e = 0; e + 1 < O.IdxCnt(); e += 2) {
    const vxm_CUtilVec2f& a = O.Points[O.Indices[e]];
    const vxm_CUtilVec2f& b = O.Points[O.Indices[e + 1]];
    if (a == b)
      continue; // a contour of one point encloses nothing
    ++chain[std::make_pair(PosOf(a), PosOf(b))];
    const double p = static_cast<double>(a.x) * b.y, q = static_cast<double>(a.y) * b.x;
    outlineSum += p - q;
    magnitude += std::fabs(p) + std::fabs(q);
    ++terms;
  }
  for (std::size_t t = 0; t < R.Tris.size(); t += 3) {
    vxm_CUtilVec2f a, b, c;
    if (testing::AssertionResult corners = TriangleCorners(O, R, t, a, b, c); !corners)
      return corners;
    if (a == b || b == c || c == a)
      return testing::AssertionFailure() << "triangle " << t / 3 << " has two corners at one position";
    const double p = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y);
    const double q = (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
    if (p - q < 0.0 || (p - q == 0.0 && !Flat))
      return testing::AssertionFailure() << "triangle " << t / 3 << " (" << a.x << "," << a.y << ") (" << b.x << ","
                                         << b.y << ") (" << c.x << "," << c.y << ") has doubled area " << p - q;
    triSum += p - q;
    magnitude += std::fabs(p) + std::fabs(q);
    ++terms;
    --chain[std::make_pair(PosOf(a), PosOf(b))];
    --chain[std::make_pair(PosOf(b), PosOf(c))];
    --chain[std::make_pair(PosOf(c), PosOf(a))];
  }
  for (const auto& [edge, cnt] : chain) {
    auto back = chain.find(std::make_pair(edge.second, edge.first));
    const int net = cnt - (back == chain.end() ? 0 : back->second);
    if (net != 0)
      return testing::AssertionFailure() << "edge (" << edge.first.first << "," << edge.first.second << ")-("
                                         << edge.second.first << "," << edge.second.second << ") is left over " << net
                                         << " times";
  }
  const double tol = static_cast<double>(terms + 3) * std::ldexp(1.0, -52) * magnitude;
  if (std::fabs(triSum - outlineSum) > tol)
    return testing::AssertionFailure() << "doubled areas: triangles " << triSum << ", outline " << outlineSum;
  return testing::AssertionSuccess();
}

// --- Polygon fixtures, with the filled area on the left --------------------------------------------------------

TLoop Reversed(TLoop L) { return TLoop(L.rbegin(), L.rend()); }

// The rectangle X0..X1 by Y0..Y1, counter-clockwise from (X0, Y0).
TLoop Rect(float X0, float Y0, float X1, float Y1) { return TLoop{{X0, Y0}, {X1, Y0}, {X1, Y1}, {X0, Y1}}; }
TLoop HoleRect(float X0, float Y0, float X1, float Y1) { return Reversed(Rect(X0, Y0, X1, Y1)); }

// N corners on a circle, counter-clockwise, starting at angle Phase (radians).
TLoop Regular(int N, float Cx, float Cy, float R, double Phase = 0.0)
{
  TLoop l;
  for (int i = 0; i < N; ++i) {
    const double a = Phase + 2.0 * std::numbers::pi * i / N;
    l.push_back(vxm_CUtilVec2f(Cx + static_cast<float>(R * std::cos(a)), Cy + static_cast<float>(R * std::sin(a))));
  }
  return l;
}

// A star of N points between radii R1 (tips) and R2 (notches).
TLoop Star(int N, float R1, float R2)
{
  TLoop l;
  for (int i = 0; i < 2 * N; ++i) {
    const double a = std::numbers::pi * i / N, r = (i % 2) ? R2 : R1;
    l.push_back(vxm_CUtilVec2f(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))));
  }
  return l;
}

// A comb: a bar 0..2N-1 by 0..1 with N teeth of width 1 reaching up to y = 4, tooth i at x = 2i .. 2i+1. The
// tips and the gaps' floors lie on two lines.
TLoop Comb(int N)
{
  TLoop l{{0, 0}, {static_cast<float>(2 * N - 1), 0}};
  for (int i = N - 1; i >= 0; --i) {
    const float x = static_cast<float>(2 * i);
    l.push_back(vxm_CUtilVec2f(x + 1.0f, 4.0f));
    l.push_back(vxm_CUtilVec2f(x, 4.0f));
    if (i > 0) {
      l.push_back(vxm_CUtilVec2f(x, 1.0f));
      l.push_back(vxm_CUtilVec2f(x - 1.0f, 1.0f));
    }
  }
  return l;
}

// A band of width 1 wound Turns times round the origin: the outer side out, the inner side back.
TLoop Spiral(int Turns)
{
  TLoop out, in;
  const int steps = 24 * Turns;
  for (int i = 0; i <= steps; ++i) {
    const double a = 2.0 * std::numbers::pi * i / 24.0, r = 1.0 + 2.0 * a / (2.0 * std::numbers::pi);
    out.push_back(
        vxm_CUtilVec2f(static_cast<float>((r + 1.0) * std::cos(a)), static_cast<float>((r + 1.0) * std::sin(a))));
    in.push_back(vxm_CUtilVec2f(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))));
  }
  TLoop l = out;
  l.insert(l.end(), in.rbegin(), in.rend());
  return l;
}

// The points of Loop with K - 1 more points on every side, evenly spaced (straight runs).
TLoop Subdivided(const TLoop& Loop, int K)
{
  TLoop l;
  for (std::size_t i = 0; i < Loop.size(); ++i) {
    const vxm_CUtilVec2f& a = Loop[i];
    const vxm_CUtilVec2f& b = Loop[(i + 1) % Loop.size()];
    for (int s = 0; s < K; ++s)
      l.push_back(a + (b - a) * (static_cast<float>(s) / static_cast<float>(K)));
  }
  return l;
}

struct TFixture {
  const char* Name;
  std::vector<TLoop> Loops;
  bool Flat; // straight runs, whose corners are ears of zero area
};

std::vector<TFixture> Fixtures()
{
  std::vector<TLoop> grid{Rect(0, 0, 7, 7)};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      grid.push_back(HoleRect(1.0f + 2 * i, 1.0f + 2 * j, 2.0f + 2 * i, 2.0f + 2 * j));
  return {
      {"triangle", {{{0, 0}, {3, 0}, {1, 2}}}, false},
      {"square", {Rect(0, 0, 1, 1)}, false},
      {"regular 16-gon", {Regular(16, 0, 0, 10)}, false},
      {"regular 200-gon", {Regular(200, 5, -3, 100, 0.1)}, false},
      {"L shape", {{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}}, false},
      {"arrow", {{{0, 0}, {4, 2}, {0, 4}, {1, 2}}}, false},
      {"comb of 6 teeth", {Comb(6)}, true},
      {"star of 12 points", {Star(12, 10, 3)}, false},
      {"spiral of 3 turns", {Spiral(3)}, false},
      {"square with a square hole", {Rect(0, 0, 4, 4), HoleRect(1, 1, 3, 3)}, false},
      {"square with a triangular hole", {Rect(0, 0, 10, 10), {{2, 2}, {5, 8}, {8, 2}}}, false},
      {"three holes in a row",
       {Rect(0, 0, 10, 3), HoleRect(1, 1, 2, 2), HoleRect(4, 1, 6, 2), HoleRect(8, 1, 9, 2)},
       true},
      {"grid of 3 by 3 holes", grid, true},
      {"ring of 64 sides", {Regular(64, 0, 0, 10), Reversed(Regular(64, 0, 0, 6, 0.05))}, false},
      {"island in a hole", {Rect(0, 0, 9, 9), HoleRect(2, 2, 7, 7), Rect(4, 4, 5, 5)}, false},
      {"two separate squares", {Rect(0, 0, 1, 1), Rect(2, 0, 3, 1)}, false},
      {"square with straight runs", {Subdivided(Rect(0, 0, 3, 3), 3)}, true},
      {"L shape with straight runs", {Subdivided({{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}, 2)}, true},
      {"hole with straight runs", {Rect(0, 0, 6, 6), Subdivided(HoleRect(1, 1, 5, 5), 4)}, true},
      {"hole corner on the outer edge", {Rect(0, 0, 4, 4), {{2, 0}, {1, 1}, {3, 1}}}, true},
      {"star around a hole", {Star(8, 10, 5), Reversed(Regular(8, 0, 0, 2))}, false},
  };
}

// --- Real outlines -------------------------------------------------------------------------------------------

// What Load makes of the face of the font at Path set to Size pixels (0: left unscaled); empty, and a failure,
// when the font does not open.
template <class F> vxm_TestOutline OutlineOfFace(const std::string& Path, int Size, const F& Load)
{
  vxm_TestTriangFace f(Path);
  EXPECT_NE(f.Face, nullptr) << Path;
  if (!f.Face)
    return vxm_TestOutline();
  if (Size > 0)
    FT_Set_Pixel_Sizes(f.Face, 0, static_cast<FT_UInt>(Size));
  return Load(f.Face);
}

// The outline of Code in the font at Path: Size 0 loads font units / 64 unscaled, a positive Size pixels.
vxm_TestOutline GlyphOutline(const std::string& Path, unsigned long Code, int Size, int CurveSteps)
{
  return OutlineOfFace(Path, Size, [&](FT_Face Face) {
    return vxm_TestOutlineOfGlyph(Face, Code, Size > 0 ? FT_LOAD_DEFAULT : FT_LOAD_NO_SCALE, CurveSteps);
  });
}

std::string Fixture(const char* Name) { return std::string(VXM_TEST_FONTS_DIR) + "/" + Name; }

// A pool that records the requests it serves in a fixed table, so that recording allocates nothing itself.
class CountingPool : public vxm_CUtilMemPool {
public:
  struct Request {
    int Size, Align;
  };
  void* Alloc(int Size, int Align) override
  {
    // The stand-in calls itself once more after adding a block; only the caller's request counts.
    if (!m_Inside && Cnt < 64)
      Requests[Cnt++] = Request{Size, Align};
    m_Inside = true;
    void* p = vxm_CUtilMemPool::Alloc(Size, Align);
    m_Inside = false;
    return p;
  }
  Request Requests[64];
  int Cnt = 0;

private:
  bool m_Inside = false;
};
} // namespace

// --- Vertex records and the sort tree -----------------------------------------------------------------------

TEST(VecTriangVert, ANewVertexIsInNoLoopAndNoTreeAndCarriesItself)
{
  vxm_CUtilMemPool pool;
  vxm_CUtilMemPoolFrm frm(&pool);
  TVert* v = new (&pool) TVert(7, vxm_CUtilVec2f(1.5f, -2.0f));
  EXPECT_EQ(v->Idx, 7);
  EXPECT_TRUE(v->Pos == vxm_CUtilVec2f(1.5f, -2.0f));
  EXPECT_EQ(v->Prev, nullptr);
  EXPECT_EQ(v->Next, nullptr);
  EXPECT_TRUE(v->SortNode.Payload.Key == vxm_CEngFontStdTriangKey(v->Pos));
  EXPECT_EQ(v->SortNode.Payload.Data, v);
  EXPECT_EQ(v->EarNode.Payload.Key, 0.0f);
  EXPECT_EQ(v->EarNode.Payload.Data, v);
  EXPECT_EQ(v->SortNode.GetNext(), nullptr);
  v->EarNode.Extract(); // in no tree: nothing happens
}

TEST(VecTriangVert, KeysOrderByXThenYAndAreEqualOnlyWhenExactlyEqual)
{
  typedef vxm_CEngFontStdTriangKey K;
  EXPECT_TRUE(K(vxm_CUtilVec2f(1, 5)) < K(vxm_CUtilVec2f(1, 7)));
  EXPECT_TRUE(K(vxm_CUtilVec2f(0, 9)) < K(vxm_CUtilVec2f(1, 0)));
  EXPECT_FALSE(K(vxm_CUtilVec2f(1, 0)) < K(vxm_CUtilVec2f(0, 9)));
  EXPECT_TRUE(K(vxm_CUtilVec2f(0.0f, -0.0f)) == K(vxm_CUtilVec2f(-0.0f, 0.0f)));
  EXPECT_FALSE(K(vxm_CUtilVec2f(1, 1)) == K(vxm_CUtilVec2f(1, std::nextafter(1.0f, 2.0f))));
  const K nan(vxm_CUtilVec2f(NAN, 0));
  EXPECT_FALSE(nan == nan);
  K copy(vxm_CUtilVec2f(3, 4));
  copy = K(vxm_CUtilVec2f(5, 6));
  EXPECT_TRUE(copy == K(vxm_CUtilVec2f(5, 6)));
}

namespace {
// The vertices of a tree in its order.
template <class Tree> std::vector<TVert*> OrderOf(const Tree& T)
{
  std::vector<TVert*> r;
  for (typename Tree::Node* n = T.GetFirst(); n; n = n->GetNext())
    r.push_back(n->Payload.Data);
  return r;
}

// A sort tree whose vertices come from a pool frame that outlives it.
class VecTriangSortTree : public testing::Test {
protected:
  TVert* Get(int Idx, float X, float Y) { return vxm_EngFontStdTriangGetVert(&Pool, Tree, Idx, vxm_CUtilVec2f(X, Y)); }
  TVert* New(int Idx, float X, float Y) { return vxm_EngFontStdTriangNewVert(&Pool, Tree, Idx, vxm_CUtilVec2f(X, Y)); }

  vxm_CUtilMemPool Pool;
  vxm_CUtilMemPoolFrm Frm{&Pool};
  TVert::SortTree Tree;
};
} // namespace

TEST_F(VecTriangSortTree, GetVertJoinsExactlyEqualPositionsAndKeepsTheFirstIndex)
{
  TVert* a = Get(0, 2, 1);
  TVert* b = Get(1, 0, 3);
  TVert* c = Get(2, 0.0f, 0.0f);
  EXPECT_EQ(Get(3, 2, 1), a);
  EXPECT_EQ(Get(4, -0.0f, -0.0f), c);
  TVert* d = Get(5, 2, std::nextafter(1.0f, 2.0f));
  EXPECT_EQ(a->Idx, 0);
  EXPECT_EQ(c->Idx, 2);
  EXPECT_EQ(OrderOf(Tree), (std::vector<TVert*>{c, b, a, d}));
}

TEST_F(VecTriangSortTree, NewVertGoesBeforeTheVerticesAlreadyAtItsPosition)
{
  TVert* a = Get(0, 1, 1);
  TVert* b = Get(1, 2, 0);
  TVert* a2 = New(0, 1, 1);
  TVert* a3 = New(9, 1, 1);
  TVert* c = New(2, 3, 0);
  EXPECT_NE(a2, a);
  EXPECT_EQ(a3->Idx, 9);
  EXPECT_EQ(OrderOf(Tree), (std::vector<TVert*>{a3, a2, a, b, c}));
  // Finding the position again gives the first vertex there.
  EXPECT_EQ(Get(5, 1, 1), a3);
}

// --- Ear priorities -------------------------------------------------------------------------------------------

namespace {
// A loop of vertices at the given positions (vertex i has index i), and an ear tree; V is vertex 1, P and N its
// neighbours.
struct TCorner {
  vxm_CUtilMemPool Pool;
  vxm_CUtilMemPoolFrm Frm{&Pool};
  TVert::EarTree Tree;
  std::vector<TVert*> Loop;
  TVert* P;
  TVert* V;
  TVert* N;
  explicit TCorner(const TLoop& Positions)
  {
    for (const vxm_CUtilVec2f& pos : Positions)
      Loop.push_back(new (&Pool) TVert(static_cast<int>(Loop.size()), pos));
    for (std::size_t i = 0; i < Loop.size(); ++i) {
      Loop[i]->Next = Loop[(i + 1) % Loop.size()];
      Loop[(i + 1) % Loop.size()]->Prev = Loop[i];
    }
    P = Loop[0];
    V = Loop[1];
    N = Loop[2];
  }
  TCorner(const vxm_CUtilVec2f& PrevPos, const vxm_CUtilVec2f& VertPos, const vxm_CUtilVec2f& NextPos)
      : TCorner(TLoop{PrevPos, VertPos, NextPos})
  {
  }
  std::vector<TVert*> Order() const { return OrderOf(Tree); }
};
} // namespace

TEST(VecTriangEar, ConvexAndStraightCornersAreCandidatesWithTheCosineOfTheirAngle)
{
  const float cos45 = static_cast<float>(1.0 / std::sqrt(2.0));
  struct Case {
    const char* Name;
    vxm_CUtilVec2f P, V, N;
    bool Candidate;
    float Priority;
  } cases[] = {
      {"square corner", {0, 1}, {0, 0}, {1, 0}, true, 0.0f},
      {"45 degrees", {1, 1}, {0, 0}, {1, 0}, true, cos45},
      {"135 degrees", {-1, 1}, {0, 0}, {1, 0}, true, -cos45},
      {"straight run", {-2, 0}, {0, 0}, {3, 0}, true, -1.0f},
      {"folded back", {2, 0}, {0, 0}, {5, 0}, true, 1.0f},
      {"reflex corner", {1, 0}, {0, 0}, {0, 1}, false, 0.0f},
      {"neighbour at the corner's position", {0, 0}, {0, 0}, {1, 0}, true, NAN},
      {"NaN neighbour", {NAN, 1}, {0, 0}, {1, 0}, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TCorner k(c.P, c.V, c.N);
    vxm_EngFontStdTriangUpdateEar(k.Tree, k.V);
    EXPECT_EQ(k.Order(), c.Candidate ? std::vector<TVert*>{k.V} : std::vector<TVert*>{});
    if (c.Candidate && std::isnan(c.Priority)) {
      EXPECT_TRUE(std::isnan(k.V->EarNode.Payload.Key));
    } else if (c.Candidate) {
      EXPECT_EQ(k.V->EarNode.Payload.Key, c.Priority);
    }
  }
}

TEST(VecTriangEar, PriorityRoundsTheProductOfLengthsToFloatBeforeTheRoot)
{
  // |DeltaPrev|^2 = 5 and |DeltaNext|^2 = 3367261: the exact product 16836305 is no float and becomes 16836304,
  // which moves the cosine 1847 / sqrt(product) to the float above the one of the exact product.
  const vxm_CUtilVec2f dPrev(1, 2), dNext(1835, 6);
  ASSERT_EQ(dPrev.GetLenSqr() * dNext.GetLenSqr(), 16836304.0f);
  TCorner k(dPrev, vxm_CUtilVec2f(0, 0), dNext);
  vxm_EngFontStdTriangUpdateEar(k.Tree, k.V);
  EXPECT_EQ(k.V->EarNode.Payload.Key, static_cast<float>(1847.0 / std::sqrt(16836304.0)));
  EXPECT_EQ(k.V->EarNode.Payload.Key, 0.450135767f);
  EXPECT_NE(k.V->EarNode.Payload.Key, static_cast<float>(1847.0 / std::sqrt(16836305.0)));
}

TEST(VecTriangEar, TwoVertexAndOneVertexLoopsAreAlwaysCandidates)
{
  vxm_CUtilMemPool pool;
  vxm_CUtilMemPoolFrm frm(&pool);
  TVert::EarTree tree;
  TVert* a = new (&pool) TVert(0, vxm_CUtilVec2f(0, 0));
  TVert* b = new (&pool) TVert(1, vxm_CUtilVec2f(3, 4));
  a->Next = a->Prev = b;
  b->Next = b->Prev = a;
  vxm_EngFontStdTriangUpdateEar(tree, a);
  EXPECT_EQ(a->EarNode.Payload.Key, 1.0f); // folded back on itself
  // A point linked to itself: 0 / 0, and a NaN key goes to the front, where it is taken last.
  TVert* p = new (&pool) TVert(2, vxm_CUtilVec2f(9, 9));
  p->Next = p->Prev = p;
  vxm_EngFontStdTriangUpdateEar(tree, p);
  EXPECT_TRUE(std::isnan(p->EarNode.Payload.Key));
  EXPECT_EQ(tree.GetFirst()->Payload.Data, p);
  EXPECT_EQ(tree.GetLast()->Payload.Data, a);
}

TEST(VecTriangEar, AmongEqualPrioritiesTheLatestUpdateIsLast)
{
  // A square: four right angles of priority 0. Then a fifth corner that is sharper.
  TCorner k(TLoop{{0, 1}, {0, 0}, {1, 0}, {1, 1}});
  TVert* q = k.Loop[3];
  for (TVert* v : {k.N, k.V, q, k.P})
    vxm_EngFontStdTriangUpdateEar(k.Tree, v);
  EXPECT_EQ(k.Order(), (std::vector<TVert*>{k.N, k.V, q, k.P}));
  vxm_EngFontStdTriangUpdateEar(k.Tree, k.V); // taken out and put back behind its equals
  EXPECT_EQ(k.Order(), (std::vector<TVert*>{k.N, q, k.P, k.V}));
  q->Pos = vxm_CUtilVec2f(0.25f, 0.25f); // the corner at N now sharper (cosine 0.95), so last; q turns reflex
  vxm_EngFontStdTriangUpdateEar(k.Tree, k.N);
  vxm_EngFontStdTriangUpdateEar(k.Tree, q);
  EXPECT_EQ(k.Order(), (std::vector<TVert*>{k.P, k.V, k.N}));
}

// --- Worked cases -------------------------------------------------------------------------------------------

TEST(VecTriangulate, CounterClockwiseSquareOfFourSegments)
{
  // Four line segments, each with its own first point: the corners are points 0, 1, 3 and 5. All corners are
  // square; the last inserted, at (1, 1), is cut first, and the two-vertex loop left at the end is dropped.
  const vxm_TestOutline o = vxm_TestOutlineOfLoops({Rect(0, 0, 1, 1)});
  ASSERT_EQ(o.PointCnt(), 8);
  ASSERT_EQ(o.Indices, (std::vector<unsigned int>{0, 1, 2, 3, 4, 5, 6, 7}));
  const TRun r = Triangulate(o);
  EXPECT_TRUE(r.Ok);
  EXPECT_EQ(r.Tris, (std::vector<unsigned int>{3, 5, 1, 5, 0, 1}));
}

TEST(VecTriangulate, TriangleWithATriangularHoleStepByStep)
{
  // Outer A (0, 0), B (8, 0), C (0, 8); hole D (1, 1), E (1, 2), F (2, 1), clockwise. Corner indices A 0, B 1,
  // C 3, D 6, E 7, F 9; no hole corner is convex. Worked by hand:
  // 1. Ears A 0, C and B 0.7071 (B last): B's window holds D, E, F; F lies farthest from the base A-C: the
  //    diagonal B-F joins the hole, with copies B' of B and F' of F.
  // 2. B (cosine 0.9864) between A and F' holds nothing: triangle B, F', A.
  // 3. F' (0.8944) between A and D: triangle F', D, A.
  // 4. B' (0.8137) between F and C: triangle B', C, F.
  // 5. C (0.9615) between F and A holds D and E; E is farther from F-A: the diagonal C-E splits the loop.
  // 6. C (0.9936) between F and E': triangle C, E', F; F and E' are then a two-vertex loop (7), dropped.
  // 8. C' (0.9864) between E and A: triangle C', A, E. 9. A (0.9487): triangle A, D, E. 10. D, E dropped.
  const vxm_TestOutline o = vxm_TestOutlineOfLoops({{{0, 0}, {8, 0}, {0, 8}}, {{1, 1}, {1, 2}, {2, 1}}});
  const TRun r = Triangulate(o);
  EXPECT_TRUE(r.Ok);
  EXPECT_EQ(r.Tris, (std::vector<unsigned int>{1, 9, 0, 9, 6, 0, 1, 3, 9, 3, 7, 9, 3, 0, 7, 0, 6, 7}));
  EXPECT_TRUE(IsTiling(o, r, false));
}

TEST(VecTriangulate, SquareWithAHoleGivesEightTrianglesOfArea12)
{
  const vxm_TestOutline o = vxm_TestOutlineOfLoops({Rect(0, 0, 4, 4), HoleRect(1, 1, 3, 3)});
  const TRun r = Triangulate(o);
  EXPECT_TRUE(r.Ok);
  ASSERT_EQ(r.Tris.size(), 24u);
  double area = 0.0;
  for (std::size_t t = 0; t < r.Tris.size(); t += 3) {
    const vxm_CUtilVec2f a = o.Points[r.Tris[t]], b = o.Points[r.Tris[t + 1]], c = o.Points[r.Tris[t + 2]];
    area += 0.5 * ((b - a).Cross(c - a));
  }
  EXPECT_EQ(area, 12.0);
  EXPECT_TRUE(IsTiling(o, r, false));
}

TEST(VecTriangulate, TheSharpestCornerIsCutFirst)
{
  // A convex quadrilateral whose corner at (10, 0) is much sharper than the others (cosines 0.98, 0, -0.55,
  // -0.71), though it is neither first nor last in position order.
  const vxm_TestOutline o = vxm_TestOutlineOfLoops({{{0, 0}, {10, 0}, {0, 2}, {-1, 1}}});
  const TRun r = Triangulate(o);
  ASSERT_TRUE(r.Ok);
  ASSERT_GE(r.Tris.size(), 3u);
  EXPECT_TRUE(o.Points[r.Tris[0]] == vxm_CUtilVec2f(10, 0));
  EXPECT_TRUE(IsTiling(o, r, false));
}

TEST(VecTriangulate, NoEdgesGiveNoTrianglesAndEmptyTheResult)
{
  const vxm_CUtilVec2f points[2] = {{0, 0}, {1, 0}};
  const unsigned int indices[3] = {0, 1, 0};
  for (int idxCnt : {0, 1, -5}) {
    SCOPED_TRACE(idxCnt);
    vxm_CUtilMemPool pool;
    vxm_CUtilMemPoolFrm frm(&pool);
    vxm_CUtilMemPoolArray<unsigned int> result;
    result.InsertBack(&pool, 42u);
    EXPECT_TRUE(vxm_EngFontStdTriangulate(&pool, 2, points, idxCnt, indices, result));
    EXPECT_EQ(result.GetCnt(), 0);
    EXPECT_EQ(result.GetPtr(), nullptr);
  }
  // An odd last entry is ignored: one edge 0-1 is an open chain.
  vxm_CUtilMemPool pool;
  EXPECT_FALSE(Triangulate(&pool, 2, points, 3, indices).Ok);
}

TEST(VecTriangulate, AContourOfOnePointIsDroppedWithoutATriangle)
{
  vxm_TestOutline point;
  point.AddLine(vxm_CUtilVec2f(5, 5), vxm_CUtilVec2f(5, 5));
  const TRun alone = Triangulate(point);
  EXPECT_TRUE(alone.Ok);
  EXPECT_TRUE(alone.Tris.empty());
  // Beside a square it is taken last, on its own.
  vxm_TestOutline beside = vxm_TestOutlineOfLoops({Rect(7, 0, 8, 1)});
  beside.AddLine(vxm_CUtilVec2f(5, 5), vxm_CUtilVec2f(5, 5));
  const TRun b = Triangulate(beside);
  EXPECT_TRUE(b.Ok);
  EXPECT_EQ(b.Tris.size(), 6u);
  EXPECT_TRUE(IsTiling(beside, b, false));
  // Inside a square it lies on the base of the first ear, which cuts a diagonal to it: the square becomes a fan
  // of four triangles round the point, and the spike that the diagonal ran to the point and back ends as one
  // triangle of zero area with two corners at the point.
  vxm_TestOutline inside = vxm_TestOutlineOfLoops({Rect(0, 0, 10, 10)});
  inside.AddLine(vxm_CUtilVec2f(5, 5), vxm_CUtilVec2f(5, 5));
  TRun r = Triangulate(inside);
  EXPECT_TRUE(r.Ok);
  ASSERT_EQ(r.Tris.size(), 15u);
  TRun proper;
  proper.Ok = r.Ok;
  int spikes = 0;
  for (std::size_t t = 0; t < r.Tris.size(); t += 3) {
    const vxm_CUtilVec2f a = inside.Points[r.Tris[t]], b2 = inside.Points[r.Tris[t + 1]],
                         c = inside.Points[r.Tris[t + 2]];
    if (a == b2 || b2 == c || c == a)
      ++spikes;
    else
      proper.Tris.insert(proper.Tris.end(), r.Tris.begin() + static_cast<long>(t),
                         r.Tris.begin() + static_cast<long>(t) + 3);
  }
  EXPECT_EQ(spikes, 1);
  EXPECT_TRUE(IsTiling(inside, proper, false));
}

TEST(VecTriangulate, AVertexOnTheEarsBaseStillGetsTheDiagonal)
{
  // The first ear is the corner (10, 0) between (0, 0) and (5, 1). The hole's corner (2.5, 0.5) lies exactly on
  // the base (0, 0)-(5, 1) (A = 0) and its other corners beyond it, so it is the vertex farthest from the base and
  // the diagonal (10, 0)-(2.5, 0.5) is cut: an inner edge, shared by the triangles on its two sides (without it
  // the corner (10, 0) would go with its ear and no triangle would join the two). The next ear's window holds the
  // copies of (10, 0) and (2.5, 0.5) that the diagonal made, which are never taken as the far vertex.
  const vxm_TestOutline o =
      vxm_TestOutlineOfLoops({{{0, 0}, {10, 0}, {5, 1}, {0, 3}}, {{2.5f, 0.5f}, {1, 1}, {2, 1.5f}}});
  const TRun r = Triangulate(o);
  ASSERT_TRUE(r.Ok);
  const TShape s = ShapeOf(o);
  EXPECT_EQ(static_cast<int>(r.Tris.size() / 3), s.Expected());
  EXPECT_TRUE(IsTiling(o, r, false));
  int withDiagonal = 0;
  for (std::size_t t = 0; t < r.Tris.size(); t += 3) {
    bool v = false, w = false;
    for (std::size_t c = 0; c < 3; ++c) {
      v = v || o.Points[r.Tris[t + c]] == vxm_CUtilVec2f(10, 0);
      w = w || o.Points[r.Tris[t + c]] == vxm_CUtilVec2f(2.5f, 0.5f);
    }
    withDiagonal += v && w;
  }
  EXPECT_EQ(withDiagonal, 2);
}

TEST(VecTriangulate, ACollinearLoopGivesOneTriangleOfZeroArea)
{
  const vxm_TestOutline o = vxm_TestOutlineOfLoops({{{0, 0}, {1, 0}, {2, 0}}});
  const TRun r = Triangulate(o);
  EXPECT_TRUE(r.Ok);
  EXPECT_EQ(r.Tris.size(), 3u);
  EXPECT_TRUE(IsTiling(o, r, true));
}

// --- Fixtures checked as tilings ------------------------------------------------------------------------------

TEST(VecTriangulate, FixturePolygonsAreTiledWithTheExpectedTriangleCount)
{
  // By the ear clipping and by the per-loop fallback alike.
  for (const TFixture& f : Fixtures())
    for (TEntry entry : {&vxm_EngFontStdTriangulate, &vxm_EngFontStdTriangulateLoops}) {
      SCOPED_TRACE(std::string(f.Name) + (entry == &vxm_EngFontStdTriangulate ? "" : " (fallback)"));
      const vxm_TestOutline o = vxm_TestOutlineOfLoops(f.Loops);
      const TShape s = ShapeOf(o);
      ASSERT_TRUE(s.Simple);
      const TRun r = Triangulate(o, entry);
      EXPECT_TRUE(r.Ok);
      EXPECT_EQ(static_cast<int>(r.Tris.size() / 3), s.Expected());
      EXPECT_TRUE(IsTiling(o, r, f.Flat));
    }
}

TEST(VecTriangulate, ALoopsStartingPointDoesNotMatter)
{
  // The same polygons with every loop started at each of its points in turn.
  for (const TFixture& f : Fixtures()) {
    if (f.Loops[0].size() > 40)
      continue;
    SCOPED_TRACE(f.Name);
    for (std::size_t shift = 1; shift < f.Loops[0].size(); ++shift) {
      std::vector<TLoop> loops = f.Loops;
      for (TLoop& l : loops)
        std::rotate(l.begin(), l.begin() + static_cast<long>(shift % l.size()), l.end());
      const vxm_TestOutline o = vxm_TestOutlineOfLoops(loops);
      const TRun r = Triangulate(o);
      EXPECT_TRUE(r.Ok) << shift;
      EXPECT_EQ(static_cast<int>(r.Tris.size() / 3), ShapeOf(o).Expected()) << shift;
      EXPECT_TRUE(IsTiling(o, r, f.Flat)) << shift;
    }
  }
}

TEST(VecTriangulate, GlyphOutlinesAreTiledWithTheExpectedTriangleCount)
{
  struct Case {
    std::string Path;
    unsigned long Code;
    int Size; // 0: font units / 64
    int CurveSteps;
  };
  std::vector<Case> cases;
  for (unsigned long code : {'O', '8', 'B', '@', '&', 'g', 'Q', 'a', '%'})
    for (int size : {0, 64})
      for (int steps : {1, 4, 8})
        cases.push_back(Case{kDejaVuSans, code, size, steps});
  cases.push_back(Case{Fixture("square.ttf"), 'A', 0, 4});
  cases.push_back(Case{Fixture("square.ttf"), 'A', 64, 4});
  cases.push_back(Case{Fixture("hole.ttf"), 'A', 0, 4});
  cases.push_back(Case{Fixture("hole.ttf"), 'O', 0, 1});
  cases.push_back(Case{Fixture("hole.ttf"), 'O', 0, 6});
  cases.push_back(Case{Fixture("hole.ttf"), 'O', 48, 6});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path + " '" + static_cast<char>(c.Code) + "' size " + std::to_string(c.Size) + " steps " +
                 std::to_string(c.CurveSteps));
    const vxm_TestOutline o = GlyphOutline(c.Path, c.Code, c.Size, c.CurveSteps);
    ASSERT_GT(o.PointCnt(), 0);
    const TShape s = ShapeOf(o);
    ASSERT_TRUE(s.Simple);
    const TRun r = Triangulate(o);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(static_cast<int>(r.Tris.size() / 3), s.Expected());
    EXPECT_TRUE(IsTiling(o, r, true));
  }
}

TEST(VecTriangulate, TheSquareFixtureGlyphGivesTwoTriangles)
{
  // Eight points (four segments with their own first points), four corners after joining, two triangles.
  const vxm_TestOutline o = GlyphOutline(Fixture("square.ttf"), 'A', 0, 4);
  ASSERT_EQ(o.PointCnt(), 8);
  ASSERT_EQ(o.IdxCnt(), 8);
  const TRun r = Triangulate(o);
  EXPECT_TRUE(r.Ok);
  EXPECT_EQ(r.Tris.size(), 6u);
  EXPECT_TRUE(IsTiling(o, r, false));
}

// --- Failures ---------------------------------------------------------------------------------------------------

TEST(VecTriangulate, RejectedOutlinesGiveFalseAndNoTriangle)
{
  struct Case {
    const char* Name;
    vxm_TestOutline Outline;
  };
  std::vector<Case> cases{
      {"clockwise square", vxm_TestOutlineOfLoops({HoleRect(0, 0, 1, 1)})},
      {"figure eight through one point",
       vxm_TestOutlineOfLoops({{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}})},
      {"squares touching at a corner", vxm_TestOutlineOfLoops({Rect(0, 0, 1, 1), Rect(1, 1, 2, 2)})},
      {"hole touching the outer loop at a corner",
       vxm_TestOutlineOfLoops({Rect(0, 0, 4, 4), {{0, 0}, {1, 2}, {2, 1}}})},
      {"holes touching each other at a corner",
       vxm_TestOutlineOfLoops({Rect(0, 0, 5, 5), HoleRect(1, 1, 2, 2), HoleRect(2, 2, 3, 3)})},
      {"the same contour twice", vxm_TestOutlineOfLoops({Rect(0, 0, 1, 1), Rect(0, 0, 1, 1)})},
      {"duplicate point: an edge of length 0 among others",
       vxm_TestOutlineOfLoops({{{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}})},
      {"touching.ttf vertex", GlyphOutline(Fixture("touching.ttf"), 'A', 0, 4)},
      {"touching.ttf edge", GlyphOutline(Fixture("touching.ttf"), 'B', 0, 4)},
      {"zeroedge.ttf", GlyphOutline(Fixture("zeroedge.ttf"), 'A', 0, 4)},
  };
  vxm_TestOutline open;
  open.AddLine(vxm_CUtilVec2f(0, 0), vxm_CUtilVec2f(1, 0));
  open.AddLine(vxm_CUtilVec2f(1, 0), vxm_CUtilVec2f(1, 1));
  cases.push_back({"open chain", open});
  vxm_TestOutline outOfRange = vxm_TestOutlineOfLoops({Rect(0, 0, 1, 1)});
  outOfRange.Indices[5] = 8; // equal to the point count
  cases.push_back({"index equal to the point count", outOfRange});
  vxm_TestOutline negative = vxm_TestOutlineOfLoops({Rect(0, 0, 1, 1)});
  negative.Indices[7] = 0xFFFFFFFFu; // read as -1
  cases.push_back({"index read as negative", negative});
  // A NaN position equals nothing, not even itself: the edges at it never join.
  cases.push_back({"a NaN corner", vxm_TestOutlineOfLoops({{{0, 0}, {1, 0}, {NAN, 1}, {0, 1}}})});
  cases.push_back({"a contour of one NaN point", vxm_TestOutlineOfLoops({{{NAN, 0}}})});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_GT(c.Outline.IdxCnt(), 0);
    const TRun r = Triangulate(c.Outline);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Tris.empty());
  }
}

TEST(VecTriangulate, RejectsEveryIndexWhenThereAreNoPoints)
{
  const unsigned int indices[2] = {0, 0};
  vxm_CUtilMemPool pool;
  EXPECT_FALSE(Triangulate(&pool, 0, nullptr, 2, indices).Ok);
  EXPECT_FALSE(Triangulate(&pool, -1, nullptr, 2, indices).Ok);
}

TEST(VecTriangulate, AConcaveClockwiseLoopKeepsTheTrianglesCutAtItsReflexCorners)
{
  // An L run clockwise: its one counter-clockwise corner, (1, 1), is cut off as a triangle outside the L, and
  // then no corner is a candidate.
  const vxm_TestOutline o = vxm_TestOutlineOfLoops({Reversed({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}})});
  const TRun r = Triangulate(o);
  EXPECT_FALSE(r.Ok);
  ASSERT_EQ(r.Tris.size(), 3u);
  EXPECT_TRUE(o.Points[r.Tris[0]] == vxm_CUtilVec2f(1, 1));
}

TEST(VecTriangulate, ContoursOverlappingAlongAnEdgeEndAfterABoundOfDiagonals)
{
  // Two counter-clockwise triangles whose long sides overlap along y = x, running the same way: every diagonal
  // leaves a loop that asks for another, without end. The diagonals are bounded by 64 per vertex of the loop
  // phase (six here), each adding two vertices, so the call ends with false and at most 6 + 2 * 384 triangles.
  const vxm_TestOutline o = vxm_TestOutlineOfLoops({{{4, 4}, {0, 0}, {2, 1}}, {{3, 3}, {1, 1}, {4, 1}}});
  ASSERT_TRUE(ShapeOf(o).Simple);
  const TRun r = Triangulate(o);
  EXPECT_FALSE(r.Ok);
  EXPECT_FALSE(r.Tris.empty());
  EXPECT_LE(r.Tris.size() / 3, 6u + 2u * 384u);
}

TEST(VecTriangulate, OverlappingContoursOfAHintedGlyphEndAsWell)
{
  // DejaVu Sans Bold U+022A (O with diaeresis and macron) at 16 pixels: the hinted accents overlap, and without a
  // bound the diagonals never end. With it the call ends within its bound of triangles.
  const vxm_TestOutline o = GlyphOutline("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0x022A, 16, 8);
  const TShape s = ShapeOf(o);
  ASSERT_TRUE(s.Simple);
  const TRun r = Triangulate(o);
  EXPECT_LE(r.Tris.size() / 3, static_cast<std::size_t>((1 + 2 * 64) * s.Corners));
}

// --- Memory -----------------------------------------------------------------------------------------------------

TEST(VecTriangMemory, EachVertexIsOnePoolBlockAndNothingComesFromTheHeap)
{
  const vxm_TestOutline o = vxm_TestOutlineOfLoops({Rect(0, 0, 1, 1)});
  CountingPool pool;
  Triangulate(&pool, o.PointCnt(), o.Points.data(), o.IdxCnt(), o.Indices.data()); // the pool takes its block
  pool.Cnt = 0;
  bool ok = false;
  std::vector<vxm_TestAllocCall> calls;
  {
    vxm_CUtilMemPoolFrm frm(&pool);
    vxm_CUtilMemPoolArray<unsigned int> result;
    vxm_TestAllocRecorder rec;
    ok = vxm_EngFontStdTriangulate(&pool, o.PointCnt(), o.Points.data(), o.IdxCnt(), o.Indices.data(), result);
    calls = rec.Calls();
  }
  EXPECT_TRUE(ok);
  EXPECT_TRUE(calls.empty());
  // Four vertices, one block each, the array of their four positions (a position and a vertex pointer each),
  // the first vertex at each position, and the result's blocks for 1, 2, 4 and 8 indices, in the order of use.
  const int v = static_cast<int>(sizeof(TVert));
  const int slots = 4 * static_cast<int>(sizeof(vxm_CUtilVec2f) + sizeof(TVert*));
  const int firsts = 4 * static_cast<int>(sizeof(TVert*));
  const std::vector<int> want{v, v, v, v, slots, firsts, 4, 8, 16, 32};
  std::vector<int> sizes;
  for (int i = 0; i < pool.Cnt; ++i) {
    sizes.push_back(pool.Requests[i].Size);
    EXPECT_EQ(pool.Requests[i].Align, 8);
  }
  EXPECT_EQ(sizes, want);
}

// --- The per-loop fallback ------------------------------------------------------------------------------------

namespace {
TRun TriangulateLoops(const vxm_TestOutline& O) { return Triangulate(O, &vxm_EngFontStdTriangulateLoops); }

// The triangles cover the outline as its nonzero fill does where contours overlap: every index names a point,
// no triangle turns clockwise, and their signed areas add up to the outline's (relative 1e-4, as FreeType's
// coverage would show a difference). Overlapping contours are then covered twice where they overlap.
testing::AssertionResult CoversArea(const vxm_TestOutline& O, const TRun& R)
{
  if (R.Tris.size() % 3 != 0)
    return testing::AssertionFailure() << R.Tris.size() << " indices are not whole triangles";
  double outline = 0.0, tris = 0.0;
  for (int e = 0; e + 1 < O.IdxCnt(); e += 2) {
    const vxm_CUtilVec2f& a = O.Points[O.Indices[e]];
    const vxm_CUtilVec2f& b = O.Points[O.Indices[e + 1]];
    outline += static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
  }
  for (std::size_t t = 0; t < R.Tris.size(); t += 3) {
    vxm_CUtilVec2f a, b, c;
    if (testing::AssertionResult corners = TriangleCorners(O, R, t, a, b, c); !corners)
      return corners;
    const double area = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                        (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
    if (area < 0.0)
      return testing::AssertionFailure() << "triangle " << t / 3 << " turns clockwise";
    tris += area;
  }
  if (std::fabs(tris - outline) > 1e-4 * std::fabs(outline))
    return testing::AssertionFailure() << "doubled areas: triangles " << tris << ", outline " << outline;
  return testing::AssertionSuccess();
}

// The outline of code point Code of the font at Path as glyph creation prepares it.
vxm_TestOutline PreparedOutline(const std::string& Path, unsigned long Code, int Size)
{
  return OutlineOfFace(Path, Size, [&](FT_Face Face) {
    vxm_CUtilMemPool pool;
    return vxm_TestPreparedOutline(&pool, Face, FT_Get_Char_Index(Face, Code), Size);
  });
}
} // namespace

TEST(VecTriangulateLoops, ContoursThatTouchOrOverlapAreTriangulatedLoopByLoop)
{
  // The ear clipping gives up on those that touch in a point or overlap along an edge.
  struct Case {
    const char* Name;
    std::vector<TLoop> Loops;
  };
  const Case cases[] = {
      {"squares touching at a corner", {Rect(0, 0, 1, 1), Rect(1, 1, 2, 2)}},
      {"hole touching the outer loop at a corner", {Rect(0, 0, 4, 4), {{0, 0}, {1, 2}, {2, 1}}}},
      {"holes touching each other at a corner", {Rect(0, 0, 5, 5), HoleRect(1, 1, 2, 2), HoleRect(2, 2, 3, 3)}},
      {"a ring of four squares touching corner to corner",
       {Rect(1, 0, 2, 1), Rect(2, 1, 3, 2), Rect(1, 2, 2, 3), Rect(0, 1, 1, 2)}},
      {"the same contour twice", {Rect(0, 0, 1, 1), Rect(0, 0, 1, 1)}},
      {"overlapping squares", {Rect(0, 0, 2, 2), Rect(1, 1, 3, 3)}},
      {"crossing bars", {Rect(0, 1, 3, 2), Rect(1, 0, 2, 3)}},
      {"a ring crossed by a bar", {Rect(0, 0, 6, 6), HoleRect(2, 2, 4, 4), Rect(1, 2.5f, 5, 3.5f)}},
      {"triangles overlapping along an edge", {{{4, 4}, {0, 0}, {2, 1}}, {{3, 3}, {1, 1}, {4, 1}}}},
      {"island in a hole beside a touching square",
       {Rect(0, 0, 9, 9), HoleRect(2, 2, 7, 7), Rect(4, 4, 5, 5), Rect(9, 9, 10, 10)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const vxm_TestOutline o = vxm_TestOutlineOfLoops(c.Loops);
    const TRun r = TriangulateLoops(o);
    EXPECT_TRUE(r.Ok);
    EXPECT_TRUE(CoversArea(o, r));
  }
}

TEST(VecTriangulateLoops, EachSeparateLoopIsTiledOnItsOwn)
{
  // Two squares touching at a corner: each is two triangles of its own four corners.
  const vxm_TestOutline o = vxm_TestOutlineOfLoops({Rect(0, 0, 1, 1), Rect(1, 1, 2, 2)});
  const TRun r = TriangulateLoops(o);
  ASSERT_TRUE(r.Ok);
  ASSERT_EQ(r.Tris.size(), 12u);
  for (std::size_t half = 0; half < 2; ++half) {
    TRun part;
    part.Tris.assign(r.Tris.begin() + static_cast<long>(6 * half), r.Tris.begin() + static_cast<long>(6 * half + 6));
    const vxm_TestOutline square = vxm_TestOutlineOfLoops({half == 0 ? Rect(0, 0, 1, 1) : Rect(1, 1, 2, 2)});
    for (unsigned int& i : part.Tris)
      i -= static_cast<unsigned int>(8 * half); // the second square's points follow the first's eight
    EXPECT_TRUE(IsTiling(square, part, false)) << half;
  }
}

TEST(VecTriangulateLoops, LeavesOutEdgesOfLengthZero)
{
  const vxm_TestOutline dup = vxm_TestOutlineOfLoops({{{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}});
  const TRun r = TriangulateLoops(dup);
  EXPECT_TRUE(r.Ok);
  EXPECT_TRUE(CoversArea(dup, r));
}

TEST(VecTriangulateLoops, RejectedOutlines)
{
  struct Case {
    const char* Name;
    vxm_TestOutline Outline;
    bool KeepsTriangles; // the triangles of the loops that did succeed stay
  };
  std::vector<Case> cases{
      {"a hole in no outer loop", vxm_TestOutlineOfLoops({HoleRect(0, 0, 1, 1)}), false},
      {"a hole beside a square", vxm_TestOutlineOfLoops({Rect(0, 0, 1, 1), HoleRect(2, 0, 3, 1)}), true},
  };
  vxm_TestOutline open;
  open.AddLine(vxm_CUtilVec2f(0, 0), vxm_CUtilVec2f(1, 0));
  open.AddLine(vxm_CUtilVec2f(1, 0), vxm_CUtilVec2f(1, 1));
  cases.push_back({"open chain", open, false});
  vxm_TestOutline outOfRange = vxm_TestOutlineOfLoops({Rect(0, 0, 1, 1)});
  outOfRange.Indices[5] = 8;
  cases.push_back({"index equal to the point count", outOfRange, false});
  vxm_TestOutline negative = vxm_TestOutlineOfLoops({Rect(0, 0, 1, 1)});
  negative.Indices[7] = 0xFFFFFFFFu;
  cases.push_back({"index read as negative", negative, false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRun r = TriangulateLoops(c.Outline);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Tris.size(), c.KeepsTriangles ? 6u : 0u);
  }
  // No edges: nothing to do.
  EXPECT_TRUE(TriangulateLoops(vxm_TestOutline()).Ok);
}

TEST(VecTriangulateLoops, GlyphsTheEarClippingGivesUpOn)
{
  // Contours touching in a point (one contour drawn as a grid of squares touching corner to corner among them),
  // contours overlapping or crossing after hinting (U+277A and U+00AA at 12 pixels leave a wrong-way sliver
  // below 1e-4 of the area), and glyphs whose diagonals ran into the old bound of four per vertex.
  const std::string dejaVu = kDejaVuSans, droid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
  struct Case {
    std::string Path;
    unsigned long Code;
    int Size;
  };
  const Case cases[] = {
      {dejaVu, 0x012E, 0},
      {dejaVu, 0x012F, 0},
      {dejaVu, 0x0163, 0},
      {droid, 0x349F, 0},
      {"/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", 0x2592, 0},
      {dejaVu, 0x277A, 12},
      {"/usr/share/fonts/type1/urw-base35/C059-Roman.t1", 0x00AA, 12},
      {dejaVu, 0x01D5, 12},
      {dejaVu, 0x01DE, 12},
      {droid, 0x9E70, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path + " code " + std::to_string(c.Code) + " size " + std::to_string(c.Size));
    const vxm_TestOutline o = PreparedOutline(c.Path, c.Code, c.Size);
    ASSERT_GT(o.PointCnt(), 0);
    TRun r = Triangulate(o);
    if (!r.Ok)
      r = TriangulateLoops(o);
    EXPECT_TRUE(r.Ok);
    EXPECT_TRUE(CoversArea(o, r));
  }
}

// --- Glyph creation's path -------------------------------------------------------------------------------------

namespace {
// Glyph creation's triangulation as a TEntry.
bool GlyphPathEntry(vxm_CUtilMemPool* Pool, int PointCnt, const vxm_CUtilVec2f* Points, int IdxCnt,
                    const unsigned int* Indices, vxm_CUtilMemPoolArray<unsigned int>& Result)
{
  return vxm_EngFontStdTriangulateGlyph(Pool, PointCnt, Points, IdxCnt, Indices, Result);
}
TRun GlyphPath(const vxm_TestOutline& O) { return Triangulate(O, &GlyphPathEntry); }

// What glyph creation's path gave for O, with what its two clipping parts did.
struct TStatsRun {
  TRun Run;
  vxm_CEngFontStdTriangStats Ear, Loops;
};
TStatsRun GlyphPathWithStats(const vxm_TestOutline& O)
{
  vxm_CUtilMemPool pool;
  vxm_CUtilMemPoolFrm frm(&pool);
  vxm_CUtilMemPoolArray<unsigned int> result;
  TStatsRun r;
  r.Run.Ok = vxm_EngFontStdTriangulateGlyph(&pool, O.PointCnt(), O.Points.data(), O.IdxCnt(), O.Indices.data(), result,
                                            &r.Ear, &r.Loops);
  for (int i = 0; i < result.GetCnt(); ++i)
    r.Run.Tris.push_back(result[i]);
  return r;
}
} // namespace

TEST(VecTriangulateGlyph, SuccessesAreThoseOfTheEarClippingOrElseOfTheFallback)
{
  const std::vector<TLoop> outlines[] = {
      {Rect(0, 0, 4, 4), HoleRect(1, 1, 3, 3)}, // the ear clipping tiles it
      {Rect(0, 0, 1, 1), Rect(1, 1, 2, 2)},     // squares touching at a corner: the fallback tiles them
      {Rect(0, 0, 2, 2), Rect(1, 1, 3, 3)},     // overlapping squares: likewise, covered twice where they overlap
  };
  for (const std::vector<TLoop>& loops : outlines) {
    const vxm_TestOutline o = vxm_TestOutlineOfLoops(loops);
    const TRun ear = Triangulate(o), fallback = TriangulateLoops(o), path = GlyphPath(o);
    ASSERT_TRUE(path.Ok);
    EXPECT_EQ(path.Tris, ear.Ok ? ear.Tris : fallback.Tris);
  }
}

TEST(VecTriangulateGlyph, WhereBothGiveUpOnlyTrianglesThatTileTheOutlineAreKept)
{
  // A square and a contour that crosses itself into two lobes of equal area, opposite ways round: neither can
  // cut the lobes; the square's two triangles alone make up the outline's signed area and stay.
  const vxm_TestOutline figureEight = vxm_TestOutlineOfLoops({Rect(0, 0, 1, 1), {{2, 0}, {3, 1}, {3, 0}, {2, 1}}});
  // A square beside a hole in nothing: the square's triangles are twice the outline's signed area (0).
  const vxm_TestOutline strayHole = vxm_TestOutlineOfLoops({Rect(0, 0, 1, 1), HoleRect(2, 0, 3, 1)});
  const struct {
    const char* Name;
    const vxm_TestOutline& Outline;
    std::size_t Kept;
  } cases[] = {{"square beside a figure eight", figureEight, 6}, {"square beside a stray hole", strayHole, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_FALSE(Triangulate(c.Outline).Ok);
    const TRun fallback = TriangulateLoops(c.Outline);
    ASSERT_FALSE(fallback.Ok);
    ASSERT_EQ(fallback.Tris.size(), 6u); // the square's
    const TRun path = GlyphPath(c.Outline);
    EXPECT_FALSE(path.Ok);
    EXPECT_EQ(path.Tris.size(), c.Kept);
    if (!path.Tris.empty()) {
      EXPECT_EQ(path.Tris, fallback.Tris);
      EXPECT_TRUE(CoversArea(c.Outline, path));
    }
  }
}

TEST(VecTriangulateGlyph, GlyphsWhoseFallbackReachesTheBoundOfDiagonalsKeepNoTriangles)
{
  // Droid Sans Fallback at 12 pixels: hinting lays bars of these two glyphs onto each other along edges, and
  // both the ear clipping and the fallback cut diagonals up to their bound, the fallback some 2,000 triangles
  // that overlap one another for some 150 outline points.
  const std::string droid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
  for (unsigned long code : {0x5B39ul, 0x8548ul}) {
    SCOPED_TRACE(code);
    const vxm_TestOutline o = PreparedOutline(droid, code, 12);
    ASSERT_GT(o.PointCnt(), 0);
    const TRun fallback = TriangulateLoops(o);
    ASSERT_FALSE(fallback.Ok);
    EXPECT_FALSE(CoversArea(o, fallback));
    const TStatsRun r = GlyphPathWithStats(o);
    EXPECT_FALSE(r.Run.Ok);
    EXPECT_TRUE(r.Run.Tris.empty());
    EXPECT_EQ(r.Ear.DiagBounded, 1);
    EXPECT_GE(r.Loops.DiagBounded, 1);
    EXPECT_EQ(r.Ear.StepBounded + r.Loops.StepBounded, 0);
  }
}

TEST(VecTriangulateGlyph, TheStatisticsTellWhichBoundEndedAClippingPhase)
{
  // A square: one phase of four vertices, no diagonal, no bound; the fallback never runs.
  const TStatsRun square = GlyphPathWithStats(vxm_TestOutlineOfLoops({Rect(0, 0, 1, 1)}));
  EXPECT_TRUE(square.Run.Ok);
  EXPECT_EQ(square.Ear.Phases, 1);
  EXPECT_EQ(square.Ear.Verts, 4);
  EXPECT_EQ(square.Ear.Diags, 0);
  EXPECT_EQ(square.Ear.DiagBounded + square.Ear.StepBounded, 0);
  EXPECT_EQ(square.Loops.Phases, 0);
  // A square with a square hole: one diagonal joins the hole.
  const TStatsRun ring = GlyphPathWithStats(vxm_TestOutlineOfLoops({Rect(0, 0, 4, 4), HoleRect(1, 1, 3, 3)}));
  EXPECT_TRUE(ring.Run.Ok);
  EXPECT_EQ(ring.Ear.Verts, 8);
  EXPECT_EQ(ring.Ear.Diags, 1);
  // Two triangles overlapping along an edge: the ear clipping cuts all its 64 diagonals per vertex (six) and
  // stops; the fallback then cuts each triangle on its own, one phase each.
  const TStatsRun overlap =
      GlyphPathWithStats(vxm_TestOutlineOfLoops({{{4, 4}, {0, 0}, {2, 1}}, {{3, 3}, {1, 1}, {4, 1}}}));
  EXPECT_TRUE(overlap.Run.Ok);
  EXPECT_EQ(overlap.Ear.Phases, 1);
  EXPECT_EQ(overlap.Ear.DiagBounded, 1);
  EXPECT_EQ(overlap.Ear.Verts, 6);
  EXPECT_EQ(overlap.Ear.Diags, 64 * 6);
  EXPECT_EQ(overlap.Loops.Phases, 2);
  EXPECT_EQ(overlap.Loops.DiagBounded + overlap.Loops.StepBounded, 0);
  EXPECT_EQ(overlap.Loops.Verts, 6);
}

TEST(VecTriangMemory, TheFallbackTakesNothingFromTheHeap)
{
  const vxm_TestOutline o =
      vxm_TestOutlineOfLoops({Rect(0, 0, 1, 1), Rect(1, 1, 2, 2), HoleRect(0.25f, 0.25f, 0.5f, 0.5f)});
  vxm_CUtilMemPool pool;
  TriangulateLoops(o); // any first-use allocations of the test tools
  std::vector<vxm_TestAllocCall> calls;
  bool ok = false;
  {
    vxm_CUtilMemPoolFrm frm(&pool);
    vxm_CUtilMemPoolArray<unsigned int> result;
    vxm_CUtilMemPoolArray<unsigned int> warm;
    warm.InsertBack(&pool, 0u); // the pool takes its first block before the recording starts
    vxm_TestAllocRecorder rec;
    ok = vxm_EngFontStdTriangulateLoops(&pool, o.PointCnt(), o.Points.data(), o.IdxCnt(), o.Indices.data(), result);
    calls = rec.Calls();
  }
  EXPECT_TRUE(ok);
  EXPECT_TRUE(calls.empty());
}

// Names a font of the table in test output.
void PrintTo(const vxm_TestGlyphFont& F, std::ostream* Os) { *Os << F.Name << " size " << F.Size; }

namespace {
// A regular polygon of N vertices round the origin, radius 1000, counter-clockwise.
vxm_TestOutline Circle(int N)
{
  std::vector<vxm_CUtilVec2f> c;
  for (int i = 0; i < N; ++i) {
    const double a = 2.0 * std::numbers::pi * i / N;
    c.emplace_back(static_cast<float>(1000.0 * std::cos(a)), static_cast<float>(1000.0 * std::sin(a)));
  }
  return vxm_TestOutlineOfLoops({c});
}
} // namespace

TEST(VecTriangulate, TheSearchWorkIsBoundedOnlyBeyondTheLargestGlyphs)
{
  // Clipping a regular polygon, sharpest corner first, sweeps round it: the later ears are wide, and their
  // search windows hold most of the vertices, so the work grows with the square of the vertex count. At 16,384
  // vertices (a dense glyph at a fine subdivision) the polygon is tiled; at 40,000 the search's bound of 2^28
  // entries ends the call with false and the triangles cut so far, for both entries.
  const struct {
    int N;
    bool Ok;
  } cases[] = {{16384, true}, {40000, false}};
  for (const auto& c : cases)
    for (const auto entry : {&vxm_EngFontStdTriangulate, &vxm_EngFontStdTriangulateLoops}) {
      SCOPED_TRACE(c.N);
      const vxm_TestOutline o = Circle(c.N);
      const TRun r = Triangulate(o, entry);
      EXPECT_EQ(r.Ok, c.Ok);
      if (c.Ok) {
        EXPECT_TRUE(CoversArea(o, r));
        EXPECT_EQ(r.Tris.size(), 3u * (c.N - 2));
      } else {
        EXPECT_GT(r.Tris.size(), 0u);
        EXPECT_LT(r.Tris.size(), 3u * (c.N - 2));
      }
    }
  // Glyph creation's path tells that the search bound ended both, and keeps none of the part of a circle cut.
  const TStatsRun r = GlyphPathWithStats(Circle(40000));
  EXPECT_FALSE(r.Run.Ok);
  EXPECT_TRUE(r.Run.Tris.empty());
  EXPECT_EQ(r.Ear.StepBounded, 1);
  EXPECT_EQ(r.Loops.StepBounded, 1);
  EXPECT_EQ(r.Ear.DiagBounded + r.Loops.DiagBounded, 0);
}

namespace {
// One font at one size of the measured fonts.
class VecTriangFonts : public testing::TestWithParam<vxm_TestGlyphFont> {};

#if defined(__SANITIZE_ADDRESS__)
constexpr int kEveryGlyph = 7; // a sample, so that the sanitized build stays quick
#else
constexpr int kEveryGlyph = 1;
#endif
} // namespace

// Glyph creation's path, the ear clipping and then the fallback where it gives up: each gives what it gives with
// its orders kept in the trees, and whatever either calls a success covers the outline's area. Where both give
// up, the glyph keeps triangles that cover the outline's area, or none.
// The share of glyphs that succeed is printed by bench_vectriang_fonts.
TEST_P(VecTriangFonts, EarClippingMatchesTheTreesAndEverySuccessCoversTheOutlinesArea)
{
  const std::vector<vxm_TestPreparedGlyph> glyphs = vxm_TestPreparedGlyphs(GetParam(), kEveryGlyph);
  ASSERT_FALSE(glyphs.empty()) << GetParam().Path;
  int ok = 0;
  for (const vxm_TestPreparedGlyph& g : glyphs) {
    SCOPED_TRACE("glyph index " + std::to_string(g.Index));
    const TRun ear = Triangulate(g.Outline);
    const TRun inTrees = Triangulate(g.Outline, &vxm_EngFontStdTriangulateInTrees);
    EXPECT_EQ(ear.Ok, inTrees.Ok);
    EXPECT_EQ(ear.Tris, inTrees.Tris);
    const TRun loops = TriangulateLoops(g.Outline);
    const TRun loopsInTrees = Triangulate(g.Outline, &vxm_EngFontStdTriangulateLoopsInTrees);
    EXPECT_EQ(loops.Ok, loopsInTrees.Ok);
    EXPECT_EQ(loops.Tris, loopsInTrees.Tris);
    if (ear.Ok) {
      EXPECT_TRUE(CoversArea(g.Outline, ear));
    }
    if (loops.Ok) {
      EXPECT_TRUE(CoversArea(g.Outline, loops));
    }
    ok += ear.Ok || loops.Ok;
    const TRun path = GlyphPath(g.Outline);
    EXPECT_EQ(path.Ok, ear.Ok || loops.Ok);
    if (path.Ok) {
      EXPECT_EQ(path.Tris, ear.Ok ? ear.Tris : loops.Tris);
    } else {
      // The fallback's triangles where they cover the area, else none.
      EXPECT_TRUE(path.Tris.empty() || CoversArea(g.Outline, path));
      EXPECT_EQ(path.Tris, CoversArea(g.Outline, loops) ? loops.Tris : std::vector<unsigned int>());
    }
  }
  // Far more than this succeed (see the benchmark); a drop below it means a broken path, not a hard glyph.
  EXPECT_GE(ok, static_cast<int>(glyphs.size()) * 99 / 100);
}

INSTANTIATE_TEST_SUITE_P(All, VecTriangFonts, testing::ValuesIn(vxm_TestGlyphFonts()),
                         [](const testing::TestParamInfo<vxm_TestGlyphFont>& I) {
                           std::string n = I.param.Name + "_" + std::to_string(I.param.Size);
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c)))
                               c = '_';
                           return n;
                         });
