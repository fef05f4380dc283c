// The layout classes of the two option pages on their own: made by name they
// hold no controls; created, they show the state the user meets before any
// model is shown (radio groups with nothing checked included), route their
// events as their panel style says, and name every control once.

#include <functional>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filepicker.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "SettingsTestSupport.h"
#include "plx_gui/forms/CPNL_AnalysisParametersCategoricalBASE.h"
#include "plx_gui/forms/CPNL_InputsCategoricalBASE.h"

using namespace guitest;
using namespace settingstest;

namespace {

class Forms : public ShellTest {
 protected:
  void TearDown() override {
    if (holder) holder->Destroy();
    ShellTest::TearDown();
  }
  // A frame of its own to hold a form, shown like the options notebook's page.
  wxFrame* Holder() {
    holder = new wxFrame(nullptr, wxID_ANY, "forms", wxDefaultPosition, wxSize(700, 1000));
    holder->Show();
    return holder;
  }
  wxFrame* holder = nullptr;
};

int CountNamed(wxWindow* root, const wxString& name) {
  int count = 0;
  std::function<void(wxWindow*)> walk = [&](wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
      if (child->GetName() == name) ++count;
      walk(child);
    }
  };
  walk(root);
  return count;
}

TEST_F(Forms, MadeByNameTheyHoldNoControlsUntilCreated) {
  for (const char* name : {"CPNL_InputsCategoricalBASE", "CPNL_AnalysisParametersCategoricalBASE"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<wxObject> object(wxCreateDynamicObject(name));
    ASSERT_NE(nullptr, object);
    auto* panel = dynamic_cast<wxPanel*>(object.get());
    ASSERT_NE(nullptr, panel);
    EXPECT_TRUE(panel->GetChildren().empty());
  }
  CPNL_InputsCategoricalBASE inputs;
  EXPECT_EQ(nullptr, inputs.m_ListInputs);
  EXPECT_EQ(nullptr, inputs.m_BtnClearSimilarityTable);
  CPNL_AnalysisParametersCategoricalBASE parameters;
  EXPECT_EQ(nullptr, parameters.m_Rad4CellRule);
  EXPECT_EQ(nullptr, parameters.m_RadUniformSamplingIntensityCount);
}

TEST_F(Forms, InputsPageStartsEmptyAndPassesItsEventsOn) {
  auto* form = new CPNL_InputsCategoricalBASE();
  ASSERT_TRUE(form->Create(Holder(), 10380, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN));
  EXPECT_EQ("ID_CPNL_INPUTS", form->GetName());
  EXPECT_EQ(0, form->m_ListInputs->GetColumnCount());
  EXPECT_EQ(0, form->m_ListInputs->GetItemCount());
  for (wxStaticText* value : {form->m_FileTypeName, form->m_FileRowCount, form->m_FileColCount, form->m_FileCellSize,
                              form->m_FileBackgroundValue, form->m_BandId, form->m_NoDataValue})
    EXPECT_EQ("- - -", value->GetLabel()) << value->GetName();
  EXPECT_FALSE(form->m_ChkUseFixedDepthValue->GetValue());
  EXPECT_EQ("", form->m_TxtFixedDepthValue->GetValue());
  EXPECT_FALSE(form->m_TxtFixedDepthValue->IsEditable());
  for (wxFilePickerCtrl* picker : {form->m_PickFileClassDescriptors, form->m_PickFileEdgeDepth,
                                   form->m_PickFileEdgeContrast, form->m_PickFileSimilarity})
    EXPECT_EQ("", picker->GetPath());
  for (wxButton* button : {form->m_BtnAddInput, form->m_BtnEditInput, form->m_BtnRemoveInput, form->m_BtnRemoveAllInput,
                           form->m_BtnBatchSave, form->m_BtnBatchLoad, form->m_BtnFixedEdgeDepthChange})
    EXPECT_TRUE(button->IsEnabled()) << button->GetName();
  EXPECT_EQ(form->m_BtnBatchLoad, Find<wxButton>("ID_BTN_BATCH_LOAD", form));
  EXPECT_EQ(1, CountNamed(form, "ID_BTN_BATCH_LOAD"));
  // Eleven captions and seven colons.
  EXPECT_EQ(18, CountNamed(form, "wxID_STATIC"));
  auto* scrolled = Find<wxScrolledWindow>("ID_SCROLLEDWINDOW2", form);
  ASSERT_NE(nullptr, scrolled);
  EXPECT_EQ(wxSize(380, 600), scrolled->GetMinSize());

  // Unhandled, a click goes on to the page's parent.
  int reached = 0;
  holder->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
    if (e.GetId() == CPNL_InputsCategoricalBASE::ID_BTN_BATCH_LOAD) ++reached;
  });
  Click(form->m_BtnBatchLoad);
  EXPECT_EQ(1, reached);
}

TEST_F(Forms, AnalysisPageStartsAsTheUserFirstMeetsIt) {
  auto* form = new CPNL_AnalysisParametersCategoricalBASE();
  ASSERT_TRUE(form->Create(Holder(), 10339, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN));
  Settle();
  EXPECT_EQ("ID_CPNL_ANALYSIS_PARAMETERS_CATEGORICAL", form->GetName());
  EXPECT_TRUE(form->HasExtraStyle(wxWS_EX_BLOCK_EVENTS));

  // Checked at creation: the 4-cell rule, "No sampling", the round windows
  // and the resistance table. Nothing else, although GTK checks the first
  // button of every group it makes.
  EXPECT_EQ((std::vector<wxString>{"ID_RAD_4_CELL_RULE", "ID_RAD_SAMPLING_NONE", "ID_RAD_KS_ROUND_XMWA",
                                   "ID_RAD_KS_ROUND_PUPP", "ID_RAD_KS_ROUND_RNOV", "ID_RAD_KS_ROUND_RWOV",
                                   "ID_RAD_RESISTANCE_TABLE"}),
            CheckedRadios(form));
  EXPECT_EQ("Gaussian", form->m_DropUniformPointsKernelShape->GetStringSelection());
  EXPECT_EQ("Standard", form->m_DropUniformPointsKernelType->GetStringSelection());
  EXPECT_EQ("Use a side length of ? meters.", form->m_LblXuniSideLength->GetLabel());
  EXPECT_EQ("Hexagon with  a radius of ? m.", form->m_RadKsHexagonXmwa->GetLabel());
  EXPECT_EQ("Use a kernel radius of ? meters", form->m_UniformPointsBandwidth->GetLabel());

  // Hidden and disabled: the patch strategies' cell levels and the hexagons.
  for (wxWindow* control :
       std::initializer_list<wxWindow*>{form->m_ChkCellMetricsNstd, form->m_ChkCellMetricsXupt,
                                        form->m_ChkCellMetricsXuni, form->m_ChkCellMetricsPupp,
                                        form->m_ChkCellMetricsRnov, form->m_ChkCellMetricsRwov, form->m_RadKsHexagonXmwa,
                                        form->m_BtnHexagonRadiusChange, form->m_RadKsHexagonPupp,
                                        form->m_BtnHexagonRadiusChangePupp}) {
    EXPECT_FALSE(control->IsShown()) << control->GetName();
    EXPECT_FALSE(control->IsEnabled()) << control->GetName();
  }
  EXPECT_FALSE(form->m_TxtXuniOutputTileName->IsShown());
  EXPECT_TRUE(form->m_TxtXuniOutputTileName->IsEnabled());

  // Each strategy is a group of its own: the form alone clears no other.
  Choose(form->m_RadSamplingExhaustiveUniform);
  EXPECT_TRUE(form->m_RadSamplingNone->GetValue());
  // The rule pair, a shape group and the point sources clear within.
  Choose(form->m_Rad8CellRule);
  EXPECT_FALSE(form->m_Rad4CellRule->GetValue());
  Choose(form->m_RadKsSquareRnov);
  EXPECT_FALSE(form->m_RadKsRoundRnov->GetValue());
  EXPECT_TRUE(form->m_RadKsRoundRwov->GetValue());
  Choose(form->m_RadUsePointsTablePupp);
  Choose(form->m_RadUseGridPupp);
  EXPECT_FALSE(form->m_RadUsePointsTablePupp->GetValue());
  EXPECT_TRUE(form->m_RadSamplingNone->GetValue());

  // The page keeps its command events from its parent.
  int reached = 0;
  holder->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++reached; });
  Click(Find<wxButton>("ID_BTN_XUNI_SIDE_LENGTH", form));
  EXPECT_EQ(0, reached);
  EXPECT_EQ(1, CountNamed(form, "ID_CHK_CELL_METRICS_UNIFORM_POINTS"));
}

TEST_F(Forms, ClearedRadioShowsNothingCheckedAndSendsNoEvent) {
  auto* form = new CPNL_AnalysisParametersCategoricalBASE();
  form->Create(Holder(), 10339, wxDefaultPosition, wxDefaultSize, 0);
  int events = 0;
  form->Bind(wxEVT_RADIOBUTTON, [&](wxCommandEvent&) { ++events; });
  for (wxRadioButton* radio : {form->m_Rad4CellRule, form->m_RadSamplingNone, form->m_RadResistanceTable,
                               form->m_RadKsRoundXmwa}) {
    radio->SetValue(false);
    EXPECT_FALSE(radio->GetValue()) << radio->GetName();
  }
  EXPECT_FALSE(form->m_Rad8CellRule->GetValue());
  EXPECT_FALSE(form->m_RadResistanceGrid->GetValue());
  EXPECT_FALSE(form->m_RadKsSquareXmwa->GetValue());
  form->m_Rad8CellRule->SetValue(true);
  EXPECT_TRUE(form->m_Rad8CellRule->GetValue());
  Settle();
  EXPECT_EQ(0, events);
}

}  // namespace
