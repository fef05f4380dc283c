#pragma once
// The squared diameter behind the related circumscribing circle: the largest
// (|dr| + 1)^2 + (|dc| + 1)^2 over pairs of a patch's edge cells, that is the
// largest squared distance between corners of the patch's cells. It is reached
// by two vertices of the convex hull of those corners, so it is found there.

#include <cstdint>
#include <vector>

namespace plx {

class CPatch;

// The work lists of PatchCircleDiameterSq, kept by a caller that measures
// many patches (one per thread) so that no patch allocates its own.
struct CircleScratch {
  struct Point {
    std::int64_t x, y;
  };
  std::vector<std::int32_t> lo, hi;
  std::vector<Point> points, hull;
};

// 0 for a patch with fewer than two edge cells.
std::int64_t PatchCircleDiameterSq(const CPatch& patch, CircleScratch& scratch);
std::int64_t PatchCircleDiameterSq(const CPatch& patch);

// Sets the patch's related circumscribing circle index from that diameter.
void ComputePatchCircle(CPatch& patch, CircleScratch& scratch);

}  // namespace plx
