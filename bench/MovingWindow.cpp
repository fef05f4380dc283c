// The moving-window engine (analysis type 2) on the clumped 8-class map of the
// engine benchmarks (ClusteredMap.h), 1000 x 1000 cells of 30 m, with square
// windows of 21 and 41 cells and a circle of radius 20 cells, for
//   landscape: every landscape metric that needs no property table,
//   all:       every such class and landscape metric,
// with the parallel sweep on one thread and on all (PLX_THREADS, else the
// machine's), and with the window-by-window sweep (the reference) on the
// 200 x 200 cut at the map's top left, beside the parallel sweep on one thread
// over the same cut. The engine runs as a run does (Run): the plan, the sweeps
// and the writing of the grids in the input's format (raw grids, quick to
// write). PROX and CONNECT measure over 10 cells.
//
//   build/bench/plx_bench_MovingWindow [--benchmark_filter=...]
//
// Counters: windows, windows_per_s and ns_per_window_cell over the sweep
// alone (from the pass text to the last row of windows, wall clock), sweep_s,
// sweep_cpu_s (the process's processor time over the sweep: on a busy machine
// the one-thread figures are best read from it), save_s (the grids' files) and
// threads. The map side can be set with PLX_RASTER_SIDE.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include "analysis/engines/CEngine_XMWA.h"
#include "bench/BenchFolder.h"
#include "bench/BenchSession.h"
#include "bench/ClusteredMap.h"
#include "core/CProgressReporter.h"
#include "core/CSession.h"
#include "core/CStencil.h"
#include "core/PlxConstants.h"
#include "core/WorkerThreads.h"
#include "model/IGrd_Batch.h"
#include "model/CModel_CAT.h"
#include "model/IMetrics.h"
#include "core/IModel_CAT.h"
#include "model/IParameter_Metric.h"
#include "model/IScenario.h"
#include "model/PlxIds.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kCellSize = 30;
constexpr int kCutSide = 200;
int g_side = 1000;
fs::path g_dir;

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The engine's real reporter, noting when the first pass's sweep begins (its
// text) and ends (its last row of windows).
class SweepReporter : public plx::CProgressReporter {
 public:
  bool SetRange(std::int32_t a, std::int32_t b) override {
    last_ = b;
    return CProgressReporter::SetRange(a, b);
  }
  bool SetText(const wchar_t* t) override {
    if (std::wstring(t).rfind(L"Processing ", 0) == 0 && !started) {
      started = true;
      start = Clock::now();
      end = start;
      cpuStart = cpuEnd = ProcessCpuSeconds();
    }
    return CProgressReporter::SetText(t);
  }
  bool SetPos(std::int32_t p) override {
    if (started && !ended && p == last_) {
      ended = true;
      end = Clock::now();
      cpuEnd = ProcessCpuSeconds();
    }
    return CProgressReporter::SetPos(p);
  }
  std::atomic<bool> started{false};
  bool ended = false;
  Clock::time_point start, end;
  double cpuStart = 0, cpuEnd = 0;

 private:
  std::int32_t last_ = 0;
};

class TimedXMWA : public plx::CEngine_XMWA {
 public:
  TimedXMWA(std::shared_ptr<plx::IModel_CAT> m, std::int32_t* counter) : CEngine_XMWA(std::move(m), counter) {
    progress = reporter = std::make_shared<SweepReporter>();
  }
  std::shared_ptr<SweepReporter> reporter;
};

// The map's top-left square of `side` cells as a raw 16-bit grid.
fs::path WriteMap(int side, const std::string& name) {
  const fs::path path = g_dir / name;
  std::ofstream out(path, std::ios::binary);
  plxbench::ClusteredMapRows rows(g_side, 4);
  for (int r = 0; r < side; ++r) {
    const std::vector<std::int16_t>& row = rows.Next();
    out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(side) * 2);
  }
  return path;
}

enum Shape { kSquare21, kSquare41, kCircle20 };
enum Metrics { kLandscape, kAll };

struct Case {
  Shape shape;
  Metrics metrics;
  bool windowByWindow;
  bool cut;
  int threads;  // 0: all
};

void SetUpModel(plx::IModel_CAT& model, const Case& c, const fs::path& map, int side) {
  model.SetAnalysisType(plx::ANALYSIS_XMWA);
  auto metrics = model.GetCurrentScenario()->GetMetrics();
  for (std::int32_t id = metrics->FirstId(); id < metrics->EndId(); ++id) {
    auto entry = metrics->GetMetric(id);
    if (!entry || plxbench::NeedsPropertyTable(id)) continue;
    const int level = entry->GetLevel();
    if (level == plx::LEVEL_LANDSCAPE || (level == plx::LEVEL_CLASS && c.metrics == kAll))
      model.SetMetricSelected(id, true);
  }
  using namespace plx::numeric;
  model.SetOption(plx::option::DO_XMWA_CLASS_LEVEL_STATS, c.metrics == kAll);
  model.SetOption(plx::option::DO_XMWA_LANDS_LEVEL_STATS, true);
  model.SetNumeric(pclSEARCH_RADIUS, 10 * kCellSize);
  model.SetNumeric(clTHRESHOLD_DISTANCE, 10 * kCellSize);
  model.SetNumeric(lMAX_CLASS_NUMBER, 20);
  model.SetNumeric(KERNEL_SHAPE_XMWA, c.shape == kCircle20 ? 1 : 0);
  model.SetNumeric(KERNEL_SQUARE_SIDE_XMWA, (c.shape == kSquare21 ? 21 : 41) * kCellSize);
  model.SetNumeric(KERNEL_CIRCLE_RADIUS_XMWA, 20 * kCellSize);
  const std::wstring line = map.wstring() + L", 30.0000, 999, " + std::to_wstring(side) + L", " +
                            std::to_wstring(side) + L", 1, 9999, IDF_16BIT";
  if (model.GetBatch()->AddLine(line, true) != plx::STATUS_OK) std::abort();
}

void RunCase(benchmark::State& state, Case c) {
  std::shared_ptr<plx::IModel_CAT> model = plxbench::StartSession();
  const int side = c.cut ? kCutSide : g_side;
  const fs::path map = g_dir / (c.cut ? "cut.raw" : "map.raw");
  SetUpModel(*model, c, map, side);
  if (c.threads > 0) setenv("PLX_THREADS", std::to_string(c.threads).c_str(), 1);
  else unsetenv("PLX_THREADS");

  const std::int32_t radius = c.shape == kSquare21 ? 10 : 20;
  const plx::CStencil stencil(0, c.shape == kCircle20 ? 1 : 0, radius, 1);
  std::int64_t windowCells = 0;
  for (std::int32_t v : stencil.cells) windowCells += v == 0;
  const std::int64_t windows = static_cast<std::int64_t>(side - 2 * radius) * (side - 2 * radius);

  for (auto _ : state) {
    std::int32_t counter = 0;
    auto engine = std::make_shared<TimedXMWA>(model, &counter);
    engine->SetSweep(c.windowByWindow ? plx::CEngine_XMWA::Sweep::kWindowByWindow
                                      : plx::CEngine_XMWA::Sweep::kParallel);
    const auto begin = Clock::now();
    engine->Run();
    const auto done = Clock::now();
    const SweepReporter& r = *engine->reporter;
    if (!r.ended) {
      state.SkipWithError("the sweep did not finish");
      break;
    }
    const double sweep = std::chrono::duration<double>(r.end - r.start).count();
    state.counters["windows"] = static_cast<double>(windows);
    state.counters["sweep_s"] = sweep;
    state.counters["sweep_cpu_s"] = r.cpuEnd - r.cpuStart;
    state.counters["save_s"] = std::chrono::duration<double>(done - r.end).count();
    state.counters["plan_s"] = std::chrono::duration<double>(r.start - begin).count();
    state.counters["run_s"] = std::chrono::duration<double>(done - begin).count();
    state.counters["windows_per_s"] = static_cast<double>(windows) / sweep;
    state.counters["ns_per_window_cell"] = sweep * 1e9 / (static_cast<double>(windows) * windowCells);
    state.counters["threads"] = plx::WorkerThreadCount();
    for (const auto& entry : fs::directory_iterator(g_dir))
      if (entry.is_directory()) fs::remove_all(entry.path());
  }
  unsetenv("PLX_THREADS");
  plx::SetSession(nullptr);
}

// A stop requested (from another thread, as the run dialog does) two seconds
// into the sweep of every table-free class and landscape metric with the
// 41-cell square on all threads: the time from the request to the end of the
// run (stop_latency_s).
void StopLatency(benchmark::State& state) {
  std::shared_ptr<plx::IModel_CAT> model = plxbench::StartSession();
  SetUpModel(*model, Case{kSquare41, kAll, false, false, 0}, g_dir / "map.raw", g_side);
  unsetenv("PLX_THREADS");
  for (auto _ : state) {
    std::int32_t counter = 0;
    auto engine = std::make_shared<TimedXMWA>(model, &counter);
    Clock::time_point requested;
    std::thread stopper([&] {
      while (!engine->reporter->started) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::this_thread::sleep_for(std::chrono::seconds(2));
      requested = Clock::now();
      engine->reporter->SetState(plx::PROGRESS_CANCEL_REQUESTED);
    });
    engine->Run();
    const auto done = Clock::now();
    stopper.join();
    state.counters["stop_latency_s"] = std::chrono::duration<double>(done - requested).count();
    for (const auto& entry : fs::directory_iterator(g_dir))
      if (entry.is_directory()) fs::remove_all(entry.path());
  }
  plx::SetSession(nullptr);
}

void Register() {
  const struct {
    Shape shape;
    const char* name;
  } shapes[] = {{kSquare21, "square21"}, {kSquare41, "square41"}, {kCircle20, "circle20"}};
  const struct {
    Metrics metrics;
    const char* name;
  } sets[] = {{kLandscape, "landscape"}, {kAll, "all"}};
  for (const auto& m : sets)
    for (const auto& s : shapes) {
      const std::string base = std::string("MovingWindow/") + s.name + "/" + m.name;
      auto add = [&](const std::string& name, Case c) {
        benchmark::RegisterBenchmark(name.c_str(), RunCase, c)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
      };
      add(base + "/parallel/threads:1", Case{s.shape, m.metrics, false, false, 1});
      add(base + "/parallel/threads:all", Case{s.shape, m.metrics, false, false, 0});
      add(base + "/cut200/parallel/threads:1", Case{s.shape, m.metrics, false, true, 1});
      add(base + "/cut200/window-by-window", Case{s.shape, m.metrics, true, true, 1});
    }
  benchmark::RegisterBenchmark("MovingWindow/stop/square41/all/parallel/threads:all", StopLatency)
      ->Unit(benchmark::kSecond)
      ->Iterations(1)
      ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* side = std::getenv("PLX_RASTER_SIDE")) g_side = std::atoi(side);
  plxbench::BenchFolder folder("mw");
  g_dir = folder.path();
  WriteMap(g_side, "map.raw");
  WriteMap(kCutSide, "cut.raw");
  Register();
  plxbench::RunBenchmarks(argc, argv);
  return 0;
}
