// A base path without a folder, as a user types it on the analysis page
// ("bigrun"): the results go beside the model file, wherever the program was
// started and whatever folder a file dialog showed last; the page tells the
// full path (the field's tooltip), and the log names the full path the save
// wrote under. The automatic save puts the run's patch-ID grids, asked for
// on the page, in the folder <base>.pid, as the save-run dialog does.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filepicker.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "plx_gui/CPLX_DocCategorical.h"
#include "plx_gui/CPLX_NotebookOptionsCategorical.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "plx_gui/CPNL_AnalysisParametersCategorical.h"
#include "run/RunTestSupport.h"
#include "support/FolderNames.h"
#include "support/Settle.h"
#include "support/WindowManager.h"

using namespace guitest;
using namespace runtest;
namespace fs = std::filesystem;

namespace {

std::vector<int> Numbers(const fs::path& path) {
  std::ifstream in(path);
  std::vector<int> numbers;
  for (int n; in >> n;) numbers.push_back(n);
  return numbers;
}

// As users meet the page and the run: on a managed desktop, at both frame
// sizes, started in a folder of their own.
class BareOutputBaseOnScreen : public RunTest, public ::testing::WithParamInterface<wxSize> {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    ASSERT_TRUE(SizeFrame(GetParam()));
    started_in_ = wxGetCwd();
    elsewhere_ = dir_ / "elsewhere";
    fs::create_directories(elsewhere_);
    ASSERT_TRUE(wxSetWorkingDirectory(wxString(elsewhere_.string())));
  }
  void TearDown() override {
    wxSetWorkingDirectory(started_in_);
    RunTest::TearDown();
  }
  wxString started_in_;
  fs::path elsewhere_;
  plxtest::WindowManager manager;
};

}  // namespace

TEST_P(BareOutputBaseOnScreen, IsSavedBesideTheModelFileAndShownInFull) {
  const std::string size = std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y);
  AddGrid("a.asc", kMapA, 3, 3);
  const fs::path models = dir_ / "models";
  fs::create_directories(models);
  ASSERT_TRUE(Doc()->OnSaveDocument(wxString((models / "m.kca").string())));
  Configure(L"bigrun");
  Model().SetOption(plx::option::GENERATE_PATCH_ID_FILE, true);

  View()->GetOptionsNotebook()->SetSelection(1);  // "Analysis parameters"
  Settle();
  wxTextCtrl* field = Parameters()->m_Filepickerctrl->GetTextCtrl();
  ASSERT_NE(nullptr, field);
  EXPECT_EQ("bigrun", field->GetValue());
  const wxString full = "Results are saved under " + wxString((models / "bigrun").string());
  EXPECT_EQ(full, field->GetToolTipText());
  EXPECT_TRUE(TakeScreenshot("plx_gui_bare_output_base_" + size + ".png"));

  RunCommand();
  for (const char* name : {"bigrun.patch", "bigrun.class", "bigrun.land", "bigrun.adj"})
    EXPECT_TRUE(fs::exists(models / name)) << name;
  // The automatic save's patch-ID folder, as the save-run dialog writes it:
  // map a's three patches are its classes 1, 2 and 3.
  EXPECT_EQ((std::vector<int>{1, 1, 2, 1, 2, 2, 3, 3, 2}), Numbers(models / "bigrun.pid" / "a_pid8.asc"));
  EXPECT_TRUE(fs::is_empty(elsewhere_));
  EXPECT_NE(std::wstring::npos,
            ActivityLog().find(L"Results saved using base file name: " + (models / "bigrun").wstring() + L"."));

  // Saved under another name in another folder, the model's base follows it.
  const fs::path moved = dir_ / "moved";
  fs::create_directories(moved);
  ASSERT_TRUE(Doc()->OnSaveDocument(wxString((moved / "m.kca").string())));
  View()->OnUpdate(nullptr, nullptr);
  EXPECT_EQ("Results are saved under " + wxString((moved / "bigrun").string()), field->GetToolTipText());
}

INSTANTIATE_TEST_SUITE_P(FrameSizes, BareOutputBaseOnScreen, ::testing::Values(wxSize(1600, 1200), wxSize(1280, 800)),
                         [](const ::testing::TestParamInfo<wxSize>& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });
