// Results that were never saved are not lost without a question. File >
// New, Open, Close and Exit ask "Save the results of N runs first?" while a run's
// results are not on disk (automatic saving off, or its folder missing):
// Save opens the save-run dialog for each such run, Discard drops them,
// Cancel keeps the document with everything in it. "Delete ..." and "Drop
// all" ask before they remove such results. Runs saved automatically ask
// nothing. The Activity log outlives the document it was shown with. The
// tests run under a window manager where openbox is installed.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filepicker.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "analysis/engines/results/IResultStore.h"
#include "core/IModel_CAT.h"
#include "plx_gui/CDLG_Run.h"
#include "plx_gui/CPLX_DocCategorical.h"
#include "plx_gui/CPLX_MainFrame.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "plx_gui/DLG_SaveRun.h"
#include "plx_gui/PNL_ResultsTreeCategorical.h"
#include "run/RunTestSupport.h"
#include "support/WindowManager.h"

using namespace guitest;
using namespace runtest;
namespace fs = std::filesystem;

namespace {

// One question box as the user met it.
struct Question {
  wxString message, caption, yes, no, cancel;
};

enum class Closing { New, Open, Close, Exit };

const char* NameOf(Closing closing) {
  switch (closing) {
    case Closing::New:
      return "New";
    case Closing::Open:
      return "Open";
    case Closing::Close:
      return "Close";
    case Closing::Exit:
      return "Exit";
  }
  return "";
}

class UnsavedResultsOnScreen : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    target_ = dir_ / "saved";
    fs::create_directories(target_);
    other_ = dir_ / "other.kca";
    WriteModelFile(other_);
    AddGrid("a.asc", kMapA, 3, 3);
    // Answers: the run dialog as the run tests drive it, question boxes
    // from `replies` in turn, the save-run dialog by `saveRun`, the file
    // dialog of File > Open with the other model.
    auto runDialogs = Dialogs().handler;
    Dialogs().handler = [this, runDialogs](wxDialog* dialog) -> int {
      if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
        questions.push_back({box->GetMessage(), dialog->GetTitle(), box->GetYesLabel(), box->GetNoLabel(),
                             box->GetCancelLabel()});
        if (replies.empty()) {
          ADD_FAILURE() << "unexpected question: " << box->GetMessage().utf8_string();
          return wxID_CANCEL;
        }
        const int reply = replies.front();
        replies.erase(replies.begin());
        return reply;
      }
      if (auto* save = dynamic_cast<plx::CDLG_SaveRun*>(dialog)) {
        ++saveRunDialogs;
        return settingstest::WhileShown(save, [this, save] {
          if (saveRun) saveRun(save);
        });
      }
      if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
        return ChoosePath(files, other_) ? wxID_OK : wxID_CANCEL;
      return runDialogs(dialog);
    };
  }

  // One run of map a; automatic saving under base when it is not empty.
  void OneRun(const std::wstring& base = std::wstring()) {
    Configure(base);
    RunCommand();
    Unmodify();  // only the results are at stake here
  }
  void Close(Closing closing) {
    switch (closing) {
      case Closing::New:
        SendMenu(wxID_NEW);
        break;
      case Closing::Open:
        SendMenu(wxID_OPEN);
        break;
      case Closing::Close:
        SendMenu(wxID_CLOSE);
        break;
      case Closing::Exit:
        SendMenu(wxID_EXIT);
        break;
    }
    Settle();
  }
  // After an exit that went through: the shell as the program starts it,
  // with a new document for the fixture to close.
  void StartAgainAfterExit() {
    StopShell();
    StartShell();
    Frame()->SetSize(wxDisplay().GetClientArea());
    SendMenu(wxID_NEW);
    Settle();
  }
  // The save-run dialog answered with "Save" into the target folder.
  void SaveInto(const std::string& base) {
    saveRun = [this, base](plx::CDLG_SaveRun* d) {
      d->m_DirpickOutputFolder->SetPath(target_.string());
      d->m_TxtBasename->SetValue(base);  // updates the file names
      settingstest::Click(d->m_Ok);
    };
  }
  std::shared_ptr<plx::IResultStore> Store() const { return Doc()->GetResultStore(); }

  // As users meet the questions: on a managed desktop.
  plxtest::WindowManager window_manager_;
  fs::path target_;
  fs::path other_;
  std::vector<Question> questions;
  std::vector<int> replies;
  std::function<void(plx::CDLG_SaveRun*)> saveRun;
  int saveRunDialogs = 0;
};

class UnsavedResultsOnScreenOnClose : public UnsavedResultsOnScreen, public ::testing::WithParamInterface<Closing> {
 protected:
  // The document `doc` has gone the way the closing command takes it: the
  // program ended (and is started again), no document is left, or a new one
  // took its place. Returns the new document, null for the first two.
  CPLX_DocCategorical* ExpectDocumentGone(CPLX_DocCategorical* doc, const wxWeakRef<CPLX_MainFrame>& frame) {
    if (GetParam() == Closing::Exit) {
      EXPECT_TRUE(PumpUntil([&] { return !frame; }));
      StartAgainAfterExit();
      return nullptr;
    }
    if (GetParam() == Closing::Close) {
      EXPECT_EQ(nullptr, CurrentDoc());
      return nullptr;
    }
    EXPECT_NE(nullptr, CurrentDoc());
    EXPECT_NE(doc, CurrentDoc());
    return CurrentDoc();
  }
};

// Cancel keeps everything; Save whose save-run dialog is cancelled keeps
// everything too; Save with the dialog's "Save" writes the run's files and
// lets the document go.
TEST_P(UnsavedResultsOnScreenOnClose, CancelKeepsEverythingAndSaveOpensTheSaveRunDialog) {
  OneRun();
  ASSERT_EQ(std::vector<wxString>{"RUN-001"}, RunItems());
  CPLX_DocCategorical* doc = Doc();
  const std::wstring log = ActivityLog();
  wxWeakRef<CPLX_MainFrame> frame(Frame());

  replies = {wxID_CANCEL};
  Close(GetParam());
  ASSERT_EQ(1u, questions.size());
  EXPECT_EQ("Save the results of 1 run first?", questions[0].message);
  EXPECT_EQ("Message", questions[0].caption);
  EXPECT_EQ("Save", questions[0].yes);
  EXPECT_EQ("Discard", questions[0].no);
  EXPECT_EQ("Cancel", questions[0].cancel);
  ASSERT_TRUE(frame);
  EXPECT_EQ(doc, CurrentDoc());
  EXPECT_EQ(std::vector<int>{1}, Store()->GetUnsavedRunIds());
  EXPECT_EQ(std::vector<wxString>{"RUN-001"}, RunItems());
  EXPECT_EQ(log, ActivityLog());
  EXPECT_EQ(0, saveRunDialogs);

  replies = {wxID_YES};
  saveRun = [](plx::CDLG_SaveRun* d) { settingstest::Click(d->m_Cancel); };
  Close(GetParam());
  EXPECT_EQ(2u, questions.size());
  EXPECT_EQ(1, saveRunDialogs);
  ASSERT_TRUE(frame);
  EXPECT_EQ(doc, CurrentDoc());
  EXPECT_FALSE(Store()->IsRunSaved(1));

  replies = {wxID_YES};
  SaveInto("kept");
  Close(GetParam());
  EXPECT_EQ(3u, questions.size());
  EXPECT_EQ(2, saveRunDialogs);
  for (const char* name : {"kept.patch", "kept.class", "kept.land", "kept.adj"})
    EXPECT_TRUE(fs::exists(target_ / name)) << name;
  EXPECT_TRUE(fs::is_directory(target_ / "kept.pid"));
  if (CPLX_DocCategorical* next = ExpectDocumentGone(doc, frame)) {
    EXPECT_TRUE(RunItems().empty());
    if (GetParam() == Closing::Open) {
      EXPECT_EQ(other_.wstring(), next->GetFilename().ToStdWstring());
    }
  }
}

// Discard lets the document go and writes nothing.
TEST_P(UnsavedResultsOnScreenOnClose, DiscardDropsTheRuns) {
  OneRun();
  OneRun();
  ASSERT_EQ(2u, RunItems().size());
  CPLX_DocCategorical* doc = Doc();
  wxWeakRef<CPLX_MainFrame> frame(Frame());
  replies = {wxID_NO};
  Close(GetParam());
  ASSERT_EQ(1u, questions.size());
  EXPECT_EQ("Save the results of 2 runs first?", questions[0].message);
  EXPECT_EQ(0, saveRunDialogs);
  EXPECT_TRUE(fs::is_empty(target_));
  if (ExpectDocumentGone(doc, frame)) {
    EXPECT_EQ(0, Store()->Count());
  }
}

INSTANTIATE_TEST_SUITE_P(Closings, UnsavedResultsOnScreenOnClose,
                         ::testing::Values(Closing::New, Closing::Open, Closing::Close, Closing::Exit),
                         [](const ::testing::TestParamInfo<Closing>& info) { return NameOf(info.param); });

// Runs saved automatically are on disk: nothing to ask. When the folder of
// the automatic save goes while the run is under way they are not, and the
// question comes.
TEST_F(UnsavedResultsOnScreen, AutomaticallySavedRunsAskNothingUnlessTheSaveFailed) {
  OneRun((target_ / "auto").wstring());
  EXPECT_TRUE(fs::exists(target_ / "auto.patch"));
  EXPECT_TRUE(Store()->IsRunSaved(1));
  Close(Closing::New);
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(RunItems().empty());

  const std::wstring a = AddGrid("a.asc", kMapA, 3, 3);
  const fs::path going = dir_ / "going";
  fs::create_directory(going);
  Gate& atA = gates_->At(L"Analyzing file: " + a);
  drive = [&](plx::CDLG_Run* run) {
    settingstest::Click(run->m_BtnProceed);
    EXPECT_TRUE(PumpUntil([&] { return atA.Reached(); }));
    fs::remove(going);
    atA.Open();
  };
  OneRun((going / "auto").wstring());
  EXPECT_FALSE(Store()->IsRunSaved(1));
  replies = {wxID_CANCEL};
  Close(Closing::New);
  ASSERT_EQ(1u, questions.size());
  EXPECT_EQ("Save the results of 1 run first?", questions[0].message);
  EXPECT_EQ(std::vector<wxString>{"RUN-001"}, RunItems());
}

// A save that fails (a name too long for the patch and class files' fresh
// copies, 244 + ".~plx1.patch" bytes) leaves the run unsaved and says so in
// a box; the question comes again, and Discard then closes.
TEST_F(UnsavedResultsOnScreen, AFailedSaveBringsTheQuestionBack) {
  OneRun();
  CPLX_DocCategorical* doc = Doc();
  const std::string blocked(244, 'b');
  saveRun = [this, blocked](plx::CDLG_SaveRun* d) {
    d->m_DirpickOutputFolder->SetPath(target_.string());
    d->m_TxtBasename->SetValue(blocked);
    settingstest::Click(d->m_Ok);
  };
  replies = {wxID_YES, wxID_OK, wxID_NO};
  Close(Closing::New);
  ASSERT_EQ(3u, questions.size());
  EXPECT_EQ(questions[1].message, "The results of RUN-001 were not saved (they stay in the results tree, unsaved).");
  EXPECT_EQ(questions[0].message, questions[2].message);
  EXPECT_EQ(1, saveRunDialogs);
  EXPECT_TRUE(fs::is_empty(target_));
  EXPECT_NE(doc, CurrentDoc());
}

// The question shown for real: Escape is its Cancel.
TEST_F(UnsavedResultsOnScreen, TheQuestionShownForRealCancelsWithEscape) {
  OneRun();
  CPLX_DocCategorical* doc = Doc();
  bool shot = false;
  auto answers = Dialogs().handler;
  Dialogs().handler = [&, answers](wxDialog* dialog) -> int {
    if (dynamic_cast<wxMessageDialogBase*>(dialog) == nullptr) return answers(dialog);
    Question asked;
    asked.message = static_cast<wxMessageDialogBase*>(dialog)->GetMessage();
    questions.push_back(asked);
    wxTheApp->CallAfter([&] {
      Settle();
      shot = TakeScreenshot("plx_gui_unsaved_results_question.png");
      wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    return wxID_NONE;
  };
  Close(Closing::New);
  EXPECT_TRUE(PumpUntil([&] { return !questions.empty(); }));
  Settle();
  EXPECT_TRUE(shot);
  EXPECT_EQ(doc, CurrentDoc());
  EXPECT_EQ(std::vector<wxString>{"RUN-001"}, RunItems());
}

// "Delete ..." and "Drop all" ask before results that were never saved go;
// "No" keeps them, "Yes" removes them, and saved runs go without a question.
TEST_F(UnsavedResultsOnScreen, DeleteAndDropAllAskBeforeUnsavedResultsGo) {
  OneRun();
  OneRun((target_ / "auto").wstring());
  ASSERT_EQ((std::vector<wxString>{"RUN-001", "RUN-002"}), RunItems());

  replies = {wxID_NO};
  ChooseFromMenu("RUN-001", 1);  // "Save ...", "Delete ..."
  EXPECT_TRUE(PumpUntil([&] { return questions.size() == 1; }));
  Settle();
  EXPECT_EQ("The results of RUN-001 were never saved. Delete them?", questions[0].message);
  EXPECT_EQ("Message", questions[0].caption);
  EXPECT_EQ((std::vector<wxString>{"RUN-001", "RUN-002"}), RunItems());

  replies = {wxID_YES};
  ChooseFromMenu("RUN-001", 1);
  EXPECT_TRUE(PumpUntil([&] { return RunItems() == std::vector<wxString>{"RUN-002"}; }));
  EXPECT_EQ(2u, questions.size());

  ChooseFromMenu("RUN-002", 1);  // saved: no question
  EXPECT_TRUE(PumpUntil([&] { return RunItems().empty(); }));
  EXPECT_EQ(2u, questions.size());

  OneRun();
  OneRun();
  replies = {wxID_NO};
  settingstest::Click(Results()->m_DropAll);
  ASSERT_EQ(3u, questions.size());
  EXPECT_EQ("The results of 2 runs were never saved. Drop all runs?", questions[2].message);
  EXPECT_EQ(2u, RunItems().size());
  replies = {wxID_YES};
  settingstest::Click(Results()->m_DropAll);
  EXPECT_EQ(4u, questions.size());
  EXPECT_TRUE(RunItems().empty());
  EXPECT_EQ(0, Store()->Count());
}

// File > New after a run: the lines logged with the first document are
// still there, the new document's welcome below them.
TEST_F(UnsavedResultsOnScreen, NewKeepsTheActivityLog) {
  OneRun();
  const std::wstring before = ActivityLog();
  ASSERT_NE(std::wstring::npos, before.find(L"Run completed in "));
  replies = {wxID_NO};
  Close(Closing::New);
  const std::wstring after = ActivityLog();
  EXPECT_EQ(0u, after.find(before));
  EXPECT_NE(std::wstring::npos, after.find(L"Welcome to Patchlens", before.size()));
  EXPECT_NE(std::wstring::npos, after.find(L"Categorical analysis session started.", before.size()));
}

}  // namespace
