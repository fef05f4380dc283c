#pragma once
// Progress and stop requests of a loop that runs on the worker threads.
//
// The items of a parallel loop finish in any order and on any thread; the
// reporter's position follows their running total, one call at a time and
// never backwards, so a reporter sees what a sequential loop would show (a
// rising position). Each call is also where a stop request surfaces: the
// reporter throws user_interruption, the parallel loop that ran the item is
// cancelled (oneTBB starts no further blocks) and the exception leaves the
// loop in the thread that started it.
//
// ForEachBlock cuts [0, n) into blocks of a fixed size, so that even a run on
// one thread reports (and can be stopped) after every block.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include "core/IProgressReporter.h"

namespace plx {

class ParallelProgress {
 public:
  // Positions are reported as start + items finished. A null reporter makes
  // every call do nothing.
  explicit ParallelProgress(IProgressReporter* reporter, std::int64_t start = 0)
      : reporter_(reporter), start_(start) {}
  ParallelProgress(const ParallelProgress&) = delete;
  ParallelProgress& operator=(const ParallelProgress&) = delete;

  // Counts `items` more finished items and sets the reporter's position to
  // the new total. Throws user_interruption when a stop was requested.
  void Advance(std::int64_t items) {
    if (!reporter_) return;
    std::lock_guard<std::mutex> lock(mutex_);
    done_ += items;
    const std::int64_t position = std::min<std::int64_t>(start_ + done_, INT32_MAX);
    reporter_->SetPos(static_cast<std::int32_t>(position));
  }
  // Sets the position again without counting anything: where work without a
  // count of its own (building an index) lets a stop request surface.
  void Check() { Advance(0); }

 private:
  IProgressReporter* reporter_;
  std::int64_t start_;
  std::int64_t done_ = 0;
  std::mutex mutex_;
};

// Calls body(first, last) for consecutive blocks [first, last) of `block`
// items (the last one shorter) covering [0, n), on the worker threads of the
// current task arena, and advances `progress` (may be null) by each block's
// size once the block is done. Whatever the thread count the same blocks are
// made; which thread runs which block, and in what order, is not fixed, so a
// body writes only what belongs to its own items. An exception thrown by a
// body (or by the progress call) cancels the blocks not yet started and is
// rethrown here.
template <class Body>
void ForEachBlock(std::size_t n, std::size_t block, ParallelProgress* progress, Body&& body) {
  if (n == 0) return;
  if (block == 0) block = 1;
  const std::size_t blocks = (n + block - 1) / block;
  tbb::parallel_for(
      tbb::blocked_range<std::size_t>(0, blocks, 1),
      [&](const tbb::blocked_range<std::size_t>& r) {
        for (std::size_t b = r.begin(); b != r.end(); ++b) {
          const std::size_t first = b * block;
          const std::size_t last = std::min(n, first + block);
          body(first, last);
          if (progress) progress->Advance(static_cast<std::int64_t>(last - first));
        }
      },
      tbb::simple_partitioner());
}

}  // namespace plx
