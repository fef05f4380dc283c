#pragma once
// The process's address-space limit (RLIMIT_AS, a shell's `ulimit -v`) and
// the address space it already takes. Under such a limit an allocation, or
// the start of a thread, fails once the process's mappings reach it, however
// much memory the machine has free: the memory plans count the space left as
// memory that is not there. The data-segment limit (RLIMIT_DATA, `ulimit -d`)
// holds the process's private writable mappings, its heap among them, to the
// same end, and counts the same way.
//
// Tests install a source of their own, as they do for /proc/meminfo.

#include <cstdint>
#include <functional>

namespace plx {

struct AddressSpace {
  std::uint64_t limit = UINT64_MAX;  // bytes; UINT64_MAX: no limit
  std::uint64_t used = 0;            // bytes mapped now
  std::uint64_t dataLimit = UINT64_MAX;  // bytes of private writable mappings; UINT64_MAX: no limit
  std::uint64_t dataUsed = 0;            // such bytes mapped now
};

// The installed source's figures, else the soft RLIMIT_AS with the size of
// the process from /proc/self/statm, and the soft RLIMIT_DATA with its data
// size (VmData of /proc/self/status), less what the allocator holds free
// (it serves new allocations without mapping more). Without a limit its size
// is not read; when it cannot be read, the whole limit counts as used
// (nothing is planned on space that may not be there).
AddressSpace ReadAddressSpace();

using AddressSpaceSource = std::function<AddressSpace()>;

// Installs a source (an empty one restores the process's own figures) and
// returns the one it replaces. Not for use while a run asks.
AddressSpaceSource SetAddressSpaceSource(AddressSpaceSource source);

}  // namespace plx
