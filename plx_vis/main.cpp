// Entry of plx_vis: assertions off and debug/trace messages dropped before the
// GUI library starts.

#include <wx/app.h>
#include <wx/log.h>

#include "plx_vis/GeotiffApp.h"

wxIMPLEMENT_APP_NO_MAIN(GeotiffApp);

int main(int argc, char** argv) {
  wxSetAssertHandler(nullptr);
  wxLog::SetLogLevel(wxLOG_Info);
  return wxEntry(argc, argv);
}
