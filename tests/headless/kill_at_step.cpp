// A library for LD_PRELOAD that ends its process outright (SIGKILL, as the
// OOM killer or kill -9 would) at a chosen step, so that the tests can leave
// what a run killed at that step leaves, every time at the same step:
//
//   PLX_KILL_AT_RENAME=k  just before the k-th rename (renameat2: the moves
//                         and placings of a save; rename, renameat: a file
//                         replaced in one step)
//   PLX_KILL_AT_CREATE=k  just before the k-th file created exclusively
//                         by path (open with O_CREAT | O_EXCL: grids of a
//                         run's own folder, the temporary patch-ID grid; a
//                         save's fresh files, made within its open folder,
//                         are not counted)
//   PLX_KILL_AT_SYNC=k    just before the k-th flush to disk (fsync,
//                         fdatasync, syncfs: fresh files, a save's record,
//                         its folder)
//   PLX_KILL_AT_UNLINK=k  just before the k-th removal of a name (unlink,
//                         unlinkat, rmdir, remove: dropped files, records,
//                         claims)
//   PLX_SIGNAL_AT_STEP=n  sends signal n to the thread that takes the step
//                         instead of SIGKILL: a program that handles it
//                         has run its handler before the step is made
//                         (the signal that comes amid a save)
//   PLX_STEP_TRACE=file   appends a line for each such step, its kind
//                         ("rename", "sync", "unlink", "create") and the path
//                         it acts on (a flushed file's or folder's, and a
//                         name within an open folder, as the system names
//                         it), so that a test can list a save's
//                         steps in one run and kill it at each of them in the
//                         next ones.
//
// Every other call goes to the system as it is.

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

int Step(const char* variable) {
  const char* text = std::getenv(variable);
  return text ? std::atoi(text) : 0;
}

// Appends one line to the trace file, if one is asked for.
void Trace(const char* kind, const char* path) {
  const char* file = std::getenv("PLX_STEP_TRACE");
  if (!file) return;
  const int saved = errno;
  const int fd = static_cast<int>(::syscall(SYS_openat, AT_FDCWD, file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC,
                                            0644));
  if (fd >= 0) {
    char line[4096];
    std::size_t n = 0;
    for (const char* part : {kind, " ", path ? path : "", "\n"})
      for (; *part && n < sizeof line - 2; ++part) line[n++] = *part;
    if (line[n - 1] != '\n') line[n++] = '\n';
    ::syscall(SYS_write, fd, line, n);
    ::syscall(SYS_close, fd);
  }
  errno = saved;
}

// The path of an open descriptor, as the system names it, when a trace is
// kept (null otherwise).
const char* PathOf(int fd, char (&buffer)[4096]) {
  if (!std::getenv("PLX_STEP_TRACE")) return nullptr;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const long n = ::syscall(SYS_readlinkat, AT_FDCWD, link, buffer, sizeof buffer - 1);
  buffer[n > 0 ? n : 0] = '\0';
  return buffer;
}

// The path a call names, as the system names it: a name within a folder's
// descriptor, or under "/proc/self/fd/<n>/", with the folder's path.
const char* Traced(int folder, const char* path, char (&full)[4096]) {
  if (!path || !std::getenv("PLX_STEP_TRACE")) return path;
  const char proc[] = "/proc/self/fd/";
  const char* name = path;
  if (std::strncmp(path, proc, sizeof proc - 1) == 0) {
    char* end = nullptr;
    const long fd = std::strtol(path + sizeof proc - 1, &end, 10);
    if (end && (*end == '/' || *end == '\0')) {
      folder = static_cast<int>(fd);
      name = *end == '/' ? end + 1 : end;
    }
  }
  if (folder == AT_FDCWD || name[0] == '/' || !PathOf(folder, full)) return path;
  const std::size_t n = std::strlen(full);
  if (name[0]) std::snprintf(full + n, sizeof full - n, "/%s", name);
  return full;
}

void KillAtStep(std::atomic<int>& count, const char* variable, const char* kind, const char* path) {
  Trace(kind, path);
  const int step = Step(variable);
  if (step <= 0 || ++count != step) return;
  const int signal = Step("PLX_SIGNAL_AT_STEP");
  if (signal > 0)
    ::syscall(SYS_tgkill, ::getpid(), ::syscall(SYS_gettid), signal);
  else
    ::kill(::getpid(), SIGKILL);
}

std::atomic<int> g_renames{0};
std::atomic<int> g_creates{0};
std::atomic<int> g_syncs{0};
std::atomic<int> g_unlinks{0};

int Open(int folder, const char* path, int flags, va_list args) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) mode = static_cast<mode_t>(va_arg(args, int));
  char full[4096];
  if ((flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL))
    KillAtStep(g_creates, "PLX_KILL_AT_CREATE", "create", Traced(folder, path, full));
  return static_cast<int>(::syscall(SYS_openat, folder, path, flags, mode));
}

int Unlink(int folder, const char* path, int flags) {
  // A name within a folder's descriptor is traced with the folder's path.
  char full[4096];
  KillAtStep(g_unlinks, "PLX_KILL_AT_UNLINK", "unlink", Traced(folder, path, full));
  return static_cast<int>(::syscall(SYS_unlinkat, folder, path, flags));
}

}  // namespace

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept {
  char full[4096];
  KillAtStep(g_renames, "PLX_KILL_AT_RENAME", "rename", Traced(fromFolder, from, full));
  return static_cast<int>(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}

extern "C" int rename(const char* from, const char* to) noexcept {
  char full[4096];
  KillAtStep(g_renames, "PLX_KILL_AT_RENAME", "rename", Traced(AT_FDCWD, from, full));
  return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept {
  char full[4096];
  KillAtStep(g_renames, "PLX_KILL_AT_RENAME", "rename", Traced(fromFolder, from, full));
  return static_cast<int>(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, 0));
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
  char path[4096];
  KillAtStep(g_syncs, "PLX_KILL_AT_SYNC", "sync", PathOf(fd, path));
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd) {
  char path[4096];
  KillAtStep(g_syncs, "PLX_KILL_AT_SYNC", "sync", PathOf(fd, path));
  return static_cast<int>(::syscall(SYS_fdatasync, fd));
}

extern "C" int syncfs(int fd) noexcept {
  char path[4096];
  KillAtStep(g_syncs, "PLX_KILL_AT_SYNC", "sync", PathOf(fd, path));
  return static_cast<int>(::syscall(SYS_syncfs, fd));
}

extern "C" int unlink(const char* path) noexcept { return Unlink(AT_FDCWD, path, 0); }

extern "C" int unlinkat(int folder, const char* path, int flags) noexcept { return Unlink(folder, path, flags); }

extern "C" int rmdir(const char* path) noexcept { return Unlink(AT_FDCWD, path, AT_REMOVEDIR); }

extern "C" int remove(const char* path) noexcept {
  char full[4096];
  KillAtStep(g_unlinks, "PLX_KILL_AT_UNLINK", "unlink", Traced(AT_FDCWD, path, full));
  const int result = static_cast<int>(::syscall(SYS_unlinkat, AT_FDCWD, path, 0));
  if (result == 0 || (errno != EISDIR && errno != EPERM)) return result;
  return static_cast<int>(::syscall(SYS_unlinkat, AT_FDCWD, path, AT_REMOVEDIR));
}
