/*
 * Turns an output base into the place its files go and tells in words why a folder cannot take
 * them. A base that does not start with "/" is joined to the folder of the stored model file, or
 * to the home folder when none is stored or its path cannot be made absolute. SetOutputModelFile
 * therefore has to run before ResolveOutputBase for the model's folder to count.
 */
#include "core/OutputFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/FilePath.h"
#include "core/PathText.h"
#include "core/TextUtil.h"

namespace plx {

namespace {

std::wstring& OutputModelFile() {
  static std::wstring file;
  return file;
}

std::wstring HomeFolder() {
  // An empty HOME counts as unset, and the password entry of the effective user is asked next.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return WidenString(home);
  if (const passwd* user = ::getpwuid(::geteuid()); user != nullptr && user->pw_dir != nullptr)
    return WidenString(user->pw_dir);
  return L"/";
}

// The folder bare bases are resolved against, absolute.
std::wstring BareBaseFolder() {
  const std::wstring& model = OutputModelFile();
  if (model.empty()) return HomeFolder();
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::absolute(plx_io::FsPath(model), ec);
  if (ec) return HomeFolder();
  return file.parent_path().wstring();
}

}  // namespace

void SetOutputModelFile(const std::wstring& modelFile) { OutputModelFile() = modelFile; }

std::wstring ResolveOutputBase(const std::wstring& base) {
  if (base.empty() || base.front() == L'/') return base;
  std::wstring folder = BareBaseFolder();
  // The home folder may be "/" itself, which must give "/out" for the base "out", not "//out".
  if (folder.empty() || folder.back() != L'/') folder += L'/';
  return folder + base;
}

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
  // Tested before ec, since status may set ec for a missing path too, which would then be reported
  // as "cannot be written".
  if (status.type() == std::filesystem::file_type::not_found) return L"does not exist";
  if (ec) return L"cannot be written (" + WidenString(ec.message()) + L")";
  if (!std::filesystem::is_directory(status)) return L"is not a folder";
  // The effective ids decide, as they do when the files are created.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return L"cannot be written (" + WidenString(std::error_code(errno, std::generic_category()).message()) + L")";
  return std::wstring();
}

}  // namespace plx
