#pragma once
// The storage of a scan's patch records: one thread's records cut one after
// the other from large blocks instead of one heap allocation each. A map of a
// million small patches otherwise spends much of its scan growing the heap
// record by record. A record's storage is not reused when it is destroyed;
// the blocks go when the last record cut from them does (every record's
// control block holds a copy of this allocator and so shares the pool).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <vector>

namespace plx {

// The blocks under the pools and the stores of result values: whole huge
// pages (2 MiB) where the system offers them on request, so that the records
// of a large map fault in a few hundred pages rather than a hundred thousand.
// Their users charge the run's memory budget (RunMemoryBudget.h) for them.
std::pmr::memory_resource* PatchRecordBlocks();

// One thread's records: cut in order from blocks of PatchRecordBlocks, never
// given back one by one; the blocks go with the pool, and are charged to the
// run's memory budget while they live. The blocks double from
// 4 KiB up to one huge page and stay at that size: a block is charged whole
// when it is made, yet only the part cut from it is ever touched, so the
// part of a pool's last block that was never cut, charged and not taken, is
// at most one huge page, and a sample's few records take a few pages. (Blocks
// that kept growing left a third of a large map's records charged and never
// touched.) A request larger than a block gets a block of its own, and the
// cutting goes on in the block before it.
class PatchRecordPool final : public std::pmr::memory_resource {
 public:
  explicit PatchRecordPool(std::pmr::memory_resource* blocks) : blocks_(blocks) {}
  ~PatchRecordPool() override;
  PatchRecordPool(const PatchRecordPool&) = delete;
  PatchRecordPool& operator=(const PatchRecordPool&) = delete;

  // `bytes` at a multiple of `alignment` (a power of two); throws as the
  // blocks do (std::bad_alloc, run_memory_exhausted) when a block is needed
  // and cannot be had.
  void* Cut(std::size_t bytes, std::size_t alignment) {
    const std::uintptr_t at = (next_ + alignment - 1) & ~(static_cast<std::uintptr_t>(alignment) - 1);
    if (next_ != 0 && at <= end_ && bytes <= end_ - at) {
      next_ = at + bytes;
      return reinterpret_cast<void*>(at);
    }
    return CutFromNewBlock(bytes, alignment);
  }

  // The bytes of the blocks held.
  std::size_t BlockBytes() const { return blockBytes_; }

 private:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override { return Cut(bytes, alignment); }
  void do_deallocate(void*, std::size_t, std::size_t) override {}
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
  void* CutFromNewBlock(std::size_t bytes, std::size_t alignment);

  struct Block {
    void* data;
    std::size_t bytes;
    std::size_t alignment;
  };
  std::pmr::memory_resource* blocks_;
  std::vector<Block> held_;
  std::uintptr_t next_ = 0;
  std::uintptr_t end_ = 0;
  std::size_t nextBlock_ = std::size_t{4} << 10;
  std::size_t blockBytes_ = 0;
  std::size_t charged_ = 0;
};

// A new pool over those blocks.
std::shared_ptr<PatchRecordPool> MakePatchRecordPool();

template <class T>
class PatchRecordAllocator {
 public:
  using value_type = T;

  explicit PatchRecordAllocator(std::shared_ptr<PatchRecordPool> pool) noexcept : pool_(std::move(pool)) {}
  template <class U>
  PatchRecordAllocator(const PatchRecordAllocator<U>& other) noexcept : pool_(other.pool()) {}

  T* allocate(std::size_t n) { return static_cast<T*>(pool_->Cut(n * sizeof(T), alignof(T))); }
  void deallocate(T*, std::size_t) noexcept {}  // the pool gives back whole blocks only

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
