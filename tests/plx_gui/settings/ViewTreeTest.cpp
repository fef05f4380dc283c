// The categorical view's window tree and the settings tree it roots: the
// splitters, the options notebook and its two pages, the metrics toolbook
// with the four level notebooks, the Activity log; the model reaching every
// panel for a new and an opened document; the reload on a page switch; the
// Analysis menu's page commands and Run.

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/filepicker.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbook.h>

#include "SettingsTestSupport.h"
#include "model/IGrd_Batch.h"
#include "core/IModel_CAT.h"
#include "plx_gui/CPLX_DocCategorical.h"
#include "plx_gui/CPLX_NotebookOptionsCategorical.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "plx_gui/CPNL_AnalysisParametersCategorical.h"
#include "plx_gui/CPNL_InputsCategorical.h"
#include "plx_gui/PLX_Ids.h"
#include "model/PlxIds.h"

using namespace guitest;
using namespace settingstest;

namespace {

class ViewTree : public SettingsTest {};

TEST_F(ViewTree, SplittersNotebooksAndToolbookStandWhereTheyBelong) {
  auto* outer = dynamic_cast<wxSplitterWindow*>(Frame()->GetCentralWindow());
  ASSERT_NE(nullptr, outer);
  EXPECT_EQ("ID_SPLITTER_WINDOW", outer->GetName());
  EXPECT_EQ(plx_ids::ID_SPLITTER_OUTER, outer->GetId());
  EXPECT_EQ(wxSPLIT_VERTICAL, outer->GetSplitMode());
  EXPECT_EQ(150, outer->GetMinimumPaneSize());

  auto* options = dynamic_cast<CPLX_NotebookOptionsCategorical*>(outer->GetWindow1());
  ASSERT_NE(nullptr, options);
  EXPECT_EQ("ID_NOTEBOOK_OPTIONS_CATEGORICAL", options->GetName());
  EXPECT_EQ(plx_ids::ID_NOTEBOOK_OPTIONS_CATEGORICAL, options->GetId());
  // No minimum width of their own beyond the splitter's pane minimum: the
  // sash may move left of where it starts, at the requested 475 pixels.
  EXPECT_LE(options->GetMinSize().x, 150);
  EXPECT_EQ(475, outer->GetSashPosition());

  auto* inner = dynamic_cast<wxSplitterWindow*>(outer->GetWindow2());
  ASSERT_NE(nullptr, inner);
  EXPECT_EQ(plx_ids::ID_SPLITTER_INNER, inner->GetId());
  EXPECT_EQ(wxSPLIT_HORIZONTAL, inner->GetSplitMode());
  auto* toolbook = dynamic_cast<wxToolbook*>(inner->GetWindow1());
  ASSERT_NE(nullptr, toolbook);
  EXPECT_EQ("ID_NOTEBOOK_RIGHT", toolbook->GetName());
  EXPECT_EQ(plx_ids::ID_NOTEBOOK_RIGHT, toolbook->GetId());
  auto* outputs = dynamic_cast<wxNotebook*>(inner->GetWindow2());
  ASSERT_NE(nullptr, outputs);
  EXPECT_EQ("ID_NOTEBOOK_OUTPUTS", outputs->GetName());
  ASSERT_EQ(1u, outputs->GetPageCount());
  EXPECT_EQ("Activity log", outputs->GetPageText(0));
  EXPECT_EQ("ID_TEXTCTRL_LOGGER", outputs->GetPage(0)->GetName());
  // The log pane is 250 pixels high.
  EXPECT_NEAR(250, outputs->GetSize().y, 10);

  // The toolbook's level notebooks and the results page: label, id and
  // window name.
  struct Page {
    const char* label;
    int id;
    const char* name;
  };
  const Page pages[] = {{"Cell metrics", plx_ids::ID_NOTEBOOK_CELL, "ID_NOTEBOOK_CELL"},
                        {"Patch metrics", plx_ids::ID_NOTEBOOK_PATCH, "ID_NOTEBOOK_PATCH"},
                        {"Class metrics", plx_ids::ID_NOTEBOOK_CLASS, "ID_NOTEBOOK_CLASS"},
                        {"Landscape metrics", plx_ids::ID_NOTEBOOK_LANDSCAPE, "ID_NOTEBOOK_LANDSCAPE"},
                        {"Results (tree)", 10303, "ID_PNL_NEW_RESULTS"}};
  ASSERT_EQ(std::size(pages), toolbook->GetPageCount());
  for (size_t i = 0; i < std::size(pages); ++i) {
    SCOPED_TRACE(pages[i].label);
    EXPECT_EQ(pages[i].label, toolbook->GetPageText(i));
    EXPECT_EQ(pages[i].id, toolbook->GetPage(i)->GetId());
    EXPECT_EQ(pages[i].name, toolbook->GetPage(i)->GetName());
  }
  EXPECT_EQ(1, toolbook->GetSelection());  // "Patch metrics" comes first
  ASSERT_NE(nullptr, toolbook->GetImageList());
  EXPECT_EQ(8, toolbook->GetImageList()->GetImageCount());
  EXPECT_EQ(wxSize(48, 48), toolbook->GetImageList()->GetSize());

  // The settings tree: the options notebook, then the four level notebooks.
  const std::vector<plx::IUpdateableWND*> children = View()->GetChildren();
  ASSERT_EQ(5u, children.size());
  EXPECT_EQ(static_cast<plx::IUpdateableWND*>(options), children[0]);
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(dynamic_cast<plx::IUpdateableWND*>(toolbook->GetPage(i)), children[i + 1]);
}

TEST_F(ViewTree, OptionsNotebookHoldsTheTwoPanelsInOrder) {
  auto* options = View()->GetOptionsNotebook();
  ASSERT_EQ(2u, options->GetPageCount());
  EXPECT_EQ("Input layers", options->GetPageText(0));
  EXPECT_EQ("Analysis parameters", options->GetPageText(1));
  EXPECT_EQ(Inputs(), options->GetPage(0));
  EXPECT_EQ(Parameters(), options->GetPage(1));
  EXPECT_EQ(10380, Inputs()->GetId());
  EXPECT_EQ(10339, Parameters()->GetId());
  for (wxWindow* page : {options->GetPage(0), options->GetPage(1)}) {
    EXPECT_TRUE(page->HasFlag(wxBORDER_SUNKEN)) << page->GetName();
    EXPECT_EQ(-1, options->GetPageImage(options->FindPage(page)));
  }
  EXPECT_EQ(0, options->GetSelection());
  const std::vector<plx::IUpdateableWND*> panels = options->GetPanels();
  ASSERT_EQ(2u, panels.size());
  EXPECT_EQ(static_cast<plx::IUpdateableWND*>(Inputs()), panels[0]);
  EXPECT_EQ(static_cast<plx::IUpdateableWND*>(Parameters()), panels[1]);
  // Only the analysis page keeps its command events to itself.
  EXPECT_TRUE(Parameters()->HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
  EXPECT_FALSE(Inputs()->HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
}

TEST_F(ViewTree, NewDocumentShowsItsModelRightAway) {
  // A new model holds the 8-cell rule and real numbers: no "?" is left.
  EXPECT_FALSE(Find<wxRadioButton>("ID_RAD_4_CELL_RULE")->GetValue());
  EXPECT_TRUE(Find<wxRadioButton>("ID_RAD_8_CELL_RULE")->GetValue());
  EXPECT_EQ("Use a side length of 100.00 meters.", Find<wxStaticText>("ID_LBL_XUNI_SIDE_LENGTH")->GetLabel());
  EXPECT_EQ("Square with a side length of 100.00 meters.", Find<wxRadioButton>("ID_RAD_KS_SQUARE_XMWA")->GetLabel());
  EXPECT_EQ("Not set", Find<wxTextCtrl>("ID_TXT_FIXED_DEPTH_VALUE")->GetValue());
  EXPECT_EQ(1, Find<wxListCtrl>("ID_LIST_INPUTS")->GetColumnCount());
  // Showing the model changed nothing in it.
  EXPECT_FALSE(Modified());
}

TEST_F(ViewTree, OpenedModelReachesEveryPanelThenTheyReload) {
  const auto dir = FreshDir("open");
  const auto file = dir / "m.kca";
  CloseAllDocuments();
  WriteModelFile(file, [](plx::IModel_CAT& m) {
    m.PutNumericInt(plx::numeric::NEIGHBORHOOD_RULE, 4);
    m.PutOption(plx::option::AUTO_SAVE_RESULTS, true);
    m.PutString(plx::text::OUTPUT_FOLDER_PATH, L"/results/run");
    m.SetAnalysisType(6);
    m.PutOption(plx::option::DO_RWOV_LANDS_LEVEL_STATS, true);
    m.PutString(plx::text::pclTABLE_PATH_SIMILARITY, L"/tables/sim.ksq");
    m.GetBatch()->Add(Layer(0, L"/maps/a.asc", 10, 12, 30));
    m.GetBatch()->Add(Layer(0, L"/maps/b.asc", 10, 12, 30));
  });
  ASSERT_NE(nullptr, App().GetDocManager()->CreateDocument(file.string(), wxDOC_SILENT));
  Settle();

  EXPECT_TRUE(Find<wxRadioButton>("ID_RAD_4_CELL_RULE")->GetValue());
  EXPECT_TRUE(Find<wxCheckBox>("ID_CHK_SAVE_AUTOMATIC")->GetValue());
  EXPECT_EQ("/results/run", Find<wxFilePickerCtrl>("ID_FILEPICKERCTRL")->GetPath());
  EXPECT_TRUE(Find<wxRadioButton>("ID_RAD_PARTIAL_SAMPLING_RANDOM_POINTS_WITH_OVERLAP")->GetValue());
  EXPECT_FALSE(Find<wxRadioButton>("ID_RAD_SAMPLING_NONE")->GetValue());
  EXPECT_TRUE(Find<wxCheckBox>("ID_CHK_LANDSCAPE_METRICS_RWOV")->GetValue());
  EXPECT_EQ("/tables/sim.ksq", Find<wxFilePickerCtrl>("ID_PICK_FILE_SIMILARITY")->GetPath());
  auto* list = Find<wxListCtrl>("ID_LIST_INPUTS");
  ASSERT_EQ(2, list->GetItemCount());
  EXPECT_EQ("/maps/b.asc", list->GetItemText(1));

  // The panels work on the opened model: a click lands in it.
  Toggle(Find<wxCheckBox>("ID_CHK_SAVE_AUTOMATIC"));
  EXPECT_FALSE(Model().IsOptionSet(plx::option::AUTO_SAVE_RESULTS, 0));
  EXPECT_TRUE(Modified());
}

TEST_F(ViewTree, SwitchingOptionPagesReloadsBothFromTheModel) {
  auto* options = View()->GetOptionsNotebook();
  // Changed behind the panels' backs, as another page or a run would.
  Model().PutOption(plx::option::AUTO_SAVE_RESULTS, true);
  Model().GetBatch()->Add(Layer(0, L"/maps/late.asc", 5, 5, 10));
  EXPECT_FALSE(Find<wxCheckBox>("ID_CHK_SAVE_AUTOMATIC")->GetValue());
  EXPECT_EQ(0, Find<wxListCtrl>("ID_LIST_INPUTS")->GetItemCount());

  options->SetSelection(1);
  Settle();
  EXPECT_EQ(1, options->GetSelection());
  EXPECT_TRUE(Find<wxCheckBox>("ID_CHK_SAVE_AUTOMATIC")->GetValue());
  EXPECT_EQ(1, Find<wxListCtrl>("ID_LIST_INPUTS")->GetItemCount());

  Model().GetBatch()->Add(Layer(0, L"/maps/later.asc", 5, 5, 10));
  options->SetSelection(0);
  Settle();
  EXPECT_EQ(0, options->GetSelection());
  EXPECT_EQ(2, Find<wxListCtrl>("ID_LIST_INPUTS")->GetItemCount());
}

TEST_F(ViewTree, EachPageCommandShowsItsOwnLevel) {
  wxToolbook* toolbook = View()->GetMetricsToolbook();
  const struct {
    int command;
    const char* shown;
  } commands[] = {{plx_ids::ID_MENU_CLASS_METRICS, "Class metrics"},
                  {plx_ids::ID_MENU_LANDSCAPE_METRICS, "Landscape metrics"},
                  {plx_ids::ID_MENU_VIEW_RESULTS, "Results (tree)"},
                  {plx_ids::ID_MENU_PATCH_METRICS, "Patch metrics"}};
  for (const auto& c : commands) {
    SendMenu(c.command);
    Settle();
    EXPECT_EQ(c.shown, toolbook->GetPageText(toolbook->GetSelection()));
  }
}

TEST_F(ViewTree, RunWritesThePanelsIntoTheModelBeforeItIsChecked) {
  Model().GetBatch()->Add(Layer(0, L"/maps/a.asc", 5, 5, 10));
  Unmodify();
  WxLog().entries.clear();
  SendMenu(plx_ids::ID_MENU_RUN);
  Settle();
  // Every change is in the model already: nothing is left to write. With no
  // level switched on the model cannot run: its message is the only dialog.
  EXPECT_FALSE(Modified());
  ASSERT_EQ(1u, answers.boxes.size());
  EXPECT_EQ("Model cannot run in its current state, please review log messages for details.",
            answers.boxes[0].message);
  EXPECT_EQ(1, Model().GetBatch()->Count());
}

}  // namespace
