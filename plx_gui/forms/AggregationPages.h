#pragma once
// Pieces of the three aggregation pages (patch, class and landscape). Their
// isolation metrics stand in a grid-bag table: per metric (nearest
// neighbour distance, proximity, similarity) its label over its boxes, a
// line under the first, and under the proximity and similarity rows the
// search radius those two need, shown in a label with its "..." button. The class and landscape
// pages add the connectance index with its threshold distance and the
// boxes of subdivision and aggregation metrics; they share their ids.

#include <wx/gbsizer.h>

#include "plx_gui/forms/MetricPageParts.h"

class wxButton;
class wxCheckBox;
class wxStaticText;

namespace aggregation_ids {
constexpr wxWindowID ID_CHECK_CONNECT = 10000;
constexpr wxWindowID ID_CHK_IJI = 10000;
constexpr wxWindowID ID_CHECK_PD = 10036;
constexpr wxWindowID IDC_CHECK_LSI = 10039;
constexpr wxWindowID IDC_CHECK_NLSI = 10041;
constexpr wxWindowID ID_BTN_SEARCH_RADIUS_CHANGE = 10255;
constexpr wxWindowID ID_BTN_THRESHOLD_CHANGE = 10256;
constexpr wxWindowID ID_LBL_SEARCH_RADIUS = 10259;
constexpr wxWindowID ID_STATISTICS_BOX = 10261;
constexpr wxWindowID IDC_STATIC_MEAN = 10274;  // to 10279 (CV)
constexpr wxWindowID IDC_CHECK_PROX_MN = 10280;
constexpr wxWindowID IDC_CHECK_PROX_AM = 10281;
constexpr wxWindowID IDC_CHECK_PROX_MD = 10282;
constexpr wxWindowID IDC_CHECK_PROX_RA = 10283;
constexpr wxWindowID IDC_CHECK_PROX_SD = 10284;
constexpr wxWindowID IDC_CHECK_PROX_CV = 10285;
constexpr wxWindowID IDC_CHECK_SIMI_MN = 10286;
constexpr wxWindowID IDC_CHECK_SIMI_AM = 10287;
constexpr wxWindowID IDC_CHECK_SIMI_MD = 10288;
constexpr wxWindowID IDC_CHECK_SIMI_RA = 10289;
constexpr wxWindowID IDC_CHECK_SIMI_SD = 10290;
constexpr wxWindowID IDC_CHECK_SIMI_CV = 10291;
constexpr wxWindowID IDC_CHECK_NNE_MN = 10292;
constexpr wxWindowID IDC_CHECK_NNE_AM = 10293;
constexpr wxWindowID IDC_CHECK_NNE_MD = 10294;
constexpr wxWindowID IDC_CHECK_NNE_RA = 10295;
constexpr wxWindowID IDC_CHECK_NNE_SD = 10296;
constexpr wxWindowID IDC_CHECK_NNE_CV = 10297;
constexpr wxWindowID IDC_STATIC_PROX = 10304;
constexpr wxWindowID IDC_STATIC_SIMI = 10305;
constexpr wxWindowID IDC_STATIC_ENN = 10307;
constexpr wxWindowID IDC_CHECK_CLUMPY = 10333;
constexpr wxWindowID IDC_CHECK_CONTAG = 10333;
constexpr wxWindowID IDC_CHECK_PLADJ = 10334;
constexpr wxWindowID IDC_CHECK_AI = 10343;
constexpr wxWindowID IDC_CHECK_COHESION = 10346;
constexpr wxWindowID IDC_STATIC = 10352;  // the threshold distance label
constexpr wxWindowID IDC_CHECK_DIVISION = 10355;
constexpr wxWindowID IDC_CHECK_SPLIT = 10356;
constexpr wxWindowID IDC_CHECK_MESH = 10357;
constexpr wxWindowID ID_CHECK_NP = 10471;
constexpr wxWindowID ID_SCROLLEDWINDOW10 = 10482;
}  // namespace aggregation_ids

// Every cell of an isolation grid is centred vertically, with a border of 5.
constexpr int kGridCellFlags = wxALL | wxALIGN_CENTER_VERTICAL;
constexpr int kGridCenteredFlags = kGridCellFlags | wxALIGN_CENTER_HORIZONTAL;

// Row 0 of an isolation grid: a 7 by 8 spacer in the first and in the last
// column, the column headers (id, window name, label) between.
struct GridHeader {
  wxWindowID id;
  const char* name;
  const char* label;
};
void AddGridHeaders(const FormControls& controls, wxGridBagSizer* grid, std::initializer_list<GridHeader> headers);

// The six statistic headers of the class and landscape grids (ids from
// aggregation_ids::IDC_STATIC_MEAN) in row 0.
void AddStatisticHeaders(const FormControls& controls, wxGridBagSizer* grid);

// The rows of an isolation grid are numbered as the user reads them: 0 the
// headers, 1 nearest neighbour, 2 the line under it, 3 proximity, 4
// similarity, 5 the search radius. Each metric stands on two rows of the
// grid, its label over its boxes, so that the grid is no wider than its
// statistic columns and fits a laptop's pane; this is the grid row of a
// metric's label (its boxes are on the next).
int IsolationLabelRow(int row);

// A metric's label over its boxes: a static text in right-aligned style
// spanning the six statistic columns.
void AddGridRowLabel(const FormControls& controls, wxGridBagSizer* grid, int row, wxWindowID id, const char* name,
                     const char* label);

// The six statistic check boxes of a metric under its label, in columns 1
// to 6, named namePrefix followed by "MN", "AM", "MD", "RA", "SD", "CV".
void AddGridStatistics(const FormControls& controls, wxGridBagSizer* grid, int row, wxWindowID firstId,
                       const char* namePrefix, StatisticChecks& checks);

// A horizontal line over the whole of row, spanning columns columns.
void AddGridLine(const FormControls& controls, wxGridBagSizer* grid, int row, int columns);

// The search radius in an untitled box under the similarity boxes, across
// the `columns` statistic columns: a right-aligned label showing the radius
// and its "..." button. Under them, not beside them: beside, it made the
// page wider than a laptop's pane.
void AddSearchRadiusBox(const FormControls& controls, wxGridBagSizer* grid, int columns, int flags, wxWindowID labelId,
                        const char* labelName, wxStaticText*& label, wxButton*& button);

// The connectance row of the class and landscape pages: the CONNECT check
// box, (a spacer,) the threshold distance label and its "..." button.
struct ThresholdRow {
  wxCheckBox*& connect;
  wxStaticText*& label;
  wxButton*& button;
};
void AddThresholdRow(const FormControls& controls, wxSizer* into, const wxSize& spacer, const ThresholdRow& row);

// The "Subdivision" box of the class and landscape pages: number of
// patches, patch density, division, splitting index and mesh size.
struct SubdivisionChecks {
  wxCheckBox*& np;
  wxCheckBox*& pd;
  wxCheckBox*& division;
  wxCheckBox*& split;
  wxCheckBox*& mesh;
};
void AddSubdivisionBox(const FormControls& controls, wxSizer* into, const SubdivisionChecks& checks);
