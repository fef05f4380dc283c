#pragma once
// The squared diameter behind the related circumscribing circle: the largest
// (|dr| + 1)^2 + (|dc| + 1)^2 over pairs of a patch's edge cells, that is the
// largest squared distance between corners of the patch's cells. It is reached
// by two vertices of the convex hull of those corners, so it is found there.

#include <cstdint>

namespace plx {

class CPatch;

// 0 for a patch with fewer than two edge cells.
std::int64_t PatchCircleDiameterSq(const CPatch& patch);

}  // namespace plx
