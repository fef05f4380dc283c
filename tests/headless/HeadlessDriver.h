#pragma once
// Runs plx_headless_run as a child process for the end-to-end tests and
// collects its exit status and its log lines; reads and writes whole files.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace plxtest {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

struct DriverRun {
  int status = -1;
  std::vector<std::string> log;  // the driver's "[level] text" lines, in order
};

// Runs the driver with TMPDIR pointing at `tmp`, so the temporary patch-ID
// grids have predictable names. What GDAL prints itself is left out of `log`.
inline DriverRun RunDriver(const std::vector<std::string>& args, const fs::path& tmp, const fs::path& errFile) {
  std::vector<std::string> argStore{PLX_HEADLESS_RUN};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> envStore{"TMPDIR=" + tmp.string()};
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "TMPDIR=", 7) != 0) envStore.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  DriverRun run;
  const int spawned = posix_spawn(&pid, argStore[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream err(ReadBytes(errFile));
  for (std::string line; std::getline(err, line);)
    if (line.size() > 2 && line[0] == '[') run.log.push_back(line);
  return run;
}

}  // namespace plxtest
