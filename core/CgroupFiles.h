#pragma once
// The files of the control group the process runs in, as its memory limit
// (CgroupMemory) and its processor quota (CgroupCpu) read them.
//
// The group is the one /proc/self/cgroup names: the controller's own line
// under version 1 ("id:controller,...:path"), the line "0::path" under
// version 2, a version 1 line winning. It is looked for below the
// controller's usual mount point (/sys/fs/cgroup/<controller> for version 1,
// /sys/fs/cgroup for version 2); where the group's path does not exist below
// it (a container that mounts its own group there), the mount point itself
// is the group. The group and each of its parents up to the mount point may
// set a limit of their own.
//
// Every file is read under the folder SetCgroupFilesRoot gives (tests build
// trees of such files of their own).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace plx {

// Makes `root` the folder under which proc/self/cgroup and sys/fs/cgroup are
// read ("/" at start; empty: no control group is read) and returns the root
// it replaces. Not for use while a run asks.
std::string SetCgroupFilesRoot(std::string root);

// The folder under which the control group's files are read: "/" unless a
// test set another.
std::string CgroupFilesRoot();

// The whole text of a file; none when it cannot be read.
std::optional<std::string> ReadCgroupText(const std::filesystem::path& path);

// Calls `level` with the folder of each level of the process's group in the
// hierarchy of `controller` ("memory", "cpu"), the group's own first and the
// mount point last, and whether the hierarchy is of version 1. False (no
// call) when the files name no such group or cannot be read, or no root is set.
bool ForEachCgroupLevel(const std::string& controller,
                        const std::function<void(const std::filesystem::path& level, bool version1)>& level);

}  // namespace plx
