// Font models built through GetMeshCompos: a bevelled text in DejaVu Sans at 48 pixels (extrusion 10, bevel
// width 2 and depth 1.5 in the same units, 7.5 curve steps per radian, which cuts DejaVu's curves into about as
// many segments as three.js's curveSegments 5), at 100, 1,000 and 10,000 characters; beside it three.js's
// TextGeometry of the same 1,000 characters from the same font file (curveSegments 5, depth 10, bevelThickness 2,
// bevelSize 1.5, bevelSegments 1), run under node by tools/node/bench_three_text.mjs.
// Two timings of each side:
// - a warm rebuild: the model is made once (its first build fills the font's glyph cache) and the engine's pool
//   is filled by one build before the timing; each iteration builds the mesh in a pool frame of that pool.
//   three.js builds from a font it has already parsed.
// - from the font file to the first mesh: each iteration times a new font supplier and model supplier set up
//   (FreeType started), the model string's request (the font file read and opened, the model parsed and built
//   once) and its first GetMeshCompos, as the engine takes a new model. three.js times the same stages: the
//   file read, its parse by the TTF loader into a Font, one build. Both sides run warm: the engine's pools have
//   been filled and node has compiled the script's code (node's very first run in its process is shown beside).
// The closing lines give the time ratios and the triangle counts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include <unistd.h>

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

// Errors to stderr; the notes of every font load (one per iteration of the first-mesh timing) are dropped.
class ErrorsToStderr : public vxm_CUtilMsgHandlerStderr {
public:
  void Report(int Level, const vxm_CUtilMsg& Msg) override
  {
    if (Level >= 2)
      vxm_CUtilMsgHandlerStderr::Report(Level, Msg);
  }
};

// The engine's side: environment, suppliers, and the usage atom of the models.
struct Engine {
  vxm_CUtilPtr<vxm_CUtilMsgHandler> Handler{new ErrorsToStderr()};
  vxm_CUtilPtr<vxm_CUtilAtomMgr> Atoms{new vxm_CUtilAtomMgr()};
  vxm_CUtilPtr<vxm_CCompRegistry> Registry{new vxm_CCompRegistry()};
  vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> Models;
  vxm_CUtilPtr<vxm_CUtilAtom> Draw = Atoms->GetAtom("draw");

  Engine()
  {
    vxm_CUtilPtr<vxm_CCompResMgr> resMgr(new vxm_CCompResMgr(Handler, kFontDir));
    Registry->Add("env", new vxm_CCompEnv(resMgr, new vxm_CUtilMemPool(), Atoms));
    NewSuppliers();
  }
  // A font supplier (FreeType started, no font loaded) and a model supplier of its fonts; call DropSuppliers
  // first to replace them.
  void NewSuppliers()
  {
    vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> fonts(new vxm_CEngFontStdVecFontSuppl());
    vxm_CUtilQlbChunk chunk;
    chunk.Add("env", "env", "bench");
    fonts->SetupInit(Handler, "", Registry, &chunk);
    Registry->Add("fonts", fonts);
    chunk.Add("font_suppl", "fonts", "bench");
    Models = new vxm_CEngFontStdModelSuppl();
    Models->SetupInit(Handler, "", Registry, &chunk);
  }
  // Lets go of both suppliers, and of their fonts with them.
  void DropSuppliers()
  {
    Models = nullptr;
    Registry->Add("fonts", nullptr);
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

// From the font file to the first mesh: new suppliers for each iteration, so that the font is read and opened
// anew; their setup, the request of the model and its first mesh are timed, the end of the previous ones is not.
// The engine's pools are filled by a first request outside the timing, as a running engine's are (three.js
// likewise runs warmed up): otherwise the kernel's first touch of their pages would take most of the time.
void BM_ModelFirstMesh(benchmark::State& State)
{
  const int chars = static_cast<int>(State.range(0));
  Engine engine;
  vxm_CUtilMemPool pool;
  int triangles = 0;
  // The model that Models gives for Chars characters, after its first mesh, whose triangles are counted.
  auto firstMesh = [&]() {
    vxm_CUtilPtr<vxm_CEngModel> model = engine.Model(chars);
    if (model) {
      vxm_CUtilMemPoolFrm frm(&pool);
      vxm_CEngMeshCompos compos;
      model->GetMeshCompos(0, 0, &pool, engine.Draw, 0, 0, 0.0f, 0.0f, true, compos);
      benchmark::DoNotOptimize(compos.MeshData);
      triangles = compos.MeshData ? compos.MeshData->Topol.IdxCnt / 3 : 0;
    }
    return model;
  };
  vxm_CUtilPtr<vxm_CEngModel> model = firstMesh();
  if (!model) {
    State.SkipWithError("no model");
    return;
  }
  for (auto _ : State) {
    model = nullptr;
    engine.DropSuppliers();
    const auto start = std::chrono::steady_clock::now();
    engine.NewSuppliers();
    model = firstMesh();
    State.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  State.counters["triangles"] = triangles;
}
BENCHMARK(BM_ModelFirstMesh)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// three.js under node: the script times its own builds (see its head); one run of it serves both timings.
struct ThreeRun {
  bool Done = false;
  std::string Error; // empty when the run gave its figures
  double Seconds = 0, Triangles = 0, FileSeconds = 0, ParseSeconds = 0, FirstSeconds = 0; // seconds, triangles
};

// The number after "\"Key\":" in Line, or false.
bool JsonNumber(const char* Line, const char* Key, double& Val)
{
  const std::string tag = std::string("\"") + Key + "\":";
  const char* at = std::strstr(Line, tag.c_str());
  return at && std::sscanf(at + tag.size(), "%lf", &Val) == 1;
}

const ThreeRun& RunThree(int Chars)
{
  static std::map<int, ThreeRun> runs;
  ThreeRun& run = runs[Chars];
  if (run.Done)
    return run;
  run.Done = true;
  const std::string cmd = std::string("node '") + VXM_BENCH_SOURCE_DIR + "/tools/node/bench_three_text.mjs' '" +
                          kFontDir + "/DejaVuSans.ttf' " + std::to_string(Chars) + " 5 2>&1";
  std::FILE* p = popen(cmd.c_str(), "r");
  char line[1024] = {0};
  const bool read = p && std::fgets(line, sizeof line, p);
  if (p)
    pclose(p);
  if (!read || !JsonNumber(line, "seconds", run.Seconds) || !JsonNumber(line, "triangles", run.Triangles) ||
      !JsonNumber(line, "file_seconds", run.FileSeconds) || !JsonNumber(line, "parse_seconds", run.ParseSeconds) ||
      !JsonNumber(line, "process_first_seconds", run.FirstSeconds))
    run.Error = "node gave no timing (run tools/deps.sh): " + std::string(line);
  return run;
}

// One of the script's timings as the iteration time of State; null when node gave none.
const ThreeRun* TimeThree(benchmark::State& State, double ThreeRun::*Seconds)
{
  const ThreeRun& run = RunThree(static_cast<int>(State.range(0)));
  for (auto _ : State) {
    if (!run.Error.empty()) {
      State.SkipWithError(run.Error.c_str());
      return nullptr;
    }
    State.SetIterationTime(run.*Seconds);
  }
  return &run;
}

// A build from a font already parsed.
void BM_ThreeTextGeometry(benchmark::State& State)
{
  if (const ThreeRun* run = TimeThree(State, &ThreeRun::Seconds)) {
    State.counters["triangles"] = run->Triangles;
    g_Triangles["three " + std::to_string(State.range(0))] = run->Triangles;
  }
}
BENCHMARK(BM_ThreeTextGeometry)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// From the font file to the geometry: read, parsed into a Font, one build.
void BM_ThreeFromFile(benchmark::State& State)
{
  if (const ThreeRun* run = TimeThree(State, &ThreeRun::FileSeconds)) {
    State.counters["parse_ms"] = run->ParseSeconds * 1e3;
    State.counters["process_first_ms"] = run->FirstSeconds * 1e3;
  }
}
BENCHMARK(BM_ThreeFromFile)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration for the closing lines.
class Reporter : public benchmark::ConsoleReporter {
public:
  // In colour only on a terminal, so that piped output reads as text.
  Reporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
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
  const double first1k = at("BM_ModelFirstMesh/1000/manual_time"),
               threeFile1k = at("BM_ThreeFromFile/1000/iterations:1/manual_time");
  if (first1k > 0 && threeFile1k > 0)
    std::printf("1,000 characters from the font file (font read and parsed on both sides, both warm): three.js "
                "TTFLoader and TextGeometry %.1f ms (parse %.1f ms), suppliers, model string and first mesh %.2f ms: "
                "%.1f times faster\n",
                threeFile1k * 1e3, RunThree(1000).ParseSeconds * 1e3, first1k * 1e3, threeFile1k / first1k);
  const double m100 = at("BM_ModelMeshCompos/100"), m10k = at("BM_ModelMeshCompos/10000");
  if (m100 > 0 && m10k > 0)
    std::printf("time per character at 10,000 characters / at 100: %.3f\n", (m10k / 10000) / (m100 / 100));
  return 0;
}
