#pragma once

// The GeoTIFF the benchmarks' generated maps are written to: tiled Int16,
// side x side cells of 30 m, north up with its origin at (0, 0) of the lower
// left corner, written row by row so a map of 10^8 cells needs one row of
// memory beyond its generator. A write that fails ends the benchmark.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <cpl_string.h>
#include <gdal.h>
#include <gdal_frmts.h>

namespace plxbench {

// fillRow(r, row) puts the side cells of row r (top first) into row.
template <typename FillRow>
inline void WriteTiledInt16GeoTiff(const std::filesystem::path& path, int side, FillRow&& fillRow) {
  GDALRegister_GTiff();
  GDALDriverH drv = GDALGetDriverByName("GTiff");
  char** options = nullptr;
  options = CSLSetNameValue(options, "TILED", "YES");
  options = CSLSetNameValue(options, "BIGTIFF", "IF_SAFER");
  GDALDatasetH ds = GDALCreate(drv, path.string().c_str(), side, side, 1, GDT_Int16, options);
  CSLDestroy(options);
  if (ds == nullptr) std::abort();
  double gt[6] = {0, 30, 0, 30.0 * side, 0, -30};
  GDALSetGeoTransform(ds, gt);
  GDALRasterBandH band = GDALGetRasterBand(ds, 1);
  GDALSetRasterUnitType(band, "m");
  std::vector<std::int16_t> row(static_cast<std::size_t>(side));
  for (int r = 0; r < side; ++r) {
    fillRow(r, row);
    if (GDALRasterIO(band, GF_Write, 0, r, side, 1, row.data(), side, 1, GDT_Int16, 0, 0) != CE_None) std::abort();
  }
  GDALClose(ds);
}

}  // namespace plxbench
