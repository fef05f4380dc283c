#pragma once
// Told about every change of the model so the front end can mark its document
// modified.

#include <memory>

namespace plx {

class IChangeTracker {
 public:
  virtual void NotifyChanged(bool changed) = 0;
  virtual void Disable() = 0;
  virtual void Enable() = 0;
  virtual ~IChangeTracker() = default;
};

// The tracker in force; a do-nothing tracker until a document installs its own.
std::shared_ptr<IChangeTracker> GetChangeTracker();
// Installs a tracker and returns the one it replaces.
std::shared_ptr<IChangeTracker> SetChangeTracker(std::shared_ptr<IChangeTracker> tracker);

}  // namespace plx

// The default tracker: accepts every notification and does nothing.
class CChangeTracker_NULL : public plx::IChangeTracker {
 public:
  void NotifyChanged(bool) override {}
  void Disable() override {}
  void Enable() override {}
};
