#pragma once
// Runs the kernels of all sample cells of one kernel metric on every core of
// the run. Each sample's kernel is spread (CKernelSpreader) and weighted
// (ApplyKernelFunction) by a worker with its own small work grid, and handed
// to the metric's visitor.
//
// Two orders of work:
// - EachSample: any samples at once. For metrics that write one value per
//   sample cell, which no other sample touches.
// - EachSampleOrdered: for conductance, whose kernels add into the cells they
//   cover. The landscape is cut into square tiles of at least 2R + 1 cells a
//   side, visited in four passes (tiles of even row and even column first,
//   then even-odd, odd-even, odd-odd); within a pass no two tiles' kernels
//   reach the same cell, so the tiles of a pass run at once without locks.
//   A cell thus receives its kernels in one fixed order (by pass, then by
//   sample within the tile) whatever the number of threads, and its single
//   precision sums are the same to the bit.
//
// Memory: every worker holds a spreader's work space, which for a large
// bandwidth is large; the sweep plans how many workers fit in the available
// memory (PlanKernelWorkers) and runs its loops on at most that many threads.
// Workers are lent from a pool, so no more than that many are ever made.
// Which worker serves a sample changes no value.
//
// Progress: Start sets the text and the range (nothing for an empty list, a
// range the reporter cannot divide by), and every finished block of samples
// (in the ordered sweep, of a tile's samples) moves the position on. A stop
// is looked for before every sample's kernel (a read of the reporter's
// state, no lock) and by the spreads every few thousand cells: once one is
// requested, each worker stops before its next kernel, or inside a large
// kernel's spread, and the exception ends the loops.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>

#include "analysis/engines/kernels/SampleCell.h"
#include "analysis/scan/CKernelSpreader.h"
#include "analysis/scan/KernelGrid.h"
#include "analysis/scan/ResistanceSurface.h"

namespace plx {

class ILayer_INT32;
class IProgressReporter;

// The kernel of one metric: function, bandwidth K (map units), B = K / cell
// size, radius R = B truncated, cell size.
struct KernelSettings {
  std::int32_t function = 0;
  double bandwidth = 0.0;
  double cells = 0.0;
  std::int32_t radius = 0;
  double cellSize = 1.0;
};

class CKernelSweep {
 public:
  // What one worker keeps from sample to sample.
  struct Worker {
    Worker(const ILayer_INT32& dataset, const ResistanceSurface& resistance, const KernelSettings& kernel)
        : spreader(dataset, resistance, kernel.cells, kernel.radius, true) {}
    CKernelSpreader spreader;
    std::vector<KernelCell> records;   // the current sample's kernel, weighted
    std::vector<double> sums;          // scratch of the metric
    std::vector<std::int32_t> keys;    // scratch of the metric
  };

  // Everything given must outlive the sweep; the reporter may be null. Plans
  // the workers against the available memory: throws plx_exception when not
  // even one fits (see PlanKernelWorkers).
  CKernelSweep(const ILayer_INT32& dataset, const ResistanceSurface& resistance, const KernelSettings& kernel,
               const std::vector<SampleCell>& samples, IProgressReporter* progress);

  // The progress text; then the range of the samples and an undetermined
  // position, unless there are none.
  void Start(const std::wstring& text);

  // visit(sample index, worker) for every sample, several at once.
  template <typename Visit>
  void EachSample(Visit&& visit) {
    OnWorkers([&] {
      tbb::parallel_for(
          tbb::blocked_range<std::size_t>(0, samples_.size(), kBlock),
          [&](const tbb::blocked_range<std::size_t>& block) {
            Lease lease(*this);
            for (std::size_t k = block.begin(); k != block.end(); ++k) {
              Kernel(k, lease.worker());
              visit(k, lease.worker());
            }
            Advance(static_cast<std::int64_t>(block.size()));
          },
          tbb::simple_partitioner());
    });
  }

  // The number of workers the memory plan allows.
  std::int32_t WorkerLimit() const { return workerLimit_; }

  // visit(sample index, worker) for every sample, in the order described at
  // the top: two samples whose kernels may share a cell never at once.
  template <typename Visit>
  void EachSampleOrdered(Visit&& visit) {
    OnWorkers([&] {
      for (std::int32_t pass = 0; pass < 4; ++pass) {
        const std::vector<std::int32_t> tiles = TilesOfPass(pass);
        tbb::parallel_for(
            tbb::blocked_range<std::size_t>(0, tiles.size(), 1),
            [&](const tbb::blocked_range<std::size_t>& range) {
              Lease lease(*this);
              for (std::size_t t = range.begin(); t != range.end(); ++t) {
                // A tile of a large kernel holds many samples: the position
                // moves on after every block of them.
                std::int64_t count = 0;
                ForTileSamples(tiles[t], [&](std::size_t k) {
                  Kernel(k, lease.worker());
                  visit(k, lease.worker());
                  if (++count == static_cast<std::int64_t>(kBlock)) {
                    Advance(count);
                    count = 0;
                  }
                });
                Advance(count);
              }
            },
            tbb::simple_partitioner());
      }
    });
  }

 private:
  static constexpr std::size_t kBlock = 256;

  // A worker lent from the pool for one block of work (made when none is
  // idle), returned when the lease ends.
  class Lease {
   public:
    explicit Lease(CKernelSweep& sweep) : sweep_(sweep), worker_(sweep.Borrow()) {}
    ~Lease() { sweep_.Return(std::move(worker_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Worker& worker() { return *worker_; }

   private:
    CKernelSweep& sweep_;
    std::unique_ptr<Worker> worker_;
  };
  std::unique_ptr<Worker> Borrow();
  void Return(std::unique_ptr<Worker> worker);
  // Runs the loops of `work` on at most WorkerLimit threads.
  template <typename Work>
  void OnWorkers(Work&& work) {
    if (workerLimit_ >= tbb::this_task_arena::max_concurrency()) {
      work();
      return;
    }
    tbb::task_arena arena(workerLimit_);
    arena.execute(work);
  }
  // Spreads and weights the kernel of sample k into the worker's records;
  // throws user_interruption at a stop (see the top).
  void Kernel(std::size_t k, Worker& w);
  void Advance(std::int64_t count);
  // The tiles (row-major tile numbers) of one of the four passes.
  std::vector<std::int32_t> TilesOfPass(std::int32_t pass) const;
  // Calls f(sample index) for the samples of one tile, in list order.
  template <typename F>
  void ForTileSamples(std::int32_t tile, F&& f) const;

  const ILayer_INT32& dataset_;
  const ResistanceSurface& resistance_;
  const KernelSettings& kernel_;
  const std::vector<SampleCell>& samples_;
  IProgressReporter* progress_;
  std::vector<double> stepWeights_;  // see KernelWeightsInSteps; empty when not used
  std::int64_t progressRange_ = 0;
  std::atomic<std::int64_t> done_{0};
  std::int32_t workerLimit_ = 1;
  std::mutex poolMutex_;
  std::vector<std::unique_ptr<Worker>> idle_;

  // Tiles: side, counts, and where each total-grid row's samples begin.
  std::int32_t tileSide_ = 0;
  std::int32_t tileRows_ = 0;
  std::int32_t tileCols_ = 0;
  std::int32_t firstRow_ = 0;
  std::int32_t firstCol_ = 0;
  std::vector<std::size_t> rowStart_;  // total rows + 1 entries
};

template <typename F>
void CKernelSweep::ForTileSamples(std::int32_t tile, F&& f) const {
  const std::int32_t top = firstRow_ + (tile / tileCols_) * tileSide_;
  const std::int32_t left = firstCol_ + (tile % tileCols_) * tileSide_;
  const std::int32_t bottom = std::min<std::int32_t>(top + tileSide_, static_cast<std::int32_t>(rowStart_.size()) - 1);
  for (std::int32_t row = top; row < bottom; ++row) {
    const auto first = samples_.begin() + static_cast<std::ptrdiff_t>(rowStart_[static_cast<std::size_t>(row)]);
    const auto last = samples_.begin() + static_cast<std::ptrdiff_t>(rowStart_[static_cast<std::size_t>(row) + 1]);
    auto it = std::lower_bound(first, last, left, [](const SampleCell& s, std::int32_t col) { return s.col < col; });
    for (; it != last && it->col < left + tileSide_; ++it) f(static_cast<std::size_t>(it - samples_.begin()));
  }
}

}  // namespace plx
