// Entry point of plx_gui.

#include <wx/app.h>
#include <wx/log.h>

#include "plx_gui/CPLX_App.h"

wxIMPLEMENT_APP_NO_MAIN(CPLX_App);

int main(int argc, char** argv) {
  // Library assertions are not shown to users; debug-level messages are dropped.
  wxSetAssertHandler(nullptr);
  wxLog::SetLogLevel(wxLOG_Info);
  return wxEntry(argc, argv);
}
