#include "core/NumberedGridName.h"

#include <fcntl.h>
#include <unistd.h>

#include <boost/format.hpp>
#include <cctype>
#include <cerrno>
#include <filesystem>

#include "core/FilePath.h"
#include "core/IIO_Services.h"
#include "core/SaveTurn.h"
#include "core/TextUtil.h"

namespace plx {

namespace {

constexpr int kMaxNumber = 1000;

// Makes the file, never over an entry; errno tells why not.
bool MakeEmpty(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace

std::wstring ClaimNumberedGridName(IIO_Services& io, const std::wstring& folder, const std::wstring& pattern,
                                   const ILayer_INFO<int>& info, std::unique_ptr<TempFileHold>& hold, bool& made) {
  hold.reset();
  made = false;
  // The folder and the format's extension, as the services name a grid there.
  const std::wstring first = io.MakeUniqueFileName(folder, pattern, &info);
  const std::size_t directive = pattern.find(L'%');
  const std::size_t directiveEnd = pattern.find(L'd', directive);
  if (directive == std::wstring::npos || directiveEnd == std::wstring::npos) return first;
  const std::string prefix = NarrowString(pattern.substr(0, directive));
  const std::string suffix = NarrowString(pattern.substr(directiveEnd + 1));
  const std::filesystem::path firstFile = plx_io::FsPath(first);
  const std::string firstName = firstFile.filename().string();
  const long long firstNumber = TempFileNumber(firstName, prefix, suffix);
  if (firstNumber < 0) return first;
  std::size_t digitsEnd = prefix.size();
  while (digitsEnd < firstName.size() && std::isdigit(static_cast<unsigned char>(firstName[digitsEnd]))) ++digitsEnd;
  const std::string extension = firstName.substr(digitsEnd + suffix.size());
  const std::filesystem::path dir = firstFile.parent_path();

  // The name the services judged free, as a run alone in the folder takes
  // it; then, should another run have claimed it, the next names that no
  // run has claimed and no file of any form carries. Claims are made at the
  // folder's turn, which clears the claims of runs killed outright first.
  const SaveTurn turn(dir);
  for (long long n = firstNumber; n < firstNumber + kMaxNumber; ++n) {
    const std::filesystem::path file =
        n == firstNumber ? firstFile : dir / (NarrowString((boost::wformat(pattern) % n).str()) + extension);
    bool unusable = false;
    hold = TempFileHold::Claim(dir, file.filename().string().substr(0, file.filename().string().size() -
                                                                           extension.size()),
                               unusable);
    if (unusable) break;
    if (!hold) continue;
    std::error_code ec;
    bool taken = false;
    if (n != firstNumber) {
      for (const std::filesystem::path& entry : plx_io::FilesStartingWith(dir, prefix, ec))
        taken = taken || TempFileNumber(entry.filename().string(), prefix, suffix) == n;
    }
    made = !ec && !taken && MakeEmpty(file);
    const int error = errno;
    if (made) {
      hold->Note(file);
      return n == firstNumber ? first : WidenString(file.u8string());
    }
    hold.reset();
    if (ec || (!taken && error != EEXIST)) return first;
  }
  hold.reset();
  std::wstring path = first;
  for (int attempt = 0; attempt < kMaxNumber; ++attempt) {
    path = io.MakeUniqueFileName(folder, pattern, &info);
    made = MakeEmpty(plx_io::FsPath(path));
    if (made || errno != EEXIST) break;
  }
  return path;
}

}  // namespace plx
