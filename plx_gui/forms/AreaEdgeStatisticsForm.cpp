/*
 * Builds the area and edge page from top to bottom: selection buttons, a row with the area box and
 * the edge box, the grid of distribution statistics and a closing note. Create passes
 * CreateControls as a callback to the shared page routine. What differs between pages comes from
 * page_: the window name, the scrolled size, the gap between the two boxes and whether there is a
 * PLAND box. The created controls are kept in members, through which the page's check boxes and
 * labels are reached afterwards.
 */
#include "plx_gui/forms/AreaEdgeStatisticsForm.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "plx_gui/forms/StatisticsPages.h"

wxIMPLEMENT_ABSTRACT_CLASS(AreaEdgeStatisticsForm, MetricPageForm);

bool AreaEdgeStatisticsForm::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                    long style) {
  return CreateMetricPage(this, parent, id, pos, size, style, true, page_.name, [this] { CreateControls(); });
}

void AreaEdgeStatisticsForm::CreateControls() {
  using namespace area_edge_ids;
  const MetricPageFrame frame =
      BeginMetricPage(this, page_.name,
                      {ID_SCROLLEDWINDOW, "ID_SCROLLEDWINDOW",
                       DialogUnits(this, page_.scrolledSize.x, page_.scrolledSize.y), wxEXPAND, wxHSCROLL | wxVSCROLL});
  // This page passes its own three button ids in place of the defaults that the aggregation page
  // relies on.
  AddSelectionButtons(frame, ID_BTN_SELECT_ALL, ID_BTN_DESELECT_ALL, ID_BTN_INVERT_SELECTION);
  const FormControls& c = frame.controls;

  auto* metrics = new wxBoxSizer(wxHORIZONTAL);
  Place(frame.column, metrics, 0, wxALL);
  wxStaticBoxSizer* area = c.Box(wxID_ANY, "");
  Place(metrics, area, 0, wxALL);
  m_TotalArea = AddBoxCheck(c, area, TOTAL_AREA, "Total Area", "Total Area  (CA/TA)");
  // page_.pland points to the pointer that receives the box, and null means a page without this
  // metric. The test stands between the other two boxes so that PLAND appears second; without it
  // LPI follows the total area directly.
  if (page_.pland != nullptr) {
    *page_.pland = AddBoxCheck(c, area, IDC_CHECK_PLAND, "IDC_CHECK_PLAND", "Percentage of Landscape  (PLAND)");
  }
  m_CheckLpi = AddBoxCheck(c, area, IDC_CHECK_LPI, "IDC_CHECK_LPI", "Largest Patch Index  (LPI)");
  metrics->Add(page_.spacer.x, page_.spacer.y, 0, FlagsFor(*metrics, wxALL | wxALIGN_CENTER_VERTICAL), 5);

  auto* edgeColumn = new wxBoxSizer(wxVERTICAL);
  // The column has a border of 0 because the edge box inside it is placed with its own.
  metrics->Add(edgeColumn, 0, FlagsFor(*metrics, wxALL | wxALIGN_CENTER_VERTICAL), 0);
  wxStaticBoxSizer* edge = c.Box(wxID_ANY, "");
  Place(edgeColumn, edge, 0, wxALL | wxEXPAND);
  m_CheckEdge = AddBoxCheck(c, edge, IDC_CHECK_EDGE, "IDC_CHECK_EDGE", "Total Edge  (TE)");
  m_CheckEd = AddBoxCheck(c, edge, IDC_CHECK_ED, "IDC_CHECK_ED", "Edge Density  (ED)");
  // The label and its button share a row of their own inside the edge box, so the button stays
  // beside the text it belongs to.
  auto* background = new wxBoxSizer(wxHORIZONTAL);
  Place(edge, background, 0, wxALL | wxALIGN_CENTER_HORIZONTAL);
  m_BackgroundEdgeLabel = c.Caption("Do not count any background / boundary interface as edge.");
  Place(background, m_BackgroundEdgeLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  m_BtnBkBgEdgeChange = c.Dots(ID_BTN_BK_BG_EDGE_CHANGE, "ID_BTN_BK_BG_EDGE_CHANGE");
  Place(background, m_BtnBkBgEdgeChange, 0, wxALL | wxALIGN_CENTER_VERTICAL);

  wxStaticBoxSizer* statistics = c.Box(wxID_ANY, "Distribution Statistics", wxHORIZONTAL);
  Place(frame.column, statistics, 0, wxALL);
  // The area-weighted mean's check boxes end in "AMN" on this page alone.
  const StatisticsGrid grid = {
      {IDC_STATIC_MEAN, IDC_STATIC_AMN, IDC_STATIC_MD, IDC_STATIC_RA, IDC_STATIC_SD, IDC_STATIC_CV},
      kStatisticHeaderNames,
      {"MN", "AMN", "MD", "RA", "SD", "CV"},
      wxID_STATIC,
      "wxID_STATIC",
      wxALL,
      wxALL,
      wxALIGN_RIGHT,
      wxALL | wxALIGN_RIGHT};
  // Each row lists its six ids in the order of the suffixes above, MN, AMN, MD, RA, SD, CV. Keep
  // the two orders in step: a swapped pair would put an id under the wrong column header. The last
  // entry of a row is the address of the member array that takes its check boxes, m_CheckPa or
  // m_CheckGyrate.
  AddStatisticsGrid(
      c, statistics, grid,
      {{ID_STATIC_PATCH,
        "ID_STATIC_PATCH",
        "Patch Area (AREA_?)",
        {IDC_CHECK_PA_MN, IDC_CHECK_PA_AMN, IDC_CHECK_PA_MD, IDC_CHECK_PA_RA, IDC_CHECK_PA_SD, IDC_CHECK_PA_CV},
        "IDC_CHECK_PA_",
        &m_CheckPa},
       {IDC_STATIC_GYRATE,
        "IDC_STATIC_GYRATE",
        "Radius of Gyration (GYRATE_?)",
        {IDC_CHECK_GYRATE_MN, IDC_CHECK_GYRATE_AMN, IDC_CHECK_GYRATE_MD, IDC_CHECK_GYRATE_RA, IDC_CHECK_GYRATE_SD,
         IDC_CHECK_GYRATE_CV},
        "IDC_CHECK_GYRATE_",
        &m_CheckGyrate}});

  AddNote(frame, "NOTE", IDC_STATIC_NOTE,
          "Radius of Gyration Area-Weighted Mean (GYRATE_AM) is equivalent to Correlation Length (CL) as used in the "
          "literature.",
          wxALL | wxEXPAND);
  // Needs the complete contents, the note included, or the scroll range would end short of what
  // was added later.
  frame.scrolled->FitInside();
}

// Does nothing itself and lets the event pass on to further handlers.
void AreaEdgeStatisticsForm::OnChangeBackgroundEdge(wxCommandEvent& event) { event.Skip(); }
