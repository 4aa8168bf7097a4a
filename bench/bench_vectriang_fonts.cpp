// How glyphs get their interior: every glyph of the measured fonts (DejaVu Sans, Droid Sans Fallback, Nimbus Sans
// as CFF and Type 1, C059 as Type 1) at sizes 0, 12 and 48, prepared as glyph creation prepares them (5 steps per
// radian). One pass per font and size; the argument is the font's place in vxm_TestGlyphFonts.
//
// BM_GlyphInteriors times what glyph creation runs, vxm_EngFontStdTriangulateGlyph (the ear clipping, then the
// per-loop fallback where it gives up), over every glyph. Its counters come from a second, untimed pass:
//   glyphs      glyphs of the font (by glyph index)
//   triang_ok   the ear clipping alone returns true
//   loops_ok    glyphs it gave up on that the per-loop fallback then triangulated
//   area_triang_ok  glyphs whose triangles' signed area equals the outline's (relative 1e-4) after the ear
//               clipping alone, area_ok after both (area_ok_pct of all glyphs)
//   failed      glyphs that both gave up on: failed_tiled of them keep the fallback's triangles (they tile the
//               outline), failed_empty are left without an interior
//   digest_4n   a 32-bit FNV-1a hash of the ear clipping's triangles over the glyphs it triangulates within four
//               diagonals per vertex (the earlier bound), and triang_ok_4n their number: a run of an older build
//               must show the same two figures
//   max_diag    the most diagonals any finishing ear-clipping run cut, and max_diag_per_vert the most per
//               vertex of its loop phase (the bound on diagonals must stay well above both)
//
// BM_GlyphInteriorsInTreesReference times the same path with the orders of both kept in the trees
// (vxm_EngFontStdTriangulateInTrees, then vxm_EngFontStdTriangulateLoopsInTrees): the reference the faster
// structures are checked against, not what the module runs.
//
// BM_GlyphInteriorBounds runs glyph creation's path once over every glyph and counts the glyphs whose clipping
// phases a bound ended: ear_diag_bound and ear_step_bound for the ear clipping (64 diagonals per vertex; 2^28
// entries walked by its searches), loops_diag_bound and loops_step_bound for the fallback's groups. Its label
// lists those glyphs, each as its glyph index and the code point the character map gives it, "(failed)" after
// those that neither triangulates:
//   ./build/bench/bench_vectriang_fonts --benchmark_filter=Bounds
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "../tests/support/vectriang_glyphs.h"
#include "eng/font/std/eng_font_std_vectriang.h"
#include "vexmora_util/util_mempool.h"

namespace {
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
bool SameArea(const vxm_TestOutline& O, const vxm_CUtilMemPoolArray<unsigned int>& T)
{
  const double want = OutlineArea2(O);
  return std::fabs(TriangleArea2(O, T) - want) <= 1e-4 * std::fabs(want);
}

// The prepared glyphs of the font of State's argument, with the font as the label; empty (and the benchmark
// skipped) when the font is missing.
std::vector<vxm_TestPreparedGlyph> GlyphsOf(benchmark::State& State, std::string& Label)
{
  const vxm_TestGlyphFont font = vxm_TestGlyphFonts()[static_cast<std::size_t>(State.range(0))];
  Label = font.Name + " size " + std::to_string(font.Size);
  State.SetLabel(Label);
  std::vector<vxm_TestPreparedGlyph> glyphs = vxm_TestPreparedGlyphs(font);
  if (glyphs.empty())
    State.SkipWithError("font not found");
  return glyphs;
}

// Every glyph through Entry (false where it gave up), each in a pool frame of its own; the glyphs that failed.
template <class TEntry>
long long TriangulateAll(vxm_CUtilMemPool& Pool, const std::vector<vxm_TestPreparedGlyph>& Glyphs, TEntry&& Entry)
{
  long long failed = 0;
  for (const vxm_TestPreparedGlyph& g : Glyphs) {
    const vxm_TestOutline& o = g.Outline;
    vxm_CUtilMemPoolFrm frm(&Pool);
    vxm_CUtilMemPoolArray<unsigned int> result;
    failed += !Entry(&Pool, o, result);
    benchmark::DoNotOptimize(result.GetPtr());
  }
  return failed;
}

bool GlyphPath(vxm_CUtilMemPool* Pool, const vxm_TestOutline& O, vxm_CUtilMemPoolArray<unsigned int>& Result,
               vxm_CEngFontStdTriangStats* EarStats = nullptr, vxm_CEngFontStdTriangStats* LoopStats = nullptr)
{
  return vxm_EngFontStdTriangulateGlyph(Pool, O.PointCnt(), O.Points.data(), O.IdxCnt(), O.Indices.data(), Result,
                                        EarStats, LoopStats);
}

void BM_GlyphInteriors(benchmark::State& State)
{
  std::string label;
  const std::vector<vxm_TestPreparedGlyph> glyphs = GlyphsOf(State, label);
  if (glyphs.empty())
    return;
  vxm_CUtilMemPool pool;
  for (auto _ : State)
    benchmark::DoNotOptimize(TriangulateAll(pool, glyphs,
                                            [](vxm_CUtilMemPool* P, const vxm_TestOutline& O,
                                               vxm_CUtilMemPoolArray<unsigned int>& R) { return GlyphPath(P, O, R); }));

  // The counters, outside the timing.
  std::uint32_t digest = 2166136261u;
  long long triangOk4n = 0, triangOk = 0, loopsOk = 0, areaTriangOk = 0, areaOk = 0, failed = 0, failedTiled = 0,
            maxDiag = 0;
  double maxDiagPerVert = 0.0;
  for (const vxm_TestPreparedGlyph& g : glyphs) {
    const vxm_TestOutline& o = g.Outline;
    vxm_CUtilMemPoolFrm frm(&pool);
    vxm_CUtilMemPoolArray<unsigned int> ear, path;
    vxm_CEngFontStdTriangStats earStats;
    const bool earOk =
        vxm_EngFontStdTriangulate(&pool, o.PointCnt(), o.Points.data(), o.IdxCnt(), o.Indices.data(), ear);
    const bool ok = GlyphPath(&pool, o, path, &earStats);
    if (earOk) {
      ++triangOk;
      if (earStats.Diags <= 4 * earStats.Verts) {
        ++triangOk4n;
        for (int i = 0; i < ear.GetCnt(); ++i)
          for (int b = 0; b < 4; ++b)
            digest = (digest ^ ((ear[i] >> (8 * b)) & 0xFFu)) * 16777619u;
      }
      maxDiag = std::max(maxDiag, earStats.Diags);
      if (earStats.Verts > 0)
        maxDiagPerVert = std::max(maxDiagPerVert, static_cast<double>(earStats.Diags) / earStats.Verts);
    }
    loopsOk += ok && !earOk;
    failed += !ok;
    failedTiled += !ok && path.GetCnt() > 0;
    areaTriangOk += SameArea(o, ear);
    areaOk += SameArea(o, path);
  }
  State.counters["glyphs"] = static_cast<double>(glyphs.size());
  State.counters["triang_ok"] = static_cast<double>(triangOk);
  State.counters["loops_ok"] = static_cast<double>(loopsOk);
  State.counters["area_triang_ok"] = static_cast<double>(areaTriangOk);
  State.counters["area_ok"] = static_cast<double>(areaOk);
  State.counters["area_ok_pct"] = 100.0 * static_cast<double>(areaOk) / static_cast<double>(glyphs.size());
  State.counters["failed"] = static_cast<double>(failed);
  State.counters["failed_tiled"] = static_cast<double>(failedTiled);
  State.counters["failed_empty"] = static_cast<double>(failed - failedTiled);
  State.counters["digest_4n"] = static_cast<double>(digest);
  State.counters["triang_ok_4n"] = static_cast<double>(triangOk4n);
  State.counters["max_diag"] = static_cast<double>(maxDiag);
  State.counters["max_diag_per_vert"] = maxDiagPerVert;
}

void BM_GlyphInteriorsInTreesReference(benchmark::State& State)
{
  std::string label;
  const std::vector<vxm_TestPreparedGlyph> glyphs = GlyphsOf(State, label);
  if (glyphs.empty())
    return;
  vxm_CUtilMemPool pool;
  long long failed = 0;
  for (auto _ : State)
    failed = TriangulateAll(
        pool, glyphs, [](vxm_CUtilMemPool* P, const vxm_TestOutline& O, vxm_CUtilMemPoolArray<unsigned int>& R) {
          return vxm_EngFontStdTriangulateInTrees(P, O.PointCnt(), O.Points.data(), O.IdxCnt(), O.Indices.data(), R) ||
                 vxm_EngFontStdTriangulateLoopsInTrees(P, O.PointCnt(), O.Points.data(), O.IdxCnt(), O.Indices.data(),
                                                       R);
        });
  State.counters["glyphs"] = static_cast<double>(glyphs.size());
  State.counters["failed"] = static_cast<double>(failed);
}

// A glyph as "#index U+XXXX" (the code point left out where the character map gives the glyph none).
std::string GlyphName(const vxm_TestPreparedGlyph& G)
{
  char code[32] = "";
  if (G.Code != 0)
    std::snprintf(code, sizeof code, " U+%04lX", static_cast<unsigned long>(G.Code));
  return "#" + std::to_string(G.Index) + code;
}

void BM_GlyphInteriorBounds(benchmark::State& State)
{
  std::string label;
  const std::vector<vxm_TestPreparedGlyph> glyphs = GlyphsOf(State, label);
  if (glyphs.empty())
    return;
  // Per bound, the glyphs whose ear clipping (0, 1) or fallback (2, 3) it ended: diagonals, then search work.
  const char* const names[4] = {"ear_diag_bound", "ear_step_bound", "loops_diag_bound", "loops_step_bound"};
  std::vector<std::string> reached[4];
  vxm_CUtilMemPool pool;
  for (auto _ : State) {
    for (std::vector<std::string>& r : reached)
      r.clear();
    for (const vxm_TestPreparedGlyph& g : glyphs) {
      vxm_CUtilMemPoolFrm frm(&pool);
      vxm_CUtilMemPoolArray<unsigned int> result;
      vxm_CEngFontStdTriangStats ear, loops;
      const bool ok = GlyphPath(&pool, g.Outline, result, &ear, &loops);
      const bool hit[4] = {ear.DiagBounded > 0, ear.StepBounded > 0, loops.DiagBounded > 0, loops.StepBounded > 0};
      for (int b = 0; b < 4; ++b)
        if (hit[b])
          reached[b].push_back(GlyphName(g) + (ok ? "" : " (failed)"));
    }
  }
  for (int b = 0; b < 4; ++b) {
    State.counters[names[b]] = static_cast<double>(reached[b].size());
    if (reached[b].empty())
      continue;
    label += std::string("; ") + names[b] + ":";
    for (const std::string& n : reached[b])
      label += " " + n;
  }
  State.SetLabel(label);
}
} // namespace

BENCHMARK(BM_GlyphInteriors)->DenseRange(0, 14)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlyphInteriorsInTreesReference)->DenseRange(0, 14)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlyphInteriorBounds)->DenseRange(0, 14)->Iterations(1)->Unit(benchmark::kMillisecond);
