// Drawing one line of text: clearing a font texture as wide as the text's advance and as high as the
// font, and drawing "The quick brown fox jumps over the lazy d" with cached glyphs of DejaVu Sans at 32
// pixels, against SDL_ttf's TTF_RenderUTF8_Blended of the same string, font file and size (which makes
// a new surface of that size at each call, where the font texture is reused). Also the clear and the
// drawing alone, and the drawing with each blend path (scalar, SSE2, AVX2) through the same glyphs.
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "eng/font/std/eng_font_std_rastblend.h"
#include "eng/font/std/eng_font_std_rastfont.h"
#include "eng/font/std/eng_font_std_rastsuppl.h"
#include "eng/font/std/eng_font_std_tex.h"
#include "util/base/util_intoffloat.h"
#include "vexmora_comp/comp_resmgr.h"
#include "vexmora_util/util_strutil.h"

namespace {
const char* const kDir = "/usr/share/fonts/truetype/dejavu";
const char* const kText = "The quick brown fox jumps over the lazy d"; // 41 characters
const int kSize = 32;

// The font, with every glyph of the text in its cache, and a font texture of the text's size.
struct Scene {
  Scene()
  {
    vxm_CUtilPtr<vxm_CCompResMgr> res(new vxm_CCompResMgr(nullptr, kDir));
    Suppl = new vxm_CEngFontStdRastFontSuppl(nullptr, "", res, "");
    vxm_CUtilPtr<vxm_CCompObj> obj = Suppl->SupplObj(nullptr, "", "DejaVuSans.ttf#32,", "vexmora_c164x12u");
    Font = static_cast<vxm_CEngFont*>(obj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngFont));
    Font->PrepareText(kText);
    Width = static_cast<int>(std::ceil(Font->CalcTextAdvance(kText).x));
    Height = static_cast<int>(std::ceil(Font->GetHeight()));
    Tex = new vxm_CEngFontStdTex(nullptr, "", 0, Width, Height);
  }

  // The text with its top at the texture's top, in opaque white on transparent black.
  void Clear() { Tex->Clear(vxm_CUtilVec4f(0.0f, 0.0f, 0.0f, 0.0f)); }
  void Draw() { Tex->DrawText("", Font, 0.0f, 0.0f, "t", vxm_CUtilVec4f(1.0f, 1.0f, 1.0f, 1.0f), kText); }

  // What Draw does, glyph by glyph, with the blend path Path.
  void DrawWithPath(vxm_EngFontStdBlendPath Path)
  {
    vxm_CUtilVec2f pen(0.0f, Font->GetAscender());
    vxm_CUtilBitmap* bmp = Tex->Bitmap;
    for (const char* p = kText; *p;) {
      vxm_CUtilPtr<vxm_CEngGlyph> g = Font->GetGlyph(vxm_CUtilUnicodeStr::Parse(p));
      auto* glyph = static_cast<vxm_CEngFontStdRastGlyph*>(static_cast<vxm_CEngGlyph*>(g));
      vxm_EngFontStdBlendCoveragePath(Path, bmp->Pixels, bmp->Width, bmp->Height, glyph->Data, glyph->Width,
                                      glyph->Height, vxm_UtilIntOfFloatRound(pen.x + glyph->Start.x),
                                      vxm_UtilIntOfFloatRound(pen.y + glyph->Start.y), 0xFFFFFFFFu);
      pen += glyph->Advance;
    }
  }

  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> Suppl;
  vxm_CUtilPtr<vxm_CEngFont> Font;
  vxm_CUtilPtr<vxm_CEngFontStdTex> Tex;
  int Width = 0, Height = 0;
};

Scene& TheScene()
{
  static Scene s;
  return s;
}

// The least time of the repetitions (--benchmark_repetitions=N): on a shared machine the other
// statistics also measure the neighbours.
double Least(const std::vector<double>& V) { return *std::min_element(V.begin(), V.end()); }

void SetPixels(benchmark::State& State, int W, int H)
{
  State.counters["width"] = W;
  State.counters["height"] = H;
}

void BM_FontTexClearDraw(benchmark::State& State)
{
  Scene& s = TheScene();
  for (auto _ : State) {
    s.Clear();
    s.Draw();
    benchmark::ClobberMemory();
  }
  SetPixels(State, s.Width, s.Height);
}
BENCHMARK(BM_FontTexClearDraw)->ComputeStatistics("min", Least);

void BM_FontTexClear(benchmark::State& State)
{
  Scene& s = TheScene();
  for (auto _ : State) {
    s.Clear();
    benchmark::ClobberMemory();
  }
  SetPixels(State, s.Width, s.Height);
}
BENCHMARK(BM_FontTexClear)->ComputeStatistics("min", Least);

void BM_FontTexDraw(benchmark::State& State)
{
  Scene& s = TheScene();
  s.Clear();
  for (auto _ : State) {
    s.Draw();
    benchmark::ClobberMemory();
  }
  SetPixels(State, s.Width, s.Height);
}
BENCHMARK(BM_FontTexDraw)->ComputeStatistics("min", Least);

void BM_FontTexClearDrawPath(benchmark::State& State)
{
  const auto path = static_cast<vxm_EngFontStdBlendPath>(State.range(0));
  if (path == vxm_EngFontStdBlendPath::Avx2 && vxm_EngFontStdBlendBestPath() != vxm_EngFontStdBlendPath::Avx2) {
    State.SkipWithError("no AVX2 on this processor");
    return;
  }
  Scene& s = TheScene();
  for (auto _ : State) {
    s.Clear();
    s.DrawWithPath(path);
    benchmark::ClobberMemory();
  }
  State.SetLabel(path == vxm_EngFontStdBlendPath::Scalar ? "scalar"
                 : path == vxm_EngFontStdBlendPath::Sse2 ? "SSE2"
                                                        : "AVX2");
}
BENCHMARK(BM_FontTexClearDrawPath)
    ->Arg(static_cast<int>(vxm_EngFontStdBlendPath::Scalar))
    ->Arg(static_cast<int>(vxm_EngFontStdBlendPath::Sse2))
    ->Arg(static_cast<int>(vxm_EngFontStdBlendPath::Avx2))->ComputeStatistics("min", Least);

void BM_SdlTtfRenderBlended(benchmark::State& State)
{
  if (!TTF_WasInit() && TTF_Init() != 0) {
    State.SkipWithError(TTF_GetError());
    return;
  }
  TTF_Font* font = TTF_OpenFont((std::string(kDir) + "/DejaVuSans.ttf").c_str(), kSize);
  if (!font) {
    State.SkipWithError(TTF_GetError());
    return;
  }
  const SDL_Color white = {255, 255, 255, 255};
  SDL_FreeSurface(TTF_RenderUTF8_Blended(font, kText, white)); // fills SDL_ttf's glyph cache
  int w = 0, h = 0;
  for (auto _ : State) {
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, kText, white);
    benchmark::DoNotOptimize(surface->pixels);
    w = surface->w;
    h = surface->h;
    SDL_FreeSurface(surface);
  }
  SetPixels(State, w, h);
  TTF_CloseFont(font);
}
BENCHMARK(BM_SdlTtfRenderBlended)->ComputeStatistics("min", Least);
} // namespace
