// Triangulating glyph interiors: the flattened outlines of printable ASCII of DejaVu Sans at 64 pixels, with
// curves cut into a fixed number of steps (the argument); single heavy glyphs; and an outline whose overlapping
// contours run into the bound on diagonals. Each glyph is triangulated inside its own pool frame, as the glyph
// builder does it; the outlines are built once, outside the timing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../tests/support/vectriang_outline.h"
#include "eng/font/std/eng_font_std_vectriang.h"
#include "vexmora_util/util_mempool.h"

namespace {
const std::string kDir = "/usr/share/fonts/truetype/dejavu/";

// The outlines of the codes First .. Last of Font at Size pixels (hinted, as the vector font loads them).
std::vector<vxm_TestOutline> Outlines(const char* Font, int Size, int First, int Last, int CurveSteps)
{
  vxm_TestTriangFace f(kDir + Font);
  std::vector<vxm_TestOutline> r;
  if (!f.Face)
    return r;
  FT_Set_Pixel_Sizes(f.Face, 0, static_cast<FT_UInt>(Size));
  for (int c = First; c <= Last; ++c)
    r.push_back(vxm_TestOutlineOfGlyph(f.Face, static_cast<unsigned long>(c), FT_LOAD_DEFAULT, CurveSteps));
  return r;
}

// Triangulates every outline once per iteration; reports glyphs per second and, per pass, the input points, the
// triangles and the glyphs that failed.
void Run(benchmark::State& State, const std::vector<vxm_TestOutline>& Glyphs)
{
  if (Glyphs.empty()) {
    State.SkipWithError("font not found");
    return;
  }
  vxm_CUtilMemPool pool;
  long long points = 0, tris = 0, failed = 0;
  for (const vxm_TestOutline& g : Glyphs)
    points += g.PointCnt();
  for (auto _ : State) {
    tris = 0;
    failed = 0;
    for (const vxm_TestOutline& g : Glyphs) {
      vxm_CUtilMemPoolFrm frm(&pool);
      vxm_CUtilMemPoolArray<unsigned int> result;
      const bool ok =
          vxm_EngFontStdTriangulate(&pool, g.PointCnt(), g.Points.data(), g.IdxCnt(), g.Indices.data(), result);
      benchmark::DoNotOptimize(result.GetPtr());
      tris += result.GetCnt() / 3;
      failed += !ok;
    }
  }
  State.SetItemsProcessed(State.iterations() * static_cast<long long>(Glyphs.size()));
  State.counters["points"] = static_cast<double>(points);
  State.counters["triangles"] = static_cast<double>(tris);
  State.counters["failed"] = static_cast<double>(failed);
}

void BM_TriangulateAscii64(benchmark::State& State)
{
  Run(State, Outlines("DejaVuSans.ttf", 64, 32, 126, static_cast<int>(State.range(0))));
}

void BM_TriangulateGlyph64(benchmark::State& State)
{
  const int code = static_cast<int>(State.range(0));
  Run(State, Outlines("DejaVuSans.ttf", 64, code, code, 4));
  State.SetLabel(std::string(1, static_cast<char>(code)));
}

// DejaVu Sans Bold U+022A at 16 pixels: the hinted accents overlap and the diagonals would never end; the call
// ends at its bound of 64 diagonals per vertex and returns false.
void BM_TriangulateOverlapToTheBound(benchmark::State& State)
{
  Run(State, Outlines("DejaVuSans-Bold.ttf", 16, 0x022A, 0x022A, static_cast<int>(State.range(0))));
}
} // namespace

BENCHMARK(BM_TriangulateAscii64)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriangulateGlyph64)->Arg('O')->Arg('8')->Arg('B')->Arg('@')->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriangulateOverlapToTheBound)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);
