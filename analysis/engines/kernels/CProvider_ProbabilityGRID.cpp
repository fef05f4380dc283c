/*
 * Turns a grid of percentages into per-cell source probabilities: the constructor loads the grid
 * and logs how many cells are out of range, and lookups then read the stored values.
 */
#include "analysis/engines/kernels/CProvider_ProbabilityGRID.h"

#include "model/PlxIds.h"
#include "analysis/engines/kernels/ProviderInputs.h"
#include "core/Format.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/PlxConstants.h"

namespace plx {

CProvider_ProbabilityGRID::CProvider_ProbabilityGRID(IModel_CAT& model, ILayer_INT32& dataset)
    : values_(LoadProviderGrid(model, text::XCELL_CONNECTEDNESS_PROBABILITY_GRID, dataset, L"source probability")),
      totalCols_(dataset.GetTotalCols()) {
  std::int64_t above = 0, negative = 0;
  // Nodata cells stay out of the negative count, although GetValue gives 0 for both.
  for (std::int32_t v : values_) {
    if (v > 100) ++above;
    else if (v < 0 && v != kNoGridValue) ++negative;
  }
  if (above > 0)
    Log(LOG_WARNING, FormatText(L"The source probability grid holds %d cells above 100 %%, "
                                L"which give probabilities above 1.",
                                above));
  if (negative > 0)
    Log(LOG_WARNING,
        FormatText(L"The source probability grid holds %d cells with a negative value, which count as 0.", negative));
}

double CProvider_ProbabilityGRID::GetValue(std::int32_t row, std::int32_t col) const {
  // The 64-bit column count makes the row-major product 64-bit too; row and column must lie inside
  // the total grid.
  const std::int32_t v = values_[static_cast<std::size_t>(row * totalCols_ + col)];
  return v > 0 ? v / 100.0 : 0.0;
}

}  // namespace plx
