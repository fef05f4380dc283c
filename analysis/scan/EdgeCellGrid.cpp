/*
 * Paints every patch's list index over its edge cells in one row-major array, so that a search
 * reads a cell's patch by plain indexing.
 */
#include "analysis/scan/EdgeCellGrid.h"

#include <algorithm>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "analysis/scan/CPatch.h"
#include "core/ParallelFill.h"

namespace plx {

// rows_ and cols_ are declared before cells_, so both are set, in 64 bits, when their product
// sizes the array.
EdgeCellGrid::EdgeCellGrid(std::int32_t totalRows, std::int32_t totalCols,
                           const std::vector<std::shared_ptr<CPatch>>& patches)
    : rows_(totalRows), cols_(totalCols), cells_(new std::int32_t[static_cast<std::size_t>(rows_ * cols_)]) {
  // Every patch writes only its own edge cells: no two blocks touch one cell.
  std::int32_t* cells = cells_.get();
  const std::int64_t cols = cols_;
  ParallelFill(cells, rows_ * cols, std::int32_t{-1});
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, patches.size(), 1024),
                    [&](const tbb::blocked_range<std::size_t>& r) {
                      // With 10 columns, edge cell (2, 3) of patch 7 sets cells[23] to 7.
                      for (std::size_t i = r.begin(); i != r.end(); ++i)
                        for (const EdgeCell& e : patches[i]->edgeCells)
                          cells[static_cast<std::int64_t>(e.row) * cols + e.col] = static_cast<std::int32_t>(i);
                    });
}

}  // namespace plx
