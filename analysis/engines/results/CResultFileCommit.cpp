#include "analysis/engines/results/CResultFileCommit.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <new>

#include "analysis/engines/results/CPathMaker.h"
#include "core/EntryIdentity.h"
#include "core/FilePath.h"
#include "core/FileSetTransaction.h"
#include "core/Format.h"
#include "core/ILog.h"
#include "core/SaveTurn.h"
#include "core/TextUtil.h"
#include "files/COutputFileSet.h"

namespace plx {

namespace fs = std::filesystem;

namespace {

// Puts the file (or, with `folder`, the folder's file system) on disk; the
// system's error when that fails.
std::error_code SyncEntry(const fs::path& path, bool folder) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  if (fd < 0) return std::error_code(errno, std::generic_category());
  std::error_code error;
  if ((folder ? ::syncfs(fd) : ::fsync(fd)) != 0) error = std::error_code(errno, std::generic_category());
  if (::close(fd) != 0 && !error) error = std::error_code(errno, std::generic_category());
  return error;
}

// "/out/walk9.*_bk2" for the name "/out/walk9.land" moved to
// "/out/walk9.land_bk2": the names of a set moved aside under one number.
std::wstring MovedAsidePattern(const std::wstring& name, const std::wstring& backup) {
  if (backup.compare(0, name.size(), name) != 0) return backup;
  return ReplaceExtensionText(name, L"*") + backup.substr(name.size());
}

}  // namespace

CResultFileCommit::CResultFileCommit(const COutputFileSet* earlier) {
  for (auto* s : {&streams_.adjacency, &streams_.cell, &streams_.patch, &streams_.classes, &streams_.landscape})
    *s = std::make_shared<std::wofstream>();
  if (!earlier) return;
  for (int entry = 0; entry < COutputFileSet::ENTRY_COUNT; ++entry) {
    const fs::path name = plx_io::FsPath(earlier->GetName(entry));
    if (const std::optional<EntryIdentity> id = IdentityOf(name)) earlier_[name.filename().string()] = *id;
  }
}

CResultFileCommit::~CResultFileCommit() {
  if (open_) Abandon();
}

bool CResultFileCommit::Begin() {
  if (set_) return set_->Begun();
  const fs::path folder = plx_io::FsPath(Folder());
  const std::wstring named = FileNameText(ReplaceExtensionText(NormalizeSeparators(base_), L"x"));
  set_ = std::make_unique<FileSetTransaction>(folder, NarrowString(named.substr(0, named.size() - 2)));
  const SaveTurn clearing(set_->Handle());
  return set_->Begin();
}

bool CResultFileCommit::RestOf(const std::wstring& target, std::string& rest) const {
  const std::string name = NarrowString(FileNameText(target));
  const std::string& base = set_->Base();
  if (ParentPathText(NormalizeSeparators(target)) != Folder() || name.compare(0, base.size(), base) != 0) return false;
  rest = name.substr(base.size());
  return true;
}

bool CResultFileCommit::Open(std::shared_ptr<std::wofstream> CResultStreamSet::*stream, const std::wstring& target) {
  open_ = true;
  File file{stream, target, std::string()};
  // A folder or a device under a text file's name is no earlier result file.
  std::error_code look;
  const fs::file_type type = fs::symlink_status(plx_io::FsPath(target), look).type();
  const bool usable =
      type == fs::file_type::not_found || type == fs::file_type::regular || type == fs::file_type::symlink;
  // The fresh file is made (never one that exists) and closed again, to be
  // opened as the wide stream the writers take.
  const int fd =
      usable && !target.empty() && Begin() && RestOf(target, file.rest) ? set_->CreateFresh(file.rest) : -1;
  if (fd >= 0) {
    ::close(fd);
    streams_.*stream = OpenResultFile(WidenString(set_->FreshPath(file.rest).u8string()));
    files_.push_back(file);
  }
  const bool opened = fd >= 0 && (streams_.*stream)->is_open() && !(streams_.*stream)->fail();
  if (!opened) LogError(L"Cannot create file: " + target);
  return opened;
}

std::wstring CResultFileCommit::OpenFolder(const std::wstring& target) {
  open_ = true;
  // A folder may be all a save makes: its name is then the base's.
  if (base_.empty()) base_ = target.substr(0, target.size() - ExtensionText(target).size());
  File folder{nullptr, target, std::string()};
  if (!Begin() || !RestOf(target, folder.rest) || !set_->CreateFreshFolder(folder.rest)) return std::wstring();
  folders_.push_back(folder);
  return WidenString(set_->FreshPath(folder.rest).u8string());
}

bool CResultFileCommit::DropFolder(const std::wstring& target) {
  for (auto it = folders_.begin(); it != folders_.end(); ++it) {
    if (it->target != target) continue;
    if (!set_->DropFresh(it->rest)) return false;
    folders_.erase(it);
    return true;
  }
  return true;
}

void CResultFileCommit::NoteComingInFolder(const std::wstring& target, const std::vector<std::wstring>& files) {
  for (const File& folder : folders_) {
    if (folder.target != target) continue;
    std::vector<std::string> names;
    for (const std::wstring& file : files) names.push_back(NarrowString(FileNameText(file)));
    set_->NoteComingInside(folder.rest, names);
  }
}

void CResultFileCommit::NoteInFolder(const std::wstring& target, const std::vector<std::wstring>& files) {
  for (const File& folder : folders_) {
    if (folder.target != target) continue;
    std::vector<std::string> names;
    for (const std::wstring& file : files) names.push_back(NarrowString(FileNameText(file)));
    set_->NoteInside(folder.rest, names);
  }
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

bool CResultFileCommit::OpenSampleTable(const COutputFileSet& names) {
  if (base_.empty()) base_ = names.GetBasePath();
  const bool opened = Open(&CResultStreamSet::samples, names.GetSampleFile());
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
  for (const File& file : files_) {
    std::wofstream& stream = *(streams_.*file.stream);
    stream.close();  // the last of the text goes out here
    if (stream.fail()) {
      LogError(L"Result file could not be written completely: " + file.target);
      whole = false;
    }
  }
  // A save of no file still moves another save's files aside at its turn.
  if (whole && !Begin()) {
    LogError(L"Result file could not be put in place: " + base_);
    whole = false;
  }
  // Each file recorded as written, all before the first flush, for the next
  // save to remove after a kill.
  for (auto it = files_.begin(); whole && it != files_.end(); ++it) {
    if (set_->NoteFresh(it->rest)) continue;
    LogError(L"Result file could not be put in place: " + it->target);
    whole = false;
  }
  // On disk before the turn at the names, which stays short.
  for (const std::vector<File>* entries : {&files_, &folders_}) {
    for (auto it = entries->begin(); whole && it != entries->end(); ++it) {
      const std::error_code error = SyncEntry(set_->FreshPath(it->rest), entries == &folders_);
      if (!error) continue;
      LogError(FormatText(L"%s could not be put on disk: %s", it->target, WidenString(error.message())));
      whole = false;
    }
  }
  if (!whole) {
    RollBack();
    return false;
  }
  const SaveTurn turn(set_->Handle());
  COutputFileSet present(base_);
  if (!PlaceAll(present, turn)) {
    RollBack();
    return false;
  }
  try {
    for (int entry = 0; entry < COutputFileSet::ENTRY_COUNT; ++entry) {
      const std::wstring backup = present.GetBackupName(entry);
      if (backup.empty()) continue;
      if (moved_aside_.empty()) moved_aside_ = MovedAsidePattern(present.GetName(entry), backup);
      // The earlier result the save began over moves aside without a word.
      const auto seen = earlier_.find(plx_io::FsPath(present.GetName(entry)).filename().string());
      if (seen != earlier_.end() && IsEntry(plx_io::FsPath(backup), seen->second)) continue;
      Log(LOG_WARNING, FormatText(L"Another save wrote '%s' meanwhile; its file was kept as '%s'.",
                                  present.GetName(entry), backup));
    }
  } catch (const std::bad_alloc&) {
    // The files are in place: a note that finds no memory does not undo them.
  }
  files_.clear();
  folders_.clear();
  set_.reset();
  open_ = false;
  return true;
}

bool CResultFileCommit::PlaceAll(COutputFileSet& present, const SaveTurn& turn) {
  // The files under the names now (the earlier results, and any another save
  // put there meanwhile) move aside as one set, never replaced, in the
  // transaction that places this save's files.
  if (!present.PlanMoveAside(*set_)) {
    for (const std::wstring& error : present.GetErrors()) LogError(error);
    return false;
  }
  for (const std::vector<File>* entries : {&files_, &folders_})
    for (const File& file : *entries) set_->Place(file.rest);
  set_->SetMain(COutputFileSet::MainRests());
  if (set_->Commit(turn)) return true;
  // The transaction said why: its folder could not be put on disk.
  if (set_->FlushFailed()) return false;
  std::wstring failed = JoinPathText(Folder(), WidenString(set_->FailedName()));
  for (const std::vector<File>* entries : {&files_, &folders_})
    for (const File& file : *entries)
      if (set_->FreshPath(file.rest).filename() == set_->FailedName()) failed = file.target;
  LogError(L"Result file could not be put in place: " + failed);
  return false;
}

void CResultFileCommit::Abandon() {
  for (const File& file : files_) (streams_.*file.stream)->close();
  RollBack();
}

void CResultFileCommit::RollBack() {
  set_.reset();  // every fresh file and folder of the save goes with it
  files_.clear();
  folders_.clear();
  open_ = false;
}

std::wstring CResultFileCommit::Folder() const { return ParentPathText(NormalizeSeparators(base_)); }

}  // namespace plx
