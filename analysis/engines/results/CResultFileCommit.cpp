#include "analysis/engines/results/CResultFileCommit.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/FilePath.h"
#include "core/FolderLock.h"
#include "core/FileReplacement.h"
#include "core/Format.h"
#include "core/ILog.h"
#include "core/TextUtil.h"
#include "files/COutputFileSet.h"

namespace plx {

namespace fs = std::filesystem;

struct CResultFileCommit::File {
  std::shared_ptr<std::wofstream> CResultStreamSet::*stream;
  std::wstring target;
  FileReplacement replacement;
  bool renamed = false;
};

struct CResultFileCommit::HeldFolder {
  std::wstring target;
  fs::path fresh;
  int fd = -1;  // open, and locked while the folder is this save's
  bool renamed = false;
  ~HeldFolder() {
    if (fd >= 0) ::close(fd);
  }
};

namespace {

// Removes the fresh folders of `target` ("<target>.~plx<n>") that no save
// holds: those of saves killed before their commit.
void RemoveUnheldFreshFolders(const fs::path& target) {
  for (const fs::path& folder : plx_io::NumberedEntries(target.parent_path(), target.filename().string() + ".~plx")) {
    const int fd = plx_io::LockUnheldEntry(folder, true);
    if (fd < 0) continue;
    std::error_code ec;
    fs::remove_all(folder, ec);
    ::close(fd);
  }
}

}  // namespace

CResultFileCommit::CResultFileCommit(COutputFileSet* movedAside) : moved_aside_(movedAside) {
  for (auto* s : {&streams_.adjacency, &streams_.cell, &streams_.patch, &streams_.classes, &streams_.landscape})
    *s = std::make_shared<std::wofstream>();
}

CResultFileCommit::~CResultFileCommit() {
  if (open_) Abandon();
}

bool CResultFileCommit::Open(std::shared_ptr<std::wofstream> CResultStreamSet::*stream, const std::wstring& target) {
  open_ = true;
  auto file = std::make_unique<File>();
  file->stream = stream;
  file->target = target;
  // The fresh file is made (never one that exists) and closed again, to be
  // opened as the wide stream the writers take.
  int fd = -1;
  if (!target.empty() && file->replacement.Prepare(target)) fd = file->replacement.OpenFresh();
  if (fd >= 0) {
    ::close(fd);
    streams_.*stream = OpenResultFile(WidenString(file->replacement.Fresh().string()));
  }
  const bool opened = fd >= 0 && (streams_.*stream)->is_open() && !(streams_.*stream)->fail();
  files_.push_back(std::move(file));
  if (!opened) LogError(L"Cannot create file: " + target);
  return opened;
}

std::wstring CResultFileCommit::OpenFolder(const std::wstring& target) {
  open_ = true;
  const fs::path path = plx_io::FsPath(target);
  RemoveUnheldFreshFolders(path);
  for (int n = 1; n <= 1000; ++n) {
    auto folder = std::make_unique<HeldFolder>();
    folder->target = target;
    folder->fresh = path.parent_path() / (path.filename().string() + ".~plx" + std::to_string(n));
    if (::mkdir(folder->fresh.c_str(), 0777) != 0) {
      if (errno == EEXIST) continue;
      return std::wstring();
    }
    // The lock marks the folder as this save's. A sweep of another save may
    // have taken it in the instant before: then it is gone (or going), and
    // the next number is tried.
    folder->fd = ::open(folder->fresh.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder->fd < 0) {
      ::rmdir(folder->fresh.c_str());
      return std::wstring();
    }
    // A file system without such locks leaves the folder unheld (and no
    // sweep can take it either).
    if (::flock(folder->fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) continue;
    if (!plx_io::IsEntryUnder(folder->fd, folder->fresh)) continue;
    const std::wstring fresh = WidenString(folder->fresh.u8string());
    folders_.push_back(std::move(folder));
    return fresh;
  }
  return std::wstring();
}

bool CResultFileCommit::OpenLevels(const COutputFileSet& names, bool cell, bool patch, bool cls, bool land,
                                   bool adjacency) {
  base_ = names.GetBasePath();
  streams_.adjacencyRequested = adjacency;
  const struct {
    bool requested;
    std::shared_ptr<std::wofstream> CResultStreamSet::*stream;
    std::wstring target;
  } levels[] = {{cell, &CResultStreamSet::cell, names.GetCellFile()},
                {patch, &CResultStreamSet::patch, names.GetPatchFile()},
                {cls, &CResultStreamSet::classes, names.GetClassFile()},
                {land, &CResultStreamSet::landscape, names.GetLandFile()},
                {adjacency, &CResultStreamSet::adjacency, names.GetAdjFile()}};
  bool opened = true;
  for (const auto& level : levels)
    if (level.requested) opened = Open(level.stream, level.target) && opened;
  if (!opened) Abandon();
  return opened;
}

bool CResultFileCommit::OpenTextFiles(const std::wstring& base, bool adjacency) {
  base_ = base;
  streams_.adjacencyRequested = adjacency;
  const struct {
    bool requested;
    std::shared_ptr<std::wofstream> CResultStreamSet::*stream;
    const wchar_t* extension;
  } kinds[] = {{adjacency, &CResultStreamSet::adjacency, L"adj"},
               {true, &CResultStreamSet::patch, L"patch"},
               {true, &CResultStreamSet::classes, L"class"},
               {true, &CResultStreamSet::landscape, L"land"}};
  bool opened = true;
  for (const auto& kind : kinds)
    if (kind.requested) opened = Open(kind.stream, ReplaceExtensionText(base, kind.extension)) && opened;
  if (!opened) Abandon();
  return opened;
}

bool CResultFileCommit::Commit() {
  bool whole = true;
  for (const auto& file : files_) {
    std::wofstream& stream = *(streams_.*file->stream);
    stream.close();  // the last of the text goes out here
    if (stream.fail()) {
      LogError(L"Result file could not be written completely: " + file->target);
      whole = false;
    }
  }
  // On disk before the turn at the names, which stays short.
  for (auto it = files_.begin(); whole && it != files_.end(); ++it) {
    if ((*it)->replacement.Settle()) continue;
    LogError(L"Result file could not be put in place: " + (*it)->target);
    whole = false;
  }
  for (auto it = folders_.begin(); whole && it != folders_.end(); ++it) {
    if (::syncfs((*it)->fd) == 0) continue;
    LogError(L"Result file could not be put in place: " + (*it)->target);
    whole = false;
  }
  plx_io::FolderLock turn(plx_io::FsPath(Folder()));
  if (!whole) {
    RollBack(nullptr);
    return false;
  }
  COutputFileSet present(base_);
  if (!PlaceAll(present)) {
    RollBack(&present);
    return false;
  }
  for (int entry = 0; entry < COutputFileSet::ENTRY_COUNT; ++entry) {
    const std::wstring backup = present.GetBackupName(entry);
    if (backup.empty()) continue;
    const std::wstring name = backup.substr(0, backup.rfind(L"_bk"));
    Log(LOG_WARNING, FormatText(L"Another save wrote '%s' meanwhile; its file was kept as '%s'.", name, backup));
  }
  files_.clear();
  folders_.clear();
  open_ = false;
  return true;
}

bool CResultFileCommit::PlaceAll(COutputFileSet& present) {
  // The earlier results were moved aside before the files were written;
  // files under the names now were put there by another save of the same
  // base meanwhile. They move aside as one set, never replaced.
  if (!present.MoveExistingAside()) {
    for (const std::wstring& error : present.GetErrors()) LogError(error);
    return false;
  }
  for (const auto& file : files_) {
    const FileReplacement::Placement placed = file->replacement.CommitIfAbsent();
    file->renamed = placed == FileReplacement::Placement::kPlaced;
    if (file->renamed) continue;
    // Taken although every save takes its turn: a program that does not.
    if (placed == FileReplacement::Placement::kTargetTaken) file->replacement.Discard();
    LogError(L"Result file could not be put in place: " + file->target);
    return false;
  }
  for (const auto& folder : folders_) {
    std::error_code ec;
    folder->renamed = plx_io::RenameNoReplace(folder->fresh, plx_io::FsPath(folder->target), ec);
    if (folder->renamed) continue;
    LogError(L"Result file could not be put in place: " + folder->target);
    return false;
  }
  return true;
}

void CResultFileCommit::Abandon() {
  for (const auto& file : files_) (streams_.*file->stream)->close();
  plx_io::FolderLock turn(plx_io::FsPath(Folder()));
  RollBack(nullptr);
}

namespace {

// Puts back what `set` moved aside and logs what could not be put back.
void RevertLogged(COutputFileSet& set) {
  const std::size_t known = set.GetErrors().size();
  set.RevertBackups();
  const std::vector<std::wstring>& errors = set.GetErrors();
  for (std::size_t k = known; k < errors.size(); ++k) LogError(errors[k]);
}

}  // namespace

void CResultFileCommit::RollBack(COutputFileSet* present) {
  for (const auto& file : files_) {
    if (file->renamed) plx_io::RemovePartialFile(file->target);
    else file->replacement.Discard();
  }
  files_.clear();
  for (const auto& folder : folders_) {
    std::error_code ec;
    fs::remove_all(folder->renamed ? plx_io::FsPath(folder->target) : folder->fresh, ec);
  }
  folders_.clear();
  open_ = false;
  // Another save's files moved aside at the commit go back first: they were
  // under the names last, before the earlier results this save moved aside.
  if (present) RevertLogged(*present);
  if (moved_aside_) RevertLogged(*moved_aside_);
}

std::wstring CResultFileCommit::Folder() const { return ParentPathText(NormalizeSeparators(base_)); }

}  // namespace plx
