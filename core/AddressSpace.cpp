#include "core/AddressSpace.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "core/SourceHook.h"

namespace plx {

namespace {

SourceHook<AddressSpace> g_source;

// The process's size in bytes (the first figure of /proc/self/statm, in
// pages); false when it cannot be read.
bool ReadProcessSize(std::uint64_t& bytes) {
  std::ifstream in("/proc/self/statm");
  std::uint64_t pages = 0;
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (!(in >> pages) || pageSize <= 0 || pages > UINT64_MAX / static_cast<std::uint64_t>(pageSize)) return false;
  bytes = pages * static_cast<std::uint64_t>(pageSize);
  return true;
}

// The process's data size in bytes (VmData of /proc/self/status, in kB);
// false when it cannot be read.
bool ReadDataSize(std::uint64_t& bytes) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, 7, "VmData:") != 0) continue;
    std::istringstream fields(line.substr(7));
    std::uint64_t kilobytes = 0;
    std::string unit;
    if (!(fields >> kilobytes >> unit) || unit != "kB" || kilobytes > UINT64_MAX / 1024) return false;
    bytes = kilobytes * 1024;
    return true;
  }
  return false;
}

// The soft limit of `resource` into `limit`, and the size `read` gives into
// `used` (the whole limit when it cannot be read); nothing without a limit.
template <class ReadSize>
void ReadLimit(int resource, ReadSize read, std::uint64_t& limit, std::uint64_t& used) {
  rlimit value{};
  if (getrlimit(resource, &value) != 0 || value.rlim_cur == RLIM_INFINITY) return;
  limit = static_cast<std::uint64_t>(value.rlim_cur);
  if (!read(used)) used = limit;
}

}  // namespace

AddressSpace ReadAddressSpace() {
  AddressSpace space;
  if (g_source.Read(space)) return space;
  ReadLimit(RLIMIT_AS, ReadProcessSize, space.limit, space.used);
  ReadLimit(RLIMIT_DATA, ReadDataSize, space.dataLimit, space.dataUsed);
  if (space.limit != UINT64_MAX || space.dataLimit != UINT64_MAX) {
    // What the allocator holds free stays mapped, yet serves the next
    // allocations without a new mapping: after a large raster's analysis it
    // is room for the next raster, not space taken.
    const std::uint64_t free = mallinfo2().fordblks;
    if (space.limit != UINT64_MAX && space.used < space.limit) space.used -= std::min(space.used, free);
    if (space.dataLimit != UINT64_MAX && space.dataUsed < space.dataLimit)
      space.dataUsed -= std::min(space.dataUsed, free);
  }
  return space;
}

AddressSpaceSource SetAddressSpaceSource(AddressSpaceSource source) { return g_source.Swap(std::move(source)); }

}  // namespace plx
