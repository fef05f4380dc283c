#pragma once
// The attributes of phases I and II that look at pairs of patches: the
// nearest-neighbour distance (ENN), the proximity and similarity sums (PROX,
// SIMI) and the CONNECT joins. Each patch's value is worked out by itself,
// on the worker threads, from searches around its own edge cells: in the
// edge-cell grid for short distances, in a k-d tree of edge cells for long
// ones (one tree per class, built once). Distances are between edge-cell
// centres, in cell widths.
//
// A patch's sums add their terms in the order of the partners' positions in
// the landscape's patch list, the order in which a single pass over the pairs
// would add them, so the values are the same to the bit whatever the number
// of threads.

#include <cstdint>
#include <memory>
#include <vector>

namespace plx {

class CClass;
class CPatch;
class EdgeCellGrid;
class ILayer_INT32;
class ITable_SquarePLX;
class ParallelProgress;

// Lowers every patch's `enn` to the distance to the nearest edge cell of
// another patch of its class (whatever the distance); patches without one
// keep theirs. `patches` is sorted by class code.
void NearestNeighbours(std::vector<std::shared_ptr<CPatch>>& patches, const ILayer_INT32& layer,
                       const EdgeCellGrid& grid, ParallelProgress& progress);

// For every pair of patches whose nearest edge cells lie K <= R apart:
// `prox` += the partner's area / K^2 (same class, when proximity) and `simi`
// += the partner's area x similarity(own class, partner's class) / K^2 (any
// class, when similarity). `grid` serves radii it covers
// (EdgeCellGrid::kMaxGridSq) and may be null otherwise.
// With `joinsAfter`, when the search runs on the grid and reaches
// `joinsMaxSq` (at most the radius's whole squared distance), the same
// searches also count, for every patch, the patches of its class later in the
// list whose edge cells come within that squared distance of its own: the
// CONNECT joins of JoinsOnGrid for the threshold whose floored square it is,
// without a second search. Returns whether the counts were made (else
// `joinsAfter` is left empty).
bool ProximitySums(std::vector<std::shared_ptr<CPatch>>& patches, const ILayer_INT32& layer,
                   const EdgeCellGrid* grid, double R, bool proximity, bool similarity,
                   const ITable_SquarePLX* similarityTable, std::int32_t endIndex, ParallelProgress& progress,
                   std::vector<std::int32_t>* joinsAfter = nullptr, std::int64_t joinsMaxSq = -1);

// The CONNECT joins of one class: the number of pairs of its patches whose
// edge cells come within t cell widths, through the grid (t^2 within
// EdgeCellGrid::kMaxGridSq). `positions` gives each of the class's patches
// its position in the grid's patch list, in the class's patch order.
double JoinsOnGrid(const CClass& cls, double t, const EdgeCellGrid& grid, const std::vector<std::int32_t>& positions,
                   const ILayer_INT32& layer);

}  // namespace plx
