// The thread count of a run follows PLX_THREADS when it holds a usable count
// and the processors the process may use otherwise; the arena really holds work to it.

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include "core/WorkerThreads.h"
#include "support/ThreadsVariable.h"

namespace {

using plxtest::ThreadsVariable;

// The processors the process may use (its affinity within its control
// group's quota, as CgroupCpuTest checks), not the machine's.
int MachineThreads() { return plx::AvailableProcessors(); }

TEST(WorkerThreads, CountFollowsTheVariableWhenItHoldsAUsableCount) {
  const struct {
    const char* value;
    int expected;  // 0: the machine's threads
  } cases[] = {
      {nullptr, 0}, {"1", 1}, {"3", 3}, {"1024", 1024}, {"0", 0},   {"-2", 0},
      {"1025", 0},  {"", 0},  {"4x", 0}, {" 2", 2},     {"two", 0}, {"99999999999999999999", 0},
  };
  for (const auto& c : cases) {
    ThreadsVariable variable(c.value);
    EXPECT_EQ(plx::WorkerThreadCount(), c.expected ? c.expected : MachineThreads())
        << (c.value ? c.value : "(unset)");
  }
}

TEST(WorkerThreads, ArenaHoldsParallelLoopsToTheCount) {
  ThreadsVariable variable("2");
  const int concurrency = plx::RunOnWorkerThreads([] { return tbb::this_task_arena::max_concurrency(); });
  EXPECT_EQ(concurrency, 2);
}

TEST(WorkerThreads, ExceptionsComeOutOfTheArenaUnchanged) {
  ThreadsVariable variable("4");
  EXPECT_THROW(plx::RunOnWorkerThreads([] {
                 tbb::parallel_for(0, 1000, [](int i) {
                   if (i == 517) throw std::runtime_error("stop");
                 });
               }),
               std::runtime_error);
}

}  // namespace
