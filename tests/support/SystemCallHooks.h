#pragma once
// Stand-ins for system calls of this test program, so that a test can see
// (and change) what the code under test does at the moment it does it:
// renameat2 (every rename that never replaces, RenameNoReplace, and, with no
// flags, rename and renameat, which replace), syncfs (the
// flush of a file system, FreshOutputFolder), fsync (the flush of a file or a
// folder: fresh files, a transaction's record), access (the permission
// checks of FileReplacement) and the removals of a name (unlink, unlinkat,
// rmdir and remove, one hook: dropped files, records, claims) and fdopendir
// (a listing of an open folder, FolderHandle) and fopen64 (the files GDAL
// writes) and the writes of bytes into a file (write, writev, sendfile:
// streams, records, copies; one hook, which may fail a write as a full disk
// does). While no hook
// is set they
// do what the system does. The hooks are process-wide: a test sets them in a
// scope of its own (the Scoped... classes) and runs nothing else meanwhile.

#include <dirent.h>
#include <stdio.h>

#include <functional>

namespace plxtest {

// The system's own calls.
int SystemRenameNoReplace(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags);
int SystemSyncfs(int fd);
int SystemFsync(int fd);
int SystemAccess(const char* path, int mode);
// unlinkat, as every removal of a name reaches it (AT_REMOVEDIR in `flags`
// for a folder).
int SystemUnlinkAt(int folder, const char* path, int flags);
DIR* SystemFdopendir(int fd);
ssize_t SystemWrite(int fd, const void* bytes, size_t size);
FILE* SystemFopen(const char* path, const char* mode);

// Runs `hook` in place of the system call of that signature while it lives.
template <typename Call>
class ScopedHook {
 public:
  using Hook = std::function<Call>;
  explicit ScopedHook(Hook hook) { Set(std::move(hook)); }
  ~ScopedHook() { Set(nullptr); }
  ScopedHook(const ScopedHook&) = delete;
  ScopedHook& operator=(const ScopedHook&) = delete;

  // The hook set now; empty when none is.
  static Hook Current();

 private:
  static void Set(Hook hook);
};

using ScopedRenameHook = ScopedHook<int(int fromFolder, const char* from, int toFolder, const char* to,
                                        unsigned int flags)>;
using ScopedSyncfsHook = ScopedHook<int(int fd)>;
// fsync has the signature of syncfs; its hook is told apart by a tag.
struct FsyncTag {};
using ScopedFsyncHook = ScopedHook<int(int fd, FsyncTag)>;
using ScopedAccessHook = ScopedHook<int(const char* path, int mode)>;
using ScopedUnlinkHook = ScopedHook<int(int folder, const char* path, int flags)>;
using ScopedFdopendirHook = ScopedHook<DIR*(int fd)>;
using ScopedFopenHook = ScopedHook<FILE*(const char* path, const char* mode)>;
// Told of each write into `fd` before it is made: 0 lets it be made, an
// error number fails it with that error (ENOSPC: a full disk) and nothing is
// written.
struct WriteTag {};
using ScopedWriteHook = ScopedHook<int(int fd, WriteTag)>;

}  // namespace plxtest
