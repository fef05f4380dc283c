// The categorical document driven through the main frame's commands: new,
// modify ("*" in the title), save and Save As with the file checked
// afterwards, a bad model file, and the change tracker's rules.

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <gtest/gtest.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

#include "GuiTestSupport.h"
#include "analysis/engines/results/IResultStore.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "core/CSession.h"
#include "core/IActiveModel.h"
#include "core/IChangeTracker.h"
#include "core/ILog.h"
#include "core/ISession.h"
#include "model/CModel_CAT.h"
#include "model/PlxIds.h"
#include "plx_gui/CChangeTracker_Doc.h"
#include "plx_gui/CPLX_App.h"
#include "plx_gui/CPLX_DocCategorical.h"
#include "plx_gui/CPLX_MainFrame.h"
#include "tests/support/RecordingChangeTracker.h"

using namespace guitest;

namespace {

class Document : public ShellTest {
 protected:
  CPLX_DocCategorical* NewDocument() {
    SendMenu(wxID_NEW);
    Settle();
    return CurrentDoc();
  }

  // Answers the Save As file dialog with this path.
  static void AnswerSaveAs(const std::filesystem::path& path) {
    Dialogs().handler = [path](wxDialog* dialog) {
      const bool chosen = ChoosePath(dialog, path);
      EXPECT_TRUE(chosen) << path;
      return static_cast<int>(chosen ? wxID_OK : wxID_CANCEL);
    };
  }
};

std::vector<wxString> Lines(const wxString& text) {
  std::vector<wxString> out;
  wxStringTokenizer lines(text, "\n");
  while (lines.HasMoreTokens()) out.push_back(lines.GetNextToken());
  return out;
}

}  // namespace

TEST_F(Document, NewDocumentFillsTheFrameAndStartsTheActivityLog) {
  auto session = std::static_pointer_cast<plx::CSession>(plx::GetSession());
  session->SetRunCounter(5);
  CPLX_DocCategorical* doc = NewDocument();
  ASSERT_NE(nullptr, doc);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(0, session->GetRunCounter());
  EXPECT_EQ(doc->GetModel(), session->GetActiveModel().GetModel());
  EXPECT_FALSE(doc->GetModel()->IsMetricSelected(plx::metric::xTRAVERSABILITY, 0));
  ASSERT_NE(nullptr, doc->GetResultStore());
  EXPECT_TRUE(doc->GetResultStore()->GetRunIds().empty());
  EXPECT_EQ(nullptr, doc->GetEngine());
  EXPECT_EQ(std::static_pointer_cast<plx::IChangeTracker>(doc->GetChangeTracker()), plx::GetChangeTracker());
  EXPECT_EQ(doc->GetUserReadableName(), Frame()->GetTitle());

  // The view's windows replace the logo.
  EXPECT_EQ(nullptr, dynamic_cast<wxStaticBitmap*>(Frame()->GetCentralWindow()));
  EXPECT_EQ(wxWindow::FindWindowByName("ID_SPLITTER_WINDOW", Frame()), Frame()->GetCentralWindow());
  EXPECT_NE(nullptr, wxWindow::FindWindowByName("ID_NOTEBOOK_OUTPUTS", Frame()));
  auto* log = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("ID_TEXTCTRL_LOGGER", Frame()));
  ASSERT_NE(nullptr, log);
  EXPECT_FALSE(log->IsEditable());
  auto lines = Lines(log->GetValue());
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ("Welcome to Patchlens 6.0.934[x64] !", lines[0]);
  EXPECT_TRUE(lines[1].EndsWith(": Categorical analysis session started.")) << lines[1];

  // A warning while the document is open goes to the Activity log, not to
  // the library's default target.
  plx::GetLog()->Add(plx::LOG_WARNING, L"edge depth table missing");
  lines = Lines(log->GetValue());
  EXPECT_TRUE(lines.back().EndsWith(": Warning: edge depth table missing")) << lines.back();
  EXPECT_TRUE(WxLog().Texts(wxLOG_Warning).empty());
}

TEST_F(Document, ModifyMarksTitleAndSaveAsWritesKcaFile) {
  const auto dir = FreshDir("saveas");
  CPLX_DocCategorical* doc = NewDocument();
  ASSERT_NE(nullptr, doc);
  const wxString untitled = Frame()->GetTitle();
  EXPECT_FALSE(untitled.EndsWith("*"));

  doc->GetModel()->SetOption(plx::option::AUTO_SAVE_RESULTS, true);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(untitled + "*", Frame()->GetTitle());
  EXPECT_TRUE(IsCommandEnabled(wxID_SAVE));

  // Save As with a name typed without extension writes "<name>.kca".
  AnswerSaveAs(dir / "wetlands");
  SendMenu(wxID_SAVEAS);
  ASSERT_EQ(1u, Dialogs().seen.size());
  EXPECT_EQ("wxFileDialog", Dialogs().seen[0].className);
  const auto file = dir / "wetlands.kca";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(dir / "wetlands"));
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(wxString(file.string()), doc->GetFilename());
  EXPECT_EQ("wetlands.kca", Frame()->GetTitle());
  EXPECT_EQ(wxString(file.string()), App().GetDocManager()->GetFileHistory()->GetHistoryFile(0));
  EXPECT_FALSE(IsCommandEnabled(wxID_SAVE));
  auto stored = ReadModelFile(file);
  ASSERT_NE(nullptr, stored);
  EXPECT_TRUE(stored->IsOptionSet(plx::option::AUTO_SAVE_RESULTS, 0));

  // A further change and File > Save rewrite the same file without a dialog.
  doc->GetModel()->SetOption(plx::option::AUTO_SAVE_RESULTS, false);
  EXPECT_EQ("wetlands.kca*", Frame()->GetTitle());
  Dialogs().handler = nullptr;
  SendMenu(wxID_SAVE);
  EXPECT_EQ(1u, Dialogs().seen.size());
  EXPECT_EQ("wetlands.kca", Frame()->GetTitle());
  EXPECT_FALSE(ReadModelFile(file)->IsOptionSet(plx::option::AUTO_SAVE_RESULTS, 0));
}

TEST_F(Document, SaveAsNeverReplacesTheCompletedNameWithoutAsking) {
  const auto dir = FreshDir("complete");
  const auto existing = dir / "plots.kca";
  WriteModelFile(existing, [](plx::IModel_CAT& m) { m.SetOption(plx::option::AUTO_SAVE_RESULTS, true); });
  const std::string before = ReadFile(existing);
  CPLX_DocCategorical* doc = NewDocument();
  ASSERT_NE(nullptr, doc);
  int dialogs = 0;
  Dialogs().handler = [&](wxDialog* dialog) {
    ++dialogs;
    if (dynamic_cast<wxFileDialog*>(dialog) != nullptr)
      return static_cast<int>(ChoosePath(dialog, dir / "plots") ? wxID_OK : wxID_CANCEL);
    return static_cast<int>(wxID_NO);  // do not replace plots.kca
  };
  SendMenu(wxID_SAVEAS);
  EXPECT_EQ(2, dialogs);
  EXPECT_EQ(before, ReadFile(existing));
  EXPECT_NE(wxString(existing.string()), doc->GetFilename());
}

TEST_F(Document, FailedSaveKeepsTheDocumentModified) {
  const auto dir = FreshDir("failsave");
  CPLX_DocCategorical* doc = NewDocument();
  ASSERT_NE(nullptr, doc);
  doc->GetModel()->SetOption(plx::option::AUTO_SAVE_RESULTS, true);
  // A folder stands where the file should go: the store cannot write there
  // (the chooser only picks folders that exist, so this is the reachable case).
  const auto blocked = dir / "model.kca";
  std::filesystem::create_directories(blocked / "kept");
  AnswerSaveAs(blocked);
  SendMenu(wxID_SAVEAS);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(Frame()->GetTitle().EndsWith("*"));
  EXPECT_TRUE(std::filesystem::is_directory(blocked / "kept"));
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()));
  EXPECT_NE(wxString(blocked.string()), doc->GetFilename());
  // The store's reason reached the Activity log as an error line.
  auto* log = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("ID_TEXTCTRL_LOGGER", Frame()));
  ASSERT_NE(nullptr, log);
  EXPECT_TRUE(log->GetValue().Contains(": Error: ")) << log->GetValue();
}

TEST_F(Document, BadModelFileShowsTheErrorAndLeavesNoDocument) {
  const auto dir = FreshDir("bad");
  const auto file = dir / "broken.kca";
  { std::ofstream(file, std::ios::binary) << "this is no model file\n"; }
  const std::string before = ReadFile(file);
  Dialogs().handler = [](wxDialog*) { return static_cast<int>(wxID_OK); };
  App().GetDocManager()->CreateDocument(wxString(file.string()), wxDOC_SILENT);
  Settle();
  ASSERT_EQ(1u, Dialogs().seen.size());
  EXPECT_EQ("Model file cannot be loaded, please check that it exists and is a Patchlens 4 model file.",
            Dialogs().seen[0].message);
  EXPECT_EQ("Error", Dialogs().seen[0].title);
  EXPECT_TRUE(Dialogs().seen[0].style & wxOK);
  EXPECT_EQ(nullptr, CurrentDoc());
  EXPECT_NE(nullptr, dynamic_cast<wxStaticBitmap*>(Frame()->GetCentralWindow()));
  // The store's reasons outlive the discarded view: they reach the log
  // target in force once the view is gone.
  bool reason_shown = false;
  for (const wxString& text : WxLog().Texts(wxLOG_Error)) reason_shown |= text.Contains(wxString(file.string()));
  EXPECT_TRUE(reason_shown);
  EXPECT_EQ(before, ReadFile(file));
  EXPECT_NE(wxString(file.string()), App().GetDocManager()->GetFileHistory()->GetCount() > 0
                                         ? App().GetDocManager()->GetFileHistory()->GetHistoryFile(0)
                                         : wxString());
}

TEST_F(Document, FalseNotificationNeverClearsARealEdit) {
  CPLX_DocCategorical* doc = NewDocument();
  ASSERT_NE(nullptr, doc);
  auto model = doc->GetModel();
  model->SetName(L"Marsh survey");
  ASSERT_TRUE(doc->IsModified());
  // Setting the same name again reports "nothing changed".
  model->SetName(L"Marsh survey");
  plx::GetChangeTracker()->NotifyChanged(false);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(Frame()->GetTitle().EndsWith("*"));

  // Closing still asks to save the edit.
  Dialogs().handler = [](wxDialog*) { return static_cast<int>(wxID_CANCEL); };
  SendMenu(wxID_CLOSE);
  EXPECT_EQ(1u, Dialogs().seen.size());
  EXPECT_EQ(doc, CurrentDoc());
}

TEST_F(Document, NotificationFromAWorkerThreadIsIgnored) {
  CPLX_DocCategorical* doc = NewDocument();
  ASSERT_NE(nullptr, doc);
  auto tracker = plx::GetChangeTracker();
  std::thread worker([tracker] { tracker->NotifyChanged(true); });
  worker.join();
  Settle();
  EXPECT_FALSE(doc->IsModified());
  tracker->NotifyChanged(true);
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(Document, DisabledTrackerChangesNothing) {
  CPLX_DocCategorical* doc = NewDocument();
  ASSERT_NE(nullptr, doc);
  plx::GetChangeTracker()->Disable();
  doc->GetModel()->SetOption(plx::option::AUTO_SAVE_RESULTS, true);
  EXPECT_FALSE(doc->IsModified());
  plx::GetChangeTracker()->Enable();
  doc->GetModel()->SetOption(plx::option::AUTO_SAVE_RESULTS, false);
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(Document, ClosedDocumentLeavesNoTrackerPointingAtIt) {
  CPLX_DocCategorical* doc = NewDocument();
  ASSERT_NE(nullptr, doc);
  auto tracker = doc->GetChangeTracker();
  auto model = doc->GetModel();
  SendMenu(wxID_CLOSE);
  Settle();
  ASSERT_EQ(nullptr, CurrentDoc());
  EXPECT_NE(std::static_pointer_cast<plx::IChangeTracker>(tracker), plx::GetChangeTracker());
  EXPECT_NE(nullptr, std::dynamic_pointer_cast<CChangeTracker_NULL>(plx::GetChangeTracker()));
  EXPECT_EQ(nullptr, tracker->GetDocument());
  // A change of a model that outlived its document reaches nothing.
  model->SetOption(plx::option::AUTO_SAVE_RESULTS, true);
  tracker->NotifyChanged(true);
  EXPECT_NE(nullptr, dynamic_cast<wxStaticBitmap*>(Frame()->GetCentralWindow()));
}

TEST_F(Document, ClosingLeavesATrackerThatIsNotItsOwnInPlace) {
  CPLX_DocCategorical* doc = NewDocument();
  ASSERT_NE(nullptr, doc);
  auto other = std::make_shared<plxtest::RecordingChangeTracker>();
  plx::SetChangeTracker(other);
  SendMenu(wxID_CLOSE);
  Settle();
  ASSERT_EQ(nullptr, CurrentDoc());
  EXPECT_EQ(std::static_pointer_cast<plx::IChangeTracker>(other), plx::GetChangeTracker());
  plx::SetChangeTracker(std::make_shared<CChangeTracker_NULL>());
}

TEST_F(Document, SaveAsDefaultsAddTheExtensionOnlyWhenMissing) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"/data/model", "/data/model.kca"},
      {"/data/model.kca", "/data/model.kca"},
      {"/data/model.v2", "/data/model.v2"},
      {"/data/dotted.dir/model", "/data/dotted.dir/model.kca"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, WithDefaultExtension(c.in, "kca")) << c.in;
}

// Opening the model file that is already open reads it again: at once when
// the model holds nothing the file does not (the file may have changed on
// disk); with unsaved changes only after the question, whose Keep changes
// leaves everything as it was. The same document stays, with its runs. A
// file that can no longer be read leaves the changes in place and says so.
TEST_F(Document, OpeningTheOpenFileAgainRevertsToItAfterAsking) {
  const auto dir = FreshDir("reopen");
  const auto file = dir / "valley.kca";
  WriteModelFile(file, [](plx::IModel_CAT& m) { m.PutNumericInt(plx::numeric::NEIGHBORHOOD_RULE, 4); });
  App().GetDocManager()->CreateDocument(wxString(file.string()), wxDOC_SILENT);
  Settle();
  CPLX_DocCategorical* doc = CurrentDoc();
  ASSERT_NE(nullptr, doc);
  auto rule = [&] { return CurrentDoc()->GetModel()->GetNumericIntValue(plx::numeric::NEIGHBORHOOD_RULE, 0); };
  ASSERT_EQ(4, rule());
  doc->GetResultStore()->Add(plx::MakeResultsetSTD(1, L"a run's set"));

  enum class How { Menu, Recent };
  const struct {
    const char* what;
    How how;
    int changeTo;       // the rule the model is changed to before opening; 0: no change
    int answer;         // to the question, when one comes
    int ruleOnDisk;     // the file rewritten with this rule meanwhile
    bool asked;
    int ruleAfter;
    bool modifiedAfter;
  } cases[] = {
      {"unchanged, File > Open: read again", How::Menu, 0, 0, 8, false, 8, false},
      {"changed, Revert", How::Menu, 4, wxID_YES, 8, true, 8, false},
      {"changed, Keep changes", How::Menu, 4, wxID_NO, 8, true, 4, true},
      {"changed, from the recent-file list, Revert", How::Recent, 8, wxID_YES, 4, true, 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteModelFile(file, [&](plx::IModel_CAT& m) { m.PutNumericInt(plx::numeric::NEIGHBORHOOD_RULE, c.ruleOnDisk); });
    if (c.changeTo != 0) {
      ASSERT_NE(c.changeTo, rule());
      CurrentDoc()->GetModel()->PutNumericInt(plx::numeric::NEIGHBORHOOD_RULE, c.changeTo);
      ASSERT_TRUE(CurrentDoc()->IsModified());
    }
    std::vector<wxString> questions;
    Dialogs().handler = [&](wxDialog* dialog) {
      if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
        questions.push_back(box->GetMessage() + " [" + box->GetYesLabel() + "|" + box->GetNoLabel() + "]");
        return c.answer;
      }
      return ChoosePath(dialog, file) ? static_cast<int>(wxID_OK) : static_cast<int>(wxID_CANCEL);
    };
    if (c.how == How::Menu)
      SendMenu(wxID_OPEN);
    else
      App().GetDocManager()->CreateDocument(wxString(file.string()), wxDOC_SILENT);
    Settle();
    EXPECT_EQ(doc, CurrentDoc());
    EXPECT_EQ(c.asked ? std::vector<wxString>{"valley.kca has changes that are not saved.\nRevert to the saved file "
                                              "and lose them? [Revert|Keep changes]"}
                      : std::vector<wxString>{},
              questions);
    EXPECT_EQ(c.ruleAfter, rule());
    EXPECT_EQ(c.modifiedAfter, CurrentDoc()->IsModified());
    EXPECT_EQ(1u, CurrentDoc()->GetResultStore()->GetByRun(1).size());
    EXPECT_EQ(CurrentDoc()->GetModel(), plx::GetSession()->GetActiveModel().GetModel());
  }

  // The file has become unreadable: the changes stay, and the box says why.
  CurrentDoc()->GetModel()->PutNumericInt(plx::numeric::NEIGHBORHOOD_RULE, 8);
  { std::ofstream(file, std::ios::binary | std::ios::trunc) << "no model any more\n"; }
  Dialogs().seen.clear();
  Dialogs().handler = [](wxDialog*) { return static_cast<int>(wxID_YES); };
  App().GetDocManager()->CreateDocument(wxString(file.string()), wxDOC_SILENT);
  Settle();
  EXPECT_EQ(doc, CurrentDoc());
  EXPECT_EQ(8, rule());
  EXPECT_TRUE(CurrentDoc()->IsModified());
  ASSERT_EQ(2u, Dialogs().seen.size());
  EXPECT_EQ("Model file cannot be loaded, please check that it exists and is a Patchlens 4 model file.",
            Dialogs().seen[1].message);
}
