#include "core/TempGridName.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/FilePath.h"
#include "core/IIO_Services.h"

namespace plx {

namespace {

const char kTempPrefix[] = "~pid_tmp";
const char kTempSuffix[] = "v";

}  // namespace

std::wstring ClaimTempGridName(IIO_Services& io, const std::wstring& folder, const ILayer_INFO<int>& info,
                               std::unique_ptr<TempFileHold>& hold) {
  std::wstring path;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    path = io.MakeUniqueFileName(folder, L"~pid_tmp%dv", &info);
    const std::filesystem::path file = plx_io::FsPath(path);
    hold = TempFileHold::Hold(file.parent_path(), TempFileNumber(file.filename().string(), kTempPrefix, kTempSuffix));
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    hold.reset();
    if (errno != EEXIST) break;
  }
  return path;
}

void RemoveUnheldTempGrids(const std::filesystem::path& folder) {
  RemoveUnheldTempFiles(folder, kTempPrefix, kTempSuffix);
}

}  // namespace plx
