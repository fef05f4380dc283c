/*
 * Routes the program's renames, removals, flushes, writes and a few other file calls through hooks
 * that a test can replace. A call lands in a definition here, takes a copy of the hook stored for
 * its signature, and runs that copy or, when it is empty, goes on to the real operation. The
 * System functions bypass these definitions, so a hook can call them to do the real work without
 * coming back to itself.
 */
#include "support/SystemCallHooks.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

#include <mutex>
#include <utility>

namespace plxtest {

namespace {

// Held only while a hook is copied or replaced, not while one runs, so a hook may itself make
// calls that look up hooks.
std::mutex g_mutex;

// The hook of one signature.
template <typename Call>
std::function<Call>& Slot() {
  // One static exists per distinct signature; without FsyncTag, fsync and syncfs would both be
  // int(int) and share a slot.
  static std::function<Call> hook;
  return hook;
}

}  // namespace

template <typename Call>
typename ScopedHook<Call>::Hook ScopedHook<Call>::Current() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Returned by value, so the caller's copy stays usable if another thread clears the slot before
  // it runs.
  return Slot<Call>();
}

template <typename Call>
void ScopedHook<Call>::Set(Hook hook) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Slot<Call>() = std::move(hook);
}

// The member definitions are visible only here, so a hook of a new signature needs its own line or
// it fails to link.
template class ScopedHook<int(int, const char*, int, const char*, unsigned int)>;
template class ScopedHook<int(int)>;
template class ScopedHook<int(int, FsyncTag)>;
template class ScopedHook<int(const char*, int)>;
template class ScopedHook<int(int, const char*, int)>;
template class ScopedHook<DIR*(int)>;
template class ScopedHook<FILE*(const char*, const char*)>;
template class ScopedHook<int(int, WriteTag)>;

int SystemRenameNoReplace(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
  // Whether an existing target is replaced depends on `flags` alone. Calling renameat2 by name
  // would enter the definition below and its hook again.
  return static_cast<int>(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}

int SystemSyncfs(int fd) { return static_cast<int>(::syscall(SYS_syncfs, fd)); }

int SystemFsync(int fd) { return static_cast<int>(::syscall(SYS_fsync, fd)); }

int SystemAccess(const char* path, int mode) {
  return static_cast<int>(::syscall(SYS_faccessat, AT_FDCWD, path, mode));
}

int SystemUnlinkAt(int folder, const char* path, int flags) {
  return static_cast<int>(::syscall(SYS_unlinkat, folder, path, flags));
}

DIR* SystemFdopendir(int fd) {
  // No system call of its own: the C library's, found past this program's.
  using Call = DIR* (*)(int);
  static const Call call = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, "fdopendir"));
  return call(fd);
}

FILE* SystemFopen(const char* path, const char* mode) {
  using Call = FILE* (*)(const char*, const char*);
  // Looked up once, at the first call; the plain name would lead back to the definition below.
  static const Call call = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, "fopen64"));
  return call(path, mode);
}

ssize_t SystemWrite(int fd, const void* bytes, size_t size) { return ::syscall(SYS_write, fd, bytes, size); }

namespace {

// The error the write hook gives a write into `fd`; 0 when it lets it be made.
int WriteRefused(int fd) {
  const auto hook = ScopedWriteHook::Current();
  return hook ? hook(fd, WriteTag{}) : 0;
}

int UnlinkAt(int folder, const char* path, int flags) {
  const auto hook = ScopedUnlinkHook::Current();
  return hook ? hook(folder, path, flags) : SystemUnlinkAt(folder, path, flags);
}

}  // namespace

}  // namespace plxtest

// The program's own definitions take the place of the C library's.
extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept {
  const auto hook = plxtest::ScopedRenameHook::Current();
  // The hook's result is returned as it is, so a hook that fails the call with -1 must set errno
  // itself.
  return hook ? hook(fromFolder, from, toFolder, to, flags)
              : plxtest::SystemRenameNoReplace(fromFolder, from, toFolder, to, flags);
}

// A rename that replaces reaches the same hook, with no flags.
extern "C" int rename(const char* from, const char* to) noexcept {
  return renameat2(AT_FDCWD, from, AT_FDCWD, to, 0);
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept {
  return renameat2(fromFolder, from, toFolder, to, 0);
}

extern "C" int syncfs(int fd) noexcept {
  const auto hook = plxtest::ScopedSyncfsHook::Current();
  return hook ? hook(fd) : plxtest::SystemSyncfs(fd);
}

extern "C" int fsync(int fd) {
  const auto hook = plxtest::ScopedFsyncHook::Current();
  return hook ? hook(fd, plxtest::FsyncTag{}) : plxtest::SystemFsync(fd);
}

extern "C" int access(const char* path, int mode) noexcept {
  const auto hook = plxtest::ScopedAccessHook::Current();
  return hook ? hook(path, mode) : plxtest::SystemAccess(path, mode);
}

extern "C" int unlink(const char* path) noexcept { return plxtest::UnlinkAt(AT_FDCWD, path, 0); }

extern "C" int unlinkat(int folder, const char* path, int flags) noexcept {
  return plxtest::UnlinkAt(folder, path, flags);
}

extern "C" int rmdir(const char* path) noexcept { return plxtest::UnlinkAt(AT_FDCWD, path, AT_REMOVEDIR); }

// remove() removes a file or an empty folder, whichever the name holds.
extern "C" int remove(const char* path) noexcept {
  // A folder refuses this first attempt with EISDIR on Linux (EPERM under POSIX), so a hook that
  // passes calls on sees two for one folder: flags 0, then AT_REMOVEDIR.
  const int result = plxtest::UnlinkAt(AT_FDCWD, path, 0);
  if (result == 0 || (errno != EISDIR && errno != EPERM)) return result;
  return plxtest::UnlinkAt(AT_FDCWD, path, AT_REMOVEDIR);
}

extern "C" DIR* fdopendir(int fd) {
  const auto hook = plxtest::ScopedFdopendirHook::Current();
  return hook ? hook(fd) : plxtest::SystemFdopendir(fd);
}

extern "C" FILE* fopen64(const char* path, const char* mode) {
  const auto hook = plxtest::ScopedFopenHook::Current();
  return hook ? hook(path, mode) : plxtest::SystemFopen(path, mode);
}

extern "C" ssize_t write(int fd, const void* bytes, size_t size) {
  // A hook returning ENOSPC makes this call return -1 with errno ENOSPC; 0 lets the bytes through.
  if (const int error = plxtest::WriteRefused(fd)) {
    errno = error;
    return -1;
  }
  return plxtest::SystemWrite(fd, bytes, size);
}

extern "C" ssize_t writev(int fd, const struct iovec* parts, int count) {
  if (const int error = plxtest::WriteRefused(fd)) {
    errno = error;
    return -1;
  }
  return ::syscall(SYS_writev, fd, parts, count);
}

extern "C" ssize_t sendfile(int to, int from, off_t* offset, size_t count) noexcept {
  // The hook is asked about `to`, the side being written, not about the source.
  if (const int error = plxtest::WriteRefused(to)) {
    errno = error;
    return -1;
  }
  return ::syscall(SYS_sendfile, to, from, offset, count);
}
