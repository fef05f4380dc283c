// How long a run takes to end after a stop is requested, in the phases that
// take long on large maps, as the run dialog's Cancel would request it: the
// run goes on its own thread, the benchmark waits for the phase's progress
// text, lets the phase work for a while, requests the stop and times the run
// to its end.
//
//   MovingWindowPlan       type 2 on a 2000 x 2000 map, 34 output grids
//                          (the 8 classes of four class metrics and two
//                          landscape metrics): the grids being made
//   MovingWindowSweep      type 2 on the same map, a square window of 1001
//                          cells: the windows being analysed
//   Kernels/<metric>/bw:<cells>  type 9 on the same map: conductance with
//                          kernels of a few thousand cells (bandwidth 72
//                          cells), diversity with kernels of 20 km (666
//                          cells of 30 m)
//   HugeBandwidth/bw:<m>   type 9, diversity, on a 700 x 700 map: a bandwidth
//                          of 1e9 m and one of 30 km, which reaches across
//                          the map (990 cells of 30 m): each kernel covers
//                          the map
//   LoadTextGrid           type 1 on a 5000 x 5000 text grid: the load
//   RefusedWindows/<type>  types 6 and 7 on a 2000 x 3000 text grid of 30 m
//                          cells with a nodata cell every 50 rows and
//                          columns: every circle of 1500 m (radius 50 cells)
//                          holds nodata, so each draw cuts a whole window and
//                          refuses it; the stop comes a second after the
//                          drawing first reports its attempts
//   TemporaryPatchIdGrid/<format>/after:<ms>  type 1 on a 10000 x 10000
//                          GeoTIFF (10^8 cells, made on first use) and on the
//                          5000 x 5000 text grid: the stop is requested
//                          <ms> after the run begins to write the temporary
//                          patch-ID grid of the raster (0: as it begins),
//                          which the stop drops
//
// Counters: stop_delay_s, the time from the request to the run's end (what a
// user waits for), and before_stop_s, from the start of the run to the
// request. HugeBandwidth also counts the kernels done before the stop (as
// the run reported them, by blocks of 256 on each thread) and the processor
// time per kernel (cpu_ms_per_kernel). PLX_THREADS sets the run's threads.
//
//   build/bench/plx_bench_StopDelay [--benchmark_filter=...]

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "analysis/engines/CEngine_BASE.h"
#include "bench/BenchFolder.h"
#include "bench/BenchSession.h"
#include "bench/ClusteredMap.h"
#include "bench/NoUI.h"
#include "analysis/engines/EngineBuilders.h"
#include "core/CIO_ServicesDISK.h"
#include "core/CProgressReporter.h"
#include "core/CSession.h"
#include "core/IIO_Services.h"
#include "core/ISession.h"
#include "core/IModel_CAT.h"
#include "core/PlxConstants.h"
#include "model/IGrd_Batch.h"
#include "model/PlxIds.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path g_dir;

// User and system time of all the process's threads so far.
double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Tells when a text holding `step` is first set, and the last position set
// after it.
class StepWatch : public plx::CProgressReporter {
 public:
  explicit StepWatch(std::wstring step) : step_(std::move(step)) {}
  bool SetText(const wchar_t* text) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!seen_ && std::wstring(text).find(step_) != std::wstring::npos) {
        seen_ = true;
        seenAt = Clock::now();
      }
    }
    changed_.notify_all();
    return CProgressReporter::SetText(text);
  }
  bool SetPos(std::int32_t position) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (seen_) lastPosition_ = position;
    }
    return CProgressReporter::SetPos(position);
  }
  // Waits for the step, or for the run's end (`done`); true for the step.
  bool WaitForStep(const bool& done, std::mutex& doneMutex) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      if (seen_) return true;
      {
        std::lock_guard<std::mutex> d(doneMutex);
        if (done) return false;
      }
      changed_.wait_for(lock, std::chrono::milliseconds(20));
    }
  }
  std::int32_t LastPosition() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastPosition_;
  }
  Clock::time_point seenAt;

 private:
  std::wstring step_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool seen_ = false;
  std::int32_t lastPosition_ = 0;
};

struct StopCase {
  int type;
  const fs::path* map;
  const wchar_t* line;  // the batch line after the path
  std::vector<std::int32_t> metrics;
  std::vector<std::int32_t> levels;  // the level options of the metrics
  std::vector<std::pair<std::int32_t, double>> numerics;
  const wchar_t* step;  // a part of the phase's progress text
  int workMs;           // how long the phase works before the stop
  bool countKernels;
};

void RunStopCase(benchmark::State& state, StopCase c) {
  std::shared_ptr<plx::IModel_CAT> model = plxbench::StartSession();
  model->GetBatch()->AddLine(c.map->wstring() + c.line, true);
  model->SetAnalysisType(c.type);
  for (std::int32_t id : c.metrics) model->SetMetricSelected(id, true);
  for (const auto& [id, value] : c.numerics) model->SetNumeric(id, value);
  model->SetOption(plx::option::xUSE_SOURCE_PROBABILITY_NONE, true);
  for (std::int32_t option : c.levels) model->SetOption(option, true);
  for (auto _ : state) {
    std::shared_ptr<plx::IPLX_Engine> engine = plx::GetSession()->GetEngineFactory().CreateEngine();
    auto* base = dynamic_cast<plx::CEngine_BASE*>(engine.get());
    if (!base) {
      state.SkipWithError("no engine for the type");
      break;
    }
    auto watch = std::make_shared<StepWatch>(c.step);
    base->SetProgressReporter(watch);
    bool done = false;
    std::mutex doneMutex;
    Clock::time_point end;
    const Clock::time_point start = Clock::now();
    std::thread run([&] {
      engine->Run();
      std::lock_guard<std::mutex> lock(doneMutex);
      end = Clock::now();
      done = true;
    });
    if (!watch->WaitForStep(done, doneMutex)) {
      run.join();
      state.SkipWithError("the run never reached the step");
      break;
    }
    const double cpuAtStep = ProcessCpuSeconds();
    std::this_thread::sleep_until(watch->seenAt + std::chrono::milliseconds(c.workMs));
    const std::int32_t kernels = watch->LastPosition();
    const double cpu = ProcessCpuSeconds() - cpuAtStep;
    const Clock::time_point requested = Clock::now();
    watch->SetState(plx::PROGRESS_CANCEL_REQUESTED);
    run.join();
    if (end < requested) {
      state.SkipWithError("the phase ended before the stop was requested");
      break;
    }
    const double delay = std::chrono::duration<double>(end - requested).count();
    state.SetIterationTime(delay);
    state.counters["stop_delay_s"] = delay;
    state.counters["before_stop_s"] = std::chrono::duration<double>(requested - start).count();
    if (c.countKernels) {
      state.counters["kernels"] = kernels;
      state.counters["cpu_ms_per_kernel"] = kernels > 0 ? cpu * 1e3 / kernels : 0.0;
    }
  }
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(c.map->parent_path(), ec))
    if (entry.path() != *c.map) fs::remove_all(entry.path(), ec);
  plx::SetSession(nullptr);
}

// The disk's I/O services, which tell when the run begins to write a grid
// whose path holds `part`.
class SaveWatch : public plx::IIO_Services {
 public:
  SaveWatch(std::shared_ptr<plx::IIO_Services> disk, std::wstring part) : disk_(std::move(disk)), part_(std::move(part)) {}

  // Waits for that save to begin, or for the run's end (`done`); true for
  // the save.
  bool WaitForSave(const bool& done, std::mutex& doneMutex) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      if (seen_) return true;
      {
        std::lock_guard<std::mutex> d(doneMutex);
        if (done) return false;
      }
      changed_.wait_for(lock, std::chrono::milliseconds(20));
    }
  }
  Clock::time_point seenAt;

  std::wstring MakeUniqueFileName(const std::wstring& path, const std::wstring& pattern,
                                  const plx::ILayer_INFO<int>* info) override {
    return disk_->MakeUniqueFileName(path, pattern, info);
  }
  std::shared_ptr<plx::ILayer_INT32> LoadLayer(std::shared_ptr<plx::ILayer_INFO<int>> info) override {
    return disk_->LoadLayer(std::move(info));
  }
  MessageList LayerRefusals(const plx::ILayer_INFO<int>& info) override { return disk_->LayerRefusals(info); }
  std::wstring GridMapMismatch(const plx::ILayer_INFO<int>& grid, const plx::ILayer_INFO<int>& map) override {
    return disk_->GridMapMismatch(grid, map);
  }
  int SaveLayerINT32(std::shared_ptr<plx::ILayer_INT32> layer, const std::wstring& path) override {
    if (path.find(part_) != std::wstring::npos) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        seen_ = true;
        seenAt = Clock::now();
      }
      changed_.notify_all();
    }
    return disk_->SaveLayerINT32(std::move(layer), path);
  }
  int SaveLayerFLT32(std::shared_ptr<plx::ILayer_FLT32> layer, const std::wstring& path) override {
    return disk_->SaveLayerFLT32(std::move(layer), path);
  }
  std::shared_ptr<plx::ILayer_INT32> CreateLayerINT32(std::shared_ptr<plx::ILayer_INFO<int>> info) override {
    return disk_->CreateLayerINT32(std::move(info));
  }
  std::shared_ptr<plx::ILayer_FLT32> CreateLayerFLT32(std::shared_ptr<plx::ILayer_INFO<float>> info) override {
    return disk_->CreateLayerFLT32(std::move(info));
  }
  std::shared_ptr<plx::ILayer_FLT32> CreateLayerFLT32Like(const plx::ILayer_INFO<int>& info) override {
    return disk_->CreateLayerFLT32Like(info);
  }
  std::shared_ptr<plx::ILayer_FLT32> CreateLayerFLT32Like(std::shared_ptr<plx::ILayer_INFO<int>> info) override {
    return disk_->CreateLayerFLT32Like(std::move(info));
  }
  std::shared_ptr<plx_io::IInputPallette_INT32> GetInputPalletteINT32() override {
    return disk_->GetInputPalletteINT32();
  }
  std::shared_ptr<plx_io::IInputPallette_FLT32> GetInputPalletteFLT32() override {
    return disk_->GetInputPalletteFLT32();
  }

 private:
  std::shared_ptr<plx::IIO_Services> disk_;
  std::wstring part_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool seen_ = false;
};

// The whole-landscape run stopped while it writes the raster's temporary
// patch-ID grid, `afterMs` after the write began. The map is made by
// `make` on first use.
void RunTempGridStop(benchmark::State& state, const fs::path* map, const wchar_t* line, int afterMs,
                     void (*make)(const fs::path&)) {
  static std::vector<fs::path> made;
  if (std::find(made.begin(), made.end(), *map) == made.end()) {
    make(*map);
    made.push_back(*map);
  }
  // A temporary folder of the benchmark's own, which shows what a stop left.
  const fs::path tmp = g_dir / "tmp";
  fs::create_directories(tmp);
  setenv("TMPDIR", tmp.c_str(), 1);
  plx::SetLog(std::make_shared<plxbench::ErrorLog>());
  auto watch = std::make_shared<SaveWatch>(plx::CreateIOServicesDISK(), L"~pid_tmp");
  auto session = plx::CreateSession(std::make_shared<plxbench::NoUI>(), watch, plx::EngineBuilders());
  plx::SetSession(session);
  std::shared_ptr<plx::IModel_CAT> model = plx::CreateModel(1);
  session->SetModel(model);
  model->GetBatch()->AddLine(map->wstring() + line, true);
  model->SetAnalysisType(plx::ANALYSIS_NSTD);
  model->SetMetricSelected(plx::metric::lTA, true);
  model->SetOption(plx::option::DO_NSTD_LANDS_LEVEL_STATS, true);
  for (auto _ : state) {
    std::shared_ptr<plx::IPLX_Engine> engine = session->GetEngineFactory().CreateEngine();
    auto* base = dynamic_cast<plx::CEngine_BASE*>(engine.get());
    auto reporter = std::make_shared<plx::CProgressReporter>();
    base->SetProgressReporter(reporter);
    bool done = false;
    std::mutex doneMutex;
    Clock::time_point end;
    const Clock::time_point start = Clock::now();
    std::thread run([&] {
      engine->Run();
      std::lock_guard<std::mutex> lock(doneMutex);
      end = Clock::now();
      done = true;
    });
    if (!watch->WaitForSave(done, doneMutex)) {
      run.join();
      state.SkipWithError("the run never wrote its temporary grid");
      break;
    }
    std::this_thread::sleep_until(watch->seenAt + std::chrono::milliseconds(afterMs));
    const Clock::time_point requested = Clock::now();
    reporter->SetState(plx::PROGRESS_CANCEL_REQUESTED);
    run.join();
    if (end < requested) {
      state.SkipWithError("the run ended before the stop was requested");
      break;
    }
    const double delay = std::chrono::duration<double>(end - requested).count();
    state.SetIterationTime(delay);
    state.counters["stop_delay_s"] = delay;
    state.counters["before_stop_s"] = std::chrono::duration<double>(requested - start).count();
    state.counters["temporary_files_left"] =
        static_cast<double>(std::distance(fs::directory_iterator(tmp), fs::directory_iterator()));
  }
  plx::SetSession(nullptr);
}

// A text grid of side x side cells of the clustered map.
void WriteTextGrid(const fs::path& path, int side) {
  plxbench::ClusteredMapRows rows(side, 4);
  std::ofstream out(path);
  for (int r = 0; r < side; ++r) {
    for (std::int16_t v : rows.Next()) out << v << ' ';
    out << '\n';
  }
}

// A text grid of rows x cols cells of classes 1 to 4 in bands, with a nodata
// cell (9999) every `spacing` rows and columns.
void WriteHoledTextGrid(const fs::path& path, int rows, int cols, int spacing) {
  std::ofstream out(path);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c)
      out << (r % spacing == 0 && c % spacing == 0 ? 9999 : 1 + (r / 7 + c / 11) % 4) << ' ';
    out << '\n';
  }
}

void Register() {
  using namespace plx::metric;
  namespace numeric = plx::numeric;
  static const fs::path large = g_dir / "large" / "map.tif";
  static const fs::path small = g_dir / "small" / "map.tif";
  static const fs::path text = g_dir / "text" / "map.asc";
  static const fs::path huge = g_dir / "huge" / "map.tif";
  static const fs::path holed = g_dir / "holed" / "map.asc";
  for (const fs::path* p : {&large, &small, &text, &huge, &holed}) fs::create_directories(p->parent_path());
  plxbench::MakeClusteredRaster(large, 2000, 4);
  plxbench::MakeClusteredRaster(small, 700, 4);
  WriteTextGrid(text, 5000);
  WriteHoledTextGrid(holed, 2000, 3000, 50);

  const std::vector<std::int32_t> windowMetrics = {cCA, cPLAND, cNP, cED, lTA, lNP};
  namespace option = plx::option;
  const wchar_t* tif = L", x, 999, x, x, 1, x, IDF_GeoTIFF";
  const std::vector<std::int32_t> window = {option::DO_XMWA_CLASS_LEVEL_STATS, option::DO_XMWA_LANDS_LEVEL_STATS};
  const std::vector<std::int32_t> cells = {option::DO_XMWK_CELL_LEVEL_STATS};
  const std::vector<std::pair<const char*, StopCase>> cases = {
      {"MovingWindowPlan",
       {2, &large, tif, windowMetrics, window, {{numeric::KERNEL_SQUARE_SIDE_XMWA, 330}}, L"output grids", 1500,
        false}},
      {"MovingWindowSweep",
       {2, &large, tif, {lTA, lSHDI}, {option::DO_XMWA_LANDS_LEVEL_STATS}, {{numeric::KERNEL_SQUARE_SIDE_XMWA, 30030}},
        L"windows (pass", 3000, false}},
      {"Kernels/conductance/bw:72",
       {9, &large, tif, {xCONDUCTANCE}, cells, {{numeric::UNIPOINTS_BANDWIDTH, 72 * 30}}, L"[conductance]", 3000,
        false}},
      {"Kernels/kdi/bw:666",
       {9, &large, tif, {xKDIVI}, cells, {{numeric::UNIPOINTS_BANDWIDTH, 20000}}, L"[kdi]", 3000, false}},
      {"HugeBandwidth/bw:1e9",
       {9, &small, tif, {xKDIVI}, cells, {{numeric::UNIPOINTS_BANDWIDTH, 1e9}}, L"[kdi]", 90000, true}},
      {"HugeBandwidth/bw:30000",
       {9, &small, tif, {xKDIVI}, cells, {{numeric::UNIPOINTS_BANDWIDTH, 30000}}, L"[kdi]", 30000, true}},
      {"LoadTextGrid",
       {1, &text, L", 30, 999, 5000, 5000, 1, 9999, IDF_ASCII", {lTA}, {option::DO_NSTD_LANDS_LEVEL_STATS}, {},
        L"Loading dataset.", 300, false}},
      {"RefusedWindows/6",
       {6, &holed, L", 30, 999, 2000, 3000, 1, 9999, IDF_ASCII", {lTA}, {option::DO_RWOV_LANDS_LEVEL_STATS},
        {{numeric::KERNEL_SHAPE_RWOV, 1},
         {numeric::KERNEL_CIRCLE_RADIUS_RWOV, 1500},
         {numeric::SAMPLE_COUNT_RWOV, 100000}},
        L"Drawing sample", 1000, false}},
      {"RefusedWindows/7",
       {7, &holed, L", 30, 999, 2000, 3000, 1, 9999, IDF_ASCII", {lTA}, {option::DO_RNOV_LANDS_LEVEL_STATS},
        {{numeric::KERNEL_SHAPE_RNOV, 1},
         {numeric::KERNEL_CIRCLE_RADIUS_RNOV, 1500},
         {numeric::SAMPLE_COUNT_RNOV, 100000}},
        L"Drawing sample", 1000, false}},
  };
  for (const auto& [name, c] : cases)
    benchmark::RegisterBenchmark(name, RunStopCase, c)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
  const auto makeHuge = [](const fs::path& p) { plxbench::MakeClusteredRaster(p, 10000, 4); };
  const auto made = [](const fs::path&) {};
  for (int after : {0, 500, 1500}) {
    benchmark::RegisterBenchmark(("TemporaryPatchIdGrid/GeoTIFF/after:" + std::to_string(after)).c_str(),
                                 RunTempGridStop, &huge, tif, after, +makeHuge)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseManualTime();
    benchmark::RegisterBenchmark(("TemporaryPatchIdGrid/text/after:" + std::to_string(after)).c_str(),
                                 RunTempGridStop, &text, L", 30, 999, 5000, 5000, 1, 9999, IDF_ASCII", after, +made)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseManualTime();
  }
}

}  // namespace

int main(int argc, char** argv) {
  plxbench::BenchFolder folder("stop_delay");
  g_dir = folder.path();
  Register();
  plxbench::RunBenchmarks(argc, argv);
  return 0;
}
