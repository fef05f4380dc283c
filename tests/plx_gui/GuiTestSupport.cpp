/*
 * Lets a test drive the real main frame without a user. Commands and update queries are sent to
 * the frame as events, modal dialogs go to a scripted handler, and log records and dialog details
 * are kept for later checks. The toolkit and window manager finish much of their work later, so
 * helpers pump events until the state they want is reached or a time limit passes. The fixture
 * resets the recorders and the open documents between tests, while model files are written and
 * read with the process-wide change tracker swapped out.
 */
#include "GuiTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <thread>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "plx_gui/CPLX_App.h"
#include "plx_gui/CPLX_DocCategorical.h"
#include "plx_gui/CPLX_MainFrame.h"
#include "support/Settle.h"

namespace guitest {

// The base implementation is not called, so the stored text has no time stamp or level prefix and
// nothing is printed.
void RecordingWxLog::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) {
  entries.push_back({level, msg});
}

// Matches the whole text at exactly this level; a part of a message does not count.
bool RecordingWxLog::Contains(wxLogLevel level, const wxString& text) const {
  for (const auto& e : entries)
    if (e.level == level && e.text == text) return true;
  return false;
}

std::vector<wxString> RecordingWxLog::Texts(wxLogLevel level) const {
  std::vector<wxString> out;
  for (const auto& e : entries)
    if (e.level == level) out.push_back(e.text);
  return out;
}

// The dialog is recorded before it is answered, so a handler already finds it as the last entry of
// seen, and an unexpected dialog is listed too.
int DialogScript::Enter(wxDialog* dialog) {
  SeenDialog s;
  s.className = dialog->GetClassInfo()->GetClassName();
  s.title = dialog->GetTitle();
  s.style = dialog->GetWindowStyleFlag();
  // Choosers keep their prompt as a message; it is stored as the title here, and message stays
  // empty for them.
  if (auto* files = dynamic_cast<wxFileDialogBase*>(dialog)) s.title = files->GetMessage();
  if (auto* folders = dynamic_cast<wxDirDialogBase*>(dialog)) s.title = folders->GetMessage();
  if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
    s.message = box->GetMessage();
    // The button and icon flags, such as wxOK, replace the window style read above, so tests can
    // check which buttons were asked for.
    s.style = box->GetMessageDialogStyle();
  }
  seen.push_back(s);
  // A dialog really shown here would wait for a user; failing and cancelling lets the test run on.
  if (!handler) {
    ADD_FAILURE() << "unexpected modal dialog '" << s.title.utf8_string() << "': " << s.message.utf8_string();
    return wxID_CANCEL;
  }
  return handler(dialog);
}

bool PumpUntil(const std::function<bool()>& cond, int ms) { return plxtest::PumpUntil(cond, ms); }

bool Settle(int ms) { return plxtest::Settle(ms); }

bool ChoosePath(wxDialog* dialog, const std::filesystem::path& path) {
  auto* files = dynamic_cast<wxFileDialog*>(dialog);
  if (files == nullptr) return false;
  const wxString wanted(path.string());
  files->SetPath(wanted);
  return PumpUntil([&] { return files->GetPath() == wanted; }, 3000);
}

wxString ChooserFolder(wxDialog* dialog) {
  // The GUI library keeps no copy of a GTK chooser's starting folder: ask
  // the toolkit, which the library has loaded already.
  using GetFolder = char* (*)(void*);
  using Free = void (*)(void*);
  // Looked up once by name among the libraries already loaded, so the tests need no GTK headers. A
  // missing symbol gives an empty result below.
  static auto get_folder = reinterpret_cast<GetFolder>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_current_folder"));
  static auto g_free = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "g_free"));
  if (get_folder == nullptr || g_free == nullptr || dialog->GetHandle() == nullptr) return wxString();
  wxString folder;
  PumpUntil(
      [&] {
        char* text = get_folder(dialog->GetHandle());
        // Null means the chooser has no folder yet: keep pumping. A returned string belongs to the
        // caller and must go back through g_free.
        if (text == nullptr) return false;
        folder = wxString::FromUTF8(text);
        g_free(text);
        return true;
      },
      3000);
  return folder;
}

CPLX_App& App() { return GetPLXApp(); }

CPLX_MainFrame* Frame() { return App().GetMainFrame(); }

// Looks only at the first open document, and gives null when that one is of another class.
CPLX_DocCategorical* CurrentDoc() {
  wxDocManager* manager = App().GetDocManager();
  if (manager == nullptr || manager->GetDocumentsVector().empty()) return nullptr;
  return wxDynamicCast(manager->GetDocumentsVector().front(), CPLX_DocCategorical);
}

void SendMenu(int id) {
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(Frame());
  // The event is handled before this call returns, so a dialog opened directly by the command has
  // already passed through the script by then.
  Frame()->ProcessWindowEvent(event);
}

bool IsCommandEnabled(int id) {
  wxUpdateUIEvent event(id);
  event.SetEventObject(Frame());
  Frame()->ProcessWindowEvent(event);
  // A handler that never calls Enable leaves the command as it is, which counts as enabled; so
  // does an id that nothing handles.
  return !event.GetSetEnabled() || event.GetEnabled();
}

std::filesystem::path HomeDir() { return std::filesystem::path(std::getenv("HOME")); }

std::filesystem::path FreshDir(const std::string& name) {
  static int counter = 0;
  // The counter is shared by all names: FreshDir("a") then FreshDir("b") give a_1 and b_2, and a
  // repeated name never meets its earlier folder in the same run.
  auto dir = HomeDir() / "work" / (name + "_" + std::to_string(++counter));
  std::filesystem::create_directories(dir);
  return dir;
}

bool TakeScreenshot(const std::string& fileName) {
  Settle();
  const std::string path = (std::filesystem::path(PLX_GUI_SHOT_DIR) / fileName).string();
  const std::string command = "import -window root '" + path + "' 2>/dev/null";
  return std::system(command.c_str()) == 0 && std::filesystem::exists(path);
}

::testing::AssertionResult SizeFrame(const wxSize& size) {
  // The window manager restores a maximized frame in its own time, to the
  // place and size it had before: the new size is set once that is done, and
  // the frame is where it was asked to be (not only of its size) before
  // anything is measured on screen.
  if (Frame()->IsMaximized()) {
    Frame()->Maximize(false);
    if (!PumpUntil([] { return !Frame()->IsMaximized(); }, 5000))
      return ::testing::AssertionFailure() << "the frame stays maximized";
  }
  const wxPoint at = wxDisplay().GetClientArea().GetPosition();
  Frame()->SetSize(wxRect(at, size));
  // Size and position arrive separately from the window manager, so both must match before the
  // wait ends.
  if (!PumpUntil([&] { return Frame()->GetSize() == size && Frame()->GetPosition() == at; }, 5000))
    return ::testing::AssertionFailure() << "the frame is " << Frame()->GetSize().x << " x " << Frame()->GetSize().y
                                         << " at " << Frame()->GetPosition().x << "," << Frame()->GetPosition().y;
  Settle();
  return ::testing::AssertionSuccess();
}

}  // namespace guitest

#include <fstream>
#include <sstream>

#include <wx/weakref.h>

#include "analysis/engines/results/IResultStore.h"
#include "core/IChangeTracker.h"
#include "core/PlxConstants.h"
#include "files/IDB_Proxy.h"
#include "model/CModel_CAT.h"
#include "files/CreateModel.h"

namespace guitest {

void CloseAllDocuments() {
  wxDocManager* manager = App().GetDocManager();
  if (manager == nullptr) return;
  for (wxDocument* doc : manager->GetDocumentsVector()) {
    // Must come before CloseDocuments, which would otherwise raise the save question and run into
    // the dialog script.
    doc->Modify(false);
    // Unsaved runs would ask as well: taken as saved, as the model is.
    if (auto* categorical = wxDynamicCast(doc, CPLX_DocCategorical))
      if (auto store = categorical->GetResultStore())
        for (int runId : store->GetUnsavedRunIds()) store->MarkRunSaved(runId);
  }
  manager->CloseDocuments(true);
  // The next test's document starts with a log of its own.
  if (CPLX_MainFrame* frame = Frame()) frame->TakeActivityLog();
  Settle();
}

// Leftover documents are closed before the recorders are cleared, so whatever that closing logs or
// shows is not counted against the new test.
void ShellTest::SetUp() {
  if (Frame() == nullptr) RestartShell();
  CloseAllDocuments();
  Dialogs().handler = nullptr;
  Dialogs().seen.clear();
  WxLog().entries.clear();
}

void ShellTest::TearDown() {
  CloseAllDocuments();
  Dialogs().handler = nullptr;
}

void StopShell() {
  if (CPLX_MainFrame* frame = Frame()) {
    wxWeakRef<CPLX_MainFrame> alive(frame);
    SendMenu(wxID_EXIT);
    // wxWidgets deletes a closed frame later, from its event loop. The weak reference turns null
    // at that moment, and only then, or after the time limit, is the shell released.
    PumpUntil([&] { return !alive; });
  }
  App().ReleaseShell();
}

void StartShell() {
  App().CreateDocManager();
  App().CreateMainFrame();
  Settle();
}

void RestartShell() {
  StopShell();
  StartShell();
}

void WriteModelFile(const std::filesystem::path& path, const std::function<void(plx::IModel_CAT&)>& configure) {
  // The fixture's own model must not mark an open document modified.
  auto previous = plx::SetChangeTracker(std::make_shared<CChangeTracker_NULL>());
  auto model = plx::CreateModel(1);
  if (configure) configure(*model);
  const int status = plx::CreateDB_SQLite3()->SaveAs(model, path.wstring());
  // Restored before the status is checked, because a failing ASSERT leaves the function at once
  // and would keep the null tracker installed. That failure ends only this function, not the
  // calling test.
  plx::SetChangeTracker(previous);
  ASSERT_EQ(plx::STATUS_OK, status);
}

std::shared_ptr<plx::IModel_CAT> ReadModelFile(const std::filesystem::path& path) {
  // Loading fills a model as well, so the tracker is swapped out here too and an open document
  // keeps its modified state.
  auto previous = plx::SetChangeTracker(std::make_shared<CChangeTracker_NULL>());
  auto model = plx::CreateModel(1);
  const int status = plx::CreateDB_SQLite3()->Open(model, path.wstring());
  plx::SetChangeTracker(previous);
  return status == plx::STATUS_OK ? model : nullptr;
}

// Bytes are read unchanged. A file that cannot be opened gives an empty string, just like an empty
// file.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace guitest
