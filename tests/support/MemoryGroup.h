#pragma once
// A memory control group of the caller's own below the group it runs in, with
// a limit, removed again at the end: version 1 (the memory controller's
// hierarchy) or version 2 (a unified hierarchy that offers the memory
// controller). Made only by root where the controller is there; Why() says
// what is missing otherwise. A child process joins it by writing "0" to
// Procs() between fork and exec; the group then counts the child's memory
// from its first page, and past the limit the kernel kills it.
//
// Used by the end-to-end tests of runs within a machine's limits and by the
// benchmark that measures the memory budget against the memory runs need.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace plxtest {

class MemoryGroup {
 public:
  MemoryGroup(int version, std::uint64_t limit) : version_(version) {
    namespace fs = std::filesystem;
    if (geteuid() != 0) {
      why_ = "memory control groups are made by root only";
      return;
    }
    std::ifstream self("/proc/self/cgroup");
    std::string own;
    for (std::string line; std::getline(self, line);) {
      const std::size_t a = line.find(':'), b = line.find(':', a + 1);
      if (b == std::string::npos) continue;
      const std::string controllers = "," + line.substr(a + 1, b - a - 1) + ",";
      if (version == 1 && controllers.find(",memory,") != std::string::npos) own = line.substr(b + 1);
      if (version == 2 && line.compare(0, 3, "0::") == 0) own = line.substr(b + 1);
    }
    fs::path mount;
    if (version == 1) {
      mount = "/sys/fs/cgroup/memory";
    } else {
      for (const fs::path candidate : {"/sys/fs/cgroup", "/sys/fs/cgroup/unified"})
        if (Text(candidate / "cgroup.controllers").find("memory") != std::string::npos) mount = candidate;
    }
    if (own.empty() || mount.empty() || !fs::exists(mount / fs::path(own).relative_path())) {
      why_ = "no memory controller of cgroup version " + std::to_string(version) + " here";
      return;
    }
    const fs::path parent = mount / fs::path(own).relative_path();
    dir_ = parent / ("plx_test_" + std::to_string(getpid()) + "_" + std::to_string(++made_));
    std::error_code error;
    if (!fs::create_directory(dir_, error)) {
      why_ = "cannot make " + dir_.string() + ": " + error.message();
      dir_.clear();
      return;
    }
    const bool limited = version == 1 ? Write(dir_ / "memory.limit_in_bytes", limit) : Write(dir_ / "memory.max", limit);
    // No swap beyond the limit either: past it the kernel must kill.
    if (version == 1 && fs::exists(dir_ / "memory.memsw.limit_in_bytes")) Write(dir_ / "memory.memsw.limit_in_bytes", limit);
    if (version == 2 && fs::exists(dir_ / "memory.swap.max")) Write(dir_ / "memory.swap.max", 0);
    if (!limited) why_ = "cannot limit " + dir_.string();
  }
  ~MemoryGroup() {
    if (!dir_.empty()) rmdir(dir_.c_str());
  }
  MemoryGroup(const MemoryGroup&) = delete;
  MemoryGroup& operator=(const MemoryGroup&) = delete;

  bool Made() const { return why_.empty(); }
  const std::string& Why() const { return why_; }
  std::string Procs() const { return (dir_ / "cgroup.procs").string(); }
  // The processes the kernel killed in the group for want of memory.
  int OomKills() const {
    std::istringstream lines(Text(dir_ / (version_ == 1 ? "memory.oom_control" : "memory.events")));
    for (std::string key; lines >> key;) {
      long long value = 0;
      if (!(lines >> value)) break;
      if (key == "oom_kill") return static_cast<int>(value);
    }
    return 0;
  }

 private:
  static std::string Text(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static bool Write(const std::filesystem::path& file, std::uint64_t bytes) {
    std::ofstream out(file);
    out << bytes;
    out.close();
    return static_cast<bool>(out);
  }
  static inline int made_ = 0;
  int version_;
  std::filesystem::path dir_;
  std::string why_;
};

}  // namespace plxtest
