#pragma once
// The memory a test's run sees, whatever machine the test runs on: the
// figures of /proc/meminfo, the files of a control group and an address-space
// limit, all of the test's own while an object lives.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/AddressSpace.h"
#include "core/CgroupMemory.h"
#include "core/MemoryStatus.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace plxtest {

// A tree of control group files in a folder of its own, to be made the root
// under which proc/self/cgroup and sys/fs/cgroup are read.
class CgroupTree {
 public:
  // `cgroupText`: the whole text of proc/self/cgroup; none when empty.
  explicit CgroupTree(const std::string& cgroupText) {
    if (cgroupText.empty()) return;
    std::filesystem::create_directories(dir_.path() / "proc/self");
    WriteBytes(dir_.path() / "proc/self/cgroup", cgroupText);
  }
  // The files of a group folder below the root ("sys/fs/cgroup/job"): each
  // pair a file name and its text.
  void Group(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& files) {
    std::filesystem::create_directories(dir_.path() / folder);
    for (const auto& [name, text] : files) WriteBytes(dir_.path() / folder / name, text);
  }
  std::string Root() const { return dir_.path().string(); }

 private:
  TempDir dir_;
};

// Installs the figures for the life of the object and restores the sources
// in place before: /proc/meminfo's total and available bytes, the root of
// the control group files (empty: none) and the address space.
class MemoryLimits {
 public:
  explicit MemoryLimits(std::uint64_t available, std::uint64_t total = 1ull << 34, std::string cgroupRoot = {},
                        plx::AddressSpace space = {})
      : machine_(plx::SetMemoryStatusSource([total, available] { return plx::MemoryStatus{total, available}; })),
        cgroupRoot_(plx::SetCgroupFilesRoot(std::move(cgroupRoot))),
        space_(plx::SetAddressSpaceSource([space] { return space; })) {}
  ~MemoryLimits() {
    plx::SetMemoryStatusSource(machine_);
    plx::SetCgroupFilesRoot(cgroupRoot_);
    plx::SetAddressSpaceSource(space_);
  }
  MemoryLimits(const MemoryLimits&) = delete;
  MemoryLimits& operator=(const MemoryLimits&) = delete;

 private:
  plx::MemoryStatusSource machine_;
  std::string cgroupRoot_;
  plx::AddressSpaceSource space_;
};

}  // namespace plxtest
