#include "plx_gui/CPLX_App.h"

#include <cstdio>

#include <wx/cmdline.h>
#include <wx/dialog.h>
#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/helpbase.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/splash.h>

#include "analysis/engines/EngineBuilders.h"
#include "core/CIO_ServicesDISK.h"
#include "core/CSession.h"
#include "core/ILog.h"
#include "core/ISession.h"
#include "core/Format.h"
#include "core/StopSignals.h"
#include "core/TextUtil.h"
#include "plx_gui/CDLG_Run.h"
#include "plx_gui/CGUI.h"
#include "plx_gui/CPLX_DocCategorical.h"
#include "plx_gui/CPLX_DocManager.h"
#include "plx_gui/CPLX_MainFrame.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "plx_gui/Log_WXGUI.h"
#include "plx_gui/NativeModalBoxes.h"
#include "plx_gui/PLX_Ids.h"

#include "plx_gui/images/app16.xpm"
#include "plx_gui/images/app32.xpm"
#include "plx_gui/images/app48.xpm"
#include "plx_gui/images/splash.xpm"

const wchar_t* const MODEL_FILE_FILTER = L"*.kca";
const wchar_t* const MODEL_FILE_EXTENSION = L"kca";

namespace {
// How often the close on a stop signal looks for a box to answer.
constexpr unsigned kCloseStepMilliseconds = 100;
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CPLX_App, wxApp);

wxBEGIN_EVENT_TABLE(CPLX_App, wxApp)
wxEND_EVENT_TABLE()

wxString ProgramArgumentText(const char* arg) {
  if (arg == nullptr || *arg == '\0') return wxString();
  const wxString utf8 = wxString::FromUTF8(arg);
  if (!utf8.empty()) return utf8;
  const wxString local(arg, wxConvLocal);
  if (!local.empty()) return local;
  return wxString(arg, wxConvISO8859_1);
}

CPLX_App& GetPLXApp() { return *static_cast<CPLX_App*>(wxApp::GetInstance()); }

// The program's session asks the engine builders registered beside the engines.
CPLX_App::CPLX_App()
    : CPLX_App(SessionMaker([](std::shared_ptr<plx::IUI> ui, std::shared_ptr<plx::IIO_Services> io) {
        return std::shared_ptr<plx::ISession>(
            plx::CreateSession(std::move(ui), std::move(io), plx::EngineBuilders()));
      })) {}

CPLX_App::CPLX_App(const SessionMaker& makeSession) { SetupSessionServices(makeSession); }

CPLX_App::~CPLX_App() = default;

void CPLX_App::SetupSessionServices(const SessionMaker& makeSession) {
  plx::SetLog(std::make_shared<plx::CLog_WXGUI>());
  std::shared_ptr<plx::IIO_Services> io = plx::CreateIOServicesDISK();
  std::shared_ptr<plx::IUI> ui(new plx::CGUI);
  plx::SetSession(makeSession(ui, io));
  session_ = plx::GetSession();
}

bool CPLX_App::OnInit() {
  // First: a signal during the start-up (a message box about the model file
  // named) closes the program too.
  ListenForStopSignals();
  SetAppName("Patchlens");
  SetVendorName("patchlens.org");
  CreateDocManager();
  const wxWeakRef<wxSplashScreen> splash = ShowSplashScreen();
  CreateMainFrame();
  // Without a window manager that honours "stay on top" the frame, shown
  // later, would hide the picture for the rest of its time.
  if (splash) splash->Raise();
  OpenFromCommandLine(argc, argv);
  help_ = CreateHelpController();
  return true;
}

void CPLX_App::ListenForStopSignals() {
  // Called on the signal layer's watcher thread. The window thread may be in
  // a message box's loop, where the library's queued calls wait for an
  // answer: the toolkit's context reaches it there too.
  plx::StopSignals::SetNotice([](int signal) {
    CallOnWindowThread([signal] {
      if (auto* app = dynamic_cast<CPLX_App*>(wxTheApp)) app->OnStopSignal(signal);
    });
  });
}

void CPLX_App::OnStopSignal(int signal) {
  frameAskedToClose_ = false;
  // On standard error, where it outlives the window (and where no message
  // box waits for an answer): the run's end line in the activity log names
  // the signal too.
  const std::wstring line = plx::FormatText(L"%s received: a run under way stops as at Cancel, then Patchlens "
                                            L"closes without asking to save. A second signal ends it at once.\n",
                                            plx::SignalName(signal));
  std::fputs(NarrowString(line).c_str(), stderr);
  std::fflush(stderr);
  // Until the program has ended: a box that comes up while it closes (a
  // message the log shows once its window has gone) is answered too.
  if (!RepeatOnWindowThread(kCloseStepMilliseconds, [] {
        auto* app = dynamic_cast<CPLX_App*>(wxTheApp);
        return app != nullptr && app->CloseForStopSignal();
      }))
    CloseForStopSignal();
}

bool CPLX_App::CloseForStopSignal() {
  if (plx::StopSignals::Received() == 0) {
    frameAskedToClose_ = false;
    return false;
  }
  bool modal = AnswerNativeModalBoxes() > 0;
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = wxDynamicCast(window, wxDialog);
    if (dialog == nullptr || !dialog->IsModal()) continue;
    modal = true;
    if (auto* run = dynamic_cast<plx::CDLG_Run*>(dialog))
      run->Close();  // as Cancel: the dialog ends once its run is over
    else
      dialog->EndModal(wxID_CANCEL);
  }
  if (modal || frameAskedToClose_) return true;
  frameAskedToClose_ = true;
  if (main_frame_) main_frame_->Close();
  // Called from the toolkit's loop, not the library's: the library's idle
  // time, which deletes the closed frame and ends the program, is asked for.
  wxWakeUpIdle();
  return true;
}

void CPLX_App::CreateDocManager() {
  doc_manager_ = new CPLX_DocManager(0, true);
  // "kca", the filter's extension: a Save As without a typed extension must
  // write a file that Open lists.
  new wxDocTemplate(doc_manager_, "Patchlens Categorical Model", MODEL_FILE_FILTER, wxEmptyString,
                    MODEL_FILE_EXTENSION, "Patchlens Document", "Patchlens Categorical Model View",
                    CLASSINFO(CPLX_DocCategorical), CLASSINFO(CPLX_ViewCategorical), wxTEMPLATE_VISIBLE);
  doc_manager_->SetMaxDocsOpen(1);
  if (wxImage::FindHandler(wxBITMAP_TYPE_XPM) == nullptr) wxImage::AddHandler(new wxXPMHandler);
  // The toolkit hands a copied picture to other programs as PNG: without
  // the handler the visualiser's Copy offers an image nothing can paste.
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
}

wxWeakRef<wxSplashScreen> CPLX_App::ShowSplashScreen(int milliseconds) {
  wxBitmap picture(splash_xpm);
  // Tracked before the yield that draws it: when its time is up by then, the
  // yield handles its timer and deletes it, and a plain pointer would be left
  // pointing at freed memory.
  wxWeakRef<wxSplashScreen> splash(new wxSplashScreen(picture, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT,
                                                      milliseconds, nullptr, wxID_ANY, wxDefaultPosition,
                                                      wxDefaultSize,
                                                      wxSIMPLE_BORDER | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP));
  wxYield();
  return splash;
}

void CPLX_App::CreateMainFrame() {
  main_frame_ = new CPLX_MainFrame(doc_manager_, nullptr, plx_ids::ID_MAINFRAME, plx::MAIN_FRAME_TITLE,
                                   wxDefaultPosition, wxSize(640, 480),
                                   (wxDEFAULT_FRAME_STYLE & ~wxCLIP_CHILDREN) | wxMAXIMIZE);
  wxIconBundle icons;
  icons.AddIcon(wxIcon(app16_xpm));
  icons.AddIcon(wxIcon(app32_xpm));
  icons.AddIcon(wxIcon(app48_xpm));
  main_frame_->SetIcons(icons);
  SetTopWindow(main_frame_);
  main_frame_->Show(true);
}

void CPLX_App::OpenFromCommandLine(int count, wxChar** args) {
  if (count < 1 || doc_manager_ == nullptr) return;
  wxCmdLineParser parser(count, args);
  parser.AddParam("input file", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
  parser.Parse(false);
  if (parser.GetParamCount() < 1) return;
  wxFileName name(parser.GetParam(0));
  name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_LONG, wxEmptyString);
  doc_manager_->CreateDocument(name.GetFullPath(), wxDOC_SILENT);
}

wxHelpControllerBase* CPLX_App::CreateHelpController() { return nullptr; }

void CPLX_App::ReleaseShell() {
  if (main_frame_) main_frame_->ReleaseDocManager();
  delete help_;
  help_ = nullptr;
  delete doc_manager_;
  doc_manager_ = nullptr;
  main_frame_ = nullptr;
}

int CPLX_App::OnExit() {
  // No notice may reach an application that is going.
  plx::StopSignals::SetNotice({});
  ReleaseShell();
  return wxApp::OnExit();
}
