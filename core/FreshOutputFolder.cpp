#include "core/FreshOutputFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <map>
#include <set>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "core/EntryIdentity.h"
#include "core/FilePath.h"
#include "core/FolderSync.h"
#include "core/FolderTreeRemoval.h"
#include "core/Format.h"
#include "core/ILog.h"
#include "core/NameListText.h"
#include "core/TextUtil.h"

namespace plx {

namespace fs = std::filesystem;

namespace {

constexpr wchar_t kRemovedText[] = L"Removed %s, left unfinished by a run that was killed.";

// A mark larger than this is none of a run's (a run records a line per file).
constexpr std::size_t kLargestRecord = std::size_t{64} << 20;

// The folders open for new grids in this process, by device and inode.
class OpenFolders {
 public:
  void Add(FreshOutputFolder* folder, dev_t device, ino_t inode) {
    std::lock_guard<std::mutex> lock(mutex_);
    folders_.push_back({folder, device, inode});
  }
  void Remove(const FreshOutputFolder* folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto same = [folder](const Open& o) { return o.folder == folder; };
    folders_.erase(std::remove_if(folders_.begin(), folders_.end(), same), folders_.end());
  }
  bool Empty() {
    std::lock_guard<std::mutex> lock(mutex_);
    return folders_.empty();
  }
  bool Holds(dev_t device, ino_t inode) {
    std::lock_guard<std::mutex> lock(mutex_);
    return Find(device, inode) != nullptr;
  }
  // Calls `act` with the open folder of that device and inode, if any, while
  // no folder can close.
  template <typename Act>
  void With(dev_t device, ino_t inode, Act act) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (FreshOutputFolder* folder = Find(device, inode)) act(*folder);
  }

 private:
  struct Open {
    FreshOutputFolder* folder;
    dev_t device;
    ino_t inode;
  };
  FreshOutputFolder* Find(dev_t device, ino_t inode) const {
    for (const Open& o : folders_)
      if (o.device == device && o.inode == inode) return o.folder;
    return nullptr;
  }
  std::mutex mutex_;
  std::vector<Open> folders_;
};

OpenFolders& Registry() {
  static OpenFolders folders;
  return folders;
}

// The first line of a mark: the device and inode of its folder and of the
// mark itself. A mark copied with its folder, or one made by hand, names
// other inodes than its own; only the run that made both writes a record
// that matches them. The lines of the files the run wrote follow.
std::string Header(const struct stat& folder, const struct stat& mark) {
  return "made by a run of Patchlens, with the files it wrote: " + std::to_string(folder.st_dev) + " " +
         std::to_string(folder.st_ino) + " " + std::to_string(mark.st_ino) + "\n";
}

// The whole record of an earlier version's mark, which named no file.
std::string EarlierRecord(const struct stat& folder, const struct stat& mark) {
  return "made by a run of Patchlens: " + std::to_string(folder.st_dev) + " " + std::to_string(folder.st_ino) + " " +
         std::to_string(mark.st_ino) + "\n";
}

// The line of one file the run wrote, by its full identity (EntryIdentity):
// "written <device> <inode> <size> <modified> <changed> <name>", the times in
// nanoseconds. (Earlier versions wrote "file <device> <inode> <name>".)
std::string FileLine(const std::string& name, const EntryIdentity& id, const char* kind = "written") {
  return std::string(kind) + " " + std::to_string(id.device) + " " + std::to_string(id.inode) + " " + std::to_string(id.size) +
         " " + std::to_string(id.modified) + " " + std::to_string(id.changed) + " " + name + "\n";
}

// The line of a name stem the program makes for itself (RecordFresh).
std::string FreshLine(const std::string& stem) { return "fresh " + stem + "\n"; }

// What marks a name the program makes for itself in a folder open for new
// grids.
constexpr char kFreshMark[] = ".~plxw";

// A name the record can hold: an entry of the folder itself, on one line.
bool RecordableName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name != FreshOutputFolder::kMark &&
         name.find_first_of("/\n") == std::string::npos;
}

// Makes the mark with its header and returns it open for appending, or -1.
// A header that cannot be written whole (a disk that is all but full) proves
// nothing: the folder then still does not look complete, and is only not
// cleared after a kill. With `durable` the mark is put on disk before any
// grid; a folder of temporary files, which nothing needs after a crash, is
// never flushed.
int MarkUnfinished(int folder, bool durable) {
  const int fd =
      ::openat(folder, FreshOutputFolder::kMark, O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat folderStat {}, markStat {};
  if (::fstat(folder, &folderStat) == 0 && ::fstat(fd, &markStat) == 0) {
    const std::string header = Header(folderStat, markStat);
    const ssize_t written = ::write(fd, header.data(), header.size());
    static_cast<void>(written);
  }
  // The mark is on disk before any grid: after a crash, a folder with grids
  // in it has its mark too.
  if (durable && ::fsync(folder) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// What the mark of a killed run's folder says: the files the run wrote, each
// by name and full identity (a name may come more than once: as the file was
// made, and as the run left it written), and which mark it is.
struct RunRecord {
  ino_t mark = 0;
  bool earlierVersion = false;  // a mark that names the folder and no file
  std::map<std::string, std::vector<EntryIdentity>> files;
  // Names an earlier version's mark recorded by device and inode alone.
  std::set<std::string> earlierFiles;
  // Name stems the program made for itself (RecordFresh).
  std::set<std::string> fresh;
  // Files recorded as they were about to take these names by a rename
  // (RecordPlacing), by their identity before it.
  std::map<std::string, std::vector<EntryIdentity>> placed;

  // Whether the name is one the run made for itself: a recorded stem, or one
  // and a dot and anything.
  bool Fresh(const std::string& name) const {
    const std::size_t length = sizeof kFreshMark - 1;
    for (std::size_t at = name.find(kFreshMark); at != std::string::npos; at = name.find(kFreshMark, at + 1)) {
      const std::size_t end = at + length;
      if ((end == name.size() || name[end] == '.') && fresh.count(name.substr(0, end)) != 0) return true;
    }
    return false;
  }

  // Whether the entry is a file the run wrote, unchanged since the run
  // recorded it: not written over in place, not made anew in a freed inode.
  bool Made(const std::string& name, const struct stat& entry) const {
    const auto found = files.find(name);
    const EntryIdentity now = IdentityOfStat(entry);
    if (!S_ISREG(entry.st_mode)) return false;
    if (found != files.end() && std::any_of(found->second.begin(), found->second.end(),
                                            [&now](const EntryIdentity& id) { return id.IsUnchanged(now); }))
      return true;
    // The rename to its name changed its change time only.
    const auto moved = placed.find(name);
    return moved != placed.end() && std::any_of(moved->second.begin(), moved->second.end(),
                                                [&now](const EntryIdentity& id) { return id.IsUnwritten(now); });
  }
};

template <typename Number>
bool ReadNumber(const std::string& text, std::size_t& at, Number& value) {
  const char* end = text.data() + text.size();
  const auto [next, error] = std::from_chars(text.data() + at, end, value);
  if (error != std::errc() || next == end || *next != ' ') return false;
  at = static_cast<std::size_t>(next - text.data()) + 1;
  return true;
}

// Adds the file of one line ("written <device> <inode> <size> <modified>
// <changed> <name>") to the record; a line of another form names no file.
// An earlier version's line ("file <device> <inode> <name>") proves nothing
// of the file's state: its name is noted, and the file is never removed.
void ReadFileLine(const std::string& line, RunRecord& record) {
  static const std::string kPlaced = "placed ";
  const bool placed = line.compare(0, kPlaced.size(), kPlaced) == 0;
  const std::string kWritten = placed ? kPlaced : "written ";
  static const std::string kFile = "file ";
  static const std::string kFresh = "fresh ";
  if (line.compare(0, kFresh.size(), kFresh) == 0) {
    const std::string stem = line.substr(kFresh.size());
    if (RecordableName(stem) && stem.size() > sizeof kFreshMark - 1 &&
        stem.compare(stem.size() - (sizeof kFreshMark - 1), std::string::npos, kFreshMark) == 0)
      record.fresh.insert(stem);
    return;
  }
  unsigned long long device = 0, inode = 0;
  if (line.compare(0, kWritten.size(), kWritten) == 0) {
    std::size_t at = kWritten.size();
    EntryIdentity id;
    long long modified = 0, changed = 0;
    unsigned long long size = 0;
    if (!ReadNumber(line, at, device) || !ReadNumber(line, at, inode) || !ReadNumber(line, at, size) ||
        !ReadNumber(line, at, modified) || !ReadNumber(line, at, changed))
      return;
    const std::string name = line.substr(at);
    if (!RecordableName(name)) return;
    id.device = static_cast<dev_t>(device);
    id.inode = static_cast<ino_t>(inode);
    id.full = true;
    id.size = size;
    id.modified = modified;
    id.changed = changed;
    (placed ? record.placed : record.files)[name].push_back(id);
  } else if (line.compare(0, kFile.size(), kFile) == 0) {
    std::size_t at = kFile.size();
    if (!ReadNumber(line, at, device) || !ReadNumber(line, at, inode)) return;
    const std::string name = line.substr(at);
    if (RecordableName(name)) record.earlierFiles.insert(name);
  }
}

// Reads the whole file, up to `limit` bytes; false when it is larger or
// cannot be read.
bool ReadAll(int fd, std::size_t limit, std::string& text) {
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (text.size() + static_cast<std::size_t>(got) > limit) return false;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

// Reads the mark of the locked folder when it is the proof that a run made
// the folder and was killed before it could close it: a plain file of this
// user whose header names this folder and this mark. A line cut short (by a
// machine that stopped) names no file.
bool ReadRunRecord(int folder, RunRecord& record) {
  // Only a plain file is opened: a device or a pipe under the name is no mark.
  struct stat named {};
  if (::fstatat(folder, FreshOutputFolder::kMark, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode))
    return false;
  const int fd = ::openat(folder, FreshOutputFolder::kMark, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat folderStat {}, markStat {};
  std::string text;
  const bool read = ::fstat(folder, &folderStat) == 0 && ::fstat(fd, &markStat) == 0 && S_ISREG(markStat.st_mode) &&
                    markStat.st_uid == ::geteuid() && markStat.st_dev == folderStat.st_dev &&
                    ReadAll(fd, kLargestRecord, text);
  ::close(fd);
  if (!read) return false;
  record.mark = markStat.st_ino;
  if (text == EarlierRecord(folderStat, markStat)) {
    record.earlierVersion = true;
    return true;
  }
  const std::string header = Header(folderStat, markStat);
  if (text.compare(0, header.size(), header) != 0) return false;
  for (std::size_t at = header.size(), end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    ReadFileLine(text.substr(at, end - at), record);
  return true;
}

struct Entry {
  std::string name;
  struct stat st;
};

// The entries of the locked folder, without "." and "..", each with what
// it is (a link not followed); false when they cannot be listed.
bool ListFolder(int folder, std::vector<Entry>& entries) {
  bool stated = true;
  const std::error_code error = plx_io::ForEachNameAt(folder, [&](const char* name, ino_t) {
    if (!stated) return;
    Entry e{name, {}};
    if (::fstatat(folder, name, &e.st, AT_SYMLINK_NOFOLLOW) != 0) {
      stated = false;
      return;
    }
    entries.push_back(std::move(e));
  });
  return !error && stated;
}

// Whether the mark under its name is the one whose record was read.
bool IsTheMark(int folder, const RunRecord& record) {
  struct stat st {};
  return ::fstatat(folder, FreshOutputFolder::kMark, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
         st.st_ino == record.mark;
}

// Empties the mark, on disk: the folder kept is the user's now, and no later
// run takes it for a killed run's again.
void EmptyMark(int folder, const RunRecord& record) {
  const int fd = ::openat(folder, FreshOutputFolder::kMark, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_ino == record.mark && ::ftruncate(fd, 0) == 0) ::fsync(fd);
  ::close(fd);
}

// Clears the killed run's folder: the files its record names that are still
// the run's, then the mark and the folder when nothing else is left; each
// removal named in the log. Anything else keeps the folder, whose mark is
// then emptied and the reason logged. A removal that fails leaves the record
// whole for the next run.
void ClearKilledRunsFolder(int folder, const fs::path& path, const RunRecord& record) {
  std::vector<Entry> entries;
  if (!ListFolder(folder, entries)) return;
  std::vector<std::string> kept;
  for (const Entry& entry : entries) {
    if (entry.name == FreshOutputFolder::kMark) continue;
    // A name the run made for itself is the run's whatever it holds (a grid
    // it was killed writing); one the user reads is removed only as recorded.
    const bool fresh = record.Fresh(entry.name) && !S_ISDIR(entry.st.st_mode);
    if (!fresh && !record.Made(entry.name, entry.st)) {
      kept.push_back(entry.name);
      continue;
    }
    if (::unlinkat(folder, entry.name.c_str(), 0) != 0) {
      if (errno == ENOENT) continue;
      return;
    }
    Log(LOG_INFO, FormatText(kRemovedText, WidenString((path / entry.name).string())));
  }
  if (!kept.empty()) {
    EmptyMark(folder, record);
    if (record.earlierVersion) {
      Log(LOG_INFO, FormatText(L"Kept %s, left unfinished by a killed run of an earlier version of the program: its "
                               L"mark names none of the files in it, so none was removed.",
                               WidenString(path.string())));
    } else {
      std::vector<std::string> earlier;
      for (const std::string& name : kept)
        if (record.earlierFiles.count(name) != 0) earlier.push_back(name);
      if (!earlier.empty())
        Log(LOG_INFO, FormatText(L"Kept %s: an earlier version of the program recorded %s by device and inode alone, "
                                 L"which does not prove them unchanged since.",
                                 WidenString(path.string()), NameListText(earlier)));
      Log(LOG_INFO, FormatText(L"Kept %s, left unfinished by a run that was killed: it holds %s, which that run did "
                               L"not record as its own.",
                               WidenString(path.string()), NameListText(kept)));
    }
    return;
  }
  if (!IsTheMark(folder, record) || ::unlinkat(folder, FreshOutputFolder::kMark, 0) != 0) return;
  Log(LOG_INFO, FormatText(kRemovedText, WidenString((path / FreshOutputFolder::kMark).string())));
  // The folder went empty under the lock; a folder of the name that is no
  // longer this one is not removed.
  if (plx_io::IsEntryUnder(folder, path) && ::rmdir(path.c_str()) == 0)
    Log(LOG_INFO, FormatText(kRemovedText, WidenString(path.string())));
}

// Clears the folder when it is a killed run's: this user's, held by nobody,
// its mark recording it. A run marks its folder only once it holds it, and
// empties or removes the mark before it lets go.
void ClearIfKilledRuns(const fs::path& folder) {
  const int fd = plx_io::LockUnheldEntry(folder, true);
  if (fd < 0) return;
  RunRecord record;
  if (ReadRunRecord(fd, record)) ClearKilledRunsFolder(fd, folder, record);
  ::close(fd);
}

// Whether the entry is a folder of this user that no other user may open or
// write: a run's temporary folder is made so (mode 700), and only then is
// everything in it the program's.
bool IsPrivateFolder(const struct stat& st) {
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// Whether the folder holds nothing of a run's: nothing at all, or nothing but
// a mark with nothing written in it (a run killed before it marked its
// folder, or as it made the mark, before its first grid).
bool HoldsNothingOfARun(const std::vector<Entry>& entries) {
  if (entries.empty()) return true;
  const Entry& only = entries.front();
  return entries.size() == 1 && only.name == FreshOutputFolder::kMark && S_ISREG(only.st.st_mode) &&
         only.st.st_size == 0 && only.st.st_uid == ::geteuid();
}

// The entries that stayed, each with the reason, for the log.
std::wstring KeptText(const std::vector<plx_io::KeptEntry>& kept) {
  std::wstring text;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) text += i + 1 == kept.size() ? L" and " : L", ";
    text += FormatText(L"%s (%s)", WidenString(kept[i].name), WidenString(kept[i].reason));
  }
  return text;
}

// Removes the folder of a killed run's temporary files whole when it is one:
// a private folder of this user's (IsPrivateFolder) that no process holds,
// whose mark records this folder and this mark. Nothing in such a folder is
// anyone's but the program's, so everything in it goes, whatever it is now
// (a grid the run was killed writing, one it had not recorded yet, a file a
// raster library left beside it), each entry named in the log, then the mark
// and the folder. An entry that cannot be removed keeps the folder with its
// mark whole, named in the log with the reason, and every later run tries
// again. A folder that holds nothing of a run's (HoldsNothingOfARun) goes
// too. Any other folder of the name stays untouched.
void ClearKilledRunsTemporaryFolder(const fs::path& folder) {
  const int fd = plx_io::LockUnheldEntry(folder, true);
  if (fd < 0) return;
  struct stat st {};
  std::vector<Entry> entries;
  RunRecord record;
  if (::fstat(fd, &st) != 0 || !IsPrivateFolder(st) || !ListFolder(fd, entries)) {
    ::close(fd);
    return;
  }
  const std::wstring path = WidenString(folder.string());
  if (HoldsNothingOfARun(entries)) {
    if ((entries.empty() || ::unlinkat(fd, FreshOutputFolder::kMark, 0) == 0) && plx_io::IsEntryUnder(fd, folder) &&
        ::rmdir(folder.c_str()) == 0)
      Log(LOG_INFO, FormatText(kRemovedText, path));
    ::close(fd);
    return;
  }
  if (!ReadRunRecord(fd, record)) {
    ::close(fd);
    return;
  }
  std::vector<std::string> removed;
  std::vector<plx_io::KeptEntry> kept;
  const bool whole = plx_io::RemoveEntriesAt(fd, FreshOutputFolder::kMark, removed, kept);
  for (const std::string& name : removed)
    Log(LOG_INFO, FormatText(kRemovedText, WidenString((folder / name).string())));
  if (!whole) {
    Log(LOG_INFO, FormatText(L"Kept %s, left unfinished by a run that was killed: %s could not be removed. The next "
                             L"run tries again.",
                             path, KeptText(kept)));
  } else if (IsTheMark(fd, record) && ::unlinkat(fd, FreshOutputFolder::kMark, 0) == 0) {
    Log(LOG_INFO, FormatText(kRemovedText, WidenString((folder / FreshOutputFolder::kMark).string())));
    // A folder of the name that is no longer this one is not removed.
    if (plx_io::IsEntryUnder(fd, folder) && ::rmdir(folder.c_str()) == 0) Log(LOG_INFO, FormatText(kRemovedText, path));
  }
  ::close(fd);
}

}  // namespace

FreshOutputFolder::FreshOutputFolder(fs::path path, int fd, int mark) : path_(std::move(path)), fd_(fd), mark_(mark) {
  // The folder through its open descriptor, where the system shows it.
  watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  constexpr std::uint32_t kMade = IN_CREATE | IN_MOVED_TO | IN_ONLYDIR;
  if (watch_ >= 0 && ::inotify_add_watch(watch_, self.c_str(), kMade) < 0 &&
      ::inotify_add_watch(watch_, path_.c_str(), kMade) < 0) {
    ::close(watch_);
    watch_ = -1;
  }
  struct stat st {};
  if (::fstat(fd_, &st) == 0) {
    device_ = st.st_dev;
    inode_ = st.st_ino;
    Registry().Add(this, device_, inode_);
  }
}

std::unique_ptr<FreshOutputFolder> FreshOutputFolder::Make(const fs::path& path, std::error_code& error,
                                                           mode_t mode) {
  error.clear();
  if (::mkdir(path.c_str(), mode) != 0) {
    error = std::error_code(errno, std::generic_category());
    return nullptr;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  // The lock comes before the mark (see ClearIfKilledRuns). Another run's
  // sweep may hold the new folder a moment while it looks for a mark: the
  // lock is waited for, since a mark made beside that look would have the
  // sweep clear the folder this run just claimed. A file system without
  // such locks leaves the folder unheld: no other run clears a folder it
  // cannot lock either.
  if (fd >= 0) {
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  const int mark = fd >= 0 ? MarkUnfinished(fd, true) : -1;
  if (mark < 0) {
    error = std::error_code(errno, std::generic_category());
    if (fd >= 0) ::close(fd);
    std::error_code ignored;
    fs::remove(path / kMark, ignored);
    fs::remove(path, ignored);
    return nullptr;
  }
  return std::unique_ptr<FreshOutputFolder>(new FreshOutputFolder(path, fd, mark));
}

std::unique_ptr<FreshOutputFolder> FreshOutputFolder::MakeTemporary(const fs::path& parent, const std::string& prefix,
                                                                    std::error_code& error) {
  error.clear();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string pattern = (parent / (prefix + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // A name nobody can guess, made only if no entry has it, mode 700.
    if (::mkdtemp(name.data()) == nullptr) {
      error = std::error_code(errno, std::generic_category());
      return nullptr;
    }
    const fs::path path(name.data());
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Locked before it is marked, as Make does; nothing is put on disk.
    if (fd >= 0) {
      while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
    const int mark = fd >= 0 ? MarkUnfinished(fd, false) : -1;
    if (mark >= 0) {
      std::unique_ptr<FreshOutputFolder> made(new FreshOutputFolder(path, fd, mark));
      made->temporary_ = true;
      return made;
    }
    error = std::error_code(errno, std::generic_category());
    if (fd >= 0) ::close(fd);
    std::error_code ignored;
    fs::remove(path / kMark, ignored);
    fs::remove(path, ignored);
    // Another run's sweep took the new folder for an empty one left behind
    // before it was marked: a new name is made.
    if (error != std::errc::no_such_file_or_directory) return nullptr;
  }
  return nullptr;
}

FreshOutputFolder::~FreshOutputFolder() { Finish(); }

void FreshOutputFolder::Close() {
  if (fd_ < 0) return;
  Registry().Remove(this);
  if (watch_ >= 0) ::close(watch_);
  watch_ = -1;
  ::close(mark_);
  mark_ = -1;
  ::close(fd_);
  fd_ = -1;
}

void FreshOutputFolder::Record(const std::string& name) {
  if (mark_ < 0 || !RecordableName(name)) return;
  struct stat st {};
  if (::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return;
  const EntryIdentity id = IdentityOfStat(st);
  if (!recorded_.emplace(name, id.device, id.inode, id.size, id.modified, id.changed).second) return;
  // One write of one line, appended. A line written in part (a full disk)
  // ends the record: what follows would not be read as written.
  const std::string line = FileLine(name, id);
  if (::write(mark_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    ::close(mark_);
    mark_ = -1;
  }
}

std::vector<std::string> FreshOutputFolder::Made() {
  std::vector<std::string> names;
  if (watch_ < 0) return names;
  alignas(struct inotify_event) char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(watch_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return names;  // none left (EAGAIN)
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
      if ((event->mask & IN_Q_OVERFLOW) != 0) missed_ = true;
      if (event->len > 0) names.emplace_back(event->name);
      at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
    }
  }
}

void FreshOutputFolder::CollectFresh() {
  for (std::string& name : Made())
    if (name.find(kFreshMark) != std::string::npos) madeFresh_.insert(std::move(name));
}

void FreshOutputFolder::RecordWritten(const fs::path& file) {
  if (Registry().Empty()) return;
  const fs::path parent = file.parent_path();
  struct stat st {};
  if (::stat(parent.empty() ? "." : parent.c_str(), &st) != 0) return;
  const std::string name = file.filename().string();
  Registry().With(st.st_dev, st.st_ino, [&name](FreshOutputFolder& folder) {
    folder.CollectFresh();
    folder.Record(name);
  });
}

bool FreshOutputFolder::RecordFresh(const fs::path& stem) {
  if (Registry().Empty()) return false;
  const fs::path parent = stem.parent_path();
  struct stat st {};
  if (::stat(parent.empty() ? "." : parent.c_str(), &st) != 0) return false;
  const std::string name = stem.filename().string();
  bool recorded = false;
  Registry().With(st.st_dev, st.st_ino, [&name, &recorded](FreshOutputFolder& folder) {
    folder.CollectFresh();
    if (folder.mark_ < 0 || !RecordableName(name)) return;
    const std::string line = FreshLine(name);
    if (::write(folder.mark_, line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
      recorded = true;
    } else {
      ::close(folder.mark_);
      folder.mark_ = -1;
    }
  });
  return recorded;
}

void FreshOutputFolder::RecordPlacing(const fs::path& fresh, const std::string& name) {
  if (Registry().Empty()) return;
  const fs::path parent = fresh.parent_path();
  struct stat st {};
  if (::stat(parent.empty() ? "." : parent.c_str(), &st) != 0) return;
  const std::string freshName = fresh.filename().string();
  Registry().With(st.st_dev, st.st_ino, [&freshName, &name](FreshOutputFolder& folder) {
    struct stat file {};
    if (folder.mark_ < 0 || !RecordableName(name) ||
        ::fstatat(folder.fd_, freshName.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(file.st_mode))
      return;
    // One write of one line, appended; one written in part ends the record.
    const std::string line = FileLine(name, IdentityOfStat(file), "placed");
    if (::write(folder.mark_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      ::close(folder.mark_);
      folder.mark_ = -1;
    }
  });
}

std::vector<std::string> FreshOutputFolder::MadeBeside(const fs::path& stem) {
  const fs::path parent = stem.parent_path();
  const std::string prefix = stem.filename().string() + ".";
  std::vector<std::string> names;
  bool watched = false;
  struct stat st {};
  if (!Registry().Empty() && ::stat(parent.empty() ? "." : parent.c_str(), &st) == 0) {
    Registry().With(st.st_dev, st.st_ino, [&](FreshOutputFolder& folder) {
      folder.CollectFresh();
      if (folder.watch_ < 0 || folder.missed_) return;
      watched = true;
      for (auto it = folder.madeFresh_.lower_bound(prefix);
           it != folder.madeFresh_.end() && it->compare(0, prefix.size(), prefix) == 0;) {
        names.push_back(*it);
        it = folder.madeFresh_.erase(it);
      }
    });
  }
  if (!watched) {
    std::error_code ignored;
    for (const fs::path& file : plx_io::FilesStartingWith(parent.empty() ? fs::path(".") : parent, prefix, ignored))
      names.push_back(file.filename().string());
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

bool FreshOutputFolder::Finish() {
  if (fd_ < 0) return false;
  // No grid goes in straight from here on.
  Registry().Remove(this);
  // A folder of temporary files is never flushed (MakeTemporary).
  if (!temporary_ && ::syncfs(fd_) != 0) {
    // The run ends in its process and says so, with the system's error;
    // what it wrote stays.
    const int error = errno;
    DropRecord();
    Close();
    errno = error;
    return false;
  }
  const bool unmarked = ::unlinkat(fd_, kMark, 0) == 0 || errno == ENOENT;
  const bool synced = unmarked && (temporary_ || ::fsync(fd_) == 0);
  const int error = errno;
  if (synced && !temporary_) SyncFolder(path_.parent_path());
  Close();
  if (!synced) errno = error;
  return synced;
}

bool FreshOutputFolder::Abandon() {
  if (fd_ < 0) return false;
  Registry().Remove(this);
  std::error_code ec;
  bool empty = true;
  for (fs::directory_iterator it(path_, ec), end; !ec && empty && it != end; it.increment(ec))
    empty = it->path().filename() == kMark;
  // A folder whose content cannot be read is kept, mark and all.
  if (ec || !empty) {
    DropRecord();
    Close();
    return true;
  }
  ::unlinkat(fd_, kMark, 0);
  Close();
  return !fs::remove(path_, ec);
}

bool FreshOutputFolder::Clear() {
  if (fd_ < 0) return false;
  Registry().Remove(this);
  std::vector<Entry> entries;
  std::vector<std::string> kept;
  if (!ListFolder(fd_, entries)) kept.push_back("entries that could not be listed");
  for (const Entry& entry : entries)
    if (entry.name != kMark) kept.push_back(entry.name);
  if (kept.empty() && ::unlinkat(fd_, kMark, 0) == 0 && plx_io::IsEntryUnder(fd_, path_) &&
      ::rmdir(path_.c_str()) == 0) {
    Close();
    return true;
  }
  DropRecord();
  Close();
  Log(LOG_INFO, FormatText(L"Kept %s: it holds %s, which the run did not remove.", WidenString(path_.string()),
                           kept.empty() ? std::wstring(L"entries that could not be removed") : NameListText(kept)));
  return false;
}

void FreshOutputFolder::DropRecord() {
  // On disk before the run's last line says the folder is kept. The mark is
  // opened anew: its appending descriptor may have been let go with a record
  // cut short. A mark that cannot be emptied goes: the grids the user was
  // told of matter more than the look of the folder.
  // A folder of temporary files is never flushed: nothing in it is needed
  // after a crash.
  const int fd = ::openat(fd_, kMark, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  const bool emptied = fd >= 0 && ::ftruncate(fd, 0) == 0 && (temporary_ || ::fsync(fd) == 0);
  if (fd >= 0) ::close(fd);
  if (!emptied && ::unlinkat(fd_, kMark, 0) == 0 && !temporary_) ::fsync(fd_);
}

void FreshOutputFolder::RemoveUnfinished(const fs::path& parent, const std::string& prefix) {
  for (const fs::path& entry : plx_io::NumberedEntries(parent, prefix)) ClearIfKilledRuns(entry);
}

void FreshOutputFolder::RemoveUnfinishedTemporary(const fs::path& parent, const std::string& prefix) {
  std::error_code ignored;
  for (const fs::path& entry : plx_io::FilesStartingWith(parent, prefix, ignored))
    ClearKilledRunsTemporaryFolder(entry);
}

bool FreshOutputFolder::IsOpen(const fs::path& folder) {
  if (Registry().Empty()) return false;
  struct stat st {};
  return ::stat(folder.empty() ? "." : folder.c_str(), &st) == 0 && Registry().Holds(st.st_dev, st.st_ino);
}

}  // namespace plx
