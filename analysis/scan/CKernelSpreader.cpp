#include "analysis/scan/CKernelSpreader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/ILayer_INT32.h"

namespace plx {

namespace {

constexpr double kLeastImprovement = 1e-4;

// Orders the queue so that the largest remaining value leaves first.
struct ByValue {
  template <typename Item>
  bool operator()(const Item& a, const Item& b) const {
    return a.value < b.value;
  }
};

std::int32_t WholeRadius(double radius, const ILayer_INT32& dataset) {
  const double limit = static_cast<double>(dataset.GetEndRow() - dataset.GetFirstRow()) +
                       static_cast<double>(dataset.GetEndCol() - dataset.GetFirstCol());
  if (!(radius > 0)) return 0;
  return static_cast<std::int32_t>(std::min(std::trunc(radius), limit));
}

}  // namespace

CKernelSpreader::CKernelSpreader(const ILayer_INT32& dataset, const ResistanceSurface& resistance,
                                 double startValue, double radius, bool diagonal)
    : cells_(dataset.GetCells()),
      totalCols_(dataset.GetTotalCols()),
      firstRow_(dataset.GetFirstRow()),
      endRow_(dataset.GetEndRow()),
      firstCol_(dataset.GetFirstCol()),
      endCol_(dataset.GetEndCol()),
      resistance_(resistance),
      startValue_(startValue),
      radius_(WholeRadius(radius, dataset)),
      side_(2 * radius_ + 3),
      neighbourhood_(&grid_, 8, diagonal) {
  for (std::int32_t k = 0; k < 8; ++k) {
    const CNeighborhood::Direction& d = neighbourhood_.At(k);
    offsets_[k] = d.rowStep * side_ + d.colStep;
    weights_[k] = d.weight;
  }
  const std::size_t n = static_cast<std::size_t>(side_) * static_cast<std::size_t>(side_);
  grid_.rows = grid_.cols = side_;
  grid_.cells.assign(n, grid_.defaultValue);
  codes_.assign(n, 0);
  if (resistance_.kind == ResistanceSurface::CELL_GRID) cellCosts_.assign(n, 0.0f);
  circle_.assign(n, 0);
  const std::int64_t r2 = static_cast<std::int64_t>(radius_) * radius_;
  for (std::int32_t i = 1; i < side_ - 1; ++i) {
    for (std::int32_t j = 1; j < side_ - 1; ++j) {
      const std::int64_t di = i - radius_ - 1, dj = j - radius_ - 1;
      circle_[static_cast<std::size_t>(i) * side_ + j] = di * di + dj * dj <= r2;
    }
  }
}

std::vector<KernelCell> CKernelSpreader::Spread(std::int32_t seedRow, std::int32_t seedCol) {
  std::vector<KernelCell> out;
  Spread(seedRow, seedCol, out);
  return out;
}

void CKernelSpreader::Spread(std::int32_t seedRow, std::int32_t seedCol, std::vector<KernelCell>& out) {
  Prepare(seedRow, seedCol);
  switch (resistance_.kind) {
    case ResistanceSurface::CLASS_TABLE:
      Run<ResistanceSurface::CLASS_TABLE>();
      break;
    case ResistanceSurface::CELL_GRID:
      Run<ResistanceSurface::CELL_GRID>();
      break;
    case ResistanceSurface::CONSTANT:
      Run<ResistanceSurface::CONSTANT>();
      break;
  }
  Collect(out);
}

// The work grid around the seed: 0 on class cells of the circle, -1 on every
// other cell, the ring and whatever lies beyond the landscape; the seed holds
// the start value and is the first cell queued.
void CKernelSpreader::Prepare(std::int32_t seedRow, std::int32_t seedCol) {
  grid_.firstRow = seedRow - radius_ - 1;
  grid_.firstCol = seedCol - radius_ - 1;
  const std::int32_t top = std::max(grid_.firstRow, firstRow_), bottom = std::min(grid_.firstRow + side_, endRow_);
  const std::int32_t left = std::max(grid_.firstCol, firstCol_), right = std::min(grid_.firstCol + side_, endCol_);
  std::fill(grid_.cells.begin(), grid_.cells.end(), grid_.defaultValue);
  std::fill(codes_.begin(), codes_.end(), 0);
  double* g = grid_.cells.data();
  for (std::int32_t row = top; row < bottom; ++row) {
    const std::int32_t* source = cells_ + row * totalCols_;
    const std::size_t base = static_cast<std::size_t>(row - grid_.firstRow) * static_cast<std::size_t>(side_);
    for (std::int32_t col = left; col < right; ++col) {
      const std::size_t k = base + static_cast<std::size_t>(col - grid_.firstCol);
      const std::int32_t code = source[col];
      codes_[k] = code;
      if (code >= 3 && circle_[k]) g[k] = 0.0;
    }
    if (resistance_.kind == ResistanceSurface::CELL_GRID) {
      const float* costs = resistance_.cellValues + row * static_cast<std::int64_t>(resistance_.totalCols);
      for (std::int32_t col = left; col < right; ++col)
        cellCosts_[base + static_cast<std::size_t>(col - grid_.firstCol)] = costs[col];
    }
  }
  const std::int32_t seed = (radius_ + 1) * side_ + radius_ + 1;
  g[seed] = startValue_;
  queue_.clear();
  queue_.push_back({startValue_, seed});
}

template <ResistanceSurface::Kind K>
void CKernelSpreader::Run() {
  double* g = grid_.cells.data();
  const std::int32_t* codes = codes_.data();
  while (!queue_.empty()) {
    std::pop_heap(queue_.begin(), queue_.end(), ByValue());
    const QueueItem item = queue_.back();
    queue_.pop_back();
    const double value = g[item.index];
    if (value > item.value) continue;  // a better value was found since
    const double* tableRow = nullptr;
    if constexpr (K == ResistanceSurface::CLASS_TABLE)
      tableRow = resistance_.classTable + static_cast<std::int64_t>(std::abs(codes[item.index])) * resistance_.tableSize;
    for (std::int32_t d = 0; d < 8; ++d) {
      const std::int32_t n = item.index + offsets_[d];
      const double current = g[n];
      if (current < 0) continue;
      double cost;
      if constexpr (K == ResistanceSurface::CLASS_TABLE) cost = tableRow[std::abs(codes[n])];
      else if constexpr (K == ResistanceSurface::CELL_GRID) cost = cellCosts_[static_cast<std::size_t>(n)];
      else cost = resistance_.constant;
      const double left = value - cost * weights_[d];
      if (left > 0 && left - current > kLeastImprovement) {
        g[n] = left;
        queue_.push_back({left, n});
        std::push_heap(queue_.begin(), queue_.end(), ByValue());
      }
    }
  }
}

void CKernelSpreader::Collect(std::vector<KernelCell>& out) const {
  out.clear();
  const double* g = grid_.cells.data();
  for (std::int32_t i = 1; i < side_ - 1; ++i) {
    for (std::int32_t j = 1; j < side_ - 1; ++j) {
      const std::int32_t k = i * side_ + j;
      if (std::abs(codes_[static_cast<std::size_t>(k)]) <= 2 || !circle_[static_cast<std::size_t>(k)]) continue;
      const double value = g[k];
      if (value < 0) continue;
      bool reached = value > 0;
      for (std::int32_t d = 0; d < 8 && !reached; ++d) reached = g[k + offsets_[d]] > 0;
      KernelCell cell;
      cell.row = grid_.firstRow + i;
      cell.column = grid_.firstCol + j;
      cell.unreached = reached ? 0 : 1;
      const double di = i - radius_ - 1, dj = j - radius_ - 1;
      cell.seedDistance = std::sqrt(di * di + dj * dj);
      cell.remaining = value;
      out.push_back(cell);
    }
  }
}

}  // namespace plx
