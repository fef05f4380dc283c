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
// ForEachBlock cuts [0, n) into blocks (BlockFor), so that even a run on one
// thread reports (and can be stopped) after every block.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>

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

// The block size for n items of a loop on the current task arena: about four
// blocks per thread, so that threads share uneven items evenly, at least 16
// items (a block's scheduling costs far less than its items) and at most
// `most` (a stop request is seen after every block).
inline std::size_t BlockFor(std::size_t n, std::size_t most) {
  const std::size_t threads = static_cast<std::size_t>(std::max(1, tbb::this_task_arena::max_concurrency()));
  return std::max<std::size_t>(16, std::min(most, n / (4 * threads)));
}

// Calls body(first, last) for consecutive blocks [first, last) of `block`
// items (the last one shorter) covering [0, n), on the worker threads of the
// current task arena, and advances `progress` (may be null) by each block's
// size once the block is done. Which thread runs which block, and in what
// order, is not fixed, so a body writes only what belongs to its own items. An exception thrown by a
// body (or by the progress call) cancels the blocks not yet started and is
// rethrown here.
template <class Body>
void ForEachBlock(std::size_t n, std::size_t block, ParallelProgress* progress, Body&& body) {
  if (n == 0) return;
  if (block == 0) block = 1;
  const std::size_t blocks = (n + block - 1) / block;
  if (blocks == 1) {
    // A small piece of work (a sample's, a window's) is done where it is.
    body(std::size_t{0}, n);
    if (progress) progress->Advance(static_cast<std::int64_t>(n));
    return;
  }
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
