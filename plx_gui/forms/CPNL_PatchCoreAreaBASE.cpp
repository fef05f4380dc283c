/*
 * Builds the patch page for core area, number of core areas and core area index. Create leaves the
 * window set-up to the shared helper and gives it CreateControls to run. That method makes the
 * frame first, since the buttons and the table are both placed in it, then fills the check box
 * members through AddDeviationTable, sizes the scrolled area and calls the tooltip hook.
 */
#include "plx_gui/forms/CPNL_PatchCoreAreaBASE.h"

#include <wx/checkbox.h>
#include <wx/scrolwin.h>

using Form = CPNL_PatchCoreAreaBASE;

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_PatchCoreAreaBASE, MetricPageForm);

// Grouped by column rather than by metric: first the three metrics, then their CSD, CPS, LSD and
// LPS boxes. The order has no effect on dispatch, as each id occurs once, but it makes a missing
// entry easy to spot.
wxBEGIN_EVENT_TABLE(CPNL_PatchCoreAreaBASE, MetricPageForm)
  EVT_BUTTON(selection_ids::ID_BTN_SELECT_ALL, Form::OnSelectAll)
  EVT_BUTTON(selection_ids::ID_BTN_DESELECT_ALL, Form::OnDeselectAll)
  EVT_BUTTON(selection_ids::ID_BTN_INVERT_SELECTION, Form::OnInvertSelection)
  EVT_CHECKBOX(Form::IDC_CHECK_CORE, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_NCORE, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_CAI, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_CORE_CSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_NCORE_CSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_CAI_CSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_CORE_CPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_NCORE_CPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_CAI_CPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_CORE_LSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_NCORE_LSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_CAI_LSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_CORE_LPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_NCORE_LPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_CAI_LPS, Form::OnMetricToggled)
wxEND_EVENT_TABLE()

bool CPNL_PatchCoreAreaBASE::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                    long style) {
  // The lambda captures this, so it may only be run while the page object is alive.
  CreateMetricPage(this, parent, id, pos, size, style, true, "ID_CPNL_PATCH_CORE_AREA", [this] { CreateControls(); });
  return true;
}

void CPNL_PatchCoreAreaBASE::CreateControls() {
  const MetricPageFrame frame = BeginMetricPage(
      this, "ID_CPNL_PATCH_CORE_AREA",
      {ID_SCROLLEDWINDOW5, "ID_SCROLLEDWINDOW5", DialogUnits(this, 100, 100), wxEXPAND, wxHSCROLL | wxVSCROLL});
  AddSelectionButtons(frame);
  // The two deviation boxes have fixed ids here, so they can be looked up by id, which wxID_ANY
  // would not allow. The line breaks in the header texts keep the columns narrow.
  const DeviationLayout layout = {wxVERTICAL,
                                  wxALL | wxALIGN_BOTTOM,
                                  wxALL | wxALIGN_CENTER_HORIZONTAL,
                                  wxALL,
                                  ID_CLASS_DEVIATIONS,
                                  "Class Level Deviations",
                                  wxALL | wxALIGN_CENTER_VERTICAL,
                                  ID_LANDSCAPE_DEVIATIONS,
                                  "Landscape Level Deviations",
                                  wxALL | wxALIGN_CENTER_VERTICAL,
                                  wxALL | wxALIGN_CENTER_VERTICAL,
                                  wxALL | wxALIGN_CENTER_HORIZONTAL,
                                  wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_HORIZONTAL,
                                  {IDC_STATIC_CSD, IDC_STATIC_CPS, IDC_STATIC_LSD, IDC_STATIC_LPS},
                                  {"Standard\nDeviation  (CSD)", "Percentile\n(CPS)", "Standard\nDeviation  (LSD)",
                                   "Percentile\n(LPS)"}};
  // The addresses let the table builder store each new check box in the page. An entry must pair
  // ids and members of the same metric, because a mix-up would compile and make one metric's box
  // stand for another. The ids jump between the levels, for instance from 10374 to 10386 for the
  // core area, so none can be computed from its neighbour.
  AddDeviationTable(frame, layout,
                    {{IDC_CHECK_CORE,
                      "Core Area  (CORE)",
                      "IDC_CHECK_CORE",
                      {IDC_CHECK_CORE_CSD, IDC_CHECK_CORE_CPS, IDC_CHECK_CORE_LSD, IDC_CHECK_CORE_LPS},
                      "IDC_CHECK_CORE_",
                      &m_CheckCore,
                      &m_CoreDeviations},
                     {IDC_CHECK_NCORE,
                      "Number of Core Areas  (NCORE)",
                      "IDC_CHECK_NCORE",
                      {IDC_CHECK_NCORE_CSD, IDC_CHECK_NCORE_CPS, IDC_CHECK_NCORE_LSD, IDC_CHECK_NCORE_LPS},
                      "IDC_CHECK_NCORE_",
                      &m_CheckNcore,
                      &m_NcoreDeviations},
                     {IDC_CHECK_CAI,
                      "Core Area Index  (CAI)",
                      "IDC_CHECK_CAI",
                      {IDC_CHECK_CAI_CSD, IDC_CHECK_CAI_CPS, IDC_CHECK_CAI_LSD, IDC_CHECK_CAI_LPS},
                      "IDC_CHECK_CAI_",
                      &m_CheckCai,
                      &m_CaiDeviations}});
  frame.scrolled->FitInside();
  // The check box members are filled by now, so an override of this virtual method can set
  // tooltips on them.
  SetTooltips();
}

void CPNL_PatchCoreAreaBASE::SetTooltips() {}
