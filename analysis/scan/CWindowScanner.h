#pragma once
// The production scanner of a moving-window sweep: it turns one window after
// another into a landscape, as copying the window into a sample layer,
// scanning it (CScanner) and running phases I to III would, to the last bit,
// but without the set-up of each of those per window. One scanner serves one
// worker of the sweep and is reused for all of its windows:
//   - the window layer, the landscape, its class records and a pool of patch
//     records are made once and overwritten window after window;
//   - the patches are found in the scanner's order with the scanner's sums
//     (the same-code neighbours of a cell taken as one bit mask, so that the
//     work per cell branches little): by the scanner's own flood fill where
//     the order of a patch's edge cells matters (contrast) or its cells are
//     listed (core areas), otherwise by joining runs of cells row by row and
//     then passing over the cells in scan order; the runs are read from the
//     dataset's rows, whose run ends and counts of equal neighbours are
//     worked out once for a band of windows along a row; every run (after a
//     fill, every cell) keeps its patch's place, so that the radius of
//     gyration is summed in two passes over the window, row by row as the
//     whole-landscape routine sums it;
//   - the attributes that pair patches (ENN, PROX, SIMI, CONNECT) are measured
//     patch pair by patch pair (PatchPairDistances.h), the class adjacencies
//     counted during the fill;
//   - the per-patch routines of phase I and the steps of phases II and III are
//     the whole-landscape pipeline's own (PatchRoutines.h, CLandscape.h), fed
//     with those records.
// Once its pools have grown to the largest window met, a window allocates
// nothing. The model's tables and selection are read only while the scanner
// is made, its settings come checked from the run: scanners of several
// workers run side by side over one model and one dataset.

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/scan/CClassDATA.h"
#include "analysis/scan/CLandscape.h"
#include "analysis/scan/PatchCircle.h"
#include "analysis/scan/PatchPairDistances.h"
#include "model/AnalysisNeeds.h"

namespace plx {

class CClass;
class CPatch;
class CStencil;
class CWindowDISTRO;
class ILayer_INT32;
class IModel_CAT;
class ITable_SquarePLX;
class PatchWorkspace;

class CWindowScanner {
 public:
  // `settings` are the run's, `dataset` is the prepared dataset layer,
  // `stencil` the window's mask (its position members are not read),
  // `borderPercent` the accepted share of inside cells outside the landscape.
  // Throws plx_exception for a property table that the selected metrics need
  // and the model lacks, std::bad_alloc without memory.
  CWindowScanner(std::shared_ptr<IModel_CAT> model, const RunSettings& settings, std::shared_ptr<ILayer_INT32> dataset,
                 const CStencil& stencil, double borderPercent);
  ~CWindowScanner();
  CWindowScanner(const CWindowScanner&) = delete;
  CWindowScanner& operator=(const CWindowScanner&) = delete;

  // Copies the window whose stencil cell (0, 0) lies at (top, left) of the
  // dataset's total grid into the window layer, as ILayer_INT32::CopyWindowFrom
  // would (without its census), and returns whether the window is accepted:
  // the share of its inside cells outside the landscape, in percent, is at
  // most the border percent and below 100 (with a border percent of 0, no
  // inside cell lies outside). The stencil must lie within the dataset's total
  // grid. Nothing else of the scanner changes.
  bool CopyWindow(std::int32_t top, std::int32_t left);
  // Scans the copied window into the landscape and completes phases I to III;
  // false, with the landscape left incomplete, when the window holds no
  // landscape cell (no class cell other than background).
  bool Scan();

  CLandscape& Landscape() { return *landscape_; }
  const std::shared_ptr<CLandscape>& GetLandscape() const { return landscape_; }
  const std::shared_ptr<ILayer_INT32>& GetWindowLayer() const { return window_; }

 private:
  // Whole-number sums of a patch's cells, exact in any order.
  struct CellSums {
    std::int64_t contig = 0, like = 0;
    // Sides against other classes inside, background inside, the class
    // outside, other classes outside, background outside.
    std::int32_t sides[5] = {0, 0, 0, 0, 0};
  };
  // A run of cells of one code in one row, [begin, end), with its union-find
  // parent and its patch's place in scan order.
  struct RunRecord {
    std::int32_t row, begin, end, code, parent, patch;
  };
  void ResetLandscape();
  void RegisterClass(std::int32_t code, bool hasPatches);
  CPatch& AcquirePatch(std::int32_t code, std::int32_t row, std::int32_t col);
  // What the scan does at a cell of no patch: background counts and the
  // registration of classes outside the landscape.
  void VisitOtherCell(std::int64_t idx);
  // The patch whose first cell (in scan order) is (row, col): its class
  // registered, its boundary counted, its record taken from the pool.
  CPatch& StartPatch(std::int32_t row, std::int32_t col);
  // Adds a cell of a patch of code d to the sums and the class adjacencies;
  // returns the bit mask of its neighbours of the same code.
  unsigned AddPatchCell(std::int64_t idx, std::int32_t d, AdjacencyCount* adjacency, CellSums& sums);
  // Adds the side of a patch cell of code d against a cell of code f.
  void AddOpenSide(std::int32_t f, std::int32_t d, AdjacencyCount* adjacency, CellSums& sums);
  // Adds every cell of the run (edge cells to the patch's list, in order).
  void AddRun(const RunRecord& run, AdjacencyCount* adjacency, CellSums& sums, CPatch& p);
  void FinishPatch(CPatch& p, const CellSums& sums);
  void ScanByFill();
  void FillPatch(std::int32_t row, std::int32_t col);
  void ScanByRuns();
  // The rows around the copied window, read from the dataset once for the
  // windows that follow along the row (a band of columns): where each cell's
  // run of one code ends, and per pair of rows the running counts of equal
  // codes straight down and along both diagonals.
  void PrepareRows();
  // The equal pairs of kind k (0 straight down, 1 from upper column c to
  // lower c + 1, 2 from upper c + 1 to lower c) of window rows (pair, pair +
  // 1) over the window columns c in [begin, end).
  std::int64_t EqualPairs(std::int32_t pair, int kind, std::int32_t begin, std::int32_t end) const;
  std::int32_t FindRun(std::int32_t run);
  void SortPatchesByClass();
  // The runs of each patch's cells, from the cells' labels (after a fill).
  void RunsFromLabels();
  void Gyration();
  void PatchPhase();
  void ClassAndLandscapePhases();

  // The dataset and the window's geometry.
  std::shared_ptr<ILayer_INT32> dataset_;
  const std::int32_t* source_ = nullptr;
  std::int64_t sourceStride_ = 0;
  std::int32_t side_ = 0;  // d: rows and columns of the window layer's total grid
  std::vector<std::int32_t> insideBegin_, insideEnd_;  // per stencil row, the inside cells
  std::vector<std::int32_t> ring_;                     // stencil positions of the edge ring
  std::int64_t insideCells_ = 0;
  double borderPercent_ = 0;

  // What the model asks for, read once.
  std::shared_ptr<IModel_CAT> model_;
  std::int32_t rule_ = 8;
  double cellSize_ = 1;
  AnalysisNeeds needs_;
  bool circleNeeded_ = false;
  bool joinsNeeded_ = false;
  ITable_SquarePLX* depthTable_ = nullptr;
  ITable_SquarePLX* contrastTable_ = nullptr;
  double backgroundFraction_ = 0;
  double backgroundContrast_ = 0;
  PatchPairRequest pairs_;

  // The window and the records that are reused for every window.
  std::shared_ptr<ILayer_INT32> window_;
  std::int32_t* codes_ = nullptr;
  std::shared_ptr<CWindowDISTRO> distribution_;
  std::shared_ptr<CLandscape> landscape_;
  std::vector<std::shared_ptr<CClass>> classPool_;  // by class code
  std::vector<std::shared_ptr<CPatch>> patchPool_;  // in scan order
  std::int32_t endIndex_ = 0;                       // census end index
  std::vector<std::uint8_t> background_;            // 1 at every background code magnitude
  std::vector<std::uint8_t> registered_;            // 0 new, 1 registered, 2 registered with patches
  std::vector<std::int32_t> patchesOfCode_;         // counting sort of the patches by class
  std::vector<double> joinsByCode_;
  std::unique_ptr<PatchWorkspace> workspace_;
  PatchCircleScratch circle_;
  PatchPairDistances pairDistances_;

  // The scan of the current window.
  bool byRuns_ = false;
  std::int32_t top_ = 0, left_ = 0;  // the copied window's stencil cell (0, 0) in the dataset
  // The band of PrepareRows: its first row (-1 for none yet), first column,
  // columns and the columns its rows are laid out with.
  std::int32_t bandTop_ = -1, bandLeft_ = 0, bandCols_ = 0, bandStride_ = 0;
  std::vector<std::int32_t> runEnds_;     // per window row: band column one past the cell's run
  std::vector<std::int32_t> pairCounts_;  // per pair of window rows and kind: counts before each band column
  // Per window row: the first band column from the cell's on whose cell
  // differs from the cell above or below it.
  std::vector<std::int32_t> closedEnds_;
  std::vector<RunRecord> runs_;
  std::vector<std::int32_t> rowRuns_;  // per window row, the first of its runs
  std::vector<CellSums> runSums_;      // per patch in scan order
  std::vector<std::int32_t> labels_;  // per window cell: the patch's place in scan order, -1 for none yet
  std::vector<std::uint64_t> stack_;  // the fill's stack, as long as the window has cells
  // Per patch in scan order, the radius of gyration's profiles (cells per
  // column and per row of the patch's box) and sums.
  struct GyrationPatch {
    std::int32_t minRow, minCol;
    std::size_t colBase, rowBase;
    double medianCol, medianRow, sum;
  };
  std::vector<GyrationPatch> gyration_;
  std::vector<std::int64_t> profiles_;
  bool keepCells_ = false;
  std::vector<std::int64_t> cells_;            // the cells of every patch, patch after patch
  std::vector<std::size_t> cellsEnd_;          // per patch in scan order: one past its last cell
  std::int32_t patchCount_ = 0;
  double backgroundBoundaryEdges_ = 0;
  double boundaryClassCells_ = 0;
  double totalCells_ = 0;
  double landscapeCells_ = 0;
};

}  // namespace plx
