// Runs the viewer's tests inside one GUI application (under Xvfb in CI). A
// watchdog ends the process if a dialog or loop ever hangs.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <gdal.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>

// Outside the unnamed namespace: the library declares wxGetApp() returning
// it, which would otherwise be an unused function of this file alone.
class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

namespace {

void StartWatchdog(std::chrono::seconds limit) {
  std::thread([limit] {
    std::this_thread::sleep_for(limit);
    std::fprintf(stderr, "plx_vis tests: watchdog limit of %lld s reached, ending the process\n",
                 static_cast<long long>(limit.count()));
    std::fflush(stderr);
    std::_Exit(3);
  }).detach();
}

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
  ADD_FAILURE() << "wx assertion " << cond.utf8_string() << " (" << msg.utf8_string() << ") in "
                << func.utf8_string() << " at " << file.utf8_string() << ":" << line;
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  StartWatchdog(std::chrono::seconds(240));
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "plx_vis tests: cannot start the GUI library (no display?)\n");
    return 2;
  }
  wxSetAssertHandler(FailOnAssert);
  wxLog::SetLogLevel(wxLOG_Info);
  wxTheApp->CallOnInit();
  GDALAllRegister();
  int rc = 0;
  {
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    rc = RUN_ALL_TESTS();
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
