// No file or folder dialog changes the program's working folder: a chooser
// that did made a bare output base name files of whatever folder was shown
// last. Each dialog is shown for real, a file or folder chosen in it and its
// accept button pressed through the toolkit, as the user's click does.

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filepicker.h>

#include "SettingsTestSupport.h"
#include "core/IModel_CAT.h"
#include "core/IUI.h"
#include "model/IGrd_Batch.h"
#include "plx_gui/CGUI.h"
#include "plx_gui/CPLX_DocCategorical.h"
#include "plx_gui/GridChoice.h"
#include "plx_gui/PLX_Ids.h"

using namespace guitest;
using namespace settingstest;
namespace fs = std::filesystem;

namespace {

// Shows the chooser for real with path chosen and presses its accept button
// through the toolkit, so that the toolkit's own answer runs (the one that
// moved the working folder). The value for the dialog hook.
int AcceptForReal(wxDialog* dialog, const fs::path& path) {
  dialog->CallAfter([dialog, path] {
    Settle();
    if (auto* dirs = dynamic_cast<wxDirDialog*>(dialog)) {
      // The chooser selects the folder asynchronously: wait until the
      // toolkit reports it selected.
      using Selected = char* (*)(void*);
      using Free = void (*)(void*);
      static auto selected = reinterpret_cast<Selected>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_filename"));
      static auto release = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "g_free"));
      dirs->SetPath(path.string());
      EXPECT_TRUE(PumpUntil([&] {
        char* name = selected != nullptr ? selected(dialog->GetHandle()) : nullptr;
        const bool there = name != nullptr && path == fs::path(name);
        if (name != nullptr && release != nullptr) release(name);
        return there;
      }, 5000)) << path;
    } else {
      EXPECT_TRUE(ChoosePath(dialog, path)) << path;
    }
    using Respond = void (*)(void*, int);
    static auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    constexpr int kGtkResponseAccept = -3;
    if (respond != nullptr) respond(dialog->GetHandle(), kGtkResponseAccept);
    EXPECT_TRUE(PumpUntil([dialog] { return !dialog->IsModal(); }, 10000)) << "not accepted: " << path;
    if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
  });
  return wxID_NONE;
}

class WorkingFolder : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    started_in_ = wxGetCwd();
  }
  void TearDown() override {
    wxSetWorkingDirectory(started_in_);
    SettingsTest::TearDown();
  }
  wxString started_in_;
};

}  // namespace

TEST_F(WorkingFolder, NoFileOrFolderDialogChangesIt) {
  const fs::path start = FreshDir("start");
  const fs::path chosen = FreshDir("chosen");
  std::ofstream(chosen / "grid.asc") << "1 2\n3 4\n";
  std::ofstream(chosen / "points.kpt") << "KPT_TABLE\n";
  Model().GetBatch()->Add(Layer(0, (chosen / "grid.asc").wstring(), 2, 2, 10));
  ASSERT_TRUE(wxSetWorkingDirectory(wxString(start.string())));
  plx::CGUI ui;
  const struct {
    const char* what;
    fs::path path;
    std::function<bool()> act;  // true when the dialog's choice was taken
  } cases[] = {
      {"a raster driver's file dialog", chosen / "grid.asc",
       [&] { return !ui.PickFile(L"Pick", L"", L"", L"*.asc", L"cancelled", plx::PICK_OPEN).empty(); }},
      {"the folder dialog", chosen,
       [&] { return !ui.PickFolder(L"Choose the output folder", chosen.wstring(), L"cancelled").empty(); }},
      {"a table file dialog of the analysis page", chosen / "points.kpt",
       [&] { return plx::ChooseTableFile("Pick a point table", "*.kpt").has_value(); }},
      {"Export batch", chosen / "list.kbt",
       [&] {
         Click(Find<wxButton>("ID_BTN_BATCH_SAVE"));
         return fs::exists(chosen / "list.kbt");
       }},
      {"Import batch", chosen / "list.kbt",
       [&] {
         Model().GetBatch()->Clear();
         Click(Find<wxButton>("ID_BTN_BATCH_LOAD"));
         return Model().GetBatch()->Count() - Model().GetBatch()->FirstIndex() == 1;
       }},
      {"Save As", chosen / "model.kca",
       [&] {
         SendMenu(wxID_SAVEAS);
         return fs::exists(chosen / "model.kca");
       }},
  };
  for (const auto& c : cases) {
    answers.other = [&c](wxDialog* dialog) { return AcceptForReal(dialog, c.path); };
    EXPECT_TRUE(c.act()) << c.what;
    EXPECT_EQ(wxString(start.string()), wxGetCwd()) << c.what;
  }
}

// The choosers inside the pages (the inputs page's table files, the output
// base path) do not change it either.
TEST_F(WorkingFolder, NoPickerOfThePagesChangesIt) {
  int pickers = 0;
  std::function<void(wxWindow*)> visit = [&](wxWindow* window) {
    if (dynamic_cast<wxFilePickerCtrl*>(window) != nullptr) {
      ++pickers;
      EXPECT_FALSE(window->HasFlag(wxFLP_CHANGE_DIR)) << window->GetName().utf8_string();
    }
    if (dynamic_cast<wxDirPickerCtrl*>(window) != nullptr) {
      ++pickers;
      EXPECT_FALSE(window->HasFlag(wxDIRP_CHANGE_DIR)) << window->GetName().utf8_string();
    }
    for (wxWindow* child : window->GetChildren()) visit(child);
  };
  visit(Frame());
  EXPECT_GE(pickers, 5);  // four table files, the output base
}
