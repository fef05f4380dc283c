// The whole-landscape engine end to end, as a user runs it, beside scipy's
// labelling of the same map.
//
// The maps, written as tiled Int16 GeoTIFFs of 30 m cells:
//   clustered:  8 classes and a little background; each cell copies its left
//               or upper neighbour or, with a probability of
//               PLX_NEW_CLASS_PERMILLE per thousand cells (default 50: a mean
//               patch of about 27 cells under the 8-cell rule), starts a new
//               class (ClusteredMap.h);
//   fragmented: Gaussian noise smoothed with sigma 2 and cut at its octiles
//               into 8 classes, about 8.4 cells a patch (FragmentedMap.h), the
//               common case of classified land cover.
// The model: the 8-cell rule, a fixed edge depth of 60 m, a search radius and
// CONNECT threshold of 300 m, and every class and landscape metric that needs
// no property table (contrast and similarity do), alone or together with
// every such patch metric. The run: load, preparation, scan, patch-ID grids,
// the three landscape phases, adjacency and the metric writers
// (CEngine_NSTD::Run), then the result text files as the automatic save
// writes them.
//
// Arguments: side of the square map (2250, 3000, 10000 = 10^8 cells), the
// map (0 clustered, 1 fragmented), the patch level (0 off, 1 on), threads
// (PLX_THREADS; 0 for all the machine's).
// Reported per run: wall time of every phase, of the run and of the result
// files; the processor time (user + system) of the run and of the files; the
// result text written per second; the peak resident memory beyond the loaded
// layer as bytes per cell (overall and per phase) and per patch (overall);
// the patch count; and the time of scipy.ndimage.label once per class on the
// same map (through /usr/bin/python3, bench/label_classes.py), wall and
// processor, with the run's ratios to it (all_per_scipy counts the result
// files in). On a machine others use at the same time, read the one-thread
// runs by run_cpu_per_scipy_cpu. Memory is sampled every 10 ms; work that
// makes no progress call (the patch-ID grids, the adjacency table and the
// metric writers) is recognised when it ends, so its memory counts with the
// phase before it.
//
//   build/bench/plx_bench_EngineNSTD --benchmark_filter='/3000/'
//   build/bench/plx_bench_EngineNSTD --benchmark_filter='side:3000/map:1/'

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "analysis/engines/CEngine_NSTD.h"
#include "analysis/engines/EngineBuilders.h"
#include "analysis/engines/results/IResultStore.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "analysis/engines/results/RunResultFiles.h"
#include "bench/BenchFolder.h"
#include "bench/ClusteredMap.h"
#include "bench/FragmentedMap.h"
#include "bench/NoUI.h"
#include "core/CIO_ServicesDISK.h"
#include "core/CProgressReporter.h"
#include "core/CSession.h"
#include "core/ILog.h"
#include "core/IProgressReporter.h"
#include "core/PlxConstants.h"
#include "core/WorkerThreads.h"
#include "model/IGrd_Batch.h"
#include "model/CModel_CAT.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "files/CreateModel.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int g_newClassPermille = 50;
fs::path g_dir;

std::int64_t ReadStatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string k = key;
  while (std::getline(in, line))
    if (line.rfind(k, 0) == 0) return std::stoll(line.substr(k.size()));
  return 0;
}

// The phases, in run order, with the progress text or log line that starts each.
enum Phase { kIdle, kLoad, kPrepare, kPidLayer, kScan, kPidFiles, kPhase1, kPhase2, kPhase3, kMetrics, kWrite, kPhases };
const char* const kPhaseNames[kPhases] = {"idle",   "load",   "prepare", "pid_layer",   "scan",       "pid_files",
                                          "phase1", "phase2", "phase3",  "adj_metrics", "write_files"};

// Phase bookkeeping shared by the reporter, the log and the memory sampler.
struct Timeline {
  std::mutex mutex;
  std::atomic<int> phase{kIdle};
  Clock::time_point start[kPhases];
  Clock::time_point end[kPhases];
  bool seen[kPhases] = {};
  std::int64_t peakKb[kPhases] = {};
  Clock::time_point lastProgress = Clock::now();

  // Phase p begins at `at`, ending the current one there.
  void Begin(int p, Clock::time_point at) {
    std::lock_guard<std::mutex> lock(mutex);
    const int old = phase.load();
    if (old != kIdle) end[old] = at;
    start[p] = at;
    end[p] = at;
    seen[p] = true;
    phase = p;
  }
  void Enter(int p) { Begin(p, Clock::now()); }
  // A progress call: the current phase lasts at least until now.
  void Touch() {
    std::lock_guard<std::mutex> lock(mutex);
    lastProgress = Clock::now();
    end[phase.load()] = lastProgress;
  }
  // Work without progress calls that started at the last progress call and
  // ends now.
  void Silent(int p) {
    Begin(p, lastProgress);
    Touch();
  }
  void Sample(std::int64_t kb) {
    std::lock_guard<std::mutex> lock(mutex);
    std::int64_t& peak = peakKb[phase.load()];
    if (kb > peak) peak = kb;
  }
  double Seconds(int p) const { return seen[p] ? std::chrono::duration<double>(end[p] - start[p]).count() : 0; }
};

Timeline* g_timeline = nullptr;

class PhaseLog : public plx::ILog {
 public:
  void Add(std::uint32_t level, std::wstring text) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (level <= plx::LOG_ERROR) errors.push_back(text);
    if (!g_timeline) return;
    // After the scanner's last progress call the patch-ID grids are written,
    // the temporary one last; after phase III's last call the adjacency table
    // and the metric writers run until the run's end.
    if (text.rfind(L"temp pid file saved as:", 0) == 0 || text.rfind(L"Failed to write temp pid", 0) == 0)
      g_timeline->Silent(kPidFiles);
    if (text.rfind(L"Run ", 0) == 0 && text.find(L" ended.") != std::wstring::npos) g_timeline->Silent(kMetrics);
  }
  std::vector<std::wstring> errors;

 private:
  std::mutex mutex_;
};

// The engine's real reporter, which moves the timeline on at each progress
// text the engine, scanner and phases set.
class PhaseReporter : public plx::CProgressReporter {
 public:
  bool SetRange(std::int32_t a, std::int32_t b) override {
    g_timeline->Touch();
    return CProgressReporter::SetRange(a, b);
  }
  bool SetPos(std::int32_t p) override {
    g_timeline->Touch();
    return CProgressReporter::SetPos(p);
  }
  bool SetText(const wchar_t* t) override {
    const std::wstring text = t;
    int p = -1;
    if (text == L"Loading dataset.") p = kLoad;
    else if (text == L"Preparing dataset.") p = kPrepare;
    else if (text == L"Analysing dataset.") p = kPidLayer;
    else if (text == L"Scanning landscape for patches.") p = kScan;
    else if (text.rfind(L"Processing landscape: phase I ", 0) == 0) p = kPhase1;
    else if (text.rfind(L"Processing landscape: phase II ", 0) == 0) p = kPhase2;
    else if (text.rfind(L"Processing landscape: phase III ", 0) == 0) p = kPhase3;
    if (p >= 0) g_timeline->Enter(p);
    return CProgressReporter::SetText(t);
  }
};

class TimedNSTD : public plx::CEngine_NSTD {
 public:
  TimedNSTD(std::shared_ptr<plx::IModel_CAT> m, std::int32_t* counter) : CEngine_NSTD(std::move(m), counter) {
    progress = std::make_shared<PhaseReporter>();
  }
};

// The process's processor time so far, user and system.
double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

enum MapKind { kClustered, kFragmented };

fs::path MapPath(int side, int kind) {
  return g_dir / ((kind == kFragmented ? "frag" : "map") + std::to_string(side) + ".tif");
}

// The class map of the given side and kind (written once each).
void MakeRaster(int side, int kind) {
  const fs::path path = MapPath(side, kind);
  if (fs::exists(path)) return;
  if (kind == kFragmented)
    plxbench::MakeFragmentedRaster(path, side);
  else
    plxbench::MakeClusteredRaster(path, side, g_newClassPermille);
}

// scipy's labelling time of the map, once per class (measured once per side).
struct Yardstick {
  double seconds = 0;
  double patches = 0;
  double cpuSeconds = 0;
};

Yardstick ScipyLabelling(int side, int kind) {
  static std::map<std::pair<int, int>, Yardstick> known;
  const auto it = known.find({side, kind});
  if (it != known.end()) return it->second;
  const std::string command =
      "/usr/bin/python3 " PLX_BENCH_SOURCE_DIR "/label_classes.py " + MapPath(side, kind).string() + " 999 8";
  Yardstick y;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    if (std::fscanf(pipe, "SECONDS %lf PATCHES %lf CPU %lf", &y.seconds, &y.patches, &y.cpuSeconds) != 3)
      y = Yardstick{};
    pclose(pipe);
  }
  known[{side, kind}] = y;
  return y;
}

// Every metric that needs no property table (contrast and similarity need
// theirs), core areas with the fixed edge depth, the patch level on or off.
void SelectTableFreeMetrics(plx::IModel_CAT& model, bool patchLevel) {
  plxbench::SelectTableFreeMetrics(model, plx::option::DO_NSTD_PATCH_LEVEL_STATS,
                                   plx::option::DO_NSTD_CLASS_LEVEL_STATS, plx::option::DO_NSTD_LANDS_LEVEL_STATS);
  for (auto range : {std::make_pair(plx::metric::pCORE, plx::metric::pCAI_LPS),
                     std::make_pair(plx::metric::cTCA, plx::metric::cCAI_CV),
                     std::make_pair(plx::metric::lTCA, plx::metric::lCAI_CV)})
    for (int id = range.first; id <= range.second; ++id) model.SetMetricSelected(id, true);
  if (!patchLevel) {
    for (int id = plx::metric::pLID; id <= plx::metric::pECON_LPS; ++id) model.SetMetricSelected(id, false);
    model.SetOption(plx::option::DO_NSTD_PATCH_LEVEL_STATS, false);
  }
  model.SetOption(plx::option::pclEDGE_DEPTH_FIXED_USE, true);
  model.SetNumeric(plx::numeric::pclEDGE_DEPTH_FIXED_VAL, 60);  // 2 cells
  model.SetNumeric(plx::numeric::NEIGHBORHOOD_RULE, 8);
}

void BM_EngineNSTD(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const int kind = static_cast<int>(state.range(1));
  const bool patchLevel = state.range(2) != 0;
  const int threads = static_cast<int>(state.range(3));
  MakeRaster(side, kind);
  if (threads > 0)
    setenv("PLX_THREADS", std::to_string(threads).c_str(), 1);
  else
    unsetenv("PLX_THREADS");

  auto log = std::make_shared<PhaseLog>();
  plx::SetLog(log);
  auto session = plx::CreateSession(std::make_shared<plxbench::NoUI>(), plx::CreateIOServicesDISK(),
                                    plx::EngineBuilders());
  plx::SetSession(session);
  std::shared_ptr<plx::IModel_CAT> model = plx::CreateModel(1);
  session->SetModel(model);
  SelectTableFreeMetrics(*model, patchLevel);
  const std::wstring line = MapPath(side, kind).wstring() + L", x, 999, x, x, 1, x, IDF_GeoTIFF";
  if (model->GetBatch()->AddLine(line, true) != plx::STATUS_OK) {
    state.SkipWithError("batch line refused");
    return;
  }
  const double cells = static_cast<double>(side) * side;
  const double layerBytes = (side + 2.0) * (side + 2.0) * 4.0;

  for (auto _ : state) {
    Timeline timeline;
    g_timeline = &timeline;
    std::int32_t counter = 0;
    const std::int64_t baseKb = ReadStatusKb("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";  // peak := current
    std::atomic<bool> sampling{true};
    std::thread sampler([&] {
      while (sampling) {
        timeline.Sample(ReadStatusKb("VmRSS:"));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });

    std::size_t patchRows = 0;
    double resultBytes = 0;
    const Clock::time_point runStart = Clock::now();
    const double cpuStart = ProcessCpuSeconds();
    Clock::time_point runEnd;
    double cpuRunEnd = 0, cpuEnd = 0;
    {
      auto engine = std::make_shared<TimedNSTD>(model, &counter);
      auto sets = engine->Run();
      runEnd = Clock::now();
      cpuRunEnd = ProcessCpuSeconds();
      timeline.Enter(kWrite);
      if (sets.size() != 1) {
        sampling = false;
        sampler.join();
        state.SkipWithError("the run yielded no result set");
        return;
      }
      patchRows = sets[0]->GetPatchClassMap().size();
      auto store = plx::CreateResultStore();
      store->AddAll(sets);
      if (!plx::SaveRunResultFiles(*store, counter, (g_dir / "res").wstring())) std::abort();
      timeline.Touch();
      cpuEnd = ProcessCpuSeconds();
      for (const wchar_t* ext : {L"adj", L"patch", L"class", L"land"}) {
        const fs::path file = g_dir / (L"res." + std::wstring(ext));
        std::error_code ec;
        if (fs::exists(file, ec)) resultBytes += static_cast<double>(fs::file_size(file, ec));
      }
      // Next time the names are free again: no backups pile up.
      for (const auto& entry : fs::directory_iterator(g_dir))
        if (entry.path().filename().string().rfind("res.", 0) == 0) fs::remove(entry.path());
    }
    sampling = false;
    sampler.join();
    g_timeline = nullptr;

    const std::int64_t hwmKb = ReadStatusKb("VmHWM:");
    for (int p = kLoad; p < kPhases; ++p) {
      state.counters[std::string(kPhaseNames[p]) + "_s"] = timeline.Seconds(p);
      if (timeline.peakKb[p] > 0)
        state.counters[std::string(kPhaseNames[p]) + "_B_per_cell"] =
            (static_cast<double>(timeline.peakKb[p] - baseKb) * 1024.0 - layerBytes) / cells;
    }
    const double runSeconds = std::chrono::duration<double>(runEnd - runStart).count();
    const double analysisSeconds = runSeconds - timeline.Seconds(kLoad);
    const Yardstick scipy = ScipyLabelling(side, kind);
    state.counters["threads"] = plx::WorkerThreadCount();
    state.counters["run_s"] = runSeconds;
    state.counters["analysis_s"] = analysisSeconds;
    state.counters["scipy_label_s"] = scipy.seconds;
    state.counters["analysis_per_scipy"] = scipy.seconds > 0 ? analysisSeconds / scipy.seconds : 0;
    state.counters["run_per_scipy"] = scipy.seconds > 0 ? runSeconds / scipy.seconds : 0;
    state.counters["run_cpu_s"] = cpuRunEnd - cpuStart;
    state.counters["scipy_label_cpu_s"] = scipy.cpuSeconds;
    // Processor time beside processor time: the ratio a busy machine leaves
    // nearly alone (on one thread; on several it adds the threads' time up).
    state.counters["run_cpu_per_scipy_cpu"] = scipy.cpuSeconds > 0 ? (cpuRunEnd - cpuStart) / scipy.cpuSeconds : 0;
    state.counters["write_cpu_s"] = cpuEnd - cpuRunEnd;
    // Run and result files together: what a user waits for.
    state.counters["all_per_scipy"] =
        scipy.seconds > 0 ? (runSeconds + timeline.Seconds(kWrite)) / scipy.seconds : 0;
    state.counters["write_MB_per_s"] =
        timeline.Seconds(kWrite) > 0 ? resultBytes / 1e6 / timeline.Seconds(kWrite) : 0;
    state.counters["result_MB"] = resultBytes / 1e6;
    state.counters["peak_B_per_cell_beyond_layer"] =
        (static_cast<double>(hwmKb - baseKb) * 1024.0 - layerBytes) / cells;
    state.counters["peak_MB"] = static_cast<double>(hwmKb - baseKb) / 1024.0;
    if (scipy.patches > 0)
      state.counters["peak_B_per_patch_beyond_layer"] =
          (static_cast<double>(hwmKb - baseKb) * 1024.0 - layerBytes) / scipy.patches;
    if (patchLevel) state.counters["patch_rows"] = static_cast<double>(patchRows);
    state.counters["scipy_patches"] = scipy.patches;
    state.counters["mean_patch_cells"] = scipy.patches > 0 ? cells / scipy.patches : 0;
  }
  for (const auto& e : log->errors) fprintf(stderr, "error: %ls\n", e.c_str());
  plx::SetSession(nullptr);
  plx::SetLog(nullptr);
}

BENCHMARK(BM_EngineNSTD)
    ->ArgNames({"side", "map", "patch", "threads"})
    ->ArgsProduct({{2250, 3000, 10000}, {kClustered, kFragmented}, {0, 1}, {1, 2, 4, 0}})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (const char* p = std::getenv("PLX_NEW_CLASS_PERMILLE")) g_newClassPermille = std::atoi(p);
  plxbench::BenchFolder folder("engine");
  g_dir = folder.path();
  plxbench::RunBenchmarks(argc, argv);
  return 0;
}
