#pragma once
// The memory limit of the control group the process runs in. A container, a
// systemd slice or a batch job's allowance caps the memory of its processes
// below what the machine has free; past the cap the kernel kills the process
// outright, with no allocation failing first. The memory plans therefore take
// the group's headroom as well as the machine's available memory.
//
// The group is the one /proc/self/cgroup names: the memory controller's line
// under version 1, the line "0::" under version 2. Its files are looked for
// below the controller's usual mount point (/sys/fs/cgroup/memory for version
// 1, /sys/fs/cgroup for version 2); where the group's path does not exist
// below it (a container that mounts its own group there), the mount point
// itself is the group. The group and each of its parents up to the mount
// point may have a limit, and the tightest one counts:
//
//   version 2: memory.max ("max": none), memory.high (the same; past it the
//              kernel throttles the group and reclaims hard: the tighter of
//              the two counts), memory.current, memory.stat (inactive_file,
//              file_dirty, file_writeback)
//   version 1: memory.limit_in_bytes, memory.usage_in_bytes, memory.stat
//              (total_inactive_file, total_dirty, total_writeback)
//
// A group's usage counts the page cache of the files its processes read and
// write; the inactive part of it is given back before the kernel kills
// anything, so it does not count as used, except what is dirty or being
// written back: that is given back only once it is on disk, which on a busy
// disk may be too late.
//
// Tests build a tree of such files of their own and make it the root under
// which /proc and /sys are read.

#include <cstdint>
#include <optional>
#include <string>

#include "core/CgroupFiles.h"  // SetCgroupFilesRoot, with which tests give the files

namespace plx {

struct CgroupMemory {
  std::uint64_t limit = 0;      // the tightest limit in bytes
  std::uint64_t available = 0;  // bytes left below it (the least over the levels)
};

// The figures of the process's group; none when the files name no group, no
// level of it has a limit, or the files cannot be read (a system without
// control groups). A level whose limit is readable but whose usage is not
// counts its whole limit as left.
std::optional<CgroupMemory> ReadCgroupMemory();

// The bytes left below `limit` when `usage` bytes are charged, of which
// `reclaimable` may be given back: 0 when the usage is at or past the limit.
std::uint64_t CgroupHeadroom(std::uint64_t limit, std::uint64_t usage, std::uint64_t reclaimable);

}  // namespace plx
