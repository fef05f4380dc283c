#pragma once
// The names in a folder, sorted: shows a file left behind by a failed save.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace plxtest {

inline std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace plxtest
