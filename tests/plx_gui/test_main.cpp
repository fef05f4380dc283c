// Runs the plx_gui tests inside the real application object (under Xvfb in
// CI): the application builds the core services and its start-up handler
// shows the splash screen and the main frame, exactly as the program does.
// HOME points at a fresh folder, so the recent-file list starts empty and the
// user's own is never touched. A watchdog ends a hung process.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/splash.h>

#include "GuiTestSupport.h"
#include "StartupProbe.h"
#include "analysis/engines/EngineBuilders.h"
#include "core/CSession.h"
#include "core/ILog.h"
#include "core/ISession.h"
#include "plx_gui/CPLX_App.h"
#include "plx_gui/Log_WXGUI.h"
#include "plx_gui/ShownScrollbars.h"

// The application as the program builds it, with the session maker watched.
// Outside the unnamed namespace: the library declares wxGetApp() returning
// it, which would otherwise be an unused function of this file alone.
class TestApp : public CPLX_App {
 public:
  TestApp()
      : CPLX_App([](std::shared_ptr<plx::IUI> ui, std::shared_ptr<plx::IIO_Services> io) {
          guitest::Probe().logger_at_session = plx::GetLog();
          guitest::Probe().session_before = plx::GetSession();
          guitest::Probe().ui_given = ui;
          return std::shared_ptr<plx::ISession>(plx::CreateSession(ui, io, plx::EngineBuilders()));
        }) {}
};

namespace {

void StartWatchdog(std::chrono::seconds limit) {
  std::thread([limit] {
    std::this_thread::sleep_for(limit);
    std::fprintf(stderr, "plx_gui tests: watchdog limit of %lld s reached, ending the process\n",
                 static_cast<long long>(limit.count()));
    std::fflush(stderr);
    std::_Exit(3);
  }).detach();
}

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
  ADD_FAILURE() << "wx assertion " << cond.utf8_string() << " (" << msg.utf8_string() << ") in "
                << func.utf8_string() << " at " << file.utf8_string() << ":" << line;
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

namespace guitest {
StartupProbe& Probe() {
  static StartupProbe probe;
  return probe;
}
RecordingWxLog& WxLog() {
  static RecordingWxLog* log = new RecordingWxLog;  // owned by the GUI library once active
  return *log;
}
DialogScript& Dialogs() {
  static DialogScript script;
  return script;
}
}  // namespace guitest

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // A checked build runs the windows several times slower; its test entries
  // give the limit they allow.
  const char* limit = std::getenv("PLX_TEST_WATCHDOG_SECONDS");
  StartWatchdog(std::chrono::seconds(limit ? std::atoi(limit) : 240));

  char home_template[] = "/tmp/plx_gui_tests_XXXXXX";
  const char* home = mkdtemp(home_template);
  if (home == nullptr) return 2;
  setenv("HOME", home, 1);

  guitest::Probe().logger_before_app = plx::GetLog();
  guitest::Probe().session_before_app = plx::GetSession();

  wxLog::SetLogLevel(wxLOG_Info);
  KeepScrollbarsShown();
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "plx_gui tests: cannot start the GUI library (no display?)\n");
    return 2;
  }
  // Installed after the library's start, which deletes the target it finds.
  wxLog::SetActiveTarget(&guitest::WxLog());
  wxSetAssertHandler(FailOnAssert);
  guitest::Dialogs().Register();
  int rc = 0;
  {
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    guitest::Probe().on_init_result = wxTheApp->CallOnInit();
    guitest::Probe().png_handler_after_init = wxImage::FindHandler(wxBITMAP_TYPE_PNG) != nullptr;
    // The start-up's splash screen stays on top for its time: let it go, so
    // that the tests (and their screenshots) see the frame alone.
    auto splash_up = [] {
      for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<wxSplashScreen*>(window) != nullptr && !window->IsBeingDeleted()) return true;
      return false;
    };
    guitest::Probe().splash_after_init = splash_up();
    guitest::PumpUntil([&] { return !splash_up(); }, 5000);
    wxTheApp->SetExitOnFrameDelete(false);
    rc = RUN_ALL_TESTS();
  }
  guitest::Dialogs().Unregister();
  wxTheApp->OnExit();
  wxLog::SetActiveTarget(nullptr);
  wxEntryCleanup();
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  return rc;
}
