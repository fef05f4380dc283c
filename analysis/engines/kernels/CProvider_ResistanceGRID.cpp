/*
 * Turns the user grid into one float cost per total-grid cell in the constructor; point lookups
 * and the spreader's surface then read that same array, which is not changed afterwards.
 */
#include "analysis/engines/kernels/CProvider_ResistanceGRID.h"

#include <limits>

#include "model/PlxIds.h"
#include "analysis/engines/kernels/ProviderInputs.h"
#include "core/Format.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/PlxConstants.h"

namespace plx {

CProvider_ResistanceGRID::CProvider_ResistanceGRID(IModel_CAT& model, ILayer_INT32& dataset)
    : totalCols_(dataset.GetTotalCols()) {
  const std::vector<std::int32_t> values =
      LoadProviderGrid(model, text::XCELL_CONNECTEDNESS_RESISTANCE_GRID, dataset, L"resistance");
  costs_.resize(values.size());
  std::int64_t negative = 0;
  for (std::size_t k = 0; k < values.size(); ++k) {
    const std::int32_t v = values[k];
    // kNoGridValue is itself negative, so it is excluded here to keep nodata cells out of the
    // warning's count.
    if (v < 0 && v != kNoGridValue) ++negative;
    // A float holds whole numbers exactly up to 16777216; 16777217 is stored as 16777216.
    costs_[k] = v >= 0 ? static_cast<float>(v) : std::numeric_limits<float>::infinity();
  }
  if (negative > 0)
    Log(LOG_WARNING, FormatText(L"The resistance grid holds %d cells with a negative value, which no kernel "
                                L"enters.",
                                negative));
}

// The code left behind plays no part. Widening comes before the multiplication because 50000 rows
// of 50000 columns would overflow 32 bits.
double CProvider_ResistanceGRID::GetValue(std::int32_t, std::int32_t row, std::int32_t col) const {
  return costs_[static_cast<std::size_t>(static_cast<std::int64_t>(row) * totalCols_ + col)];
}

ResistanceSurface CProvider_ResistanceGRID::GetSurface() const {
  ResistanceSurface surface;
  surface.kind = ResistanceSurface::CELL_GRID;
  surface.cellValues = costs_.data();
  surface.totalCols = totalCols_;
  surface.wholeValues = true;  // grid cells hold integers
  return surface;
}

}  // namespace plx
