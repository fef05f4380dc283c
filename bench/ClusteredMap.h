#pragma once

// The generated map of the engine benchmarks and the metrics they compute.
//
// The map copies its left or upper neighbour and starts a new class with a
// probability of newClassPermille per thousand cells (mean patch size a few
// hundred cells at 4); 8 classes and a little background. The same side and
// rate give the same map on every machine.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <cpl_string.h>
#include <gdal.h>
#include <gdal_frmts.h>

#include "bench/XorShift64.h"
#include "model/IModel_CAT.h"

namespace plxbench {

// Writes the map as a tiled Int16 GeoTIFF of side x side cells of 30 m.
inline void MakeClusteredRaster(const std::filesystem::path& path, int side, int newClassPermille) {
  GDALRegister_GTiff();
  GDALDriverH drv = GDALGetDriverByName("GTiff");
  char** options = nullptr;
  options = CSLSetNameValue(options, "TILED", "YES");
  options = CSLSetNameValue(options, "BIGTIFF", "IF_SAFER");
  GDALDatasetH ds = GDALCreate(drv, path.string().c_str(), side, side, 1, GDT_Int16, options);
  CSLDestroy(options);
  double gt[6] = {0, 30, 0, 30.0 * side, 0, -30};
  GDALSetGeoTransform(ds, gt);
  GDALRasterBandH band = GDALGetRasterBand(ds, 1);
  GDALSetRasterUnitType(band, "m");
  std::vector<std::int16_t> previous(static_cast<std::size_t>(side), 1), row(static_cast<std::size_t>(side));
  XorShift64 next;
  const std::uint64_t fresh = static_cast<std::uint64_t>(newClassPermille);
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      const std::uint64_t x = next() % 1000;
      const std::uint64_t half = (1000 - fresh) / 2;
      if (x < half && c > 0)
        row[c] = row[c - 1];
      else if (x < 2 * half && r > 0)
        row[c] = previous[c];
      else if (next() % 50 == 0)
        row[c] = 999;  // background
      else
        row[c] = static_cast<std::int16_t>(1 + next() % 8);
    }
    if (GDALRasterIO(band, GF_Write, 0, r, side, 1, row.data(), side, 1, GDT_Int16, 0, 0) != CE_None) std::abort();
    previous.swap(row);
  }
  GDALClose(ds);
}

// Selects every patch, class and landscape metric but those that need a
// property table (core area: edge depth; contrast; similarity), switches on
// the three levels by the engine's option ids and sets the distances the
// selected metrics need.
inline void SelectTableFreeMetrics(plx::IModel_CAT& model, int patchOption, int classOption, int landscapeOption) {
  auto excluded = [](int id) {
    return (id >= 10049 && id <= 10063) ||  // patch core area and its deviates
           (id >= 10079 && id <= 10083) ||  // patch SIMI
           (id >= 10094 && id <= 10098) ||  // patch ECON
           (id >= 10158 && id <= 10179) ||  // class core area
           (id >= 10198 && id <= 10203) ||  // class SIMI
           (id >= 10216 && id <= 10223) ||  // class contrast
           (id >= 10290 && id <= 10311) ||  // landscape core area
           (id >= 10330 && id <= 10335) ||  // landscape SIMI
           (id >= 10348 && id <= 10355);    // landscape contrast
  };
  for (int id = 10001; id <= 10376; ++id)
    if (!excluded(id)) model.SetMetricSelected(id, true);
  model.SetOption(patchOption, true);
  model.SetOption(classOption, true);
  model.SetOption(landscapeOption, true);
  model.SetNumeric(30003, 300);  // pclSEARCH_RADIUS: 10 cells
  model.SetNumeric(30006, 300);  // clTHRESHOLD_DISTANCE: 10 cells
  model.SetNumeric(30009, 20);   // lMAX_CLASS_NUMBER
}

}  // namespace plxbench
