#pragma once
// The processor time the control group the process runs in may use. A
// container started with a share of the machine's processors, a systemd
// slice's CPUQuota or a batch job's allowance gives the group a quota of
// processor time per period: threads beyond the processors it pays for only
// wait for their turn, and each holds memory meanwhile.
//
// The group is the one /proc/self/cgroup names: the cpu controller's line
// under version 1, the line "0::" under version 2, looked for below the
// controller's usual mount point (/sys/fs/cgroup/cpu for version 1,
// /sys/fs/cgroup for version 2) as CgroupMemory does; where the group's path
// does not exist below it, the mount point itself is the group. The group and
// each of its parents up to the mount point may set a quota, and the
// tightest counts:
//
//   version 2: cpu.max, "QUOTA PERIOD" in microseconds ("max PERIOD": none)
//   version 1: cpu.cfs_quota_us (-1: none) and cpu.cfs_period_us
//
// Read under the folder SetCgroupFilesRoot gives (tests build trees of such
// files of their own).

#include <optional>
#include <string>

namespace plx {

// The processors a quota of `quota` microseconds of processor time in every
// `period` pays for, rounded up (a quota of one and a half processors keeps
// two busy part of the time), at least 1; none for a quota or a period that
// is not above 0.
std::optional<int> ProcessorsOfQuota(long long quota, long long period);

// The processors the group's quota pays for (the tightest level); none when
// the files name no group, no level sets a quota, or they cannot be read (a
// system without control groups).
std::optional<int> ReadCgroupProcessors();

}  // namespace plx
