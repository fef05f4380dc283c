// The sampled engines on all cores beside a whole-landscape run of the same
// generated map (bench/ClusteredMap.h, 10^8 cells of 30 m by default): every
// table-free patch, class and landscape metric of
//   - the whole landscape (analysis type 1),
//   - uniform tiles of 100 x 100 cells (type 4),
//   - 10,000 circular windows of radius 25 cells around points of a point
//     table (type 5), drawn at random within the map's margins.
// Each engine runs as a run does (the session's factory, Run); the time
// includes loading the raster and, for the tiles, writing the tile ID grid.
// Reports seconds, samples per second and the ratio to the whole-landscape
// time (the tiles' target: at most 1.5).
//
//   PLX_RASTER_SIDE (10000), PLX_NEW_CLASS_PERMILLE (4), PLX_THREADS (all)
//   build-*/bench/plx_bench_EngineSampled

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

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "analysis/engines/IPLX_Engine.h"
#include "analysis/engines/IResultsetSTD.h"
#include "bench/ClusteredMap.h"
#include "bench/NoUI.h"
#include "bench/XorShift64.h"
#include "core/CIO_ServicesDISK.h"
#include "core/CSession.h"
#include "core/IEngineFactory.h"
#include "core/ILog.h"
#include "core/PlxConstants.h"
#include "core/WorkerThreads.h"
#include "files/IGrd_Batch.h"
#include "model/CModel_CAT.h"
#include "model/IModel_CAT.h"

namespace {

namespace fs = std::filesystem;

int g_side = 10000;
int g_newClassPermille = 4;
fs::path g_dir;
double g_wholeSeconds = 0;

constexpr int kTileCells = 100;
constexpr int kWindowRadius = 25;
constexpr int kWindows = 10000;

class ErrorLog : public plx::ILog {
 public:
  void Add(std::uint32_t level, std::wstring text) override {
    if (level <= plx::LOG_ERROR) fprintf(stderr, "error: %ls\n", text.c_str());
  }
};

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

// Runs the engine of the type on the map with every table-free metric;
// `configure` sets the type's own parameters. Seconds of the run; the number
// of result sets in `sets`.
double RunType(int type, int patchOption, int classOption, int landscapeOption,
               const std::function<void(plx::IModel_CAT&)>& configure, std::size_t& sets) {
  auto session = plx::CreateSession(std::make_shared<plxbench::NoUI>(), plx::CreateIOServicesDISK());
  plx::SetSession(session);
  std::shared_ptr<plx::IModel_CAT> model = plx::CreateModel(1);
  session->SetModel(model);
  model->SetAnalysisType(type);
  plxbench::SelectTableFreeMetrics(*model, patchOption, classOption, landscapeOption);
  configure(*model);
  const std::wstring line = (g_dir / "map.tif").wstring() + L", x, 999, x, x, 1, x, IDF_GeoTIFF";
  if (model->GetBatch()->AddLine(line, true) != plx::STATUS_OK) std::abort();
  const auto start = std::chrono::steady_clock::now();
  {
    auto results = session->GetEngineFactory().CreateEngine()->Run();
    sets = results.size();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  plx::SetSession(nullptr);
  return seconds;
}

void Report(benchmark::State& state, double seconds, std::size_t sets, double samples) {
  state.SetIterationTime(seconds);
  state.counters["s"] = seconds;
  state.counters["result_sets"] = static_cast<double>(sets);
  state.counters["threads"] = plx::WorkerThreadCount();
  if (samples > 0) state.counters["samples_per_s"] = samples / seconds;
  if (g_wholeSeconds > 0 && samples > 0) state.counters["vs_whole"] = seconds / g_wholeSeconds;
}

void BM_WholeLandscape(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t sets = 0;
    g_wholeSeconds = RunType(plx::ANALYSIS_NSTD, 50020, 50021, 50022, [](plx::IModel_CAT&) {}, sets);
    Report(state, g_wholeSeconds, sets, 0);
  }
}

void BM_UniformTiles(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t sets = 0;
    // DO_XUNI_..._LEVEL_STATS; TILE_SIZE_XUNI in metres.
    const double seconds = RunType(plx::ANALYSIS_XUNI, 50028, 50029, 50030, [](plx::IModel_CAT& m) {
      m.SetNumeric(30019, kTileCells * 30.0);
    }, sets);
    const double tiles = static_cast<double>(g_side / kTileCells) * (g_side / kTileCells);
    Report(state, seconds, sets, tiles);
  }
}

void BM_PointWindows(benchmark::State& state) {
  WritePointTable(g_dir / "points.kpt");
  for (auto _ : state) {
    std::size_t sets = 0;
    // DO_PUPP_..._LEVEL_STATS; KERNEL_SHAPE_PUPP circle, KERNEL_CIRCLE_RADIUS_PUPP in metres, PUPP_TABLE_PATH.
    const double seconds = RunType(plx::ANALYSIS_PUPP, 50035, 50036, 50037, [](plx::IModel_CAT& m) {
      m.SetNumeric(30039, 1);
      m.SetNumeric(30032, kWindowRadius * 30.0);
      m.SetString(60008, (g_dir / "points.kpt").wstring());
    }, sets);
    Report(state, seconds, sets, kWindows);
  }
}

BENCHMARK(BM_WholeLandscape)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_UniformTiles)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_PointWindows)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  if (const char* side = std::getenv("PLX_RASTER_SIDE")) g_side = std::atoi(side);
  if (const char* p = std::getenv("PLX_NEW_CLASS_PERMILLE")) g_newClassPermille = std::atoi(p);
  g_dir = fs::temp_directory_path() / ("plx_bench_sampled_" + std::to_string(::getpid()));
  fs::create_directories(g_dir);
  plx::SetLog(std::make_shared<ErrorLog>());
  plxbench::MakeClusteredRaster(g_dir / "map.tif", g_side, g_newClassPermille);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::error_code ec;
  fs::remove_all(g_dir, ec);
  return 0;
}
