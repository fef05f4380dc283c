#include "core/MemoryStatus.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "core/AddressSpace.h"
#include "core/CgroupMemory.h"
#include "core/SourceHook.h"
#include "core/WorkerThreads.h"
#include "core/plx_exception.h"

namespace plx {

namespace {

SourceHook<MemoryStatus> g_source;

// The value of one "Key:   1234 kB" line in bytes; false when the key is
// missing or its value is no whole number of kilobytes.
bool ReadKilobytes(const std::string& text, const std::string& key, std::uint64_t& bytes) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.compare(0, key.size() + 1, key + ":") != 0) continue;
    std::istringstream fields(line.substr(key.size() + 1));
    std::uint64_t kilobytes = 0;
    std::string unit;
    if (!(fields >> kilobytes >> unit) || unit != "kB") return false;
    if (kilobytes > UINT64_MAX / 1024) return false;
    bytes = kilobytes * 1024;
    return true;
  }
  return false;
}

// The machine's figures: the installed source's, else /proc/meminfo's.
MemoryStatus ReadMachineMemory() {
  MemoryStatus status;
  if (g_source.Read(status)) return status;
  std::ifstream in("/proc/meminfo");
  std::stringstream text;
  text << in.rdbuf();
  if (!in.is_open() || !ParseMemInfo(text.str(), status))
    throw plx_exception(L"System error: ", L"cannot read the physical memory figures from /proc/meminfo.");
  return status;
}

// Holds the figures to a limit of `limit` bytes with `left` bytes left below it.
void HoldTo(MemoryStatus& status, std::uint64_t limit, std::uint64_t left) {
  status.total = std::min(status.total, limit);
  status.available = std::min({status.available, left, status.total});
}

// The room left below a limit of the process's mappings (`used` of them
// mapped now) once the worker threads have mapped their `workers` more.
std::uint64_t MappingRoomLeft(std::uint64_t limit, std::uint64_t used, std::uint64_t workers) {
  const std::uint64_t taken = used + std::min(workers, UINT64_MAX - used);
  return taken < limit ? limit - taken : 0;
}

}  // namespace

bool ParseMemInfo(const std::string& text, MemoryStatus& status) {
  MemoryStatus parsed;
  if (!ReadKilobytes(text, "MemTotal", parsed.total) || !ReadKilobytes(text, "MemAvailable", parsed.available))
    return false;
  status = parsed;
  return true;
}

MemoryStatus GetPhysicalMemoryStatus() {
  MemoryStatus status = ReadMachineMemory();
  if (const std::optional<CgroupMemory> group = ReadCgroupMemory()) HoldTo(status, group->limit, group->available);
  return status;
}

MemoryStatus GetMemoryStatus() {
  MemoryStatus status = GetPhysicalMemoryStatus();
  const AddressSpace space = ReadAddressSpace();
  if (space.limit != UINT64_MAX)
    HoldTo(status, space.limit, MappingRoomLeft(space.limit, space.used, WorkerThreadsAddressSpace()));
  if (space.dataLimit != UINT64_MAX)
    HoldTo(status, space.dataLimit, MappingRoomLeft(space.dataLimit, space.dataUsed, WorkerThreadsDataSpace()));
  return status;
}

MemoryStatusSource SetMemoryStatusSource(MemoryStatusSource source) { return g_source.Swap(std::move(source)); }

}  // namespace plx
