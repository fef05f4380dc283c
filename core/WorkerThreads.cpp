#include "core/WorkerThreads.h"

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include <tbb/global_control.h>

namespace plx {

int WorkerThreadCount() {
  if (const char* text = std::getenv("PLX_THREADS")) {
    char* end = nullptr;
    errno = 0;
    const long count = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && errno == 0 && count >= 1 && count <= 1024)
      return static_cast<int>(count);
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware == 0 ? 1 : static_cast<int>(hardware);
}

namespace {

std::atomic<bool> g_oneArena{false};

// The space of each worker thread that is not an allocator heap: its stack
// with the guard page, and a margin for what else its start maps.
std::uint64_t WorkerStackSpace() {
  const std::uint64_t stack = tbb::global_control::active_value(tbb::global_control::thread_stack_size);
  const std::uint64_t page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  constexpr std::uint64_t kMargin = 256 * 1024;
  return stack + page + kMargin;
}

std::uint64_t Workers() { return static_cast<std::uint64_t>(WorkerThreadCount() - 1); }

}  // namespace

std::uint64_t WorkerThreadsAddressSpace() {
  const std::uint64_t workers = Workers();
  if (workers == 0) return 0;
  if (g_oneArena.load()) return workers * WorkerStackSpace();
  // glibc gives each thread that allocates an arena of its own, reserving
  // HEAP_MAX_SIZE of address space for it: twice the largest mmap threshold
  // (4 MiB times the size of a long), 64 MiB on 64-bit systems. It reserves
  // twice that to find an aligned heap and gives the rest back: the last
  // arena made needs one heap more for a moment. An arena that cannot be
  // made leaves its thread allocating from an arena that exists.
  const std::uint64_t heap = 2 * 4 * 1024 * 1024 * sizeof(long);
  return workers * (WorkerStackSpace() + heap) + heap;
}

std::uint64_t WorkerThreadsDataSpace() { return Workers() * WorkerStackSpace(); }

bool HoldAllocatorToOneArena() {
  if (mallopt(M_ARENA_MAX, 1) != 1) return false;
  g_oneArena.store(true);
  return true;
}

bool IsThreadStartFailure(const std::exception& e) {
  // std::thread says EAGAIN, as pthread_create does when no stack fits.
  if (const auto* system = dynamic_cast<const std::system_error*>(&e))
    return system->code() == std::errc::resource_unavailable_try_again;
  static const std::string kText = "pthread_create has failed";
  return dynamic_cast<const std::runtime_error*>(&e) && std::string(e.what()).rfind(kText, 0) == 0;
}

}  // namespace plx
