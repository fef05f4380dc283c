#pragma once
// The resistant-kernel spread of the cell-level kernel metrics. From a seed
// cell a start value (the kernel bandwidth in cells) flows outward best-first,
// losing at each step the resistance of the cell entered times the step's
// length (1 straight, 1.4 diagonal with diagonal weighting), within the circle
// of the kernel radius around the seed and only through class cells (code 3
// or more: background, nodata and cells outside the landscape stop it). Each
// cell keeps the largest remaining value over all such paths; an improvement
// of 0.0001 or less is not passed on, which bounds the work on flat surfaces.
//
// A spreader serves one worker: its work grid is the square of side 2R + 1
// around the current seed (see KernelGrid.h), made anew for every seed from
// the dataset's codes, so no seed can leave a trace that a later seed reads.
// Spreaders share nothing but the dataset and the resistance arrays, which
// they only read, so any number of them may spread at once.

#include <cstdint>
#include <vector>

#include "analysis/scan/CNeighborhood.h"
#include "analysis/scan/KernelGrid.h"
#include "analysis/scan/ResistanceSurface.h"

namespace plx {

class ILayer_INT32;

class CKernelSpreader {
 public:
  // The dataset and the arrays behind the resistance surface must outlive the
  // spreader. The radius is truncated to whole cells (a negative one counts
  // as 0); a radius beyond the landscape's rows plus columns is cut to that,
  // which changes nothing, as every landscape cell is within it already.
  CKernelSpreader(const ILayer_INT32& dataset, const ResistanceSurface& resistance, double startValue,
                  double radius, bool diagonal);
  virtual ~CKernelSpreader() = default;
  CKernelSpreader(const CKernelSpreader&) = delete;
  CKernelSpreader& operator=(const CKernelSpreader&) = delete;

  // Spreads from the seed (a landscape cell, total-grid position) and fills
  // `out` (emptied first) with one record per cell of the circle whose code's
  // magnitude exceeds 2 and that the spread could enter, row by row and each
  // row by column: its position, its distance from the seed, the remaining
  // value (0 where the spread did not enter it) and the unreached flag, set
  // when the remaining value is 0 and no neighbour of the eight holds a
  // positive value. The seed holds the start value whatever its class, so a
  // seed of a class lists itself at distance 0; a seed on background or
  // nodata spreads into its class neighbours without being listed.
  void Spread(std::int32_t seedRow, std::int32_t seedCol, std::vector<KernelCell>& out);
  std::vector<KernelCell> Spread(std::int32_t seedRow, std::int32_t seedCol);

  // The whole-cell radius in use.
  std::int32_t Radius() const { return radius_; }
  // The work grid after the last spread (for inspection).
  const KernelGrid& Grid() const { return grid_; }

 private:
  struct QueueItem {
    double value;
    std::int32_t index;  // cell of the work grid
  };

  void Prepare(std::int32_t seedRow, std::int32_t seedCol);
  template <ResistanceSurface::Kind K>
  void Run();
  void Collect(std::vector<KernelCell>& out) const;

  const std::int32_t* cells_;  // the dataset's total grid
  std::int64_t totalCols_;
  std::int32_t firstRow_, endRow_, firstCol_, endCol_;
  ResistanceSurface resistance_;
  double startValue_;
  std::int32_t radius_;
  std::int32_t side_;  // 2R + 3: the square and a ring of one cell
  CNeighborhood neighbourhood_;
  std::int32_t offsets_[8];  // work-grid steps of the eight directions
  double weights_[8];

  KernelGrid grid_;
  std::vector<std::int32_t> codes_;    // dataset codes of the work grid, 0 beyond the landscape
  std::vector<float> cellCosts_;       // entering costs, for a cell-grid surface only
  std::vector<std::uint8_t> circle_;   // 1 within the radius of the centre
  std::vector<QueueItem> queue_;       // a heap, largest value on top
};

}  // namespace plx
