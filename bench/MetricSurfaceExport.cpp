// The metric-surface export on the set of a whole-landscape run over a
// generated GeoTIFF (PLX_RASTER_SIDE sets the side of the square grid, 5000
// by default: 2.5 x 10^7 cells): reading the patch-ID grid back, and the
// whole export of a patch metric and of a class metric (read, one value per
// cell, LZW-compressed GeoTIFF written). The run that makes the set is not
// timed; it computes only AREA and CA. Reports cells per second.
//
//   build-*/bench/plx_bench_MetricSurfaceExport

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "analysis/engines/CEngine_NSTD.h"
#include "analysis/engines/EngineBuilders.h"
#include "analysis/engines/results/ExportMetricSurface.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "analysis/engines/results/PatchIdGrid.h"
#include "bench/BenchFolder.h"
#include "bench/ClusteredMap.h"
#include "bench/NoUI.h"
#include "core/CIO_ServicesDISK.h"
#include "core/CSession.h"
#include "core/ILog.h"
#include "core/PlxConstants.h"
#include "model/IGrd_Batch.h"
#include "model/CModel_CAT.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "files/CreateModel.h"

namespace {

namespace fs = std::filesystem;

int g_side = 5000;
fs::path g_dir;
std::shared_ptr<plx::IResultsetSTD> g_set;

// Keeps the log quiet; the export's failures end the program.
class QuietLog : public plx::ILog {
 public:
  void Add(std::uint32_t level, std::wstring) override {
    if (level <= plx::LOG_ERROR) std::abort();
  }
};

void MakeSet() {
  auto session = plx::CreateSession(std::make_shared<plxbench::NoUI>(), plx::CreateIOServicesDISK(),
                                    plx::EngineBuilders());
  plx::SetSession(session);
  std::shared_ptr<plx::IModel_CAT> model = plx::CreateModel(1);
  session->SetModel(model);
  model->SetOption(plx::option::DO_NSTD_PATCH_LEVEL_STATS, true);
  model->SetOption(plx::option::DO_NSTD_CLASS_LEVEL_STATS, true);
  model->SetMetricSelected(plx::metric::pAREA, true);
  model->SetMetricSelected(plx::metric::cCA, true);
  const std::wstring line = (g_dir / "map.tif").wstring() + L", x, 999, x, x, 1, x, IDF_GeoTIFF";
  if (model->GetBatch()->AddLine(line, true) != plx::STATUS_OK) std::abort();
  std::int32_t counter = 0;
  plx::CEngine_NSTD engine(model, &counter);
  auto sets = engine.Run();
  if (sets.size() != 1) std::abort();
  g_set = sets.front();
}

double Cells() { return static_cast<double>(g_side) * g_side; }

void BM_ReadPatchIdGrid(benchmark::State& state) {
  for (auto _ : state) {
    plx::PatchIdGrid grid;
    if (!plx::LoadPatchIdGrid(*g_set, grid)) std::abort();
    benchmark::DoNotOptimize(grid.ids.data());
  }
  state.counters["cells_per_s"] = benchmark::Counter(Cells(), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Export(benchmark::State& state) {
  const bool classLevel = state.range(0) != 0;
  const int metric = classLevel ? plx::metric::cCA : plx::metric::pAREA;
  const std::wstring path = (g_dir / "surface.tif").wstring();
  for (auto _ : state)
    if (!plx::ExportMetricSurface(classLevel, *g_set, metric, L"bench", path)) std::abort();
  state.counters["cells_per_s"] = benchmark::Counter(Cells(), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["file_MB"] = static_cast<double>(fs::file_size(g_dir / "surface.tif")) / 1e6;
}

BENCHMARK(BM_ReadPatchIdGrid)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Export)->ArgName("class")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (const char* side = std::getenv("PLX_RASTER_SIDE")) g_side = std::atoi(side);
  plxbench::BenchFolder folder("surface");
  g_dir = folder.path();
  plx::SetLog(std::make_shared<QuietLog>());
  plxbench::MakeClusteredRaster(g_dir / "map.tif", g_side, 4);
  MakeSet();
  plxbench::RunBenchmarks(argc, argv);
  g_set.reset();  // its temporary patch-ID grid goes before the folder
  plx::SetSession(nullptr);
  return 0;
}
