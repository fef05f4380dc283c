#pragma once
// The patch scanner: finds every patch of a layer by flood fill under the
// model's neighbour rule and computes, while it holds the cells, the patch
// attributes that need them (area, box, edge cells, the five kinds of edge,
// SHAPE, FRAC, PARA, CONTIG). Rows and columns are held in 32 bits.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "analysis/scan/CPatch.h"
#include "analysis/scan/IScanner.h"
#include "analysis/scan/LinearBits.h"

namespace plx {

class IModel_CAT;
class IProgressReporter;
class IClassDISTRO;

class CScanner : public IScanner {
 public:
  CScanner(std::shared_ptr<IModel_CAT> model, std::shared_ptr<IProgressReporter> progress);

  void Scan(std::shared_ptr<CLandscape>& landscape, std::shared_ptr<ILayer_INT32> layer,
            std::shared_ptr<ILayer_INT32> patchIds) override;

  // The most cells the fill stack may hold at once; a push beyond it fails
  // like a failed allocation (std::bad_alloc). No limit unless set.
  void SetCellStackLimit(std::size_t cells) { stackLimit_ = cells; }

  std::shared_ptr<CLandscape> GetLandscape() const { return landscape_; }
  std::shared_ptr<IClassDISTRO> GetDistribution() const { return distribution_; }

 private:
  struct StackCell {
    std::int32_t col;
    std::int32_t row;
  };
  std::shared_ptr<CPatch> FillPatch(std::int32_t row, std::int32_t col, bool writeIds);
  void Push(std::int32_t col, std::int32_t row);
  // Releases what a scan that failed or was stopped has built so far.
  void DropPartialScan();

  std::int32_t nextPatchId_ = 1;
  std::int32_t rule_ = 8;
  std::shared_ptr<IModel_CAT> model_;
  std::shared_ptr<CLandscape> landscape_;
  std::shared_ptr<ILayer_INT32> layer_;
  std::shared_ptr<ILayer_INT32> patchIds_;
  std::shared_ptr<IProgressReporter> progress_;
  std::vector<StackCell> stack_;
  std::shared_ptr<IClassDISTRO> distribution_;
  std::size_t stackLimit_ = std::numeric_limits<std::size_t>::max();

  // State of the scan in progress.
  const std::int32_t* codes_ = nullptr;
  std::int32_t* ids_ = nullptr;
  std::int64_t stride_ = 0;
  double cellSize_ = 1;
  LinearBits queued_;
  std::vector<std::uint8_t> background_;  // 1 at every background code magnitude
  std::vector<std::uint8_t> registered_;  // 0 new, 1 registered, 2 registered with patches
  std::vector<EdgeCell> edgeScratch_;     // edge cells of the patch being filled
};

std::shared_ptr<CScanner> MakeScanner(std::shared_ptr<IModel_CAT> model, std::shared_ptr<IProgressReporter> progress);

}  // namespace plx
