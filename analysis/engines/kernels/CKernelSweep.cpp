#include "analysis/engines/kernels/CKernelSweep.h"

#include <limits>

#include "analysis/engines/kernels/KernelFunctions.h"
#include "analysis/engines/kernels/KernelMemory.h"
#include "core/ILayer_INT32.h"
#include "core/IProgressReporter.h"

namespace plx {

namespace {
// The smallest tile side: with tiny kernels, tiles of a few cells would make
// more tasks than work.
constexpr std::int32_t kMinimumTileSide = 64;
}  // namespace

CKernelSweep::CKernelSweep(const ILayer_INT32& dataset, const ResistanceSurface& resistance,
                           const KernelSettings& kernel, const std::vector<SampleCell>& samples,
                           IProgressReporter* progress)
    : dataset_(dataset), resistance_(resistance), kernel_(kernel), samples_(samples), progress_(progress) {
  // The reporter takes 32-bit positions; a longer list is reported in
  // proportion.
  // Costs in whole fifths of a cell take their weights from a table.
  const std::int32_t most = CKernelSpreader::MostSteps(resistance_, kernel_.cells);
  if (most >= 0) stepWeights_ = KernelWeightsInSteps(kernel_.function, kernel_.bandwidth, kernel_.cellSize, most);
  progressRange_ = std::min<std::int64_t>(static_cast<std::int64_t>(samples_.size()),
                                          std::numeric_limits<std::int32_t>::max());
  // Kernels of two tiles of one pass are at least one tile side apart, which
  // must exceed their two radii: a side of 2R + 1.
  const std::int64_t side = 2 * static_cast<std::int64_t>(kernel_.radius) + 1;
  tileSide_ = static_cast<std::int32_t>(std::min<std::int64_t>(std::max<std::int64_t>(side, kMinimumTileSide),
                                                               std::numeric_limits<std::int32_t>::max() / 2));
  firstRow_ = dataset_.GetFirstRow();
  firstCol_ = dataset_.GetFirstCol();
  tileRows_ = (dataset_.GetEndRow() - firstRow_ + tileSide_ - 1) / tileSide_;
  tileCols_ = (dataset_.GetEndCol() - firstCol_ + tileSide_ - 1) / tileSide_;
  if (!samples_.empty()) {
    const std::uint64_t bytes = CKernelSpreader::WorkBytes(dataset_, resistance_, kernel_.cells, kernel_.radius);
    workerLimit_ = PlanKernelWorkers(bytes, tbb::this_task_arena::max_concurrency());
  }
  rowStart_.assign(static_cast<std::size_t>(dataset_.GetTotalRows()) + 1, samples_.size());
  for (std::size_t k = samples_.size(); k-- > 0;) rowStart_[static_cast<std::size_t>(samples_[k].row)] = k;
  for (std::size_t r = rowStart_.size() - 1; r-- > 0;) rowStart_[r] = std::min(rowStart_[r], rowStart_[r + 1]);
}

void CKernelSweep::Start(const std::wstring& text) {
  if (!progress_) return;
  progress_->SetText(text.c_str());
  if (samples_.empty()) return;
  progress_->SetRange(0, static_cast<std::int32_t>(progressRange_));
  progress_->SetPos(-1);
}

std::unique_ptr<CKernelSweep::Worker> CKernelSweep::Borrow() {
  {
    std::lock_guard<std::mutex> lock(poolMutex_);
    if (!idle_.empty()) {
      std::unique_ptr<Worker> w = std::move(idle_.back());
      idle_.pop_back();
      return w;
    }
  }
  auto w = std::make_unique<Worker>(dataset_, resistance_, kernel_);
  w->spreader.SetProgress(progress_);
  return w;
}

void CKernelSweep::Return(std::unique_ptr<Worker> worker) {
  std::lock_guard<std::mutex> lock(poolMutex_);
  idle_.push_back(std::move(worker));
}

void CKernelSweep::Kernel(std::size_t k, Worker& w) {
  // A tile or block of small kernels takes long: each looks for a stop, and
  // a large one (whose spread looks itself) again before its weights and
  // before the metric reads it, each a pass over all its cells.
  ThrowIfStopRequested(progress_);
  w.spreader.Spread(samples_[k].row, samples_[k].col, w.records);
  ThrowIfStopRequested(progress_);
  if (!stepWeights_.empty()) ApplyKernelWeightsInSteps(w.records, stepWeights_, kernel_.cells, kernel_.cellSize);
  else ApplyKernelFunction(w.records, kernel_.function, kernel_.cells, kernel_.bandwidth, kernel_.cellSize);
  ThrowIfStopRequested(progress_);
}

void CKernelSweep::Advance(std::int64_t count) {
  const std::int64_t done = done_ += count;
  if (!progress_ || samples_.empty()) return;
  const std::int64_t n = static_cast<std::int64_t>(samples_.size());
  progress_->SetPos(static_cast<std::int32_t>(done * progressRange_ / n));
}

std::vector<std::int32_t> CKernelSweep::TilesOfPass(std::int32_t pass) const {
  std::vector<std::int32_t> tiles;
  for (std::int32_t ty = pass / 2; ty < tileRows_; ty += 2)
    for (std::int32_t tx = pass % 2; tx < tileCols_; tx += 2) tiles.push_back(ty * tileCols_ + tx);
  return tiles;
}

}  // namespace plx
