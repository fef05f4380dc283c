#pragma once
// A save killed outright (SIGKILL, as the OOM killer or kill -9 would) just
// before one of its steps, in a process of its own forked from the test: the
// k-th rename that never replaces, flush to disk (fsync, syncfs), removal
// of a name (unlink, unlinkat, rmdir, remove) or write into a save's record
// (".~plx<n>~journal": a save killed after it wrote a file and before it
// recorded it so) that the save makes through this program's calls
// (SystemCallHooks). One run with no kill counts the
// steps of each kind, so that a test has its table of kill points from one
// save, and then kills a save at each of them.
//
// The child runs only the work given (no parallel loop: a forked child has no
// worker threads), and ends with the work's status. Its log is its own.
//
// A kill leaves what the kernel holds: a flush to disk changes nothing a
// process killed outright leaves, only what a machine that stops leaves. So
// the flushes are counted and reached, but not made (NoFlushes), which keeps
// a kill at every step cheap on a busy disk.

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <limits.h>

#include <array>
#include <atomic>
#include <functional>
#include <new>
#include <string>

#include "support/SystemCallHooks.h"

namespace plxtest {

enum class Step { kRename = 0, kSync = 1, kUnlink = 2, kRecord = 3 };
constexpr int kStepKinds = 4;

inline const char* StepName(Step step) {
  return step == Step::kRename ? "rename" : step == Step::kSync ? "sync" : step == Step::kUnlink ? "unlink" : "record";
}

// Whether `fd` is open on a save's record (".~plx<n>~journal").
inline bool IsSaveRecord(int fd) {
  char target[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
  if (n <= 0) return false;
  const std::string name(target, static_cast<std::size_t>(n));
  const std::string suffix = "~journal";
  return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
         name.find("/.~plx") != std::string::npos;
}

struct ChildEnd {
  bool killed = false;              // by the kill at the step
  int status = -1;                  // the work's status otherwise
  std::array<int, kStepKinds> steps = {};  // the steps the child reached, by kind
};

// While it lives, flushes to disk (fsync, syncfs) succeed without being made.
class NoFlushes {
 public:
  NoFlushes() : fsyncs_([](int, FsyncTag) { return 0; }), syncfss_([](int) { return 0; }) {}

 private:
  ScopedFsyncHook fsyncs_;
  ScopedSyncfsHook syncfss_;
};

// Runs `work` in a child that kills itself just before its k-th step of
// `kind` (never, when k is 0), and waits for it. The child's flushes are
// counted, not made.
inline ChildEnd RunInChildKilledAt(Step kind, int k, const std::function<int()>& work) {
  auto* counts = static_cast<std::atomic<int>*>(
      ::mmap(nullptr, kStepKinds * sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1,
             0));
  for (int i = 0; i < kStepKinds; ++i) new (&counts[i]) std::atomic<int>(0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const auto reach = [&](Step step) {
      if (++counts[static_cast<int>(step)] == k && step == kind) ::raise(SIGKILL);
    };
    const ScopedRenameHook renames([&](int ff, const char* from, int tf, const char* to, unsigned int flags) {
      reach(Step::kRename);
      return SystemRenameNoReplace(ff, from, tf, to, flags);
    });
    const ScopedFsyncHook fsyncs([&](int, FsyncTag) {
      reach(Step::kSync);
      return 0;
    });
    const ScopedSyncfsHook syncfss([&](int) {
      reach(Step::kSync);
      return 0;
    });
    const ScopedUnlinkHook unlinks([&](int folder, const char* path, int flags) {
      reach(Step::kUnlink);
      return SystemUnlinkAt(folder, path, flags);
    });
    const ScopedWriteHook writes([&](int fd, WriteTag) {
      if (IsSaveRecord(fd)) reach(Step::kRecord);
      return 0;
    });
    ::_exit(work());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ChildEnd end;
  end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  end.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  for (int i = 0; i < kStepKinds; ++i) end.steps[static_cast<std::size_t>(i)] = counts[i].load();
  ::munmap(counts, kStepKinds * sizeof(std::atomic<int>));
  return end;
}

// The work run as another user (a child started as root takes the user's
// group and user before it starts); status 99 when it cannot be that user.
inline std::function<int()> AsUser(uid_t uid, std::function<int()> work) {
  return [uid, work] {
    if (::setgid(uid) != 0 || ::setuid(uid) != 0) return 99;
    return work();
  };
}

// Kills a save made by `save` at each of its steps in turn (its steps counted
// first, in a run of its own after `prepare`), calling `prepare` before each
// save and `check` after it with the kind and number of the step it was
// killed at. The counting run is checked as a whole save (kind kRename, k 0).
// No flush is made meanwhile (NoFlushes).
inline void KillAtEveryStep(const std::function<void()>& prepare, const std::function<int()>& save,
                            const std::function<void(Step, int, const ChildEnd&)>& check) {
  const NoFlushes cheap;
  prepare();
  const ChildEnd whole = RunInChildKilledAt(Step::kRename, 0, save);
  check(Step::kRename, 0, whole);
  for (const Step kind : {Step::kRename, Step::kSync, Step::kUnlink, Step::kRecord}) {
    for (int k = 1; k <= whole.steps[static_cast<std::size_t>(kind)]; ++k) {
      prepare();
      check(kind, k, RunInChildKilledAt(kind, k, save));
    }
  }
}

}  // namespace plxtest
