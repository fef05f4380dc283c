#include "core/TempGridName.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/FilePath.h"
#include "core/IIO_Services.h"
#include "core/TextUtil.h"

namespace plx {

namespace {

const char kTempPrefix[] = "~pid_tmp";
const char kTempSuffix[] = "v";
const wchar_t kTempPattern[] = L"~pid_tmp%dv";
constexpr int kMaxNumber = 1000;

}  // namespace

std::wstring ClaimTempGridName(IIO_Services& io, const std::wstring& folder, const ILayer_INFO<int>& info,
                               std::unique_ptr<TempFileHold>& hold) {
  // The folder and the format's extension, as the services name a grid there.
  const std::wstring first = io.MakeUniqueFileName(folder, kTempPattern, &info);
  const std::filesystem::path firstFile = plx_io::FsPath(first);
  const std::string firstName = firstFile.filename().string();
  const long long firstNumber = TempFileNumber(firstName, kTempPrefix, kTempSuffix);
  if (firstNumber < 0) return first;
  const std::size_t digits = firstName.find(kTempSuffix, sizeof kTempPrefix - 1);
  const std::string extension = firstName.substr(digits + sizeof kTempSuffix - 1);
  const std::filesystem::path dir = firstFile.parent_path();

  // A number is this run's once it holds it alone: the grid's save replaces
  // the file made here, and its name is free for a moment then, when a run
  // that judged by the names alone would take it as well.
  for (long long n = 1; n <= kMaxNumber; ++n) {
    bool unusable = false;
    hold = TempFileHold::Claim(dir, n, unusable);
    if (unusable) break;
    if (!hold) continue;
    // A file of the number left by a run that died since the sweep, or by
    // another user, is not ours to take.
    std::error_code ec;
    bool taken = false;
    for (const std::filesystem::path& entry : plx_io::FilesStartingWith(dir, kTempPrefix, ec))
      taken = taken || TempFileNumber(entry.filename().string(), kTempPrefix, kTempSuffix) == n;
    const std::filesystem::path file = dir / (kTempPrefix + std::to_string(n) + kTempSuffix + extension);
    const int fd = ec || taken ? -1 : ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    const int error = errno;
    if (fd >= 0) {
      ::close(fd);
      return WidenString(file.u8string());
    }
    hold.reset();
    if (ec || (!taken && error != EEXIST)) return first;
  }
  hold.reset();
  // Where numbers cannot be held, the file made under its name is all a run
  // has of its own.
  std::wstring path = first;
  for (int attempt = 0; attempt < kMaxNumber; ++attempt) {
    path = io.MakeUniqueFileName(folder, kTempPattern, &info);
    const int fd = ::open(plx_io::FsPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) break;
  }
  return path;
}

void RemoveUnheldTempGrids(const std::filesystem::path& folder) {
  RemoveUnheldTempFiles(folder, kTempPrefix, kTempSuffix);
}

}  // namespace plx
