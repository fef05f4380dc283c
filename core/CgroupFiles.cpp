#include "core/CgroupFiles.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>

namespace plx {

namespace {

namespace fs = std::filesystem;

std::mutex g_rootMutex;
std::string g_root = "/";

// The group's path in the hierarchy of `controller` and whether that is of
// version 1, from the text of /proc/self/cgroup ("id:controllers:path"
// lines); a version 1 controller's line wins over the version 2 line.
std::optional<std::pair<std::string, bool>> FindGroup(const std::string& text, const std::string& controller) {
  std::optional<std::pair<std::string, bool>> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = "," + line.substr(first + 1, second - first - 1) + ",";
    const std::string path = line.substr(second + 1);
    if (controllers.find("," + controller + ",") != std::string::npos) return std::make_pair(path, true);
    if (line.compare(0, first, "0") == 0 && controllers == ",,") found = std::make_pair(path, false);
  }
  return found;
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

std::string CgroupFilesRoot() {
  std::lock_guard<std::mutex> lock(g_rootMutex);
  return g_root;
}

std::string SetCgroupFilesRoot(std::string root) {
  std::lock_guard<std::mutex> lock(g_rootMutex);
  std::swap(g_root, root);
  return root;
}

std::optional<std::string> ReadCgroupText(const fs::path& path) {
  std::ifstream in(path);
  if (!in.is_open()) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ForEachCgroupLevel(const std::string& controller,
                        const std::function<void(const fs::path& level, bool version1)>& level) {
  const std::string root = CgroupFilesRoot();
  if (root.empty()) return false;
  const std::optional<std::string> text = ReadCgroupText(fs::path(root) / "proc/self/cgroup");
  const auto group = text ? FindGroup(*text, controller) : std::nullopt;
  if (!group) return false;
  const bool version1 = group->second;
  const fs::path mount = (fs::path(root) / (version1 ? "sys/fs/cgroup/" + controller : "sys/fs/cgroup")).lexically_normal();
  for (fs::path at = GroupFolder(mount, group->first);; at = at.parent_path()) {
    level(at, version1);
    if (at == mount || at == at.parent_path()) break;
  }
  return true;
}

}  // namespace plx
