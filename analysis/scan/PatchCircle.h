#pragma once
// The squared diameter behind the related circumscribing circle: the largest
// (|dr| + 1)^2 + (|dc| + 1)^2 over pairs of a patch's edge cells, that is the
// largest squared distance between corners of the patch's cells. It is reached
// by two vertices of the convex hull of those corners, so it is found there.

#include <cstdint>
#include <vector>

namespace plx {

class CPatch;

// The work lists of the hull, kept by a caller that measures patch after
// patch (window after window) so that no call allocates once they are large
// enough.
struct PatchCircleScratch {
  struct Corner {
    std::int64_t x, y;
  };
  std::vector<std::int32_t> lo, hi;
  std::vector<Corner> corners, hull;
};

// 0 for a patch with fewer than two edge cells.
std::int64_t PatchCircleDiameterSq(const CPatch& patch);
std::int64_t PatchCircleDiameterSq(const CPatch& patch, PatchCircleScratch& scratch);

// Sets the patch's related circumscribing circle index from that diameter.
void ComputePatchCircle(CPatch& patch, PatchCircleScratch& scratch);

}  // namespace plx
