// Entry of plx_vis: assertions off and debug/trace messages dropped before the
// GUI library starts.

#include <wx/app.h>
#include <wx/log.h>

#include <csignal>
#include <vector>

#include "plx_vis/GeotiffApp.h"
#include "plx_vis/ViewerCommandLine.h"

wxIMPLEMENT_APP_NO_MAIN(GeotiffApp);

int main(int argc, char** argv) {
  // Past a file-size limit (ulimit -f) a write of the viewer's libraries (a
  // side file of GDAL's, the toolkit's settings) then fails, instead of the
  // signal ending the viewer.
  std::signal(SIGXFSZ, SIG_IGN);
  wxSetAssertHandler(nullptr);
  wxLog::SetLogLevel(wxLOG_Info);
  // The arguments are decoded here, not by the library, which would read a
  // UTF-8 path through the locale and, in the C locale, lose its letters.
  std::vector<wxString> args;
  for (int i = 0; i < argc; ++i) args.push_back(ArgumentText(argv[i]));
  std::vector<wxChar*> wide;
  for (wxString& a : args) wide.push_back(const_cast<wxChar*>(a.wx_str()));
  wide.push_back(nullptr);
  return wxEntry(argc, wide.data());
}
