#pragma once
// The resistance of entering a cell is its value in a user grid, whatever
// the cell left behind. A nodata cell and a negative value cannot be entered
// (a negative cost would let a kernel gain value on every step into it and
// never stop spreading); the log says once how many cells hold a negative
// value.

#include <cstdint>
#include <vector>

#include "analysis/engines/kernels/IProvider_Resistance.h"

namespace plx {

class IModel_CAT;
class ILayer_INT32;

class CProvider_ResistanceGRID : public IProvider_Resistance {
 public:
  // Loads the grid that XCELL_CONNECTEDNESS_RESISTANCE_GRID names (see
  // LoadProviderGrid for the failures) and logs the warning at level 3.
  CProvider_ResistanceGRID(IModel_CAT& model, ILayer_INT32& dataset);

  double GetValue(std::int32_t fromCode, std::int32_t row, std::int32_t col) const override;
  void FillUnset(double) override {}
  ResistanceSurface GetSurface() const override;

 private:
  std::vector<float> costs_;  // per total-grid cell; +infinity where impassable
  std::int32_t totalCols_;
};

}  // namespace plx
