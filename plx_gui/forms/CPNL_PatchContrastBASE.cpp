/*
 * Builds the patch page for a single metric, the edge contrast index, with its four deviations.
 * Create passes CreateControls to the shared helper, and CreateControls prepares the scrolled
 * frame, adds the selection buttons, describes the table and lets AddDeviationTable fill the
 * members. Unlike on the area and edge page, the tooltip hook is called from CreateControls
 * itself, as its last step.
 */
#include "plx_gui/forms/CPNL_PatchContrastBASE.h"

#include <wx/checkbox.h>
#include <wx/scrolwin.h>

using Form = CPNL_PatchContrastBASE;

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_PatchContrastBASE, MetricPageForm);

wxBEGIN_EVENT_TABLE(CPNL_PatchContrastBASE, MetricPageForm)
  EVT_BUTTON(selection_ids::ID_BTN_SELECT_ALL, Form::OnSelectAll)
  EVT_BUTTON(selection_ids::ID_BTN_DESELECT_ALL, Form::OnDeselectAll)
  EVT_BUTTON(selection_ids::ID_BTN_INVERT_SELECTION, Form::OnInvertSelection)
  EVT_CHECKBOX(Form::IDC_CHECK_EDGE, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_EDGECSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_EDGECPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_EDGELSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_EDGELPS, Form::OnMetricToggled)
wxEND_EVENT_TABLE()

bool CPNL_PatchContrastBASE::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                    long style) {
  CreateMetricPage(this, parent, id, pos, size, style, true, "ID_CPNL_PATCH_CONTRAST", [this] { CreateControls(); });
  return true;
}

void CPNL_PatchContrastBASE::CreateControls() {
  const MetricPageFrame frame = BeginMetricPage(
      this, "ID_CPNL_PATCH_CONTRAST",
      {ID_SCROLLEDWINDOW6, "ID_SCROLLEDWINDOW6", DialogUnits(this, 100, 100), wxALL | wxEXPAND, wxHSCROLL | wxVSCROLL});
  AddSelectionButtons(frame);
  // The values are matched by position, and many are plain integer flags, so two swapped flags
  // would still compile and only show as a shifted layout. Header ids and header texts both run
  // CSD, CPS, LSD, LPS.
  const DeviationLayout layout = {wxVERTICAL,
                                  wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_BOTTOM,
                                  wxALL | wxALIGN_CENTER_HORIZONTAL,
                                  wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL,
                                  ID_CLASS_DEVIATIONS,
                                  "Class Level Deviations",
                                  wxALL | wxALIGN_CENTER_VERTICAL,
                                  ID_LANDSCAPE_DEVIATIONS,
                                  "Landscape Level Deviations",
                                  wxALL | wxALIGN_CENTER_VERTICAL,
                                  wxALL | wxALIGN_CENTER_VERTICAL,
                                  wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_HORIZONTAL,
                                  wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_HORIZONTAL,
                                  {IDC_STATIC_CSD, IDC_STATIC_CPS, IDC_STATIC_LSD, IDC_STATIC_LPS},
                                  {"Standard\nDeviation  (CSD)", "Percentile\n(CPS)", "Standard\nDeviation  (LSD)",
                                   "Percentile\n(LPS)"}};
  // The stem equals the metric's own window name, so the code is joined on directly:
  // "IDC_CHECK_EDGE" and "CPS" give "IDC_CHECK_EDGECPS".
  AddDeviationTable(frame, layout,
                    {{IDC_CHECK_EDGE,
                      "Edge Contrast Index  (ECON)",
                      "IDC_CHECK_EDGE",
                      {IDC_CHECK_EDGECSD, IDC_CHECK_EDGECPS, IDC_CHECK_EDGELSD, IDC_CHECK_EDGELPS},
                      "IDC_CHECK_EDGE",
                      &m_CheckEcon,
                      &m_EconDeviations}});
  // Measures the finished table, so it has to stay after AddDeviationTable.
  frame.scrolled->FitInside();
  SetTooltips();
}

void CPNL_PatchContrastBASE::SetTooltips() {}
