/*
 * Turns landscape size and border into the checked totals of a layer, refusing bad sizes with a
 * log entry and an exception before anything is narrowed to 32 bits.
 */
#include "core/LayerGeometry.h"

#include <limits>

#include "core/Format.h"
#include "core/ILog.h"
#include "core/plx_exception.h"

namespace plx {

LayerGeometry MakeLayerGeometry(std::int64_t rows, std::int64_t cols, std::int64_t border,
                                std::size_t cellBytes) {
  constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();
  const std::int64_t totalRows = rows + 2 * border;
  const std::int64_t totalCols = cols + 2 * border;
  // Each input is tested besides the totals, since a border can hide a negative size: rows -2 with
  // border 5 total 8.
  bool ok = rows >= 0 && cols >= 0 && border >= 0 && rows <= kMax32 && cols <= kMax32 &&
            border <= kMax32 && totalRows <= kMax32 && totalCols <= kMax32 && cellBytes > 0;
  std::int64_t cells = 0;
  if (ok) {
    cells = totalRows * totalCols;  // both below 2^31: the product fits 64 bits
    // Dividing the limit avoids a byte product that could wrap; cellBytes is already known to be
    // nonzero here.
    const std::uint64_t maxCells =
        static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()) / cellBytes;
    ok = static_cast<std::uint64_t>(cells) <= maxCells;
  }
  if (!ok) {
    Log(LOG_ERROR, FormatText(L"Layer size out of range: %d rows, %d columns, border %d.", rows, cols, border));
    throw plx_exception(L"Data error encountered: ", L"layer size out of range, see log for more details");
  }
  LayerGeometry g;
  g.border = static_cast<std::int32_t>(border);
  g.rows = static_cast<std::int32_t>(rows);
  g.cols = static_cast<std::int32_t>(cols);
  g.totalRows = static_cast<std::int32_t>(totalRows);
  g.totalCols = static_cast<std::int32_t>(totalCols);
  g.cellCount = cells;
  return g;
}

}  // namespace plx
