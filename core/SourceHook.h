#pragma once
// A source of system figures that tests install in place of the system's own
// (the memory figures, the address space), so that a plan can be made from
// figures of their choosing. Installing is not for use while a run reads.

#include <functional>
#include <mutex>
#include <utility>

namespace plx {

template <class Figures>
class SourceHook {
 public:
  using Source = std::function<Figures()>;

  // Installs `source` (an empty one: none) and returns the one it replaces.
  Source Swap(Source source) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::swap(source_, source);
    return source;
  }
  // The installed source's figures in `figures`; false, `figures` unchanged,
  // when none is installed.
  bool Read(Figures& figures) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!source_) return false;
    figures = source_();
    return true;
  }

 private:
  std::mutex mutex_;
  Source source_;
};

}  // namespace plx
