#include "analysis/scan/PatchRecordAllocator.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace plx {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

class HugePageBlocks : public std::pmr::memory_resource {
 protected:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override {
    if (bytes < kHugePage) return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    const std::size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, size);
    if (!p) throw std::bad_alloc();
    madvise(p, size, MADV_HUGEPAGE);  // a request only: without it, plain pages
    return p;
  }
  void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
    if (bytes < kHugePage) return std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
    std::free(p);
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
