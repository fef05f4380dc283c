#include "analysis/scan/EdgeCellTree.h"

#include <algorithm>

namespace plx {

namespace {
constexpr std::uint32_t kLeafSize = 12;
}

void EdgeCellTree::Build(std::vector<IndexedCell> cells) {
  cells_ = std::move(cells);
  nodes_.clear();
  if (cells_.empty()) return;
  nodes_.reserve(2 * (cells_.size() / kLeafSize + 1));
  BuildNode(0, static_cast<std::uint32_t>(cells_.size()));
}

std::int32_t EdgeCellTree::BuildNode(std::uint32_t lo, std::uint32_t hi) {
  Node nd{};
  nd.minRow = nd.minCol = nd.minPos = std::numeric_limits<std::int32_t>::max();
  nd.maxRow = nd.maxCol = nd.maxPos = std::numeric_limits<std::int32_t>::min();
  for (std::uint32_t i = lo; i < hi; ++i) {
    const IndexedCell& c = cells_[i];
    nd.minRow = std::min(nd.minRow, c.row);
    nd.maxRow = std::max(nd.maxRow, c.row);
    nd.minCol = std::min(nd.minCol, c.col);
    nd.maxCol = std::max(nd.maxCol, c.col);
    nd.minPos = std::min(nd.minPos, c.pos);
    nd.maxPos = std::max(nd.maxPos, c.pos);
  }
  nd.lo = lo;
  nd.hi = hi;
  nd.left = nd.right = -1;
  const std::int32_t index = static_cast<std::int32_t>(nodes_.size());
  nodes_.push_back(nd);
  if (hi - lo <= kLeafSize) return index;
  const std::uint32_t mid = lo + (hi - lo) / 2;
  const bool byRow = static_cast<std::int64_t>(nd.maxRow) - nd.minRow >= static_cast<std::int64_t>(nd.maxCol) - nd.minCol;
  auto first = cells_.begin() + lo, middle = cells_.begin() + mid, last = cells_.begin() + hi;
  if (byRow)
    std::nth_element(first, middle, last, [](const IndexedCell& a, const IndexedCell& b) { return a.row < b.row; });
  else
    std::nth_element(first, middle, last, [](const IndexedCell& a, const IndexedCell& b) { return a.col < b.col; });
  const std::int32_t left = BuildNode(lo, mid);
  const std::int32_t right = BuildNode(mid, hi);
  nodes_[static_cast<std::size_t>(index)].left = left;
  nodes_[static_cast<std::size_t>(index)].right = right;
  return index;
}

void EdgeCellTree::NearestOther(std::int32_t row, std::int32_t col, std::int32_t self, std::int64_t& best,
                                unsigned sides) const {
  if (nodes_.empty() || best <= 1) return;
  const SearchWindow win(row, col, sides, kUnbounded);
  std::int32_t stack[128];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& nd = nodes_[static_cast<std::size_t>(stack[--top])];
    if (nd.minPos == self && nd.maxPos == self) continue;
    if (WindowDistSq(nd, win, row, col) >= best) continue;
    if (nd.left < 0) {
      for (std::uint32_t i = nd.lo; i < nd.hi; ++i) {
        const IndexedCell& c = cells_[i];
        if (c.pos == self || !Inside(c, win)) continue;
        const std::int64_t dr = static_cast<std::int64_t>(c.row) - row;
        const std::int64_t dc = static_cast<std::int64_t>(c.col) - col;
        const std::int64_t d2 = dr * dr + dc * dc;
        if (d2 < best) best = d2;
      }
      if (best <= 1) return;
    } else {
      // Visit the nearer child first (pushed last).
      const Node& l = nodes_[static_cast<std::size_t>(nd.left)];
      const Node& r = nodes_[static_cast<std::size_t>(nd.right)];
      if (WindowDistSq(l, win, row, col) <= WindowDistSq(r, win, row, col)) {
        stack[top++] = nd.right;
        stack[top++] = nd.left;
      } else {
        stack[top++] = nd.left;
        stack[top++] = nd.right;
      }
    }
  }
}

}  // namespace plx
