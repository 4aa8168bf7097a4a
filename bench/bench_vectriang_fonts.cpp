// How many glyphs get their interior: every glyph of the measured fonts (DejaVu Sans, Droid Sans Fallback, Nimbus
// Sans as CFF and Type 1, C059 as Type 1) at sizes 0, 12 and 48, prepared as glyph creation prepares them. One
// pass per font and size. The ear clipping runs with its orders in the trees (the same triangles as the faster
// default, which the tests check, and every vertex made once, which the diagonal count below relies on). The
// counters give the figures (the time is that of the whole pass):
//   glyphs      glyphs of the font (by glyph index)
//   triang_ok   the ear clipping alone returns true
//   loops_ok    glyphs it gave up on that the per-loop fallback then triangulated
//   area_triang_ok  glyphs whose triangles' signed area equals the outline's (relative 1e-4) after the ear
//               clipping alone, area_ok after both (area_ok_pct of all glyphs)
//   failed      glyphs that both gave up on
//   digest_4n   a 32-bit FNV-1a hash of the ear clipping's triangles over the glyphs it triangulates within four
//               diagonals per vertex (the earlier bound), and triang_ok_4n their number: a run of an older build
//               must show the same two figures
//   max_diag    the most diagonals any finishing ear-clipping run cut, and max_diag_per_vert the most per
//               vertex of its loop phase (the bound on diagonals must stay well above both)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../tests/support/vectriang_glyphs.h"
#include "eng/font/std/eng_font_std_vectriang.h"
#include "vexmora_util/util_mempool.h"

namespace {
// A pool that counts the vertex records it hands out (a vertex is the only block of its size: the result's
// blocks are powers of two times four bytes).
class VertCountingPool : public vxm_CUtilMemPool {
public:
  void* Alloc(int Size, int Align) override
  {
    if (!m_Inside && Size == static_cast<int>(sizeof(vxm_CEngFontStdTriangVert)))
      ++Verts;
    m_Inside = true; // the stand-in calls itself once more after adding a block
    void* p = vxm_CUtilMemPool::Alloc(Size, Align);
    m_Inside = false;
    return p;
  }
  long long Verts = 0;

private:
  bool m_Inside = false;
};

// Distinct positions of an outline's edges, +0 and -0 as one: the vertices of the loop phase.
long long CornersOf(const vxm_TestOutline& O)
{
  std::set<std::pair<float, float>> s;
  for (unsigned int i : O.Indices)
    s.emplace(O.Points[i].x + 0.0f, O.Points[i].y + 0.0f);
  return static_cast<long long>(s.size());
}

// Doubled signed area of the outline's edges and of the triangles, in double.
double OutlineArea2(const vxm_TestOutline& O)
{
  double a = 0.0;
  for (std::size_t e = 0; e + 1 < O.Indices.size(); e += 2) {
    const vxm_CUtilVec2f& p = O.Points[O.Indices[e]];
    const vxm_CUtilVec2f& q = O.Points[O.Indices[e + 1]];
    a += static_cast<double>(p.x) * q.y - static_cast<double>(p.y) * q.x;
  }
  return a;
}
double TriangleArea2(const vxm_TestOutline& O, const vxm_CUtilMemPoolArray<unsigned int>& T)
{
  double a = 0.0;
  for (int t = 0; t + 2 < T.GetCnt(); t += 3) {
    const vxm_CUtilVec2f& p = O.Points[T[t]];
    const vxm_CUtilVec2f& q = O.Points[T[t + 1]];
    const vxm_CUtilVec2f& r = O.Points[T[t + 2]];
    a += (static_cast<double>(q.x) - p.x) * (static_cast<double>(r.y) - p.y) -
         (static_cast<double>(q.y) - p.y) * (static_cast<double>(r.x) - p.x);
  }
  return a;
}

void BM_GlyphInteriors(benchmark::State& State)
{
  const vxm_TestGlyphFont font = vxm_TestGlyphFonts()[static_cast<std::size_t>(State.range(0))];
  State.SetLabel(font.Name + " size " + std::to_string(font.Size));
  const std::vector<vxm_TestPreparedGlyph> glyphs = vxm_TestPreparedGlyphs(font);
  if (glyphs.empty()) {
    State.SkipWithError("font not found");
    return;
  }
  std::uint32_t digest = 0;
  long long triangOk4n = 0, triangOk = 0, loopsOk = 0, areaTriangOk = 0, areaOk = 0, failed = 0, maxDiag = 0;
  double maxDiagPerVert = 0.0;
  for (auto _ : State) {
    digest = 2166136261u;
    triangOk4n = triangOk = loopsOk = areaTriangOk = areaOk = failed = maxDiag = 0;
    maxDiagPerVert = 0.0;
    VertCountingPool pool;
    for (const vxm_TestPreparedGlyph& g : glyphs) {
      const vxm_TestOutline& o = g.Outline;
      vxm_CUtilMemPoolFrm frm(&pool);
      vxm_CUtilMemPoolArray<unsigned int> result;
      pool.Verts = 0;
      bool ok =
          vxm_EngFontStdTriangulateInTrees(&pool, o.PointCnt(), o.Points.data(), o.IdxCnt(), o.Indices.data(), result);
      if (ok) {
        ++triangOk;
        const long long corners = CornersOf(o);
        const long long diag = (pool.Verts - corners) / 2;
        maxDiag = std::max(maxDiag, diag);
        if (diag <= 4 * corners) {
          ++triangOk4n;
          for (int i = 0; i < result.GetCnt(); ++i)
            for (int b = 0; b < 4; ++b)
              digest = (digest ^ ((result[i] >> (8 * b)) & 0xFFu)) * 16777619u;
        }
        if (corners > 0)
          maxDiagPerVert = std::max(maxDiagPerVert, static_cast<double>(diag) / static_cast<double>(corners));
      }
      const double want = OutlineArea2(o);
      areaTriangOk += std::fabs(TriangleArea2(o, result) - want) <= 1e-4 * std::fabs(want);
      if (!ok) {
        ok = vxm_EngFontStdTriangulateLoops(&pool, o.PointCnt(), o.Points.data(), o.IdxCnt(), o.Indices.data(), result);
        loopsOk += ok;
      }
      failed += !ok;
      areaOk += std::fabs(TriangleArea2(o, result) - want) <= 1e-4 * std::fabs(want);
    }
  }
  State.counters["glyphs"] = static_cast<double>(glyphs.size());
  State.counters["triang_ok"] = static_cast<double>(triangOk);
  State.counters["loops_ok"] = static_cast<double>(loopsOk);
  State.counters["area_triang_ok"] = static_cast<double>(areaTriangOk);
  State.counters["area_ok"] = static_cast<double>(areaOk);
  State.counters["area_ok_pct"] = 100.0 * static_cast<double>(areaOk) / static_cast<double>(glyphs.size());
  State.counters["failed"] = static_cast<double>(failed);
  State.counters["digest_4n"] = static_cast<double>(digest);
  State.counters["triang_ok_4n"] = static_cast<double>(triangOk4n);
  State.counters["max_diag"] = static_cast<double>(maxDiag);
  State.counters["max_diag_per_vert"] = maxDiagPerVert;
}
} // namespace

BENCHMARK(BM_GlyphInteriors)->DenseRange(0, 14)->Iterations(1)->Unit(benchmark::kMillisecond);
