// Entry point of plx_gui.

#include <wx/app.h>
#include <wx/log.h>

#include <csignal>
#include <vector>

#include "core/StopSignals.h"
#include "core/WorkerThreadsBound.h"
#include "plx_gui/CPLX_App.h"
#include "plx_gui/ShownScrollbars.h"

wxIMPLEMENT_APP_NO_MAIN(CPLX_App);

int main(int argc, char** argv) {
  // Before any thread starts: the worker threads and allocator arenas stay
  // within the room the memory plans set aside for them.
  const plx::WorkerThreadsBound bound;
  // Past a file-size limit (ulimit -f) a write then fails and the save says
  // so, instead of the signal ending the program mid-save.
  std::signal(SIGXFSZ, SIG_IGN);
  // SIGINT, SIGTERM and SIGHUP stop a run and close the program (CPLX_App).
  const plx::StopSignals signals;
  // Library assertions are not shown to users; debug-level messages are dropped.
  wxSetAssertHandler(nullptr);
  wxLog::SetLogLevel(wxLOG_Info);
  KeepScrollbarsShown();
  // The arguments are decoded here, not by the library, which would read a
  // UTF-8 model path through the locale and, in the C locale, lose its letters.
  std::vector<wxString> args;
  for (int i = 0; i < argc; ++i) args.push_back(ProgramArgumentText(argv[i]));
  std::vector<wxChar*> wide;
  for (wxString& a : args) wide.push_back(const_cast<wxChar*>(a.wx_str()));
  wide.push_back(nullptr);
  return wxEntry(argc, wide.data());
}
