// The three layout classes at creation, before any behaviour code: the run
// dialog's summary texts and empty gauge, the results page's hidden
// controls and empty grids, the save-run dialog's default names in blue;
// each creatable by class name with no controls until it is built.

#include <memory>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/filepicker.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "GuiTestSupport.h"
#include "plx_gui/CPLX_MainFrame.h"
#include "plx_gui/forms/CDLG_RunBASE.h"
#include "plx_gui/forms/CDLG_SaveRunBASE.h"
#include "plx_gui/forms/CPNL_ResultsTreeCategoricalBASE.h"

using namespace guitest;

namespace {

// Each test builds a form directly from its layout class and reads the public control pointers
// back, so a failure points at the layout and not at run logic. The forms have two stages: default
// construction leaves the control pointers null, while the constructor taking a parent, id and
// size creates the controls. The dialogs live on the stack without a parent and are never shown;
// the results page needs a parent, so it is made on the heap under the fixture's frame.
class RunForms : public ShellTest {};

TEST_F(RunForms, EachIsCreatableByNameWithoutControls) {
  for (const char* name : {"CDLG_RunBASE", "CPNL_ResultsTreeCategoricalBASE", "CDLG_SaveRunBASE"}) {
    // The lookup goes through wxWidgets' runtime class table and yields null for an unregistered
    // name, hence the fatal check before the pointer is used.
    std::unique_ptr<wxObject> object(wxCreateDynamicObject(name));
    ASSERT_NE(nullptr, object) << name;
    // GetClassInfo is virtual, so this catches a class that is registered but still reports its
    // base class's name.
    EXPECT_STREQ(wxString(name).wc_str(), object->GetClassInfo()->GetClassName()) << name;
  }
  CDLG_RunBASE run;
  EXPECT_EQ(nullptr, run.m_Gauge);
  EXPECT_EQ(nullptr, run.m_BtnProceed);
  CDLG_SaveRunBASE save;
  EXPECT_EQ(nullptr, save.m_Checklistbox);
  CPNL_ResultsTreeCategoricalBASE page;
  EXPECT_EQ(nullptr, page.m_RunList);
}

TEST_F(RunForms, RunDialogShowsItsPlaceholdersAndAnEmptyGauge) {
  CDLG_RunBASE dialog(nullptr, 10497, "Runnning ...", wxDefaultPosition, wxSize(500, -1),
                      wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxTAB_TRAVERSAL);
  EXPECT_EQ("ID_TRUNDLG", dialog.GetName());
  EXPECT_EQ(": to be announced", dialog.m_AnalysisTypeText->GetLabel());
  EXPECT_EQ(":    - - -", dialog.m_CurrentFileText->GetLabel());
  for (wxStaticText* level : {dialog.m_CellLevelText, dialog.m_PatchLevelText, dialog.m_ClassLevelText,
                              dialog.m_LandscapeLevelText})
    EXPECT_EQ(": to be completed", level->GetLabel());
  EXPECT_EQ("Progress information", dialog.m_ProgressInformationText->GetLabel());
  EXPECT_EQ(0, dialog.m_Gauge->GetValue());
  EXPECT_EQ(100, dialog.m_Gauge->GetRange());
  // Only a lower bound is checked, because layout may need more than the requested 500 pixels.
  EXPECT_GE(dialog.GetSize().x, 500);
  EXPECT_EQ("ID_BTN_PROCEED", dialog.m_BtnProceed->GetName());
  EXPECT_EQ("wxID_CANCEL", dialog.m_Cancel->GetName());
  EXPECT_FALSE(dialog.HasFlag(wxCLOSE_BOX));
  // A tick reaching the bare form changes nothing.
  wxTimerEvent tick(dialog.m_Timer);
  // The event takes its id from the form's own timer, and ProcessWindowEvent dispatches it at
  // once. True means a handler consumed it without skipping, so the checks below run after the
  // tick has been handled.
  EXPECT_TRUE(dialog.ProcessWindowEvent(tick));
  EXPECT_FALSE(dialog.m_Timer.IsRunning());
  EXPECT_EQ(":    - - -", dialog.m_CurrentFileText->GetLabel());
}

TEST_F(RunForms, ResultsPageHasItsTreeThreeEmptyGridsAndHiddenExtras) {
  auto* page = new CPNL_ResultsTreeCategoricalBASE(Frame(), 10303, wxDefaultPosition, wxSize(186, 84), wxBORDER_NONE);
  EXPECT_EQ("ID_PNL_NEW_RESULTS", page->GetName());
  EXPECT_EQ(0u, page->m_RunList->GetCount());
  // The explicit element type converts the control pointers to their common base; a bare braced
  // list could not be deduced from differing pointer types.
  for (wxWindow* hidden : std::initializer_list<wxWindow*>{page->m_SaveAdjChk, page->m_SaveSelectedRun,
                                                           page->m_DropSelectedRun}) {
    EXPECT_FALSE(hidden->IsShown()) << hidden->GetName();
    // Hidden windows can still be found by name, and passing the page keeps the search inside its
    // own children.
    EXPECT_EQ(hidden, wxWindow::FindWindowByName(hidden->GetName(), page));
  }
  EXPECT_TRUE(page->m_DropAll->IsShown());
  auto* tabs = dynamic_cast<wxNotebook*>(wxWindow::FindWindowByName("IDC_TABS", page));
  // Fatal, as is the page count check, because the loop dereferences the notebook and indexes
  // pages 0 to 2.
  ASSERT_NE(nullptr, tabs);
  ASSERT_EQ(3u, tabs->GetPageCount());
  const char* titles[] = {"Patch", "Class", "Landscape"};
  // Same order as the titles: index 1 must give the "Class" tab and the class grid.
  wxGrid* grids[] = {page->m_GrdPatchResults, page->m_GrdClassResults, page->m_GrdLandResults};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(titles[i], tabs->GetPageText(i));
    // The grid itself is the notebook page, with no panel in between.
    EXPECT_EQ(grids[i], tabs->GetPage(i));
    // No table is attached yet, which is why both dimensions are zero; CreateGrid may be called
    // only once on a grid, so the layout must leave that to later code.
    EXPECT_EQ(nullptr, grids[i]->GetTable());
    EXPECT_EQ(0, grids[i]->GetNumberRows());
    EXPECT_EQ(0, grids[i]->GetNumberCols());
  }
  EXPECT_EQ(0, tabs->GetSelection());
  // Sizes are in dialog units: the tree is at least 80 wide (the behaviour
  // class widens it to its labels), and the hint is wrapped to that width.
  EXPECT_EQ(page->ConvertDialogToPixels(wxSize(CPNL_ResultsTreeCategoricalBASE::kRunListDialogWidth, -1)).x,
            page->m_RunList->GetMinSize().x);
  // The frame owns its child windows, so the page is removed through Destroy and not held in a
  // smart pointer.
  page->Destroy();
}

TEST_F(RunForms, SaveRunDialogStartsWithTheDefaultNamesInBlue) {
  CDLG_SaveRunBASE dialog(nullptr, 10000, "Saving run results", wxDefaultPosition, wxSize(350, -1),
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
  EXPECT_EQ("ID_CDLG_SAVERUNBASE", dialog.GetName());
  EXPECT_TRUE(dialog.m_DirpickOutputFolder->GetPath().empty());
  EXPECT_EQ("out", dialog.m_TxtBasename->GetValue());
  // Each label is paired with the base name "out" plus its own suffix, for example "out.patch", so
  // these texts must change together with the default base name checked above.
  const struct {
    wxStaticText* label;
    const char* text;
  } names[] = {{dialog.m_StaticPatch, "out.patch"},
               {dialog.m_StaticClass, "out.class"},
               {dialog.m_StaticLand, "out.land"},
               {dialog.m_Statictext, "out.pid"},
               {dialog.m_StaticAdj, "out.adj"}};
  for (const auto& n : names) {
    EXPECT_EQ(n.text, n.label->GetLabel());
    EXPECT_EQ(wxColour(0, 0, 255), n.label->GetForegroundColour()) << n.text;
  }
  EXPECT_FALSE(dialog.m_ChkPid->GetValue());
  EXPECT_FALSE(dialog.m_ChkAdj->GetValue());
  EXPECT_EQ(0u, dialog.m_Checklistbox->GetCount());
  EXPECT_EQ("Save", dialog.m_Ok->GetLabel());
  EXPECT_EQ("Cancel", dialog.m_Cancel->GetLabel());
}

}  // namespace
