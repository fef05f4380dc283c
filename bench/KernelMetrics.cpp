// The cell-level kernel metrics, run as a run runs them (engine, model,
// loading, preparation, kernels, saving the grids):
//   XMWK/<metric>/bw:<B>/threads:<T>   every class cell of a 2000 x 2000
//        clustered map is a sample; bandwidth B = 10 or 30 cells, standard
//        kernels; one thread and all of the machine's
//   UNIK/conductance/bw:10/threads:<T> samples on the lattice of 10 %
//        intensity over a 10000 x 10000 map (10^8 cells)
// PLX_KERNEL_SIDE and PLX_UNIK_SIDE change the sides. Reported per run: the
// kernels' wall time (from the metric's progress text to its last position,
// kernel_s), the rest of the run (loading, preparation, saving: other_s), the
// number of sample cells, the kernel time per sample, and the processor time
// of all threads (cpu_s), which tells the wall time on free cores when the
// machine is shared.
//
// The map is the engine benchmarks' clustered map (bench/ClusteredMap.h: 8
// classes, patches of a few hundred cells, 30 m cells) as a GeoTIFF, whose
// driver also writes the float grids.
//
//   build-*/bench/plx_bench_KernelMetrics [--benchmark_filter=XMWK/kdi]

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
#include <sys/resource.h>

#include "analysis/engines/kernels/CEngine_UNIK.h"
#include "analysis/engines/kernels/CEngine_XMWK.h"
#include "analysis/engines/EngineBuilders.h"
#include "analysis/engines/IPLX_Engine.h"
#include "model/PlxIds.h"
#include "bench/NoUI.h"
#include "bench/BenchFolder.h"
#include "bench/ClusteredMap.h"
#include "core/CIO_ServicesDISK.h"
#include "core/CProgressReporter.h"
#include "core/CSession.h"
#include "core/ILog.h"
#include "core/PlxConstants.h"
#include "model/IGrd_Batch.h"
#include "model/CModel_CAT.h"
#include "core/IModel_CAT.h"
#include "files/CreateModel.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int g_kernelSide = 2000;
int g_unikSide = 10000;
fs::path g_dir;
constexpr double kCellSize = 30.0;

class ErrorLog : public plx::ILog {
 public:
  void Add(std::uint32_t level, std::wstring text) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (level <= plx::LOG_ERROR) errors.push_back(text);
  }
  std::mutex mutex_;
  std::vector<std::wstring> errors;
};

// Marks the start and end of the kernels: the metric's progress text, and
// the position that reaches the end of its range.
class KernelClock : public plx::CProgressReporter {
 public:
  bool SetText(const wchar_t* text) override {
    if (std::wstring(text).rfind(L"Processing ", 0) == 0) start = Clock::now();
    return CProgressReporter::SetText(text);
  }
  bool SetRange(std::int32_t a, std::int32_t b) override {
    if (start != Clock::time_point{}) range = b;
    return CProgressReporter::SetRange(a, b);
  }
  bool SetPos(std::int32_t p) override {
    if (p == range) end = Clock::now();
    return CProgressReporter::SetPos(p);
  }
  Clock::time_point start{}, end{};
  std::int32_t range = -1;
};

// User and system time of all the process's threads so far.
double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// An engine of the run whose reporter is the kernel clock.
template <typename Engine>
class Timed : public Engine {
 public:
  Timed(std::shared_ptr<plx::IModel_CAT> model, std::int32_t* counter, std::shared_ptr<KernelClock>& clock)
      : Engine(std::move(model), counter) {
    clock = std::make_shared<KernelClock>();
    this->progress = clock;
  }
};

// The map of a type, made at its first use.
const fs::path& MapOf(int type, int& side) {
  static fs::path xmwk, unik;
  side = type == 8 ? g_unikSide : g_kernelSide;
  fs::path& map = type == 8 ? unik : xmwk;
  if (map.empty()) {
    map = g_dir / (type == 8 ? "unik" : "xmwk") / "map.tif";
    plxbench::MakeClusteredRaster(map, side, 4);
  }
  return map;
}

void WriteTable(const fs::path& path, double offDiagonal) {
  std::ofstream out(path);
  out << "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(1, 2, 3, 4, 5, 6, 7, 8, 999)\r\n";
  for (int i = 0; i < 9; ++i) {
    for (int j = 0; j < 9; ++j) out << (j ? ", " : "") << (i == j ? (i == 8 ? 0.0 : 1.0 - offDiagonal) : offDiagonal);
    out << "\r\n";
  }
}

struct KernelCase {
  int type;
  std::int32_t metric;
  double bandwidthCells;
  int threads;
  double percent;
};


void RunKernelCase(benchmark::State& state, KernelCase c) {
  auto log = std::make_shared<ErrorLog>();
  plx::SetLog(log);
  auto session = plx::CreateSession(std::make_shared<plxbench::NoUI>(), plx::CreateIOServicesDISK(),
                                    plx::EngineBuilders());
  plx::SetSession(session);
  std::shared_ptr<plx::IModel_CAT> model = plx::CreateModel(1);
  session->SetModel(model);
  int side = 0;
  const fs::path& map = MapOf(c.type, side);
  const std::wstring line = map.wstring() + L", x, 999, x, x, 1, x, IDF_GeoTIFF";
  model->GetBatch()->AddLine(line, true);
  model->SetAnalysisType(c.type);
  model->SetMetricSelected(c.metric, true);
  model->SetOption(c.type == 8 ? plx::option::DO_UNIK_CELL_LEVEL_STATS : plx::option::DO_XMWK_CELL_LEVEL_STATS, true);
  model->SetOption(plx::option::xUSE_SOURCE_PROBABILITY_NONE, true);
  model->SetNumeric(plx::numeric::UNIPOINTS_BANDWIDTH, c.bandwidthCells * kCellSize);
  model->SetNumeric(plx::numeric::UNIPOINTS_PERCENTAGE, c.percent);
  model->SetString(plx::text::pclTABLE_PATH_SIMILARITY, (g_dir / "similarity.ksq").wstring());
  model->SetString(plx::text::pclTABLE_PATH_EDGE_CONTRAST, (g_dir / "contrast.ksq").wstring());
  setenv("PLX_THREADS", std::to_string(c.threads).c_str(), 1);

  for (auto _ : state) {
    std::int32_t counter = 0;
    std::shared_ptr<KernelClock> clock;
    std::shared_ptr<plx::IPLX_Engine> engine;
    if (c.type == 8) engine = std::make_shared<Timed<plx::CEngine_UNIK>>(model, &counter, clock);
    else engine = std::make_shared<Timed<plx::CEngine_XMWK>>(model, &counter, clock);
    const Clock::time_point start = Clock::now();
    const double cpuStart = ProcessCpuSeconds();
    engine->Run();
    const double cpu = ProcessCpuSeconds() - cpuStart;
    const Clock::time_point end = Clock::now();
    const double total = std::chrono::duration<double>(end - start).count();
    const double kernels = std::chrono::duration<double>(clock->end - clock->start).count();
    state.SetIterationTime(total);
    state.counters["kernel_s"] = kernels;
    state.counters["other_s"] = total - kernels;
    state.counters["cpu_s"] = cpu;  // all threads: the wall time on as many free cores, times their count
    state.counters["samples"] = clock->range;
    state.counters["kernel_us_per_sample"] = clock->range > 0 ? kernels * 1e6 / clock->range : 0.0;
  }
  for (const auto& e : log->errors) fprintf(stderr, "error: %ls\n", e.c_str());
  if (!log->errors.empty()) state.SkipWithError("the run logged errors");
  std::error_code ec;
  fs::remove_all(map.parent_path() / "_out", ec);
  plx::SetSession(nullptr);
}

void Register() {
  const int all = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const struct {
    std::int32_t id;
    const char* name;
  } metrics[] = {{plx::metric::xCONDUCTANCE, "conductance"},
                 {plx::metric::xKSIMI, "ksim"},
                 {plx::metric::xKDIVI, "kdi"},
                 {plx::metric::xKEDI, "kedi"},
                 {plx::metric::xKCWEDI, "kwedi"}};
  for (double bw : {10.0, 30.0})
    for (const auto& m : metrics)
      for (int threads : {all, 1}) {
        const std::string name = std::string("XMWK/") + m.name + "/bw:" + std::to_string(static_cast<int>(bw)) +
                                 "/threads:" + std::to_string(threads);
        benchmark::RegisterBenchmark(name.c_str(), RunKernelCase,
                                     KernelCase{9, m.id, bw, threads, 0})
            ->Unit(benchmark::kSecond)
            ->Iterations(1)
            ->UseManualTime();
      }
  for (int threads : {all, 1}) {
    const std::string name = "UNIK/conductance/bw:10/threads:" + std::to_string(threads);
    benchmark::RegisterBenchmark(name.c_str(), RunKernelCase,
                                 KernelCase{8, plx::metric::xCONDUCTANCE, 10.0, threads, 10})
        ->Unit(benchmark::kSecond)
        ->Iterations(1)
        ->UseManualTime();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* side = std::getenv("PLX_KERNEL_SIDE")) g_kernelSide = std::atoi(side);
  if (const char* side = std::getenv("PLX_UNIK_SIDE")) g_unikSide = std::atoi(side);
  plxbench::BenchFolder folder("kernel");
  g_dir = folder.path();
  fs::create_directories(g_dir / "xmwk");
  fs::create_directories(g_dir / "unik");
  WriteTable(g_dir / "similarity.ksq", 0.25);
  WriteTable(g_dir / "contrast.ksq", 0.5);
  Register();
  plxbench::RunBenchmarks(argc, argv);
  return 0;
}
