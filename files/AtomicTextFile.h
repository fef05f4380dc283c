#pragma once
// Saving a small text file without ever leaving the user's previous file half
// written: the new content goes to a fresh file beside the target and takes
// the target's place by a rename only once every byte is on disk.

#include <string>

namespace plx {

// Makes `bytes` the whole content of the file at `path` (narrowed with
// NarrowString). On any failure (the path holds a NUL, the folder is missing
// or not writable, the disk is full, an I/O error, the target is read-only or
// no regular file) it returns false; an existing file is then untouched and
// the fresh file is removed again. A symbolic link is followed: the file it
// names is replaced and the link stays. A replaced file keeps its
// permissions. The fresh file is named like the target plus ".~plx" and a
// number.
bool WriteAtomicTextFile(const std::wstring& path, const std::string& bytes);

}  // namespace plx
