#pragma once
// The storage of a scan's patch records: one thread's records cut one after
// the other from large blocks (std::pmr::monotonic_buffer_resource) instead
// of one heap allocation each. A map of a million small patches otherwise
// spends much of its scan growing the heap record by record. A record's
// storage is not reused when it is destroyed; the blocks go when the last
// record cut from them does (every record's control block holds a copy of
// this allocator and so shares the pool).

#include <cstddef>
#include <memory>
#include <memory_resource>

namespace plx {

using PatchRecordPool = std::pmr::monotonic_buffer_resource;

// The blocks under the pools: whole huge pages (2 MiB) where the system
// offers them on request, so that the records of a large map fault in a few
// hundred pages rather than a hundred thousand.
std::pmr::memory_resource* PatchRecordBlocks();

// A new pool over those blocks.
std::shared_ptr<PatchRecordPool> MakePatchRecordPool();

template <class T>
class PatchRecordAllocator {
 public:
  using value_type = T;

  explicit PatchRecordAllocator(std::shared_ptr<PatchRecordPool> pool) noexcept : pool_(std::move(pool)) {}
  template <class U>
  PatchRecordAllocator(const PatchRecordAllocator<U>& other) noexcept : pool_(other.pool()) {}

  T* allocate(std::size_t n) { return static_cast<T*>(pool_->allocate(n * sizeof(T), alignof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { pool_->deallocate(p, n * sizeof(T), alignof(T)); }

  const std::shared_ptr<PatchRecordPool>& pool() const noexcept { return pool_; }
  template <class U>
  bool operator==(const PatchRecordAllocator<U>& other) const noexcept {
    return pool_ == other.pool();
  }
  template <class U>
  bool operator!=(const PatchRecordAllocator<U>& other) const noexcept {
    return pool_ != other.pool();
  }

 private:
  std::shared_ptr<PatchRecordPool> pool_;
};

}  // namespace plx
