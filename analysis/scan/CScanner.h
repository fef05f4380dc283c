#pragma once
// The patch scanner: finds every patch of a layer by flood fill under the
// run's neighbour rule and computes, while it holds the cells, the patch
// attributes that need them (area, box, edge cells, the five kinds of edge,
// SHAPE, FRAC, PARA, CONTIG). Rows and columns are held in 32 bits.
//
// On one thread the scan walks the rows and fills each patch when it meets
// its first cell. On several threads (a large enough layer) it first labels
// the cells of every patch in stripes of rows at once, joins the labels
// across the stripes' edges and numbers the patches by their first cells in
// row order; then every patch is filled from its first cell on some thread,
// exactly as the single thread would fill it. Both give the same landscape,
// edge cells in the same order included.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "analysis/scan/CPatch.h"
#include "analysis/scan/IScanner.h"
#include "analysis/scan/LinearBits.h"
#include "analysis/scan/PatchRecordAllocator.h"
#include "model/RunSettings.h"

namespace plx {

class IModel_CAT;
class IProgressReporter;
class ParallelProgress;
class IClassDISTRO;

class CScanner : public IScanner {
 public:
  // A scanner handed the run's settings scans under their neighbour rule and
  // hands them to the landscapes it makes; one made from the model alone
  // reads the rule from the model at each scan.
  CScanner(std::shared_ptr<IModel_CAT> model, std::shared_ptr<IProgressReporter> progress);
  CScanner(std::shared_ptr<IModel_CAT> model, const RunSettings& settings,
           std::shared_ptr<IProgressReporter> progress);

  void Scan(std::shared_ptr<CLandscape>& landscape, std::shared_ptr<ILayer_INT32> layer,
            std::shared_ptr<ILayer_INT32> patchIds) override;

  // The most cells a fill stack may hold at once; a push beyond it fails
  // like a failed allocation (std::bad_alloc). No limit unless set.
  void SetCellStackLimit(std::size_t cells) { stackLimit_ = cells; }
  // The height of the stripes of rows labelled at once when the scan runs on
  // several threads; 0 (the default) chooses it from the layer and the
  // thread count, and scans layers too small to share on one thread.
  void SetStripeRows(std::int32_t rows) { stripeRows_ = rows; }

  std::shared_ptr<CLandscape> GetLandscape() const { return landscape_; }
  std::shared_ptr<IClassDISTRO> GetDistribution() const { return distribution_; }

 private:
  struct StackCell {
    std::int32_t col;
    std::int32_t row;
  };
  // The work lists of one fill: one set for the single-thread scan, one per
  // thread for the scan in stripes.
  struct FillBuffers {
    std::vector<StackCell> stack;
    std::vector<EdgeCell> edges;  // edge cells of the patch being filled
    // The patch records of the scan in progress on this thread (made on the
    // first patch, let go at the scan's end: the records keep it).
    std::shared_ptr<PatchRecordPool> records;
  };
  class QueuedBits;
  class LabelMarks;

  // Walks the rows on one thread and fills each patch from the first of its
  // cells met, numbering the patches in that order: the scan of layers too
  // small to share among threads.
  void ScanRows(bool writeIds);
  // Labels in stripes, then fills the patches on the worker threads.
  void ScanInStripes(bool writeIds, std::int32_t stripeRows);
  // The last step of the scan in stripes: every patch filled from its first
  // cell (its seed) on the worker threads, numbered in the seeds' order.
  void FillFromSeeds(const std::vector<std::int64_t>& seeds, std::int32_t* labels, bool writeIds,
                     ParallelProgress& rowsDone);
  // The stripe height to scan with on the current thread count; 0 for the
  // single-thread scan.
  std::int32_t StripeRows() const;

  // The flood fill of one patch from its first cell. `marks` tells and
  // records which cells are queued; with writeIds the patch id goes into the
  // patch-ID layer at every cell.
  template <class Marks>
  std::shared_ptr<CPatch> Fill(std::int32_t row, std::int32_t col, std::int32_t id, bool writeIds, Marks& marks,
                               FillBuffers& buffers) const;
  void Push(FillBuffers& buffers, std::int32_t col, std::int32_t row) const;
  // Releases what a scan that failed or was stopped has built so far.
  void DropPartialScan();

  std::int32_t nextPatchId_ = 1;
  std::int32_t rule_ = 8;
  std::shared_ptr<IModel_CAT> model_;
  std::optional<RunSettings> settings_;
  std::shared_ptr<CLandscape> landscape_;
  std::shared_ptr<ILayer_INT32> layer_;
  std::shared_ptr<ILayer_INT32> patchIds_;
  std::shared_ptr<IProgressReporter> progress_;
  FillBuffers buffers_;
  std::shared_ptr<IClassDISTRO> distribution_;
  std::size_t stackLimit_ = std::numeric_limits<std::size_t>::max();
  std::int32_t stripeRows_ = 0;

  // State of the scan in progress.
  const std::int32_t* codes_ = nullptr;
  std::int32_t* ids_ = nullptr;
  std::int64_t stride_ = 0;
  double cellSize_ = 1;
  LinearBits queued_;
  std::vector<std::uint8_t> background_;  // 1 at every background code magnitude
  std::vector<std::uint8_t> registered_;  // 0 new, 1 registered, 2 registered with patches
};

std::shared_ptr<CScanner> MakeScanner(std::shared_ptr<IModel_CAT> model, std::shared_ptr<IProgressReporter> progress);
std::shared_ptr<CScanner> MakeScanner(std::shared_ptr<IModel_CAT> model, const RunSettings& settings,
                                      std::shared_ptr<IProgressReporter> progress);

}  // namespace plx
