#pragma once
// The source probability of a cell is its class's value in the model's source
// probability table (the table's diagonal: a class's own entry).

#include <memory>
#include <vector>

#include "analysis/engines/kernels/IProvider_Probability.h"

namespace plx {

class IModel_CAT;
class ILayer_INT32;

class CProvider_ProbabilityTABLE : public IProvider_Probability {
 public:
  // Takes the model's source probability table, read from the file that
  // XCELL_CONNECTEDNESS_PROBABILITY_TABLE names. Throws plx_exception
  // "Cannot find table: " with the path when it names no file, and
  // "Model error: " naming the table when the model holds none.
  CProvider_ProbabilityTABLE(IModel_CAT& model, std::shared_ptr<ILayer_INT32> dataset);

  // The table's value for the cell's class (looked up by the code's
  // magnitude, so a cell outside the landscape is valued as its class); a
  // negative entry counts as 0.
  double GetValue(std::int32_t row, std::int32_t col) const override;

 private:
  std::shared_ptr<ILayer_INT32> dataset_;
  std::vector<double> byClass_;  // by census index
};

}  // namespace plx
