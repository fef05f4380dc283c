#pragma once
// Filling a large grid with one value on the worker threads of the current
// task arena. Besides the writing itself, first touching fresh memory costs
// the operating system a page at a time; sharing the grid's rows among the
// threads shares that cost too.

#include <algorithm>
#include <cstdint>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

namespace plx {

template <class T>
void ParallelFill(T* first, std::int64_t count, T value) {
  // Blocks of a megabyte or so: far more work than their scheduling.
  const std::int64_t block = std::max<std::int64_t>(1, (std::int64_t{1} << 20) / static_cast<std::int64_t>(sizeof(T)));
  tbb::parallel_for(tbb::blocked_range<std::int64_t>(0, count, block), [&](const tbb::blocked_range<std::int64_t>& r) {
    std::fill(first + r.begin(), first + r.end(), value);
  });
}

}  // namespace plx
