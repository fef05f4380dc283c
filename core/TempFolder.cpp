/*
 * Picks the folder for temporary files by testing the one TMPDIR names and then the system's, and
 * words the messages for the log and for a refusal. The environment is read anew on each call,
 * while the system folder is shared state that a mutex guards.
 */
#include "core/TempFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "core/Format.h"
#include "core/TextUtil.h"

namespace plx {

namespace fs = std::filesystem;

namespace {

struct SystemFolder {
  std::mutex mutex;
  fs::path path;
};

SystemFolder& TheSystemFolder() {
  static SystemFolder folder;
  return folder;
}

// A folder this process can make files in.
bool Writable(const fs::path& folder) {
  std::error_code ec;
  // Making a file in a folder takes search permission as well as write permission, hence both
  // flags. access() judges by the real user ID, not the effective one.
  return !folder.empty() && fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::wstring Text(const fs::path& path) { return WidenString(path.u8string()); }

}  // namespace

fs::path SystemTempFolder() {
  SystemFolder& system = TheSystemFolder();
  const std::lock_guard<std::mutex> lock(system.mutex);
  return system.path.empty() ? fs::path("/tmp") : system.path;
}

void SetSystemTempFolder(const fs::path& folder) {
  SystemFolder& system = TheSystemFolder();
  const std::lock_guard<std::mutex> lock(system.mutex);
  system.path = folder;
}

std::optional<fs::path> ChooseTempFolder(std::wstring& passedOver) {
  passedOver.clear();
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir && *tmpdir) {
    const fs::path named(tmpdir);
    if (Writable(named)) return named;
  }
  const fs::path system = SystemTempFolder();
  // passedOver is still empty on this return; it is filled only once the system's folder has
  // proved writable, so it never announces a folder that cannot be used.
  if (!Writable(system)) return std::nullopt;
  if (tmpdir && *tmpdir)
    passedOver = FormatText(L"TMPDIR names %s, which is no folder this program can write: temporary files go to %s.",
                            WidenString(tmpdir), Text(system));
  return system;
}

std::wstring NoTempFolderText() {
  const char* tmpdir = std::getenv("TMPDIR");
  const std::wstring named = tmpdir && *tmpdir ? FormatText(L"TMPDIR names %s", WidenString(tmpdir))
                                               : std::wstring(L"TMPDIR is not set");
  return FormatText(L"No folder for temporary files can be written: %s, and the system's temporary folder %s cannot "
                    L"be written either. Set TMPDIR to a folder this program can write.",
                    named, Text(SystemTempFolder()));
}

}  // namespace plx
