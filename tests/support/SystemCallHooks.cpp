#include "support/SystemCallHooks.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>
#include <utility>

namespace plxtest {

namespace {

std::mutex g_mutex;
ScopedRenameHook::Hook g_rename;
ScopedSyncfsHook::Hook g_syncfs;
ScopedAccessHook::Hook g_access;

template <typename Hook>
Hook Current(const Hook& hook) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return hook;
}

}  // namespace

int SystemRenameNoReplace(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
  return static_cast<int>(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}

int SystemSyncfs(int fd) { return static_cast<int>(::syscall(SYS_syncfs, fd)); }

int SystemAccess(const char* path, int mode) {
  return static_cast<int>(::syscall(SYS_faccessat, AT_FDCWD, path, mode));
}

ScopedRenameHook::ScopedRenameHook(Hook hook) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_rename = std::move(hook);
}

ScopedRenameHook::~ScopedRenameHook() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_rename = nullptr;
}

ScopedSyncfsHook::ScopedSyncfsHook(Hook hook) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_syncfs = std::move(hook);
}

ScopedSyncfsHook::~ScopedSyncfsHook() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_syncfs = nullptr;
}

ScopedAccessHook::ScopedAccessHook(Hook hook) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_access = std::move(hook);
}

ScopedAccessHook::~ScopedAccessHook() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_access = nullptr;
}

}  // namespace plxtest

// The program's own definitions take the place of the C library's.
extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept {
  const auto hook = plxtest::Current(plxtest::g_rename);
  return hook ? hook(fromFolder, from, toFolder, to, flags)
              : plxtest::SystemRenameNoReplace(fromFolder, from, toFolder, to, flags);
}

extern "C" int syncfs(int fd) noexcept {
  const auto hook = plxtest::Current(plxtest::g_syncfs);
  return hook ? hook(fd) : plxtest::SystemSyncfs(fd);
}

extern "C" int access(const char* path, int mode) noexcept {
  const auto hook = plxtest::Current(plxtest::g_access);
  return hook ? hook(path, mode) : plxtest::SystemAccess(path, mode);
}
