#include "analysis/scan/EdgeCellTree.h"

#include <algorithm>
#include <utility>

#include <tbb/parallel_invoke.h>

namespace plx {

namespace {
constexpr std::uint32_t kLeafSize = 12;
// Subtrees of fewer cells are built by the thread that reached them.
constexpr std::uint32_t kParallelCells = 1u << 15;
}  // namespace

namespace {

std::uint32_t DirectNodeCount(std::uint32_t cells) {
  if (cells <= kLeafSize) return 1;
  return 1 + DirectNodeCount(cells / 2) + DirectNodeCount(cells - cells / 2);
}

// The node counts of subtrees of m and of m + 1 cells. A node splits its cells
// into halves (the lower one rounded down), and the halves of m and of m + 1
// are all h or h + 1 cells, h = m / 2: one pair per level gives both.
std::pair<std::uint32_t, std::uint32_t> NodeCountPair(std::uint32_t m) {
  if (m <= 2 * kLeafSize) return {DirectNodeCount(m), DirectNodeCount(m + 1)};
  const auto half = NodeCountPair(m / 2);
  const std::uint32_t a = half.first, b = half.second;
  if (m % 2 == 0) return {1 + 2 * a, 1 + a + b};
  return {1 + a + b, 1 + 2 * b};
}

}  // namespace

std::uint32_t EdgeCellTree::NodeCount(std::uint32_t cells) { return NodeCountPair(cells).first; }

void EdgeCellTree::Build(std::vector<IndexedCell> cells) {
  cells_ = std::move(cells);
  nodes_.clear();
  if (cells_.empty()) return;
  // Every subtree knows beforehand which nodes it fills, so that both halves
  // of a node can be built at the same time into one array.
  nodes_.resize(NodeCount(static_cast<std::uint32_t>(cells_.size())));
  BuildNode(0, static_cast<std::uint32_t>(cells_.size()), 0);
}

void EdgeCellTree::BuildNode(std::uint32_t lo, std::uint32_t hi, std::uint32_t index) {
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
  if (hi - lo > kLeafSize) {
    const std::uint32_t mid = lo + (hi - lo) / 2;
    const bool byRow =
        static_cast<std::int64_t>(nd.maxRow) - nd.minRow >= static_cast<std::int64_t>(nd.maxCol) - nd.minCol;
    auto first = cells_.begin() + lo, middle = cells_.begin() + mid, last = cells_.begin() + hi;
    if (byRow)
      std::nth_element(first, middle, last, [](const IndexedCell& a, const IndexedCell& b) { return a.row < b.row; });
    else
      std::nth_element(first, middle, last, [](const IndexedCell& a, const IndexedCell& b) { return a.col < b.col; });
    const std::uint32_t left = index + 1;
    const std::uint32_t right = left + NodeCount(mid - lo);
    nd.left = static_cast<std::int32_t>(left);
    nd.right = static_cast<std::int32_t>(right);
    if (hi - lo >= kParallelCells)
      tbb::parallel_invoke([&] { BuildNode(lo, mid, left); }, [&] { BuildNode(mid, hi, right); });
    else {
      BuildNode(lo, mid, left);
      BuildNode(mid, hi, right);
    }
  }
  nodes_[index] = nd;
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
