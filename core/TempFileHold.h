#pragma once
// Numbered temporary files in a folder that many processes share (the
// temporary patch-ID grids "~pid_tmp<n>v" in the system's temporary folder),
// which a process killed outright (the OOM killer, kill -9) could never
// remove, and which would stay for good.
//
// A process holds the number of each such file it uses while it uses it: a
// shared lock on byte n of a lock file of its user in that folder ("~plx_holds"
// and the user's number), one descriptor per folder whatever the number of
// files, and the system drops the locks of a process that dies. A sweep
// removes the files whose number nobody holds; it takes the number's byte
// exclusively while it does, so a process that holds the number first never
// loses its file, and one that comes to hold it waits for the sweep.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plx {

class TempFileHold {
 public:
  // Holds number n of `folder` for this process (also when it holds it
  // already for another file); waits while a sweep of n runs. Null when the
  // folder's lock file cannot be used (a folder without write permission, a
  // lock file of another user, a file system without locks): no sweep of
  // any process removes files there then either.
  static std::unique_ptr<TempFileHold> Hold(const std::filesystem::path& folder, long long n);
  // Holds number n of `folder` for this process alone, when no process (this
  // one included) holds it; waits for nothing. What a name's presence cannot
  // tell: a file that is replaced leaves its name free for a moment, and
  // another run must not take its number then. Null when n is held, and
  // `unusable` set when it is null because the folder's lock file cannot be
  // used (as for Hold).
  static std::unique_ptr<TempFileHold> Claim(const std::filesystem::path& folder, long long n, bool& unusable);
  ~TempFileHold();
  TempFileHold(const TempFileHold&) = delete;
  TempFileHold& operator=(const TempFileHold&) = delete;

  long long Number() const { return n_; }

 private:
  TempFileHold(std::filesystem::path lockFile, long long n) : lock_file_(std::move(lockFile)), n_(n) {}
  std::filesystem::path lock_file_;
  long long n_;
};

// Removes the regular files of this user in `folder` named `prefix`, a number,
// `suffix`, and then nothing or a full stop and more ("~pid_tmp3v.asc",
// "~pid_tmp3v.prj" for "~pid_tmp" and "v"), whose number no process holds.
// Errors are passed over: what cannot be removed stays.
void RemoveUnheldTempFiles(const std::filesystem::path& folder, const std::string& prefix, const std::string& suffix);

// The number of such a file name, or -1 when the name has another form.
long long TempFileNumber(const std::string& name, const std::string& prefix, const std::string& suffix);

// The general sweep: for each number that `numberOf` reads from the names of
// entries of `folder` (-1: a name of no number) and that no process holds,
// calls `clear` with the number and those entries, while holding the number
// exclusively (a process that comes to hold it meanwhile waits). A number the
// sweep cannot take (held, or a lock file it cannot use) is passed over,
// unless `waitFor` says of its entries that their holder is on its way out:
// the sweep then waits until the number is let go.
void ForEachUnheldNumber(const std::filesystem::path& folder, const std::function<long long(const std::string&)>& numberOf,
                         const std::function<void(long long, const std::vector<std::filesystem::path>&)>& clear,
                         const std::function<bool(const std::vector<std::filesystem::path>&)>& waitFor = nullptr);

}  // namespace plx
