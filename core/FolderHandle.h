#pragma once
// A folder a save works in, opened once: every later step of the save names
// its entries relative to this open folder (the *at calls), never by the
// folder's path again. So a folder swapped for a link while the save runs
// (by another user who may write the folder above it) changes nothing the
// save touches: it goes on in the folder it opened, and nothing outside it
// is moved, made or removed. Libraries that take paths (a raster library,
// a database) get the path of an entry through the open folder (Through).

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/EntryIdentity.h"

namespace plx {

class FolderHandle {
 public:
  // Opens `folder` (the current folder when empty). Open() says whether it
  // could be opened: a folder that cannot be read, or no folder at all.
  explicit FolderHandle(const std::filesystem::path& folder);
  // The same open folder, on a descriptor of its own.
  FolderHandle(const FolderHandle& other);
  ~FolderHandle();
  FolderHandle& operator=(const FolderHandle&) = delete;

  bool Open() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  // The path it was opened by, for messages.
  const std::filesystem::path& Path() const { return path_; }
  // The folder's own identity; none when it is not open.
  std::optional<EntryIdentity> Identity() const;
  // Whether its path leads to this folder still (not when the folder was
  // moved away, or swapped for a link to another one).
  bool IsAtItsPath() const;
  // The path of the entry `name` through the open folder
  // ("/proc/self/fd/<n>/<name>"), for a library that opens files by path;
  // where there is no /proc, the folder's path joined with the name.
  std::filesystem::path Through(const std::string& name) const;

  // The identity of the entry `name` itself (a link is not followed); none
  // when nothing is there.
  std::optional<EntryIdentity> IdentityOf(const std::string& name) const;
  bool IsEntry(const std::string& name, const EntryIdentity& id) const;
  // The names of the entries starting with `prefix`; `error` set when the
  // folder could not be listed whole.
  std::vector<std::string> NamesStartingWith(const std::string& prefix, std::error_code& error) const;
  // Renames `from` to `to` unless `to` is taken (file_exists then); a file
  // system without that flag gets a hard link and a removal instead (folders
  // are refused there).
  bool RenameNoReplace(const std::string& from, const std::string& to, std::error_code& error) const;
  // Renames `from` over `to`.
  bool Replace(const std::string& from, const std::string& to) const;
  // Removes the entry `name` while it is the one of `id` (device and inode),
  // a folder with everything in it; false when it is not or cannot go. For
  // what a process removes of its own making while it lives (it wrote and
  // moved the entry itself): what is left by a process that was killed is
  // removed by RemoveIfUnchanged and RemoveEmptyFolder.
  bool RemoveEntry(const std::string& name, const EntryIdentity& id) const;
  // Removes the entry `name` (never a folder) while it is the one of the full
  // identity `id` unchanged since it was taken (`renamed`: not written since,
  // renamed perhaps; see EntryIdentity); false when it is not, or cannot go.
  bool RemoveIfUnchanged(const std::string& name, const EntryIdentity& id, bool renamed) const;
  // Removes the folder `name` while it is the one of `id` and holds nothing;
  // false otherwise.
  bool RemoveEmptyFolder(const std::string& name, const EntryIdentity& id) const;
  // Puts the folder's names on disk.
  bool Sync() const;

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

// A path for the log: one through an open folder ("/proc/self/fd/<n>/...")
// with the folder's path as the system names it now; any other as it is.
std::filesystem::path ShownPath(const std::filesystem::path& path);

}  // namespace plx
