// The whole-landscape engine end to end on a generated GeoTIFF of 10^8 cells
// (PLX_RASTER_SIDE sets the side of the square grid, 10000 by default): load,
// preparation, scan, patch-ID grids, the three landscape phases, adjacency and
// every patch, class and landscape metric that needs no property table, then
// the result text files. The engine runs as a run does (CEngine_NSTD::Run);
// its progress texts and log lines mark the phases. Reports wall time per phase
// and the peak resident memory, overall and per phase, as bytes per cell
// beyond the loaded layer. Memory is sampled every 10 ms; work that makes no
// progress call (writing the patch-ID grids, the adjacency table and the
// metric writers) is only recognised when it ends, so its memory counts with
// the phase before it (scan, phase III).
//
// The map (bench/ClusteredMap.h) starts a new class with a probability of
// PLX_NEW_CLASS_PERMILLE per thousand cells (default 4, mean patch size a few
// hundred cells); the number of patches drives the size of the result set,
// which holds every value in memory.
//
//   build-*/bench/plx_bench_EngineNSTD

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "analysis/engines/CEngine_NSTD.h"
#include "analysis/engines/CResultStreamSet.h"
#include "analysis/engines/IResultStore.h"
#include "analysis/engines/IResultsetSTD.h"
#include "bench/ClusteredMap.h"
#include "bench/BenchFolder.h"
#include "bench/NoUI.h"
#include "core/CProgressReporter.h"
#include "core/CIO_ServicesDISK.h"
#include "core/CSession.h"
#include "core/ILog.h"
#include "core/IProgressReporter.h"
#include "core/IUI.h"
#include "core/PlxConstants.h"
#include "files/COutputFileSet.h"
#include "files/IGrd_Batch.h"
#include "model/CModel_CAT.h"
#include "model/IModel_CAT.h"
#include "model/PlxIds.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int g_side = 10000;
int g_newClassPermille = 4;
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
const char* const kPhaseNames[kPhases] = {"idle",    "load",    "prepare", "pid_layer", "scan",    "pid_files",
                                          "phase1",  "phase2",  "phase3",  "adj_metrics", "write_files"};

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
};

using plxbench::NoUI;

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

void BM_EngineNSTD(benchmark::State& state) {
  auto log = std::make_shared<PhaseLog>();
  plx::SetLog(log);
  auto session = plx::CreateSession(std::make_shared<NoUI>(), plx::CreateIOServicesDISK());
  plx::SetSession(session);
  std::shared_ptr<plx::IModel_CAT> model = plx::CreateModel(1);
  session->SetModel(model);
  plxbench::SelectTableFreeMetrics(*model, plx::option::DO_NSTD_PATCH_LEVEL_STATS, plx::option::DO_NSTD_CLASS_LEVEL_STATS,
                                   plx::option::DO_NSTD_LANDS_LEVEL_STATS);
  const std::wstring line = (g_dir / "map.tif").wstring() + L", x, 999, x, x, 1, x, IDF_GeoTIFF";
  if (model->GetBatch()->AddLine(line, true) != plx::STATUS_OK) {
    state.SkipWithError("batch line refused");
    return;
  }
  const double cells = static_cast<double>(g_side) * g_side;
  const double layerBytes = (g_side + 2.0) * (g_side + 2.0) * 4.0;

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
    {
      auto engine = std::make_shared<TimedNSTD>(model, &counter);
      auto sets = engine->Run();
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
      COutputFileSet files((g_dir / "res").wstring());
      if (!files.BackupExisting()) std::abort();
      CResultStreamSet streams = OpenResultStreams(files, false, engine->IsPatchLevel(), engine->IsClassLevel(),
                                                   engine->IsLandscapeLevel(), store->HasAdjacency(counter));
      store->WriteAll(streams, counter);
      for (auto* s : {&streams.adjacency, &streams.patch, &streams.classes, &streams.landscape})
        if ((*s)->is_open()) (*s)->close();
      timeline.Touch();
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
    state.counters["peak_B_per_cell_beyond_layer"] =
        (static_cast<double>(hwmKb - baseKb) * 1024.0 - layerBytes) / cells;
    state.counters["peak_MB"] = static_cast<double>(hwmKb - baseKb) / 1024.0;
    state.counters["layer_MB"] = layerBytes / (1024.0 * 1024.0);
    state.counters["patches"] = static_cast<double>(patchRows);
    state.counters["result_MB"] = static_cast<double>(fs::file_size(g_dir / "res.patch")) / (1024.0 * 1024.0);
  }
  for (const auto& e : log->errors) fprintf(stderr, "error: %ls\n", e.c_str());
  plx::SetSession(nullptr);
}

BENCHMARK(BM_EngineNSTD)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (const char* side = std::getenv("PLX_RASTER_SIDE")) g_side = std::atoi(side);
  if (const char* p = std::getenv("PLX_NEW_CLASS_PERMILLE")) g_newClassPermille = std::atoi(p);
  plxbench::BenchFolder folder("engine");
  g_dir = folder.path();
  plxbench::MakeClusteredRaster(g_dir / "map.tif", g_side, g_newClassPermille);

  plxbench::RunBenchmarks(argc, argv);
  return 0;
}
