// Raster glyph creation through a fresh font's GetGlyph against the same FreeType calls made directly,
// and a cached GetGlyph. Printable ASCII of DejaVu Sans at 16, 32 and 64 pixels.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>



#include "eng/font/std/eng_font_std_rastfont.h"
#include "eng/font/std/eng_font_std_rastsuppl.h"
#include "vexmora_comp/comp_resmgr.h"

namespace {
// Three timings ask for the same 95 glyphs, codes 32 to 126, at the pixel size given as the
// argument. MakeSuppl opens a supplier on the font directory and MakeFont requests a font from it
// by descriptor. The fresh run makes that font in each iteration with the clock stopped, while the
// cached run makes it once and fills it before the loop. The direct run reopens a FreeType face
// per iteration and loads, renders and copies by hand, as the baseline for the fresh run.
const char* const kDir = "/usr/share/fonts/truetype/dejavu";

vxm_CUtilPtr<vxm_CEngFontStdRastFont> MakeFont(vxm_CEngFontStdRastFontSuppl* Suppl, int Size)
{
  std::string desc = "DejaVuSans.ttf#" + std::to_string(Size) + ",";
  vxm_CUtilPtr<vxm_CCompObj> obj = Suppl->SupplObj(nullptr, "", desc.c_str(), "vexmora_c164x12u");
  auto* font = static_cast<vxm_CEngFont*>(obj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngFont));
  return vxm_CUtilPtr<vxm_CEngFontStdRastFont>(static_cast<vxm_CEngFontStdRastFont*>(font));
}

vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> MakeSuppl()
{
  vxm_CUtilPtr<vxm_CCompResMgr> res(new vxm_CCompResMgr(nullptr, kDir));
  return vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl>(new vxm_CEngFontStdRastFontSuppl(nullptr, "", res, ""));
}

void BM_GetGlyphFreshFont(benchmark::State& State)
{
  auto suppl = MakeSuppl();
  const int size = static_cast<int>(State.range(0));
  for (auto _ : State) {
    State.PauseTiming();
    vxm_CUtilPtr<vxm_CEngFontStdRastFont> font = MakeFont(suppl, size);
    State.ResumeTiming();
    for (int c = 32; c < 127; ++c)
      benchmark::DoNotOptimize(font->GetGlyph(c));
    State.PauseTiming();
    // Drops the font while the clock is stopped; left to the end of the loop body, its release
    // would be timed.
    font.Reset();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * 95);
}

void BM_FreeTypeDirect(benchmark::State& State)
{
  std::ifstream in(std::string(kDir) + "/DejaVuSans.ttf", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  FT_Library lib;
  FT_Init_FreeType(&lib);
  const int size = static_cast<int>(State.range(0));
  // One buffer per code, kept across iterations: 'A' (65) uses out[33]. After the first round each
  // resize finds its size unchanged and allocates nothing.
  std::vector<std::vector<unsigned char>> out(95);
  for (auto _ : State) {
    State.PauseTiming();
    FT_Face face;
    // FreeType reads from this memory without copying it, so bytes must outlive the face.
    FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(bytes.data()), static_cast<FT_Long>(bytes.size()), 0, &face);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    State.ResumeTiming();
    for (int c = 32; c < 127; ++c) {
      FT_Load_Glyph(face, FT_Get_Char_Index(face, static_cast<FT_ULong>(c)), FT_LOAD_DEFAULT | FT_LOAD_FORCE_AUTOHINT);
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
      const FT_Bitmap& b = face->glyph->bitmap;
      std::vector<unsigned char>& dst = out[static_cast<std::size_t>(c - 32)];
      dst.resize(static_cast<std::size_t>(b.width) * b.rows);
      // Rows are copied singly because pitch may differ from width: with width 5 and pitch 8, row
      // 2 moves from byte 16 to byte 10. The next load overwrites the glyph slot, so the copy
      // cannot wait.
      for (unsigned int y = 0; y < b.rows; ++y)
        std::memcpy(dst.data() + y * b.width, b.buffer + static_cast<long>(y) * b.pitch, b.width);
      benchmark::DoNotOptimize(dst.data());
    }
    State.PauseTiming();
    FT_Done_Face(face);
    State.ResumeTiming();
  }
  FT_Done_FreeType(lib);
  State.SetItemsProcessed(State.iterations() * 95);
}

void BM_GetGlyphCached(benchmark::State& State)
{
  auto suppl = MakeSuppl();
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> font = MakeFont(suppl, static_cast<int>(State.range(0)));
  font->PrepareText(" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~");
  for (auto _ : State)
    for (int c = 32; c < 127; ++c)
      benchmark::DoNotOptimize(font->GetGlyph(c));
  State.SetItemsProcessed(State.iterations() * 95);
}
} // namespace

BENCHMARK(BM_GetGlyphFreshFont)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreeTypeDirect)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetGlyphCached)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);
