#include "analysis/scan/PatchRecordAllocator.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

#include "core/RunMemoryBudget.h"

namespace plx {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Every block is charged to the run's memory budget before it is made, and
// given back when it goes: the records and result values of a landscape are
// most of what its analysis takes.
class HugePageBlocks : public std::pmr::memory_resource {
 protected:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override {
    if (bytes < kHugePage) {
      ChargeRunMemory(bytes);
      try {
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
      } catch (...) {
        ReleaseRunMemory(bytes);
        throw;
      }
    }
    const std::size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    ChargeRunMemory(size);
    void* p = std::aligned_alloc(kHugePage, size);
    if (!p) {
      ReleaseRunMemory(size);
      throw std::bad_alloc();
    }
    madvise(p, size, MADV_HUGEPAGE);  // a request only: without it, plain pages
    return p;
  }
  void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
    if (bytes < kHugePage) {
      std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
      ReleaseRunMemory(bytes);
      return;
    }
    std::free(p);
    ReleaseRunMemory((bytes + kHugePage - 1) / kHugePage * kHugePage);
  }
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};

}  // namespace

std::pmr::memory_resource* PatchRecordBlocks() {
  static HugePageBlocks blocks;
  return &blocks;
}

std::shared_ptr<PatchRecordPool> MakePatchRecordPool() {
  return std::make_shared<PatchRecordPool>(std::size_t{64} * 1024, PatchRecordBlocks());
}

}  // namespace plx
