// Vector glyph creation through a fresh font's GetGlyph (load, flattening, reversal, triangulation) against
// FreeType's own FT_Load_Glyph + FT_Outline_Decompose of the same glyphs with callbacks that only count, so
// that the cost of flattening and triangulation over loading shows. Printable ASCII of DejaVu Sans and of
// Nimbus Sans (CFF), unscaled (size 0) and at 48 pixels, 5 steps per radian.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "bench_vecfont.h"
#include "eng/font/std/eng_font_std_fontload.h"

#include FT_OUTLINE_H

namespace {
const vxm_SBenchFontFile kFonts[] = {{"/usr/share/fonts/truetype/dejavu", "DejaVuSans.ttf"},
                                     {"/usr/share/fonts/opentype/urw-base35", "NimbusSans-Regular.otf"}};

void BM_GetGlyphFreshFont(benchmark::State& State)
{
  const int fontIdx = static_cast<int>(State.range(0)), size = static_cast<int>(State.range(1));
  vxm_CUtilPtr<vxm_CUtilMemPool> pool(new vxm_CUtilMemPool());
  for (auto _ : State) {
    State.PauseTiming();
    vxm_CUtilPtr<vxm_CEngFontStdVecFont> font = vxm_BenchVecFont(kFonts[fontIdx], size, "5", pool);
    State.ResumeTiming();
    for (int c = 32; c < 127; ++c)
      benchmark::DoNotOptimize(font->GetGlyph(c));
    State.PauseTiming();
    font.Reset();
    State.ResumeTiming();
  }
  State.SetLabel(kFonts[fontIdx].Name);
  State.SetItemsProcessed(State.iterations() * 95);
}

// Outline callbacks that only count what they are given.
int CountMove(const FT_Vector*, void* U) { return ++*static_cast<long*>(U), 0; }
// The comma expression counts and then yields 0, since a nonzero result would stop
// FT_Outline_Decompose. A contour of three straight edges adds 4: one move and three lines.
int CountLine(const FT_Vector*, void* U) { return ++*static_cast<long*>(U), 0; }
int CountConic(const FT_Vector*, const FT_Vector*, void* U) { return ++*static_cast<long*>(U), 0; }
// Cubic curves come from the CFF font; TrueType outlines have conic ones.
int CountCubic(const FT_Vector*, const FT_Vector*, const FT_Vector*, void* U) { return ++*static_cast<long*>(U), 0; }

void BM_FreeTypeLoadAndDecompose(benchmark::State& State)
{
  const int fontIdx = static_cast<int>(State.range(0)), size = static_cast<int>(State.range(1));
  std::ifstream in(std::string(kFonts[fontIdx].Dir) + "/" + kFonts[fontIdx].Name, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  FT_Library lib;
  FT_Init_FreeType(&lib);
  FT_Outline_Funcs funcs = {CountMove, CountLine, CountConic, CountCubic, 0, 0};
  long segments = 0;
  for (auto _ : State) {
    State.PauseTiming();
    FT_Face face;
    FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(bytes.data()), static_cast<FT_Long>(bytes.size()), 0,
                       &face);
    if (size > 0)
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    else
      FT_Set_Char_Size(face, 0, 0, 0, 0);
    FT_Int32 flags = size == 0 ? FT_LOAD_NO_SCALE : FT_LOAD_DEFAULT;
    if (size != 0 && vxm_EngFontStdIsTrueTypeFace(face))
      flags |= FT_LOAD_FORCE_AUTOHINT;
    State.ResumeTiming();
    for (int c = 32; c < 127; ++c) {
      FT_Load_Glyph(face, FT_Get_Char_Index(face, static_cast<FT_ULong>(c)), flags);
      FT_Outline_Decompose(&face->glyph->outline, &funcs, &segments);
    }
    State.PauseTiming();
    FT_Done_Face(face);
    State.ResumeTiming();
  }
  benchmark::DoNotOptimize(segments);
  FT_Done_FreeType(lib);
  State.SetLabel(kFonts[fontIdx].Name);
  State.SetItemsProcessed(State.iterations() * 95);
}
} // namespace

// Side by side: the same font and size in consecutive rows.
BENCHMARK(BM_GetGlyphFreshFont)->ArgsProduct({{0, 1}, {0, 48}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreeTypeLoadAndDecompose)->ArgsProduct({{0, 1}, {0, 48}})->Unit(benchmark::kMicrosecond);
