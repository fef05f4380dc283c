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
// Where every step costs a whole number of fifths of a cell (resistance 1
// everywhere, or a grid of whole numbers: a straight step then costs 5
// fifths times the resistance, a diagonal one 7), the spread counts costs in
// those fifths and takes cells in order of cost from one bucket per cost,
// without a heap; any other resistance uses a heap ordered by remaining
// value. Both give every cell the largest remaining value over all paths.
//
// A spreader serves one worker: its work grid is the square of side 2R + 1
// around the current seed (see KernelGrid.h), made anew for every seed from
// the dataset's codes, so no seed can leave a trace that a later seed reads.
// The square is cut to the rows and columns a landscape cell can lie in
// seen from any seed (at most 2 x (rows - 1) + 1 by 2 x (columns - 1) + 1):
// a bandwidth far beyond the map holds a grid twice the map's size a side,
// not one of the bandwidth's. WorkBytes tells what a spreader holds, so that
// the kernel metrics can plan how many spread at once.
//
// A spread looks at the reporter it was given (SetProgress) every few
// thousand cells it copies, spreads through or lists, counted on from one
// spread to the next, and throws user_interruption once a stop was
// requested, so that a stop waits neither for a large kernel to finish nor
// for many small ones. A spread a stop ended leaves nothing that the
// spreader's next spread would read.
// Spreaders share nothing but the dataset and the resistance arrays, which
// they only read, so any number of them may spread at once.

#include <cstdint>
#include <vector>

#include "analysis/scan/CNeighborhood.h"
#include "analysis/scan/KernelGrid.h"
#include "analysis/scan/ResistanceSurface.h"

namespace plx {

class ILayer_INT32;
class IProgressReporter;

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

  // The reporter a spread looks at for a stop request (null: none). It must
  // outlive the spreads.
  void SetProgress(IProgressReporter* progress) { progress_ = progress; }

  // About how many bytes a spreader made with these arguments holds once it
  // has spread: its work grid with the codes (and costs) of the square, the
  // records of one kernel, and the queue or the cost buckets.
  static std::uint64_t WorkBytes(const ILayer_INT32& dataset, const ResistanceSurface& resistance,
                                 double startValue, double radius);

  // When spreads through the surface count costs in whole fifths of a cell:
  // the dearest such cost that leaves some of the start value (a record's
  // remaining value is then the start value minus s / 5 for a whole s from 0
  // to that, or 0). -1 when costs are not counted so, or no step leaves any
  // value.
  static std::int32_t MostSteps(const ResistanceSurface& resistance, double startValue);
  static constexpr double kStepsPerCell = 5.0;

 private:
  struct QueueItem {
    double value;
    std::int32_t index;  // cell of the work grid
  };

  // The whole radius and how far from the seed the work grid reaches in rows
  // and in columns (the radius, cut to the landscape's rows and columns less 1).
  struct Extent {
    std::int32_t radius = 0;
    std::int32_t rowReach = 0;
    std::int32_t colReach = 0;
  };
  static Extent ExtentOf(const ILayer_INT32& dataset, double radius);
  // Throws user_interruption when a stop was requested.
  void Poll() const;
  // Counts `cells` of work; looks at the reporter once enough has been done.
  void Tick(std::uint32_t cells);

  std::int32_t SeedIndex() const { return (rowReach_ + 1) * side_ + colReach_ + 1; }
  // Copies the codes (and grid costs) of the square around the seed; calls
  // open(k) for each class cell k of the circle.
  template <typename Open>
  void Prepare(std::int32_t seedRow, std::int32_t seedCol, Open&& open);
  template <ResistanceSurface::Kind K>
  void RunHeap();
  template <bool Grid>
  void RunInSteps();
  // The records, from the remaining value of each cell (value(k): negative
  // where the spread may not enter).
  template <typename Value>
  void Collect(std::vector<KernelCell>& out, Value&& value);

  const std::int32_t* cells_;  // the dataset's total grid
  std::int64_t totalCols_;
  std::int32_t firstRow_, endRow_, firstCol_, endCol_;
  ResistanceSurface resistance_;
  double startValue_;
  std::int32_t radius_;
  std::int32_t rowReach_, colReach_;
  std::int32_t height_;  // 2 x row reach + 3: the square and a ring of one cell
  std::int32_t side_;    // 2 x column reach + 3, the row stride
  CNeighborhood neighbourhood_;
  std::int32_t offsets_[8];  // work-grid steps of the eight directions
  double weights_[8];

  KernelGrid grid_;                    // heap spreads: remaining values
  std::vector<std::int32_t> codes_;    // dataset codes of the work grid, 0 beyond the landscape
  std::vector<float> cellCosts_;       // entering costs, for a cell-grid surface only
  std::vector<std::int32_t> span_;     // per row of the work grid, the circle's half width (-1: none)
  std::size_t mostRecords_ = 0;        // the most records a kernel can list
  std::vector<QueueItem> queue_;       // a heap, largest value on top

  // Costs in whole fifths of a cell (see the top).
  bool inSteps_ = false;
  std::int32_t maxSteps_ = -1;              // MostSteps
  std::int32_t stepCost_[8];                // per direction, for a resistance of 1
  std::vector<std::int32_t> steps_;         // best cost per cell; -1 closed, the maximum not reached
  std::vector<std::vector<std::int32_t>> buckets_;  // cells by cost
  IProgressReporter* progress_ = nullptr;
  std::uint32_t sincePoll_ = 0;  // cells of work since the last look at the reporter
};

}  // namespace plx
