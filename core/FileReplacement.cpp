#include "core/FileReplacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/FilePath.h"
#include "core/FolderHandle.h"
#include "core/Format.h"
#include "core/ILog.h"
#include "core/FreshOutputFolder.h"
#include "core/SaveTurn.h"
#include "core/TextUtil.h"

namespace plx {

namespace fs = std::filesystem;

namespace {

// Follows a chain of symbolic links to the file a save replaces (which need
// not exist yet). False for a chain that does not end or cannot be read.
bool FollowLinks(fs::path* p) {
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(*p, ec))) return true;
    const fs::path link = fs::read_symlink(*p, ec);
    if (ec) return false;
    *p = link.is_absolute() ? link : p->parent_path() / link;
  }
  return false;
}

}  // namespace

bool FileReplacement::Prepare(const std::wstring& path) {
  Discard();
  flush_error_.clear();
  direct_ = false;
  if (plx_io::HoldsNul(path)) return false;
  target_ = fs::path(NarrowString(path));
  if (target_.empty() || !FollowLinks(&target_)) return false;
  // Another save may move the file away while it is looked at (saves of one
  // base move each other's files aside): one gone meanwhile is looked for
  // again, not taken for one this process may not write.
  for (int look = 0; look < 100; ++look) {
    replacing_ = ::stat(target_.c_str(), &old_) == 0;
    if (!replacing_) {
      if (errno != ENOENT) return false;
      direct_ = FreshOutputFolder::IsOpen(target_.parent_path());
      return true;
    }
    // Only a file is replaced, and only one this process may write: the
    // rename would pass over a read-only mark, and a folder or a device must
    // not be swapped for a file.
    if (!S_ISREG(old_.st_mode)) return false;
    if (::access(target_.c_str(), W_OK) == 0) return true;
    if (errno != ENOENT) return false;
  }
  return false;
}

int FileReplacement::OpenFresh(bool beforeExtension) {
  Discard();
  if (direct_) {
    // The fresh name is recorded as the program's before it is made: a kill
    // at any moment leaves nothing the next run does not remove.
    const fs::path fresh = FreshStem().string() + target_.extension().string();
    struct stat st {};
    if (::lstat(fresh.c_str(), &st) != 0 && errno == ENOENT && FreshOutputFolder::RecordFresh(FreshStem())) {
      const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) {
        fresh_ = fresh;
        return fd;
      }
      if (errno != EEXIST) return -1;
      // Someone made a file of that name between the look and the open: it
      // is under a name of the program's own, which a killed run's next run
      // removes; this save goes the replace-safe way.
    }
    direct_ = false;
  }
  const fs::path folder = target_.parent_path();
  const std::string name = target_.filename().string();
  rest_ = beforeExtension ? target_.extension().string() : std::string();
  set_ = std::make_unique<FileSetTransaction>(folder, name.substr(0, name.size() - rest_.size()));
  bool begun = false;
  {
    const SaveTurn clearing(set_->Handle());
    begun = set_->Begin();
  }
  const int fd = begun ? set_->CreateFresh(rest_) : -1;
  if (fd < 0) {
    set_.reset();
    return -1;
  }
  fresh_ = set_->FreshPath(rest_);
  return fd;
}

bool FileReplacement::Settle() { return !fresh_.empty() && SettleFile(fresh_); }

bool FileReplacement::SettleCompanion(const fs::path& file) const { return SettleFile(file); }

bool FileReplacement::SettleFile(const fs::path& file) const {
  if (direct_) return true;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = true;
  if (replacing_) {
    // The name keeps its owner where this process may give it, and its
    // permissions (a private file stays private).
    if (::fchown(fd, old_.st_uid, old_.st_gid) != 0) {
      // Not allowed for an ordinary user: the new file is then the saver's.
    }
    ok = ::fchmod(fd, old_.st_mode & 07777) == 0;
  }
  // Written and given its mode: recorded as the save left it, so that a save
  // killed from here on leaves a file the next save can prove its own.
  const std::string name = file.filename().string();
  const std::string freshBase = set_ ? set_->FreshBase() : std::string();
  if (set_ && name.compare(0, freshBase.size(), freshBase) == 0)
    ok = set_->NoteFresh(name.substr(freshBase.size())) && ok;
  // On disk before the name moves, so that a crash leaves either the old or
  // the new file whole. A flush that fails is a save that fails, said so.
  if (ok && ::fsync(fd) != 0) {
    flush_error_ = std::error_code(errno, std::generic_category());
    const std::string rest = set_ ? name.substr(std::min(name.size(), freshBase.size())) : std::string();
    const fs::path shown = set_ ? set_->Folder() / (set_->Base() + rest) : file;
    LogError(FormatText(L"%s could not be put on disk: %s", WidenString(ShownPath(shown).u8string()),
                        WidenString(flush_error_.message())));
    ok = false;
  }
  ok = ::close(fd) == 0 && ok;
  return ok;
}

fs::path FileReplacement::FreshStem() const {
  return target_.parent_path() / (target_.stem().string() + ".~plxw");
}

bool FileReplacement::Commit() {
  if (direct_ && !fresh_.empty()) {
    const fs::path folder = target_.parent_path();
    const std::string stem = FreshStem().filename().string();
    const std::string targetStem = target_.stem().string();
    const std::string freshName = fresh_.filename().string();
    for (const std::string& name : FreshOutputFolder::MadeBeside(FreshStem()))
      if (name != freshName && std::find(madeBeside_.begin(), madeBeside_.end(), name) == madeBeside_.end())
        madeBeside_.push_back(name);
    // The companions first, the file itself last: a grid under its final
    // name has its header and projection beside it.
    std::vector<std::string> order = madeBeside_;
    order.push_back(freshName);
    std::vector<std::string> placed;
    for (const std::string& name : order) {
      const std::string final = targetStem + name.substr(stem.size());
      FreshOutputFolder::RecordPlacing(folder / name, final);
      std::error_code error;
      if (!plx_io::RenameNoReplace(folder / name, folder / final, error)) {
        std::error_code ignored;
        for (const std::string& back : placed)
          plx_io::RenameNoReplace(folder / (targetStem + back.substr(stem.size())), folder / back, ignored);
        LogError(FormatText(L"%s could not take its name: %s", WidenString(ShownPath(folder / final).u8string()),
                            WidenString(error.message())));
        return false;
      }
      placed.push_back(name);
    }
    Release();
    return true;
  }
  if (!Settle()) {
    Discard();
    return false;
  }
  // One rename over the earlier file, at the folder's turn: the claims of
  // this process learn what comes under their names, and no name of a save
  // cut short is taken from under it.
  const SaveTurn turn(set_->Handle());
  set_->Replace(rest_);
  if (!set_->Commit(turn)) {
    // The transaction said it: the folder could not be put on disk.
    if (set_->FlushFailed()) flush_error_ = set_->FailedError();
    Discard();
    return false;
  }
  Release();
  return true;
}

void FileReplacement::Discard() {
  // Direct, the file is the one this save made under the target's name; the
  // other way, its transaction removes what it recorded.
  if (direct_ && !fresh_.empty()) {
    const fs::path folder = target_.parent_path();
    for (const std::string& name : FreshOutputFolder::MadeBeside(FreshStem()))
      if (std::find(madeBeside_.begin(), madeBeside_.end(), name) == madeBeside_.end()) madeBeside_.push_back(name);
    for (const std::string& name : madeBeside_) ::unlink((folder / name).c_str());
    ::unlink(fresh_.c_str());
  }
  Release();
}

}  // namespace plx
