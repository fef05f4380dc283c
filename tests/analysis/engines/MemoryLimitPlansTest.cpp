// The memory plans under the limits of the process. A control group's limit
// (version 1 or 2, on the group or a parent, with usage already charged,
// memory.max or memory.high) and an address-space or data-segment limit hold
// the kernel workers, the moving window's passes and the result sets a
// sampled run keeps to the room left below them, as if that room were the
// machine's available memory; a limit above the machine's memory changes
// nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/engines/results/MovingWindowMemory.h"
#include "analysis/engines/kernels/KernelMemory.h"
#include "analysis/engines/results/ResultSetBudget.h"
#include "core/WorkerThreads.h"
#include "core/RunMemoryBudget.h"
#include "core/plx_exception.h"
#include "support/MemoryLimits.h"
#include "support/RecordingLog.h"
#include "support/ThreadsVariable.h"

namespace {

using plxtest::CgroupTree;
using plxtest::MemoryLimits;

constexpr std::uint64_t GB = 1ull << 30;
constexpr std::uint64_t MB = 1ull << 20;
// The room every case leaves: 40 MB in decimal, a whole number of the sizes below.
constexpr std::uint64_t kRoom = 40000000;

std::string Text(std::uint64_t n) { return std::to_string(n) + "\n"; }

std::unique_ptr<MemoryLimits> Machine(std::uint64_t available, const CgroupTree* tree = nullptr,
                                      plx::AddressSpace space = {}) {
  return std::make_unique<MemoryLimits>(available, 16 * GB, tree ? tree->Root() : std::string(), space);
}

// One kind of limit that leaves kRoom, with /proc/meminfo's figures far above
// it unless the case says otherwise, and the total memory the plans then log.
struct LimitCase {
  const char* label;
  std::function<std::unique_ptr<MemoryLimits>(CgroupTree&)> install;
  std::uint64_t total;
};

std::vector<LimitCase> Cases() {
  const std::uint64_t used = 700 * MB;
  const std::uint64_t space = used + plx::WorkerThreadsAddressSpace() + kRoom;
  // A data segment counts the worker threads' stacks, not their allocator
  // heaps.
  const std::uint64_t data = used + plx::WorkerThreadsDataSpace() + kRoom;
  return {
      {"the machine's available memory alone", [](CgroupTree&) { return Machine(kRoom); }, 16 * GB},
      {"a version 2 group, its cache given back",
       [](CgroupTree& tree) {
         tree.Group("proc/self", {{"cgroup", "0::/job\n"}});
         tree.Group("sys/fs/cgroup/job", {{"memory.max", Text(GB)},
                                          {"memory.current", Text(GB - kRoom + 5 * MB)},
                                          {"memory.stat", "inactive_file " + std::to_string(5 * MB) + "\n"}});
         return Machine(8 * GB, &tree);
       },
       GB},
      {"a version 1 group",
       [](CgroupTree& tree) {
         tree.Group("proc/self", {{"cgroup", "5:memory:/job\n0::/\n"}});
         tree.Group("sys/fs/cgroup/memory/job",
                    {{"memory.limit_in_bytes", Text(GB)}, {"memory.usage_in_bytes", Text(GB - kRoom)}});
         return Machine(8 * GB, &tree);
       },
       GB},
      {"a parent slice's limit",
       [](CgroupTree& tree) {
         tree.Group("proc/self", {{"cgroup", "0::/slice/job\n"}});
         tree.Group("sys/fs/cgroup/slice/job", {{"memory.max", "max\n"}, {"memory.current", Text(MB)}});
         tree.Group("sys/fs/cgroup/slice", {{"memory.max", Text(2 * GB)}, {"memory.current", Text(2 * GB - kRoom)}});
         return Machine(8 * GB, &tree);
       },
       2 * GB},
      {"a group limit above the machine's available memory",
       [](CgroupTree& tree) {
         tree.Group("proc/self", {{"cgroup", "0::/job\n"}});
         tree.Group("sys/fs/cgroup/job", {{"memory.max", Text(64 * GB)}, {"memory.current", Text(GB)}});
         return Machine(kRoom, &tree);
       },
       16 * GB},
      {"an address-space limit beside the worker threads' room",
       [space](CgroupTree&) { return Machine(8 * GB, nullptr, plx::AddressSpace{space, used}); }, space},
      {"a version 2 group's memory.high, its memory.max unset",
       [](CgroupTree& tree) {
         tree.Group("proc/self", {{"cgroup", "0::/job\n"}});
         tree.Group("sys/fs/cgroup/job",
                    {{"memory.max", "max\n"}, {"memory.high", Text(GB)}, {"memory.current", Text(GB - kRoom)}});
         return Machine(8 * GB, &tree);
       },
       GB},
      {"a data-segment limit beside the worker threads' room",
       [data](CgroupTree&) {
         return Machine(8 * GB, nullptr, plx::AddressSpace{UINT64_MAX, 0, data, used});
       },
       data},
  };
}

TEST(MemoryLimitPlans, EachPlanTakesTheRoomBelowTheTightestLimit) {
  const plxtest::ThreadsVariable threads("3");
  for (const LimitCase& c : Cases()) {
    SCOPED_TRACE(c.label);
    CgroupTree tree("");
    const auto limits = c.install(tree);
    plxtest::TestLog().Clear();

    // One kernel worker's space in reserve, the rest (four of them) spread.
    EXPECT_EQ(plx::PlanKernelWorkers(kRoom / 5, 8), 4);
    // Twice one output grid in reserve, eight grids per pass.
    EXPECT_EQ(plx::PlanMovingWindowMemory(plx::MovingWindowSizes{1000, 1000, 3, 3}, 20), 8);
    EXPECT_TRUE(plxtest::TestLog().Contains(L"Physical memory: " + std::to_wstring(c.total / 1024) +
                                            L"k, available: 39062k"));
    // The room less the reserve of a machine of two threads (two sets of
    // 4 MB and 32 bytes a cell of a window of 1000 cells each) and of the
    // save (512 KiB) for the result sets: five of 4 MB.
    plx::ResultSetBudget budget(100, 2);
    for (std::int32_t kept = 0; kept < 5; ++kept) EXPECT_TRUE(budget.Take(kRoom / 10, 1000, kept));
    EXPECT_FALSE(budget.Take(kRoom / 10, 1000, 5));
    EXPECT_TRUE(plxtest::TestLog().Contains(
        L"Memory for result sets: 39062k available, about 3907k for each set: about 5 of the 100 samples fit."));
  }
}

// A limit that leaves less than one kernel worker and its reserve, or less
// than one output grid beyond the moving window's reserve, refuses the plan
// with its message, however much the machine has free: the memory the plan
// asks for and the room there is, which leave the raster out for memory.
TEST(MemoryLimitPlans, AGroupLimitWithoutRoomForOneWorkerOrGridRefusesThePlan) {
  CgroupTree tree("0::/job\n");
  tree.Group("sys/fs/cgroup/job", {{"memory.max", Text(GB)}, {"memory.current", Text(GB - 3 * MB)}});
  const MemoryLimits limits(8 * GB, 16 * GB, tree.Root());
  plxtest::TestLog().Clear();
  try {
    plx::PlanKernelWorkers(2 * MB, 4);
    ADD_FAILURE() << "planned a worker";
  } catch (const plx::run_memory_exhausted& e) {
    EXPECT_EQ(e.Asked(), 4 * MB);
    EXPECT_EQ(e.Room(), 3 * MB);
  }
  EXPECT_TRUE(plxtest::TestLog().Contains(
      L"Not enough memory for the kernel analysis: one thread needs 2048k and keeps as much in reserve, 3072k are "
      L"available. Choose a smaller bandwidth."));
  try {
    plx::PlanMovingWindowMemory(plx::MovingWindowSizes{1024, 512, 3, 3}, 4);  // 2 MB grids, 4 MB in reserve
    ADD_FAILURE() << "planned a pass";
  } catch (const plx::run_memory_exhausted& e) {
    EXPECT_EQ(e.Asked(), 6 * MB);
    EXPECT_EQ(e.Room(), 3 * MB);
  }
  EXPECT_TRUE(plxtest::TestLog().Contains(L"Not enough memory for the Moving Windows analysis."));
}

}  // namespace
