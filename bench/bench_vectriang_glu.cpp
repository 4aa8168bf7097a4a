// Triangulating glyph interiors against the GLU tessellator: every glyph of DejaVu Sans and of Droid Sans
// Fallback at sizes 0 and 48, prepared as glyph creation prepares them, on the very same contours. Ours is the
// glyph builder's path (the ear clipping, then the per-loop fallback where it gives up), each glyph inside its
// own pool frame; GLU gets the contours as vertex runs (built once, outside the timing) with the nonzero rule,
// its triangles collected in a callback. Compare the two rows of one font and size: items per second are
// glyphs per second. The counters give triangles and, for ours, the glyphs that both gave up on.
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../tests/support/vectriang_glyphs.h"
#include "eng/font/std/eng_font_std_vectriang.h"
#include "vexmora_util/util_mempool.h"

namespace {
// One glyph's contours as GLU takes them: runs of positions, with each vertex's index into the outline.
struct TGluGlyph {
  std::vector<std::vector<GLdouble>> Coords; // x, y, 0 per vertex
  std::vector<std::vector<unsigned int>> Idx;
};

// The runs of an outline's edges: a contour continues while an edge starts where the one before it ended.
TGluGlyph GluContours(const vxm_TestOutline& O)
{
  TGluGlyph g;
  for (std::size_t e = 0; e + 1 < O.Indices.size(); e += 2) {
    const unsigned int a = O.Indices[e];
    if (e == 0 || !(O.Points[O.Indices[e - 1]] == O.Points[a])) {
      g.Coords.emplace_back();
      g.Idx.emplace_back();
    }
    g.Coords.back().insert(g.Coords.back().end(), {O.Points[a].x, O.Points[a].y, 0.0});
    g.Idx.back().push_back(a);
  }
  return g;
}

struct TFontSet {
  std::vector<vxm_TestPreparedGlyph> Glyphs;
  std::vector<TGluGlyph> Glu;
};

// The prepared glyphs of font Font (an index into vxm_TestGlyphFonts), kept for all benchmarks of the run.
const TFontSet& FontSet(int Font)
{
  static std::vector<TFontSet> sets(vxm_TestGlyphFonts().size());
  TFontSet& s = sets[static_cast<std::size_t>(Font)];
  if (s.Glyphs.empty()) {
    s.Glyphs = vxm_TestPreparedGlyphs(vxm_TestGlyphFonts()[static_cast<std::size_t>(Font)]);
    for (const vxm_TestPreparedGlyph& g : s.Glyphs)
      s.Glu.push_back(GluContours(g.Outline));
  }
  return s;
}

// The glyphs of the font that State's argument names, with the font as the label; null (and the benchmark
// skipped) when the font is missing.
const TFontSet* FontOf(benchmark::State& State)
{
  const int font = static_cast<int>(State.range(0));
  const vxm_TestGlyphFont f = vxm_TestGlyphFonts()[static_cast<std::size_t>(font)];
  State.SetLabel(f.Name + " size " + std::to_string(f.Size));
  const TFontSet& s = FontSet(font);
  if (!s.Glyphs.empty())
    return &s;
  State.SkipWithError("font not found");
  return nullptr;
}

void BM_Ours(benchmark::State& State)
{
  const TFontSet* set = FontOf(State);
  if (!set)
    return;
  const TFontSet& s = *set;
  vxm_CUtilMemPool pool;
  long long tris = 0, failed = 0;
  for (auto _ : State) {
    tris = failed = 0;
    for (const vxm_TestPreparedGlyph& g : s.Glyphs) {
      const vxm_TestOutline& o = g.Outline;
      vxm_CUtilMemPoolFrm frm(&pool);
      vxm_CUtilMemPoolArray<unsigned int> result;
      const bool ok =
          vxm_EngFontStdTriangulateGlyph(&pool, o.PointCnt(), o.Points.data(), o.IdxCnt(), o.Indices.data(), result);
      benchmark::DoNotOptimize(result.GetPtr());
      tris += result.GetCnt() / 3;
      failed += !ok;
    }
  }
  State.SetItemsProcessed(State.iterations() * static_cast<long long>(s.Glyphs.size()));
  State.counters["triangles"] = static_cast<double>(tris);
  State.counters["failed"] = static_cast<double>(failed);
}

// What GLU's callbacks fill: triangle corners as outline indices; corners GLU makes at crossings get indices
// from PointCnt on.
struct TGluOut {
  std::vector<unsigned int> Tris;
  std::vector<std::vector<GLdouble>> Made;
  unsigned int PointCnt = 0;
};
void GLAPIENTRY GluBegin(GLenum, void*) {}
void GLAPIENTRY GluEnd(void*) {}
void GLAPIENTRY GluEdgeFlag(GLboolean, void*) {} // asks for plain triangles, no fans or strips
void GLAPIENTRY GluVertex(void* Vertex, void* Out)
{
  static_cast<TGluOut*>(Out)->Tris.push_back(static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(Vertex)));
}
void GLAPIENTRY GluCombine(GLdouble Coords[3], void* [4], GLfloat[4], void** Made, void* Out)
{
  TGluOut* o = static_cast<TGluOut*>(Out);
  o->Made.push_back({Coords[0], Coords[1], Coords[2]});
  *Made = reinterpret_cast<void*>(static_cast<std::uintptr_t>(o->PointCnt + o->Made.size() - 1));
}

void BM_Glu(benchmark::State& State)
{
  const TFontSet* set = FontOf(State);
  if (!set)
    return;
  const TFontSet& s = *set;
  GLUtesselator* tess = gluNewTess();
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
  gluTessNormal(tess, 0.0, 0.0, 1.0);
  typedef void(GLAPIENTRY * TCallback)();
  gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<TCallback>(&GluBegin));
  gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<TCallback>(&GluEnd));
  gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<TCallback>(&GluEdgeFlag));
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<TCallback>(&GluVertex));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<TCallback>(&GluCombine));
  TGluOut out;
  long long tris = 0;
  for (auto _ : State) {
    tris = 0;
    for (std::size_t i = 0; i < s.Glyphs.size(); ++i) {
      const TGluGlyph& g = s.Glu[i];
      out.Tris.clear();
      out.Made.clear();
      out.PointCnt = static_cast<unsigned int>(s.Glyphs[i].Outline.PointCnt());
      gluTessBeginPolygon(tess, &out);
      for (std::size_t c = 0; c < g.Coords.size(); ++c) {
        gluTessBeginContour(tess);
        for (std::size_t v = 0; v < g.Idx[c].size(); ++v)
          gluTessVertex(tess, const_cast<GLdouble*>(&g.Coords[c][3 * v]),
                        reinterpret_cast<void*>(static_cast<std::uintptr_t>(g.Idx[c][v])));
        gluTessEndContour(tess);
      }
      gluTessEndPolygon(tess);
      benchmark::DoNotOptimize(out.Tris.data());
      tris += static_cast<long long>(out.Tris.size() / 3);
    }
  }
  gluDeleteTess(tess);
  State.SetItemsProcessed(State.iterations() * static_cast<long long>(s.Glyphs.size()));
  State.counters["triangles"] = static_cast<double>(tris);
}

} // namespace

// The fonts of vxm_TestGlyphFonts: DejaVu Sans at sizes 0 and 48, Droid Sans Fallback at sizes 0 and 48; each
// font's two rows one after the other.
BENCHMARK(BM_Ours)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Glu)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Glu)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Glu)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Glu)->Arg(5)->Unit(benchmark::kMillisecond);
