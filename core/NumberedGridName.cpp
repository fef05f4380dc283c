#include "core/NumberedGridName.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <boost/format.hpp>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <unordered_set>

#include "core/FilePath.h"
#include "core/IIO_Services.h"
#include "core/SaveTurn.h"
#include "core/TextUtil.h"

namespace plx {

namespace {

namespace fs = std::filesystem;

constexpr int kMaxNumber = 1000;

// Makes the file, never over an entry; errno tells why not.
bool MakeEmpty(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// Where the services put a grid of a format for a folder and a pattern, and
// the format's extension.
struct Naming {
  fs::path dir;
  std::string extension;
};

// The namings this process learned, by folder, pattern and format: the
// services find them by looking at every number from 1, which a long batch
// holds ever more of, so they are asked once.
struct Namings {
  std::mutex mutex;
  std::map<std::tuple<std::wstring, std::wstring, std::wstring>, Naming> known;
};

Namings& ProcessNamings() {
  static Namings namings;
  return namings;
}

// The numbers `prefix`<n>`suffix` names of `dir` carry, whatever their form,
// in one pass over the folder. False when it cannot be read.
bool CarriedNumbers(const fs::path& dir, const std::string& prefix, const std::string& suffix,
                    std::unordered_set<long long>& numbers) {
  return !plx_io::ForEachName(dir, [&](const char* name, ino_t) {
    const long long n = TempFileNumber(name, prefix, suffix);
    if (n >= 0) numbers.insert(n);
  });
}

}  // namespace

std::wstring ClaimNumberedGridName(IIO_Services& io, const std::wstring& folder, const std::wstring& pattern,
                                   const ILayer_INFO<int>& info, std::unique_ptr<TempFileHold>& hold, bool& made) {
  hold.reset();
  made = false;
  const std::size_t directive = pattern.find(L'%');
  const std::size_t directiveEnd = pattern.find(L'd', directive);
  if (directive == std::wstring::npos || directiveEnd == std::wstring::npos)
    return io.MakeUniqueFileName(folder, pattern, &info);
  const std::string prefix = NarrowString(pattern.substr(0, directive));
  const std::string suffix = NarrowString(pattern.substr(directiveEnd + 1));

  // The first time: the folder and the format's extension as the services
  // name a grid there, and the name they judged free, as a run alone in the
  // folder takes it. Later, every number is judged here.
  const auto key = std::make_tuple(folder, pattern, std::wstring(info.GetDriverId()));
  std::optional<Naming> naming;
  {
    Namings& namings = ProcessNamings();
    const std::lock_guard<std::mutex> lock(namings.mutex);
    const auto found = namings.known.find(key);
    if (found != namings.known.end()) naming = found->second;
  }
  std::wstring first;
  long long firstNumber = 1;
  if (!naming) {
    first = io.MakeUniqueFileName(folder, pattern, &info);
    const fs::path firstFile = plx_io::FsPath(first);
    const std::string firstName = firstFile.filename().string();
    firstNumber = TempFileNumber(firstName, prefix, suffix);
    if (firstNumber < 0) return first;
    std::size_t digitsEnd = prefix.size();
    while (digitsEnd < firstName.size() && std::isdigit(static_cast<unsigned char>(firstName[digitsEnd])))
      ++digitsEnd;
    naming = Naming{firstFile.parent_path(), firstName.substr(digitsEnd + suffix.size())};
    Namings& namings = ProcessNamings();
    const std::lock_guard<std::mutex> lock(namings.mutex);
    namings.known.emplace(key, *naming);
  }
  const fs::path& dir = naming->dir;
  const std::string& extension = naming->extension;
  const auto nameOf = [&](long long n) { return NarrowString((boost::wformat(pattern) % n).str()); };

  // The name the services judged free, as a run alone in the folder takes
  // it; then, should another run have claimed it, the next names that no run
  // has claimed and whose number no file of any form carries (the folder
  // looked at once). Claims are made at the folder's turn, which clears the
  // claims of runs killed outright first.
  // Only the numbers tried count toward the limit, not those a file carries:
  // a long batch's grids carry thousands of numbers of the folder, and every
  // grid after them must still be claimed (an unclaimed grid of a killed run
  // is one no later run may remove).
  const SaveTurn turn(dir);
  std::optional<std::unordered_set<long long>> carried;
  int tried = 0;
  for (long long n = firstNumber; tried < kMaxNumber; ++n) {
    // The services' own judgement lets a grid of another format carry the
    // number (tiles00001.asc beside a new tiles00001.tif).
    const bool judgedHere = first.empty() || n != firstNumber;
    if (judgedHere) {
      if (!carried) {
        carried.emplace();
        if (!CarriedNumbers(dir, prefix, suffix, *carried)) break;
      }
      if (carried->count(n) != 0) continue;
    }
    ++tried;
    const std::string name = nameOf(n);
    const fs::path file = dir / (name + extension);
    bool unusable = false;
    hold = TempFileHold::Claim(dir, name, unusable);
    if (unusable) break;
    if (!hold) continue;
    made = MakeEmpty(file);
    const int error = errno;
    if (made) {
      hold->Note(file);
      return !first.empty() && n == firstNumber ? first : WidenString(file.u8string());
    }
    hold.reset();
    if (error != EEXIST) return first.empty() ? WidenString(file.u8string()) : first;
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
