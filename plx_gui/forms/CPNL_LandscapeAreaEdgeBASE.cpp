/*
 * Registers the landscape "Area - Edge" page with wxWidgets and connects its controls to handlers.
 * Controls, layout and handlers are inherited from AreaEdgeStatisticsForm, so this code adds just
 * the link from control id to method.
 */
#include "plx_gui/forms/CPNL_LandscapeAreaEdgeBASE.h"

#include "plx_gui/forms/StatisticsPages.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_LandscapeAreaEdgeBASE, AreaEdgeStatisticsForm);

// The metric check boxes share OnMetricToggled; the three selection buttons and the background
// edge button have their own handlers. From the mean on, the entries come in pairs, area (PA) then
// radius of gyration (GYRATE), for each of the six statistics MN, AMN, MD, RA, SD and CV. A check
// box added to the page needs an entry here too: without one it still ticks on screen, but this
// table calls no handler for it.
wxBEGIN_EVENT_TABLE(CPNL_LandscapeAreaEdgeBASE, AreaEdgeStatisticsForm)
  EVT_BUTTON(area_edge_ids::ID_BTN_SELECT_ALL, CPNL_LandscapeAreaEdgeBASE::OnSelectAll)
  EVT_BUTTON(area_edge_ids::ID_BTN_DESELECT_ALL, CPNL_LandscapeAreaEdgeBASE::OnDeselectAll)
  EVT_BUTTON(area_edge_ids::ID_BTN_INVERT_SELECTION, CPNL_LandscapeAreaEdgeBASE::OnInvertSelection)
  EVT_CHECKBOX(area_edge_ids::TOTAL_AREA, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_LPI, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_EDGE, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_ED, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_BUTTON(area_edge_ids::ID_BTN_BK_BG_EDGE_CHANGE, CPNL_LandscapeAreaEdgeBASE::OnChangeBackgroundEdge)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_MN, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_MN, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_AMN, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_AMN, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_MD, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_MD, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_RA, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_RA, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_SD, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_SD, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_CV, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_CV, CPNL_LandscapeAreaEdgeBASE::OnMetricToggled)
wxEND_EVENT_TABLE()
