/*
 * Builds the contrast page that two levels share, with the differences between them held in page_,
 * which the derived class passes to the constructor. Create hands CreateControls to the common
 * page set-up as a callback. CreateControls lays out the selection buttons, two single metrics and
 * a grid of distribution statistics in a scrolled window, and stores the check boxes in the
 * members. Button clicks and check box toggles then go through the event table to handlers
 * inherited from the base form.
 */
#include "plx_gui/forms/ContrastStatisticsForm.h"

#include <wx/checkbox.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>

#include "plx_gui/forms/StatisticsPages.h"

using Form = ContrastStatisticsForm;

// Declared abstract because there is no constructor without a Page, so the class cannot be created
// by name at run time.
wxIMPLEMENT_ABSTRACT_CLASS(ContrastStatisticsForm, MetricPageForm);

// Each of the eight metric check boxes needs its own entry: a new one without an entry would be
// shown, but its toggles would not reach OnMetricToggled.
wxBEGIN_EVENT_TABLE(ContrastStatisticsForm, MetricPageForm)
  EVT_BUTTON(selection_ids::ID_BTN_SELECT_ALL, Form::OnSelectAll)
  EVT_BUTTON(selection_ids::ID_BTN_DESELECT_ALL, Form::OnDeselectAll)
  EVT_BUTTON(selection_ids::ID_BTN_INVERT_SELECTION, Form::OnInvertSelection)
  EVT_CHECKBOX(contrast_ids::IDC_CHECK_CWED, Form::OnMetricToggled)
  EVT_CHECKBOX(contrast_ids::ID_CHECK_TECI, Form::OnMetricToggled)
  EVT_CHECKBOX(contrast_ids::IDC_CHECK_ECON_MN, Form::OnMetricToggled)
  EVT_CHECKBOX(contrast_ids::IDC_CHECK_ECON_AM, Form::OnMetricToggled)
  EVT_CHECKBOX(contrast_ids::IDC_CHECK_ECON_MD, Form::OnMetricToggled)
  EVT_CHECKBOX(contrast_ids::IDC_CHECK_ECON_RA, Form::OnMetricToggled)
  EVT_CHECKBOX(contrast_ids::IDC_CHECK_ECON_SD, Form::OnMetricToggled)
  EVT_CHECKBOX(contrast_ids::IDC_CHECK_ECON_CV, Form::OnMetricToggled)
wxEND_EVENT_TABLE()

bool ContrastStatisticsForm::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                    long style) {
  // The lambda captures this and reads page_ when it runs, which works because page_ is set during
  // construction, before Create can be called.
  return CreateMetricPage(this, parent, id, pos, size, style, true, page_.name, [this] { CreateControls(); });
}

void ContrastStatisticsForm::CreateControls() {
  using namespace contrast_ids;
  const MetricPageFrame frame =
      BeginMetricPage(this, page_.name,
                      {ID_SCROLLEDWINDOW11, "ID_SCROLLEDWINDOW11",
                       DialogUnits(this, page_.scrolledSize.x, page_.scrolledSize.y), wxEXPAND, wxHSCROLL | wxVSCROLL});
  AddSelectionButtons(frame);
  const FormControls& c = frame.controls;

  auto* body = new wxBoxSizer(wxVERTICAL);
  Place(frame.column, body, 0, wxALL);
  auto* totals = new wxBoxSizer(wxVERTICAL);
  Place(body, totals, 0, wxALL);
  auto* weighted = new wxBoxSizer(wxHORIZONTAL);
  // No left border here, because the check box inside brings its own: CWED thus starts 5 pixels
  // in, level with TECI, instead of 10.
  Place(totals, weighted, 0, wxRIGHT | wxTOP | wxBOTTOM);
  m_CheckCwed = c.Check(IDC_CHECK_CWED, "IDC_CHECK_CWED", "Contrast-Weighted Edge Density  (CWED)");
  Place(weighted, m_CheckCwed, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  m_CheckTeci = c.Check(ID_CHECK_TECI, "ID_CHECK_TECI", "Total Edge Contrast Index  (TECI)");
  Place(totals, m_CheckTeci, 0, wxALL);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  Place(body, row, 0, wxALL);
  wxStaticBoxSizer* statistics = c.Box(wxID_ANY, "Distribution statistics", wxHORIZONTAL);
  Place(row, statistics, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  // ConsecutiveIds is given only the first id, so the ids of the header texts have to keep the
  // order in which the names are listed.
  const StatisticsGrid grid = {
      ConsecutiveIds(IDC_STATIC_MEAN),
      {"IDC_STATIC_MEAN", "IDC_STATIC_AM", "IDC_STATIC_MD", "IDC_STATIC_RA", "IDC_STATIC_SD", "IDC_STATIC_CV"},
      kStatisticSuffixes,
      ID_STATICTEXT,
      "ID_STATICTEXT",
      wxALL,
      wxALL,
      0,
      wxALL | wxALIGN_CENTER_HORIZONTAL};
  // The address of m_CheckEcon is passed so that the grid can store its check boxes there.
  AddStatisticsGrid(c, statistics, grid,
                    {{wxID_STATIC, "wxID_STATIC", "Edge Contrast Index (ECON_?)", ConsecutiveIds(IDC_CHECK_ECON_MN),
                      "IDC_CHECK_ECON_", &m_CheckEcon}});
  // Sets the scrollable area from the sizer's minimum size, so it has to follow the last control
  // added.
  frame.scrolled->FitInside();
}
