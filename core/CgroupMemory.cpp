#include "core/CgroupMemory.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>

namespace plx {

namespace {

namespace fs = std::filesystem;

std::mutex g_rootMutex;
std::string g_root = "/";

std::string Root() {
  std::lock_guard<std::mutex> lock(g_rootMutex);
  return g_root;
}

// The names of one controller version's files.
struct ControllerFiles {
  const char* mount;  // below the root
  const char* limit;
  const char* highLimit;  // the limit past which the group is throttled; none under version 1
  const char* usage;
  // The keys in memory.stat of the inactive page cache, and of the cache
  // that is dirty or being written back.
  const char* inactiveFile;
  const char* dirty;
  const char* writeback;
};

const ControllerFiles kVersion1{"sys/fs/cgroup/memory", "memory.limit_in_bytes", nullptr, "memory.usage_in_bytes",
                                "total_inactive_file", "total_dirty", "total_writeback"};
const ControllerFiles kVersion2{"sys/fs/cgroup", "memory.max", "memory.high", "memory.current", "inactive_file",
                                "file_dirty", "file_writeback"};

std::optional<std::string> ReadText(const fs::path& path) {
  std::ifstream in(path);
  if (!in.is_open()) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A whole number of bytes alone on the file's line; none for "max", an
// unreadable file or other text.
std::optional<std::uint64_t> ReadBytes(const fs::path& path) {
  const std::optional<std::string> text = ReadText(path);
  if (!text) return std::nullopt;
  std::istringstream fields(*text);
  std::uint64_t bytes = 0;
  std::string rest;
  if (!(fields >> bytes) || fields >> rest) return std::nullopt;
  return bytes;
}

// The value of the line "key value" of memory.stat, 0 when there is none.
std::uint64_t ReadStat(const fs::path& path, const std::string& key) {
  std::istringstream lines(ReadText(path).value_or(std::string()));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string name;
    std::uint64_t value = 0;
    if (fields >> name >> value && name == key) return value;
  }
  return 0;
}

// The group's path in the memory hierarchy and that hierarchy's files, from
// the text of /proc/self/cgroup ("id:controllers:path" lines); a version 1
// memory controller wins over the version 2 line.
std::optional<std::pair<std::string, const ControllerFiles*>> FindGroup(const std::string& text) {
  std::optional<std::pair<std::string, const ControllerFiles*>> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = "," + line.substr(first + 1, second - first - 1) + ",";
    const std::string path = line.substr(second + 1);
    if (controllers.find(",memory,") != std::string::npos) return std::make_pair(path, &kVersion1);
    if (line.compare(0, first, "0") == 0 && controllers == ",,") found = std::make_pair(path, &kVersion2);
  }
  return found;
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

// The group's folder below the hierarchy's mount point; the mount point
// itself when the group's path is not found there.
fs::path GroupFolder(const fs::path& mount, const std::string& group) {
  const fs::path relative = fs::path(group).relative_path().lexically_normal();
  if (relative.empty() || relative == "." || *relative.begin() == "..") return mount;
  std::error_code error;
  return fs::is_directory(mount / relative, error) ? mount / relative : mount;
}

}  // namespace

std::uint64_t CgroupHeadroom(std::uint64_t limit, std::uint64_t usage, std::uint64_t reclaimable) {
  const std::uint64_t used = usage - std::min(usage, reclaimable);
  return used < limit ? limit - used : 0;
}

std::optional<CgroupMemory> ReadCgroupMemory() {
  const std::string root = Root();
  if (root.empty()) return std::nullopt;
  const std::optional<std::string> text = ReadText(fs::path(root) / "proc/self/cgroup");
  const auto group = text ? FindGroup(*text) : std::nullopt;
  if (!group) return std::nullopt;
  const ControllerFiles& files = *group->second;
  const fs::path mount = (fs::path(root) / files.mount).lexically_normal();
  std::optional<CgroupMemory> memory;
  for (fs::path level = GroupFolder(mount, group->first);; level = level.parent_path()) {
    TakeLevel(level, files, memory);
    if (level == mount || level == level.parent_path()) break;
  }
  return memory;
}

std::string CgroupFilesRoot() { return Root(); }

std::string SetCgroupFilesRoot(std::string root) {
  std::lock_guard<std::mutex> lock(g_rootMutex);
  std::swap(g_root, root);
  return root;
}

}  // namespace plx
