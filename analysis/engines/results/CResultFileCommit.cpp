#include "analysis/engines/results/CResultFileCommit.h"

#include <unistd.h>

#include "core/FilePath.h"
#include "core/FileReplacement.h"
#include "core/Format.h"
#include "core/ILog.h"
#include "core/TextUtil.h"
#include "files/COutputFileSet.h"

namespace plx {

struct CResultFileCommit::File {
  std::shared_ptr<std::wofstream> CResultStreamSet::*stream;
  std::wstring target;
  FileReplacement replacement;
  bool renamed = false;
};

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

bool CResultFileCommit::OpenLevels(const COutputFileSet& names, bool cell, bool patch, bool cls, bool land,
                                   bool adjacency) {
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
  for (auto it = files_.begin(); whole && it != files_.end(); ++it) {
    File& file = **it;
    file.renamed = PutInPlace(file);
    if (!file.renamed) {
      LogError(L"Result file could not be put in place: " + file.target);
      whole = false;
    }
  }
  if (!whole) {
    RollBack();
    return false;
  }
  files_.clear();
  displaced_.clear();
  open_ = false;
  return true;
}

bool CResultFileCommit::PutInPlace(File& file) {
  // The earlier results were moved aside before the files were written; a
  // file under the name now was put there by another save of the same base
  // meanwhile. It is moved aside as well, never replaced.
  for (int attempt = 0; attempt < kPlaceAttempts; ++attempt) {
    const FileReplacement::Placement placed = file.replacement.CommitIfAbsent();
    if (placed == FileReplacement::Placement::kPlaced) return true;
    if (placed == FileReplacement::Placement::kFailed) return false;
    std::wstring backup;
    const BackupResult moved = MoveAsideToBackup(file.target, backup);
    if (moved == BackupResult::kMoved) {
      displaced_.push_back({file.target, backup});
      Log(LOG_WARNING,
          FormatText(L"Another save wrote '%s' meanwhile; its file was kept as '%s'.", file.target, backup));
    } else if (moved != BackupResult::kNothing) {
      break;
    }
  }
  file.replacement.Discard();
  return false;
}

void CResultFileCommit::Abandon() {
  for (const auto& file : files_) (streams_.*file->stream)->close();
  RollBack();
}

void CResultFileCommit::RollBack() {
  for (const auto& file : files_) {
    if (file->renamed) plx_io::RemovePartialFile(file->target);
    else file->replacement.Discard();
  }
  files_.clear();
  open_ = false;
  // Files of other saves moved aside at the commit go back under their names.
  for (auto it = displaced_.rbegin(); it != displaced_.rend(); ++it) {
    std::error_code ec;
    if (!plx_io::RenameNoReplace(plx_io::FsPath(it->backup), plx_io::FsPath(it->target), ec))
      LogError(FormatText(L"Unexpected error while reverting file backup '%s' -> %s. Please check folder permissions.",
                          it->backup, it->target));
  }
  displaced_.clear();
  if (!moved_aside_) return;
  const std::size_t known = moved_aside_->GetErrors().size();
  moved_aside_->RevertBackups();
  const std::vector<std::wstring>& errors = moved_aside_->GetErrors();
  for (std::size_t k = known; k < errors.size(); ++k) LogError(errors[k]);
}

}  // namespace plx
