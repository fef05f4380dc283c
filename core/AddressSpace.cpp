#include "core/AddressSpace.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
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

}  // namespace

AddressSpace ReadAddressSpace() {
  AddressSpace space;
  if (g_source.Read(space)) return space;
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return space;
  space.limit = static_cast<std::uint64_t>(limit.rlim_cur);
  if (!ReadProcessSize(space.used)) space.used = space.limit;
  return space;
}

AddressSpaceSource SetAddressSpaceSource(AddressSpaceSource source) { return g_source.Swap(std::move(source)); }

}  // namespace plx
