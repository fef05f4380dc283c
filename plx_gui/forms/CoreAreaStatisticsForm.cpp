/*
 * Builds the core area page that two levels share; page_ carries what differs between them, namely
 * the window name, the scrolled size and whether one metric is hidden. Create passes
 * CreateControls to the common page set-up as a callback. CreateControls fills the scrolled column
 * from top to bottom with selection buttons, a box of single metrics, a grid of distribution
 * statistics and a note. The check boxes are kept in the members, and their toggles reach one
 * inherited handler through the event table.
 */
#include "plx_gui/forms/CoreAreaStatisticsForm.h"

#include <wx/checkbox.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>

#include "plx_gui/forms/StatisticsPages.h"

using Form = CoreAreaStatisticsForm;

// The class has no constructor without a Page, so it is registered as abstract: it has run-time
// class information but cannot be created by name.
wxIMPLEMENT_ABSTRACT_CLASS(CoreAreaStatisticsForm, MetricPageForm);

// Holds 22 check box entries: four single metrics, and six statistics for each of core area,
// disjunct core area and core area index. A check box added to the page needs an entry too, or its
// toggles go unnoticed by the form.
wxBEGIN_EVENT_TABLE(CoreAreaStatisticsForm, MetricPageForm)
  EVT_BUTTON(selection_ids::ID_BTN_SELECT_ALL, Form::OnSelectAll)
  EVT_BUTTON(selection_ids::ID_BTN_DESELECT_ALL, Form::OnDeselectAll)
  EVT_BUTTON(selection_ids::ID_BTN_INVERT_SELECTION, Form::OnInvertSelection)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_TCA, Form::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CPLAND, Form::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_NDCA, Form::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_DCAD, Form::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CORE_MN, Form::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_DCORE_MN, Form::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CAI_MN, Form::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CORE_AM, Form::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_DCORE_AM, Form::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CAI_AM, Form::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CORE_MD, Form::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_DCORE_MD, Form::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CAI_MD, Form::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CORE_RA, Form::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_DCORE_RA, Form::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CAI_RA, Form::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CORE_SD, Form::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_DCORE_SD, Form::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CAI_SD, Form::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CORE_CV, Form::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_DCORE_CV, Form::OnMetricToggled)
  EVT_CHECKBOX(core_area_ids::IDC_CHECK_CAI_CV, Form::OnMetricToggled)
wxEND_EVENT_TABLE()

bool CoreAreaStatisticsForm::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                    long style) {
  // page_ is already set by the constructor when the lambda runs, so CreateControls can rely on
  // its name, size and hidden flag.
  return CreateMetricPage(this, parent, id, pos, size, style, true, page_.name, [this] { CreateControls(); });
}

void CoreAreaStatisticsForm::CreateControls() {
  using namespace core_area_ids;
  // The size in page_ is in dialog units and is converted with this window's font, so the window
  // has to exist before this point.
  const MetricPageFrame frame =
      BeginMetricPage(this, page_.name,
                      {ID_SCROLLEDWINDOW9, "ID_SCROLLEDWINDOW9",
                       DialogUnits(this, page_.scrolledSize.x, page_.scrolledSize.y), wxEXPAND, wxHSCROLL | wxVSCROLL});
  AddSelectionButtons(frame);
  const FormControls& c = frame.controls;

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  Place(frame.column, row, 0, wxALL);
  wxStaticBoxSizer* totals = c.Box(wxID_ANY, "");
  Place(row, totals, 0, wxALL);
  // The box is vertical by default, so the order of the AddBoxCheck calls is the order of the
  // metrics from top to bottom.
  m_CheckTca = AddBoxCheck(c, totals, IDC_CHECK_TCA, "IDC_CHECK_TCA", "Total Core Area  (TCA)");
  m_CheckCpland =
      AddBoxCheck(c, totals, IDC_CHECK_CPLAND, " IDC_CHECK_CPLAND", "Core Area Percent of Landscape  (CPLAND)");
  // The check box is created in either case, so m_CheckCpland is valid and its event entry has a
  // control on both kinds of page. Hiding it makes the sizer close the gap, and NDCA moves up
  // below TCA.
  if (page_.cplandHidden) {
    m_CheckCpland->Hide();
    m_CheckCpland->Disable();
  }
  m_CheckNdca = AddBoxCheck(c, totals, IDC_CHECK_NDCA, "IDC_CHECK_NDCA", "Number of Disjunct Core Areas  (NDCA)");
  m_CheckDcad = AddBoxCheck(c, totals, IDC_CHECK_DCAD, "IDC_CHECK_DCAD", "Disjunct Core Area Density  (DCAD)");

  wxStaticBoxSizer* statistics = c.Box(wxID_ANY, "Distribution statistics", wxHORIZONTAL);
  Place(frame.column, statistics, 0, wxALL);
  // One description of the header serves all three rows below, so every row has to list its
  // statistics in the same order as kStatisticSuffixes.
  const StatisticsGrid grid = {ConsecutiveIds(IDC_STATIC_MEAN),
                               kStatisticHeaderNames,
                               kStatisticSuffixes,
                               wxID_NONE,
                               "",
                               wxALL | wxALIGN_BOTTOM,
                               wxALL | wxALIGN_CENTER_VERTICAL,
                               wxALIGN_RIGHT,
                               wxALL | wxALIGN_RIGHT};
  // Each row gives its label, the first of its check box ids, a name prefix and the member that
  // receives its check boxes. Only the first id is passed, so reordering the id constants of a row
  // would tie check boxes to the wrong statistics.
  AddStatisticsGrid(c, statistics, grid,
                    {{IDC_STATIC_CORE, "IDC_STATIC_CORE", "Core Area  (CORE_?)", ConsecutiveIds(IDC_CHECK_CORE_MN),
                      "IDC_CHECK_CORE_", &m_CheckCore},
                     {IDC_STATIC_DCORE, "IDC_STATIC_DCORE", "Disjunct Core Area  (DCORE_?)",
                      ConsecutiveIds(IDC_CHECK_DCORE_MN), "IDC_CHECK_DCORE_", &m_CheckDcore},
                     {IDC_STATIC_CAI, "IDC_STATIC_CAI", "Core Area Index  (CAI_?)", ConsecutiveIds(IDC_CHECK_CAI_MN),
                      "IDC_CHECK_CAI_", &m_CheckCai}});

  AddNote(frame, "NOTE:", IDC_STATIC_NOTE,
          "Core Area Index Area-Weighted Mean (CAI_AM) is the same as Total Core Area Index (TCAI) as reported in "
          "Patchlens2.0.",
          wxALL | wxALIGN_CENTER_VERTICAL);
  // Comes after the note, because the scrollable area is taken from the sizer's minimum size at
  // this moment; anything added later could lie out of reach of the scroll bars.
  frame.scrolled->FitInside();
}
