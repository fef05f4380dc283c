// A library for LD_PRELOAD that ends its process outright (SIGKILL, as the
// OOM killer or kill -9 would) at a chosen step, so that the tests can leave
// what a run killed at that step leaves, every time at the same step:
//
//   PLX_KILL_AT_RENAME=k  just before the k-th rename that never replaces
//                         (renameat2: the moves and placings of a save)
//   PLX_KILL_AT_CREATE=k  just before the k-th file created exclusively
//                         (open with O_CREAT | O_EXCL: fresh files, grids of a
//                         run's own folder, the temporary patch-ID grid)
//   PLX_KILL_AT_SYNC=k    just before the k-th flush to disk (fsync,
//                         fdatasync, syncfs: fresh files, a save's record,
//                         its folder)
//
// Every other call goes to the system as it is.

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdlib>

namespace {

int Step(const char* variable) {
  const char* text = std::getenv(variable);
  return text ? std::atoi(text) : 0;
}

void KillAtStep(std::atomic<int>& count, const char* variable) {
  const int step = Step(variable);
  if (step > 0 && ++count == step) ::kill(::getpid(), SIGKILL);
}

std::atomic<int> g_renames{0};
std::atomic<int> g_creates{0};
std::atomic<int> g_syncs{0};

int Open(int folder, const char* path, int flags, va_list args) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) mode = static_cast<mode_t>(va_arg(args, int));
  if ((flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) KillAtStep(g_creates, "PLX_KILL_AT_CREATE");
  return static_cast<int>(::syscall(SYS_openat, folder, path, flags, mode));
}

}  // namespace

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept {
  KillAtStep(g_renames, "PLX_KILL_AT_RENAME");
  return static_cast<int>(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}

extern "C" int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int fd = Open(AT_FDCWD, path, flags, args);
  va_end(args);
  return fd;
}

extern "C" int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int fd = Open(AT_FDCWD, path, flags, args);
  va_end(args);
  return fd;
}

extern "C" int fsync(int fd) {
  KillAtStep(g_syncs, "PLX_KILL_AT_SYNC");
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd) {
  KillAtStep(g_syncs, "PLX_KILL_AT_SYNC");
  return static_cast<int>(::syscall(SYS_fdatasync, fd));
}

extern "C" int syncfs(int fd) noexcept {
  KillAtStep(g_syncs, "PLX_KILL_AT_SYNC");
  return static_cast<int>(::syscall(SYS_syncfs, fd));
}
