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
#include "model/PlxIds.h"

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
    return (id >= plx::metric::pCORE && id <= plx::metric::pCAI_LPS) ||     // patch core area and its deviates
           (id >= plx::metric::pSIMI && id <= plx::metric::pSIMI_LPS) ||    // patch SIMI
           (id >= plx::metric::pECON && id <= plx::metric::pECON_LPS) ||    // patch ECON
           (id >= plx::metric::cTCA && id <= plx::metric::cCAI_CV) ||       // class core area
           (id >= plx::metric::cSIMI_MN && id <= plx::metric::cSIMI_CV) ||  // class SIMI
           (id >= plx::metric::cCWED && id <= plx::metric::cECON_CV) ||     // class contrast
           (id >= plx::metric::lTCA && id <= plx::metric::lCAI_CV) ||       // landscape core area
           (id >= plx::metric::lSIMI_MN && id <= plx::metric::lSIMI_CV) ||  // landscape SIMI
           (id >= plx::metric::lCWED && id <= plx::metric::lECON_CV);       // landscape contrast
  };
  // The cell metrics follow cNLSI.
  for (int id = plx::metric::pLID; id <= plx::metric::cNLSI; ++id)
    if (!excluded(id)) model.SetMetricSelected(id, true);
  model.SetOption(patchOption, true);
  model.SetOption(classOption, true);
  model.SetOption(landscapeOption, true);
  model.SetNumeric(plx::numeric::pclSEARCH_RADIUS, 300);      // 10 cells
  model.SetNumeric(plx::numeric::clTHRESHOLD_DISTANCE, 300);  // 10 cells
  model.SetNumeric(plx::numeric::lMAX_CLASS_NUMBER, 20);
}

}  // namespace plxbench
