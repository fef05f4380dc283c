#pragma once
// Work whose pieces are made on the worker threads but must be taken in
// order: metric values put into a result set, result text written to a file.
//
// ForEachPieceInOrder hands out buffers: next(buffer) describes the next
// piece of work in a buffer (one call at a time, in order; false when there
// is none left), make(buffer) does the piece's work on any worker thread, and
// take(buffer) takes the result, one buffer at a time and in the order the
// pieces were described, so what `take` produces is the same as a single
// thread's pass over the pieces. At most a few buffers per thread exist at
// once, and they are reused from piece to piece (a buffer reaches `next` as
// `take` left it). An exception from any of the three stops the pieces not
// yet started and is rethrown here.
//
// ForEachBlockInOrder does the same for the blocks [first, last) of a fixed
// size that cover [0, n): make(buffer, first, last), take(buffer).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <tbb/parallel_pipeline.h>
#include <tbb/task_arena.h>

namespace plx {

// `most` bounds the buffers (and pieces in flight) below their usual few per
// thread, for work known to have few pieces.
template <class Buffer, class Next, class Make, class Take>
void ForEachPieceInOrder(Next&& next, Make&& make, Take&& take, std::size_t most = SIZE_MAX) {
  const std::size_t tokens = std::max<std::size_t>(
      1, std::min(most, static_cast<std::size_t>(std::max(1, tbb::this_task_arena::max_concurrency())) * 4));
  // No more pieces are in flight than there are buffers.
  std::vector<std::unique_ptr<Buffer>> owned;
  std::vector<Buffer*> spare;
  std::mutex spareMutex;
  for (std::size_t i = 0; i < tokens; ++i) {
    owned.push_back(std::make_unique<Buffer>());
    spare.push_back(owned.back().get());
  }
  tbb::parallel_pipeline(
      tokens,
      tbb::make_filter<void, Buffer*>(tbb::filter_mode::serial_in_order,
                                      [&](tbb::flow_control& control) -> Buffer* {
                                        Buffer* buffer;
                                        {
                                          std::lock_guard<std::mutex> lock(spareMutex);
                                          buffer = spare.back();
                                          spare.pop_back();
                                        }
                                        if (!next(*buffer)) {
                                          std::lock_guard<std::mutex> lock(spareMutex);
                                          spare.push_back(buffer);
                                          control.stop();
                                          return nullptr;
                                        }
                                        return buffer;
                                      }) &
          tbb::make_filter<Buffer*, Buffer*>(tbb::filter_mode::parallel,
                                             [&](Buffer* buffer) -> Buffer* {
                                               make(*buffer);
                                               return buffer;
                                             }) &
          tbb::make_filter<Buffer*, void>(tbb::filter_mode::serial_in_order, [&](Buffer* buffer) {
            take(*buffer);
            std::lock_guard<std::mutex> lock(spareMutex);
            spare.push_back(buffer);
          }));
}

template <class Buffer, class Make, class Take>
void ForEachBlockInOrder(std::size_t n, std::size_t block, Make&& make, Take&& take) {
  if (n == 0) return;
  if (block == 0) block = 1;
  const std::size_t blocks = (n + block - 1) / block;
  if (blocks == 1) {
    // A small piece of work (a sample's, a window's) is done where it is.
    Buffer buffer;
    make(buffer, 0, n);
    take(buffer);
    return;
  }
  struct Block {
    std::size_t first = 0, last = 0;
    Buffer buffer;
  };
  std::size_t next = 0;
  ForEachPieceInOrder<Block>(
      [&](Block& b) {
        if (next >= n) return false;
        b.first = next;
        b.last = std::min(n, next + block);
        next = b.last;
        return true;
      },
      [&](Block& b) { make(b.buffer, b.first, b.last); }, [&](Block& b) { take(b.buffer); }, blocks);
}

}  // namespace plx
