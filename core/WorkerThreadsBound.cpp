#include "core/WorkerThreadsBound.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/AddressSpace.h"
#include "core/WorkerThreads.h"

namespace plx {

namespace {

// The threads of a run, the calling one among them, that oneTBB may give it
// and the process may use: PLX_THREADS lowers oneTBB's default (which follows
// the CPU affinity) and the processors the CPU quota pays for, never raises
// them.
std::size_t RunThreads() {
  const std::size_t fallback = tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism);
  const std::size_t processors = static_cast<std::size_t>(AvailableProcessors());
  return std::min({static_cast<std::size_t>(WorkerThreadCount()), fallback, processors});
}

}  // namespace

WorkerThreadsBound::WorkerThreadsBound() : WorkerThreadsBound(RunThreads()) {}

WorkerThreadsBound::WorkerThreadsBound(std::size_t threads)
    : workers_(tbb::global_control::max_allowed_parallelism, threads),
      previousCap_(SetWorkerThreadsCap(static_cast<int>(threads))),
      previousShare_(ShareWorkerArena(true)) {
  // Under an address-space limit every thread allocates from the main arena:
  // an arena of its own would reserve 64 MiB of the space for a few pages of
  // use. A data-segment limit counts an arena by what it holds, as the main
  // one: there the threads keep theirs.
  if (ReadAddressSpace().limit != UINT64_MAX) HoldAllocatorToOneArena();
}

WorkerThreadsBound::~WorkerThreadsBound() {
  ShareWorkerArena(previousShare_);
  SetWorkerThreadsCap(previousCap_);
}

}  // namespace plx
