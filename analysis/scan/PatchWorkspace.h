#pragma once
// Scratch state shared by the per-patch routines of phase I (gyration, core
// area, contrast-weighted edge) over one scanned layer: bit grids over the
// rows of the patch at hand and reusable cell lists, so that the work for a
// patch is proportional to its own size, never to its bounding box or to the
// map. Phase I gives every worker thread a workspace of its own; one
// workspace serves one patch at a time.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "analysis/scan/BandBits.h"

namespace plx {

class ILayer_INT32;
class ITable_SquarePLX;
class IClassDISTRO;
class CPatch;

class PatchWorkspace {
 public:
  explicit PatchWorkspace(const ILayer_INT32& layer);

  // Moves the bit grids over the rows of the patch and the row on either
  // side of them. The routines below call it; every bit is clear between
  // patches.
  void Frame(const CPatch& patch);

  // The routine a fill of the patch's cells serves; it names the routine in
  // the error raised when the fill stack cannot grow.
  enum FillRoutine { kGyrationFill, kCoreFill };

  // Flood-fills the patch again from its first edge cell under the rule (same
  // code, last in first out) and lists its cells (linear indexes) in `cells`;
  // every listed cell is marked. When the fill stack cannot grow, no cell is
  // left marked and the routine's out-of-memory error is raised (the core
  // routine's names the stack's size at the failure).
  void CollectCells(const CPatch& patch, std::int32_t rule, FillRoutine routine);
  // Clears the marks of the listed cells.
  void ClearMarks();

  // The contrast weights of one class against every code magnitude.
  const std::vector<double>& ContrastRow(ITable_SquarePLX& table, std::int32_t classCode);

  const std::int32_t* codes;
  std::int64_t stride;
  std::int32_t totalRows;
  std::int32_t totalCols;
  std::int32_t endIndex;
  BandBits mark;      // cells of the current patch (core grid)
  BandBits recorded;  // outside neighbours already recorded
  std::vector<std::int64_t> cells;
  std::vector<std::int64_t> scratch;  // a second list of the patch's cells while they are reordered
  std::vector<std::int64_t> stack;
  std::vector<std::int64_t> outside;  // outside neighbours recorded for the current patch
  // Cells per column and per row of the patch's box (gyration), and the
  // cores found with their first cells (core area): kept between patches so
  // that a workspace serving window after window does not allocate them anew.
  std::vector<std::int64_t> colCounts;
  std::vector<std::int64_t> rowCounts;
  std::vector<std::pair<std::int64_t, double>> cores;
  // The most cells the fill stack of CollectCells may hold at once; a push
  // beyond it fails like a failed allocation. No limit unless set.
  std::size_t stackLimit = std::numeric_limits<std::size_t>::max();

  // Erosion discs (half width per row offset) of one class against each code
  // magnitude, kept while the class, table and cell size stay the same:
  // phase I meets the patches grouped by class, so every disc is built once
  // per class and not once per neighbour code of every patch.
  struct DiscCache {
    const ITable_SquarePLX* table = nullptr;
    std::int32_t classCode = 0;
    double cellSize = 0;
    std::vector<std::vector<std::int32_t>> spans;
    std::vector<std::uint8_t> known;
  } discs;

 private:
  ITable_SquarePLX* contrastTable_ = nullptr;
  std::int32_t contrastCode_ = 0;
  std::vector<double> contrastRow_;
};

}  // namespace plx
