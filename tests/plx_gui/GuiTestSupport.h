#pragma once
// Shared helpers of the plx_gui tests: a recording target for the GUI
// library's log, a scripted modal-dialog hook, event pumping, window lookup
// and temporary folders.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/modalhook.h>

class CPLX_App;
class CPLX_MainFrame;
class CPLX_DocCategorical;

namespace plx {
class IModel_CAT;
}

namespace guitest {

struct LogEntry {
  wxLogLevel level;
  wxString text;
};

// Records every record the GUI library's log lets through.
class RecordingWxLog : public wxLog {
 public:
  std::vector<LogEntry> entries;
  bool Contains(wxLogLevel level, const wxString& text) const;
  std::vector<wxString> Texts(wxLogLevel level) const;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;
};

// The recorder installed by the test main (the active target whenever no
// view shows the Activity log).
RecordingWxLog& WxLog();

// One modal dialog seen by the hook.
struct SeenDialog {
  wxString className;
  wxString title;
  wxString message;  // message dialogs only
  long style = 0;
};

// Answers modal dialogs: the handler returns the id the dialog "returns"
// (wxID_NONE lets it show for real). Without a handler every dialog is an
// unexpected failure answered with wxID_CANCEL.
class DialogScript : public wxModalDialogHook {
 public:
  std::function<int(wxDialog*)> handler;
  std::vector<SeenDialog> seen;

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog*) override {}
};

DialogScript& Dialogs();

// Pumps until cond holds or ms have passed; returns cond().
bool PumpUntil(const std::function<bool()>& cond, int ms = 3000);
// Lets the windows finish what is under way: pumps until the X server has
// answered every request sent so far and no event waits, and that has held
// over a whole frame of the toolkit's drawing clock (which lays out and
// paints on a timer of its own). Gives up after ms (a window that never
// rests); returns whether it settled (see support/Settle.h).
bool Settle(int ms = 1000);

CPLX_App& App();
CPLX_MainFrame* Frame();
CPLX_DocCategorical* CurrentDoc();
// Sends a menu command to the main frame as its menu or toolbar would.
void SendMenu(int id);
// Whether the document manager's update handler enables the command.
bool IsCommandEnabled(int id);

// Answers a file dialog as if the user had picked this path. GTK's chooser
// takes a path asynchronously, so this waits until the dialog reports it;
// false when it never does (an open dialog only selects existing files).
bool ChoosePath(wxDialog* fileDialog, const std::filesystem::path& path);
// The folder a GTK file or folder chooser opens at, once it has settled;
// empty when it shows none.
wxString ChooserFolder(wxDialog* dialog);

// A fresh folder under the test's temporary root.
std::filesystem::path FreshDir(const std::string& name);
// The HOME folder of this test run (holds the recent-file configuration).
std::filesystem::path HomeDir();
// Writes the whole screen to a PNG beside the test program's build folder
// (or at fileName, when that is an absolute path), once the windows settled.
bool TakeScreenshot(const std::string& fileName);

// Gives the main frame that size at the top left of the screen's work area,
// no longer maximised, as a window manager sizes a window, and waits until
// the frame has it and the windows have settled.
::testing::AssertionResult SizeFrame(const wxSize& size);

}  // namespace guitest

namespace guitest {

// Closes every open document without a save prompt (neither the model's nor
// the unsaved runs'), and forgets the Activity log it showed.
void CloseAllDocuments();

// Fixture of the tests that drive the shell: each starts with a main frame,
// no open document, no dialog answers and empty recorders, and leaves no
// document open behind it.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};
// Closes the main frame as File > Exit does, then starts the shell again as
// the program's start-up does (document manager, template, main frame).
void RestartShell();
// The two halves of a restart: the frame closed and the exit handler's
// deletions; the start-up's document manager and main frame.
void StopShell();
void StartShell();
// Writes a model file; configure may change the model first. Call it while
// no document is open (model changes reach the process-wide tracker).
void WriteModelFile(const std::filesystem::path& path, const std::function<void(plx::IModel_CAT&)>& configure = {});
// Reads a model file back into a fresh model; null when it cannot be read.
std::shared_ptr<plx::IModel_CAT> ReadModelFile(const std::filesystem::path& path);
std::string ReadFile(const std::filesystem::path& path);

}  // namespace guitest
