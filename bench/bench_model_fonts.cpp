// Font models of many elements: what the element fonts cost. One-letter elements in DejaVu Sans at 48 pixels
// (3 curve steps per radian, extrusion 4, no bevel), side by side:
// - SameFont/N: N elements of one font identifier, from the model string to the model (peak resident memory of a
//   child process that makes the model, and the time of one request);
// - DistinctSizes/N: N elements at the sizes 1 to N, N distinct identifiers (peak memory, time, and the reports of
//   the bound on a model's distinct fonts);
// - Touched/N: N elements of one font identifier whose font file is reported changed: the time from the change to
//   the rebuilt model (the font reloads, then every model on it builds again).
// The peak is ru_maxrss of a forked child that starts from the benchmark's own pages, so it includes them; the
// figure of the process before the child is printed as "base_MB".
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "eng/font/std/eng_font_std_model.h"
#include "eng/font/std/eng_font_std_modelsuppl.h"
#include "eng/font/std/eng_font_std_vecsuppl.h"
#include "vexmora_comp/comp_env.h"
#include "vexmora_util/util_msghandler.h"
#include "vexmora_util/util_qlb.h"

namespace {
const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kVersion = "vexmora_c164x12u";
const char* const kTooManyFonts = "eng/model/special/eng_font_std_model.too_many_fonts";

// The engine's side over a resource folder of its own that holds a copy of DejaVu Sans; reports are recorded.
struct Engine {
  std::string Dir;
  vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> Rec{new vxm_CUtilMsgHandlerRecorder()};
  vxm_CUtilPtr<vxm_CUtilAtomMgr> Atoms{new vxm_CUtilAtomMgr()};
  vxm_CUtilPtr<vxm_CCompRegistry> Registry{new vxm_CCompRegistry()};
  vxm_CUtilPtr<vxm_CCompResMgr> ResMgr;
  vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> Models{new vxm_CEngFontStdModelSuppl()};

  Engine()
  {
    char tmpl[] = "/tmp/bench_model_fonts_XXXXXX";
    Dir = mkdtemp(tmpl) ? tmpl : "/tmp";
    std::filesystem::copy_file(kDejaVuSans, Dir + "/DejaVuSans.ttf", std::filesystem::copy_options::overwrite_existing);
    ResMgr = new vxm_CCompResMgr(Rec, Dir.c_str());
    Registry->Add("env", new vxm_CCompEnv(ResMgr, new vxm_CUtilMemPool(), Atoms));
    vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> fonts(new vxm_CEngFontStdVecFontSuppl());
    vxm_CUtilQlbChunk chunk;
    chunk.Add("env", "env", "bench");
    fonts->SetupInit(Rec, "", Registry, &chunk);
    Registry->Add("fonts", fonts);
    chunk.Add("font_suppl", "fonts", "bench");
    Models->SetupInit(Rec, "", Registry, &chunk);
  }
  ~Engine()
  {
    Registry->Clear();
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }

  // Elems one-letter elements, each 30 units right of the one before; Distinct gives element i the size i + 1.
  static std::string Desc(int Elems, bool Distinct)
  {
    std::string desc = "draw|a,b,c,d,e";
    for (int i = 0; i < Elems; ++i)
      desc += "|DejaVuSans.ttf#" + std::to_string(Distinct ? i + 1 : 48) + ",,3|" + std::to_string(30 * i) +
              ",0,0|1,0,0|0,1,0|0,0,-4|0,0|1,1||" + std::string(1, static_cast<char>('A' + i % 26));
    return desc;
  }
  vxm_CUtilPtr<vxm_CCompObj> Model(const std::string& Desc)
  {
    return Models->SupplObj(Rec, "bench", Desc.c_str(), kVersion);
  }
};

long RssKb()
{
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return use.ru_maxrss;
}

// Peak resident memory in KB of a child that runs Body; -1 when the child fails.
long ChildPeakKb(const std::function<bool()>& Body)
{
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0)
    return -1;
  if (pid == 0)
    _exit(Body() ? 0 : 1);
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return use.ru_maxrss;
}

void Request(benchmark::State& State, bool Distinct)
{
  const int elems = static_cast<int>(State.range(0));
  Engine engine;
  const std::string desc = Engine::Desc(elems, Distinct);
  int bounds = 0;
  const long base = RssKb();
  const long peak = ChildPeakKb([&] { return static_cast<bool>(engine.Model(desc)); });
  for (auto _ : State) {
    engine.Rec->Clear();
    vxm_CUtilPtr<vxm_CCompObj> model = engine.Model(desc);
    benchmark::DoNotOptimize(model.operator->());
    bounds = engine.Rec->CountKey(kTooManyFonts);
    if (!model)
      State.SkipWithError("no model");
  }
  State.counters["base_MB"] = static_cast<double>(base) / 1024.0;
  State.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
  State.counters["bound_reports"] = bounds;
}

void BM_SameFont(benchmark::State& State) { Request(State, false); }
void BM_DistinctSizes(benchmark::State& State) { Request(State, true); }

void BM_Touched(benchmark::State& State)
{
  const int elems = static_cast<int>(State.range(0));
  Engine engine;
  vxm_CUtilPtr<vxm_CCompObj> model = engine.Model(Engine::Desc(elems, false));
  vxm_CEngModel* m = model ? static_cast<vxm_CEngModel*>(model->RttiCast(&vxm_UtilRttiDesc_vxm_CEngModel)) : nullptr;
  if (!m) {
    State.SkipWithError("no model");
    return;
  }
  // Counts the model's own builds after each change.
  struct Counter : vxm_CUtilNotifRecip {
    void HandleNotif() override { ++Told; }
    long Told = 0;
  } builds;
  m->RegisterNotif(&builds);
  for (auto _ : State) {
    engine.Rec->Clear(); // every reload notes that it read the file
    engine.ResMgr->NotifyChanged("DejaVuSans.ttf");
  }
  State.counters["builds_per_change"] = static_cast<double>(builds.Told) / static_cast<double>(State.iterations());
}
} // namespace

BENCHMARK(BM_SameFont)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistinctSizes)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Touched)->Arg(2000)->Unit(benchmark::kMillisecond);
