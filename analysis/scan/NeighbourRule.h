#pragma once
// The model's neighbour rule: 4 (a cell's neighbours are the cells that share
// a side with it) or 8 (the corner cells as well). The scan and the patch
// routines examine that many neighbours from the head of the order N, E, S,
// W, NE, SE, SW, NW. Any other count would take an arbitrary part of the
// neighbourhood (5 to 7 join a cell to corner neighbours that do not join it
// back, so patches would depend on where the scan meets them): such a rule is
// refused rather than read as one of the two.

#include <cstdint>

namespace plx {

class IModel_CAT;

// The rule read from the model; a value other than 4 or 8 raises a
// plx_exception "Bad parameter: " naming it.
std::int32_t ReadNeighbourRule(IModel_CAT& model);

}  // namespace plx
