#include "core/CgroupMemory.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace plx {

namespace {

namespace fs = std::filesystem;

// The names of one controller version's files.
struct ControllerFiles {
  const char* limit;
  const char* highLimit;  // the limit past which the group is throttled; none under version 1
  const char* usage;
  // The keys in memory.stat of the inactive page cache, and of the cache
  // that is dirty or being written back.
  const char* inactiveFile;
  const char* dirty;
  const char* writeback;
};

const ControllerFiles kVersion1{"memory.limit_in_bytes", nullptr, "memory.usage_in_bytes",
                                "total_inactive_file", "total_dirty", "total_writeback"};
const ControllerFiles kVersion2{"memory.max", "memory.high", "memory.current", "inactive_file",
                                "file_dirty", "file_writeback"};

// A whole number of bytes alone on the file's line; none for "max", an
// unreadable file or other text.
std::optional<std::uint64_t> ReadBytes(const fs::path& path) {
  const std::optional<std::string> text = ReadCgroupText(path);
  if (!text) return std::nullopt;
  std::istringstream fields(*text);
  std::uint64_t bytes = 0;
  std::string rest;
  if (!(fields >> bytes) || fields >> rest) return std::nullopt;
  return bytes;
}

// The value of the line "key value" of memory.stat, 0 when there is none.
std::uint64_t ReadStat(const fs::path& path, const std::string& key) {
  std::istringstream lines(ReadCgroupText(path).value_or(std::string()));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string name;
    std::uint64_t value = 0;
    if (fields >> name >> value && name == key) return value;
  }
  return 0;
}

// Takes the limit of the group folder `dir`, if it has one, into `memory`.
void TakeLevel(const fs::path& dir, const ControllerFiles& files, std::optional<CgroupMemory>& memory) {
  std::optional<std::uint64_t> limit = ReadBytes(dir / files.limit);
  if (files.highLimit) {
    const std::optional<std::uint64_t> high = ReadBytes(dir / files.highLimit);
    if (high && (!limit || *high < *limit)) limit = high;
  }
  if (!limit) return;
  const std::optional<std::uint64_t> usage = ReadBytes(dir / files.usage);
  // Dirty pages are given back only once written, which may take longer than
  // the run has: they do not count as free.
  const std::uint64_t inactive = ReadStat(dir / "memory.stat", files.inactiveFile);
  const std::uint64_t unwritten =
      ReadStat(dir / "memory.stat", files.dirty) + ReadStat(dir / "memory.stat", files.writeback);
  const std::uint64_t cache = inactive - std::min(inactive, unwritten);
  const std::uint64_t available = usage ? CgroupHeadroom(*limit, *usage, cache) : *limit;
  if (!memory) memory = CgroupMemory{*limit, available};
  memory->limit = std::min(memory->limit, *limit);
  memory->available = std::min(memory->available, available);
}

}  // namespace

std::uint64_t CgroupHeadroom(std::uint64_t limit, std::uint64_t usage, std::uint64_t reclaimable) {
  const std::uint64_t used = usage - std::min(usage, reclaimable);
  return used < limit ? limit - used : 0;
}

std::optional<CgroupMemory> ReadCgroupMemory() {
  std::optional<CgroupMemory> memory;
  ForEachCgroupLevel("memory", [&memory](const fs::path& level, bool version1) {
    TakeLevel(level, version1 ? kVersion1 : kVersion2, memory);
  });
  return memory;
}

}  // namespace plx
