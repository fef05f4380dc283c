#include "plx_gui/forms/CPNL_AnalysisParametersCategoricalBASE.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filepicker.h>
#include <wx/font.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "plx_gui/forms/ClearableRadioButton.h"
#include "plx_gui/forms/FormParts.h"

using Form = CPNL_AnalysisParametersCategoricalBASE;

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_AnalysisParametersCategoricalBASE, wxPanel);

wxBEGIN_EVENT_TABLE(CPNL_AnalysisParametersCategoricalBASE, wxPanel)
  EVT_RADIOBUTTON(Form::ID_RAD_4_CELL_RULE, Form::OnRadCellRuleSelected)
  EVT_RADIOBUTTON(Form::ID_RAD_8_CELL_RULE, Form::OnRadCellRuleSelected)
  EVT_CHECKBOX(Form::ID_CHK_SAVE_AUTOMATIC, Form::OnChkSaveAutomaticClick)
  EVT_FILEPICKER_CHANGED(Form::ID_FILEPICKERCTRL, Form::OnFilepickerctrlChanged)
  EVT_RADIOBUTTON(Form::ID_RAD_SAMPLING_NONE, Form::OnRadSamplingNoneSelected)
  EVT_CHECKBOX(Form::ID_CHK_CELL_METRICS_NSTD, Form::OnChkCellMetricsNstdClick)
  EVT_CHECKBOX(Form::ID_CHK_PATCH_METRICS_NSTD, Form::OnChkCellMetricsNstdClick)
  EVT_CHECKBOX(Form::ID_CHEK_CLASS_METRICS_NSTD, Form::OnChkCellMetricsNstdClick)
  EVT_CHECKBOX(Form::ID_CHK_LANDSCAPE_METRICS_NSTD, Form::OnChkCellMetricsNstdClick)
  EVT_CHECKBOX(Form::ID_CHK_GENERATE_PATCH_ID_FILE, Form::OnChkCellMetricsNstdClick)
  EVT_RADIOBUTTON(Form::ID_RAD_SAMPLING_EXHAUSTIVE_USER_PROVIDED_TILES,
                  Form::OnRadSamplingExhaustiveUserProvidedTilesSelected)
  EVT_CHECKBOX(Form::ID_CHK_CELL_METRICS_XUPT, Form::OnChkCellMetricsNstdClick)
  EVT_CHECKBOX(Form::ID_CHK_PATCH_METRICS_XUPT, Form::OnChkCellMetricsNstdClick)
  EVT_CHECKBOX(Form::ID_CHEK_CLASS_METRICS_XUPT, Form::OnChkCellMetricsNstdClick)
  EVT_CHECKBOX(Form::ID_CHK_LANDSCAPE_METRICS_XUPT, Form::OnChkCellMetricsNstdClick)
  EVT_BUTTON(Form::ID_BTN_CHANGE_GRID_XUPT, Form::OnBtnChangeGridXuptClick)
  EVT_RADIOBUTTON(Form::ID_RAD_SAMPLING_EXHAUSTIVE_UNIFORM, Form::OnRadSamplingExhaustiveUniformSelected)
  EVT_CHECKBOX(Form::ID_CHK_CELL_METRICS_XUNI, Form::OnChkCellMetricsNstdClick)
  EVT_CHECKBOX(Form::ID_CHK_PATCH_METRICS_XUNI, Form::OnChkCellMetricsNstdClick)
  EVT_CHECKBOX(Form::ID_CHEK_CLASS_METRICS_XUNI, Form::OnChkCellMetricsNstdClick)
  EVT_CHECKBOX(Form::ID_CHK_LANDSCAPE_METRICS_XUNI, Form::OnChkCellMetricsNstdClick)
  EVT_BUTTON(Form::ID_BTN_XUNI_SIDE_LENGTH, Form::OnBtnXuniSideLengthClick)
  EVT_BUTTON(Form::ID_BTN_XUNI_MAX_BORDER, Form::OnBtnXuniMaxBorderClick)
  EVT_RADIOBUTTON(Form::ID_RAD_SAMPLING_EXHAUSTIVE_MOVING_WINDOW, Form::OnRadSamplingExhaustiveMovingWindowSelected)
  EVT_CHECKBOX(Form::ID_CHEK_CLASS_METRICS_XMWA, Form::OnChkCellMetricsNstdClick)
  EVT_CHECKBOX(Form::ID_CHK_LANDSCAPE_METRICS_XMWA, Form::OnChkCellMetricsNstdClick)
  EVT_RADIOBUTTON(Form::ID_RAD_KS_ROUND_XMWA, Form::OnRadKsRoundXmwaSelected)
  EVT_BUTTON(Form::ID_BTN_KS_ROUND_XMWA, Form::OnBtnKsRoundXmwaClick)
  EVT_RADIOBUTTON(Form::ID_RAD_KS_SQUARE_XMWA, Form::OnRadKsSquareXmwaSelected)
  EVT_BUTTON(Form::ID_BTN_KS_SQUARE_XMWA, Form::OnBtnKsSquareXmwaClick)
  EVT_RADIOBUTTON(Form::ID_RAD_KS_HEXAGON_XMWA, Form::OnRadKsHexagonXmwaSelected)
  EVT_BUTTON(Form::ID_BTN_HEXAGON_RADIUS_CHANGE, Form::OnBtnHexagonRadiusChangeClick)
  EVT_BUTTON(Form::ID_BTN_XMWA_MAX_BORDER, Form::OnBtnXmwaMaxBorderClick)
  EVT_RADIOBUTTON(Form::ID_RAD_SAMPLING_PARTIAL_USER_PROVIDED_POINTS,
                  Form::OnRadSamplingPartialUserProvidedPointsSelected)
  EVT_CHECKBOX(Form::ID_CHK_CELL_METRICS_PUPP, Form::OnChkCellMetricsNstdClick)
  EVT_CHECKBOX(Form::ID_CHK_PATCH_METRICS_PUPP, Form::OnChkCellMetricsNstdClick)
  EVT_CHECKBOX(Form::ID_CHEK_CLASS_METRICS_PUPP, Form::OnChkCellMetricsNstdClick)
  EVT_CHECKBOX(Form::ID_CHK_LANDSCAPE_METRICS_PUPP, Form::OnChkCellMetricsNstdClick)
  EVT_RADIOBUTTON(Form::ID_RAD_KS_ROUND_PUPP, Form::OnRadKsRoundPuppSelected)
  EVT_BUTTON(Form::ID_BTN_KS_ROUND_PUPP, Form::OnBtnKsRoundPuppClick)
  EVT_RADIOBUTTON(Form::ID_RAD_KS_SQUARE_PUPP, Form::OnRadKsSquarePuppSelected)
  EVT_BUTTON(Form::ID_BTN_KS_SQUARE_PUPP, Form::OnBtnKsSquarePuppClick)
  EVT_RADIOBUTTON(Form::ID_RAD_KS_HEXAGON_PUPP, Form::OnRadKsHexagonPuppSelected)
  EVT_BUTTON(Form::ID_BTN_HEXAGON_RADIUS_CHANGE_PUPP, Form::OnBtnHexagonRadiusChangePuppClick)
  EVT_BUTTON(Form::ID_BTN_MAX_BORDER_PUPP, Form::OnBtnMaxBorderPuppClick)
  EVT_RADIOBUTTON(Form::ID_RAD_USE_GRID_PUPP, Form::OnRadUseGridPuppSelected)
  EVT_BUTTON(Form::ID_BTN_CHANGE_GRID_PUPP, Form::OnBtnChangeGridPuppClick)
  EVT_RADIOBUTTON(Form::ID_RAD_USE_POINTS_TABLE_PUPP, Form::OnRadUsePointsTablePuppSelected)
  EVT_BUTTON(Form::ID_BTN_CHANGE_TABLE_PUPP, Form::OnBtnChangeTablePuppClick)
  EVT_RADIOBUTTON(Form::ID_RAD_PARTIAL_SAMPLING_RANDOM_POINTS_WITHOUT_OVERLAP,
                  Form::OnRadPartialSamplingRandomPointsWithoutOverlapSelected)
  EVT_CHECKBOX(Form::ID_CHK_CELL_METRICS_RNOV, Form::OnChkCellMetricsNstdClick)
  EVT_CHECKBOX(Form::ID_CHK_PATCH_METRICS_RNOV, Form::OnChkCellMetricsNstdClick)
  EVT_CHECKBOX(Form::ID_CHEK_CLASS_METRICS_RNOV, Form::OnChkCellMetricsNstdClick)
  EVT_CHECKBOX(Form::ID_CHK_LANDSCAPE_METRICS_RNOV, Form::OnChkCellMetricsNstdClick)
  EVT_RADIOBUTTON(Form::ID_RAD_KS_ROUND_RNOV, Form::OnRadKsRoundRnovSelected)
  EVT_BUTTON(Form::ID_BTN_KS_ROUND_RNOV, Form::OnBtnKsRoundRnovClick)
  EVT_RADIOBUTTON(Form::ID_RAD_KS_SQUARE_RNOV, Form::OnRadKsSquareRnovSelected)
  EVT_BUTTON(Form::ID_BTN_KS_SQUARE_RNOV, Form::OnBtnKsSquareRnovClick)
  EVT_BUTTON(Form::ID_BTN_SAMPLE_COUNT_RNOV, Form::OnBtnSampleCountRnovClick)
  EVT_BUTTON(Form::ID_BTN_RNOV_MAX_BORDER, Form::OnBtnRnovMaxBorderClick)
  EVT_RADIOBUTTON(Form::ID_RAD_PARTIAL_SAMPLING_RANDOM_POINTS_WITH_OVERLAP,
                  Form::OnRadPartialSamplingRandomPointsWithOverlapSelected)
  EVT_CHECKBOX(Form::ID_CHK_CELL_METRICS_RWOV, Form::OnChkCellMetricsNstdClick)
  EVT_CHECKBOX(Form::ID_CHK_PATCH_METRICS_RWOV, Form::OnChkCellMetricsNstdClick)
  EVT_CHECKBOX(Form::ID_CHEK_CLASS_METRICS_RWOV, Form::OnChkCellMetricsNstdClick)
  EVT_CHECKBOX(Form::ID_CHK_LANDSCAPE_METRICS_RWOV, Form::OnChkCellMetricsNstdClick)
  EVT_RADIOBUTTON(Form::ID_RAD_KS_ROUND_RWOV, Form::OnRadKsRoundRwovSelected)
  EVT_BUTTON(Form::ID_BTN_KS_ROUND_RWOV, Form::OnBtnKsRoundRwovClick)
  EVT_RADIOBUTTON(Form::ID_RAD_KS_SQUARE_RWOV, Form::OnRadKsSquareRwovSelected)
  EVT_BUTTON(Form::ID_BTN_KS_SQUARE_RWOV, Form::OnBtnKsSquareRwovClick)
  EVT_BUTTON(Form::ID_BTN_SAMPLE_COUNT_RWOV, Form::OnBtnSampleCountRwovClick)
  EVT_BUTTON(Form::ID_BTN_RWOV_MAX_BORDER, Form::OnBtnRwovMaxBorderClick)
  EVT_RADIOBUTTON(Form::ID_CHK_CELL_METRICS_UNIFORM_POINTS, Form::OnChkCellMetricsUniformPointsSelected)
  EVT_BUTTON(Form::ID_BTN_UNIFORM_SAMPLE_BANDWIDTH, Form::OnBtnUniformSampleBandwidthClick)
  EVT_CHOICE(Form::ID_DROP_UNIFORM_POINTS_KERNEL_SHAPE, Form::OnDropUniformPointsKernelShapeSelected)
  EVT_CHOICE(Form::ID_DROP_UNIFORM_POINTS_KERNEL_TYPE, Form::OnDropUniformPointsKernelTypeSelected)
  EVT_RADIOBUTTON(Form::ID_RAD_RESISTANCE_TABLE, Form::OnRadResistanceTableSelected)
  EVT_BUTTON(Form::ID_BTN_RESISTANCE_TABLE, Form::OnBtnResistanceTableClick)
  EVT_RADIOBUTTON(Form::ID_RAD_RESISTANCE_GRID, Form::OnRadResistanceGridSelected)
  EVT_BUTTON(Form::ID_BTN_RESISTANCE_GRID, Form::OnBtnResistanceGridClick)
  EVT_RADIOBUTTON(Form::ID_RAD_UNIFORM_SAMPLING_INTENSITY_PERCENT, Form::OnRadUniformSamplingIntensityPercentSelected)
  EVT_BUTTON(Form::ID_BTN_UNIFORM_SAMPLING_INTENSITY_PERCENT, Form::OnBtnUniformSamplingIntensityPercentClick)
  EVT_RADIOBUTTON(Form::ID_RAD_UNIFORM_SAMPLING_INTENSITY_COUNT, Form::OnRadUniformSamplingIntensityCountSelected)
  EVT_BUTTON(Form::ID_BTN_UNIFORM_SAMPLING_INTENSITY_COUNT, Form::OnBtnUniformSamplingIntensityCountClick)
wxEND_EVENT_TABLE()

namespace {

const char kSingleLandscapeOnly[] = "This option works only with single landscapes (no batch processing).";

using Controls = FormControls;

void MakeGroupFont(wxStaticBoxSizer* group) {
  group->GetStaticBox()->SetFont(
      wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Tahoma"));
}

// A strategy's level check boxes, each given by id and window name (a null
// name: the strategy has no box for that level).
struct LevelBoxes {
  wxWindowID cellId;
  const char* cellName;
  wxWindowID patchId;
  const char* patchName;
  wxWindowID classId;
  const char* className;
  wxWindowID landscapeId;
  const char* landscapeName;
};

struct LevelChecks {
  wxCheckBox* cell = nullptr;
  wxCheckBox* patch = nullptr;
  wxCheckBox* klass = nullptr;
  wxCheckBox* landscape = nullptr;
};

// The row under a strategy radio button: a spacer and an unlabelled box
// holding the level check boxes. The "Cell metrics" box is hidden and
// disabled: patch strategies compute no cell metrics.
wxStaticBoxSizer* LevelRow(const Controls& c, wxSizer* into, int rowFlags, int boxFlags, const LevelBoxes& ids,
                           LevelChecks& checks) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  Place(into, row, 0, rowFlags);
  PlaceSpacer(row, wxALL | wxALIGN_CENTER_VERTICAL);
  auto* box = new wxStaticBoxSizer(new wxStaticBox(c.parent, wxID_ANY, wxEmptyString), wxVERTICAL);
  Place(row, box, 1, boxFlags);
  if (ids.cellName != nullptr) {
    checks.cell = c.Check(ids.cellId, ids.cellName, "Cell metrics");
    checks.cell->Hide();
    checks.cell->Disable();
    Place(box, checks.cell, 0, wxALL);
  }
  if (ids.patchName != nullptr) {
    checks.patch = c.Check(ids.patchId, ids.patchName, "Patch metrics");
    Place(box, checks.patch, 0, wxALL);
  }
  checks.klass = c.Check(ids.classId, ids.className, "Class metrics");
  Place(box, checks.klass, 0, wxALL);
  checks.landscape = c.Check(ids.landscapeId, ids.landscapeName, "Landscape metrics");
  Place(box, checks.landscape, 0, wxALL);
  return box;
}

// A strategy radio button on a row of its own, starting a group that shows
// nothing checked until the panel checks it.
ClearableRadioButton* StrategyRow(const Controls& c, wxSizer* into, int rowFlags, int radioFlags, wxWindowID id,
                                  const char* name, const char* label) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  Place(into, row, 0, rowFlags);
  ClearableRadioButton* radio = c.Radio(id, name, label, wxRB_GROUP);
  radio->SetToolTip(wxGetTranslation(kSingleLandscapeOnly));
  Place(row, radio, 0, radioFlags);
  ClearableRadioButton::EndGroup({radio}, true);
  return radio;
}

// A heading between strategies: a label between two rules.
void Heading(const Controls& c, wxSizer* into, const char* label) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  Place(into, row, 0, wxALL | wxEXPAND);
  Place(row, c.Line(), 1, wxALL | wxALIGN_CENTER_VERTICAL);
  Place(row, c.Caption(label), 0, wxALL | wxALIGN_CENTER_VERTICAL);
  Place(row, c.Line(), 1, wxALL | wxALIGN_CENTER_VERTICAL);
}

constexpr int kSizeRadioFlags = wxALL | wxEXPAND | wxALIGN_CENTER_VERTICAL;
constexpr int kDotsFlags = wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL;
constexpr int kLabelFlags = wxALL | wxALIGN_CENTER_VERTICAL;

}  // namespace

CPNL_AnalysisParametersCategoricalBASE::CPNL_AnalysisParametersCategoricalBASE() { Init(); }

CPNL_AnalysisParametersCategoricalBASE::~CPNL_AnalysisParametersCategoricalBASE() = default;

bool CPNL_AnalysisParametersCategoricalBASE::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                    const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  wxPanel::Create(parent, id, pos, size, style, "panel");
  CreateControls();
  StartAtBestSize(this, size);
  SetName("ID_CPNL_ANALYSIS_PARAMETERS_CATEGORICAL");
  Centre(wxBOTH);
  return true;
}

void CPNL_AnalysisParametersCategoricalBASE::Init() {
  m_Rad4CellRule = m_Rad8CellRule = nullptr;
  m_ChkSaveAutomatic = nullptr;
  m_Filepickerctrl = nullptr;
  m_RadSamplingNone = nullptr;
  m_ChkCellMetricsNstd = m_ChkPatchMetricsNstd = m_ChekClassMetricsNstd = m_ChkLandscapeMetricsNstd = nullptr;
  m_ChkGeneratePatchIdFile = nullptr;
  m_RadSamplingExhaustiveUserProvidedTiles = nullptr;
  m_ChkCellMetricsXupt = m_ChkPatchMetricsXupt = m_ChekClassMetricsXupt = m_ChkLandscapeMetricsXupt = nullptr;
  m_LblXuptGridPath = nullptr;
  m_RadSamplingExhaustiveUniform = nullptr;
  m_ChkCellMetricsXuni = m_ChkPatchMetricsXuni = m_ChekClassMetricsXuni = m_ChkLandscapeMetricsXuni = nullptr;
  m_LblXuniSideLength = m_LblXuniMaxBorder = nullptr;
  m_TxtXuniOutputTileName = nullptr;
  m_RadSamplingExhaustiveMovingWindow = nullptr;
  m_ChekClassMetricsXmwa = m_ChkLandscapeMetricsXmwa = nullptr;
  m_RadKsRoundXmwa = m_RadKsSquareXmwa = m_RadKsHexagonXmwa = nullptr;
  m_BtnKsRoundXmwa = m_BtnKsSquareXmwa = m_BtnHexagonRadiusChange = nullptr;
  m_LblXmwaMaxBorder = nullptr;
  m_RadSamplingPartialUserProvidedPoints = nullptr;
  m_ChkCellMetricsPupp = m_ChkPatchMetricsPupp = m_ChekClassMetricsPupp = m_ChkLandscapeMetricsPupp = nullptr;
  m_RadKsRoundPupp = m_RadKsSquarePupp = m_RadKsHexagonPupp = nullptr;
  m_BtnKsRoundPupp = m_BtnKsSquarePupp = m_BtnHexagonRadiusChangePupp = nullptr;
  m_LblMaxBorderPupp = nullptr;
  m_RadUseGridPupp = m_RadUsePointsTablePupp = nullptr;
  m_LblPuppGridPath = m_LblPuppTablePath = nullptr;
  m_RadPartialSamplingRandomPointsWithoutOverlap = nullptr;
  m_ChkCellMetricsRnov = m_ChkPatchMetricsRnov = m_ChekClassMetricsRnov = m_ChkLandscapeMetricsRnov = nullptr;
  m_RadKsRoundRnov = m_RadKsSquareRnov = nullptr;
  m_BtnKsRoundRnov = m_BtnKsSquareRnov = m_BtnSampleCountRnov = nullptr;
  m_LblSampleCountRnov = m_LblRnovMaxBorder = nullptr;
  m_RadPartialSamplingRandomPointsWithOverlap = nullptr;
  m_ChkCellMetricsRwov = m_ChkPatchMetricsRwov = m_ChekClassMetricsRwov = m_ChkLandscapeMetricsRwov = nullptr;
  m_RadKsRoundRwov = m_RadKsSquareRwov = nullptr;
  m_BtnKsRoundRwov = m_BtnKsSquareRwov = m_BtnSampleCountRwov = nullptr;
  m_LblSampleCountRwov = m_LblRwovMaxBorder = nullptr;
  m_ChkCellMetricsUniformPoints = nullptr;
  m_UniformPointsBandwidth = nullptr;
  m_DropUniformPointsKernelShape = m_DropUniformPointsKernelType = nullptr;
  m_RadResistanceTable = m_RadResistanceGrid = nullptr;
  m_EdtResistanceTable = m_EdtResistanceGrid = nullptr;
  m_BtnResistanceTable = m_BtnResistanceGrid = nullptr;
  m_RadUniformSamplingIntensityPercent = m_RadUniformSamplingIntensityCount = nullptr;
}

void CPNL_AnalysisParametersCategoricalBASE::CreateControls() {
  SetName("ID_CPNL_ANALYSIS_PARAMETERS_CATEGORICAL");
  wxScrolledWindow* scrolled = nullptr;
  wxBoxSizer* page = CreateScrolledPage(this, ID_SCROLLEDWINDOW, "ID_SCROLLEDWINDOW", &scrolled);

  CreateGeneralOptions(scrolled, page);
  const Controls c{scrolled};
  wxStaticBoxSizer* strategies = c.Box(wxID_ANY, "Patch-based analysis sampling strategy");
  MakeGroupFont(strategies);
  Place(page, strategies, 0, wxALL | wxEXPAND);
  CreateExhaustiveSampling(scrolled, strategies);
  CreatePartialSampling(scrolled, strategies);
  CreateCellBased(scrolled, page);

  scrolled->SetMinSize(wxSize(100, 100));

}

void CPNL_AnalysisParametersCategoricalBASE::CreateGeneralOptions(wxWindow* scrolled, wxSizer* page) {
  const Controls c{scrolled};
  wxStaticBoxSizer* general = c.Box(ID_GENERAL_OPTIONS_BOX, "General options");
  MakeGroupFont(general);
  Place(page, general, 0, wxALL | wxEXPAND);

  auto* rules = new wxBoxSizer(wxHORIZONTAL);
  Place(general, rules, 0, wxALL | wxEXPAND);
  ClearableRadioButton* four = c.Radio(ID_RAD_4_CELL_RULE, "ID_RAD_4_CELL_RULE", "Use 4 cell neighborhood rule",
                                       wxRB_GROUP);
  four->SetValue(true);
  Place(rules, four, 1, wxALL | wxALIGN_CENTER_VERTICAL);
  ClearableRadioButton* eight = c.Radio(ID_RAD_8_CELL_RULE, "ID_RAD_8_CELL_RULE", "Use 8 cell neighborhood rule");
  Place(rules, eight, 1, wxALL | wxALIGN_CENTER_VERTICAL);
  ClearableRadioButton::EndGroup({four, eight}, false);
  m_Rad4CellRule = four;
  m_Rad8CellRule = eight;

  Place(general, c.Line(), 1, wxALL | wxEXPAND);
  auto* saving = new wxBoxSizer(wxHORIZONTAL);
  Place(general, saving, 0, wxALL | wxEXPAND);
  m_ChkSaveAutomatic = c.Check(ID_CHK_SAVE_AUTOMATIC, "ID_CHK_SAVE_AUTOMATIC", "Automatically save results");
  Place(saving, m_ChkSaveAutomatic, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  m_Filepickerctrl = Named(new wxFilePickerCtrl(scrolled, ID_FILEPICKERCTRL, wxEmptyString, wxEmptyString,
                                                wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                                wxFLP_OPEN | wxFLP_USE_TEXTCTRL),
                           "ID_FILEPICKERCTRL");
  Place(saving, m_Filepickerctrl, 1, wxALL | wxALIGN_CENTER_VERTICAL);
}

void CPNL_AnalysisParametersCategoricalBASE::CreateExhaustiveSampling(wxWindow* scrolled, wxSizer* s) {
  const Controls c{scrolled};
  LevelChecks levels;

  // No sampling: the one strategy checked at creation.
  ClearableRadioButton* none = c.Radio(ID_RAD_SAMPLING_NONE, "ID_RAD_SAMPLING_NONE", "No sampling", wxRB_GROUP);
  none->SetValue(true);
  none->SetToolTip(wxGetTranslation("Input is analyzed as one landscape"));
  Place(s, none, 0, wxRIGHT | wxTOP | wxBOTTOM);
  ClearableRadioButton::EndGroup({none}, false);
  m_RadSamplingNone = none;
  wxStaticBoxSizer* box = LevelRow(c, s, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, wxALIGN_CENTER_VERTICAL,
                                   {ID_CHK_CELL_METRICS_NSTD, "ID_CHK_CELL_METRICS_NSTD", ID_CHK_PATCH_METRICS_NSTD,
                                    "ID_CHK_PATCH_METRICS_NSTD", ID_CHEK_CLASS_METRICS_NSTD,
                                    "ID_CHEK_CLASS_METRICS_NSTD", ID_CHK_LANDSCAPE_METRICS_NSTD,
                                    "ID_CHK_LANDSCAPE_METRICS_NSTD"},
                                   levels);
  m_ChkCellMetricsNstd = levels.cell;
  m_ChkPatchMetricsNstd = levels.patch;
  m_ChekClassMetricsNstd = levels.klass;
  m_ChkLandscapeMetricsNstd = levels.landscape;
  Place(box, c.Line(), 1, wxALL | wxEXPAND);
  m_ChkGeneratePatchIdFile = c.Check(ID_CHK_GENERATE_PATCH_ID_FILE, "ID_CHK_GENERATE_PATCH_ID_FILE",
                                     "Generate patch ID file");
  Place(box, m_ChkGeneratePatchIdFile, 0, wxALL);

  Heading(c, s, "Exhaustive sampling");

  // User provided tiles.
  m_RadSamplingExhaustiveUserProvidedTiles =
      StrategyRow(c, s, wxLEFT | wxRIGHT | wxTOP, wxRIGHT | wxTOP | wxBOTTOM,
                  ID_RAD_SAMPLING_EXHAUSTIVE_USER_PROVIDED_TILES, "ID_RAD_SAMPLING_EXHAUSTIVE_USER_PROVIDED_TILES",
                  "User provided tiles");
  box = LevelRow(c, s, wxLEFT | wxRIGHT | wxEXPAND, wxALIGN_CENTER_VERTICAL,
                 {ID_CHK_CELL_METRICS_XUPT, "ID_CHK_CELL_METRICS_XUPT", ID_CHK_PATCH_METRICS_XUPT,
                  "ID_CHK_PATCH_METRICS_XUPT", ID_CHEK_CLASS_METRICS_XUPT, "ID_CHEK_CLASS_METRICS_XUPT",
                  ID_CHK_LANDSCAPE_METRICS_XUPT, "ID_CHK_LANDSCAPE_METRICS_XUPT"},
                 levels);
  m_ChkCellMetricsXupt = levels.cell;
  m_ChkPatchMetricsXupt = levels.patch;
  m_ChekClassMetricsXupt = levels.klass;
  m_ChkLandscapeMetricsXupt = levels.landscape;
  Place(box, c.Line(), 0, wxALL | wxEXPAND);
  auto* tileGrid = new wxFlexGridSizer(0, 3, 0, 0);
  tileGrid->AddGrowableCol(1, 0);
  Place(box, tileGrid, 1, wxEXPAND);
  Place(tileGrid, c.Caption("Tile grid: "), 0, wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
  auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
  Place(tileGrid, pathRow, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL);
  m_LblXuptGridPath = c.Field(ID_LBL_XUPT_GRID_PATH, "ID_LBL_XUPT_GRID_PATH", wxTE_READONLY | wxTE_RICH);
  Place(pathRow, m_LblXuptGridPath, 1, wxALL | wxALIGN_CENTER_VERTICAL);
  Place(tileGrid, c.Dots(ID_BTN_CHANGE_GRID_XUPT, "ID_BTN_CHANGE_GRID_XUPT"), 0,
        wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);

  // Uniform tiles.
  m_RadSamplingExhaustiveUniform = StrategyRow(c, s, wxLEFT | wxRIGHT | wxTOP | wxEXPAND,
                                               wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL,
                                               ID_RAD_SAMPLING_EXHAUSTIVE_UNIFORM,
                                               "ID_RAD_SAMPLING_EXHAUSTIVE_UNIFORM", "Uniform tiles");
  box = LevelRow(c, s, wxALL | wxEXPAND, wxBOTTOM | wxALIGN_CENTER_VERTICAL,
                 {ID_CHK_CELL_METRICS_XUNI, "ID_CHK_CELL_METRICS_XUNI", ID_CHK_PATCH_METRICS_XUNI,
                  "ID_CHK_PATCH_METRICS_XUNI", ID_CHEK_CLASS_METRICS_XUNI, "ID_CHEK_CLASS_METRICS_XUNI",
                  ID_CHK_LANDSCAPE_METRICS_XUNI, "ID_CHK_LANDSCAPE_METRICS_XUNI"},
                 levels);
  m_ChkCellMetricsXuni = levels.cell;
  m_ChkPatchMetricsXuni = levels.patch;
  m_ChekClassMetricsXuni = levels.klass;
  m_ChkLandscapeMetricsXuni = levels.landscape;
  Place(box, c.Line(), 0, wxALL | wxEXPAND);
  auto* tileRows = new wxFlexGridSizer(0, 2, 0, 0);
  tileRows->AddGrowableCol(1, 0);
  Place(box, tileRows, 1, wxEXPAND);
  m_LblXuniSideLength = c.Text(ID_LBL_XUNI_SIDE_LENGTH, "ID_LBL_XUNI_SIDE_LENGTH", "Use a side length of ? meters.");
  Place(tileRows, m_LblXuniSideLength, 0, kLabelFlags);
  Place(tileRows, c.Dots(ID_BTN_XUNI_SIDE_LENGTH, "ID_BTN_XUNI_SIDE_LENGTH"), 0, kDotsFlags);
  m_LblXuniMaxBorder = c.Text(ID_LBL_XUNI_MAX_BORDER, "ID_LBL_XUNI_MAX_BORDER",
                              "Accept tiles with a maximum ?% of border / nodata.");
  Place(tileRows, m_LblXuniMaxBorder, 0, kLabelFlags);
  Place(tileRows, c.Dots(ID_BTN_XUNI_MAX_BORDER, "ID_BTN_XUNI_MAX_BORDER"), 1, kDotsFlags);
  wxStaticText* tileName = c.Caption("Output tile grid name:");
  tileName->Hide();
  Place(tileRows, tileName, 0, kLabelFlags);
  m_TxtXuniOutputTileName = c.Field(ID_TXT_XUNI_OUTPUT_TILE_NAME, "ID_TXT_XUNI_OUTPUT_TILE_NAME", 0);
  m_TxtXuniOutputTileName->Hide();
  Place(tileRows, m_TxtXuniOutputTileName, 1, wxALL | wxEXPAND | wxALIGN_CENTER_VERTICAL);

  // Moving window: class and landscape levels only.
  m_RadSamplingExhaustiveMovingWindow =
      StrategyRow(c, s, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, wxRIGHT | wxTOP | wxALIGN_CENTER_VERTICAL,
                  ID_RAD_SAMPLING_EXHAUSTIVE_MOVING_WINDOW, "ID_RAD_SAMPLING_EXHAUSTIVE_MOVING_WINDOW",
                  "Moving window");
  box = LevelRow(c, s, wxALL | wxEXPAND, wxALIGN_CENTER_VERTICAL,
                 {0, nullptr, 0, nullptr, ID_CHEK_CLASS_METRICS_XMWA, "ID_CHEK_CLASS_METRICS_XMWA",
                  ID_CHK_LANDSCAPE_METRICS_XMWA, "ID_CHK_LANDSCAPE_METRICS_XMWA"},
                 levels);
  m_ChekClassMetricsXmwa = levels.klass;
  m_ChkLandscapeMetricsXmwa = levels.landscape;
  Place(box, c.Line(), 0, wxALL | wxEXPAND);
  auto* shapes = new wxFlexGridSizer(0, 2, 0, 0);
  shapes->AddGrowableCol(0, 0);
  Place(box, shapes, 1, wxALL | wxEXPAND);
  ClearableRadioButton* round = c.Radio(ID_RAD_KS_ROUND_XMWA, "ID_RAD_KS_ROUND_XMWA", "Round with a radius of ? m.",
                                        wxRB_GROUP, wxSize(200, -1));
  round->SetValue(true);
  Place(shapes, round, 0, kSizeRadioFlags);
  m_BtnKsRoundXmwa = c.Dots(ID_BTN_KS_ROUND_XMWA, "ID_BTN_KS_ROUND_XMWA");
  Place(shapes, m_BtnKsRoundXmwa, 0, kDotsFlags);
  ClearableRadioButton* square =
      c.Radio(ID_RAD_KS_SQUARE_XMWA, "ID_RAD_KS_SQUARE_XMWA", "Square with a side length of ? m.");
  Place(shapes, square, 0, kSizeRadioFlags);
  m_BtnKsSquareXmwa = c.Dots(ID_BTN_KS_SQUARE_XMWA, "ID_BTN_KS_SQUARE_XMWA");
  Place(shapes, m_BtnKsSquareXmwa, 0, kDotsFlags);
  ClearableRadioButton* hexagon =
      c.Radio(ID_RAD_KS_HEXAGON_XMWA, "ID_RAD_KS_HEXAGON_XMWA", "Hexagon with  a radius of ? m.");
  hexagon->Hide();
  hexagon->Disable();
  Place(shapes, hexagon, 0, kSizeRadioFlags);
  ClearableRadioButton::EndGroup({round, square, hexagon}, false);
  m_RadKsRoundXmwa = round;
  m_RadKsSquareXmwa = square;
  m_RadKsHexagonXmwa = hexagon;
  m_BtnHexagonRadiusChange = c.Dots(ID_BTN_HEXAGON_RADIUS_CHANGE, "ID_BTN_HEXAGON_RADIUS_CHANGE");
  m_BtnHexagonRadiusChange->Hide();
  m_BtnHexagonRadiusChange->Disable();
  Place(shapes, m_BtnHexagonRadiusChange, 0, wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
  m_LblXmwaMaxBorder = c.Text(ID_LBL_XMWA_MAX_BORDER, "ID_LBL_XMWA_MAX_BORDER",
                              "Accept windows with a maximum ?% of border / nodata.");
  Place(shapes, m_LblXmwaMaxBorder, 0, kLabelFlags);
  Place(shapes, c.Dots(ID_BTN_XMWA_MAX_BORDER, "ID_BTN_XMWA_MAX_BORDER"), 1, kDotsFlags);
}

void CPNL_AnalysisParametersCategoricalBASE::CreatePartialSampling(wxWindow* scrolled, wxSizer* s) {
  const Controls c{scrolled};
  LevelChecks levels;
  Heading(c, s, "Partial sampling");
  auto* partial = new wxBoxSizer(wxVERTICAL);
  Place(s, partial, 0, wxALL | wxEXPAND);

  // User provided points.
  m_RadSamplingPartialUserProvidedPoints =
      StrategyRow(c, partial, wxLEFT | wxRIGHT | wxTOP | wxEXPAND,
                  wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, ID_RAD_SAMPLING_PARTIAL_USER_PROVIDED_POINTS,
                  "ID_RAD_SAMPLING_PARTIAL_USER_PROVIDED_POINTS", "User provided points");
  wxStaticBoxSizer* box =
      LevelRow(c, partial, wxALL | wxEXPAND, wxALIGN_CENTER_VERTICAL,
               {ID_CHK_CELL_METRICS_PUPP, "ID_CHK_CELL_METRICS_PUPP", ID_CHK_PATCH_METRICS_PUPP,
                "ID_CHK_PATCH_METRICS_PUPP", ID_CHEK_CLASS_METRICS_PUPP, "ID_CHEK_CLASS_METRICS_PUPP",
                ID_CHK_LANDSCAPE_METRICS_PUPP, "ID_CHK_LANDSCAPE_METRICS_PUPP"},
               levels);
  m_ChkCellMetricsPupp = levels.cell;
  m_ChkPatchMetricsPupp = levels.patch;
  m_ChekClassMetricsPupp = levels.klass;
  m_ChkLandscapeMetricsPupp = levels.landscape;
  Place(box, c.Line(), 0, wxALL | wxEXPAND);
  auto* shapes = new wxFlexGridSizer(0, 2, 0, 0);
  shapes->AddGrowableCol(0, 0);
  Place(box, shapes, 1, wxALL | wxEXPAND);
  ClearableRadioButton* round = c.Radio(ID_RAD_KS_ROUND_PUPP, "ID_RAD_KS_ROUND_PUPP", "Round with a radius of ? m.",
                                        wxRB_GROUP, wxSize(200, -1));
  round->SetValue(true);
  Place(shapes, round, 0, kSizeRadioFlags);
  m_BtnKsRoundPupp = c.Dots(ID_BTN_KS_ROUND_PUPP, "ID_BTN_KS_ROUND_PUPP");
  Place(shapes, m_BtnKsRoundPupp, 0, kDotsFlags);
  ClearableRadioButton* square =
      c.Radio(ID_RAD_KS_SQUARE_PUPP, "ID_RAD_KS_SQUARE_PUPP", "Square with a side length of ? m.");
  Place(shapes, square, 0, kSizeRadioFlags);
  m_BtnKsSquarePupp = c.Dots(ID_BTN_KS_SQUARE_PUPP, "ID_BTN_KS_SQUARE_PUPP");
  Place(shapes, m_BtnKsSquarePupp, 0, kDotsFlags);
  ClearableRadioButton* hexagon =
      c.Radio(ID_RAD_KS_HEXAGON_PUPP, "ID_RAD_KS_HEXAGON_PUPP", "Hexagon with  a radius of ? m.");
  hexagon->Hide();
  hexagon->Disable();
  Place(shapes, hexagon, 0, kSizeRadioFlags);
  ClearableRadioButton::EndGroup({round, square, hexagon}, false);
  m_RadKsRoundPupp = round;
  m_RadKsSquarePupp = square;
  m_RadKsHexagonPupp = hexagon;
  m_BtnHexagonRadiusChangePupp = c.Dots(ID_BTN_HEXAGON_RADIUS_CHANGE_PUPP, "ID_BTN_HEXAGON_RADIUS_CHANGE_PUPP");
  m_BtnHexagonRadiusChangePupp->Hide();
  m_BtnHexagonRadiusChangePupp->Disable();
  Place(shapes, m_BtnHexagonRadiusChangePupp, 0, wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
  m_LblMaxBorderPupp = c.Text(ID_LBL_MAX_BORDER_PUPP, "ID_LBL_MAX_BORDER_PUPP",
                              "Accept tiles with a maximum ?% of border / nodata.");
  Place(shapes, m_LblMaxBorderPupp, 0, kLabelFlags);
  Place(shapes, c.Dots(ID_BTN_MAX_BORDER_PUPP, "ID_BTN_MAX_BORDER_PUPP"), 1, kDotsFlags);

  // Where the points come from: a grid or a table, neither at creation.
  Place(box, c.Line(), 0, wxALL | wxEXPAND);
  auto* sources = new wxGridBagSizer(0, 0);
  box->Add(sources, 0, wxALL | wxEXPAND, 5);
  ClearableRadioButton* grid = c.Radio(ID_RAD_USE_GRID_PUPP, "ID_RAD_USE_GRID_PUPP", "Points grid", wxRB_GROUP);
  sources->Add(grid, wxGBPosition(0, 0), wxGBSpan(1, 1), wxALL | wxALIGN_CENTER_VERTICAL, 5);
  auto* gridPath = new wxBoxSizer(wxHORIZONTAL);
  sources->Add(gridPath, wxGBPosition(0, 1), wxGBSpan(1, 1), wxEXPAND | wxALIGN_CENTER_VERTICAL, 5);
  m_LblPuppGridPath = c.Field(ID_LBL_PUPP_GRID_PATH, "ID_LBL_PUPP_GRID_PATH", wxTE_READONLY);
  Place(gridPath, m_LblPuppGridPath, 1, wxALL | wxALIGN_CENTER_VERTICAL);
  sources->Add(c.Dots(ID_BTN_CHANGE_GRID_PUPP, "ID_BTN_CHANGE_GRID_PUPP"), wxGBPosition(0, 2), wxGBSpan(1, 1),
               wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, 5);
  ClearableRadioButton* table = c.Radio(ID_RAD_USE_POINTS_TABLE_PUPP, "ID_RAD_USE_POINTS_TABLE_PUPP", "Points table");
  sources->Add(table, wxGBPosition(1, 0), wxGBSpan(1, 1), wxALL | wxALIGN_CENTER_VERTICAL, 5);
  ClearableRadioButton::EndGroup({grid, table}, true);
  m_RadUseGridPupp = grid;
  m_RadUsePointsTablePupp = table;
  auto* tablePath = new wxBoxSizer(wxHORIZONTAL);
  sources->Add(tablePath, wxGBPosition(1, 1), wxGBSpan(1, 1), wxBOTTOM | wxEXPAND | wxALIGN_CENTER_VERTICAL, 5);
  m_LblPuppTablePath = c.Field(ID_LBL_PUPP_TABLE_PATH, "ID_LBL_PUPP_TABLE_PATH", wxTE_READONLY);
  Place(tablePath, m_LblPuppTablePath, 1, wxALL | wxALIGN_CENTER_VERTICAL);
  sources->Add(c.Dots(ID_BTN_CHANGE_TABLE_PUPP, "ID_BTN_CHANGE_TABLE_PUPP"), wxGBPosition(1, 2), wxGBSpan(1, 1),
               wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, 5);
  sources->AddGrowableCol(1, 0);

  // The two random-point strategies are built alike.
  struct RandomIds {
    wxWindowID radio;
    const char* radioName;
    const char* label;
    LevelBoxes levels;
    wxWindowID round, roundBtn, square, squareBtn, count, countBtn, border, borderBtn;
    const char *roundName, *roundBtnName, *squareName, *squareBtnName, *countName, *countBtnName, *borderName,
        *borderBtnName;
  };
  struct RandomControls {
    wxRadioButton* strategy;
    LevelChecks levels;
    wxRadioButton *round, *square;
    wxButton *roundBtn, *squareBtn, *countBtn;
    wxStaticText *count, *border;
  };
  auto random = [&](const RandomIds& ids) {
    RandomControls r;
    r.strategy = StrategyRow(c, partial, wxLEFT | wxRIGHT | wxTOP | wxEXPAND,
                             wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, ids.radio, ids.radioName, ids.label);
    wxStaticBoxSizer* levelBox = LevelRow(c, partial, wxALL | wxEXPAND, wxALIGN_CENTER_VERTICAL, ids.levels, r.levels);
    Place(levelBox, c.Line(), 0, wxALL | wxEXPAND);
    auto* rows = new wxGridBagSizer(0, 0);
    levelBox->Add(rows, 1, wxALL | wxEXPAND, 5);
    auto cell = [&](wxWindow* w, int row, int col, int flags) {
      rows->Add(w, wxGBPosition(row, col), wxGBSpan(1, 1), flags, 5);
    };
    ClearableRadioButton* roundRadio =
        c.Radio(ids.round, ids.roundName, "Round with a radius of ? m.", wxRB_GROUP, wxSize(200, -1));
    roundRadio->SetValue(true);
    cell(roundRadio, 0, 0, kSizeRadioFlags);
    r.roundBtn = c.Dots(ids.roundBtn, ids.roundBtnName);
    cell(r.roundBtn, 0, 1, kDotsFlags);
    ClearableRadioButton* squareRadio = c.Radio(ids.square, ids.squareName, "Square with a side length of ? m.");
    cell(squareRadio, 1, 0, kSizeRadioFlags);
    ClearableRadioButton::EndGroup({roundRadio, squareRadio}, false);
    r.round = roundRadio;
    r.square = squareRadio;
    r.squareBtn = c.Dots(ids.squareBtn, ids.squareBtnName);
    cell(r.squareBtn, 1, 1, kDotsFlags);
    r.count = c.Text(ids.count, ids.countName, "Generate ? samples");
    cell(r.count, 2, 0, kLabelFlags);
    r.countBtn = c.Dots(ids.countBtn, ids.countBtnName);
    cell(r.countBtn, 2, 1, kDotsFlags);
    r.border = c.Text(ids.border, ids.borderName, "Accept windows with a maximum ?% of border / nodata.");
    cell(r.border, 3, 0, kLabelFlags);
    cell(c.Dots(ids.borderBtn, ids.borderBtnName), 3, 1, kDotsFlags);
    rows->AddGrowableCol(0, 0);
    return r;
  };

  RandomControls rnov = random(
      {ID_RAD_PARTIAL_SAMPLING_RANDOM_POINTS_WITHOUT_OVERLAP, "ID_RAD_PARTIAL_SAMPLING_RANDOM_POINTS_WITHOUT_OVERLAP",
       "Random points without overlap",
       {ID_CHK_CELL_METRICS_RNOV, "ID_CHK_CELL_METRICS_RNOV", ID_CHK_PATCH_METRICS_RNOV, "ID_CHK_PATCH_METRICS_RNOV",
        ID_CHEK_CLASS_METRICS_RNOV, "ID_CHEK_CLASS_METRICS_RNOV", ID_CHK_LANDSCAPE_METRICS_RNOV,
        "ID_CHK_LANDSCAPE_METRICS_RNOV"},
       ID_RAD_KS_ROUND_RNOV, ID_BTN_KS_ROUND_RNOV, ID_RAD_KS_SQUARE_RNOV, ID_BTN_KS_SQUARE_RNOV,
       ID_LBL_SAMPLE_COUNT_RNOV, ID_BTN_SAMPLE_COUNT_RNOV, ID_LBL_RNOV_MAX_BORDER, ID_BTN_RNOV_MAX_BORDER,
       "ID_RAD_KS_ROUND_RNOV", "ID_BTN_KS_ROUND_RNOV", "ID_RAD_KS_SQUARE_RNOV", "ID_BTN_KS_SQUARE_RNOV",
       "ID_LBL_SAMPLE_COUNT_RNOV", "ID_BTN_SAMPLE_COUNT_RNOV", "ID_LBL_RNOV_MAX_BORDER", "ID_BTN_RNOV_MAX_BORDER"});
  m_RadPartialSamplingRandomPointsWithoutOverlap = rnov.strategy;
  m_ChkCellMetricsRnov = rnov.levels.cell;
  m_ChkPatchMetricsRnov = rnov.levels.patch;
  m_ChekClassMetricsRnov = rnov.levels.klass;
  m_ChkLandscapeMetricsRnov = rnov.levels.landscape;
  m_RadKsRoundRnov = rnov.round;
  m_BtnKsRoundRnov = rnov.roundBtn;
  m_RadKsSquareRnov = rnov.square;
  m_BtnKsSquareRnov = rnov.squareBtn;
  m_LblSampleCountRnov = rnov.count;
  m_BtnSampleCountRnov = rnov.countBtn;
  m_LblRnovMaxBorder = rnov.border;

  RandomControls rwov = random(
      {ID_RAD_PARTIAL_SAMPLING_RANDOM_POINTS_WITH_OVERLAP, "ID_RAD_PARTIAL_SAMPLING_RANDOM_POINTS_WITH_OVERLAP",
       "Random points with overlap",
       {ID_CHK_CELL_METRICS_RWOV, "ID_CHK_CELL_METRICS_RWOV", ID_CHK_PATCH_METRICS_RWOV, "ID_CHK_PATCH_METRICS_RWOV",
        ID_CHEK_CLASS_METRICS_RWOV, "ID_CHEK_CLASS_METRICS_RWOV", ID_CHK_LANDSCAPE_METRICS_RWOV,
        "ID_CHK_LANDSCAPE_METRICS_RWOV"},
       ID_RAD_KS_ROUND_RWOV, ID_BTN_KS_ROUND_RWOV, ID_RAD_KS_SQUARE_RWOV, ID_BTN_KS_SQUARE_RWOV,
       ID_LBL_SAMPLE_COUNT_RWOV, ID_BTN_SAMPLE_COUNT_RWOV, ID_LBL_RWOV_MAX_BORDER, ID_BTN_RWOV_MAX_BORDER,
       "ID_RAD_KS_ROUND_RWOV", "ID_BTN_KS_ROUND_RWOV", "ID_RAD_KS_SQUARE_RWOV", "ID_BTN_KS_SQUARE_RWOV",
       "ID_LBL_SAMPLE_COUNT_RWOV", "ID_BTN_SAMPLE_COUNT_RWOV", "ID_LBL_RWOV_MAX_BORDER", "ID_BTN_RWOV_MAX_BORDER"});
  m_RadPartialSamplingRandomPointsWithOverlap = rwov.strategy;
  m_ChkCellMetricsRwov = rwov.levels.cell;
  m_ChkPatchMetricsRwov = rwov.levels.patch;
  m_ChekClassMetricsRwov = rwov.levels.klass;
  m_ChkLandscapeMetricsRwov = rwov.levels.landscape;
  m_RadKsRoundRwov = rwov.round;
  m_BtnKsRoundRwov = rwov.roundBtn;
  m_RadKsSquareRwov = rwov.square;
  m_BtnKsSquareRwov = rwov.squareBtn;
  m_LblSampleCountRwov = rwov.count;
  m_BtnSampleCountRwov = rwov.countBtn;
  m_LblRwovMaxBorder = rwov.border;
}

void CPNL_AnalysisParametersCategoricalBASE::CreateCellBased(wxWindow* scrolled, wxSizer* page) {
  const Controls c{scrolled};
  wxStaticBoxSizer* cell = c.Box(wxID_ANY, "Cell-based analysis parameters");
  MakeGroupFont(cell);
  Place(page, cell, 1, wxALL | wxEXPAND);

  auto* strategyRow = new wxBoxSizer(wxHORIZONTAL);
  Place(cell, strategyRow, 0, wxALL | wxEXPAND);
  ClearableRadioButton* strategy =
      c.Radio(ID_CHK_CELL_METRICS_UNIFORM_POINTS, "ID_CHK_CELL_METRICS_UNIFORM_POINTS", "Cell metrics", wxRB_GROUP);
  strategy->SetToolTip(wxGetTranslation("Selecting this option will de-select all choices in the patch parameters."));
  Place(strategyRow, strategy, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  ClearableRadioButton::EndGroup({strategy}, true);
  m_ChkCellMetricsUniformPoints = strategy;

  auto* kernel = new wxFlexGridSizer(0, 2, 0, 0);
  kernel->AddGrowableCol(0, 0);
  Place(cell, kernel, 1, wxALL | wxEXPAND);
  m_UniformPointsBandwidth =
      c.Text(ID_UNIFORM_POINTS_BANDWIDTH, "wxID_UNIFORM_POINTS_BANDWIDTH", "Use a kernel radius of ? meters");
  Place(kernel, m_UniformPointsBandwidth, 0, kLabelFlags);
  Place(kernel, c.Dots(ID_BTN_UNIFORM_SAMPLE_BANDWIDTH, "ID_BTN_UNIFORM_SAMPLE_BANDWIDTH"), 0, kDotsFlags);
  Place(kernel, c.Caption("Kernel shape:"), 0, kLabelFlags);
  const wxString shapes[] = {wxGetTranslation("Gaussian"), wxGetTranslation("Linear"), wxGetTranslation("Exponential")};
  m_DropUniformPointsKernelShape =
      Named(new wxChoice(scrolled, ID_DROP_UNIFORM_POINTS_KERNEL_SHAPE, wxDefaultPosition, wxDefaultSize, 3, shapes),
            "ID_DROP_UNIFORM_POINTS_KERNEL_SHAPE");
  m_DropUniformPointsKernelShape->SetStringSelection(wxGetTranslation("Gaussian"));
  Place(kernel, m_DropUniformPointsKernelShape, 0, kDotsFlags);
  Place(kernel, c.Caption("Kernel type:"), 0, kLabelFlags);
  const wxString types[] = {wxGetTranslation("Standard"), wxGetTranslation("Resistant")};
  m_DropUniformPointsKernelType =
      Named(new wxChoice(scrolled, ID_DROP_UNIFORM_POINTS_KERNEL_TYPE, wxDefaultPosition, wxDefaultSize, 2, types),
            "ID_DROP_UNIFORM_POINTS_KERNEL_TYPE");
  m_DropUniformPointsKernelType->SetStringSelection(wxGetTranslation("Standard"));
  Place(kernel, m_DropUniformPointsKernelType, 0, wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);

  // Resistance: a table or a grid; the table is checked at creation.
  wxStaticBoxSizer* resistance = c.Box(wxID_ANY, "Resistance");
  Place(cell, resistance, 0, wxALL | wxEXPAND);
  auto sourceRow = [&](wxWindowID radioId, const char* radioName, const char* label, long radioStyle,
                       wxWindowID fieldId, const char* fieldName, wxWindowID buttonId, const char* buttonName,
                       wxTextCtrl** field, wxButton** button) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    Place(resistance, row, 0, wxALL | wxEXPAND);
    ClearableRadioButton* radio = c.Radio(radioId, radioName, label, radioStyle);
    Place(row, radio, 0, wxALL | wxALIGN_CENTER_VERTICAL);
    *field = c.Field(fieldId, fieldName, wxTE_READONLY | wxTE_RICH);
    Place(row, *field, 1, wxALL | wxALIGN_CENTER_VERTICAL);
    *button = c.Dots(buttonId, buttonName);
    Place(row, *button, 0, wxALL | wxALIGN_CENTER_VERTICAL);
    return radio;
  };
  ClearableRadioButton* table =
      sourceRow(ID_RAD_RESISTANCE_TABLE, "ID_RAD_RESISTANCE_TABLE", "Resistance table", wxRB_GROUP,
                ID_EDT_RESISTANCE_TABLE, "ID_EDT_RESISTANCE_TABLE", ID_BTN_RESISTANCE_TABLE, "ID_BTN_RESISTANCE_TABLE",
                &m_EdtResistanceTable, &m_BtnResistanceTable);
  table->SetValue(true);
  m_BtnResistanceTable->SetDefault();
  ClearableRadioButton* grid =
      sourceRow(ID_RAD_RESISTANCE_GRID, "ID_RAD_RESISTANCE_GRID", "Resistance grid", 0, ID_EDT_RESISTANCE_GRID,
                "ID_EDT_RESISTANCE_GRID", ID_BTN_RESISTANCE_GRID, "ID_BTN_RESISTANCE_GRID", &m_EdtResistanceGrid,
                &m_BtnResistanceGrid);
  ClearableRadioButton::EndGroup({table, grid}, false);
  m_RadResistanceTable = table;
  m_RadResistanceGrid = grid;

  // Sampling intensity: a share of the landscape or a distance, neither at creation.
  wxStaticBoxSizer* intensity = c.Box(wxID_ANY, "Sampling intensity");
  Place(cell, intensity, 0, wxALL | wxEXPAND);
  auto* rows = new wxFlexGridSizer(0, 2, 0, 0);
  rows->AddGrowableCol(0, 0);
  Place(intensity, rows, 1, wxALL | wxEXPAND);
  ClearableRadioButton* percent = c.Radio(ID_RAD_UNIFORM_SAMPLING_INTENSITY_PERCENT,
                                          "ID_RAD_UNIFORM_SAMPLING_INTENSITY_PERCENT", "Sample ?% of landscape.",
                                          wxRB_GROUP);
  Place(rows, percent, 0, kSizeRadioFlags);
  Place(rows, c.Dots(ID_BTN_UNIFORM_SAMPLING_INTENSITY_PERCENT, "ID_BTN_UNIFORM_SAMPLING_INTENSITY_PERCENT"), 0,
        kDotsFlags);
  ClearableRadioButton* count = c.Radio(ID_RAD_UNIFORM_SAMPLING_INTENSITY_COUNT,
                                        "ID_RAD_UNIFORM_SAMPLING_INTENSITY_COUNT", "Sample cells every ? meters.");
  Place(rows, count, 0, kSizeRadioFlags);
  Place(rows, c.Dots(ID_BTN_UNIFORM_SAMPLING_INTENSITY_COUNT, "ID_BTN_UNIFORM_SAMPLING_INTENSITY_COUNT"), 0,
        kDotsFlags);
  ClearableRadioButton::EndGroup({percent, count}, true);
  m_RadUniformSamplingIntensityPercent = percent;
  m_RadUniformSamplingIntensityCount = count;
}

void Form::OnRadCellRuleSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnChkSaveAutomaticClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnFilepickerctrlChanged(wxFileDirPickerEvent& event) { event.Skip(); }
void Form::OnRadSamplingNoneSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnChkCellMetricsNstdClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnRadSamplingExhaustiveUserProvidedTilesSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnChangeGridXuptClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnRadSamplingExhaustiveUniformSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnXuniSideLengthClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnXuniMaxBorderClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnRadSamplingExhaustiveMovingWindowSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnRadKsRoundXmwaSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnKsRoundXmwaClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnRadKsSquareXmwaSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnKsSquareXmwaClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnRadKsHexagonXmwaSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnHexagonRadiusChangeClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnXmwaMaxBorderClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnRadSamplingPartialUserProvidedPointsSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnRadKsRoundPuppSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnKsRoundPuppClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnRadKsSquarePuppSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnKsSquarePuppClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnRadKsHexagonPuppSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnHexagonRadiusChangePuppClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnMaxBorderPuppClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnRadUseGridPuppSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnChangeGridPuppClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnRadUsePointsTablePuppSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnChangeTablePuppClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnRadPartialSamplingRandomPointsWithoutOverlapSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnRadKsRoundRnovSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnKsRoundRnovClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnRadKsSquareRnovSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnKsSquareRnovClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnSampleCountRnovClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnRnovMaxBorderClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnRadPartialSamplingRandomPointsWithOverlapSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnRadKsRoundRwovSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnKsRoundRwovClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnRadKsSquareRwovSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnKsSquareRwovClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnSampleCountRwovClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnRwovMaxBorderClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnChkCellMetricsUniformPointsSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnUniformSampleBandwidthClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnDropUniformPointsKernelShapeSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnDropUniformPointsKernelTypeSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnRadResistanceTableSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnResistanceTableClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnRadResistanceGridSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnResistanceGridClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnRadUniformSamplingIntensityPercentSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnUniformSamplingIntensityPercentClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnRadUniformSamplingIntensityCountSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnBtnUniformSamplingIntensityCountClick(wxCommandEvent& event) { event.Skip(); }
