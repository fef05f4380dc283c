#include "core/WorkerThreadsBound.h"

#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/AddressSpace.h"
#include "core/WorkerThreads.h"

namespace plx {

namespace {

// The threads of a run, the calling one among them, that oneTBB may give it:
// PLX_THREADS lowers oneTBB's default, never raises it.
std::size_t RunThreads() {
  const std::size_t fallback = tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism);
  return std::min(static_cast<std::size_t>(WorkerThreadCount()), fallback);
}

}  // namespace

WorkerThreadsBound::WorkerThreadsBound() : WorkerThreadsBound(RunThreads()) {}

WorkerThreadsBound::WorkerThreadsBound(std::size_t threads)
    : workers_(tbb::global_control::max_allowed_parallelism, threads) {
  // The main thread allocates from the main arena; the run thread and each
  // worker may have one more. Under a limit the memory plans count those
  // arenas' room, and no more.
  const AddressSpace space = ReadAddressSpace();
  if (space.limit != UINT64_MAX || space.dataLimit != UINT64_MAX) mallopt(M_ARENA_MAX, static_cast<int>(threads) + 1);
}

}  // namespace plx
