#include "analysis/engines/ProgramAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_allocations{0};
thread_local bool t_failNext = false;

// Counts the allocation; false when it is the one asked to fail.
bool Admit() {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (!t_failNext) return true;
  t_failNext = false;
  return false;
}

}  // namespace

namespace plxtest {

long ProgramAllocations() { return g_allocations.load(); }

void FailNextAllocation() { t_failNext = true; }

}  // namespace plxtest

// The replacements pair malloc with free, which the compiler cannot see
// through when it inlines them into the standard containers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (Admit())
    if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The standard library takes some buffers (a stable sort's) through the
// nothrow form: it must come from the same malloc as the deletes free, and
// not from the runtime's own allocator (a checked build brings one).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Admit() ? std::malloc(size ? size : 1) : nullptr;
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
