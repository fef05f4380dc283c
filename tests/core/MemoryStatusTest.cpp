// The machine's memory figures: /proc/meminfo's text read to the byte, text
// without the two figures refused, the source that tests install in place of
// the machine's, and the figures held to the control group's and the
// address-space limits.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <tbb/global_control.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "core/AddressSpace.h"
#include "core/MemoryStatus.h"
#include "core/WorkerThreads.h"
#include "core/plx_exception.h"
#include "support/MemoryLimits.h"
#include "support/ThreadsVariable.h"

namespace {

TEST(MemoryStatus, MemInfoTextGivesTotalAndAvailableInBytes) {
  const struct {
    const char* text;
    bool ok;
    std::uint64_t total, available;
  } cases[] = {
      {"MemTotal:       16384 kB\nMemFree:          100 kB\nMemAvailable:    8192 kB\n", true, 16384ull * 1024,
       8192ull * 1024},
      // Lines in any order; the available figure is MemAvailable, not MemFree.
      {"MemAvailable: 3 kB\nBuffers: 9 kB\nMemTotal: 5 kB\n", true, 5 * 1024, 3 * 1024},
      {"MemTotal: 5 kB\nMemFree: 3 kB\n", false, 0, 0},  // a kernel without MemAvailable
      {"MemTotal: 5 MB\nMemAvailable: 3 kB\n", false, 0, 0},
      {"MemTotal: five kB\nMemAvailable: 3 kB\n", false, 0, 0},
      {"MemTotal: 18446744073709551615 kB\nMemAvailable: 3 kB\n", false, 0, 0},  // beyond 64 bits in bytes
      {"", false, 0, 0},
  };
  for (const auto& c : cases) {
    plx::MemoryStatus status{7, 7};
    EXPECT_EQ(plx::ParseMemInfo(c.text, status), c.ok) << c.text;
    EXPECT_EQ(status.total, c.ok ? c.total : 7u) << c.text;
    EXPECT_EQ(status.available, c.ok ? c.available : 7u) << c.text;
  }
}

TEST(MemoryStatus, TheMachinesFiguresAreReadAndAnInstalledSourceTakesTheirPlace) {
  const plx::MemoryStatus machine = plx::GetMemoryStatus();
  EXPECT_GT(machine.total, 0u);
  EXPECT_LE(machine.available, machine.total);
  auto previous = plx::SetMemoryStatusSource([] { return plx::MemoryStatus{1000, 400}; });
  EXPECT_FALSE(previous);
  EXPECT_EQ(plx::GetMemoryStatus().available, 400u);
  auto installed = plx::SetMemoryStatusSource(nullptr);
  ASSERT_TRUE(installed);
  EXPECT_EQ(installed().total, 1000u);
  EXPECT_GT(plx::GetMemoryStatus().total, 1000u);
}

}  // namespace

namespace {

constexpr std::uint64_t MB = 1024 * 1024;

// The machine's figures held to the control group's limit and to the
// address-space limit: each limit caps the total, the room below it caps the
// available memory, and the worker threads' room counts as taken: in the
// address space all they may map, in the data segment their stacks.
TEST(MemoryStatus, TheLimitsOfTheGroupAndOfTheAddressSpaceHoldTheMachinesFiguresDown) {
  const plxtest::ThreadsVariable threads("3");
  const std::uint64_t workers = plx::WorkerThreadsAddressSpace();
  const std::uint64_t stacks = plx::WorkerThreadsDataSpace();
  const struct {
    const char* label;
    std::string limit;     // the group's memory.max, no group when empty
    std::uint64_t usage;   // the group's memory.current
    plx::AddressSpace space;
    std::uint64_t total, available;
  } cases[] = {
      {"no limit", "", 0, {}, 16384 * MB, 8192 * MB},
      {"a group limit above the machine's memory", "max", 500 * MB, {}, 16384 * MB, 8192 * MB},
      {"a group limit above the machine's memory", "32000000000", 500 * MB, {}, 16384 * MB, 8192 * MB},
      {"a group limit below the available memory", "2147483648", 0, {}, 2048 * MB, 2048 * MB},
      {"usage already counted against the limit", "2147483648", 1500 * MB, {}, 2048 * MB, 548 * MB},
      {"a group limit between available and total", "10737418240", 0, {}, 10240 * MB, 8192 * MB},
      {"an address-space limit", "", 0, {4096 * MB, 1000 * MB}, 4096 * MB, 3096 * MB - workers},
      {"an address-space limit with more room than memory", "", 0, {64000 * MB, 100 * MB}, 16384 * MB, 8192 * MB},
      {"an address space used up by the threads", "", 0, {1000 * MB + workers, 1000 * MB}, 1000 * MB + workers, 0},
      {"an address space mapped beyond its limit", "", 0, {1000 * MB, 1200 * MB}, 1000 * MB, 0},
      {"both: the smaller room", "2147483648", 0, {3072 * MB, 100 * MB}, 2048 * MB, 2048 * MB},
      {"both: the smaller room", "2147483648", 0, {3072 * MB, 1500 * MB}, 2048 * MB, 1572 * MB - workers},
      // A data-segment limit (ulimit -d) holds the heap as the address-space
      // limit holds every mapping.
      {"a data-segment limit", "", 0, {UINT64_MAX, 0, 2048 * MB, 500 * MB}, 2048 * MB, 1548 * MB - stacks},
      {"a data segment mapped beyond its limit", "", 0, {UINT64_MAX, 0, 1000 * MB, 1200 * MB}, 1000 * MB, 0},
      {"address space and data segment: the smaller room", "", 0, {4096 * MB, 3500 * MB, 3072 * MB, 200 * MB},
       3072 * MB, 596 * MB - workers},
      {"data segment and address space: the smaller room", "", 0, {4096 * MB, 500 * MB, 1024 * MB, 200 * MB},
       1024 * MB, 824 * MB - stacks},
      {"data segment and group: the smaller room", "1073741824", 0, {UINT64_MAX, 0, 3072 * MB, 200 * MB}, 1024 * MB,
       1024 * MB},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    plxtest::CgroupTree tree(c.limit.empty() ? "" : "0::/job\n");
    tree.Group("sys/fs/cgroup/job", {{"memory.max", c.limit}, {"memory.current", std::to_string(c.usage)}});
    const plxtest::MemoryLimits limits(8192 * MB, 16384 * MB, tree.Root(), c.space);
    const plx::MemoryStatus status = plx::GetMemoryStatus();
    EXPECT_EQ(status.total, c.total);
    EXPECT_EQ(status.available, c.available);
  }
}

// Each worker thread but the calling one may map a stack and, in a process
// whose allocator keeps an arena per thread (this one), an allocator heap,
// and the allocator holds one heap more while it makes one; only the stacks
// count in the data segment. What they really map is measured in
// WorkerThreadsBoundTest.
TEST(MemoryStatus, TheWorkerThreadsRoomGrowsWithTheirNumber) {
  const std::uint64_t stack = tbb::global_control::active_value(tbb::global_control::thread_stack_size);
  for (const int count : {1, 2, 4}) {
    SCOPED_TRACE(count);
    const plxtest::ThreadsVariable threads(std::to_string(count).c_str());
    const std::uint64_t workers = static_cast<std::uint64_t>(count - 1);
    const std::uint64_t data = plx::WorkerThreadsDataSpace();
    EXPECT_GE(data, workers * stack);
    EXPECT_LE(data, workers * (stack + MB));
    EXPECT_EQ(plx::WorkerThreadsAddressSpace(), count == 1 ? 0 : data + (workers + 1) * 64 * MB);
  }
}

// The process's own address-space limit and size, as the shell's ulimit -v
// sets the one and the process's mappings make the other.
TEST(MemoryStatus, TheProcessesAddressSpaceLimitAndSizeAreRead) {
  const plx::AddressSpaceSource pinned = plx::SetAddressSpaceSource(nullptr);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
  if (old.rlim_cur == RLIM_INFINITY) {
    EXPECT_EQ(plx::ReadAddressSpace().limit, UINT64_MAX);
  }
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  ASSERT_TRUE(statm >> pages);
  const std::uint64_t size = pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  // A limit far above the process's size, so that nothing of the test fails.
  rlimit limit = old;
  limit.rlim_cur = size + (64ull << 30);
  if (old.rlim_max != RLIM_INFINITY && limit.rlim_cur > old.rlim_max) limit.rlim_cur = old.rlim_max;
  ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
  const plx::AddressSpace space = plx::ReadAddressSpace();
  setrlimit(RLIMIT_AS, &old);
  plx::SetAddressSpaceSource(pinned);
  EXPECT_EQ(space.limit, limit.rlim_cur);
  // The process maps and unmaps as it goes: its size is near the one read.
  EXPECT_GT(space.used, size / 2);
  EXPECT_LT(space.used, size * 2);
}

// The data-segment limit (ulimit -d) and the process's data size, VmData of
// /proc/self/status.
TEST(MemoryStatus, TheProcessesDataSegmentLimitAndSizeAreRead) {
  const plx::AddressSpaceSource pinned = plx::SetAddressSpaceSource(nullptr);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_DATA, &old), 0);
  if (old.rlim_cur == RLIM_INFINITY) {
    EXPECT_EQ(plx::ReadAddressSpace().dataLimit, UINT64_MAX);
  }
  std::ifstream status("/proc/self/status");
  std::uint64_t kilobytes = 0;
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmData:", 0) == 0) kilobytes = std::stoull(line.substr(7));
  ASSERT_GT(kilobytes, 0u);
  rlimit limit = old;
  limit.rlim_cur = kilobytes * 1024 + (64ull << 30);
  if (old.rlim_max != RLIM_INFINITY && limit.rlim_cur > old.rlim_max) limit.rlim_cur = old.rlim_max;
  ASSERT_EQ(setrlimit(RLIMIT_DATA, &limit), 0);
  const plx::AddressSpace space = plx::ReadAddressSpace();
  setrlimit(RLIMIT_DATA, &old);
  plx::SetAddressSpaceSource(pinned);
  EXPECT_EQ(space.dataLimit, limit.rlim_cur);
  EXPECT_GT(space.dataUsed, kilobytes * 1024 / 2);
  EXPECT_LT(space.dataUsed, kilobytes * 1024 * 2);
}

}  // namespace
