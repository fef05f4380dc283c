#pragma once
// Running plx_headless_run from the end-to-end tests: the driver started as a
// child process with its own temporary folder, its log lines collected, and a
// fixture with a folder for the inputs and helpers that write them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProgram.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

extern char** environ;

namespace plxtest {

// The end lines of a run as the tests read them (times as "<time>").
inline const std::string kCompleted = "[4] Run completed in <time>, please review the results.";
inline const std::string kCannotRun =
    "[2] Model cannot run in its current state, please review log messages for details.";

// Every `key` in `text` replaced by `value` (the placeholders of case tables).
inline void Replace(std::string& text, const std::string& key, const std::string& value) {
  for (std::size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
}

struct DriverRun {
  int status = -1;  // the exit status; -1 when the driver did not exit
  int signal = 0;   // the signal that ended it, if one did
  std::vector<std::string> log;  // the driver's "[level] text" lines, in order
};

// A driver started, to be waited for with FinishDriver.
struct StartedDriver {
  pid_t pid = -1;
  std::filesystem::path errFile;
};

// Starts the driver with TMPDIR pointing at `tmp`, so the temporary patch-ID
// grids have predictable names, and with the variables of `env` ("NAME=value")
// in place of those of the test's environment; under the resource limits of
// `limits`, options of prlimit ("--fsize=4096"), as a shell's ulimit sets
// them (prlimit runs the driver in its own process: the pid is the driver's);
// in the folder `cwd` when one is given. The driver starts with the default
// action of SIGXFSZ, whatever this process does with it.
inline StartedDriver StartDriver(const std::vector<std::string>& args, const std::filesystem::path& tmp,
                                 const std::filesystem::path& errFile, const std::vector<std::string>& env = {},
                                 const std::vector<std::string>& limits = {},
                                 const std::filesystem::path& cwd = {}) {
  std::vector<std::string> argStore;
  if (!limits.empty()) {
    argStore.push_back("/usr/bin/prlimit");
    argStore.insert(argStore.end(), limits.begin(), limits.end());
    argStore.push_back("--");
  }
  argStore.push_back(PLX_HEADLESS_RUN);
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> envStore{"TMPDIR=" + tmp.string()};
  envStore.insert(envStore.end(), env.begin(), env.end());
  auto replaced = [&](const char* e) {
    for (const std::string& set : envStore)
      if (std::strncmp(e, set.c_str(), set.find('=') + 1) == 0) return true;
    return false;
  };
  for (char** e = environ; *e; ++e)
    if (!replaced(*e)) envStore.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const DefaultFileSizeSignal attributes;
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  StartedDriver started;
  started.errFile = errFile;
  if (posix_spawn(&started.pid, argStore[0].c_str(), &actions, attributes.get(), argv.data(), envp.data()) != 0)
    started.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return started;
}

// Waits for the driver to end. What GDAL prints itself is left out of `log`.
inline DriverRun FinishDriver(const StartedDriver& started) {
  DriverRun run;
  if (started.pid <= 0) return run;
  int status = 0;
  waitpid(started.pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  std::istringstream err(ReadBytes(started.errFile));
  for (std::string line; std::getline(err, line);)
    if (line.size() > 2 && line[0] == '[') run.log.push_back(line);
  return run;
}

// Runs the driver to its end (see StartDriver).
inline DriverRun RunDriver(const std::vector<std::string>& args, const std::filesystem::path& tmp,
                           const std::filesystem::path& errFile, const std::vector<std::string>& env = {},
                           const std::vector<std::string>& limits = {},
                           const std::filesystem::path& cwd = {}) {
  return FinishDriver(StartDriver(args, tmp, errFile, env, limits, cwd));
}

// The log with the duration of the run's last line ("Run completed in 0.05s,
// ...", "Run ended in 1m : 2.00s: ...") written "<time>", so that whole logs
// can be compared.
inline std::vector<std::string> TimesHidden(std::vector<std::string> log) {
  static const std::regex duration(R"((Run (completed|ended) in )( \d+h :)?( \d+m :)? \d+\.\d\ds)");
  for (std::string& line : log) line = std::regex_replace(line, duration, "$1<time>");
  return log;
}

// A run's ending as a case table gives it: its exit status, its last line,
// lines it logged somewhere, and no "Run completed" unless it ended with 0.
// Returns the log with times hidden for further checks.
inline std::vector<std::string> ExpectRunEnding(const DriverRun& run, int status, const std::string& end,
                                                const std::vector<std::string>& logged) {
  const std::vector<std::string> log = TimesHidden(run.log);
  EXPECT_EQ(run.status, status);
  EXPECT_EQ(log.empty() ? std::string() : log.back(), end);
  for (const std::string& line : logged) EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
  if (status != 0) {
    for (const std::string& line : log) EXPECT_EQ(line.find("Run completed"), std::string::npos) << line;
  }
  return log;
}

// Runs a script of tests/ (the grids of e2e_grids.py unless another is named);
// a failing script fails the test.
inline std::string Python(const std::string& args, const std::string& script = "headless/e2e_grids.py") {
  std::string output;
  const int status = plxtest::RunPython(script, args, &output);
  EXPECT_EQ(status, 0) << output;
  return output;
}

class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(tmp());
    std::filesystem::create_directory(in());
  }
  std::filesystem::path tmp() const { return dir_.path() / "tmp"; }
  std::filesystem::path in() const { return dir_.path() / "in"; }
  std::string P(const std::filesystem::path& p) const { return p.string(); }

  std::string WriteAscii(const std::string& name, const std::vector<int>& values, int cols) {
    std::ostringstream text;
    for (std::size_t i = 0; i < values.size(); ++i) text << values[i] << ((i + 1) % cols ? " " : "\n");
    WriteBytes(in() / name, text.str());
    return P(in() / name);
  }
  std::string WriteRaw16(const std::string& name, const std::vector<int>& values) {
    std::string bytes;
    for (int v : values) {
      const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
      bytes.push_back(static_cast<char>(u & 0xff));
      bytes.push_back(static_cast<char>(u >> 8));
    }
    WriteBytes(in() / name, bytes);
    return P(in() / name);
  }
  std::string WriteTif(const std::string& name, const std::vector<int>& values, int rows, int cols) {
    std::ostringstream args;
    args << "make-tif " << P(in() / name) << " " << rows << " " << cols;
    for (int v : values) args << " " << v;
    Python(args.str());
    return P(in() / name);
  }
  // A batch file of lines "path, cell size, background, rows, cols, band, nodata, format".
  std::string WriteBatch(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    WriteBytes(dir_.path() / "batch.kbt", text);
    return P(dir_.path() / "batch.kbt");
  }
  static std::string Line(const std::string& path, int rows, int cols, const std::string& format) {
    return path + ", 10.0000, 999, " + std::to_string(rows) + ", " + std::to_string(cols) + ", 1, 9999, " + format;
  }
  DriverRun Run(std::vector<std::string> args, const std::vector<std::string>& env = {},
                const std::vector<std::string>& limits = {}) {
    return RunDriver(args, tmp(), dir_.path() / "stderr.txt", env, limits);
  }
  bool TmpIsEmpty() const { return std::filesystem::is_empty(tmp()); }

  plxtest::TempDir dir_;
};

}  // namespace plxtest
