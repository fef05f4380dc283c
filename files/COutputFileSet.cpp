#include "files/COutputFileSet.h"

#include <filesystem>
#include <system_error>

#include "core/FilePath.h"
#include "core/Format.h"
#include "core/OutputFolder.h"
#include "core/PathText.h"
#include "core/TextUtil.h"

namespace fs = std::filesystem;

namespace {

const wchar_t* const kExtensions[COutputFileSet::ENTRY_COUNT] = {L"cell", L"patch", L"class",
                                                                  L"land", L"pid",   L"adj"};
constexpr int kMaxBackups = 1000;

// Position of the "." that starts the extension of the last element, or npos.
std::size_t ExtensionDot(const std::wstring& path) {
  const std::size_t start = FileNameStart(path);
  const std::wstring name = path.substr(start);
  if (name == L"." || name == L"..") return std::wstring::npos;
  const std::size_t dot = name.rfind(L'.');
  if (dot == std::wstring::npos || dot == 0) return std::wstring::npos;
  return start + dot;
}

}  // namespace

std::wstring NormalizeSeparators(const std::wstring& path) {
  std::wstring out = path;
  for (auto& c : out) {
    if (c == L'\\') c = L'/';
  }
  return out;
}

std::wstring ExtensionText(const std::wstring& path) {
  const std::size_t dot = ExtensionDot(path);
  return dot == std::wstring::npos ? std::wstring() : path.substr(dot);
}

std::wstring ReplaceExtensionText(const std::wstring& path, const std::wstring& extension) {
  const std::size_t dot = ExtensionDot(path);
  const std::wstring stem = dot == std::wstring::npos ? path : path.substr(0, dot);
  return stem + L"." + extension;
}

bool PathExists(const std::wstring& path) {
  if (path.empty()) return false;
  // Throws on any error other than absence (a denied search permission, say).
  return fs::symlink_status(plx_io::FsPath(path)).type() != fs::file_type::not_found;
}

std::wstring StripResultExtension(const std::wstring& path) {
  std::wstring out = path;
  for (const wchar_t* ext : {L".cell", L".patch", L".class", L".land", L".adj"}) {
    const std::wstring suffix(ext);
    if (EndsWith(out, suffix)) out.erase(out.size() - suffix.size());
  }
  return out;
}

COutputFileSet::COutputFileSet(const std::wstring& basePath)
    : base_path_(StripResultExtension(NormalizeSeparators(basePath))) {
  // A bare name is a file of the current folder.
  const std::wstring folder = plx::OutputFolderOf(base_path_);
  bool folderExists = false;
  try {
    folderExists = PathExists(folder);
  } catch (const fs::filesystem_error&) {
    // A folder that cannot even be examined cannot hold the results either.
  }
  if (folderExists) {
    for (int i = 0; i < ENTRY_COUNT; ++i) entries_[i].name = ReplaceExtensionText(base_path_, kExtensions[i]);
  } else {
    errors_.push_back(plx::FormatText(L"'%s' must be an existing folder.", folder));
  }
}

bool COutputFileSet::BackupExisting() {
  if (!errors_.empty()) return false;
  for (int i = 0; i < ENTRY_COUNT; ++i) {
    bool exists = false;
    try {
      exists = PathExists(entries_[i].name);
    } catch (const fs::filesystem_error&) {
      // Unknown whether a file would be overwritten: do not write at all.
      errors_.push_back(plx::FormatText(
          L"Cannot create backup for file '%s' -> %s. Please check folder permissions.", entries_[i].name,
          entries_[i].name + L"_bk1"));
      RevertBackups();
      return false;
    }
    if (exists && !BackupFile(i)) {
      RevertBackups();
      return false;
    }
  }
  return true;
}

BackupResult MoveAsideToBackup(const std::wstring& path, std::wstring& backup) {
  backup.clear();
  for (int n = 1; n <= kMaxBackups; ++n) {
    backup = path + plx::FormatText(L"_bk%d", n);
    std::error_code ec;
    try {
      if (PathExists(backup)) continue;
    } catch (const fs::filesystem_error&) {
      // A candidate that cannot be examined (a name too long, say) cannot be
      // used; no move is attempted.
      return BackupResult::kFailed;
    }
    // The name is claimed by the move itself: a backup that another save
    // made under it meanwhile is never replaced.
    if (plx_io::RenameNoReplace(plx_io::FsPath(path), plx_io::FsPath(backup), ec)) return BackupResult::kMoved;
    if (ec == std::errc::file_exists) continue;
    // Another save moved the file aside first: nothing is left to keep.
    std::error_code gone;
    if (ec == std::errc::no_such_file_or_directory &&
        fs::symlink_status(plx_io::FsPath(path), gone).type() == fs::file_type::not_found) {
      backup.clear();
      return BackupResult::kNothing;
    }
    return BackupResult::kFailed;
  }
  return BackupResult::kTooMany;
}

bool COutputFileSet::BackupFile(int entry) {
  Item& item = entries_[entry];
  std::wstring candidate;
  const BackupResult result = MoveAsideToBackup(item.name, candidate);
  if (result == BackupResult::kTooMany) {
    errors_.push_back(plx::FormatText(L"Too many backups for file '%s'", item.name));
    return false;
  }
  if (result == BackupResult::kFailed) {
    errors_.push_back(plx::FormatText(
        L"Cannot create backup for file '%s' -> %s. Please check folder permissions.", item.name, candidate));
    RevertBackups();
    return false;
  }
  item.backup = candidate;
  return true;
}

void COutputFileSet::RevertBackups() {
  for (auto& item : entries_) {
    if (item.backup.empty() || !PathExists(item.backup)) continue;
    std::error_code ec;
    // A plain rename would silently replace a file created under the name
    // meanwhile.
    if (!plx_io::RenameNoReplace(plx_io::FsPath(item.backup), plx_io::FsPath(item.name), ec)) {
      errors_.push_back(plx::FormatText(
          L"Unexpected error while reverting file backup '%s' -> %s. Please check folder permissions.",
          item.backup, item.name));
      return;
    }
    item.backup.clear();
  }
}
