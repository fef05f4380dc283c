/*
 * Measures the patches of one list pair by pair and feeds nearest distance, PROX, SIMI and join
 * counts from the same measurement. For each pair, Apply works out the largest squared distance
 * that still matters, drops the pair if the bounding boxes are already that far apart, and
 * otherwise compares edge cells. PROX, SIMI and joins are added to what the patches and the vector
 * already hold, so their starting values count.
 */
#include "analysis/scan/PatchPairDistances.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/scan/CPatch.h"
#include "analysis/scan/EdgeCellTree.h"
#include "model/ITable_SquarePLX.h"

namespace plx {

namespace {

// The squared distance from the cell to the nearest cell of the box (0
// inside it).
std::int64_t DistanceSqToBox(std::int64_t row, std::int64_t col, const CPatch& p) {
  const std::int64_t dr = std::max<std::int64_t>({0, p.minRow - row, row - p.maxRow});
  const std::int64_t dc = std::max<std::int64_t>({0, p.minCol - col, col - p.maxCol});
  return dr * dr + dc * dc;
}

// A lower bound for any pair of cells, one from each box. Rows 0 to 4 against rows 7 to 9 with
// overlapping columns give 3 squared, 9.
std::int64_t BoxDistanceSq(const CPatch& a, const CPatch& b) {
  const std::int64_t dr = std::max<std::int64_t>({0, b.minRow - a.maxRow, a.minRow - b.maxRow});
  const std::int64_t dc = std::max<std::int64_t>({0, b.minCol - a.maxCol, a.minCol - b.maxCol});
  return dr * dr + dc * dc;
}

}  // namespace

// Returns the exact minimum only when it is below cap; otherwise it returns cap itself, which
// means no closer pair and is not a distance.
std::int64_t PatchPairDistances::MinDistanceSq(const CPatch& a, const CPatch& b, std::int64_t cap,
                                                std::int64_t floor) const {
  std::int64_t best = cap;
  for (const EdgeCell& e : a.edgeCells) {
    if (DistanceSqToBox(e.row, e.col, b) >= best) continue;
    for (const EdgeCell& f : b.edgeCells) {
      const std::int64_t dr = static_cast<std::int64_t>(e.row) - f.row;
      const std::int64_t dc = static_cast<std::int64_t>(e.col) - f.col;
      const std::int64_t d2 = dr * dr + dc * dc;
      if (d2 < best) best = d2;
    }
    // No pair can be closer than floor, so the remaining cells of a cannot improve the result.
    if (best <= floor) break;
  }
  return best;
}

// Gives the same result as MinDistanceSq but needs b's edge cells in ascending row order, for the
// binary search and the early break.
std::int64_t PatchPairDistances::MinDistanceSqByRow(const CPatch& a, const CPatch& b, std::int64_t cap,
                                                     std::int64_t floor) const {
  std::int64_t best = cap;
  const EdgeCell* const first = b.edgeCells.data();
  const EdgeCell* const end = first + b.edgeCells.size();
  for (const EdgeCell& e : a.edgeCells) {
    if (DistanceSqToBox(e.row, e.col, b) >= best) continue;
    // Rows farther than `reach` from e's hold no cell closer than best (rows
    // are 32-bit: beyond 2^62 every row is within reach).
    std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    if (best < (std::int64_t{1} << 62)) {
      // The largest whole number whose square is below best, corrected for rounding of the root:
      // best 10 gives 3, best 9 gives 2, as a row 3 away could only tie.
      std::int64_t reach = static_cast<std::int64_t>(std::sqrt(static_cast<double>(best)));
      while (reach > 0 && reach * reach >= best) --reach;
      while ((reach + 1) * (reach + 1) < best) ++reach;
      lowest = static_cast<std::int64_t>(e.row) - reach;
    }
    const EdgeCell* f = std::lower_bound(first, end, lowest, [](const EdgeCell& c, std::int64_t row) {
      return c.row < row;
    });
    for (; f != end; ++f) {
      const std::int64_t dr = static_cast<std::int64_t>(f->row) - e.row;
      // Only rows below e may end the walk, because those above it are still getting closer. best
      // shrinks on the way, so the limit tightens.
      if (dr > 0 && dr * dr >= best) break;
      const std::int64_t dc = static_cast<std::int64_t>(e.col) - f->col;
      const std::int64_t d2 = dr * dr + dc * dc;
      if (d2 < best) best = d2;
    }
    if (best <= floor) break;
  }
  return best;
}

void PatchPairDistances::Apply(const std::vector<std::shared_ptr<CPatch>>& patches, const PatchPairRequest& request,
                               std::vector<double>& joinsByCode) {
  const bool nearest = request.nearestNeighbour;
  const bool sums = (request.proximity || request.similarity) && request.radius >= 1;
  const bool proximity = sums && request.proximity;
  const bool similarity = sums && request.similarity && request.similarityTable;
  const bool joins = request.joins && request.threshold >= 0;
  if (!nearest && !proximity && !similarity && !joins) return;
  const double R = request.radius;
  // The bound is one wider than R squared; the test of k against R further down makes the final
  // decision.
  const std::int64_t sumSq = sums ? EdgeCellTree::WholeSquaredDistance(R * R + 1) : -1;
  const std::int64_t joinSq = joins ? EdgeCellTree::WholeSquaredDistance(request.threshold * request.threshold) : -1;
  // Two patches of one class are apart by at least one cell of another code;
  // patches of two classes may touch.
  const std::int64_t sameFloor = request.rule == 4 ? 2 : 4;
  const std::size_t n = patches.size();
  nearest_.assign(n, EdgeCellTree::kNone);

  // Pairs in the order (first, then second) ascending: every patch receives
  // its PROX and SIMI terms in the order of its partners.
  for (std::size_t i = 0; i < n; ++i) {
    CPatch& a = *patches[i];
    for (std::size_t j = i + 1; j < n; ++j) {
      CPatch& b = *patches[j];
      const bool same = a.classCode == b.classCode;
      // The list is sorted by class: the rest are of other classes.
      if (!same && !similarity) break;
      std::int64_t cap = 0;  // a distance below it is needed exactly
      // The larger of the two, since the pair may improve just one patch: with 25 and 100 held, a
      // distance of 49 still helps the second.
      if (same && nearest) cap = std::max(nearest_[i], nearest_[j]);
      // One is added because cap is exclusive, and a distance equal to the bound must still be
      // found.
      if ((same && proximity) || similarity) cap = std::max(cap, sumSq + 1);
      if (same && joins) cap = std::max(cap, joinSq + 1);
      if (cap <= 0 || BoxDistanceSq(a, b) >= cap) continue;
      // Under the 4 rule two patches of a class may touch at a corner, 1 + 1 = 2; under the 8 rule
      // that would join them, so the closest is two cells along a row or column, 4.
      const std::int64_t floor = same ? sameFloor : 1;
      const std::int64_t d2 =
          request.edgeCellsByRow ? MinDistanceSqByRow(a, b, cap, floor) : MinDistanceSq(a, b, cap, floor);
      if (d2 >= cap) continue;
      if (same && nearest) {
        nearest_[i] = std::min(nearest_[i], d2);
        nearest_[j] = std::min(nearest_[j], d2);
      }
      if (((same && proximity) || similarity) && d2 <= sumSq) {
        const double k = std::sqrt(static_cast<double>(d2));
        if (k <= R) {
          const double k2 = k * k;
          if (same && proximity) {
            // Each patch gains the other's area over the squared distance: an area of 50 at 5
            // cells adds 2.
            a.prox += b.area / k2;
            b.prox += a.area / k2;
          }
          if (similarity) {
            const double s = request.similarityTable->Get(a.classCode, b.classCode);
            a.simi += b.area * s / k2;
            b.simi += a.area * s / k2;
          }
        }
      }
      // j starts above i, so a pair counts once; joinsByCode must already reach the class code.
      if (same && joins && d2 <= joinSq) joinsByCode[static_cast<std::size_t>(a.classCode)] += 1;
    }
  }
  if (!nearest) return;
  // A patch without a partner of its class keeps the enn it had.
  for (std::size_t i = 0; i < n; ++i)
    if (nearest_[i] != EdgeCellTree::kNone) patches[i]->enn = std::sqrt(static_cast<double>(nearest_[i]));
}

}  // namespace plx
