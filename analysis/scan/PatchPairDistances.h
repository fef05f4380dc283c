#pragma once
// The attributes of phase I that pair patches by the distance between their
// edge cells (ENN, PROX, SIMI) and the CONNECT joins, for a small landscape
// such as one window of a moving-window sweep. Every pair of patches that
// one of them asks about is measured exactly: the smallest squared distance
// between the centres of their edge cells, found by comparing the edge cells
// of the two patches (skipping the cells whose distance to the other patch's
// box already exceeds what is needed). A window holds few patches and short
// edge-cell lists, so this costs less than building a search grid or tree per
// window, and it allocates nothing once its lists have grown.
//
// The results equal those of the whole-landscape phases: ENN is the square
// root of the smallest distance to another patch of the class; the PROX and
// SIMI terms of the pairs within the search radius are added, for every
// patch, in the order of its partners in the patch list; a join is a pair of
// patches of one class within the threshold.

#include <cstdint>
#include <memory>
#include <vector>

namespace plx {

class CPatch;
class ITable_SquarePLX;

struct PatchPairRequest {
  bool nearestNeighbour = false;  // ENN
  bool proximity = false;         // PROX (needs radius >= 1)
  bool similarity = false;        // SIMI (needs radius >= 1 and the table)
  bool joins = false;             // CONNECT (needs threshold >= 0)
  std::int32_t rule = 8;          // neighbour rule: the closest two patches of a class can come
  double radius = 0;              // search radius of PROX and SIMI, cell widths
  double threshold = -1;          // CONNECT threshold, cell widths
  const ITable_SquarePLX* similarityTable = nullptr;
  // Every patch lists its edge cells by row, ascending (as a scan by rows
  // leaves them): the cells of rows too far away are then skipped unread.
  bool edgeCellsByRow = false;
};

class PatchPairDistances {
 public:
  // Writes enn, prox and simi into the patches (sorted by class code, as the
  // scan leaves them; enn -1, prox and simi 0 on entry) and adds each class's
  // joins to joinsByCode[class code] (which must cover every code).
  void Apply(const std::vector<std::shared_ptr<CPatch>>& patches, const PatchPairRequest& request,
             std::vector<double>& joinsByCode);

 private:
  struct Box {
    std::int32_t minRow, maxRow, minCol, maxCol;
  };
  // The smallest squared distance between the edge cells of patches a and b
  // when it is below `cap`; otherwise some value not below `cap`. `floor` is
  // the least distance two such patches can have.
  std::int64_t MinDistanceSq(const CPatch& a, const CPatch& b, std::int64_t cap, std::int64_t floor) const;
  // The same, with b's edge cells listed by row.
  std::int64_t MinDistanceSqByRow(const CPatch& a, const CPatch& b, std::int64_t cap, std::int64_t floor) const;

  std::vector<std::int64_t> nearest_;  // smallest squared distance per patch so far
};

}  // namespace plx
