/*
 * Supplies the two boxes that the landscape level builds for itself on the aggregation page, and
 * routes the clicks of the whole page. AddIsolationBox and AddAggregationBox override building
 * steps of AggregationStatisticsForm: each creates its controls through the page's FormControls,
 * hangs them in the sizer it is given and leaves the pointers in members, nearly all of them
 * inherited. A later click goes through the event table to a handler, with the control's id as the
 * link, so an id used while building must match its table entry.
 */
#include "plx_gui/forms/CPNL_LandscapeAggregationBASE.h"

#include <wx/statbox.h>
#include <wx/statline.h>

#include "plx_gui/forms/AggregationPages.h"

using Form = CPNL_LandscapeAggregationBASE;
using namespace aggregation_ids;

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_LandscapeAggregationBASE, AggregationStatisticsForm);

// Every check box goes to the one OnMetricToggled, while each button has a handler of its own. The
// connectance and interspersion boxes cannot be told apart by event id, so code that needs to know
// which was clicked has to compare the event object with the member pointers.
wxBEGIN_EVENT_TABLE(CPNL_LandscapeAggregationBASE, AggregationStatisticsForm)
  EVT_BUTTON(selection_ids::ID_BTN_SELECT_ALL, Form::OnSelectAll)
  EVT_BUTTON(selection_ids::ID_BTN_DESELECT_ALL, Form::OnDeselectAll)
  EVT_BUTTON(selection_ids::ID_BTN_INVERT_SELECTION, Form::OnInvertSelection)
  EVT_CHECKBOX(IDC_CHECK_PROX_MN, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_PROX_AM, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_PROX_MD, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_PROX_RA, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_PROX_SD, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_PROX_CV, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_SIMI_MN, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_SIMI_AM, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_SIMI_MD, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_SIMI_RA, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_SIMI_SD, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_SIMI_CV, Form::OnMetricToggled)
  EVT_BUTTON(ID_BTN_SEARCH_RADIUS_CHANGE, Form::OnChangeSearchRadius)
  EVT_CHECKBOX(IDC_CHECK_NNE_MN, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_NNE_AM, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_NNE_MD, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_NNE_RA, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_NNE_SD, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_NNE_CV, Form::OnMetricToggled)
  EVT_CHECKBOX(ID_CHECK_CONNECT, Form::OnMetricToggled)
  EVT_BUTTON(ID_BTN_THRESHOLD_CHANGE, Form::OnChangeThresholdDistance)
  EVT_CHECKBOX(ID_CHECK_NP, Form::OnMetricToggled)
  EVT_CHECKBOX(ID_CHECK_PD, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_DIVISION, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_SPLIT, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_MESH, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_CONTAG, Form::OnMetricToggled)
  EVT_CHECKBOX(ID_CHK_IJI, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_PLADJ, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_AI, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_LSI, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_COHESION, Form::OnMetricToggled)
wxEND_EVENT_TABLE()

void CPNL_LandscapeAggregationBASE::AddIsolationBox(const MetricPageFrame& frame) {
  const FormControls& c = frame.controls;
  wxStaticBoxSizer* statistics = c.Box(ID_STATISTICS_BOX, "Distribution Statistics");
  Place(frame.column, statistics, 0, wxALL);
  auto* grid = new wxGridBagSizer(0, 0);
  Place(statistics, grid, 0, wxALL | wxEXPAND);
  // Proximity and similarity first, the search radius box they share, then
  // the nearest neighbour row above them.
  AddStatisticHeaders(c, grid);
  // Grid cells are given explicitly, so the order of the calls does not move anything on screen:
  // proximity takes row 3, similarity row 4 and, further down, nearest neighbour row 1. The order
  // does set the default tab order, which follows the creation of the controls.
  AddGridRowLabel(c, grid, 3, IDC_STATIC_PROX, "IDC_STATIC_PROX", "Proximity Index  (PROX_?)");
  // Just the id of the first statistic and the common start of the window names are passed. The
  // ids AddGridStatistics gives the other check boxes must be those the event table lists for this
  // index.
  AddGridStatistics(c, grid, 3, IDC_CHECK_PROX_MN, "IDC_CHECK_PROX_", m_CheckProx);
  AddGridRowLabel(c, grid, 4, IDC_STATIC_SIMI, "IDC_STATIC_SIMI", "Similarity Index  (SIMI_?)");
  AddGridLine(c, grid, 2, 8);
  AddGridStatistics(c, grid, 4, IDC_CHECK_SIMI_MN, "IDC_CHECK_SIMI_", m_CheckSimi);
  AddSearchRadiusBox(c, grid, kStatisticCount, wxALL | wxALIGN_CENTER_VERTICAL, ID_LBL_SEARCH_RADIUS, "ID_LBL_SEARCH_RADIUS",
                     m_LblSearchRadius, m_BtnSearchRadiusChange);
  AddGridRowLabel(c, grid, 1, IDC_STATIC_ENN, " IDC_STATIC_ENN", "Euclidean Nearest Neighbor Distance  (ENN_?)");
  AddGridStatistics(c, grid, 1, IDC_CHECK_NNE_MN, "IDC_CHECK_NNE_", m_CheckNne);
  // Placed in the box's own sizer, not in the grid, so the line and the threshold row follow below
  // all the grid rows.
  Place(statistics, c.Line(), 0, wxALL | wxEXPAND);
  AddThresholdRow(c, statistics, wxSize(3, 1), {m_CheckConnect, m_ThresholdLabel, m_BtnThresholdChange});
}

void CPNL_LandscapeAggregationBASE::AddAggregationBox(const FormControls& c, wxSizer* boxes) {
  wxStaticBoxSizer* contagion = c.Box(wxID_ANY, "Contagion / Interspersion");
  Place(boxes, contagion, 0, wxALL);
  // The one check box pointer declared by this class; the others filled here are inherited
  // members.
  m_CheckContag = AddBoxCheck(c, contagion, IDC_CHECK_CONTAG, "IDC_CHECK_CONTAG", "Contagion  (CONTAG)");
  m_ChkIji = AddBoxCheck(c, contagion, ID_CHK_IJI, "ID_CHK_IJI", "Interspersion & Juxtaposition Index (IJI)");
  m_CheckPladj =
      AddBoxCheck(c, contagion, IDC_CHECK_PLADJ, " IDC_CHECK_PLADJ", "Proportion of Like Adjacencies  (PLADJ)");
  m_CheckAi = AddBoxCheck(c, contagion, IDC_CHECK_AI, "IDC_CHECK_AI", "Aggregation Index (AI)");
  m_CheckLsi = AddBoxCheck(c, contagion, IDC_CHECK_LSI, "IDC_CHECK_LSI", "Landscape Shape Index  (LSI)");
  m_CheckCohesion =
      AddBoxCheck(c, contagion, IDC_CHECK_COHESION, "IDC_CHECK_COHESION", "Patch Cohesion Index  (COHESION)");
}
