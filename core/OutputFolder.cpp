#include "core/OutputFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/FilePath.h"
#include "core/PathText.h"
#include "core/TextUtil.h"

namespace plx {

std::wstring OutputFolderOf(const std::wstring& base) {
  if (FileNameStart(base) == 0) return L".";
  std::wstring folder = ParentPathText(base);
  std::replace(folder.begin(), folder.end(), L'\\', L'/');
  return folder;
}

std::wstring WhyFolderCannotBeWritten(const std::wstring& folder) {
  if (plx_io::HoldsNul(folder)) return L"does not exist";
  const std::filesystem::path path = plx_io::FsPath(folder);
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) return L"does not exist";
  if (ec) return L"cannot be written (" + WidenString(ec.message()) + L")";
  if (!std::filesystem::is_directory(status)) return L"is not a folder";
  // The effective ids decide, as they do when the files are created.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return L"cannot be written (" + WidenString(std::error_code(errno, std::generic_category()).message()) + L")";
  return std::wstring();
}

}  // namespace plx
