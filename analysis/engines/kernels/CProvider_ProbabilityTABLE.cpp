/*
 * Gives each cell the source probability of its class, which the constructor copies from the
 * diagonal of a square table into a vector indexed by class code.
 */
#include "analysis/engines/kernels/CProvider_ProbabilityTABLE.h"

#include <cstdlib>

#include "model/PlxIds.h"
#include "analysis/engines/kernels/ProviderInputs.h"
#include "core/ICensus.h"
#include "core/ILayer_INT32.h"
#include "model/ITable_SquarePLX.h"
#include "core/IModel_CAT.h"

namespace plx {

CProvider_ProbabilityTABLE::CProvider_ProbabilityTABLE(IModel_CAT& model, std::shared_ptr<ILayer_INT32> dataset)
    : dataset_(std::move(dataset)) {
  const ITable_SquarePLX* table = RequireProviderTable(model, text::XCELL_CONNECTEDNESS_PROBABILITY_TABLE,
                                                       model.GetSourceProbabilityTable(), L"source probability");
  const std::size_t end = static_cast<std::size_t>(dataset_->GetCensus()->GetEndIndex());
  byClass_.assign(end, 0.0);
  for (std::size_t q = 0; q < end; ++q) {
    const double p = table->Get(static_cast<std::int32_t>(q), static_cast<std::int32_t>(q));
    // A negative or NaN entry fails the comparison and becomes 0; values above 1 are kept.
    byClass_[q] = p > 0 ? p : 0.0;
  }
}

double CProvider_ProbabilityTABLE::GetValue(std::int32_t row, std::int32_t col) const {
  // The sign of a code is dropped, so -3 and 3 read the same entry; codes beyond the vector give
  // 0.
  const std::size_t q = static_cast<std::size_t>(std::abs(dataset_->GetCode(row, col)));
  return q < byClass_.size() ? byClass_[q] : 0.0;
}

}  // namespace plx
