// Font models built through GetMeshCompos: a bevelled text in DejaVu Sans at 48 pixels (extrusion 10, bevel
// width 2 and depth 1.5 in the same units, 7.5 curve steps per radian, which cuts DejaVu's curves into about as
// many segments as three.js's curveSegments 5), at 100, 1,000 and 10,000 characters; beside it three.js's
// TextGeometry of the same 1,000 characters from the same font file (curveSegments 5, depth 10, bevelThickness 2,
// bevelSize 1.5, bevelSegments 1), run under node by tools/node/bench_three_text.mjs. The model is made once
// (its first build fills the font's glyph cache) and the engine's pool is filled by one build before the
// timing; each iteration builds the mesh in a pool frame of that pool. The closing lines give the time ratios and the
// triangle counts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "eng/font/std/eng_font_std_model.h"
#include "eng/font/std/eng_font_std_modelsuppl.h"
#include "eng/font/std/eng_font_std_vecsuppl.h"
#include "vexmora_comp/comp_env.h"
#include "vexmora_util/util_msghandler.h"
#include "vexmora_util/util_qlb.h"

namespace {
const char* const kFontDir = "/usr/share/fonts/truetype/dejavu";
const char* const kVersion = "vexmora_c164x12u";

std::string Text(int Chars)
{
  const std::string sample = "The quick brown fox jumps over the lazy dog. Vexmora! ";
  std::string t;
  while (static_cast<int>(t.size()) < Chars)
    t += sample;
  return t.substr(0, static_cast<std::size_t>(Chars));
}

// The engine's side: environment, suppliers, and the usage atom of the models.
struct Engine {
  vxm_CUtilPtr<vxm_CUtilMsgHandler> Handler{new vxm_CUtilMsgHandlerStderr()};
  vxm_CUtilPtr<vxm_CUtilAtomMgr> Atoms{new vxm_CUtilAtomMgr()};
  vxm_CUtilPtr<vxm_CCompRegistry> Registry{new vxm_CCompRegistry()};
  vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> Models{new vxm_CEngFontStdModelSuppl()};
  vxm_CUtilPtr<vxm_CUtilAtom> Draw = Atoms->GetAtom("draw");

  Engine()
  {
    vxm_CUtilPtr<vxm_CCompResMgr> resMgr(new vxm_CCompResMgr(Handler, kFontDir));
    Registry->Add("env", new vxm_CCompEnv(resMgr, new vxm_CUtilMemPool(), Atoms));
    vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> fonts(new vxm_CEngFontStdVecFontSuppl());
    vxm_CUtilQlbChunk chunk;
    chunk.Add("env", "env", "bench");
    fonts->SetupInit(Handler, "", Registry, &chunk);
    Registry->Add("fonts", fonts);
    chunk.Add("font_suppl", "fonts", "bench");
    Models->SetupInit(Handler, "", Registry, &chunk);
  }
  ~Engine() { Registry->Clear(); }

  vxm_CUtilPtr<vxm_CEngModel> Model(int Chars)
  {
    const std::string desc =
        "draw|a,b,c,d,e|DejaVuSans.ttf#48,,7.5|0,0,0|1,0,0|0,1,0|0,0,-10|2,0.15|0.02,0.02||" + Text(Chars);
    vxm_CUtilPtr<vxm_CCompObj> obj = Models->SupplObj(Handler, "bench", desc.c_str(), kVersion);
    return vxm_CUtilPtr<vxm_CEngModel>(obj ? static_cast<vxm_CEngModel*>(obj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngModel))
                                           : nullptr);
  }
};

// Seconds per build and triangles of each run, by name, for the closing lines.
std::map<std::string, double> g_Seconds, g_Triangles;

void BM_ModelMeshCompos(benchmark::State& State)
{
  const int chars = static_cast<int>(State.range(0));
  Engine engine;
  vxm_CUtilPtr<vxm_CEngModel> model = engine.Model(chars);
  if (!model) {
    State.SkipWithError("no model");
    return;
  }
  vxm_CUtilMemPool pool;
  {
    // The pool's blocks are taken from the system by a first build, outside the timing.
    vxm_CUtilMemPoolFrm frm(&pool);
    vxm_CEngMeshCompos compos;
    model->GetMeshCompos(0, 0, &pool, engine.Draw, 0, 0, 0.0f, 0.0f, true, compos);
  }
  int triangles = 0;
  for (auto _ : State) {
    vxm_CUtilMemPoolFrm frm(&pool);
    vxm_CEngMeshCompos compos;
    model->GetMeshCompos(0, 0, &pool, engine.Draw, 0, 0, 0.0f, 0.0f, true, compos);
    benchmark::DoNotOptimize(compos.MeshData);
    triangles = compos.MeshData ? compos.MeshData->Topol.IdxCnt / 3 : 0;
  }
  State.SetItemsProcessed(State.iterations() * chars);
  State.counters["triangles"] = triangles;
  State.counters["s_per_char"] =
      benchmark::Counter(chars, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  g_Triangles["model " + std::to_string(chars)] = triangles;
}
BENCHMARK(BM_ModelMeshCompos)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// three.js under node: the script times its own builds; its time per build is this run's iteration time.
void BM_ThreeTextGeometry(benchmark::State& State)
{
  const int chars = static_cast<int>(State.range(0));
  const std::string cmd = std::string("node '") + VXM_BENCH_SOURCE_DIR + "/tools/node/bench_three_text.mjs' '" +
                          kFontDir + "/DejaVuSans.ttf' " + std::to_string(chars) + " 5 2>&1";
  for (auto _ : State) {
    std::FILE* p = popen(cmd.c_str(), "r");
    char line[512] = {0};
    const bool read = p && std::fgets(line, sizeof line, p);
    if (p)
      pclose(p);
    double seconds = 0.0, triangles = 0.0;
    if (!read || std::sscanf(line, "{\"seconds\":%lf,\"triangles\":%lf", &seconds, &triangles) != 2) {
      State.SkipWithError(("node gave no timing (run tools/deps.sh): " + std::string(line)).c_str());
      return;
    }
    State.SetIterationTime(seconds);
    State.counters["triangles"] = triangles;
    g_Triangles["three " + std::to_string(chars)] = triangles;
  }
}
BENCHMARK(BM_ThreeTextGeometry)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration for the closing lines.
class Reporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& Runs) override
  {
    for (const Run& r : Runs)
      if (!r.error_occurred && r.iterations > 0)
        g_Seconds[r.benchmark_name()] = r.GetAdjustedRealTime() / 1e3; // milliseconds to seconds
    ConsoleReporter::ReportRuns(Runs);
  }
};
} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto at = [](const char* Name) {
    auto it = g_Seconds.find(Name);
    return it == g_Seconds.end() ? 0.0 : it->second;
  };
  const double model1k = at("BM_ModelMeshCompos/1000"),
               three1k = at("BM_ThreeTextGeometry/1000/iterations:1/manual_time");
  if (model1k > 0 && three1k > 0)
    std::printf("1,000 characters: three.js TextGeometry %.1f ms (%.0f triangles), model %.2f ms (%.0f triangles): "
                "%.1f times faster\n",
                three1k * 1e3, g_Triangles["three 1000"], model1k * 1e3, g_Triangles["model 1000"], three1k / model1k);
  const double m100 = at("BM_ModelMeshCompos/100"), m10k = at("BM_ModelMeshCompos/10000");
  if (m100 > 0 && m10k > 0)
    std::printf("time per character at 10,000 characters / at 100: %.3f\n", (m10k / 10000) / (m100 / 100));
  return 0;
}
