#include "core/WorkerThreads.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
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

std::uint64_t WorkerThreadsAddressSpace() {
  const std::uint64_t workers = static_cast<std::uint64_t>(WorkerThreadCount() - 1);
  if (workers == 0) return 0;
  const std::uint64_t stack = tbb::global_control::active_value(tbb::global_control::thread_stack_size);
  // glibc gives each thread that allocates an arena of its own, reserving
  // HEAP_MAX_SIZE of address space for it: twice the largest mmap threshold
  // (4 MiB times the size of a long), 64 MiB on 64-bit systems. It reserves
  // twice that to find an aligned heap and gives the rest back: the last
  // arena made needs one heap more for a moment. An arena that cannot be
  // made leaves its thread mapping every allocation on its own.
  const std::uint64_t heap = 2 * 4 * 1024 * 1024 * sizeof(long);
  return workers * (stack + heap) + heap;
}

bool IsThreadStartFailure(const std::exception& e) {
  static const std::string kText = "pthread_create has failed";
  return dynamic_cast<const std::runtime_error*>(&e) && std::string(e.what()).rfind(kText, 0) == 0;
}

}  // namespace plx
