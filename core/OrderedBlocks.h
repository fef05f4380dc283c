#pragma once
// Work whose pieces are made on the worker threads but must be taken in
// order: metric values put into a result set, result text written to a file.
//
// ForEachBlockInOrder cuts [0, n) into blocks of a fixed size. Each block is
// made into a buffer by make(buffer, first, last) on any worker thread; the
// buffers are then given to take(buffer) one at a time, in block order, so
// what `take` produces is the same as a single thread's pass over [0, n).
// At most a few buffers per thread exist at once, and they are reused from
// block to block (a buffer reaches `make` as `take` left it). An exception
// from make or take stops the blocks not yet started and is rethrown here.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include <tbb/parallel_pipeline.h>
#include <tbb/task_arena.h>

namespace plx {

template <class Buffer, class Make, class Take>
void ForEachBlockInOrder(std::size_t n, std::size_t block, Make&& make, Take&& take) {
  if (n == 0) return;
  if (block == 0) block = 1;
  const std::size_t tokens = static_cast<std::size_t>(std::max(1, tbb::this_task_arena::max_concurrency())) * 4;
  // The buffers; a block in flight holds one, and no more blocks are in
  // flight than there are buffers.
  std::vector<std::unique_ptr<Buffer>> owned;
  std::vector<Buffer*> spare;
  std::mutex spareMutex;
  for (std::size_t i = 0; i < tokens; ++i) {
    owned.push_back(std::make_unique<Buffer>());
    spare.push_back(owned.back().get());
  }
  struct Piece {
    Buffer* buffer;
    std::size_t first, last;
  };
  std::size_t next = 0;
  tbb::parallel_pipeline(
      tokens,
      tbb::make_filter<void, Piece>(tbb::filter_mode::serial_in_order,
                                    [&](tbb::flow_control& control) -> Piece {
                                      if (next >= n) {
                                        control.stop();
                                        return Piece{nullptr, 0, 0};
                                      }
                                      Piece piece{nullptr, next, std::min(n, next + block)};
                                      next = piece.last;
                                      return piece;
                                    }) &
          tbb::make_filter<Piece, Piece>(tbb::filter_mode::parallel,
                                         [&](Piece piece) -> Piece {
                                           {
                                             std::lock_guard<std::mutex> lock(spareMutex);
                                             piece.buffer = spare.back();
                                             spare.pop_back();
                                           }
                                           make(*piece.buffer, piece.first, piece.last);
                                           return piece;
                                         }) &
          tbb::make_filter<Piece, void>(tbb::filter_mode::serial_in_order, [&](Piece piece) {
            take(*piece.buffer);
            std::lock_guard<std::mutex> lock(spareMutex);
            spare.push_back(piece.buffer);
          }));
}

}  // namespace plx
