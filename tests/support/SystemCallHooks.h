#pragma once
// Stand-ins for three system calls of this test program, so that a test can
// see (and change) what the code under test does at the moment it does it:
// renameat2 (every rename that never replaces, RenameNoReplace), syncfs (the
// flush of a file system, FreshOutputFolder) and access (the permission
// checks of FileReplacement). While no hook is set they
// do what the system does. The hooks are process-wide: a test sets them in a
// scope of its own (the Scoped... classes) and runs nothing else meanwhile.

#include <functional>

namespace plxtest {

// The system's own calls.
int SystemRenameNoReplace(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags);
int SystemSyncfs(int fd);
int SystemAccess(const char* path, int mode);

// Runs `hook` in place of renameat2 while it lives.
class ScopedRenameHook {
 public:
  using Hook = std::function<int(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)>;
  explicit ScopedRenameHook(Hook hook);
  ~ScopedRenameHook();
  ScopedRenameHook(const ScopedRenameHook&) = delete;
  ScopedRenameHook& operator=(const ScopedRenameHook&) = delete;
};

// Runs `hook` in place of syncfs while it lives.
class ScopedSyncfsHook {
 public:
  using Hook = std::function<int(int fd)>;
  explicit ScopedSyncfsHook(Hook hook);
  ~ScopedSyncfsHook();
  ScopedSyncfsHook(const ScopedSyncfsHook&) = delete;
  ScopedSyncfsHook& operator=(const ScopedSyncfsHook&) = delete;
};

// Runs `hook` in place of access while it lives.
class ScopedAccessHook {
 public:
  using Hook = std::function<int(const char* path, int mode)>;
  explicit ScopedAccessHook(Hook hook);
  ~ScopedAccessHook();
  ScopedAccessHook(const ScopedAccessHook&) = delete;
  ScopedAccessHook& operator=(const ScopedAccessHook&) = delete;
};

}  // namespace plxtest
