#include "analysis/scan/PatchRecordAllocator.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

#include "core/RunMemoryBudget.h"

namespace plx {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t WholeHugePages(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

// A block of a huge page or more is mapped on its own, aligned to a huge
// page: it takes from the address space just its size (an aligned block from
// the C library's allocator maps twice its size).
class HugePageBlocks : public std::pmr::memory_resource {
 protected:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override {
    if (bytes < kHugePage) return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    if (bytes > SIZE_MAX - 2 * kHugePage) throw std::bad_alloc();
    const std::size_t size = WholeHugePages(bytes);
    void* p = MapAligned(size);
    if (!p) throw std::bad_alloc();
    madvise(p, size, MADV_HUGEPAGE);  // a request only: without it, plain pages
    return p;
  }
  void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
    if (bytes < kHugePage) {
      std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
      return;
    }
    munmap(p, WholeHugePages(bytes));
  }
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

 private:
  // `size` bytes (whole huge pages) of fresh memory at a huge page's
  // boundary, or null: mapped with a huge page to spare, the parts before and
  // after the aligned block given back at once.
  static void* MapAligned(std::size_t size) {
    void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(static_cast<std::uintptr_t>(kHugePage) - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    const std::uintptr_t tail = start + size + kHugePage - (aligned + size);
    if (tail > 0) munmap(reinterpret_cast<void*>(aligned + size), tail);
    return reinterpret_cast<void*>(aligned);
  }
};

}  // namespace

std::pmr::memory_resource* PatchRecordBlocks() {
  static HugePageBlocks blocks;
  return &blocks;
}

PatchRecordPool::~PatchRecordPool() {
  for (const Block& b : held_) blocks_->deallocate(b.data, b.bytes, b.alignment);
  ReleaseRunMemory(charged_);
}

void* PatchRecordPool::CutFromNewBlock(std::size_t bytes, std::size_t alignment) {
  alignment = std::max(alignment, alignof(std::max_align_t));
  if (bytes > SIZE_MAX - alignment) throw std::bad_alloc();
  const bool ownBlock = bytes > nextBlock_;
  const std::size_t size = ownBlock ? (bytes + alignment - 1) / alignment * alignment : nextBlock_;
  held_.reserve(held_.size() + 1);  // so that the block, once had, is always held
  // Charged as a huge page is: whole, once its first record is cut.
  const std::size_t charge = size < kHugePage ? size : WholeHugePages(size);
  ChargeRunMemory(charge);
  void* data = nullptr;
  try {
    data = blocks_->allocate(size, alignment);
  } catch (...) {
    ReleaseRunMemory(charge);
    throw;
  }
  held_.push_back(Block{data, size, alignment});
  charged_ += charge;
  blockBytes_ += size;
  if (ownBlock) return data;
  next_ = reinterpret_cast<std::uintptr_t>(data) + bytes;
  end_ = reinterpret_cast<std::uintptr_t>(data) + size;
  nextBlock_ = std::min(2 * nextBlock_, kHugePage);
  return data;
}

std::shared_ptr<PatchRecordPool> MakePatchRecordPool() {
  return std::make_shared<PatchRecordPool>(PatchRecordBlocks());
}

}  // namespace plx
