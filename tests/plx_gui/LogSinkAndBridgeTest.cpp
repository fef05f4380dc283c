// The log sink (program levels to the GUI library's log) and the user
// interface bridge (the library's dialogs, answered through the modal hook).

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <list>
#include <thread>

#include <gtest/gtest.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "GuiTestSupport.h"
#include "core/ILog.h"
#include "core/IUI.h"
#include "plx_gui/CGUI.h"
#include "plx_gui/CPLX_App.h"
#include "plx_gui/CPLX_MainFrame.h"
#include "plx_gui/Log_WXGUI.h"

using namespace guitest;

namespace {

// Checks the log sink and the user interface bridge by calling them directly and reading back what
// reached two shared recorders: WxLog() for posted lines and Dialogs() for dialogs shown. Both
// outlive a single test, so the fixtures empty them first, and index 0 then belongs to the running
// test. A test that opens a dialog must install its handler before the bridge call, because the
// handler's return value becomes the user's answer. Worker-thread tests join the thread before
// they look at the log.
class LogSink : public ::testing::Test {
 protected:
  void SetUp() override {
    CloseAllDocuments();  // the library's default target is ours while no view exists
    WxLog().entries.clear();
    // Handlers capture a test's locals by reference, so one left installed would refer to
    // variables that no longer exist.
    Dialogs().handler = nullptr;
    Dialogs().seen.clear();
  }
  plx::CLog_WXGUI sink;
};

// The working folder belongs to the whole process. It is saved here and put back in TearDown,
// which runs even after a failed ASSERT, so later tests resolve relative paths as before.
class Bridge : public LogSink {
 protected:
  void SetUp() override {
    // This override hides the base version, so without the explicit call the recorders would keep
    // the previous test's entries.
    LogSink::SetUp();
    cwd = std::filesystem::current_path();
  }
  void TearDown() override { std::filesystem::current_path(cwd); }
  std::filesystem::path cwd;
  plx::CGUI ui;
};

}  // namespace

TEST_F(LogSink, LevelsMapToTheLibraryLevels) {
  struct Case {
    std::uint32_t level;
    // Signed, because wxLogLevel is unsigned and could not hold the -1 marker; the cast back
    // happens only once a negative value is ruled out.
    int library_level;  // -1: nothing posted
  } cases[] = {
      {plx::LOG_ERROR, wxLOG_Error},   {plx::LOG_WARNING, wxLOG_Warning}, {plx::LOG_INFO, wxLOG_Message},
      {plx::LOG_VERBOSE, -1},          {plx::LOG_STATUS, wxLOG_Status},   {plx::LOG_DEBUG, -1},
      {0, -1},                         {9, -1},
  };
  for (const Case& c : cases) {
    WxLog().entries.clear();
    sink.Add(c.level, L"level text");
    if (c.library_level < 0) {
      EXPECT_TRUE(WxLog().entries.empty()) << c.level;
    } else {
      // ASSERT rather than EXPECT, since entries[0] must not be read from an empty list.
      ASSERT_EQ(1u, WxLog().entries.size()) << c.level;
      EXPECT_EQ(static_cast<wxLogLevel>(c.library_level), WxLog().entries[0].level) << c.level;
      EXPECT_EQ("level text", WxLog().entries[0].text) << c.level;
    }
  }
}

TEST_F(LogSink, SystemErrorCarriesTheLastErrorCode) {
  // Set directly before the call, as any library call in between may overwrite errno.
  errno = ENOENT;
  sink.Add(plx::LOG_SYSERROR, L"Cannot open grid");
  ASSERT_EQ(1u, WxLog().entries.size());
  EXPECT_EQ(static_cast<wxLogLevel>(wxLOG_Error), WxLog().entries[0].level);
  const wxString text = WxLog().entries[0].text;
  EXPECT_TRUE(text.StartsWith("Cannot open grid")) << text;
  EXPECT_TRUE(text.Contains(wxSysErrorMsgStr(ENOENT))) << text;
}

TEST_F(LogSink, TextIsPostedExactlyNeverAsAFormat) {
  // Used as a format, this text would make %s and %d read arguments that were never passed, and %%
  // would shrink to a single per cent sign.
  const std::wstring text = L"Loaded C:\\maps\\100% cover\\%s%d%%.asc";
  sink.Add(plx::LOG_INFO, text);
  ASSERT_EQ(1u, WxLog().entries.size());
  EXPECT_EQ(wxString(text), WxLog().entries[0].text);
}

TEST_F(LogSink, ListsPostEachTextInOrder) {
  // An empty list posts nothing, not even a blank line. The vector here and the list below also
  // show that AddList takes different containers.
  sink.AddList(plx::LOG_WARNING, std::vector<std::wstring>{});
  EXPECT_TRUE(WxLog().entries.empty());
  sink.AddList(plx::LOG_WARNING, std::list<std::wstring>{L"one", L"two", L"three"});
  ASSERT_EQ(3u, WxLog().entries.size());
  EXPECT_EQ("one", WxLog().entries[0].text);
  EXPECT_EQ("two", WxLog().entries[1].text);
  EXPECT_EQ("three", WxLog().entries[2].text);
  for (const auto& e : WxLog().entries) EXPECT_EQ(static_cast<wxLogLevel>(wxLOG_Warning), e.level);
}

TEST_F(LogSink, MessagesOfAWorkerThreadArriveOnTheUserInterfaceThread) {
  std::thread worker([this] { sink.Add(plx::LOG_ERROR, L"from the run"); });
  worker.join();
  // The join only proves that Add has returned; the line may still be waiting for this thread to
  // handle events, hence the pumping.
  EXPECT_TRUE(PumpUntil([] { return WxLog().Contains(wxLOG_Error, "from the run"); }));
}

// Lines show in the order they were posted, whatever thread posted them: a
// line the user-interface thread posts comes after the lines a worker posted
// before it, even when that thread has had no moment to show them yet. A
// worker's system error keeps its own error code.
TEST_F(LogSink, LinesShowInTheOrderTheyWerePostedWhateverTheThread) {
  std::thread worker([this] {
    sink.Add(plx::LOG_INFO, L"Run 1 ended.");
    // errno is separate for each thread, so this value exists only in the worker.
    errno = EACCES;
    sink.Add(plx::LOG_SYSERROR, L"Cannot write grid");
  });
  worker.join();
  // With this thread's errno at 0, the EACCES text can appear below only if the code was taken
  // when the worker posted.
  errno = 0;
  sink.Add(plx::LOG_INFO, L"Checking model consistency");  // no event handled in between
  ASSERT_EQ(3u, WxLog().entries.size());
  EXPECT_EQ("Run 1 ended.", WxLog().entries[0].text);
  EXPECT_TRUE(WxLog().entries[1].text.StartsWith("Cannot write grid")) << WxLog().entries[1].text;
  EXPECT_TRUE(WxLog().entries[1].text.Contains(wxSysErrorMsgStr(EACCES))) << WxLog().entries[1].text;
  EXPECT_EQ("Checking model consistency", WxLog().entries[2].text);
  // Nothing is shown twice once the events are handled.
  Settle();
  EXPECT_EQ(3u, WxLog().entries.size());
}

// In the Activity log, also a line the program posts to the GUI library
// directly comes after the lines workers posted before it.
TEST_F(LogSink, ADirectLineOfTheActivityLogComesAfterEarlierWorkerLines) {
  SendMenu(wxID_NEW);
  Settle();
  wxTextCtrl* log = wxDynamicCast(wxWindow::FindWindowByName("ID_TEXTCTRL_LOGGER", Frame()), wxTextCtrl);
  ASSERT_NE(nullptr, log);
  // Goes through the program's own log, not the fixture's sink, because that is the path real runs
  // use to reach the Activity log.
  std::thread worker([] { plx::GetLog()->Add(plx::LOG_INFO, L"Run 1 ended."); });
  worker.join();
  wxLogMessage("Saving: %s", "RUN-001");
  // Read before any event is handled, so the direct line itself must have brought the worker's
  // line forward.
  const wxString text = log->GetValue();
  const int ended = text.Find("Run 1 ended.");
  const int saving = text.Find("Saving: RUN-001");
  // Find gives -1 for a missing line, and -1 would pass the "less than" check below, so both lines
  // must be found first.
  ASSERT_NE(wxNOT_FOUND, ended) << text.utf8_string();
  ASSERT_NE(wxNOT_FOUND, saving) << text.utf8_string();
  EXPECT_LT(ended, saving);
  Settle();
  EXPECT_EQ(text, log->GetValue()) << "no line comes again";
  CloseAllDocuments();
}

TEST_F(Bridge, CancelledFileDialogReturnsEmptyAndLogsTheCancelMessage) {
  const auto dir = FreshDir("pick");
  wxFileDialog* seen = nullptr;
  long style = 0;
  wxString wildcard;
  // Style and wildcard are copied while the dialog is open; afterwards the pointer is only
  // compared with null, never followed.
  Dialogs().handler = [&](wxDialog* d) {
    seen = dynamic_cast<wxFileDialog*>(d);
    if (seen != nullptr) {
      style = seen->GetWindowStyleFlag();
      wildcard = seen->GetWildcard();
    }
    return static_cast<int>(wxID_CANCEL);
  };
  const std::wstring path = ui.PickFile(L"Pick an ASCII file", dir.wstring(), L"", L"ASCII files (*.asc)|*.asc|All files (*.*)|*.*",
                                        L"ASCII file selection cancelled.", plx::PICK_OPEN | plx::PICK_FILE_MUST_EXIST | 0x4000);
  EXPECT_TRUE(path.empty());
  ASSERT_NE(nullptr, seen);
  EXPECT_EQ("Pick an ASCII file", Dialogs().seen[0].title);
  EXPECT_EQ("ASCII files (*.asc)|*.asc|All files (*.*)|*.*", wildcard);
  // The window style also carries general window bits, so the mask keeps just the file dialog
  // flags. The extra 0x4000 passed in must add none of them.
  EXPECT_EQ(wxFD_OPEN | wxFD_FILE_MUST_EXIST,
            style & (wxFD_OPEN | wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_FILE_MUST_EXIST | wxFD_CHANGE_DIR |
                     wxFD_MULTIPLE | wxFD_PREVIEW));
  EXPECT_TRUE(WxLog().Contains(wxLOG_Message, "ASCII file selection cancelled."));
  EXPECT_TRUE(ui.GetLastFolder().empty());
}

// No dialog changes the working folder, also when a caller asks for it.
TEST_F(Bridge, StyleBitsTranslateToFileDialogFlags) {
  EXPECT_EQ(wxFD_SAVE | wxFD_OVERWRITE_PROMPT, plx::FileDialogStyle(plx::PICK_SAVE | plx::PICK_OVERWRITE_PROMPT));
  EXPECT_EQ(wxFD_OPEN | wxFD_FILE_MUST_EXIST,
            plx::FileDialogStyle(plx::PICK_OPEN | plx::PICK_FILE_MUST_EXIST | plx::PICK_CHANGE_DIR | 0x10000));
  // Zero stays zero; no open flag is filled in.
  EXPECT_EQ(0, plx::FileDialogStyle(0));
}

TEST_F(Bridge, AcceptedDialogsRememberTheFolderForTheNextOne) {
  const auto dir = FreshDir("accepted");
  const auto file = dir / "grid.asc";
  { std::ofstream(file) << "1 2\n3 4\n"; }
  // If the path cannot be chosen, the answer is Cancel, and the comparison below fails on an empty
  // result.
  Dialogs().handler = [&](wxDialog* d) { return static_cast<int>(ChoosePath(d, file) ? wxID_OK : wxID_CANCEL); };
  EXPECT_EQ(file.wstring(), ui.PickFile(L"Pick", L"", L"", L"*.asc", L"cancelled", plx::PICK_OPEN));
  EXPECT_EQ(dir.wstring(), ui.GetLastFolder());

  // An empty default folder opens the folder dialog at the remembered folder.
  wxString start;
  Dialogs().handler = [&](wxDialog* d) {
    // Any other kind of dialog leaves start empty, which fails the check below.
    if (dynamic_cast<wxDirDialog*>(d) != nullptr) start = ChooserFolder(d);
    return static_cast<int>(wxID_CANCEL);
  };
  EXPECT_TRUE(ui.PickFolder(L"Choose the output folder", L"", L"No folder chosen.").empty());
  EXPECT_EQ(wxString(dir.string()), start);
  EXPECT_TRUE(WxLog().Contains(wxLOG_Message, "No folder chosen."));
  // Cancelling keeps the folder remembered from the accepted dialog.
  EXPECT_EQ(dir.wstring(), ui.GetLastFolder());
}

TEST_F(Bridge, MessageWithStyleZeroIsACentredOkBox) {
  Dialogs().handler = [](wxDialog*) { return static_cast<int>(wxID_OK); };
  ui.ShowMessage(L"Layer cannot be opened, see log window for more info. ", L"ERROR", 0);
  ASSERT_EQ(1u, Dialogs().seen.size());
  // The trailing blank is part of the text and must survive.
  EXPECT_EQ("Layer cannot be opened, see log window for more info. ", Dialogs().seen[0].message);
  EXPECT_EQ("ERROR", Dialogs().seen[0].title);
  EXPECT_TRUE(Dialogs().seen[0].style & wxOK);
  EXPECT_TRUE(Dialogs().seen[0].style & wxCENTRE);
  EXPECT_FALSE(Dialogs().seen[0].style & wxCANCEL);
}
