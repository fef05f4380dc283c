#pragma once
// A hold on a number of a folder's temporary files as another process would
// take it: a lock on the number's byte of the user's lock file in the folder
// ("~plx_holds_" and the user's number), through a descriptor of its own.
// The locks of one descriptor never conflict with each other; those of two
// conflict as those of two processes do.

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace plxtest {

class OtherProcessHold {
 public:
  // Opens (makes) the folder's lock file; holds nothing yet.
  explicit OtherProcessHold(const std::filesystem::path& folder)
      : path_(folder / ("~plx_holds_" + std::to_string(::geteuid()))),
        fd_(::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {}
  ~OtherProcessHold() { Close(); }
  OtherProcessHold(const OtherProcessHold&) = delete;
  OtherProcessHold& operator=(const OtherProcessHold&) = delete;

  // Holds number n as a run's temporary file does (a shared lock, not
  // waiting); false when a process holds it alone, or the file did not open.
  bool Hold(long long n) {
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(n);
    lock.l_len = 1;
    return fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLK, &lock) == 0;
  }
  // Lets every number go, as a process that ends.
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  const std::filesystem::path& LockFile() const { return path_; }

 private:
  std::filesystem::path path_;
  int fd_;
};

}  // namespace plxtest
