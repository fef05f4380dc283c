#include "core/WorkerThreads.h"

#include <cerrno>
#include <cstdlib>
#include <thread>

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

}  // namespace plx
