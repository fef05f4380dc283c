#pragma once
// A k-d tree over edge cells, each tagged with the position of its patch in a
// patch list. It answers the two questions of the distance-based patch
// attributes without comparing every pair of patches:
//   - the smallest squared distance from a cell to a cell of another patch
//     (ENN), skipping whole subtrees that hold only the asking patch;
//   - every cell of a later patch within a squared distance (PROX, SIMI and
//     the CONNECT joins), skipping subtrees that hold only earlier patches.
// Distances are between cell centres, squared, in 64-bit integers.

#include <cstdint>
#include <limits>
#include <vector>

namespace plx {

struct IndexedCell {
  std::int32_t row;
  std::int32_t col;
  std::int32_t pos;  // position of the cell's patch in the caller's list
};

class EdgeCellTree {
 public:
  static constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();

  // Builds the tree over the cells (taken over).
  void Build(std::vector<IndexedCell> cells);
  bool Empty() const { return cells_.empty(); }

  // Lowers `best` to the smallest squared distance from (row, col) to a cell
  // whose patch position is not `self`, when that is below `best`.
  void NearestOther(std::int32_t row, std::int32_t col, std::int32_t self, std::int64_t& best) const;

  // Calls f(pos, squared distance, -1) for every cell whose patch position is
  // greater than `after` and whose squared distance from (row, col) is at most
  // maxSq (the third argument matches the grid's, which passes the cell index).
  template <typename F>
  void ForEachWithin(std::int32_t row, std::int32_t col, std::int64_t maxSq, std::int32_t after, F&& f) const {
    if (nodes_.empty()) return;
    std::int32_t stack[128];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const Node& nd = nodes_[static_cast<std::size_t>(stack[--top])];
      if (nd.maxPos <= after || BoxDistSq(nd, row, col) > maxSq) continue;
      if (nd.left < 0) {
        for (std::uint32_t i = nd.lo; i < nd.hi; ++i) {
          const IndexedCell& c = cells_[i];
          if (c.pos <= after) continue;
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

 private:
  struct Node {
    std::int32_t minRow, maxRow, minCol, maxCol;
    std::int32_t minPos, maxPos;
    std::uint32_t lo, hi;
    std::int32_t left, right;
  };
  static std::int64_t BoxDistSq(const Node& nd, std::int32_t row, std::int32_t col) {
    std::int64_t dr = 0, dc = 0;
    if (row < nd.minRow) dr = static_cast<std::int64_t>(nd.minRow) - row;
    else if (row > nd.maxRow) dr = static_cast<std::int64_t>(row) - nd.maxRow;
    if (col < nd.minCol) dc = static_cast<std::int64_t>(nd.minCol) - col;
    else if (col > nd.maxCol) dc = static_cast<std::int64_t>(col) - nd.maxCol;
    return dr * dr + dc * dc;
  }
  std::int32_t BuildNode(std::uint32_t lo, std::uint32_t hi);

  std::vector<IndexedCell> cells_;
  std::vector<Node> nodes_;
};

}  // namespace plx
