#pragma once
// The resistance of a step is the model's resistance table's value for the
// class left behind and the class entered, both looked up by the code's
// magnitude (a cell outside the landscape is valued as its class).

#include <memory>
#include <vector>

#include "analysis/engines/kernels/IProvider_Resistance.h"

namespace plx {

class IModel_CAT;
class ILayer_INT32;
class ITable_SquarePLX;

class CProvider_ResistanceTABLE : public IProvider_Resistance {
 public:
  // Takes the model's resistance table, read from the file that
  // XCELL_CONNECTEDNESS_RESISTANCE_TABLE names. Throws plx_exception
  // "Cannot find table: " with the path when it names no file, and
  // "Model error: " naming the table when the model holds none.
  CProvider_ResistanceTABLE(IModel_CAT& model, std::shared_ptr<ILayer_INT32> dataset);

  double GetValue(std::int32_t fromCode, std::int32_t row, std::int32_t col) const override;
  // Forwards to the model's table, then takes its values anew.
  void FillUnset(double value) override;
  ResistanceSurface GetSurface() const override;

 private:
  void TakeValues();

  ITable_SquarePLX* table_;  // owned by the model's scenario
  std::shared_ptr<ILayer_INT32> dataset_;
  std::int32_t size_;            // the census end index
  std::vector<double> values_;   // size_ x size_, +infinity for a negative entry
};

}  // namespace plx
