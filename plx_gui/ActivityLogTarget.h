#pragma once
// The log target of the Activity log page: the GUI library's text control
// target, except that before each line it shows the lines other threads
// queued earlier (PostQueuedLogLines), so that a line the program posts to
// the library directly ("Saving: RUN-001") comes after them, as it was
// posted after them.

#include <wx/log.h>

class ActivityLogTarget : public wxLogTextCtrl {
 public:
  using wxLogTextCtrl::wxLogTextCtrl;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;
};
