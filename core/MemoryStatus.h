#pragma once
// The machine's physical memory as the operating system reports it at the
// moment of the call. The moving-window analysis sizes its passes from it:
// every output grid is a float grid of the whole landscape, and all of them
// together may not fit.
//
// On Linux the figures come from /proc/meminfo (MemTotal, MemAvailable); tests
// install a source of their own, so that a small map can be made to need
// several passes.

#include <cstdint>
#include <functional>
#include <string>

namespace plx {

struct MemoryStatus {
  std::uint64_t total = 0;      // bytes of physical memory
  std::uint64_t available = 0;  // bytes that new allocations can take without swapping
};

// The current figures: those of the installed source, else /proc/meminfo's.
// Throws plx_exception ("System error: ...") when /proc/meminfo cannot be
// read or lacks MemTotal or MemAvailable; it never guesses.
MemoryStatus GetMemoryStatus();

using MemoryStatusSource = std::function<MemoryStatus()>;

// Installs a source of figures (an empty one restores /proc/meminfo) and
// returns the source it replaces. Not for use while a run asks.
MemoryStatusSource SetMemoryStatusSource(MemoryStatusSource source);

// Reads the two figures from the text of /proc/meminfo; false when either is
// missing or malformed (status then unchanged).
bool ParseMemInfo(const std::string& text, MemoryStatus& status);

}  // namespace plx
