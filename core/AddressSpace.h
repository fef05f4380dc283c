#pragma once
// The process's address-space limit (RLIMIT_AS, a shell's `ulimit -v`) and
// the address space it already takes. Under such a limit an allocation, or
// the start of a thread, fails once the process's mappings reach it, however
// much memory the machine has free: the memory plans count the space left as
// memory that is not there.
//
// Tests install a source of their own, as they do for /proc/meminfo.

#include <cstdint>
#include <functional>

namespace plx {

struct AddressSpace {
  std::uint64_t limit = UINT64_MAX;  // bytes; UINT64_MAX: no limit
  std::uint64_t used = 0;            // bytes mapped now
};

// The installed source's figures, else the soft RLIMIT_AS and the size of
// the process from /proc/self/statm. Without a limit the size is not read;
// when it cannot be read, the whole limit counts as used (nothing is planned
// on space that may not be there).
AddressSpace ReadAddressSpace();

using AddressSpaceSource = std::function<AddressSpace()>;

// Installs a source (an empty one restores the process's own figures) and
// returns the one it replaces. Not for use while a run asks.
AddressSpaceSource SetAddressSpaceSource(AddressSpaceSource source);

}  // namespace plx
