/*
 * Builds the patch page for area, perimeter and radius of gyration as a table of fifteen check
 * boxes. Create has the shared helper set up the window and run CreateControls, then calls
 * SetTooltips. CreateControls describes the table as data, a layout and one entry per metric, and
 * AddDeviationTable turns that into controls and fills the page's check box members. Anything that
 * reads those members must therefore wait until Create has built the controls.
 */
#include "plx_gui/forms/CPNL_PatchAreaEdgeBASE.h"

#include <wx/checkbox.h>
#include <wx/scrolwin.h>

using Form = CPNL_PatchAreaEdgeBASE;

// The second argument has to name the direct base class, since wxDynamicCast and IsKindOf follow
// this chain.
wxIMPLEMENT_DYNAMIC_CLASS(CPNL_PatchAreaEdgeBASE, MetricPageForm);

// Each metric's own box and its four deviation boxes go to the same handler. An id that is in the
// layout but not listed here would show a check box whose clicks never reach OnMetricToggled
// through this table.
wxBEGIN_EVENT_TABLE(CPNL_PatchAreaEdgeBASE, MetricPageForm)
  EVT_BUTTON(selection_ids::ID_BTN_SELECT_ALL, Form::OnSelectAll)
  EVT_BUTTON(selection_ids::ID_BTN_DESELECT_ALL, Form::OnDeselectAll)
  EVT_BUTTON(selection_ids::ID_BTN_INVERT_SELECTION, Form::OnInvertSelection)
  EVT_CHECKBOX(Form::IDC_CHECK_AREA, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_PERIM, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_GYRATE, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_AREA_CSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_PERIM_CSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_GYRATE_CSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_AREA_CPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_PERIM_CPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_GYRATE_CPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_AREA_LSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_PERIM_LSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_GYRATE_LSD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_AREA_LPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_PERIM_LPS, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_GYRATE_LPS, Form::OnMetricToggled)
wxEND_EVENT_TABLE()

bool CPNL_PatchAreaEdgeBASE::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                    long style) {
  CreateMetricPage(this, parent, id, pos, size, style, true, "ID_CPNL_PATCH_AREA_EDGE", [this] { CreateControls(); });
  // Comes after the controls exist, so an override can use the check box members. The call is
  // virtual: it reaches the derived panel as long as Create is not called from a constructor of
  // this class.
  SetTooltips();
  return true;
}

void CPNL_PatchAreaEdgeBASE::CreateControls() {
  // No size is given for the scrolled window here, because its minimum size is set at the end of
  // this method.
  const MetricPageFrame frame =
      BeginMetricPage(this, "ID_CPNL_PATCH_AREA_EDGE",
                      {ID_SCROLLEDWINDOW3, "ID_SCROLLEDWINDOW3", wxDefaultSize, wxEXPAND, wxHSCROLL | wxVSCROLL});
  AddSelectionButtons(frame);
  // The table fits a laptop-sized window (1280 x 800) without scrolling
  // sideways: each word of the standard deviation headers stands on a line of
  // its own, and the metric labels keep only their own border on the left.
  // Headers of three lines and of two: the columns stand on the box's
  // bottom, so that their check boxes stay in line.
  const DeviationLayout layout = {wxHORIZONTAL,
                                  wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_BOTTOM,
                                  wxTOP | wxBOTTOM | wxALIGN_BOTTOM,
                                  wxALL,
                                  wxID_ANY,
                                  "Class-Level Deviations",
                                  wxALL | wxALIGN_BOTTOM,
                                  wxID_ANY,
                                  "Landscape-Level Deviations",
                                  wxALL | wxALIGN_BOTTOM,
                                  wxLEFT | wxRIGHT | wxTOP | wxALIGN_BOTTOM,
                                  wxALL | wxALIGN_CENTER_HORIZONTAL,
                                  wxALL | wxALIGN_CENTER_HORIZONTAL,
                                  {IDC_STATIC_CSD, IDC_STATIC_CPS, IDC_STATIC_LSD, IDC_STATIC_LPS},
                                  {"Standard\nDeviation\n(CSD)", "Percentile\n (CPS)", "Standard\nDeviation\n(LSD)",
                                   "Percentile\n(LPS)"}};
  // Each entry gives the metric's id, label and window name, its deviation ids, the stem of their
  // window names, and the addresses of the members to fill. The four ids must stay in the order
  // CSD, CPS, LSD, LPS. They are written out because they do not follow one another: for the area
  // they are 10114, 10115, 10141 and 10172.
  AddDeviationTable(frame, layout,
                    {{IDC_CHECK_AREA,
                      "Patch Area  (AREA)",
                      "IDC_CHECK_AREA",
                      {IDC_CHECK_AREA_CSD, IDC_CHECK_AREA_CPS, IDC_CHECK_AREA_LSD, IDC_CHECK_AREA_LPS},
                      "IDC_CHECK_AREA_",
                      &m_CheckArea,
                      &m_AreaDeviations},
                     {IDC_CHECK_PERIM,
                      "Patch Perimeter  (PERIM)",
                      "IDC_CHECK_PERIM",
                      {IDC_CHECK_PERIM_CSD, IDC_CHECK_PERIM_CPS, IDC_CHECK_PERIM_LSD, IDC_CHECK_PERIM_LPS},
                      "IDC_CHECK_PERIM_",
                      &m_CheckPerim,
                      &m_PerimDeviations},
                     {IDC_CHECK_GYRATE,
                      "Radius of Gyration  (GYRATE)",
                      "IDC_CHECK_GYRATE",
                      {IDC_CHECK_GYRATE_CSD, IDC_CHECK_GYRATE_CPS, IDC_CHECK_GYRATE_LSD, IDC_CHECK_GYRATE_LPS},
                      "IDC_CHECK_GYRATE_",
                      &m_CheckGyrate,
                      &m_GyrateDeviations}});
  // Scrolls over a fixed area rather than fitting its contents.
  frame.scrolled->SetMinSize(DialogUnits(this, 600, 400));
}

// Empty, so a derived panel without tooltips need not override it.
void CPNL_PatchAreaEdgeBASE::SetTooltips() {}
