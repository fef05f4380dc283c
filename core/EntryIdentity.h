#pragma once
// What tells one entry of a folder from every other: its device and inode.
// A name says nothing of what is under it (a user may call a file anything,
// another save may have put its own file there meanwhile); the identity of an
// entry stays with it through every rename and never passes to another entry
// while it exists. A save records the identity of each entry it moves, and
// moves or removes an entry only when the one under the name still has it.

#include <sys/stat.h>

#include <filesystem>
#include <optional>

namespace plx {

struct EntryIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const EntryIdentity& other) const { return device == other.device && inode == other.inode; }
  bool operator!=(const EntryIdentity& other) const { return !(*this == other); }
};

// The identity of the entry under `path` itself (a link is not followed);
// none when nothing is there or it cannot be looked at.
inline std::optional<EntryIdentity> IdentityOf(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return EntryIdentity{st.st_dev, st.st_ino};
}

// Whether the entry under `path` is the one of `identity`.
inline bool IsEntry(const std::filesystem::path& path, const EntryIdentity& identity) {
  const std::optional<EntryIdentity> found = IdentityOf(path);
  return found && *found == identity;
}

}  // namespace plx
