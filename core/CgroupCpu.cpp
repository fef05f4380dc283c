#include "core/CgroupCpu.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "core/CgroupMemory.h"

namespace plx {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadText(const fs::path& path) {
  std::ifstream in(path);
  if (!in.is_open()) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The group's path and whether it is the version 1 cpu controller's, from the
// text of /proc/self/cgroup ("id:controllers:path" lines); a version 1 cpu
// controller wins over the version 2 line.
std::optional<std::pair<std::string, bool>> FindGroup(const std::string& text) {
  std::optional<std::pair<std::string, bool>> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = "," + line.substr(first + 1, second - first - 1) + ",";
    const std::string path = line.substr(second + 1);
    if (controllers.find(",cpu,") != std::string::npos) return std::make_pair(path, true);
    if (line.compare(0, first, "0") == 0 && controllers == ",,") found = std::make_pair(path, false);
  }
  return found;
}

// The quota of one level: cpu.max under version 2, the two cfs files under
// version 1; none where the level sets none or its files say something else.
std::optional<int> LevelProcessors(const fs::path& dir, bool version1) {
  long long quota = 0, period = 0;
  std::string rest;
  if (version1) {
    std::istringstream q(ReadText(dir / "cpu.cfs_quota_us").value_or(std::string()));
    std::istringstream p(ReadText(dir / "cpu.cfs_period_us").value_or(std::string()));
    if (!(q >> quota) || q >> rest || !(p >> period) || p >> rest) return std::nullopt;
  } else {
    std::istringstream fields(ReadText(dir / "cpu.max").value_or(std::string()));
    if (!(fields >> quota >> period) || fields >> rest) return std::nullopt;  // "max 100000" among them
  }
  return ProcessorsOfQuota(quota, period);
}

fs::path GroupFolder(const fs::path& mount, const std::string& group) {
  const fs::path relative = fs::path(group).relative_path().lexically_normal();
  if (relative.empty() || relative == "." || *relative.begin() == "..") return mount;
  std::error_code error;
  return fs::is_directory(mount / relative, error) ? mount / relative : mount;
}

}  // namespace

std::optional<int> ProcessorsOfQuota(long long quota, long long period) {
  if (quota <= 0 || period <= 0) return std::nullopt;
  const long long processors = quota / period + (quota % period != 0);
  return static_cast<int>(std::clamp<long long>(processors, 1, 1 << 20));
}

std::optional<int> ReadCgroupProcessors() {
  const std::string root = CgroupFilesRoot();
  if (root.empty()) return std::nullopt;
  const std::optional<std::string> text = ReadText(fs::path(root) / "proc/self/cgroup");
  const auto group = text ? FindGroup(*text) : std::nullopt;
  if (!group) return std::nullopt;
  const fs::path mount = (fs::path(root) / (group->second ? "sys/fs/cgroup/cpu" : "sys/fs/cgroup")).lexically_normal();
  std::optional<int> processors;
  for (fs::path level = GroupFolder(mount, group->first);; level = level.parent_path()) {
    const std::optional<int> own = LevelProcessors(level, group->second);
    if (own && (!processors || *own < *processors)) processors = own;
    if (level == mount || level == level.parent_path()) break;
  }
  return processors;
}

}  // namespace plx
