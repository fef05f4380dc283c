#pragma once
// A way to make a save fail part-way, as on a full disk.

#include <sys/resource.h>

#include <csignal>

namespace plxtest {

// While it lives, no file of this process can grow beyond `bytes`: a write
// past the limit fails part-way (EFBIG), as on a full disk, also for root.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);  // the error instead of the signal
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool active() const { return set_; }

 private:
  rlimit old_{};
  void (*previous_)(int) = SIG_DFL;
  bool set_ = false;
};

}  // namespace plxtest
