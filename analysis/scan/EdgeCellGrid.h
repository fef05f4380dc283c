#pragma once
// The edge cells of a landscape's patches on the layer's total grid: every
// edge cell holds the position of its patch in the landscape's patch list,
// every other cell -1. For a short search distance, looking at the cells of a
// small disc around each edge cell in this grid (contiguous rows) is much
// cheaper than a tree search; the tree (EdgeCellTree) serves long distances.
// The grid is built once per landscape, on the worker threads, and then only
// read, by any number of threads at once.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/scan/EdgeSides.h"

namespace plx {

class CPatch;

namespace edgegrid {
// Integer square roots of 0 .. kRootCount - 1.
constexpr std::int64_t kRootCount = 402;
struct RootTable {
  std::int8_t v[kRootCount];
  constexpr RootTable() : v() {
    std::int64_t r = 0;
    for (std::int64_t x = 0; x < kRootCount; ++x) {
      while ((r + 1) * (r + 1) <= x) ++r;
      v[x] = static_cast<std::int8_t>(r);
    }
  }
};
inline constexpr RootTable kRoots{};
}  // namespace edgegrid

class EdgeCellGrid {
 public:
  // The largest squared distance searched through the grid (20 cells): up
  // to it the open-sided discs around the edge cells cost less than a walk
  // through a tree, and the tree need not be built.
  static constexpr std::int64_t kMaxGridSq = 400;

  EdgeCellGrid(std::int32_t totalRows, std::int32_t totalCols, const std::vector<std::shared_ptr<CPatch>>& patches);

  // Lowers `best` to the smallest squared distance, at most maxSq, from (row,
  // col) to an edge cell for which keep(position of its patch, linear cell
  // index) holds (keep must refuse the position -1 of cells that are no edge
  // cell). Only the region that the open `sides` of the cell span is
  // searched (EdgeSides.h).
  template <typename Keep>
  void NearestWhere(std::int32_t row, std::int32_t col, Keep keep, std::int64_t maxSq, std::int64_t& best,
                    unsigned sides = edgesides::kAll) const {
    std::int64_t limit = best - 1 < maxSq ? best - 1 : maxSq;
    const std::int64_t reach = Reach(limit);
    const SearchWindow win(row, col, sides, reach);
    for (std::int64_t r = win.rowLo < 0 ? 0 : win.rowLo; r <= win.rowHi && r < rows_; ++r) {
      const std::int64_t dr = r - row;
      if (dr * dr > limit) continue;
      const std::int64_t w = Reach(limit - dr * dr);
      const std::int64_t c0 = std::max<std::int64_t>({col - w, win.colLo, 0});
      const std::int64_t c1 = std::min<std::int64_t>({col + w, win.colHi, cols_ - 1});
      const std::int64_t base = r * cols_;
      for (std::int64_t c = c0; c <= c1; ++c) {
        if (!keep(cells_[base + c], base + c)) continue;
        const std::int64_t d2 = dr * dr + (c - col) * (c - col);
        if (d2 < best) {
          best = d2;
          if (d2 - 1 < limit) limit = d2 - 1;
        }
      }
    }
  }

  // Calls f(pos, squared distance, linear cell index) for every edge cell of a
  // patch at a position greater than `after` whose squared distance from
  // (row, col) is at most maxSq, within the region of the open `sides`.
  template <typename F>
  void ForEachWithin(std::int32_t row, std::int32_t col, std::int64_t maxSq, std::int32_t after, F&& f,
                     unsigned sides = edgesides::kAll) const {
    ForEachWhere(
        row, col, maxSq, [after](std::int32_t pos, std::int64_t) { return pos > after; }, f, sides);
  }

  // The same for every edge cell for which keep(position of its patch,
  // linear cell index) holds (keep must refuse the position -1).
  template <typename Keep, typename F>
  void ForEachWhere(std::int32_t row, std::int32_t col, std::int64_t maxSq, Keep keep, F&& f,
                    unsigned sides = edgesides::kAll) const {
    const std::int64_t reach = Reach(maxSq);
    const SearchWindow win(row, col, sides, reach);
    for (std::int64_t r = win.rowLo < 0 ? 0 : win.rowLo; r <= win.rowHi && r < rows_; ++r) {
      const std::int64_t dr = r - row;
      const std::int64_t w = Reach(maxSq - dr * dr);
      const std::int64_t c0 = std::max<std::int64_t>({col - w, win.colLo, 0});
      const std::int64_t c1 = std::min<std::int64_t>({col + w, win.colHi, cols_ - 1});
      const std::int64_t base = r * cols_;
      const std::int32_t* line = cells_.get() + base;
      for (std::int64_t c = c0; c <= c1; ++c) {
        const std::int32_t pos = line[c];
        if (keep(pos, base + c)) f(pos, dr * dr + (c - col) * (c - col), base + c);
      }
    }
  }

 private:
  // The largest w with w * w <= maxSq (0 for maxSq below 1). The distances
  // searched on the grid are short, so their roots come from a table: the
  // disc loops ask for one per row of every disc.
  static std::int64_t Reach(std::int64_t maxSq) {
    if (maxSq < 1) return 0;
    if (maxSq < edgegrid::kRootCount) return edgegrid::kRoots.v[maxSq];
    std::int64_t r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(maxSq)));
    while (r * r > maxSq) --r;
    while ((r + 1) * (r + 1) <= maxSq) ++r;
    return r;
  }

  std::int64_t rows_;
  std::int64_t cols_;
  std::unique_ptr<std::int32_t[]> cells_;
};

}  // namespace plx
