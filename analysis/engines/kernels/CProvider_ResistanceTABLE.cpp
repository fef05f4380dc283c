/*
 * Keeps a flat copy of the model's class-pair resistances, with negatives made impassable, for
 * both point lookups and the spreader's surface. FillUnset changes the model's table first and
 * then rebuilds the copy, so a surface taken before it must be fetched again.
 */
#include "analysis/engines/kernels/CProvider_ResistanceTABLE.h"

#include <cstdlib>

#include "analysis/engines/kernels/ClassTableArray.h"
#include "model/PlxIds.h"
#include "analysis/engines/kernels/ProviderInputs.h"
#include "core/ICensus.h"
#include "core/ILayer_INT32.h"
#include "model/ITable_SquarePLX.h"
#include "core/IModel_CAT.h"

namespace plx {

// Members initialise in declaration order: size_ has to read the member dataset_, as the parameter
// is already moved from.
CProvider_ResistanceTABLE::CProvider_ResistanceTABLE(IModel_CAT& model, std::shared_ptr<ILayer_INT32> dataset)
    : table_(RequireProviderTable(model, text::XCELL_CONNECTEDNESS_RESISTANCE_TABLE, model.GetResistanceTable(),
                                  L"resistance")),
      dataset_(std::move(dataset)),
      size_(static_cast<std::int32_t>(dataset_->GetCensus()->GetEndIndex())) {
  TakeValues();
}

void CProvider_ResistanceTABLE::TakeValues() {
  values_ = ClassTableArray(*table_, size_);
  // Written so that a NaN is impassable as well.
  for (double& v : values_)
    if (!(v >= 0)) v = ResistanceSurface::Impassable();
}

double CProvider_ResistanceTABLE::GetValue(std::int32_t fromCode, std::int32_t row, std::int32_t col) const {
  // Widened before abs, since the smallest 32-bit code has no positive counterpart in 32 bits.
  const std::int64_t i = std::abs(static_cast<std::int64_t>(fromCode));
  const std::int64_t j = std::abs(static_cast<std::int64_t>(dataset_->GetCode(row, col)));
  if (i >= size_ || j >= size_) return ResistanceSurface::Impassable();
  // With size_ 5, a step from code -2 into code 3 reads entry 2 * 5 + 3 = 13.
  return values_[static_cast<std::size_t>(i * size_ + j)];
}

void CProvider_ResistanceTABLE::FillUnset(double value) {
  // When the cast yields null, nothing is filled and the copy is merely taken again.
  if (auto* resistance = dynamic_cast<ITable_Resistance*>(table_)) resistance->FillUnset(value);
  TakeValues();
}

ResistanceSurface CProvider_ResistanceTABLE::GetSurface() const {
  ResistanceSurface surface;
  surface.kind = ResistanceSurface::CLASS_TABLE;
  surface.classTable = values_.data();
  surface.tableSize = size_;
  return surface;
}

}  // namespace plx
