#pragma once
// The processor time the control group the process runs in may use. A
// container started with a share of the machine's processors, a systemd
// slice's CPUQuota or a batch job's allowance gives the group a quota of
// processor time per period: threads beyond the processors it pays for only
// wait for their turn, and each holds memory meanwhile.
//
// The group and each of its parents up to the mount point may set a quota
// (CgroupFiles says which group and where its files are), and the tightest
// counts:
//
//   version 2: cpu.max, "QUOTA PERIOD" in microseconds ("max PERIOD": none)
//   version 1: cpu.cfs_quota_us (-1: none) and cpu.cfs_period_us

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
