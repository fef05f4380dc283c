#pragma once
// Holds what a program's threads may map to what its runs plan for.
//
// oneTBB starts worker threads lazily and keeps them; yet as task arenas come
// and go (a run makes one, the save one per result set), it starts new
// workers while earlier ones still sleep, up to one fewer than the machine's
// cores over the program's life, whatever thread count its runs use. The C
// library's allocator gives every thread that allocates an arena of its own
// and reserves 64 MiB of address space for it. Under an address-space limit
// (ulimit -v) the memory plans set aside room for the threads of one run
// (WorkerThreadsAddressSpace); workers beyond those, and arenas, fill the
// space that the result sets left, until a thread cannot start: the save
// after the run fails, or the program ends, and the samples drawn are lost.
// A cap on oneTBB's workers is not enough on its own: while one task arena's
// workers leave it and the next one asks for them, the pool may see the
// demand before the leaving and start a worker past the cap (on a busy
// machine, a few times in a thousand runs). So the runs and saves of such a
// program share one task arena (SharedWorkerArena), whose changes of demand
// reach the pool in order.
//
// A program makes one object first thing in main, before any thread starts,
// and holds it for its life. Tests that change PLX_THREADS between runs in
// one process do without it.

#include <cstddef>

#include <tbb/global_control.h>

namespace plx {

class WorkerThreadsBound {
 public:
  // Caps oneTBB's worker threads at those of a run of WorkerThreadCount()
  // threads (never above oneTBB's own default, which follows the process's
  // CPU affinity, nor above the processors its control group's CPU quota
  // pays for) and WorkerThreadCount() itself at that, so that a run's task
  // arena never asks for more workers than the cap lets it have (a
  // PLX_THREADS above the processors the process may use); makes the runs
  // share one task arena (ShareWorkerArena); and, when the process has an
  // address-space limit, holds the allocator to its main arena
  // (HoldAllocatorToOneArena); otherwise the allocator keeps its defaults.
  // Cannot fail: an arena cap the allocator refuses leaves its default, and
  // the memory plans count the arenas then.
  WorkerThreadsBound();
  ~WorkerThreadsBound();
  WorkerThreadsBound(const WorkerThreadsBound&) = delete;
  WorkerThreadsBound& operator=(const WorkerThreadsBound&) = delete;

 private:
  explicit WorkerThreadsBound(std::size_t threads);

  tbb::global_control workers_;
  int previousCap_;
  bool previousShare_;
};

}  // namespace plx
