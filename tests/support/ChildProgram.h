#pragma once

// A real program started beside a window test on the same X display, and the
// look-up of its windows by title (through xwininfo). Header only and free of
// the core library, so that the viewer's tests can use it too.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/Patience.h"

extern char** environ;

namespace plxtest {

// This process's environment without the variables whose entries start with
// one of `drop` ("HOME=", "LC_", ...), followed by the entries of `add`.
inline std::vector<std::string> EnvironmentWith(const std::vector<std::string>& drop,
                                                const std::vector<std::string>& add) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    bool dropped = false;
    for (const std::string& prefix : drop) dropped = dropped || entry.rfind(prefix, 0) == 0;
    if (!dropped) env.push_back(entry);
  }
  env.insert(env.end(), add.begin(), add.end());
  return env;
}

// The entries that take every language setting away: the C locale.
inline std::vector<std::string> NoLanguageSettings() { return {"LANG=", "LANGUAGE=", "LC_"}; }

// Spawn attributes that start a program with the default action of SIGXFSZ,
// as from a shell, whatever this process does with the signal: a test of a
// file-size limit sees what the program itself makes of it. So too SIGINT,
// SIGTERM and SIGHUP, as a shell's foreground program has them (a test run
// in the background of a script would pass SIGINT on ignored, and a program
// keeps a signal ignored that it was started with ignored).
class DefaultFileSizeSignal {
 public:
  DefaultFileSizeSignal() {
    posix_spawnattr_init(&attributes_);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int s : {SIGXFSZ, SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, s);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF);
  }
  ~DefaultFileSizeSignal() { posix_spawnattr_destroy(&attributes_); }
  DefaultFileSizeSignal(const DefaultFileSizeSignal&) = delete;
  DefaultFileSizeSignal& operator=(const DefaultFileSizeSignal&) = delete;
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

// A program started from an argument vector (no shell), ended and reaped when
// the object goes. It starts with the default action of SIGXFSZ.
class ChildProgram {
 public:
  // cwd: the folder it starts in (this process's when empty); env: its
  // environment (this process's when empty).
  explicit ChildProgram(const std::vector<std::string>& args, const std::filesystem::path& cwd = {},
                        std::vector<std::string> env = {}) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    const DefaultFileSizeSignal attributes;
    if (posix_spawn(&pid_, argv[0], &actions, attributes.get(), argv.data(), env.empty() ? environ : envp.data()) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~ChildProgram() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;
  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // Waits for the program to end and returns its wait status (as waitpid
  // gives it; -1 when it was not started or is reaped already).
  int Wait() {
    int status = -1;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return status;
  }
  bool Running() const {
    int status = 0;
    return pid_ > 0 && waitpid(pid_, &status, WNOHANG) == 0;
  }
  // Whether the running program ignores `signal` (its mask SigIgn in
  // /proc/PID/status); false once it has ended.
  bool Ignores(int signal) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("SigIgn:", 0) != 0) continue;
      const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
      return (mask >> (signal - 1)) & 1u;
    }
    return false;
  }
  // The line of /proc/PID/limits that starts with `name` ("Max file size"),
  // empty once the program has ended.
  std::string Limit(const std::string& name) const {
    std::ifstream limits("/proc/" + std::to_string(pid_) + "/limits");
    for (std::string line; std::getline(limits, line);)
      if (line.rfind(name, 0) == 0) return line;
    return {};
  }

 private:
  pid_t pid_ = -1;
};

// What a shell command prints on its standard output.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// The X window id of a window with exactly this title; empty while there is none.
inline std::string WindowWithTitle(const std::string& title) {
  const std::string info = CommandOutput("xwininfo -name '" + title + "' 2>/dev/null");
  const std::string key = "Window id: ";
  const size_t at = info.find(key);
  if (at == std::string::npos) return {};
  const size_t end = info.find(' ', at + key.size());
  return info.substr(at + key.size(), end - at - key.size());
}

// Waits up to plxtest::kPatience for a window with exactly this title while the program runs.
inline std::string WaitForWindow(const ChildProgram& program, const std::string& title) {
  const auto give_up = std::chrono::steady_clock::now() + plxtest::kPatience;
  std::string window;
  while (window.empty() && program.Running() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    window = WindowWithTitle(title);
  }
  return window;
}

// Writes a picture of X window `window` to `path` (PNG, through ImageMagick's
// import) once the window has drawn and rests: two grabs in a row alike, and
// more than one colour in them. Gives up after plxtest::kPatience and writes the picture as
// it is then; returns whether the window came to rest.
inline bool ShootWindowOnceStill(const std::string& window, const std::string& path) {
  const std::string raw = path + ".rgb";
  const std::string grab = "import -window " + window + " -depth 8 'rgb:" + raw + "' 2>/dev/null";
  auto read_raw = [&raw] {
    std::string bytes;
    if (FILE* file = std::fopen(raw.c_str(), "rb")) {
      char buffer[65536];
      while (size_t n = std::fread(buffer, 1, sizeof buffer, file)) bytes.append(buffer, n);
      std::fclose(file);
    }
    return bytes;
  };
  auto one_colour = [](const std::string& rgb) {
    for (size_t i = 3; i + 3 <= rgb.size(); i += 3)
      if (rgb.compare(i, 3, rgb, 0, 3) != 0) return false;
    return true;
  };
  const auto give_up = std::chrono::steady_clock::now() + plxtest::kPatience;
  std::string previous;
  bool still = false;
  while (!still && std::chrono::steady_clock::now() < give_up) {
    std::remove(raw.c_str());
    std::string bytes = std::system(grab.c_str()) == 0 ? read_raw() : std::string();
    still = !bytes.empty() && bytes == previous && !one_colour(bytes);
    previous = std::move(bytes);
    if (!still) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::remove(raw.c_str());
  std::remove(path.c_str());
  return std::system(("import -window " + window + " '" + path + "' 2>/dev/null").c_str()) == 0 && still;
}

}  // namespace plxtest
