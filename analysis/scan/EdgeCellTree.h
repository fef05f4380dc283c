#pragma once
// A k-d tree over edge cells, each tagged with the position of its patch in a
// patch list. It answers the two questions of the distance-based patch
// attributes without comparing every pair of patches:
//   - the smallest squared distance from a cell to a cell of another patch
//     (ENN), skipping whole subtrees that hold only the asking patch;
//   - every cell of a later patch within a squared distance (PROX, SIMI and
//     the CONNECT joins), skipping subtrees that hold only earlier patches.
// Distances are between cell centres, squared, in 64-bit integers.

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "analysis/scan/EdgeSides.h"

namespace plx {

struct IndexedCell {
  std::int32_t row;
  std::int32_t col;
  std::int32_t pos;  // position of the cell's patch in the caller's list
};

class EdgeCellTree {
 public:
  static constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();

  // The largest whole squared distance not above `squared` (floor), held
  // below the top of 64 bits for the distances of a search without bound.
  static std::int64_t WholeSquaredDistance(double squared) {
    return squared >= 9.0e18 ? std::int64_t{9000000000000000000} : static_cast<std::int64_t>(std::floor(squared));
  }

  // Builds the tree over the cells (taken over). Large subtrees are built on
  // the worker threads; the tree is the same whatever their number.
  void Build(std::vector<IndexedCell> cells);
  bool Empty() const { return cells_.empty(); }

  // Lowers `best` to the smallest squared distance from (row, col) to a cell
  // whose patch position is not `self`, when that is below `best`, looking
  // only in the region of the open `sides` (EdgeSides.h).
  void NearestOther(std::int32_t row, std::int32_t col, std::int32_t self, std::int64_t& best,
                    unsigned sides = edgesides::kAll) const;

  // Calls f(pos, squared distance, -1) for every cell whose patch position is
  // greater than `after` and whose squared distance from (row, col) is at most
  // maxSq (the third argument matches the grid's, which passes the cell index),
  // within the region of the open `sides`.
  template <typename F>
  void ForEachWithin(std::int32_t row, std::int32_t col, std::int64_t maxSq, std::int32_t after, F&& f,
                     unsigned sides = edgesides::kAll) const {
    ForEachWhere(
        row, col, maxSq, [after](const Node& nd) { return nd.maxPos > after; },
        [after](std::int32_t pos) { return pos > after; }, f, sides);
  }

  // The same for the cells of every patch but the one at `self`.
  template <typename F>
  void ForEachOther(std::int32_t row, std::int32_t col, std::int64_t maxSq, std::int32_t self, F&& f,
                    unsigned sides = edgesides::kAll) const {
    ForEachWhere(
        row, col, maxSq, [self](const Node& nd) { return nd.minPos != self || nd.maxPos != self; },
        [self](std::int32_t pos) { return pos != self; }, f, sides);
  }

 private:
  struct Node {
    std::int32_t minRow, maxRow, minCol, maxCol;
    std::int32_t minPos, maxPos;
    std::uint32_t lo, hi;
    std::int32_t left, right;
  };

  template <typename KeepNode, typename KeepCell, typename F>
  void ForEachWhere(std::int32_t row, std::int32_t col, std::int64_t maxSq, KeepNode keepNode, KeepCell keepCell,
                    F& f, unsigned sides) const {
    if (nodes_.empty()) return;
    const SearchWindow win(row, col, sides, kUnbounded);
    std::int32_t stack[128];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const Node& nd = nodes_[static_cast<std::size_t>(stack[--top])];
      if (!keepNode(nd) || WindowDistSq(nd, win, row, col) > maxSq) continue;
      if (nd.left < 0) {
        for (std::uint32_t i = nd.lo; i < nd.hi; ++i) {
          const IndexedCell& c = cells_[i];
          if (!keepCell(c.pos) || !Inside(c, win)) continue;
          const std::int64_t dr = static_cast<std::int64_t>(c.row) - row;
          const std::int64_t dc = static_cast<std::int64_t>(c.col) - col;
          const std::int64_t d2 = dr * dr + dc * dc;
          if (d2 <= maxSq) f(c.pos, d2, std::int64_t{-1});
        }
      } else {
        stack[top++] = nd.left;
        stack[top++] = nd.right;
      }
    }
  }

  // Farther than any two cells of a grid with 32-bit rows and columns.
  static constexpr std::int64_t kUnbounded = std::int64_t{1} << 34;
  // The squared distance from (row, col) to the part of the node's box inside
  // the window; kNone when that part is empty.
  static std::int64_t WindowDistSq(const Node& nd, const SearchWindow& w, std::int32_t row, std::int32_t col) {
    const std::int64_t r0 = nd.minRow > w.rowLo ? nd.minRow : w.rowLo;
    const std::int64_t r1 = nd.maxRow < w.rowHi ? nd.maxRow : w.rowHi;
    const std::int64_t c0 = nd.minCol > w.colLo ? nd.minCol : w.colLo;
    const std::int64_t c1 = nd.maxCol < w.colHi ? nd.maxCol : w.colHi;
    if (r0 > r1 || c0 > c1) return kNone;
    std::int64_t dr = 0, dc = 0;
    if (row < r0) dr = r0 - row;
    else if (row > r1) dr = row - r1;
    if (col < c0) dc = c0 - col;
    else if (col > c1) dc = col - c1;
    return dr * dr + dc * dc;
  }
  static bool Inside(const IndexedCell& c, const SearchWindow& w) {
    return c.row >= w.rowLo && c.row <= w.rowHi && c.col >= w.colLo && c.col <= w.colHi;
  }
  // Builds the subtree of cells [lo, hi) into the nodes from `index` on.
  void BuildNode(std::uint32_t lo, std::uint32_t hi, std::uint32_t index);
  // The number of nodes of a subtree of `cells` cells.
  static std::uint32_t NodeCount(std::uint32_t cells);

  std::vector<IndexedCell> cells_;
  std::vector<Node> nodes_;
};

}  // namespace plx
