#include "analysis/scan/EdgeCellGrid.h"

#include "analysis/scan/CPatch.h"

namespace plx {

EdgeCellGrid::EdgeCellGrid(std::int32_t totalRows, std::int32_t totalCols,
                           const std::vector<std::shared_ptr<CPatch>>& patches)
    : rows_(totalRows), cols_(totalCols), cells_(static_cast<std::size_t>(rows_ * cols_), -1) {
  for (std::size_t i = 0; i < patches.size(); ++i)
    for (const EdgeCell& e : patches[i]->edgeCells)
      cells_[static_cast<std::size_t>(static_cast<std::int64_t>(e.row) * cols_ + e.col)] = static_cast<std::int32_t>(i);
}

}  // namespace plx
