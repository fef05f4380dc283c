#pragma once
// Marks the open document modified when the model changes. Installed as the
// process-wide change tracker by the document.

#include "core/IChangeTracker.h"

class wxDocument;

namespace plx {

class CChangeTracker_Doc : public IChangeTracker {
 public:
  explicit CChangeTracker_Doc(wxDocument* document) : document_(document) {}

  // true marks the document modified; false changes nothing (a setter that
  // found nothing to change must not clear a real edit). Only new, open and
  // save clear the mark. A call from another thread than the user-interface
  // thread is ignored: it must not touch windows.
  void NotifyChanged(bool changed) override;
  void Disable() override { enabled_ = false; }
  void Enable() override { enabled_ = true; }

  bool IsEnabled() const { return enabled_; }
  // Cuts the link to a document that is going away.
  void Detach() { document_ = nullptr; }
  wxDocument* GetDocument() const { return document_; }

 private:
  bool enabled_ = true;
  wxDocument* document_;
};

}  // namespace plx
