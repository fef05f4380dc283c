#pragma once
// How many threads a run may use, and the task arena that holds it to that.
//
// Runs spread their work through oneTBB over the processors the process may
// use: those its CPU affinity allows (taskset, a batch system's CPU set), no
// more than its control group's CPU quota pays for (CgroupCpu), not the
// machine's, which would start threads that only wait for a processor and
// hold memory meanwhile. The environment variable PLX_THREADS, when it holds
// a positive whole number, lowers the count, so that a user can leave cores
// free for other work; it raises it only in a process without a
// WorkerThreadsBound (tests that compare one thread with several), never in
// the programs, which hold one. Whatever the count,
// a run's output is the same to the byte: parallel code combines its partial
// results in a fixed order, never in the order threads finish.

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include <tbb/task_arena.h>

namespace plx {

// The processors this process may use: those of its CPU affinity
// (sched_getaffinity; the machine's hardware threads where it cannot be read),
// no more than its control group's CPU quota pays for, at least 1.
int AvailableProcessors();

// PLX_THREADS when it holds a whole number from 1 to 1024, otherwise
// AvailableProcessors(); in a program that holds a WorkerThreadsBound, no
// more than the bound allows, so that no task arena asks oneTBB for workers
// it will not give (it says so on the standard error, for every arena). Read
// anew at every call, so a change of the variable takes effect at the next
// run.
int WorkerThreadCount();

// Sets the most threads WorkerThreadCount() gives (0: no bound), returning
// the bound it replaces. WorkerThreadsBound's, for its life.
int SetWorkerThreadsCap(int threads);

// The address space that the run's worker threads may still map besides the
// memory they use, in bytes: each thread but the calling one (which runs
// already) a stack of oneTBB's size with its guard page, and a margin of
// 256 kB for what else a thread's start maps (about 130 kB measured in the
// driver); and, unless
// the C library's allocator is held to its main arena (HoldAllocatorToOneArena),
// a heap of its own that the allocator reserves whole when the thread first
// allocates, and one heap more that it holds for a moment while it makes one.
// 0 for a run of one thread. It counts against an address-space limit
// (ulimit -v); workers that run already are counted again, which errs on the
// safe side by their stacks. It bounds what they map in a program that holds a
// WorkerThreadsBound.
std::uint64_t WorkerThreadsAddressSpace();
// The part of it that counts against a data-segment limit (ulimit -d): the
// stacks and the scheduler's structures. An allocator heap's reservation is
// not data until the thread uses it, and then it is memory the run uses.
std::uint64_t WorkerThreadsDataSpace();

// Holds the C library's allocator to its main arena, for every thread of the
// process from now on: under an address-space limit each further arena would
// reserve 64 MiB of it, most of which is never used, while the main arena
// takes no more than it holds. True when the allocator took the setting; a
// program calls it before any other thread starts (WorkerThreadsBound does).
bool HoldAllocatorToOneArena();

// True when `e` reports a thread that could not start: oneTBB's for a worker,
// a std::runtime_error whose text begins "pthread_create has failed" (its
// only sign), or the standard library's for a std::thread, a
// std::system_error of resource_unavailable_try_again. Under an address-space
// limit the thread's stack found no room, a shortage of memory like a failed
// allocation.
bool IsThreadStartFailure(const std::exception& e);

// The task arena of `threads` threads that every run and save of a program
// holding a WorkerThreadsBound shares; null in a program without one, whose
// runs each make an arena of their own. oneTBB's pool keeps its workers to
// the bound only while one arena asks for them: it tells its pool of each
// arena's change of demand after it has counted it, in the counted order for
// one arena but in any order across arenas, so a worker leaving one arena
// (demand down) and the next run's arena (demand up) can reach the pool in
// the wrong order, and the pool, seeing demand with every worker busy,
// starts one more, for good. An arena of another thread count replaces the
// shared one; a run still in the old one keeps it until it ends. Never fails
// but as making an arena does (std::bad_alloc).
std::shared_ptr<tbb::task_arena> SharedWorkerArena(int threads);

// Makes SharedWorkerArena give an arena (true) or none (false), dropping the
// one it holds; returns the setting it replaces. WorkerThreadsBound's, for
// its life.
bool ShareWorkerArena(bool share);

// Runs `work` in a task arena of WorkerThreadCount() threads (the calling
// thread among them) and returns its result; every parallel loop that `work`
// starts stays within the arena: the program's shared one
// (SharedWorkerArena) where it has one, else a new one. An exception thrown
// inside (a stop request's user_interruption among them) comes out of this
// call unchanged.
template <class Work>
decltype(auto) RunOnWorkerThreads(Work&& work) {
  const int threads = WorkerThreadCount();
  if (const std::shared_ptr<tbb::task_arena> shared = SharedWorkerArena(threads))
    return shared->execute(std::forward<Work>(work));
  tbb::task_arena arena(threads);
  return arena.execute(std::forward<Work>(work));
}

}  // namespace plx
