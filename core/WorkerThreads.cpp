#include "core/WorkerThreads.h"

#include <malloc.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include <tbb/global_control.h>

#include "core/CgroupCpu.h"

namespace plx {

namespace {

std::atomic<bool> g_oneArena{false};
std::atomic<int> g_cap{0};

// The shared task arena and its thread count, when the program shares one.
std::mutex g_arenaMutex;
bool g_shareArena = false;
std::shared_ptr<tbb::task_arena> g_arena;
int g_arenaThreads = 0;

// The count PLX_THREADS asks for; 0 when it holds none that is usable.
int VariableCount() {
  const char* text = std::getenv("PLX_THREADS");
  if (!text) return 0;
  char* end = nullptr;
  errno = 0;
  const long count = std::strtol(text, &end, 10);
  if (end != text && *end == '\0' && errno == 0 && count >= 1 && count <= 1024) return static_cast<int>(count);
  return 0;
}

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

int AvailableProcessors() {
  const unsigned hardware = std::thread::hardware_concurrency();
  int count = hardware == 0 ? 1 : static_cast<int>(hardware);
  cpu_set_t set;
  CPU_ZERO(&set);
  // A machine of more processors than a cpu_set_t holds (1024) keeps the
  // hardware's count.
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) count = CPU_COUNT(&set);
  if (const std::optional<int> quota = ReadCgroupProcessors()) count = std::min(count, *quota);
  return std::max(1, count);
}

int WorkerThreadCount() {
  const int asked = VariableCount();
  const int count = asked > 0 ? asked : AvailableProcessors();
  const int cap = g_cap.load();
  return cap > 0 ? std::min(count, cap) : count;
}

int SetWorkerThreadsCap(int threads) { return g_cap.exchange(std::max(0, threads)); }

std::shared_ptr<tbb::task_arena> SharedWorkerArena(int threads) {
  std::lock_guard<std::mutex> lock(g_arenaMutex);
  if (!g_shareArena) return nullptr;
  if (!g_arena || g_arenaThreads != threads) {
    g_arena = std::make_shared<tbb::task_arena>(threads);
    g_arenaThreads = threads;
  }
  return g_arena;
}

bool ShareWorkerArena(bool share) {
  std::shared_ptr<tbb::task_arena> dropped;  // destroyed outside the lock
  std::lock_guard<std::mutex> lock(g_arenaMutex);
  const bool previous = g_shareArena;
  g_shareArena = share;
  dropped.swap(g_arena);
  g_arenaThreads = 0;
  return previous;
}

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
