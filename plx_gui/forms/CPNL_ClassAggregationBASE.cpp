/*
 * Lays out the parts of the aggregation page that are particular to the class level and ties the
 * page's controls to the handlers. The shared base form supplies the rest of the page; the two
 * overrides here fill the isolation and the aggregation box. They store the controls they make in
 * members, partly inherited and partly declared by this class, so a derived panel can reach both
 * kinds in the same way.
 */
#include "plx_gui/forms/CPNL_ClassAggregationBASE.h"

#include <wx/statbox.h>
#include <wx/statline.h>

#include "plx_gui/forms/AggregationPages.h"

using Form = CPNL_ClassAggregationBASE;
using namespace aggregation_ids;

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_ClassAggregationBASE, AggregationStatisticsForm);

// An id that matches no entry here is looked up next in the table of AggregationStatisticsForm,
// which the macro names as the base. The entries point to virtual functions, so overrides in a
// derived panel are the ones that run. A check box added to the page needs its own entry.
wxBEGIN_EVENT_TABLE(CPNL_ClassAggregationBASE, AggregationStatisticsForm)
  EVT_BUTTON(selection_ids::ID_BTN_SELECT_ALL, Form::OnSelectAll)
  EVT_BUTTON(selection_ids::ID_BTN_DESELECT_ALL, Form::OnDeselectAll)
  EVT_BUTTON(selection_ids::ID_BTN_INVERT_SELECTION, Form::OnInvertSelection)
  EVT_CHECKBOX(IDC_CHECK_NNE_MN, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_NNE_AM, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_NNE_MD, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_NNE_RA, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_NNE_SD, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_NNE_CV, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_PROX_MN, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_PROX_AM, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_PROX_MD, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_PROX_RA, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_PROX_SD, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_PROX_CV, Form::OnMetricToggled)
  EVT_BUTTON(ID_BTN_SEARCH_RADIUS_CHANGE, Form::OnChangeSearchRadius)
  EVT_CHECKBOX(IDC_CHECK_SIMI_MN, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_SIMI_AM, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_SIMI_MD, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_SIMI_RA, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_SIMI_SD, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_SIMI_CV, Form::OnMetricToggled)
  EVT_CHECKBOX(ID_CHECK_CONNECT, Form::OnMetricToggled)
  EVT_BUTTON(ID_BTN_THRESHOLD_CHANGE, Form::OnChangeThresholdDistance)
  EVT_CHECKBOX(ID_CHECK_NP, Form::OnMetricToggled)
  EVT_CHECKBOX(ID_CHECK_PD, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_DIVISION, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_SPLIT, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_MESH, Form::OnMetricToggled)
  EVT_CHECKBOX(ID_CHK_IJI, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_PLADJ, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_AI, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_CLUMPY, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_LSI, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_NLSI, Form::OnMetricToggled)
  EVT_CHECKBOX(IDC_CHECK_COHESION, Form::OnMetricToggled)
wxEND_EVENT_TABLE()

void CPNL_ClassAggregationBASE::AddIsolationBox(const MetricPageFrame& frame) {
  const FormControls& c = frame.controls;
  wxStaticBoxSizer* isolation = c.Box(ID_STATISTICS_BOX, "Isolation");
  Place(frame.column, isolation, 0, wxALL);
  // The holder spans the width of the box, which gives the grid room to stand at the right edge at
  // its own width.
  auto* holder = new wxBoxSizer(wxVERTICAL);
  isolation->Add(holder, 0, wxEXPAND, 0);
  auto* grid = new wxGridBagSizer(0, 0);
  // The size in pixels that the grid assumes for a row or column with nothing in it: 10 wide, 20
  // high.
  grid->SetEmptyCellSize(wxSize(10, 20));
  Place(holder, grid, 0, wxALL | wxALIGN_RIGHT);
  // Row by row, the search radius box between the proximity and the
  // similarity rows.
  AddStatisticHeaders(c, grid);
  AddGridRowLabel(c, grid, 1, IDC_STATIC_ENN, " IDC_STATIC_ENN", "Euclidean Nearest Neighbor Distance  (ENN_?)");
  // One call makes the row's statistics from the first id and a name prefix; the event table lists
  // six suffixes for the row, from MN to CV. Rows 3 and 4 work the same way with their own prefix.
  AddGridStatistics(c, grid, 1, IDC_CHECK_NNE_MN, "IDC_CHECK_NNE_", m_CheckNne);
  AddGridLine(c, grid, 2, 8);
  AddGridRowLabel(c, grid, 3, IDC_STATIC_PROX, "IDC_STATIC_PROX", "Proximity Index  (PROX_?)");
  AddGridStatistics(c, grid, 3, IDC_CHECK_PROX_MN, "IDC_CHECK_PROX_", m_CheckProx);
  // The border flags name three sides, so no border is added above the box. The label and the
  // change button come back through the last two arguments.
  AddSearchRadiusBox(c, grid, kStatisticCount, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_VERTICAL, ID_LBL_SEARCH_RADIUS,
                     "ID_LBL_SEARCH_RADIUS", m_LblSearchRadius, m_BtnSearchRadiusChange);
  AddGridRowLabel(c, grid, 4, IDC_STATIC_SIMI, "IDC_STATIC_SIMI", "Similarity Index  (SIMI_?)");
  AddGridStatistics(c, grid, 4, IDC_CHECK_SIMI_MN, "IDC_CHECK_SIMI_", m_CheckSimi);
  // Added to the box itself and not to the grid, so the line runs across the whole box and parts
  // the statistics from the connectance row.
  Place(isolation, c.Line(), 0, wxALL | wxEXPAND);
  AddThresholdRow(c, isolation, wxDefaultSize, {m_CheckConnect, m_ThresholdLabel, m_BtnThresholdChange});
}

// The calls run in the order in which the check boxes appear from top to bottom, which is also
// their tab order. m_CheckClumpy and m_CheckNlsi are this class's own members; the other results
// go to inherited ones.
void CPNL_ClassAggregationBASE::AddAggregationBox(const FormControls& c, wxSizer* boxes) {
  wxStaticBoxSizer* aggregation = c.Box(wxID_ANY, "Aggregation");
  Place(boxes, aggregation, 0, wxALL);
  m_ChkIji = AddBoxCheck(c, aggregation, ID_CHK_IJI, "ID_CHK_IJI", "Interspersion & Juxtaposition Index (IJI)");
  m_CheckPladj =
      AddBoxCheck(c, aggregation, IDC_CHECK_PLADJ, " IDC_CHECK_PLADJ", "Proportion of Like Adjacencies  (PLADJ)");
  m_CheckAi = AddBoxCheck(c, aggregation, IDC_CHECK_AI, "IDC_CHECK_AI", "Aggregation Index (AI)");
  m_CheckClumpy = AddBoxCheck(c, aggregation, IDC_CHECK_CLUMPY, "IDC_CHECK_CLUMPY", "Clumpiness (CLUMPY)");
  m_CheckLsi = AddBoxCheck(c, aggregation, IDC_CHECK_LSI, "IDC_CHECK_LSI", "Landscape Shape Index  (LSI)");
  m_CheckNlsi = AddBoxCheck(c, aggregation, IDC_CHECK_NLSI, "IDC_CHECK_NLSI", "Normalized LSI (NLSI)");
  m_CheckCohesion =
      AddBoxCheck(c, aggregation, IDC_CHECK_COHESION, "IDC_CHECK_COHESION", "Patch Cohesion Index  (COHESION)");
}
