// The moving-window engine (analysis type 2) where writing the grids is the
// run: a map of 16 x 18 cells of 30 m holding 230 classes, a square window of
// 3 cells, and every class metric (a fixed edge depth, contrast and
// similarity tables of the 230 classes), so that the run writes one small
// grid per metric and class, about 22,000 of them, into the folder it makes. Once with a GeoTIFF input (the grids go through GDAL)
// and once with a text grid (the program's own writer).
//
//   build/bench/plx_bench_MovingWindowGrids [--benchmark_filter=...]
//
// Counters: grids (files in the run's folder), run_s (the whole run: plan,
// sweep, grids) and ms_per_grid (run_s per grid). The time is the run's;
// counting and removing its grids afterwards is not timed.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <gdal.h>
#include <gdal_frmts.h>

#include "analysis/engines/CEngine_XMWA.h"
#include "bench/BenchFolder.h"
#include "bench/BenchSession.h"
#include "core/CSession.h"
#include "core/IModel_CAT.h"
#include "core/PlxConstants.h"
#include "model/CModel_CAT.h"
#include "model/IGrd_Batch.h"
#include "model/IMetrics.h"
#include "model/IParameter_Metric.h"
#include "model/IScenario.h"
#include "model/PlxIds.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 16, kCols = 18, kClasses = 230;
fs::path g_dir;

// Cell k (row after row) holds class k mod 230 + 1: every class is there.
int ClassOf(int row, int col) { return (row * kCols + col) % kClasses + 1; }

std::wstring WriteGeoTiff() {
  const fs::path path = g_dir / "classes.tif";
  GDALRegister_GTiff();
  GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), path.string().c_str(), kCols, kRows, 1, GDT_Int16, nullptr);
  if (ds == nullptr) std::abort();
  double transform[6] = {0, 30, 0, 30.0 * kRows, 0, -30};
  GDALSetGeoTransform(ds, transform);
  std::vector<std::int16_t> row(kCols);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) row[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(ClassOf(r, c));
    if (GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, r, kCols, 1, row.data(), kCols, 1, GDT_Int16, 0, 0) !=
        CE_None)
      std::abort();
  }
  GDALClose(ds);
  return path.wstring() + L", x, 999, x, x, 1, x, IDF_GeoTIFF";
}

std::wstring WriteTextGrid() {
  const fs::path path = g_dir / "classes.asc";
  std::ofstream out(path);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) out << ClassOf(r, c) << (c + 1 < kCols ? ' ' : '\n');
  return path.wstring() + L", 30, 999, " + std::to_wstring(kRows) + L", " + std::to_wstring(kCols) +
         L", 1, 9999, IDF_ASCII";
}

// A square table of every class: `value(i, j)`.
template <typename Value>
std::wstring WriteTable(const std::string& name, Value value) {
  const fs::path path = g_dir / name;
  std::ofstream out(path, std::ios::binary);
  out << "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(";
  for (int i = 1; i <= kClasses; ++i) out << i << (i < kClasses ? ", " : ")\r\n");
  for (int i = 1; i <= kClasses; ++i)
    for (int j = 1; j <= kClasses; ++j) out << value(i, j) << (j < kClasses ? ", " : "\r\n");
  return path.wstring();
}

void SetUpModel(plx::IModel_CAT& model, const std::wstring& batchLine) {
  model.SetAnalysisType(plx::ANALYSIS_XMWA);
  auto metrics = model.GetCurrentScenario()->GetMetrics();
  for (std::int32_t id = metrics->FirstId(); id < metrics->EndId(); ++id) {
    auto entry = metrics->GetMetric(id);
    if (entry && entry->GetLevel() == plx::LEVEL_CLASS) model.SetMetricSelected(id, true);
  }
  model.SetOption(plx::option::pclEDGE_DEPTH_FIXED_USE, true);
  model.SetNumeric(plx::numeric::pclEDGE_DEPTH_FIXED_VAL, 30);
  model.SetString(plx::text::pclTABLE_PATH_EDGE_CONTRAST,
                  WriteTable("contrast.ksq", [](int i, int j) { return i == j ? 0.0 : 0.1 * ((i + 2 * j) % 7 + 1); }));
  model.SetString(plx::text::pclTABLE_PATH_SIMILARITY,
                  WriteTable("similarity.ksq", [](int i, int j) { return i == j ? 1.0 : 0.1 * ((3 * i + j) % 5); }));
  using namespace plx::numeric;
  model.SetOption(plx::option::DO_XMWA_CLASS_LEVEL_STATS, true);
  model.SetOption(plx::option::DO_XMWA_LANDS_LEVEL_STATS, false);
  model.SetNumeric(pclSEARCH_RADIUS, 60);
  model.SetNumeric(clTHRESHOLD_DISTANCE, 60);
  model.SetNumeric(lMAX_CLASS_NUMBER, kClasses + 10);
  model.SetNumeric(KERNEL_SHAPE_XMWA, 0);
  model.SetNumeric(KERNEL_SQUARE_SIDE_XMWA, 90);
  if (model.GetBatch()->AddLine(batchLine, true) != plx::STATUS_OK) std::abort();
}

std::int64_t CountFiles(const fs::path& folder) {
  std::int64_t n = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) n += entry.is_regular_file();
  return n;
}

void RunGrids(benchmark::State& state, bool geoTiff) {
  std::shared_ptr<plx::IModel_CAT> model = plxbench::StartSession();
  SetUpModel(*model, geoTiff ? WriteGeoTiff() : WriteTextGrid());
  for (auto _ : state) {
    std::int32_t counter = 0;
    auto engine = std::make_shared<plx::CEngine_XMWA>(model, &counter);
    const auto begin = Clock::now();
    engine->Run();
    const double run = std::chrono::duration<double>(Clock::now() - begin).count();
    // Counting and removing the grids is the benchmark's own work, not the
    // run's: on a file system that discards freed blocks at once it takes
    // longer than the run.
    state.PauseTiming();
    std::int64_t grids = 0;
    for (const auto& entry : fs::directory_iterator(g_dir)) {
      if (!entry.is_directory()) continue;
      grids += CountFiles(entry.path());
      fs::remove_all(entry.path());
    }
    state.ResumeTiming();
    if (grids == 0) {
      state.SkipWithError("the run wrote no grid");
      break;
    }
    state.counters["grids"] = static_cast<double>(grids);
    state.counters["run_s"] = run;
    state.counters["ms_per_grid"] = run * 1e3 / static_cast<double>(grids);
  }
  plx::SetSession(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  plxbench::BenchFolder folder("mw_grids");
  g_dir = folder.path();
  for (const bool geoTiff : {true, false})
    benchmark::RegisterBenchmark(geoTiff ? "MovingWindowGrids/16x18/230classes/geotiff"
                                         : "MovingWindowGrids/16x18/230classes/text",
                                 RunGrids, geoTiff)
        ->Unit(benchmark::kSecond)
        ->Iterations(1)
        ->UseRealTime();
  plxbench::RunBenchmarks(argc, argv);
  return 0;
}
