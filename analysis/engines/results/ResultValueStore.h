#pragma once
// The numbers of many result records in a few large chunks. A record's
// numbers lie side by side in one chunk, and chunks grow with the set (the
// first is small, each next one twice the last up to a cap), so a whole
// landscape's patches cost one allocation per chunk, not one per patch, and a
// set of a few records stays small. What each number is (its metric id and
// result type) the set keeps apart, once for all records alike.
//
// The run's memory budget is charged for the values taken, a block of them at
// a time, not for the chunks: the room of a chunk not yet filled is never
// touched, and the last chunk of a set is mostly such room.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/RunMemoryBudget.h"

namespace plx {

class ResultValueStore {
 public:
  // Where a record's first value lies. A place from no Add has chunk kNowhere.
  struct Place {
    static constexpr std::uint32_t kNowhere = UINT32_MAX;
    std::uint32_t chunk = kNowhere;
    std::uint32_t first = 0;
  };

  // Room for `count` (at least 1) values side by side after every value kept
  // so far; their contents are unset until written. Throws std::bad_alloc
  // (run_memory_exhausted among them) with nothing taken when the room
  // cannot be had.
  Place Add(std::uint32_t count);
  // Whether `count` values at `at` end where the last Add (or Extend) ended
  // and one more fits after them: then that one's room is taken as well.
  // Throws as Add does, nothing taken.
  bool Extend(const Place& at, std::uint32_t count);

  double* At(const Place& at) { return chunks_[at.chunk].data.get() + at.first; }
  const double* At(const Place& at) const { return chunks_[at.chunk].data.get() + at.first; }

  // The values taken so far, abandoned ones included.
  std::size_t Used() const { return used_; }
  // The memory of the chunks and their list.
  std::size_t Bytes() const;

 private:
  // Gives a chunk's storage back where it came from.
  struct ChunkFree {
    std::size_t bytes = 0;
    void operator()(double* data) const;
  };
  struct Chunk {
    std::unique_ptr<double[], ChunkFree> data;
    std::uint32_t size;
    std::uint32_t used;
  };
  // Charges the values up to `used` that are not charged yet.
  void ChargeUpTo(std::size_t used);

  std::vector<Chunk> chunks_;
  std::size_t used_ = 0;
  std::size_t charged_ = 0;  // values charged to the run's memory budget
  RunMemoryCharge charge_;
};

}  // namespace plx
