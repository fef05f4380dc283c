#pragma once
// The memory a run can have at the moment of the call. The memory plans size
// their work from it: the moving window's passes, the kernel metrics' workers,
// the result sets a sampled run keeps and the whole-landscape analysis.
//
// On Linux the machine's figures come from /proc/meminfo (MemTotal,
// MemAvailable). The process may be held to less: by the memory limit of its
// control group (CgroupMemory.h), past which the kernel kills it, and by an
// address-space or data-segment limit (AddressSpace.h), past which
// allocations and new threads fail. Each limit caps the total, and the room left below it caps
// the available memory; under an address-space or data-segment limit the
// room the worker threads may still map is counted out of it
// (WorkerThreadsAddressSpace, WorkerThreadsDataSpace).
//
// Tests install a source of /proc/meminfo's figures of their own, so that a
// small map can be made to need several passes, and sources of the two
// limits (CgroupMemory.h, AddressSpace.h).

#include <cstdint>
#include <functional>
#include <string>

namespace plx {

struct MemoryStatus {
  std::uint64_t total = 0;      // bytes of physical memory the process may have
  std::uint64_t available = 0;  // bytes that new allocations can take without swapping or being killed
};

// The current figures: those of the installed source, else /proc/meminfo's,
// held to the control group's, the address-space and the data-segment limits. Throws
// plx_exception ("System error: ...") when /proc/meminfo cannot be read or
// lacks MemTotal or MemAvailable; it never guesses.
MemoryStatus GetMemoryStatus();

// The figures past which the kernel kills rather than an allocation fails:
// the installed source's or /proc/meminfo's, held to the control group's
// limit only. A run's memory budget reads them again as it goes; the
// address-space limits it reads once, as the plans do, for the worker
// threads mapped since then are counted in them already. Throws as
// GetMemoryStatus does.
MemoryStatus GetPhysicalMemoryStatus();

using MemoryStatusSource = std::function<MemoryStatus()>;

// Installs a source of the machine's figures in place of /proc/meminfo (an
// empty one restores it) and returns the source it replaces; the limits still
// hold its figures down. Not for use while a run asks.
MemoryStatusSource SetMemoryStatusSource(MemoryStatusSource source);

// Reads the two figures from the text of /proc/meminfo; false when either is
// missing or malformed (status then unchanged).
bool ParseMemInfo(const std::string& text, MemoryStatus& status);

}  // namespace plx
