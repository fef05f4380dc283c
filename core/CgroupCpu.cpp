#include "core/CgroupCpu.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "core/CgroupFiles.h"

namespace plx {

namespace {

namespace fs = std::filesystem;

// The quota of one level: cpu.max under version 2, the two cfs files under
// version 1; none where the level sets none or its files say something else.
std::optional<int> LevelProcessors(const fs::path& dir, bool version1) {
  long long quota = 0, period = 0;
  std::string rest;
  if (version1) {
    std::istringstream q(ReadCgroupText(dir / "cpu.cfs_quota_us").value_or(std::string()));
    std::istringstream p(ReadCgroupText(dir / "cpu.cfs_period_us").value_or(std::string()));
    if (!(q >> quota) || q >> rest || !(p >> period) || p >> rest) return std::nullopt;
  } else {
    std::istringstream fields(ReadCgroupText(dir / "cpu.max").value_or(std::string()));
    if (!(fields >> quota >> period) || fields >> rest) return std::nullopt;  // "max 100000" among them
  }
  return ProcessorsOfQuota(quota, period);
}

}  // namespace

std::optional<int> ProcessorsOfQuota(long long quota, long long period) {
  if (quota <= 0 || period <= 0) return std::nullopt;
  const long long processors = quota / period + (quota % period != 0);
  return static_cast<int>(std::clamp<long long>(processors, 1, 1 << 20));
}

std::optional<int> ReadCgroupProcessors() {
  std::optional<int> processors;
  ForEachCgroupLevel("cpu", [&processors](const fs::path& level, bool version1) {
    const std::optional<int> own = LevelProcessors(level, version1);
    if (own && (!processors || *own < *processors)) processors = own;
  });
  return processors;
}

}  // namespace plx
