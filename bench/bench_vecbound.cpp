// The vertex bound of vector glyphs, measured on real fonts through a fresh font's GetGlyph, as the module makes
// glyphs (load, flattening, reversal, triangulation).
//
// BM_DensestGlyph: the glyph of DejaVu Sans at 48 pixels with the most outline vertices at 200 steps per radian
// (U+2603, which BM_VertexBoundCensus names as max_verts_code), made from a fresh font in each iteration.
// Counters: verts (its outline vertices), tris (its triangles), pool_peak_mb (the most scratch memory its creation
// held in the pool at once, MiB) and glyph_mb (the glyph's own five arrays, MiB).
//
// BM_VertexBoundCensus: every code point of the character map of DejaVu Sans, Droid Sans Fallback and Nimbus Sans
// (OpenType/CFF) at 48 pixels, with 5 (the default), 64, 200, 400 and 1e30 steps per radian (1e30 times a curve's
// turning lies beyond the int range: one step per curve). Counters: codes (code points of the map), refused
// (glyphs beyond the vertex bound, reported "mod/font/lib_font_font.glyph_too_complex"), triang_failed (glyphs
// whose interior failed), max_verts (the most vertices of a glyph that was made) and max_verts_code (its code
// point), max_glyph_ms (the longest creation of one glyph) and max_glyph_ms_code. The refused code points, those
// whose interior failed, and the densest and the slowest glyph are printed on standard output, a line each per font
// and setting.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_vecfont.h"
#include "vexmora_util/util_msghandler.h"

namespace {
const vxm_SBenchFontFile kFonts[] = {{"/usr/share/fonts/truetype/dejavu", "DejaVuSans.ttf"},
                                     {"/usr/share/fonts/truetype/droid", "DroidSansFallbackFull.ttf"},
                                     {"/usr/share/fonts/opentype/urw-base35", "NimbusSans-Regular.otf"}};

// A pool that keeps the most bytes it held handed out at once.
class PeakPool : public vxm_CUtilMemPool {
public:
  void* Alloc(int Size, int Align) override
  {
    void* p = vxm_CUtilMemPool::Alloc(Size, Align);
    Peak = std::max(Peak, GetUsed());
    return p;
  }
  std::size_t Peak = 0;
};

const vxm_CEngFontStdVecGlyph* VecGlyphOf(const vxm_CUtilPtr<vxm_CEngGlyph>& G)
{
  return static_cast<const vxm_CEngFontStdVecGlyph*>(static_cast<const vxm_CEngGlyph*>(G));
}

void BM_DensestGlyph(benchmark::State& State)
{
  const int code = 0x2603;
  vxm_CUtilPtr<PeakPool> pool(new PeakPool());
  vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> rec(new vxm_CUtilMsgHandlerRecorder());
  const vxm_CEngFontStdVecGlyph* last = nullptr;
  vxm_CUtilPtr<vxm_CEngGlyph> g;
  for (auto _ : State) {
    State.PauseTiming();
    g.Reset();
    vxm_CUtilPtr<vxm_CEngFontStdVecFont> font = vxm_BenchVecFont(kFonts[0], 48, "200", pool, rec);
    rec->Clear(); // the font's loading notes
    State.ResumeTiming();
    g = font->GetGlyph(code);
    benchmark::DoNotOptimize(g);
  }
  last = VecGlyphOf(g);
  if (!last || rec->GetCnt() != 0) {
    State.SkipWithError("the glyph was not made cleanly");
    return;
  }
  const double mb = 1024.0 * 1024.0;
  State.counters["verts"] = last->PointCnt;
  State.counters["tris"] = last->InteriorIdxCnt / 3;
  State.counters["pool_peak_mb"] = static_cast<double>(pool->Peak) / mb;
  State.counters["glyph_mb"] = (static_cast<double>(last->PointCnt) * (2 * sizeof(vxm_CUtilVec2f) + sizeof(float)) +
                                static_cast<double>(last->OutlineIdxCnt + last->InteriorIdxCnt) * sizeof(unsigned)) /
                               mb;
  State.SetLabel("DejaVuSans.ttf#48,,200 U+2603");
}

const char* const kSubdivs[] = {"5", "64", "200", "400", "1e30"};

void BM_VertexBoundCensus(benchmark::State& State)
{
  const vxm_SBenchFontFile& f = kFonts[State.range(0)];
  const char* subdiv = kSubdivs[State.range(1)];
  const int size = 48;
  vxm_CUtilPtr<vxm_CUtilMemPool> pool(new vxm_CUtilMemPool());
  vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> rec(new vxm_CUtilMsgHandlerRecorder());
  int codes = 0, refused = 0, failed = 0, maxVerts = 0, maxVertsCode = 0, maxMsCode = 0;
  double maxMs = 0.0;
  std::vector<int> refusedCodes, failedCodes;
  for (auto _ : State) {
    State.PauseTiming();
    vxm_CUtilPtr<vxm_CEngFontStdVecFont> font = vxm_BenchVecFont(f, size, subdiv, pool, rec);
    FT_Face face = font && font->Face ? font->Face->GetFace() : nullptr;
    if (!face) {
      State.SkipWithError("the font does not open");
      return;
    }
    rec->Clear();
    codes = refused = failed = maxVerts = maxVertsCode = maxMsCode = 0;
    maxMs = 0.0;
    refusedCodes.clear();
    failedCodes.clear();
    State.ResumeTiming();
    FT_UInt index = 0;
    for (FT_ULong c = FT_Get_First_Char(face, &index); index != 0; c = FT_Get_Next_Char(face, c, &index)) {
      ++codes;
      const int code = static_cast<int>(c);
      const int reportsBefore = rec->CountKey("mod/font/lib_font_font.glyph_too_complex");
      const int failedBefore = rec->CountKey("eng/tex/font/eng_font_std_fontvec.triangul_failed");
      const auto t0 = std::chrono::steady_clock::now();
      vxm_CUtilPtr<vxm_CEngGlyph> g = font->GetGlyph(code);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      if (ms > maxMs) {
        maxMs = ms;
        maxMsCode = code;
      }
      if (rec->CountKey("mod/font/lib_font_font.glyph_too_complex") > reportsBefore)
        refusedCodes.push_back(code);
      if (rec->CountKey("eng/tex/font/eng_font_std_fontvec.triangul_failed") > failedBefore)
        failedCodes.push_back(code);
      if (g && VecGlyphOf(g)->PointCnt > maxVerts) {
        maxVerts = VecGlyphOf(g)->PointCnt;
        maxVertsCode = code;
      }
    }
    refused = static_cast<int>(refusedCodes.size());
    failed = static_cast<int>(failedCodes.size());
  }
  State.counters["codes"] = codes;
  State.counters["refused"] = refused;
  State.counters["triang_failed"] = failed;
  State.counters["max_verts"] = maxVerts;
  State.counters["max_verts_code"] = maxVertsCode;
  State.counters["max_glyph_ms"] = maxMs;
  State.counters["max_glyph_ms_code"] = maxMsCode;
  const std::string label = std::string(f.Name) + "#" + std::to_string(size) + ",," + subdiv;
  State.SetLabel(label);
  std::printf("%s: %d of %d code points beyond %d vertices:", label.c_str(), refused, codes,
              vxm_EngFontStdVecMaxGlyphPoints);
  for (int c : refusedCodes)
    std::printf(" U+%04X", c);
  std::printf("\n%s: %d interiors failed:", label.c_str(), failed);
  for (int c : failedCodes)
    std::printf(" U+%04X", c);
  std::printf("\n%s: most vertices %d (U+%04X), longest glyph %.1f ms (U+%04X)\n", label.c_str(), maxVerts,
              maxVertsCode, maxMs, maxMsCode);
}
} // namespace

BENCHMARK(BM_DensestGlyph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VertexBoundCensus)->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3, 4}})->Iterations(1)->Unit(benchmark::kSecond);
