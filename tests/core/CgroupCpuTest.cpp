// The processors the control group's CPU quota pays for, read from trees of
// its files: versions 1 and 2, no quota ("max", -1), a quota of part of a
// processor, of one and a half, of several, a parent tighter than the group,
// files that say something else; and the processors a run counts from them
// and the process's CPU affinity.

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/CgroupCpu.h"
#include "core/CgroupMemory.h"
#include "core/WorkerThreads.h"
#include "core/WorkerThreadsBound.h"
#include "support/MemoryLimits.h"
#include "support/ThreadsVariable.h"

// Named: the test programs' files are compiled in batches, beside the
// memory's files of the same names.
namespace cgroup_cpu_test {

using Files = std::vector<std::pair<std::string, std::string>>;

// Makes `root` the folder the control group files are read under, for the
// life of the object.
class CgroupRoot {
 public:
  explicit CgroupRoot(std::string root) : old_(plx::SetCgroupFilesRoot(std::move(root))) {}
  ~CgroupRoot() { plx::SetCgroupFilesRoot(old_); }
  CgroupRoot(const CgroupRoot&) = delete;
  CgroupRoot& operator=(const CgroupRoot&) = delete;

 private:
  std::string old_;
};

struct Level {
  std::string folder;  // below the root
  Files files;
};

const std::string kV2Job = "0::/batch/job7\n";
const std::string kV1Job = "12:pids:/\n4:cpu,cpuacct:/batch/job7\n3:memory:/batch/job7\n1:name=systemd:/\n0::/\n";

Files CpuMax(const std::string& text) { return {{"cpu.max", text}}; }
Files Cfs(const std::string& quota, const std::string& period) {
  return {{"cpu.cfs_quota_us", quota}, {"cpu.cfs_period_us", period}};
}

TEST(CgroupCpu, TheTightestQuotaOfTheGroupAndItsParentsRoundedUp) {
  const struct Case {
    const char* label;
    std::string cgroup;  // the text of proc/self/cgroup, none when empty
    std::vector<Level> levels;
    std::optional<int> expected;
  } cases[] = {
      {"no proc/self/cgroup", "", {}, std::nullopt},
      {"version 2 without a quota", kV2Job, {{"sys/fs/cgroup/batch/job7", CpuMax("max 100000\n")}}, std::nullopt},
      {"one and a half processors", kV2Job, {{"sys/fs/cgroup/batch/job7", CpuMax("150000 100000\n")}}, 2},
      {"half a processor", kV2Job, {{"sys/fs/cgroup/batch/job7", CpuMax("50000 100000\n")}}, 1},
      {"one processor", kV2Job, {{"sys/fs/cgroup/batch/job7", CpuMax("100000 100000\n")}}, 1},
      {"four processors", kV2Job, {{"sys/fs/cgroup/batch/job7", CpuMax("400000 100000\n")}}, 4},
      {"four and a bit, another period", kV2Job, {{"sys/fs/cgroup/batch/job7", CpuMax("200001 50000\n")}}, 5},
      {"a parent slice tighter than the job", kV2Job,
       {{"sys/fs/cgroup/batch/job7", CpuMax("600000 100000\n")}, {"sys/fs/cgroup/batch", CpuMax("200000 100000\n")}},
       2},
      {"a job tighter than its parent", kV2Job,
       {{"sys/fs/cgroup/batch/job7", CpuMax("100000 100000\n")}, {"sys/fs/cgroup/batch", CpuMax("800000 100000\n")}},
       1},
      {"a parent's quota under a job without one", kV2Job,
       {{"sys/fs/cgroup/batch/job7", CpuMax("max 100000\n")}, {"sys/fs/cgroup/batch", CpuMax("300000 100000\n")}},
       3},
      {"a container's own group mounted in place", "0::/system.slice/docker-1f.scope\n",
       {{"sys/fs/cgroup", CpuMax("250000 100000\n")}}, 3},
      {"no cpu.max (the root group)", "0::/\n", {{"sys/fs/cgroup", {{"cpu.stat", "usage_usec 5\n"}}}}, std::nullopt},
      {"a quota that is no number", kV2Job, {{"sys/fs/cgroup/batch/job7", CpuMax("lots 100000\n")}}, std::nullopt},
      {"a quota without its period", kV2Job, {{"sys/fs/cgroup/batch/job7", CpuMax("150000\n")}}, std::nullopt},
      {"a period of 0", kV2Job, {{"sys/fs/cgroup/batch/job7", CpuMax("150000 0\n")}}, std::nullopt},
      {"version 1 without a quota", kV1Job, {{"sys/fs/cgroup/cpu/batch/job7", Cfs("-1\n", "100000\n")}},
       std::nullopt},
      {"version 1, one and a half processors", kV1Job,
       {{"sys/fs/cgroup/cpu/batch/job7", Cfs("150000\n", "100000\n")}}, 2},
      {"a hybrid system: the version 1 cpu controller", kV1Job,
       {{"sys/fs/cgroup/cpu/batch/job7", Cfs("300000\n", "100000\n")},
        {"sys/fs/cgroup/batch/job7", CpuMax("100000 100000\n")}},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    plxtest::CgroupTree tree(c.cgroup);
    for (const Level& level : c.levels) tree.Group(level.folder, level.files);
    const CgroupRoot root(tree.Root());
    EXPECT_EQ(plx::ReadCgroupProcessors(), c.expected);
  }
}

TEST(CgroupCpu, AnEmptyRootReadsNoGroup) {
  plxtest::CgroupTree tree(kV2Job);
  tree.Group("sys/fs/cgroup/batch/job7", CpuMax("100000 100000\n"));
  const CgroupRoot root("");
  EXPECT_EQ(plx::ReadCgroupProcessors(), std::nullopt);
}

// The processors of the process's CPU affinity as the kernel lists them in
// /proc/self/status ("Cpus_allowed_list: 0-3,6"): ranges and single ones.
int AllowedProcessors() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Cpus_allowed_list:", 0) != 0) continue;
    std::istringstream list(line.substr(line.find(':') + 1));
    int count = 0;
    for (std::string item; std::getline(list, item, ',');) {
      const std::size_t dash = item.find('-');
      count += dash == std::string::npos ? 1 : std::stoi(item.substr(dash + 1)) - std::stoi(item) + 1;
    }
    return count;
  }
  return -1;
}

// A run counts the processors of its affinity, no more than the quota pays
// for; PLX_THREADS still sets the count, and a bound caps it.
TEST(CgroupCpu, TheRunsThreadsAreTheProcessorsOfTheAffinityWithinTheQuota) {
  const int allowed = AllowedProcessors();
  ASSERT_GT(allowed, 0);
  const plxtest::ThreadsVariable unset(nullptr);
  {
    const CgroupRoot none("");
    EXPECT_EQ(plx::AvailableProcessors(), allowed);
    EXPECT_EQ(plx::WorkerThreadCount(), allowed);
  }
  const struct {
    const char* cpuMax;
    int quota;  // 0: none
  } cases[] = {{"max 100000\n", 0}, {"50000 100000\n", 1}, {"150000 100000\n", 2}, {"100000000 100000\n", 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cpuMax);
    plxtest::CgroupTree tree(kV2Job);
    tree.Group("sys/fs/cgroup/batch/job7", CpuMax(c.cpuMax));
    const CgroupRoot root(tree.Root());
    const int expected = c.quota == 0 ? allowed : std::min(allowed, c.quota);
    EXPECT_EQ(plx::AvailableProcessors(), expected);
    EXPECT_EQ(plx::WorkerThreadCount(), expected);
    const plxtest::ThreadsVariable three("3");
    EXPECT_EQ(plx::WorkerThreadCount(), 3);
  }
  const plxtest::ThreadsVariable eight("8");
  const int old = plx::SetWorkerThreadsCap(2);
  EXPECT_EQ(plx::WorkerThreadCount(), 2);
  plx::SetWorkerThreadsCap(old);
  EXPECT_EQ(plx::WorkerThreadCount(), 8);
}

// A program's bound holds its runs to the processors the quota pays for,
// whatever PLX_THREADS asks: a quota of one processor runs one thread with
// PLX_THREADS=6 as without it, and oneTBB is capped alike; a quota above
// the affinity leaves the affinity's count.
TEST(CgroupCpu, TheBoundHoldsPlxThreadsToTheQuota) {
  const int allowed = AllowedProcessors();
  ASSERT_GT(allowed, 0);
  const struct {
    const char* cpuMax;
    int expected;  // the run's threads, with PLX_THREADS unset or at 6
  } cases[] = {{"100000 100000\n", 1}, {"50000 100000\n", 1}, {"150000 100000\n", std::min(allowed, 2)},
               {"max 100000\n", std::min(allowed, 6)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cpuMax);
    plxtest::CgroupTree tree(kV2Job);
    tree.Group("sys/fs/cgroup/batch/job7", CpuMax(c.cpuMax));
    const CgroupRoot root(tree.Root());
    for (const char* threads : {"6", static_cast<const char*>(nullptr)}) {
      SCOPED_TRACE(threads ? threads : "unset");
      const plxtest::ThreadsVariable variable(threads);
      const plx::WorkerThreadsBound bound;
      const int expected = threads ? c.expected : plx::AvailableProcessors();
      EXPECT_EQ(plx::WorkerThreadCount(), expected);
      EXPECT_EQ(tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism),
                static_cast<std::size_t>(expected));
      if (std::string(c.cpuMax) != "max 100000\n") {
        EXPECT_EQ(expected, c.expected);
      }
    }
  }
}

}  // namespace cgroup_cpu_test
