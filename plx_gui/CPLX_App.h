#pragma once
// The application object of plx_gui. It builds the core services while it is
// constructed (logger first, then the I/O services, the user-interface bridge
// and the session), so that everything made later finds them; its start-up
// handler builds the document machinery, the splash screen and the main frame
// and opens a model file named on the command line.
//
// SIGINT, SIGTERM and SIGHUP (a desktop session that ends, `kill`, Ctrl-C in
// the terminal that started it) close the program as File > Exit does, once
// a run under way has stopped as at Cancel: the signal layer (core/
// StopSignals, installed by main) requests the run's stop and tells the
// application, which acts on the window thread. A session that ends answers
// no question: the document closes without its save prompts (a modified
// model is not saved; what is dropped is written to standard error).

#include <functional>
#include <memory>

#include <wx/app.h>
#include <wx/weakref.h>

#include "plx_gui/CPLX_MainFrame.h"

class wxDocManager;
class wxHelpControllerBase;
class wxSplashScreen;

namespace plx {
class IIO_Services;
class ISession;
class IUI;
}  // namespace plx

class CPLX_App : public wxApp {
  wxDECLARE_DYNAMIC_CLASS(CPLX_App);
  wxDECLARE_EVENT_TABLE();

 public:
  using SessionMaker =
      std::function<std::shared_ptr<plx::ISession>(std::shared_ptr<plx::IUI>, std::shared_ptr<plx::IIO_Services>)>;

  CPLX_App();
  ~CPLX_App() override;

  bool OnInit() override;
  int OnExit() override;

  // Start-up steps after the application's names: the document manager with
  // its one template, the splash screen, the shown main frame.
  void CreateDocManager();
  // Shows the splash picture for `milliseconds` and returns a reference to
  // it that empties when the picture destroys itself as its time is up (it
  // may already be empty: under a heavy load the time can run out while
  // the picture is first drawn).
  wxWeakRef<wxSplashScreen> ShowSplashScreen(int milliseconds = 2500);
  void CreateMainFrame();
  // Opens the model file named by the first parameter, made absolute against
  // the working folder; nothing happens without one.
  void OpenFromCommandLine(int argc, wxChar** argv);
  // No compiled-help viewer on this platform: there is no controller to make.
  wxHelpControllerBase* CreateHelpController();
  // What the exit handler deletes: the help controller and the document
  // manager (with its template and recent-file history).
  void ReleaseShell();

  wxDocManager* GetDocManager() const { return doc_manager_; }
  // Null once the frame is gone.
  CPLX_MainFrame* GetMainFrame() const { return main_frame_.get(); }
  std::shared_ptr<plx::ISession> GetSession() const { return session_; }

 protected:
  // Lets a test watch the session being made; the program uses plx::CreateSession.
  explicit CPLX_App(const SessionMaker& makeSession);

 private:
  void SetupSessionServices(const SessionMaker& makeSession);
  // Hands the stop signals' notice to the window thread (OnStopSignal).
  void ListenForStopSignals();
  // A stop signal came: its line is written and the close begins.
  void OnStopSignal(int signal);
  // One step of the close on a stop signal, repeated until the program has
  // ended: answers the modal boxes (the run dialog as its Cancel does; it
  // stays until its run is over) and, once none is left, closes the main
  // frame as File > Exit does, once.
  // False once no signal is recorded any more (the signal layer was
  // removed, as a test does): the close is over.
  bool CloseForStopSignal();

  wxDocManager* doc_manager_ = nullptr;
  wxWeakRef<CPLX_MainFrame> main_frame_;
  std::shared_ptr<plx::ISession> session_;
  wxHelpControllerBase* help_ = nullptr;
  bool frameAskedToClose_ = false;
};

// The one application object (the categorical view reaches the main frame through it).
CPLX_App& GetPLXApp();

// One program argument as text. File names on this system are UTF-8 bytes:
// an argument that is valid UTF-8 is read as UTF-8 whatever the locale (the C
// locale would turn "\xc3\xa9" into two Latin letters and the model would not
// be found); any other bytes are read as the locale reads them, or byte by
// byte, never dropped.
wxString ProgramArgumentText(const char* arg);

// The template's file filter and default extension: model files are *.kca.
extern const wchar_t* const MODEL_FILE_FILTER;
extern const wchar_t* const MODEL_FILE_EXTENSION;
