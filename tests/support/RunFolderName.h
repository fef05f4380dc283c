#pragma once
// A run's temporary folder takes a random name ("~plx_run" and six letters
// or digits, RunTempFolder): the tests that name its grids find it, in the
// lines of the run's log or in the temporary folder.

#include <filesystem>
#include <string>
#include <vector>

namespace plxtest {

// Whether the line holds `text` (plain ASCII).
template <typename Text>
bool HoldsText(const Text& line, const std::string& text) {
  return line.find(Text(text.begin(), text.end())) != Text::npos;
}

// The name of the run's temporary folder ("~plx_runAb3xYz") that the first
// line of the log about a temporary patch-ID grid names ("temp pid file saved
// as: ...", "Failed to write temp pid file as: ..."), or empty when none does.
template <typename Text>
std::string RunFolderNamed(const std::vector<Text>& lines) {
  const std::string prefix = "~plx_run";
  constexpr std::size_t kSuffix = 6;
  for (const Text& line : lines) {
    if (!HoldsText(line, "temp pid file")) continue;
    for (std::size_t at = 0; at + prefix.size() + kSuffix <= line.size(); ++at) {
      bool found = true;
      for (std::size_t i = 0; found && i < prefix.size(); ++i)
        found = line[at + i] == static_cast<typename Text::value_type>(prefix[i]);
      std::string name = prefix;
      for (std::size_t i = 0; found && i < kSuffix; ++i) {
        const auto c = line[at + prefix.size() + i];
        found = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        name.push_back(static_cast<char>(c));
      }
      if (found) return name;
    }
  }
  return std::string();
}

// The lines with the random suffix of each run's temporary folder they name
// shown as "<random>" ("~plx_run<random>/~pid_tmp1v.asc"), so that the logs
// of two runs compare.
inline std::vector<std::string> RunFolderHidden(std::vector<std::string> lines) {
  const std::string prefix = "~plx_run";
  constexpr std::size_t kSuffix = 6;
  const auto alnum = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  };
  for (std::string& line : lines) {
    for (std::size_t at = line.find(prefix); at != std::string::npos; at = line.find(prefix, at + 1)) {
      const std::size_t from = at + prefix.size();
      if (from + kSuffix > line.size()) break;
      bool random = true;
      for (std::size_t i = 0; random && i < kSuffix; ++i) random = alnum(line[from + i]);
      if (random) line.replace(from, kSuffix, "<random>");
    }
  }
  return lines;
}

// The run's temporary folder in `folder`: its one entry whose name starts
// with "~plx_run"; the path of "~plx_run?" (no such entry) when there is none
// or more than one.
inline std::filesystem::path RunFolderIn(const std::filesystem::path& folder) {
  std::filesystem::path found;
  int count = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    if (e.path().filename().string().rfind("~plx_run", 0) != 0) continue;
    found = e.path();
    ++count;
  }
  return count == 1 ? found : folder / "~plx_run?";
}

}  // namespace plxtest
