/*
 * Marks the document modified on a model change; calls that fail a guard are dropped, not queued.
 */
#include "plx_gui/CChangeTracker_Doc.h"

#include <wx/docview.h>
#include <wx/thread.h>

namespace plx {

void CChangeTracker_Doc::NotifyChanged(bool changed) {
  if (!enabled_ || !changed || document_ == nullptr) return;
  if (!wxThread::IsMain()) return;
  document_->Modify(true);
}

}  // namespace plx
