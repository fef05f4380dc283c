#include "analysis/engines/kernels/CellOutputFolder.h"

#include <cwctype>
#include <filesystem>

#include "core/Format.h"
#include "core/PathText.h"
#include "core/FilePath.h"
#include "core/plx_exception.h"
#include "core/TextUtil.h"

namespace plx {

namespace fs = std::filesystem;

namespace {

std::wstring Lowered(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
  return text;
}

}  // namespace

std::unique_ptr<FreshOutputFolder> MakeCellOutputFolder(const std::wstring& inputPath, const std::wstring& pattern) {
  if (inputPath.empty()) throw plx_exception(L"IO error: ", L"cannot create empty base folder.");
  const std::wstring folder = ParentPathText(inputPath);
  const fs::path base = folder.empty() ? fs::path("_out") : plx_io::FsPath(folder) / "_out";
  std::error_code ec;
  fs::create_directory(base, ec);  // made by another run meanwhile is as good
  // The folders are named by the pattern's text before its number.
  const std::wstring stem = Lowered(pattern.substr(0, pattern.find(L'%')));
  FreshOutputFolder::RemoveUnfinished(base, plx_io::FsPath(stem).string());
  for (int n = 1; n <= 10000; ++n) {
    // Only the number is formatted: a percent sign in the input's folder is
    // part of a name, not a directive.
    const fs::path candidate = base / plx_io::FsPath(Lowered(FormatText(pattern, n)));
    if (fs::exists(fs::symlink_status(candidate, ec))) continue;
    // The folder's creation is the claim: when another run made it first,
    // the next number is tried.
    if (auto made = FreshOutputFolder::Make(candidate, ec)) return made;
    if (ec != std::errc::file_exists) break;
  }
  throw plx_exception(L"Filesystem error: ", L"cannot create output folder");
}

}  // namespace plx
