#pragma once
// Wide paths reach the file system as UTF-8, the same bytes GDAL is given, so a
// file written by one driver is found by every other.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "core/TextUtil.h"

namespace plx_io {

inline std::filesystem::path FsPath(const std::wstring& path) {
  return std::filesystem::u8path(NarrowString(path));
}

// True when the path holds a NUL character. The system reads a path only up
// to its first NUL, so such a path names another file (".../a.ksq" for
// ".../a.ksq<NUL>b.ksq"): a reader or writer refuses it instead.
inline bool HoldsNul(const std::wstring& path) { return path.find(L'\0') != std::wstring::npos; }

// True for a regular file or a link to one, the only kind a grid is read
// from: a folder holds no grid, and a pipe or a device would block the reader
// (beyond the reach of a cancel) or never end.
inline bool IsRegularFile(const std::wstring& path) {
  if (HoldsNul(path)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(FsPath(path), ec);
}

// The file a save writes: the path given, or the layer's own when none is.
inline std::wstring SaveTarget(const std::wstring& path, const wchar_t* own) {
  return path.empty() ? std::wstring(own) : path;
}

// Calls `visit` with the name and inode of each entry of `folder` (the
// current folder when empty), "." and ".." left out, in the system's order,
// with nothing made for a name the visitor passes over: a folder of thousands
// of grids costs one pass over its names. Returns the error that kept the
// folder from being listed whole (the entries visited stand), or none.
std::error_code ForEachName(const std::filesystem::path& folder,
                            const std::function<void(const char* name, ino_t inode)>& visit);
// The same for the folder open as `dirFd`, read through a descriptor of its
// own so that dirFd's position stays where it was.
std::error_code ForEachNameAt(int dirFd, const std::function<void(const char* name, ino_t inode)>& visit);

// The entries of `folder` (the current folder when empty) whose names start
// with `prefix`, each as `folder` joined with its name, in no particular
// order; folders among them too. `error` tells whether the folder could not be
// listed whole: the list may then miss entries.
std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& folder, const std::string& prefix,
                                                     std::error_code& error);

// The entries of `folder` named `prefix` followed by one or more decimal
// digits and nothing else ("a.~plx12" for "a.~plx"), in no particular order.
std::vector<std::filesystem::path> NumberedEntries(const std::filesystem::path& folder, const std::string& prefix);

// Whether the open descriptor is the entry under `path` now (the same file of
// the same device; a link under the name is not followed).
bool IsEntryUnder(int fd, const std::filesystem::path& path);

// For the removal of what a process killed outright left behind, marked as a
// living process's by an advisory lock (flock) it holds while it works:
// opens the file (or, with `folder`, the folder) at `path`, never through a
// link, and takes that lock when nobody holds it. The descriptor, which keeps
// the lock until closed, or -1 when the entry is held, gone, of the other
// kind, or not this user's (shared folders hold other users' entries).
int LockUnheldEntry(const std::filesystem::path& path, bool folder);

// Renames `from` to `to` unless an entry named `to` exists, in one step, so
// that two processes never both take one name nor one replace what the other
// just put there. False with `error` set on failure: file_exists when `to` is
// taken (the caller then tries another name), no_such_file_or_directory when
// `from` is gone.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error);

// Removes a file this program has just written in part; errors are ignored.
// Only regular files go: a device or a link given as the target stays.
inline void RemovePartialFile(const std::wstring& path) {
  std::error_code ec;
  const std::filesystem::path p = FsPath(path);
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(p, ec))) std::filesystem::remove(p, ec);
}

}  // namespace plx_io
