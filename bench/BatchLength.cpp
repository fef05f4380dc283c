// What one map of a batch costs as the batch grows: batches of 100, 200, 400
// and 800 small maps (50 x 50 cells, tiled Int16 GeoTIFFs), analysed
// whole-landscape on one thread with a patch-ID grid asked for, so that each
// map writes its patch-ID grid beside it and a temporary
// patch-ID grid (saved, held by its result set until the batch's sets go) in
// the run's own folder of the temporary folder. The metrics: patch area, class
// area and total area, the levels switched on.
//
// The maps lie all in one folder (per_folder 0), as a user's tiles often do,
// or 100 to a folder: then the batch's length alone changes, not the number
// of files beside each map, which every look at a map's folder (the raster
// library's for a map's companion files, a save's for the names it takes)
// costs in proportion to.
//
// Reported per batch: the processor time (user + system) and wall time of the
// run per map. Flat per-map figures from 100 to 800 maps mean that nothing a
// map does grows with the maps before it (the grids and names the batch left
// in its temporary folder so far). Each batch has folders of maps
// of its own; the grids a batch wrote are removed with them.
//
//   build/bench/plx_bench_BatchLength
//   build/bench/plx_bench_BatchLength --benchmark_filter='per_folder:0'
//   TMPDIR=/dev/shm build/bench/plx_bench_BatchLength   (the disk's file system out of the figures)

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "analysis/engines/CEngine_NSTD.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "bench/BenchFolder.h"
#include "bench/BenchSession.h"
#include "bench/ClusteredMap.h"
#include "core/IModel_CAT.h"
#include "core/PlxConstants.h"
#include "model/IGrd_Batch.h"
#include "model/PlxIds.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSide = 50;
fs::path g_dir;

double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// A model of `maps` maps in `folder`, `perFolder` to a folder of their own
// in it (0: all in it), each listed as a GeoTIFF.
bool AddMaps(plx::IModel_CAT& model, const fs::path& folder, int maps, int perFolder) {
  for (int k = 0; k < maps; ++k) {
    const fs::path in = perFolder > 0 ? folder / ("part" + std::to_string(k / perFolder)) : folder;
    fs::create_directories(in);
    const fs::path map = in / ("map" + std::to_string(k) + ".tif");
    plxbench::MakeClusteredRaster(map, kSide, 50);
    if (model.GetBatch()->AddLine(map.wstring() + L", x, 999, x, x, 1, x, IDF_GeoTIFF", true) != plx::STATUS_OK)
      return false;
  }
  return true;
}

void SelectMetrics(plx::IModel_CAT& model) {
  for (const int id : {plx::metric::pAREA, plx::metric::cCA, plx::metric::lTA}) model.SetMetricSelected(id, true);
  for (const int level : {plx::option::DO_NSTD_PATCH_LEVEL_STATS, plx::option::DO_NSTD_CLASS_LEVEL_STATS,
                          plx::option::DO_NSTD_LANDS_LEVEL_STATS})
    model.SetOption(level, true);
  model.SetOption(plx::option::GENERATE_PATCH_ID_FILE, true);
  model.SetNumeric(plx::numeric::NEIGHBORHOOD_RULE, 8);
}

void BM_BatchLength(benchmark::State& state) {
  const int maps = static_cast<int>(state.range(0));
  const int perFolder = static_cast<int>(state.range(1));
  setenv("PLX_THREADS", "1", 1);
  std::shared_ptr<plx::IModel_CAT> model = plxbench::StartSession();
  SelectMetrics(*model);
  const fs::path folder = g_dir / ("batch" + std::to_string(maps) + "_" + std::to_string(perFolder));
  if (!AddMaps(*model, folder, maps, perFolder)) {
    state.SkipWithError("batch line refused");
    return;
  }
  for (auto _ : state) {
    std::int32_t counter = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    std::size_t sets = 0;
    double cpuEnd = 0;
    std::chrono::steady_clock::time_point wallEnd;
    {
      auto engine = std::make_shared<plx::CEngine_NSTD>(model, &counter);
      sets = engine->Run().size();
      cpuEnd = ProcessCpuSeconds();
      wallEnd = std::chrono::steady_clock::now();
    }  // the sets go: their temporary grids with them
    if (sets != static_cast<std::size_t>(maps)) {
      state.SkipWithError("a map yielded no result set");
      break;
    }
    state.counters["maps"] = maps;
    state.counters["cpu_ms_per_map"] = (cpuEnd - cpuStart) * 1e3 / maps;
    state.counters["wall_ms_per_map"] = std::chrono::duration<double>(wallEnd - wallStart).count() * 1e3 / maps;
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  plx::SetSession(nullptr);
  plx::SetLog(nullptr);
}

BENCHMARK(BM_BatchLength)
    ->ArgNames({"maps", "per_folder"})
    ->ArgsProduct({{100, 200, 400, 800}, {0, 100}})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  plxbench::BenchFolder folder("batch_length");
  g_dir = folder.path();
  plxbench::RunBenchmarks(argc, argv);
  return 0;
}
