#pragma once

// The generated map of the engine benchmarks and the metrics they compute.
//
// The map copies its left or upper neighbour and starts a new class with a
// probability of newClassPermille per thousand cells (mean patch size a few
// hundred cells at 4): the background value 999 (1 in 50) or one of the
// classes 1 to 8. The same side and rate give the same map on every machine.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/TableFreeMetrics.h"
#include "bench/TiledGeoTiff.h"
#include "bench/XorShift64.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"

namespace plxbench {

// The map's rows, one after another, `cols` cells each.
class ClusteredMapRows {
 public:
  ClusteredMapRows(int cols, int newClassPermille)
      : fresh_(static_cast<std::uint64_t>(newClassPermille)),
        previous_(static_cast<std::size_t>(cols), 1),
        row_(static_cast<std::size_t>(cols)) {}

  // The next row, valid until the next call.
  const std::vector<std::int16_t>& Next() {
    previous_.swap(row_);
    const std::uint64_t half = (1000 - fresh_) / 2;
    for (std::size_t c = 0; c < row_.size(); ++c) {
      const std::uint64_t x = next_() % 1000;
      if (x < half && c > 0)
        row_[c] = row_[c - 1];
      else if (x < 2 * half && rowIndex_ > 0)
        row_[c] = previous_[c];
      else if (next_() % 50 == 0)
        row_[c] = 999;
      else
        row_[c] = static_cast<std::int16_t>(1 + next_() % 8);
    }
    ++rowIndex_;
    return row_;
  }

 private:
  std::uint64_t fresh_;
  std::vector<std::int16_t> previous_, row_;
  int rowIndex_ = 0;
  XorShift64 next_;
};

// Writes the map as a tiled Int16 GeoTIFF of side x side cells of 30 m.
inline void MakeClusteredRaster(const std::filesystem::path& path, int side, int newClassPermille) {
  ClusteredMapRows rows(side, newClassPermille);
  WriteTiledInt16GeoTiff(path, side, [&rows](int, std::vector<std::int16_t>& row) { row = rows.Next(); });
}

// Selects every patch, class and landscape metric but those that need a
// property table, switches on the three levels by the engine's option ids and
// sets the distances the selected metrics need.
inline void SelectTableFreeMetrics(plx::IModel_CAT& model, int patchOption, int classOption, int landscapeOption) {
  // The cell metrics follow cNLSI.
  for (int id = plx::metric::pLID; id <= plx::metric::cNLSI; ++id)
    if (!NeedsPropertyTable(id)) model.SetMetricSelected(id, true);
  model.SetOption(patchOption, true);
  model.SetOption(classOption, true);
  model.SetOption(landscapeOption, true);
  model.SetNumeric(plx::numeric::pclSEARCH_RADIUS, 300);      // 10 cells
  model.SetNumeric(plx::numeric::clTHRESHOLD_DISTANCE, 300);  // 10 cells
  model.SetNumeric(plx::numeric::lMAX_CLASS_NUMBER, 20);
}

}  // namespace plxbench
