/*
 * Shows queued lines before each record, so the flush must precede the base call.
 */
#include "plx_gui/ActivityLogTarget.h"

#include "plx_gui/Log_WXGUI.h"

void ActivityLogTarget::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) {
  plx::PostQueuedLogLines();
  wxLogTextCtrl::DoLogRecord(level, msg, info);
}
