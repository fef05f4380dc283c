#include "analysis/scan/PatchCircle.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "analysis/scan/CPatch.h"

namespace plx {

namespace {

using Pt = PatchCircleScratch::Corner;

}  // namespace

std::int64_t PatchCircleDiameterSq(const CPatch& patch) {
  PatchCircleScratch scratch;
  return PatchCircleDiameterSq(patch, scratch);
}

std::int64_t PatchCircleDiameterSq(const CPatch& patch, PatchCircleScratch& scratch) {
  if (patch.edgeCells.size() < 2) return 0;
  // Per row of the box, the leftmost and rightmost edge cell: only their outer
  // corners can lie on the hull.
  const std::int64_t H = static_cast<std::int64_t>(patch.maxRow) - patch.minRow + 1;
  std::vector<std::int32_t>& lo = scratch.lo;
  std::vector<std::int32_t>& hi = scratch.hi;
  lo.assign(static_cast<std::size_t>(H), std::numeric_limits<std::int32_t>::max());
  hi.assign(static_cast<std::size_t>(H), std::numeric_limits<std::int32_t>::min());
  for (const EdgeCell& e : patch.edgeCells) {
    const std::size_t k = static_cast<std::size_t>(e.row - patch.minRow);
    lo[k] = std::min(lo[k], e.col);
    hi[k] = std::max(hi[k], e.col);
  }
  // The corners on each line between rows of cells (y from the box's top to
  // one below its bottom) come from the rows above and below the line; of
  // them only the leftmost and the rightmost can lie on the hull. Taken line
  // by line they come sorted by (y, x), as the monotone chain wants them,
  // without a sort.
  // Written by index into storage kept from patch to patch: at most two
  // corners a line.
  std::vector<Pt>& corners = scratch.corners;
  if (corners.size() < static_cast<std::size_t>(2 * H + 2)) corners.resize(static_cast<std::size_t>(2 * H + 2));
  Pt* const pts = corners.data();
  std::size_t count = 0;
  for (std::int64_t k = 0; k <= H; ++k) {
    std::int64_t left = std::numeric_limits<std::int64_t>::max(), right = std::numeric_limits<std::int64_t>::min();
    for (const std::int64_t row : {k - 1, k}) {
      if (row < 0 || row >= H || lo[static_cast<std::size_t>(row)] > hi[static_cast<std::size_t>(row)]) continue;
      left = std::min<std::int64_t>(left, lo[static_cast<std::size_t>(row)]);
      right = std::max<std::int64_t>(right, hi[static_cast<std::size_t>(row)] + 1);
    }
    if (left > right) continue;
    const std::int64_t y = patch.minRow + k;
    pts[count++] = {left, y};
    if (right != left) pts[count++] = {right, y};
  }
  // Monotone chain over (y, x).
  auto cross = [](const Pt& o, const Pt& a, const Pt& b) {
    return (a.y - o.y) * (b.x - o.x) - (a.x - o.x) * (b.y - o.y);
  };
  std::vector<Pt>& hull = scratch.hull;
  hull.resize(2 * count);
  std::size_t k = 0;
  for (std::size_t i = 0; i < count; ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (std::size_t i = count - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  hull.resize(k > 1 ? k - 1 : k);
  // The hull of a digital patch has few vertices: compare them all.
  std::int64_t best = 0;
  for (std::size_t i = 0; i < hull.size(); ++i)
    for (std::size_t j = i + 1; j < hull.size(); ++j) {
      const std::int64_t dx = hull[i].x - hull[j].x, dy = hull[i].y - hull[j].y;
      best = std::max(best, dx * dx + dy * dy);
    }
  return best;
}

void ComputePatchCircle(CPatch& patch, PatchCircleScratch& scratch) {
  const std::int64_t D = PatchCircleDiameterSq(patch, scratch);
  // The constant is 3.1415, not the full value of pi.
  patch.circle = D != 0 ? 1 - patch.area * 4 / (static_cast<double>(D) * 3.1415) : 0;
}

}  // namespace plx
