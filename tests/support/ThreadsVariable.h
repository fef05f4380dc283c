#pragma once
// Sets the environment variable PLX_THREADS (the thread count of a run) for
// the life of the object, and puts its former value back afterwards.

#include <cstdlib>
#include <string>

namespace plxtest {

class ThreadsVariable {
 public:
  // A null value unsets the variable.
  explicit ThreadsVariable(const char* value) {
    if (const char* old = std::getenv("PLX_THREADS")) old_ = old, hadOld_ = true;
    if (value)
      setenv("PLX_THREADS", value, 1);
    else
      unsetenv("PLX_THREADS");
  }
  ~ThreadsVariable() {
    if (hadOld_)
      setenv("PLX_THREADS", old_.c_str(), 1);
    else
      unsetenv("PLX_THREADS");
  }
  ThreadsVariable(const ThreadsVariable&) = delete;
  ThreadsVariable& operator=(const ThreadsVariable&) = delete;

 private:
  std::string old_;
  bool hadOld_ = false;
};

}  // namespace plxtest
