// Start-up of the application object: the order in which the core services
// come to life, what the start-up handler leaves on screen and the command
// line.

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/docview.h>
#include <wx/splash.h>
#include <wx/weakref.h>
#include <wx/statbmp.h>

#include "GuiTestSupport.h"
#include "StartupProbe.h"
#include "core/CSession.h"
#include "core/IActiveModel.h"
#include "core/ILog.h"
#include "core/ISession.h"
#include "model/CModel_CAT.h"
#include "model/PlxIds.h"
#include "plx_gui/CGUI.h"
#include "plx_gui/CPLX_App.h"
#include "plx_gui/CPLX_DocCategorical.h"
#include "plx_gui/CPLX_MainFrame.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "plx_gui/Log_WXGUI.h"

using namespace guitest;

namespace {

class AppStartup : public ShellTest {
 protected:
  void TearDown() override {
    Dialogs().handler = [](wxDialog*) { return wxID_NO; };
    ShellTest::TearDown();
  }
};

// Runs the command-line step with these arguments (the program path first).
void OpenWithArguments(std::vector<wxString> args) {
  std::vector<wxChar*> argv;
  std::vector<wxWCharBuffer> storage;
  for (const wxString& a : args) storage.push_back(a.wc_str());
  for (auto& b : storage) argv.push_back(b.data());
  argv.push_back(nullptr);
  App().OpenFromCommandLine(static_cast<int>(args.size()), argv.data());
  Settle();
}

}  // namespace

TEST_F(AppStartup, CoreServicesExistBeforeStartUpInOrder) {
  const StartupProbe& probe = Probe();
  EXPECT_EQ(nullptr, probe.logger_before_app);
  EXPECT_EQ(nullptr, probe.session_before_app);
  // The logger was installed before the session was made, and no session before it.
  ASSERT_NE(nullptr, probe.logger_at_session);
  EXPECT_NE(nullptr, std::dynamic_pointer_cast<plx::CLog_WXGUI>(probe.logger_at_session));
  EXPECT_EQ(nullptr, probe.session_before);
  EXPECT_NE(nullptr, std::dynamic_pointer_cast<plx::CGUI>(probe.ui_given));

  EXPECT_EQ(probe.logger_at_session, plx::GetLog());
  auto session = std::dynamic_pointer_cast<plx::CSession>(plx::GetSession());
  ASSERT_NE(nullptr, session);
  EXPECT_EQ(plx::GetSession(), App().GetSession());
  EXPECT_EQ(probe.ui_given, session->GetUI());
  EXPECT_TRUE(probe.on_init_result);
}

TEST_F(AppStartup, TemplateIsTheOneCategoricalModelTypeWithKcaFiles) {
  wxDocManager* manager = App().GetDocManager();
  ASSERT_NE(nullptr, manager);
  ASSERT_EQ(1u, manager->GetTemplatesVector().size());
  wxDocTemplate* t = manager->GetTemplatesVector().front();
  EXPECT_EQ("Patchlens Categorical Model", t->GetDescription());
  EXPECT_EQ("*.kca", t->GetFileFilter());
  // The default extension matches the filter, so a file saved without a typed
  // extension is one that Open lists.
  EXPECT_EQ("kca", t->GetDefaultExtension());
  EXPECT_EQ("Patchlens Document", t->GetDocumentName());
  EXPECT_EQ("Patchlens Categorical Model View", t->GetViewName());
  EXPECT_TRUE(t->IsVisible());
  EXPECT_EQ(1, manager->GetMaxDocsOpen());
  EXPECT_EQ(9u, manager->GetFileHistory()->GetMaxFiles());
}

TEST_F(AppStartup, WithoutArgumentTheFrameShowsTheStartPanel) {
  OpenWithArguments({"plx_gui"});
  EXPECT_EQ(nullptr, CurrentDoc());
  CPLX_MainFrame* frame = Frame();
  ASSERT_NE(nullptr, frame);
  EXPECT_EQ(frame, wxTheApp->GetTopWindow());
  EXPECT_TRUE(frame->IsShown());
  auto* logo = dynamic_cast<wxStaticBitmap*>(frame->GetCentralWindow());
  ASSERT_NE(nullptr, logo);
  EXPECT_EQ(wxSize(32, 32), logo->GetBitmap().GetSize());
  EXPECT_EQ(nullptr, wxWindow::FindWindowByName("ID_TEXTCTRL_LOGGER", frame));
}

TEST_F(AppStartup, RelativePathArgumentIsOpenedAsAbsolutePath) {
  const auto root = FreshDir("cmdline");
  std::filesystem::create_directories(root / "models");
  std::filesystem::create_directories(root / "elsewhere" / "deeper");
  const auto file = root / "models" / "site.kca";
  WriteModelFile(file, [](plx::IModel_CAT& m) { m.SetOption(plx::option::AUTO_SAVE_RESULTS, true); });

  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(root / "elsewhere" / "deeper");
  OpenWithArguments({"plx_gui", "../../elsewhere/../models/./site.kca"});
  std::filesystem::current_path(cwd);

  CPLX_DocCategorical* doc = CurrentDoc();
  ASSERT_NE(nullptr, doc);
  EXPECT_EQ(wxString(file.string()), doc->GetFilename());
  EXPECT_FALSE(doc->IsModified());
  EXPECT_TRUE(doc->GetModel()->IsOptionSet(plx::option::AUTO_SAVE_RESULTS, 0));
  EXPECT_EQ(doc->GetModel(), plx::GetSession()->GetActiveModel().GetModel());
  EXPECT_EQ("site.kca", Frame()->GetTitle());
  EXPECT_EQ(wxString(file.string()), App().GetDocManager()->GetFileHistory()->GetHistoryFile(0));
  EXPECT_TRUE(Dialogs().seen.empty());
}

// Arguments arrive as bytes. UTF-8 is read as UTF-8 whatever the locale;
// anything else keeps every byte as a character.
TEST(ProgramArguments, AreReadAsUtf8AndNoByteIsLost) {
  const struct Case {
    const char* bytes;
    const wchar_t* text;
  } cases[] = {
      {"site.kca", L"site.kca"},
      {"", L""},
      {"/data/r\xc3\xa9serve/wetland.kca", L"/data/r\u00e9serve/wetland.kca"},
      {"\xe2\x88\x86.kca", L"\u2206.kca"},
  };
  for (const Case& c : cases) EXPECT_EQ(wxString(c.text), ProgramArgumentText(c.bytes)) << c.bytes;
  EXPECT_EQ(wxString(), ProgramArgumentText(nullptr));
  // Latin-1 bytes are no UTF-8: three bytes stay three characters.
  const wxString latin = ProgramArgumentText("\xe9t\xe9");
  EXPECT_EQ(3u, latin.length());
  EXPECT_EQ(wxUniChar('t'), latin[1]);
}

// A line the parser refuses (a second parameter, an unknown switch) is
// reported on the library's message output, and the first parameter, when
// one was collected, is opened all the same.
TEST_F(AppStartup, MalformedLineStillOpensTheFirstParameter) {
  const auto root = FreshDir("malformed");
  const auto file = root / "first.kca";
  WriteModelFile(file);
  const wxString path(file.string());
  const struct Case {
    std::vector<wxString> args;
    bool opened;
  } cases[] = {
      {{"plx_gui", path, "second.kca"}, true},
      {{"plx_gui", path, "-x"}, true},
      // The parser stops collecting at a switch it does not know.
      {{"plx_gui", "-x", path}, false},
      {{"plx_gui", "--nonsense"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back().utf8_string());
    OpenWithArguments(c.args);
    CPLX_DocCategorical* doc = CurrentDoc();
    if (c.opened) {
      ASSERT_NE(nullptr, doc);
      EXPECT_EQ(path, doc->GetFilename());
    } else {
      EXPECT_EQ(nullptr, doc);
    }
    EXPECT_TRUE(Dialogs().seen.empty());
    CloseAllDocuments();
  }
}

TEST_F(AppStartup, SecondModelWaitsForTheSavePromptOfTheFirst) {
  const auto root = FreshDir("second");
  WriteModelFile(root / "a.kca");
  WriteModelFile(root / "b.kca");
  OpenWithArguments({"plx_gui", wxString((root / "a.kca").string())});
  CPLX_DocCategorical* first = CurrentDoc();
  ASSERT_NE(nullptr, first);
  first->GetModel()->SetOption(plx::option::AUTO_SAVE_RESULTS, true);
  ASSERT_TRUE(first->IsModified());

  // Cancel in the save prompt: the first stays open, the second is not opened.
  Dialogs().handler = [](wxDialog*) { return wxID_CANCEL; };
  OpenWithArguments({"plx_gui", wxString((root / "b.kca").string())});
  ASSERT_EQ(1u, Dialogs().seen.size());
  EXPECT_EQ(first, CurrentDoc());
  EXPECT_TRUE(first->IsModified());

  // Discard the changes: the first closes unsaved, the second opens with a
  // fresh run counter.
  Dialogs().handler = [](wxDialog*) { return wxID_NO; };
  std::static_pointer_cast<plx::CSession>(plx::GetSession())->SetRunCounter(7);
  OpenWithArguments({"plx_gui", wxString((root / "b.kca").string())});
  ASSERT_NE(nullptr, CurrentDoc());
  EXPECT_EQ(wxString((root / "b.kca").string()), CurrentDoc()->GetFilename());
  EXPECT_EQ(0, std::static_pointer_cast<plx::CSession>(plx::GetSession())->GetRunCounter());
  EXPECT_FALSE(ReadModelFile(root / "a.kca")->IsOptionSet(plx::option::AUTO_SAVE_RESULTS, 0));
}

namespace {

wxSplashScreen* FindSplash() {
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* splash = dynamic_cast<wxSplashScreen*>(window); splash != nullptr && !splash->IsBeingDeleted())
      return splash;
  return nullptr;
}

}  // namespace

TEST_F(AppStartup, SplashScreenShowsThePictureAndClosesByItselfWhileTheFrameWorks) {
  // The start-up showed one, which the test program let go by itself.
  EXPECT_TRUE(Probe().splash_after_init);
  ASSERT_EQ(nullptr, FindSplash());

  App().ShowSplashScreen();
  wxWeakRef<wxSplashScreen> splash(FindSplash());
  ASSERT_TRUE(splash);
  EXPECT_TRUE(splash->IsShown());
  EXPECT_EQ(wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, splash->GetSplashStyle());
  EXPECT_EQ(2500, splash->GetTimeout());
  EXPECT_EQ(nullptr, splash->GetParent());
  EXPECT_EQ(wxSize(600, 397), splash->GetSplashWindow()->GetBitmap().GetSize());
  EXPECT_TRUE(splash->HasFlag(wxSTAY_ON_TOP));
  EXPECT_TRUE(splash->HasFlag(wxFRAME_NO_TASKBAR));
  EXPECT_TRUE(splash->HasFlag(wxSIMPLE_BORDER));
  EXPECT_EQ(Frame(), wxTheApp->GetTopWindow());
  Settle();
  const wxRect screen = wxDisplay(splash.get()).GetGeometry();
  const wxRect rect = splash->GetScreenRect();
  EXPECT_NEAR(screen.x + screen.width / 2, rect.x + rect.width / 2, 2);
  EXPECT_NEAR(screen.y + screen.height / 2, rect.y + rect.height / 2, 2);

  // The frame takes commands while the picture is up.
  SendMenu(wxID_NEW);
  EXPECT_NE(nullptr, CurrentDoc());
  EXPECT_TRUE(splash);

  // Its own timer ends it (its time-out is checked above); the limit here
  // only keeps a splash screen that never goes from hanging the test.
  ASSERT_TRUE(PumpUntil([&] { return !splash || splash->IsBeingDeleted(); }, 20000));
  EXPECT_TRUE(PumpUntil([] { return FindSplash() == nullptr; }, 1000));
}

// On a loaded machine the picture's time can be up before start-up holds
// it: the yield that draws it handles its timer and deletes it. Start-up
// then gets an empty reference, never a pointer to the freed window.
TEST_F(AppStartup, ASplashScreenWhoseTimeRunsOutWhileItIsDrawnLeavesAnEmptyReference) {
  ASSERT_EQ(nullptr, FindSplash());
  const wxWeakRef<wxSplashScreen> splash = App().ShowSplashScreen(1);
  EXPECT_FALSE(splash) << "the picture outlived its time through the yield that drew it";
  EXPECT_TRUE(PumpUntil([] { return FindSplash() == nullptr; }, 5000));
}

TEST_F(AppStartup, OpeningTheOpenFileAgainKeepsTheDocumentAndItsEdits) {
  const auto root = FreshDir("again");
  WriteModelFile(root / "site.kca");
  OpenWithArguments({"plx_gui", wxString((root / "site.kca").string())});
  CPLX_DocCategorical* doc = CurrentDoc();
  ASSERT_NE(nullptr, doc);
  auto model = doc->GetModel();
  model->SetOption(plx::option::AUTO_SAVE_RESULTS, true);
  // The edits are not the file's: the user is asked whether to revert, and
  // Keep changes keeps them.
  Dialogs().handler = [](wxDialog*) { return static_cast<int>(wxID_NO); };
  OpenWithArguments({"plx_gui", wxString((root / "site.kca").string())});
  EXPECT_EQ(doc, CurrentDoc());
  EXPECT_EQ(model, CurrentDoc()->GetModel());
  EXPECT_TRUE(doc->IsModified());
  ASSERT_EQ(1u, Dialogs().seen.size());
  EXPECT_EQ("site.kca has changes that are not saved.\nRevert to the saved file and lose them?",
            Dialogs().seen[0].message);
}
