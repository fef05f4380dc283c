#pragma once
// Helpers for the parameter set tests: a recording change tracker installed
// for the length of a test, a tracker that fails, and readers of the two kinds
// of thrown text.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/IChangeTracker.h"
#include "support/RecordingChangeTracker.h"

namespace plxtest {

// Installs a recording tracker and puts the previous one back at the end.
class TrackerScope {
 public:
  TrackerScope()
      : tracker_(std::make_shared<RecordingChangeTracker>()),
        previous_(plx::SetChangeTracker(tracker_)) {}
  ~TrackerScope() { plx::SetChangeTracker(previous_); }
  TrackerScope(const TrackerScope&) = delete;
  TrackerScope& operator=(const TrackerScope&) = delete;

  RecordingChangeTracker& operator*() const { return *tracker_; }
  RecordingChangeTracker* operator->() const { return tracker_.get(); }

 private:
  std::shared_ptr<RecordingChangeTracker> tracker_;
  std::shared_ptr<plx::IChangeTracker> previous_;
};

// A tracker whose every notification fails, as a broken document would.
class ThrowingChangeTracker : public plx::IChangeTracker {
 public:
  void NotifyChanged(bool) override { throw std::runtime_error("tracker failed"); }
  void Disable() override {}
  void Enable() override {}
};

// The bare narrow text that `call` throws; a failure when it throws nothing
// or something else.
inline std::string BareTextThrownBy(const std::function<void()>& call) {
  try {
    call();
  } catch (const char* text) {
    return text;
  } catch (...) {
    ADD_FAILURE() << "threw something other than a bare text";
    return "<other>";
  }
  ADD_FAILURE() << "threw nothing";
  return "<nothing>";
}

// The message of the std::runtime_error that `call` throws.
inline std::string RuntimeErrorThrownBy(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::runtime_error& error) {
    return error.what();
  } catch (...) {
    ADD_FAILURE() << "threw something other than a runtime error";
    return "<other>";
  }
  ADD_FAILURE() << "threw nothing";
  return "<nothing>";
}

}  // namespace plxtest
