/*
 * Ties the controls of the class-level area and edge page to the inherited handlers and registers
 * the class with wxWidgets; the layout comes from AreaEdgeStatisticsForm. The constructor passes
 * that base the address of m_CheckPland, whose null initialiser runs after the base constructor,
 * so a pointer stored there any earlier would be overwritten.
 */
#include "plx_gui/forms/CPNL_ClassAreaEdgeBASE.h"

#include "plx_gui/forms/StatisticsPages.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_ClassAreaEdgeBASE, AreaEdgeStatisticsForm);

// The check boxes share OnMetricToggled, so an override tells them apart by the event's id. The
// handlers are virtual, and an id without an entry here is looked up in the base form's table.
wxBEGIN_EVENT_TABLE(CPNL_ClassAreaEdgeBASE, AreaEdgeStatisticsForm)
  EVT_BUTTON(area_edge_ids::ID_BTN_SELECT_ALL, CPNL_ClassAreaEdgeBASE::OnSelectAll)
  EVT_BUTTON(area_edge_ids::ID_BTN_DESELECT_ALL, CPNL_ClassAreaEdgeBASE::OnDeselectAll)
  EVT_BUTTON(area_edge_ids::ID_BTN_INVERT_SELECTION, CPNL_ClassAreaEdgeBASE::OnInvertSelection)
  EVT_CHECKBOX(area_edge_ids::TOTAL_AREA, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PLAND, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_LPI, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_EDGE, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_ED, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_BUTTON(area_edge_ids::ID_BTN_BK_BG_EDGE_CHANGE, CPNL_ClassAreaEdgeBASE::OnChangeBackgroundEdge)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_MN, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_MN, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_AMN, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_AMN, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_MD, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_MD, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_RA, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_RA, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_SD, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_SD, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_PA_CV, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
  EVT_CHECKBOX(area_edge_ids::IDC_CHECK_GYRATE_CV, CPNL_ClassAreaEdgeBASE::OnMetricToggled)
wxEND_EVENT_TABLE()
