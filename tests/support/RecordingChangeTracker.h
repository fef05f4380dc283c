#pragma once
// A change tracker that records every notification it passes on.

#include <vector>

#include "core/IChangeTracker.h"

namespace plxtest {

class RecordingChangeTracker : public plx::IChangeTracker {
 public:
  std::vector<bool> notifications;
  int disabled = 0;

  void NotifyChanged(bool changed) override {
    if (disabled == 0) notifications.push_back(changed);
  }
  void Disable() override { ++disabled; }
  void Enable() override {
    if (disabled > 0) --disabled;
  }
  void Clear() { notifications.clear(); }
};

}  // namespace plxtest
