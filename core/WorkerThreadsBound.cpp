#include "core/WorkerThreadsBound.h"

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
    : workers_(tbb::global_control::max_allowed_parallelism, threads),
      previousCap_(SetWorkerThreadsCap(static_cast<int>(threads))) {
  // Under an address-space limit every thread allocates from the main arena:
  // an arena of its own would reserve 64 MiB of the space for a few pages of
  // use. A data-segment limit counts an arena by what it holds, as the main
  // one: there the threads keep theirs.
  if (ReadAddressSpace().limit != UINT64_MAX) HoldAllocatorToOneArena();
}

WorkerThreadsBound::~WorkerThreadsBound() { SetWorkerThreadsCap(previousCap_); }

}  // namespace plx
