// Loading a large class map into an integer layer through the session's I/O
// services: a GeoTIFF (through GDAL) and a raw 32-bit grid, 10^8 cells each by
// default (PLX_RASTER_SIDE sets the side of the square grid). The rasters are
// made in a temporary folder before the runs and removed afterwards.
//
//   build-*/bench/plx_bench_RasterLoad

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <cpl_string.h>
#include <gdal.h>
#include <gdal_frmts.h>

#include "analysis/engines/EngineBuilders.h"
#include "bench/BenchFolder.h"
#include "bench/NoUI.h"
#include "core/CIO_ServicesDISK.h"
#include "core/CSession.h"
#include "core/IIO_Services.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/IUI.h"
#include "core/IIODrv_Registry.h"

namespace {

namespace fs = std::filesystem;

// Sizes both rasters, the layer descriptions and the per-cell figures, so it must keep its value
// once MakeRasters has run: the raw file holds cells only and cannot tell its own dimensions.
int g_side = 10000;
fs::path g_dir;

// Drops errors too, so a failed load shows only through the null layer that Load checks for.
class QuietLog : public plx::ILog {
 public:
  void Add(std::uint32_t, std::wstring) override {}
};

using plxbench::NoUI;

// A map of 12 classes in blocks, with a few nodata cells.
void FillRow(int r, std::vector<std::int32_t>& row) {
  // Blocks are 37 rows by 53 columns, with classes 0 to 11: cell (40, 60) gives (1 * 7 + 1 * 3) %
  // 12 = 10.
  for (int c = 0; c < static_cast<int>(row.size()); ++c) row[c] = ((r / 37) * 7 + (c / 53) * 3) % 12;
  if (r % 101 == 0) row[r % row.size()] = 9999;
}

void MakeRasters() {
  std::vector<std::int32_t> row(static_cast<std::size_t>(g_side));
  {
    // Cells go out row by row in native byte order, four bytes each; the end of this scope flushes
    // and closes the file.
    std::ofstream raw(g_dir / "map.raw", std::ios::binary);
    for (int r = 0; r < g_side; ++r) {
      FillRow(r, row);
      raw.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size() * 4));
    }
  }
  GDALRegister_GTiff();
  GDALDriverH drv = GDALGetDriverByName("GTiff");
  char** options = nullptr;
  options = CSLSetNameValue(options, "TILED", "YES");
  // Lets GDAL switch to BigTIFF when the size may pass the 4 GiB limit of classic TIFF, which
  // 32-bit cells reach at a side of 32768.
  options = CSLSetNameValue(options, "BIGTIFF", "IF_SAFER");
  GDALDatasetH ds = GDALCreate(drv, (g_dir / "map.tif").string().c_str(), g_side, g_side, 1, GDT_Int32, options);
  CSLDestroy(options);
  // North-up grid of 30-unit cells: the top-left corner lies at y = 30 * side, and the negative
  // row step brings the bottom edge to 0.
  double gt[6] = {0, 30, 0, 30.0 * g_side, 0, -30};
  GDALSetGeoTransform(ds, gt);
  GDALRasterBandH band = GDALGetRasterBand(ds, 1);
  GDALSetRasterUnitType(band, "m");
  for (int r = 0; r < g_side; ++r) {
    FillRow(r, row);
    if (GDALRasterIO(band, GF_Write, 0, r, g_side, 1, row.data(), g_side, 1, GDT_Int32, 0, 0) != CE_None) std::abort();
  }
  // Closing writes out what GDAL still holds in its cache, so it has to come before any load.
  GDALClose(ds);
}

// Needs the session to be set already and to be a CSession, as the cast is unchecked. Path and
// dimensions are filled in before the driver reads the attributes.
std::shared_ptr<plx::ILayer_INFO<int>> Describe(int driverIndex, const char* file) {
  auto& session = *plx::GetSession();
  auto reg = static_cast<plx::CSession&>(session).GetRegistry();
  auto drv = reg->GetByIndex(driverIndex);
  auto info = drv->NewLayerInfoINT32();
  const std::wstring path = (g_dir / file).wstring();
  info->SetNameExternal(path.c_str());
  info->SetRowCount(g_side);
  info->SetColCount(g_side);
  info->SetCellSize(30.0);
  drv->ReadAttributes(info);
  return info;
}

void Load(benchmark::State& state, int driverIndex, const char* file) {
  auto info = Describe(driverIndex, file);
  auto& io = plx::GetSession()->GetIOServices();
  // Sums LoadLayer alone, whereas the benchmark's own time also includes releasing the layer at
  // the end of each iteration. Three loads of 10^8 cells totalling 6 * 10^8 ns give 2 ns per cell.
  double ns = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto layer = io.LoadLayer(info);
    ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    if (!layer) {
      state.SkipWithError("load failed");
      break;
    }
    benchmark::DoNotOptimize(layer->GetCode(1, 1));
  }
  // Widened before multiplying, since an int product would overflow from a side of 46341.
  const double cells = static_cast<double>(g_side) * g_side;
  // Plain nanoseconds per cell of one load (the layer's release not included).
  state.counters["ns_per_cell"] = ns / (cells * static_cast<double>(state.iterations()));
  state.counters["cells"] = cells;
}

void BM_LoadGeoTIFF(benchmark::State& state) { Load(state, 4, "map.tif"); }
void BM_LoadRaw32(benchmark::State& state) { Load(state, 3, "map.raw"); }

BENCHMARK(BM_LoadGeoTIFF)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_LoadRaw32)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (const char* side = std::getenv("PLX_RASTER_SIDE")) g_side = std::atoi(side);
  plx::SetLog(std::make_shared<QuietLog>());
  auto session = plx::CreateSession(std::make_shared<NoUI>(), plx::CreateIOServicesDISK(), plx::EngineBuilders());
  plx::SetSession(session);

  // Declared in main so that the folder outlives the benchmark runs that read from it.
  plxbench::BenchFolder folder("rasterload");
  g_dir = folder.path();
  MakeRasters();

  plxbench::RunBenchmarks(argc, argv);
  return 0;
}
