// The sampled engines on all cores beside a whole-landscape run of the same
// generated map (bench/ClusteredMap.h, 10^8 cells of 30 m by default): every
// table-free patch, class and landscape metric of
//   - the whole landscape (analysis type 1),
//   - uniform tiles of 100 x 100 cells (type 4),
//   - 10,000 circular windows of radius 25 cells around points of a point
//     table (type 5), drawn at random within the map's margins.
// Each engine runs as a run does (Run). Reports, in seconds: the whole run
// (s, with the raster's loading and, for the tiles, the tile ID grid's
// writing); the analysis of the prepared dataset (analysis_s); and the
// samples alone, up to the summary line (sampling_s), with the samples per
// second of those; then the ratios of the run and of the analysis to the
// whole-landscape run's (vs_whole, analysis_vs_whole; the tiles' target: at
// most 1.5).
//
//   PLX_RASTER_SIDE (10000), PLX_NEW_CLASS_PERMILLE (4), PLX_THREADS (all)
//   build-*/bench/plx_bench_EngineSampled

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "analysis/engines/CEngine_NSTD.h"
#include "analysis/engines/CEngine_PUPP.h"
#include "analysis/engines/CEngine_XUNI.h"
#include "analysis/engines/EngineBuilders.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "bench/ClusteredMap.h"
#include "bench/BenchFolder.h"
#include "bench/NoUI.h"
#include "bench/XorShift64.h"
#include "core/CIO_ServicesDISK.h"
#include "core/CProgressReporter.h"
#include "core/CSession.h"
#include "core/ILog.h"
#include "core/PlxConstants.h"
#include "core/WorkerThreads.h"
#include "model/IGrd_Batch.h"
#include "model/CModel_CAT.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "files/CreateModel.h"

namespace {

namespace fs = std::filesystem;
using namespace plx;  // the parameter ids: option::, numeric::, text::

int g_side = 10000;
int g_newClassPermille = 4;
fs::path g_dir;

constexpr int kTileCells = 100;
constexpr int kWindowRadius = 25;
constexpr int kWindows = 10000;

// Shows errors, and notes when the summary line of a sampled run comes: the
// samples are analysed then, and the ID grid is yet to be written.
class BenchLog : public plx::ILog {
 public:
  void Add(std::uint32_t level, std::wstring text) override {
    if (level <= plx::LOG_ERROR) fprintf(stderr, "error: %ls\n", text.c_str());
    if (text.rfind(L"SUMMARY:", 0) == 0) summary = std::chrono::steady_clock::now();
  }
  std::chrono::steady_clock::time_point summary;
};

std::shared_ptr<BenchLog> g_log;

// A point table of kWindows points at distinct random places whose windows
// lie within the map.
void WritePointTable(const fs::path& path) {
  plxbench::XorShift64 next;
  std::set<std::pair<int, int>> places;
  const int span = g_side - 2 * kWindowRadius;
  std::ofstream out(path, std::ios::binary);
  out << "KPT_TABLE\r\n\r\n";
  int id = 0;
  while (id < kWindows && span > 0) {
    const int r = kWindowRadius + static_cast<int>(next() % static_cast<std::uint64_t>(span));
    const int c = kWindowRadius + static_cast<int>(next() % static_cast<std::uint64_t>(span));
    if (!places.insert({r, c}).second) continue;
    out << '[' << ++id << " : " << r << " : " << c << ']';
    if (id % 7 == 0) out << "\r\n";
  }
}

// The engine's reporter, which notes when the analysis of the prepared
// dataset starts.
class AnalysisClock : public plx::CProgressReporter {
 public:
  bool SetText(const wchar_t* text) override {
    if (std::wstring(text) == L"Analysing dataset.") start = std::chrono::steady_clock::now();
    return CProgressReporter::SetText(text);
  }
  std::chrono::steady_clock::time_point start;
};

template <class Engine>
class Clocked : public Engine {
 public:
  Clocked(std::shared_ptr<plx::IModel_CAT> model, std::int32_t* counter) : Engine(std::move(model), counter) {
    this->progress = clock = std::make_shared<AnalysisClock>();
  }
  std::shared_ptr<AnalysisClock> clock;
};

struct Timing {
  double run = 0;       // the whole run
  double analysis = 0;  // from the prepared dataset on
  double samples = 0;   // from the prepared dataset to the summary line
  std::size_t sets = 0;
};

Timing g_whole;

// Runs the engine on the map with every table-free metric; `configure` sets
// the type's own parameters.
template <class Engine>
Timing RunType(int type, int patchOption, int classOption, int landscapeOption,
               const std::function<void(plx::IModel_CAT&)>& configure) {
  auto session = plx::CreateSession(std::make_shared<plxbench::NoUI>(), plx::CreateIOServicesDISK(),
                                    plx::EngineBuilders());
  plx::SetSession(session);
  std::shared_ptr<plx::IModel_CAT> model = plx::CreateModel(1);
  session->SetModel(model);
  model->SetAnalysisType(type);
  plxbench::SelectTableFreeMetrics(*model, patchOption, classOption, landscapeOption);
  configure(*model);
  const std::wstring line = (g_dir / "map.tif").wstring() + L", x, 999, x, x, 1, x, IDF_GeoTIFF";
  if (model->GetBatch()->AddLine(line, true) != plx::STATUS_OK) std::abort();
  Timing t;
  std::int32_t counter = 0;
  const auto start = std::chrono::steady_clock::now();
  {
    auto engine = std::make_shared<Clocked<Engine>>(model, &counter);
    t.sets = engine->Run().size();
    const auto end = std::chrono::steady_clock::now();
    t.run = std::chrono::duration<double>(end - start).count();
    t.analysis = std::chrono::duration<double>(end - engine->clock->start).count();
    t.samples = std::chrono::duration<double>(g_log->summary - engine->clock->start).count();
  }
  plx::SetSession(nullptr);
  return t;
}

void Report(benchmark::State& state, const Timing& t, double samples) {
  state.SetIterationTime(t.run);
  state.counters["s"] = t.run;
  state.counters["analysis_s"] = t.analysis;
  state.counters["result_sets"] = static_cast<double>(t.sets);
  state.counters["threads"] = plx::WorkerThreadCount();
  if (samples <= 0) return;
  state.counters["sampling_s"] = t.samples;
  state.counters["samples_per_s"] = samples / t.samples;
  if (g_whole.run > 0) {
    state.counters["vs_whole"] = t.run / g_whole.run;
    state.counters["analysis_vs_whole"] = t.analysis / g_whole.analysis;
  }
}

void BM_WholeLandscape(benchmark::State& state) {
  for (auto _ : state) {
    g_whole = RunType<plx::CEngine_NSTD>(plx::ANALYSIS_NSTD, option::DO_NSTD_PATCH_LEVEL_STATS,
                                         option::DO_NSTD_CLASS_LEVEL_STATS, option::DO_NSTD_LANDS_LEVEL_STATS,
                                         [](plx::IModel_CAT&) {});
    Report(state, g_whole, 0);
  }
}

void BM_UniformTiles(benchmark::State& state) {
  for (auto _ : state) {
    const Timing t = RunType<plx::CEngine_XUNI>(
        plx::ANALYSIS_XUNI, option::DO_XUNI_PATCH_LEVEL_STATS, option::DO_XUNI_CLASS_LEVEL_STATS,
        option::DO_XUNI_LANDS_LEVEL_STATS,
        [](plx::IModel_CAT& m) { m.SetNumeric(numeric::TILE_SIZE_XUNI, kTileCells * 30.0); });
    Report(state, t, static_cast<double>(g_side / kTileCells) * (g_side / kTileCells));
  }
}

void BM_PointWindows(benchmark::State& state) {
  WritePointTable(g_dir / "points.kpt");
  for (auto _ : state) {
    const Timing t = RunType<plx::CEngine_PUPP>(
        plx::ANALYSIS_PUPP, option::DO_PUPP_PATCH_LEVEL_STATS, option::DO_PUPP_CLASS_LEVEL_STATS,
        option::DO_PUPP_LANDS_LEVEL_STATS, [](plx::IModel_CAT& m) {
          m.SetNumeric(numeric::KERNEL_SHAPE_PUPP, 1);  // a circle
          m.SetNumeric(numeric::KERNEL_CIRCLE_RADIUS_PUPP, kWindowRadius * 30.0);
          m.SetString(text::PUPP_TABLE_PATH, (g_dir / "points.kpt").wstring());
        });
    Report(state, t, kWindows);
  }
}

BENCHMARK(BM_WholeLandscape)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_UniformTiles)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_PointWindows)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  if (const char* side = std::getenv("PLX_RASTER_SIDE")) g_side = std::atoi(side);
  if (const char* p = std::getenv("PLX_NEW_CLASS_PERMILLE")) g_newClassPermille = std::atoi(p);
  plxbench::BenchFolder folder("sampled");
  g_dir = folder.path();
  g_log = std::make_shared<BenchLog>();
  plx::SetLog(g_log);
  plxbench::MakeClusteredRaster(g_dir / "map.tif", g_side, g_newClassPermille);

  plxbench::RunBenchmarks(argc, argv);
  return 0;
}
