// The control group's memory limit read from trees of its files: versions 1
// and 2, "max", no group, a group whose path is not below the mount point, a
// parent tighter than the group, usage and reclaimable page cache counted
// (not what is dirty or being written back).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/CgroupMemory.h"
#include "support/MemoryLimits.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// A 64-bit type keeps products such as 4096 * MB (2^32) from overflowing a 32-bit integer.
constexpr std::uint64_t MB = 1024 * 1024;

// One figure as its file holds it: decimal digits and a newline, so the reader has to cope with
// the line end.
std::string Bytes(std::uint64_t n) { return std::to_string(n) + "\n"; }

// The files of one version 2 level. The limit is passed as text rather than a number so that a
// case can also give "max" or a word that is no number.
Files Version2(const std::string& max, std::uint64_t current, std::uint64_t inactiveFile) {
  // The other memory.stat lines are decoys: "active_file" is the tail of "inactive_file", and
  // "file" of both, so a lookup that does not match the whole key would take 5 or 99999999 for the
  // inactive cache.
  return {{"memory.max", max},
          {"memory.current", Bytes(current)},
          {"memory.stat", "anon 1000\nfile 99999999\nactive_file 5\ninactive_file " + std::to_string(inactiveFile) +
                              "\nslab 7\n"}};
}

// A version 2 level with memory.high beside memory.max.
Files Version2High(const std::string& max, const std::string& high, std::uint64_t current) {
  // With no inactive cache the whole of `current` counts as used, so the room in the memory.high
  // cases is simply the limit less `current`.
  Files files = Version2(max, current, 0);
  files.emplace_back("memory.high", high);
  return files;
}

// The files of one version 1 level. Two values of 1 are traps: taking the plain inactive_file
// would leave 313 MB and a byte instead of 362 MB in the first version 1 case, and taking
// hierarchical_memory_limit would give a limit of one byte.
Files Version1(std::uint64_t limit, std::uint64_t usage, std::uint64_t totalInactiveFile) {
  return {{"memory.limit_in_bytes", Bytes(limit)},
          {"memory.usage_in_bytes", Bytes(usage)},
          // The group's own inactive cache is a part of the hierarchy's.
          {"memory.stat", "cache 5\ninactive_file 1\nhierarchical_memory_limit 1\ntotal_inactive_file " +
                              std::to_string(totalInactiveFile) + "\n"}};
}

// One folder of the control group tree with the files in it; a case lists several to give a group
// and its parent.
struct Level {
  std::string folder;  // below the root
  Files files;
};

struct Case {
  const char* label;
  std::string cgroup;  // the text of proc/self/cgroup, none when empty
  std::vector<Level> levels;
  // Without a value, the read must report no limit at all, which differs from a limit with no room
  // left ({256 MB, 0}).
  std::optional<plx::CgroupMemory> expected;
};

const std::string kV2Job = "0::/batch/job7\n";
// Only the line of the memory controller names the job. The others, the version 2 line "0::/"
// among them, point at the root, so a reader that picks the wrong line looks in the wrong folder.
const std::string kV1Job = "12:pids:/\n4:cpu,cpuacct:/\n3:memory:/batch/job7\n1:name=systemd:/\n0::/\n";

// Limit and room are each the minimum over the levels, taken apart from one another. With the job
// at 512 MB and 100 used (412 left) and its parent at 1024 MB and 1000 used (24 left), the answer
// is 512 MB with 24 MB left, a pair that no single level holds.
TEST(CgroupMemory, TheTightestLevelOfTheGroupAndItsParentsGivesLimitAndRoomLeft) {
  // Room is the limit less usage, where usage is first reduced by the inactive cache that is
  // neither dirty nor being written back. In the version 2 dirty case 100 - 30 - 10 = 60 MB can be
  // given back, so 300 - 60 = 240 MB is used and 784 of 1024 MB is left. In the version 1 one 50 -
  // 40 - 20 falls below zero and counts as 0, which leaves 512 - 200 = 312 MB.
  const Case cases[] = {
      {"no proc/self/cgroup", "", {}, std::nullopt},
      {"version 2 without a limit", kV2Job, {{"sys/fs/cgroup/batch/job7", Version2("max\n", 300 * MB, 0)}}, std::nullopt},
      {"version 2", kV2Job,
       {{"sys/fs/cgroup/batch/job7", Version2(Bytes(1024 * MB), 300 * MB, 100 * MB)}},
       plx::CgroupMemory{1024 * MB, 824 * MB}},
      {"version 1, the hierarchy's inactive cache", kV1Job,
       {{"sys/fs/cgroup/memory/batch/job7", Version1(512 * MB, 200 * MB, 50 * MB)}},
       plx::CgroupMemory{512 * MB, 362 * MB}},
      {"version 1 without a limit: the kernel's largest figure", kV1Job,
       {{"sys/fs/cgroup/memory/batch/job7", Version1(9223372036854771712ull, 200 * MB, 0)}},
       plx::CgroupMemory{9223372036854771712ull, 9223372036854771712ull - 200 * MB}},
      {"usage already at the limit", kV2Job,
       {{"sys/fs/cgroup/batch/job7", Version2(Bytes(256 * MB), 256 * MB, 0)}}, plx::CgroupMemory{256 * MB, 0}},
      {"usage charged past the limit", kV2Job,
       {{"sys/fs/cgroup/batch/job7", Version2(Bytes(256 * MB), 300 * MB, 10 * MB)}}, plx::CgroupMemory{256 * MB, 0}},
      {"a parent slice tighter than the job", kV2Job,
       {{"sys/fs/cgroup/batch/job7", Version2(Bytes(4096 * MB), 100 * MB, 0)},
        {"sys/fs/cgroup/batch", Version2(Bytes(1024 * MB), 900 * MB, 0)}},
       plx::CgroupMemory{1024 * MB, 124 * MB}},
      {"the smaller limit and the smaller room from different levels", kV2Job,
       {{"sys/fs/cgroup/batch/job7", Version2(Bytes(512 * MB), 100 * MB, 0)},
        {"sys/fs/cgroup/batch", Version2(Bytes(1024 * MB), 1000 * MB, 0)}},
       plx::CgroupMemory{512 * MB, 24 * MB}},
      {"a container's own group mounted in place", "0::/system.slice/docker-1f.scope\n",
       {{"sys/fs/cgroup", Version2(Bytes(768 * MB), 68 * MB, 0)}}, plx::CgroupMemory{768 * MB, 700 * MB}},
      {"a hybrid system: the version 1 memory controller", kV1Job,
       {{"sys/fs/cgroup/memory/batch/job7", Version1(512 * MB, 12 * MB, 0)},
        {"sys/fs/cgroup/unified/batch/job7", Version2(Bytes(64 * MB), 0, 0)}},
       plx::CgroupMemory{512 * MB, 500 * MB}},
      {"a limit without usage counts whole", kV2Job,
       {{"sys/fs/cgroup/batch/job7", {{"memory.max", Bytes(640 * MB)}}}}, plx::CgroupMemory{640 * MB, 640 * MB}},
      {"a limit that is no number is none", kV2Job,
       {{"sys/fs/cgroup/batch/job7", Version2("lots\n", 10 * MB, 0)}}, std::nullopt},
      // Past memory.high the kernel throttles the group and reclaims hard: it
      // is the group's allowance as much as memory.max.
      {"version 2, memory.high below memory.max", kV2Job,
       {{"sys/fs/cgroup/batch/job7", Version2High(Bytes(1024 * MB), Bytes(600 * MB), 100 * MB)}},
       plx::CgroupMemory{600 * MB, 500 * MB}},
      {"version 2, memory.high alone", kV2Job,
       {{"sys/fs/cgroup/batch/job7", Version2High("max\n", Bytes(300 * MB), 100 * MB)}},
       plx::CgroupMemory{300 * MB, 200 * MB}},
      {"version 2, memory.high above memory.max", kV2Job,
       {{"sys/fs/cgroup/batch/job7", Version2High(Bytes(400 * MB), Bytes(900 * MB), 100 * MB)}},
       plx::CgroupMemory{400 * MB, 300 * MB}},
      {"version 2, memory.high and memory.max both unset", kV2Job,
       {{"sys/fs/cgroup/batch/job7", Version2High("max\n", "max\n", 100 * MB)}}, std::nullopt},
      {"a parent's memory.high tighter than the job's memory.max", kV2Job,
       {{"sys/fs/cgroup/batch/job7", Version2(Bytes(4096 * MB), 100 * MB, 0)},
        {"sys/fs/cgroup/batch", Version2High("max\n", Bytes(512 * MB), 400 * MB)}},
       plx::CgroupMemory{512 * MB, 112 * MB}},
      {"the root group has no limit file", "0::/\n", {{"sys/fs/cgroup", {{"memory.current", Bytes(MB)}}}},
       std::nullopt},
      // Cache that is dirty or being written back is given back only once it
      // is on disk: it counts as used, inactive or not.
      {"version 2, dirty and written-back cache", kV2Job,
       {{"sys/fs/cgroup/batch/job7",
         {{"memory.max", Bytes(1024 * MB)},
          {"memory.current", Bytes(300 * MB)},
          {"memory.stat", "inactive_file " + std::to_string(100 * MB) + "\nfile_dirty " + std::to_string(30 * MB) +
                              "\nfile_writeback " + std::to_string(10 * MB) + "\n"}}}},
       plx::CgroupMemory{1024 * MB, 784 * MB}},
      {"version 1, more dirty cache than inactive", kV1Job,
       {{"sys/fs/cgroup/memory/batch/job7",
         {{"memory.limit_in_bytes", Bytes(512 * MB)},
          {"memory.usage_in_bytes", Bytes(200 * MB)},
          {"memory.stat", "dirty 1\ntotal_inactive_file " + std::to_string(50 * MB) + "\ntotal_dirty " +
                              std::to_string(40 * MB) + "\ntotal_writeback " + std::to_string(20 * MB) + "\n"}}}},
       plx::CgroupMemory{512 * MB, 312 * MB}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    plxtest::CgroupTree tree(c.cgroup);
    for (const Level& level : c.levels) tree.Group(level.folder, level.files);
    // ReadCgroupMemory takes no argument, so the tree's root reaches it through this object, which
    // must be alive during the call. Declared after the tree, it is also destroyed before it.
    const plxtest::MemoryLimits limits(1, 1, tree.Root());
    const std::optional<plx::CgroupMemory> read = plx::ReadCgroupMemory();
    // A mismatch ends the whole test here, before either optional is read without a value; the
    // cases after it do not run.
    ASSERT_EQ(read.has_value(), c.expected.has_value());
    // Both are empty at this point, so the case has passed and there are no figures to compare.
    if (!read) continue;
    EXPECT_EQ(read->limit, c.expected->limit);
    EXPECT_EQ(read->available, c.expected->available);
  }
}

TEST(CgroupMemory, AnEmptyRootReadsNoGroup) {
  plxtest::CgroupTree tree(kV2Job);
  // This group would give a limit of 1 MB if it were looked up below the tree's root, so the empty
  // result comes from the root passed next.
  tree.Group("sys/fs/cgroup/batch/job7", Version2(Bytes(MB), 0, 0));
  const plxtest::MemoryLimits limits(1, 1, std::string());
  EXPECT_FALSE(plx::ReadCgroupMemory());
}

// The arguments are limit, usage and reclaimable cache: 100 - (30 - 10) = 80.
TEST(CgroupMemory, HeadroomCountsTheReclaimableCacheAsFree) {
  EXPECT_EQ(plx::CgroupHeadroom(100, 30, 10), 80u);
  EXPECT_EQ(plx::CgroupHeadroom(100, 30, 40), 100u);  // more cache than usage
  // 130 - 20 = 110 is still past the limit of 100; the unsigned difference must stop at 0 and not
  // wrap to a huge room.
  EXPECT_EQ(plx::CgroupHeadroom(100, 130, 20), 0u);
  // The largest limit must pass through without an overflow on the way.
  EXPECT_EQ(plx::CgroupHeadroom(UINT64_MAX, 0, 0), UINT64_MAX);
}

}  // namespace
