/*
 * Builds the landscape "Diversity" page and routes its clicks. Create hands CreateControls to
 * CreateMetricPage as a callback; CreateControls then opens the scrolled frame, adds the selection
 * buttons and fills two columns side by side. The control pointers stay null until that has run,
 * so a panel must not use them before Create.
 */
#include "plx_gui/forms/CPNL_LandscapeDiversityBASE.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "plx_gui/forms/MetricPageParts.h"

using Form = CPNL_LandscapeDiversityBASE;

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_LandscapeDiversityBASE, MetricPageForm);

wxBEGIN_EVENT_TABLE(CPNL_LandscapeDiversityBASE, MetricPageForm)
  EVT_BUTTON(selection_ids::ID_BTN_SELECT_ALL, Form::OnSelectAll)
  EVT_BUTTON(selection_ids::ID_BTN_DESELECT_ALL, Form::OnDeselectAll)
  EVT_BUTTON(selection_ids::ID_BTN_INVERT_SELECTION, Form::OnInvertSelection)
  EVT_CHECKBOX(Form::IDC_CHECK_PRICH, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_PRD, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_RPR, Form::OnMetricToggled)
  EVT_BUTTON(Form::ID_BTN_MAX_CLASS_NUMBER_CHANGE, Form::OnChangeMaxClassNumber)
  EVT_CHECKBOX(Form::IDC_CHECK_SHANDIV, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_SIMPDIV, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_MSIMPDIV, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_SHANEV, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_SIMPEV, Form::OnMetricToggled)
  EVT_CHECKBOX(Form::IDC_CHECK_MSIMPEV, Form::OnMetricToggled)
wxEND_EVENT_TABLE()

bool CPNL_LandscapeDiversityBASE::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                         long style) {
  // The controls are built through a callback because they need this window as an existing parent.
  return CreateMetricPage(this, parent, id, pos, size, style, true, "ID_CPNL_LANDSCAPE_DIVERSITY",
                          [this] { CreateControls(); });
}

void CPNL_LandscapeDiversityBASE::CreateControls() {
  // The size is given in dialog units, which wxWidgets converts by the window's font, so it scales
  // with the text.
  const MetricPageFrame frame = BeginMetricPage(
      this, "ID_CPNL_LANDSCAPE_DIVERSITY",
      {ID_SCROLLEDWINDOW16, "ID_SCROLLEDWINDOW16", DialogUnits(this, 66, 61), wxEXPAND, wxHSCROLL | wxVSCROLL});
  AddSelectionButtons(frame);
  const FormControls& c = frame.controls;

  // The row holds the richness column, a narrow spacer and the column of indices, added from left
  // to right.
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  Place(frame.column, row, 0, wxALL);
  auto* richness = new wxBoxSizer(wxVERTICAL);
  Place(row, richness, 0, wxALL);
  auto* counts = new wxBoxSizer(wxVERTICAL);
  Place(richness, counts, 0, wxALL);
  m_CheckPrich = AddBoxCheck(c, counts, IDC_CHECK_PRICH, "IDC_CHECK_PRICH", "Patch Richness  (PR)");
  m_CheckPrd = AddBoxCheck(c, counts, IDC_CHECK_PRD, "IDC_CHECK_PRD", "Patch Richness Density  (PRD)");
  // An untitled box ties the relative richness check box to the class maximum that it depends on.
  wxStaticBoxSizer* relative = c.Box(wxID_ANY, "");
  Place(richness, relative, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL);
  m_CheckRpr = AddBoxCheck(c, relative, IDC_CHECK_RPR, "IDC_CHECK_RPR", "Relative Patch Richness  (RPR)");
  auto* classes = new wxBoxSizer(wxHORIZONTAL);
  Place(relative, classes, 0, wxALL | wxALIGN_CENTER_HORIZONTAL);
  // A fixed spacer: 1 wide and 0 high plus a border of 5 on each side, so it takes 11 by 10 pixels
  // and, with proportion 0, does not grow.
  classes->Add(1, 0, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  // Starting text. Nothing in this class updates it, so a panel that knows the maximum has to set
  // it through m_StaticNclasses.
  m_StaticNclasses =
      c.Text(IDC_STATIC_NCLASSES, "IDC_STATIC_NCLASSES", "The maximum number of classes is unknown.", wxALIGN_RIGHT);
  Place(classes, m_StaticNclasses, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  m_BtnMaxClassNumberChange = c.Dots(ID_BTN_MAX_CLASS_NUMBER_CHANGE, "ID_BTN_MAX_CLASS_NUMBER_CHANGE");
  Place(classes, m_BtnMaxClassNumberChange, 0, wxALL | wxALIGN_CENTER_VERTICAL);

  row->Add(1, 0, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

  // Three diversity indices, then the three evenness indices in the same order: Shannon, Simpson,
  // modified Simpson.
  auto* indices = new wxBoxSizer(wxVERTICAL);
  Place(row, indices, 0, wxALL);
  m_CheckShandiv =
      AddBoxCheck(c, indices, IDC_CHECK_SHANDIV, "IDC_CHECK_SHANDIV", "Shannon's Diversity Index   (SHDI)");
  m_CheckSimpdiv = AddBoxCheck(c, indices, IDC_CHECK_SIMPDIV, "IDC_CHECK_SIMPDIV", "Simpson's Diversity Index  (SIDI)");
  m_CheckMsimpdiv =
      AddBoxCheck(c, indices, IDC_CHECK_MSIMPDIV, " IDC_CHECK_MSIMPDIV", "Modified Simpson's Diversity Index  (MSIDI)");
  m_CheckShanev = AddBoxCheck(c, indices, IDC_CHECK_SHANEV, "IDC_CHECK_SHANEV", "Shannon's Evenness Index  (SHEI)");
  m_CheckSimpev = AddBoxCheck(c, indices, IDC_CHECK_SIMPEV, "IDC_CHECK_SIMPEV", "Simpson's Evenness Index  (SIEI)");
  m_CheckMsimpev =
      AddBoxCheck(c, indices, IDC_CHECK_MSIMPEV, " IDC_CHECK_MSIMPEV", "Modifed Simpson's Evenness Index  (MSIEI)");
  // Has to come last: it sets the scrollable area from the contents present now, and controls
  // added later would not be counted.
  frame.scrolled->FitInside();
}

// Skipping marks the click as not handled, so the search for a handler goes on. An override that
// does the work itself can leave the Skip out.
void Form::OnChangeMaxClassNumber(wxCommandEvent& event) { event.Skip(); }
