#pragma once
// The source probability of a cell is its value in a user grid, in percent:
// 50 gives 0.5. A nodata cell, and a negative value, count as 0. Values above
// 100 give probabilities above 1; they are kept, and the log says once how
// many cells hold one.

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/engines/kernels/IProvider_Probability.h"

namespace plx {

class IModel_CAT;
class ILayer_INT32;

class CProvider_ProbabilityGRID : public IProvider_Probability {
 public:
  // Loads the grid that XCELL_CONNECTEDNESS_PROBABILITY_GRID names (see
  // LoadProviderGrid for the failures) and logs the warnings at level 3.
  CProvider_ProbabilityGRID(IModel_CAT& model, ILayer_INT32& dataset);

  double GetValue(std::int32_t row, std::int32_t col) const override;

 private:
  std::vector<std::int32_t> values_;  // per total-grid cell
  std::int64_t totalCols_;
};

}  // namespace plx
