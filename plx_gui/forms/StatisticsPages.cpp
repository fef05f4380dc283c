#include "plx_gui/forms/StatisticsPages.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

const std::array<const char*, kStatisticCount> kAreaWeightedAsAMN = {"MN", "AMN", "MD", "RA", "SD", "CV"};
const std::array<const char*, kStatisticCount> kAreaWeightedAsAM = {"MN", "AM", "MD", "RA", "SD", "CV"};
const std::array<const char*, kStatisticCount> kHeaderNames = {"IDC_STATIC_MEAN", "IDC_STATIC_AMN", "IDC_STATIC_MD",
                                                               "IDC_STATIC_RA",   "IDC_STATIC_SD",  "IDC_STATIC_CV"};

// Ids of a grid row whose six check boxes have consecutive ids.
std::array<wxWindowID, kStatisticCount> Consecutive(wxWindowID first) {
  return {first, first + 1, first + 2, first + 3, first + 4, first + 5};
}

// A note under the page's tables: a box holding one sentence.
void AddNote(const MetricPageFrame& frame, const char* title, wxWindowID id, const char* text, int textFlags) {
  wxStaticBoxSizer* note = frame.controls.Box(wxID_ANY, title, wxHORIZONTAL);
  Place(frame.column, note, 0, wxALL | wxEXPAND);
  Place(note, frame.controls.Text(id, " IDC_STATIC_NOTE", text), 0, textFlags);
}

}  // namespace

void CreateAreaEdgeControls(wxPanel* page, const AreaEdgePage& d, const AreaEdgeMembers& m) {
  using namespace area_edge_ids;
  const MetricPageFrame frame =
      BeginMetricPage(page, d.name,
                      {ID_SCROLLEDWINDOW, "ID_SCROLLEDWINDOW", DialogUnits(page, d.scrolledSize.x, d.scrolledSize.y),
                       wxEXPAND, wxHSCROLL | wxVSCROLL});
  AddSelectionButtons(frame, ID_BTN_SELECT_ALL, ID_BTN_DESELECT_ALL, ID_BTN_INVERT_SELECTION);
  const FormControls& c = frame.controls;

  auto* metrics = new wxBoxSizer(wxHORIZONTAL);
  Place(frame.column, metrics, 0, wxALL);
  wxStaticBoxSizer* area = c.Box(wxID_ANY, "");
  Place(metrics, area, 0, wxALL);
  m.totalArea = c.Check(TOTAL_AREA, "Total Area", "Total Area  (CA/TA)");
  Place(area, m.totalArea, 0, wxALL);
  if (d.withPland) {
    *m.pland = c.Check(IDC_CHECK_PLAND, "IDC_CHECK_PLAND", "Percentage of Landscape  (PLAND)");
    Place(area, *m.pland, 0, wxALL);
  }
  m.lpi = c.Check(IDC_CHECK_LPI, "IDC_CHECK_LPI", "Largest Patch Index  (LPI)");
  Place(area, m.lpi, 0, wxALL);
  metrics->Add(d.spacer.x, d.spacer.y, 0, FlagsFor(*metrics, wxALL | wxALIGN_CENTER_VERTICAL), 5);

  auto* edgeColumn = new wxBoxSizer(wxVERTICAL);
  metrics->Add(edgeColumn, 0, FlagsFor(*metrics, wxALL | wxALIGN_CENTER_VERTICAL), 0);
  wxStaticBoxSizer* edge = c.Box(wxID_ANY, "");
  Place(edgeColumn, edge, 0, wxALL | wxEXPAND);
  m.edge = c.Check(IDC_CHECK_EDGE, "IDC_CHECK_EDGE", "Total Edge  (TE)");
  Place(edge, m.edge, 0, wxALL);
  m.ed = c.Check(IDC_CHECK_ED, "IDC_CHECK_ED", "Edge Density  (ED)");
  Place(edge, m.ed, 0, wxALL);
  auto* background = new wxBoxSizer(wxHORIZONTAL);
  Place(edge, background, 0, wxALL | wxALIGN_CENTER_HORIZONTAL);
  m.backgroundEdgeLabel = c.Caption("Do not count any background / boundary interface as edge.");
  Place(background, m.backgroundEdgeLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  m.backgroundEdgeButton = c.Dots(ID_BTN_BK_BG_EDGE_CHANGE, "ID_BTN_BK_BG_EDGE_CHANGE");
  Place(background, m.backgroundEdgeButton, 0, wxALL | wxALIGN_CENTER_VERTICAL);

  wxStaticBoxSizer* statistics = c.Box(wxID_ANY, "Distribution Statistics", wxHORIZONTAL);
  Place(frame.column, statistics, 0, wxALL);
  const StatisticsGrid grid = {
      {IDC_STATIC_MEAN, IDC_STATIC_AMN, IDC_STATIC_MD, IDC_STATIC_RA, IDC_STATIC_SD, IDC_STATIC_CV},
      kHeaderNames,
      kAreaWeightedAsAMN,
      wxID_STATIC,
      "wxID_STATIC",
      wxALL,
      wxALL,
      wxALIGN_RIGHT,
      wxALL | wxALIGN_RIGHT};
  AddStatisticsGrid(
      c, statistics, grid,
      {{ID_STATIC_PATCH,
        "ID_STATIC_PATCH",
        "Patch Area (AREA_?)",
        {IDC_CHECK_PA_MN, IDC_CHECK_PA_AMN, IDC_CHECK_PA_MD, IDC_CHECK_PA_RA, IDC_CHECK_PA_SD, IDC_CHECK_PA_CV},
        "IDC_CHECK_PA_",
        &m.patchArea},
       {IDC_STATIC_GYRATE,
        "IDC_STATIC_GYRATE",
        "Radius of Gyration (GYRATE_?)",
        {IDC_CHECK_GYRATE_MN, IDC_CHECK_GYRATE_AMN, IDC_CHECK_GYRATE_MD, IDC_CHECK_GYRATE_RA, IDC_CHECK_GYRATE_SD,
         IDC_CHECK_GYRATE_CV},
        "IDC_CHECK_GYRATE_",
        &m.gyrate}});

  AddNote(frame, "NOTE", IDC_STATIC_NOTE,
          "Radius of Gyration Area-Weighted Mean (GYRATE_AM) is equivalent to Correlation Length (CL) as used in the "
          "literature.",
          wxALL | wxEXPAND);
  frame.scrolled->FitInside();
}

void CreateShapeControls(wxPanel* page, const char* name, const ShapeMembers& m) {
  using namespace shape_ids;
  const MetricPageFrame frame = BeginMetricPage(
      page, name,
      {ID_SCROLLEDWINDOW15, "ID_SCROLLEDWINDOW15", DialogUnits(page, 44, 37), wxEXPAND, wxHSCROLL | wxVSCROLL});
  AddSelectionButtons(frame, selection_ids::ID_BTN_SELECT_ALL, selection_ids::ID_BTN_DESELECT_ALL,
                      selection_ids::ID_BTN_INVERT_SELECTION);
  const FormControls& c = frame.controls;

  auto* fractal = new wxBoxSizer(wxHORIZONTAL);
  Place(frame.column, fractal, 0, wxALL);
  m.pafrac = c.Check(IDC_CHECK_PAFRAC, " IDC_CHECK_PAFRAC", "Perimeter-Area Fractal Dimension  (PAFRAC)");
  Place(fractal, m.pafrac, 0, wxALL | wxALIGN_CENTER_VERTICAL);

  wxStaticBoxSizer* statistics = c.Box(ID_STATISTICS_BOX, "Distribution Statistics", wxHORIZONTAL);
  Place(frame.column, statistics, 0, wxALL);
  // Every column stands on the box's bottom, so the rows line up from there.
  const StatisticsGrid grid = {
      {IDC_STATIC_MEAN, IDC_STATIC_AMN, IDC_STATIC_MD, IDC_STATIC_RA, IDC_STATIC_SD, IDC_STATIC_CV},
      kHeaderNames,
      kAreaWeightedAsAM,
      wxID_NONE,
      "",
      wxALL | wxALIGN_BOTTOM,
      wxALL | wxALIGN_BOTTOM,
      wxALIGN_RIGHT,
      wxALL | wxALIGN_RIGHT};
  AddStatisticsGrid(c, statistics, grid,
                    {{IDC_STATIC_PARA, "IDC_STATIC_PARA", "Perimeter - Area Ratio  (PARA_?)",
                      Consecutive(IDC_CHECK_PARA_MN), "IDC_CHECK_PARA_", &m.para},
                     {IDC_STATIC_SHAPE, "IDC_STATIC_SHAPE", "Shape Index  (SHAPE_?)", Consecutive(IDC_CHECK_SHAPE_MN),
                      "IDC_CHECK_SHAPE_", &m.shape},
                     {IDC_STATIC_FRAC, "IDC_STATIC_FRAC", "Fractal Dimension Index (FRAC_?)",
                      Consecutive(IDC_CHECK_FRAC_MN), "IDC_CHECK_FRAC_", &m.frac},
                     {IDC_STATIC_CIRCLE, " IDC_STATIC_CIRCLE", "Related Circumscribing Circle  (CIRCLE_?)",
                      Consecutive(IDC_CHECK_CIRCLE_MN), "IDC_CHECK_CIRCLE_", &m.circle},
                     {IDC_STATIC_CONTIG, "IDC_STATIC_CONTIG", "Contiguity Index  (CONTIG_?)",
                      Consecutive(IDC_CHECK_CONTIG_MN), "IDC_CHECK_CONTIG_", &m.contig}});
  frame.scrolled->FitInside();
}

void CreateCoreAreaControls(wxPanel* page, const CoreAreaPage& d, const CoreAreaMembers& m) {
  using namespace core_area_ids;
  const MetricPageFrame frame =
      BeginMetricPage(page, d.name,
                      {ID_SCROLLEDWINDOW9, "ID_SCROLLEDWINDOW9", DialogUnits(page, d.scrolledSize.x, d.scrolledSize.y),
                       wxEXPAND, wxHSCROLL | wxVSCROLL});
  AddSelectionButtons(frame, selection_ids::ID_BTN_SELECT_ALL, selection_ids::ID_BTN_DESELECT_ALL,
                      selection_ids::ID_BTN_INVERT_SELECTION);
  const FormControls& c = frame.controls;

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  Place(frame.column, row, 0, wxALL);
  wxStaticBoxSizer* totals = c.Box(wxID_ANY, "");
  Place(row, totals, 0, wxALL);
  m.tca = c.Check(IDC_CHECK_TCA, "IDC_CHECK_TCA", "Total Core Area  (TCA)");
  Place(totals, m.tca, 0, wxALL);
  m.cpland = c.Check(IDC_CHECK_CPLAND, " IDC_CHECK_CPLAND", "Core Area Percent of Landscape  (CPLAND)");
  if (d.cplandHidden) {
    m.cpland->Hide();
    m.cpland->Disable();
  }
  Place(totals, m.cpland, 0, wxALL);
  m.ndca = c.Check(IDC_CHECK_NDCA, "IDC_CHECK_NDCA", "Number of Disjunct Core Areas  (NDCA)");
  Place(totals, m.ndca, 0, wxALL);
  m.dcad = c.Check(IDC_CHECK_DCAD, "IDC_CHECK_DCAD", "Disjunct Core Area Density  (DCAD)");
  Place(totals, m.dcad, 0, wxALL);

  wxStaticBoxSizer* statistics = c.Box(wxID_ANY, "Distribution statistics", wxHORIZONTAL);
  Place(frame.column, statistics, 0, wxALL);
  const StatisticsGrid grid = {
      Consecutive(IDC_STATIC_MEAN),    kHeaderNames,  kAreaWeightedAsAM,    wxID_NONE, "", wxALL | wxALIGN_BOTTOM,
      wxALL | wxALIGN_CENTER_VERTICAL, wxALIGN_RIGHT, wxALL | wxALIGN_RIGHT};
  AddStatisticsGrid(c, statistics, grid,
                    {{IDC_STATIC_CORE, "IDC_STATIC_CORE", "Core Area  (CORE_?)", Consecutive(IDC_CHECK_CORE_MN),
                      "IDC_CHECK_CORE_", &m.core},
                     {IDC_STATIC_DCORE, "IDC_STATIC_DCORE", "Disjunct Core Area  (DCORE_?)",
                      Consecutive(IDC_CHECK_DCORE_MN), "IDC_CHECK_DCORE_", &m.dcore},
                     {IDC_STATIC_CAI, "IDC_STATIC_CAI", "Core Area Index  (CAI_?)", Consecutive(IDC_CHECK_CAI_MN),
                      "IDC_CHECK_CAI_", &m.cai}});

  AddNote(frame, "NOTE:", IDC_STATIC_NOTE,
          "Core Area Index Area-Weighted Mean (CAI_AM) is the same as Total Core Area Index (TCAI) as reported in "
          "Patchlens2.0.",
          wxALL | wxALIGN_CENTER_VERTICAL);
  frame.scrolled->FitInside();
}

void CreateContrastControls(wxPanel* page, const char* name, wxSize scrolledSize, const ContrastMembers& m) {
  using namespace contrast_ids;
  const MetricPageFrame frame =
      BeginMetricPage(page, name,
                      {ID_SCROLLEDWINDOW11, "ID_SCROLLEDWINDOW11", DialogUnits(page, scrolledSize.x, scrolledSize.y),
                       wxEXPAND, wxHSCROLL | wxVSCROLL});
  AddSelectionButtons(frame, selection_ids::ID_BTN_SELECT_ALL, selection_ids::ID_BTN_DESELECT_ALL,
                      selection_ids::ID_BTN_INVERT_SELECTION);
  const FormControls& c = frame.controls;

  auto* body = new wxBoxSizer(wxVERTICAL);
  Place(frame.column, body, 0, wxALL);
  auto* totals = new wxBoxSizer(wxVERTICAL);
  Place(body, totals, 0, wxALL);
  auto* weighted = new wxBoxSizer(wxHORIZONTAL);
  Place(totals, weighted, 0, wxRIGHT | wxTOP | wxBOTTOM);
  m.cwed = c.Check(IDC_CHECK_CWED, "IDC_CHECK_CWED", "Contrast-Weighted Edge Density  (CWED)");
  Place(weighted, m.cwed, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  m.teci = c.Check(ID_CHECK_TECI, "ID_CHECK_TECI", "Total Edge Contrast Index  (TECI)");
  Place(totals, m.teci, 0, wxALL);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  Place(body, row, 0, wxALL);
  wxStaticBoxSizer* statistics = c.Box(wxID_ANY, "Distribution statistics", wxHORIZONTAL);
  Place(row, statistics, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  const StatisticsGrid grid = {
      Consecutive(IDC_STATIC_MEAN),
      {"IDC_STATIC_MEAN", "IDC_STATIC_AM", "IDC_STATIC_MD", "IDC_STATIC_RA", "IDC_STATIC_SD", "IDC_STATIC_CV"},
      kAreaWeightedAsAM,
      ID_STATICTEXT,
      "ID_STATICTEXT",
      wxALL,
      wxALL,
      0,
      wxALL | wxALIGN_CENTER_HORIZONTAL};
  AddStatisticsGrid(c, statistics, grid,
                    {{wxID_STATIC, "wxID_STATIC", "Edge Contrast Index (ECON_?)", Consecutive(IDC_CHECK_ECON_MN),
                      "IDC_CHECK_ECON_", &m.econ}});
  frame.scrolled->FitInside();
}
