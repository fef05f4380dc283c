#pragma once
// What tells one entry of a folder from every other, and one state of it from
// a later one.
//
// Device and inode name the entry: a name says nothing of what is under it (a
// user may call a file anything, another save may have put its own file there
// meanwhile); the device and inode stay with an entry through every rename and
// never pass to another entry while it exists. A save records them for each
// entry it moves, and moves an entry only while the one under the name still
// has them (operator==, IsEntry).
//
// Device and inode alone are no proof that an entry is still the one the
// program made once the program is gone: a file written over in place keeps
// its inode, and a file made after one was removed may get the inode the
// removed one freed. So an identity also holds the entry's size and its
// modification and change times (nanoseconds), taken after the program's last
// write of the entry. A later write (a shell redirection, an editor or a
// script writing in place) sets both times anew, and so does making a file in
// a freed inode; nobody but the kernel sets a change time. What removes an
// entry left by a process that was killed removes it only while the entry is
// unchanged since (IsUnchanged). An entry the program itself renamed since
// (a rename sets the change time) is still its own while its size and
// modification time are as recorded (IsUnwritten).
//
// An identity read from a record of an earlier version holds device and inode
// alone (`full` false): it proves the entry the same for a move, and unchanged
// never, so such an entry is never removed as the program's.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace plx {

struct EntryIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  // Whether size and times below were taken with device and inode.
  bool full = false;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // nanoseconds since the epoch
  std::int64_t changed = 0;   // nanoseconds since the epoch

  // The same entry (device and inode), whatever happened to it since.
  bool operator==(const EntryIdentity& other) const { return device == other.device && inode == other.inode; }
  bool operator!=(const EntryIdentity& other) const { return !(*this == other); }
  // Whether `now` (taken of the entry found) is this entry, neither written
  // nor renamed since this identity was taken. Never for an identity that is
  // not full.
  bool IsUnchanged(const EntryIdentity& now) const {
    return IsUnwritten(now) && now.changed == changed;
  }
  // Whether `now` is this entry with the size and modification time this
  // identity holds: not written since, although renamed perhaps. Never for an
  // identity that is not full.
  bool IsUnwritten(const EntryIdentity& now) const {
    return full && now.full && *this == now && now.size == size && now.modified == modified;
  }
  // Every field equal (the same entry in the same state).
  bool IsSameState(const EntryIdentity& other) const {
    return *this == other && full == other.full && size == other.size && modified == other.modified &&
           changed == other.changed;
  }
};

// The full identity of the entry `st` describes.
inline EntryIdentity IdentityOfStat(const struct stat& st) {
  EntryIdentity id;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.full = true;
  id.size = static_cast<std::uint64_t>(st.st_size);
  id.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  id.changed = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return id;
}

// The identity of the entry under `path` itself (a link is not followed);
// none when nothing is there or it cannot be looked at.
inline std::optional<EntryIdentity> IdentityOf(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return IdentityOfStat(st);
}

// Whether the entry under `path` is the one of `identity`.
inline bool IsEntry(const std::filesystem::path& path, const EntryIdentity& identity) {
  const std::optional<EntryIdentity> found = IdentityOf(path);
  return found && *found == identity;
}

}  // namespace plx
