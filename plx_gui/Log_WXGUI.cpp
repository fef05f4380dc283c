#include "plx_gui/Log_WXGUI.h"

#include <cerrno>

#include <wx/log.h>

#include "core/PlxConstants.h"

namespace plx {

void CLog_WXGUI::Add(std::uint32_t level, std::wstring text) {
  // The text is the finished message: it is passed as an argument of "%s" so
  // that a per-cent sign in a path is never read as a format.
  const int sys_error = errno;  // read before anything here can change it
  const wxString msg(text);
  switch (level) {
    case LOG_FATAL:
      wxLogFatalError("%s", msg);
      break;
    case LOG_ERROR:
      wxLogError("%s", msg);
      break;
    case LOG_WARNING:
      wxLogWarning("%s", msg);
      break;
    case LOG_INFO:
      wxLogMessage("%s", msg);
      break;
    case LOG_VERBOSE:
      wxLogVerbose("%s", msg);
      break;
    case LOG_STATUS:
      wxLogStatus("%s", msg);
      break;
    case LOG_SYSERROR:
      // The library reads the last error code (errno here) of this thread.
      errno = sys_error;
      wxLogSysError("%s", msg);
      break;
    case LOG_DEBUG:
      wxLogDebug("%s", msg);
      break;
    default:
      break;
  }
}

}  // namespace plx
