/*
 * Builds the scrolled settings page of an analysis of categorical maps: general options,
 * patch-based sampling strategies and cell-based parameters. CreateControls makes the page and
 * calls one method per section; these use the local helpers to lay out a strategy's radio button,
 * level check boxes and setting rows. A slot carries a control's id, its window name and, where
 * the pointer is kept, the address of the member for it, which Init must have set to null first.
 * The event handlers only skip, and each strategy button is a radio group of its own, so nothing
 * here unchecks one strategy when another is chosen.
 */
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
#include <wx/wrapsizer.h>

#include "plx_gui/forms/ClearableRadioButton.h"
#include "plx_gui/forms/FormParts.h"
#include "plx_gui/forms/SettingRows.h"

using Form = CPNL_AnalysisParametersCategoricalBASE;

// The macro also turns its argument into the class name known to the wxWidgets run-time type
// system, so the full name stands here and not the Form alias.
wxIMPLEMENT_DYNAMIC_CLASS(CPNL_AnalysisParametersCategoricalBASE, wxPanel);

// Command events climb from a control through its parents to this panel and are matched here by id
// and event type, so an id must stay unique in the page and its macro must fit the kind of control
// made for it. Where several ids share a handler, the event's id tells them apart.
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

// Used as the key for wxGetTranslation, so a change of wording here also needs the translation
// catalogs to follow, or the text is shown untranslated.
const char kSingleLandscapeOnly[] = "This option works only with single landscapes (no batch processing).";
const char kTilesBorder[] = "Accept tiles with a maximum ?% of border / nodata.";
const char kWindowsBorder[] = "Accept windows with a maximum ?% of border / nodata.";

using Controls = FormControls;

// A control's id with its window name, which is the id's own name.
#define NAMED(id) Form::id, #id

// A sizer has no font, so it is set on the static box, which draws the title.
void MakeGroupFont(wxStaticBoxSizer* group) {
  group->GetStaticBox()->SetFont(
      wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Tahoma"));
}

// A strategy's level check boxes; a slot without a name: the strategy has
// no box for that level.
struct LevelSlots {
  // The slots are filled by position, in the order cell, patch, class, landscape. The moving
  // window passes {} for the first two, and LevelRow then makes no box for them.
  FormSlot<wxCheckBox> cell, patch, klass, landscape;
};

// The row under a strategy radio button: a spacer and an unlabelled box
// holding the level check boxes. The "Cell metrics" box is hidden and
// disabled: patch strategies compute no cell metrics.
wxStaticBoxSizer* LevelRow(const Controls& c, wxSizer* into, int rowFlags, int boxFlags, const LevelSlots& slots) {
  // The spacer and the box share a horizontal row, so the box is indented under its radio button
  // and takes the rest of the width through its proportion of 1.
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  Place(into, row, 0, rowFlags);
  PlaceSpacer(row, wxALL | wxALIGN_CENTER_VERTICAL);
  auto* box = new wxStaticBoxSizer(new wxStaticBox(c.parent, wxID_ANY, wxEmptyString), wxVERTICAL);
  Place(row, box, 1, boxFlags);
  // Makes the check box and stores it through the slot, or gives null for an empty slot, so that
  // the code below can leave that level out.
  auto check = [&](const FormSlot<wxCheckBox>& slot, const char* label) {
    return slot.Given() ? slot.Keep(c.Check(slot.id, slot.name, label)) : nullptr;
  };
  // Made before the other levels and kept through its slot, so the pointer is valid although the
  // box cannot be seen. A sizer gives hidden items no room, so the patch level appears at the top.
  if (wxCheckBox* cell = check(slots.cell, "Cell metrics")) {
    cell->Hide();
    cell->Disable();
    Place(box, cell, 0, wxALL);
  }
  // Created in the order listed, as the Tab key visits them.
  for (wxCheckBox* level : {check(slots.patch, "Patch metrics"), check(slots.klass, "Class metrics"),
                            check(slots.landscape, "Landscape metrics")})
    if (level != nullptr) Place(box, level, 0, wxALL);
  return box;
}

// A strategy radio button on a row of its own, starting a group that shows
// nothing checked until the panel checks it.
ClearableRadioButton* StrategyRow(const Controls& c, wxSizer* into, int rowFlags, int radioFlags,
                                  const FormSlot<wxRadioButton>& slot, const char* label) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  Place(into, row, 0, rowFlags);
  // wxRB_GROUP begins a new group, so wxWidgets does not link this button with those of other
  // strategies; checking one leaves the others as they are.
  ClearableRadioButton* radio = slot.Keep(c.Radio(slot.id, slot.name, label, wxRB_GROUP));
  radio->SetToolTip(wxGetTranslation(kSingleLandscapeOnly));
  Place(row, radio, 0, radioFlags);
  // Closes the group once its buttons exist. In this code the second argument is true for groups
  // created with nothing checked, and false where a button was checked with SetValue(true)
  // beforehand; a group that gains or loses its preset button needs the argument changed as well.
  ClearableRadioButton::EndGroup({radio}, true);
  return radio;
}

// The flags of a strategy's rows: of the radio button's row and the radio
// button, of the level row and its box.
struct StrategyFlags {
  // Filled by position too, so a new field in the middle would shift the flags in the braces of
  // CreateUserTiles, CreateUniformTiles and CreateMovingWindow.
  int row, radio, levelRow, levelBox;
};

// Most strategies stand so.
constexpr StrategyFlags kStrategyFlags{wxLEFT | wxRIGHT | wxTOP | wxEXPAND,
                                       wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, wxALL | wxEXPAND,
                                       wxALIGN_CENTER_VERTICAL};

// A strategy: its radio button, its level box and a line under the level
// check boxes. Returns the level box, which the strategy's settings go into.
wxStaticBoxSizer* Strategy(const Controls& c, wxSizer* into, const StrategyFlags& flags,
                           const FormSlot<wxRadioButton>& radio, const char* label, const LevelSlots& levels) {
  // The radio button comes first, so it stands above its level box and is reached before the check
  // boxes with the Tab key. The sizer passed in must stack its items vertically, as the two rows
  // are added to it as separate items.
  StrategyRow(c, into, flags.row, flags.radio, radio, label);
  wxStaticBoxSizer* box = LevelRow(c, into, flags.levelRow, flags.levelBox, levels);
  Place(box, c.Line(), 0, wxALL | wxEXPAND);
  return box;
}

// A random-point strategy: its window shapes, sample count and border
// share.
struct RandomPointsSlots {
  // The fields match, in order, the braces in CreatePartialSampling. The count and border slots
  // have the same types, so swapping them there would still compile but mix up the two rows.
  FormSlot<wxRadioButton> radio;
  const char* label;
  LevelSlots levels;
  ShapeSlots shapes;
  FormSlot<wxStaticText> count;
  FormSlot<wxButton> countButton;
  FormSlot<wxStaticText> border;
  FormSlot<wxButton> borderButton;
};

// Called once for points without overlap and once for points with it, so a change here alters both
// strategies. The settings go into the box that Strategy returns, below the level check boxes.
void RandomPoints(const Controls& c, wxSizer* s, const RandomPointsSlots& slots) {
  wxStaticBoxSizer* box = Strategy(c, s, kStrategyFlags, slots.radio, slots.label, slots.levels);
  SettingRows rows = SettingRows::GridBag(c, box, wxALL | wxEXPAND);
  // Each call appends one row, so the call order is the order on screen: window shapes, then the
  // sample count, then the border share.
  rows.Shapes(slots.shapes);
  rows.Value(slots.count, "Generate ? samples", slots.countButton);
  rows.Border(slots.border, kWindowsBorder, slots.borderButton);
}

// A heading between strategies: a label between two rules.
void Heading(const Controls& c, wxSizer* into, const char* label) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  Place(into, row, 0, wxALL | wxEXPAND);
  // Both lines have proportion 1 and the label 0, so they split the spare width equally and the
  // label stays in the middle.
  Place(row, c.Line(), 1, wxALL | wxALIGN_CENTER_VERTICAL);
  Place(row, c.Caption(label), 0, wxALL | wxALIGN_CENTER_VERTICAL);
  Place(row, c.Line(), 1, wxALL | wxALIGN_CENTER_VERTICAL);
}

constexpr int kSizeRadioFlags = SettingRows::kRadioFlags;
constexpr int kDotsFlags = SettingRows::kButtonFlags;
constexpr int kLabelFlags = SettingRows::kLabelFlags;

}  // namespace

// Leaves an object without a window: the page exists only after Create. The run-time class
// mechanism needs this form without arguments too.
CPNL_AnalysisParametersCategoricalBASE::CPNL_AnalysisParametersCategoricalBASE() { Init(); }

CPNL_AnalysisParametersCategoricalBASE::~CPNL_AnalysisParametersCategoricalBASE() = default;

// The second construction step: makes the panel window, fills it, sizes it and centres it, in that
// order, since controls need an existing parent and the later steps depend on the content. Call it
// once, on an object whose Init has run.
bool CPNL_AnalysisParametersCategoricalBASE::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                    const wxSize& size, long style) {
  // Stops command events at this panel: even when a handler here skips one, it does not climb on
  // to the parent window. SetExtraStyle replaces the extra style as a whole, so further flags have
  // to be joined in this call.
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  wxPanel::Create(parent, id, pos, size, style, "panel");
  CreateControls();
  StartAtBestSize(this, size);
  SetName("ID_CPNL_ANALYSIS_PARAMETERS_CATEGORICAL");
  Centre(wxBOTH);
  return true;
}

// Gives the pointers a defined null value until the Create methods store controls in them. It
// frees nothing, so calling it on a finished page would only lose the pointers. A chained
// assignment compiles only while its members have compatible pointer types.
void CPNL_AnalysisParametersCategoricalBASE::Init() {
  m_Rad4CellRule = m_Rad8CellRule = nullptr;
  m_ChkSaveAutomatic = nullptr;
  m_Filepickerctrl = nullptr;
  m_RadSamplingNone = nullptr;
  m_ChkCellMetricsNstd = m_ChkPatchMetricsNstd = m_ChekClassMetricsNstd = m_ChkLandscapeMetricsNstd = nullptr;
  m_ChkGeneratePatchIdFile = nullptr;
  m_RadSamplingExhaustiveUserProvidedTiles = nullptr;
  m_ChkCellMetricsXupt = m_ChkPatchMetricsXupt = m_ChekClassMetricsXupt = m_ChkLandscapeMetricsXupt = nullptr;
  // Despite its prefix this is a text field, not a label: CreateUserTiles stores a read-only
  // control for the path in it.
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

// Builds the page from top to bottom: general options, patch-based strategies, cell-based
// parameters. The order of the calls is both the order on screen and, as wxWidgets follows
// creation order, the Tab order.
void CPNL_AnalysisParametersCategoricalBASE::CreateControls() {
  SetName("ID_CPNL_ANALYSIS_PARAMETERS_CATEGORICAL");
  wxScrolledWindow* scrolled = nullptr;
  // Hands back two things: the sizer to fill as the result, and the scrolled window through the
  // last argument. The controls below take that window as parent, not the panel, or they would not
  // scroll with the page.
  wxBoxSizer* page = CreateScrolledPage(this, ID_SCROLLEDWINDOW, "ID_SCROLLEDWINDOW", &scrolled);

  CreateGeneralOptions(scrolled, page);
  const Controls c{scrolled};
  wxStaticBoxSizer* strategies = c.Box(wxID_ANY, "Patch-based analysis sampling strategy");
  MakeGroupFont(strategies);
  Place(page, strategies, 0, wxALL | wxEXPAND);
  CreateExhaustiveSampling(scrolled, strategies);
  CreatePartialSampling(scrolled, strategies);
  CreateCellBased(scrolled, page);

  // An explicit minimum replaces the best size of the content in the layout, so the page may
  // shrink to 100 by 100 pixels and scroll instead of forcing the panel to the full height of its
  // settings.
  scrolled->SetMinSize(wxSize(100, 100));

}

void CPNL_AnalysisParametersCategoricalBASE::CreateGeneralOptions(wxWindow* scrolled, wxSizer* page) {
  const Controls c{scrolled};
  wxStaticBoxSizer* general = c.Box(ID_GENERAL_OPTIONS_BOX, "General options");
  MakeGroupFont(general);
  Place(page, general, 0, wxALL | wxEXPAND);

  // The second rule goes under the first where the pane is too narrow for both.
  auto* rules = new wxWrapSizer(wxHORIZONTAL);
  Place(general, rules, 0, wxALL | wxEXPAND);
  // Opens the group that the 8 cell button joins: a radio button made without wxRB_GROUP belongs
  // to the group of the one before it. Another radio button created between the two would end up
  // in this group or cut it in two.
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
  // The box, and under it the base path across the group's width: side by
  // side they made the page wider than its pane, "Browse" beyond its edge.
  auto* saving = new wxBoxSizer(wxVERTICAL);
  Place(general, saving, 0, wxALL | wxEXPAND);
  m_ChkSaveAutomatic = c.Check(ID_CHK_SAVE_AUTOMATIC, "ID_CHK_SAVE_AUTOMATIC", "Automatically save results");
  Place(saving, m_ChkSaveAutomatic, 0, wxALL);
  // wxFLP_USE_TEXTCTRL adds a field in which the path can be typed, and wxFLP_OPEN without
  // wxFLP_FILE_MUST_EXIST allows a path that does not exist yet, which a base path for results
  // need not.
  m_Filepickerctrl = Named(new wxFilePickerCtrl(scrolled, ID_FILEPICKERCTRL, wxEmptyString, wxEmptyString,
                                                wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                                wxFLP_OPEN | wxFLP_USE_TEXTCTRL),
                           "ID_FILEPICKERCTRL");
  Place(saving, m_Filepickerctrl, 0, wxALL | wxEXPAND);
}

// Adds the unsampled analysis first and the heading after it, so "No sampling" stands above the
// exhaustive strategies rather than among them.
void CPNL_AnalysisParametersCategoricalBASE::CreateExhaustiveSampling(wxWindow* scrolled, wxSizer* s) {
  const Controls c{scrolled};
  CreateNoSampling(c, s);
  Heading(c, s, "Exhaustive sampling");
  CreateUserTiles(c, s);
  CreateUniformTiles(c, s);
  CreateMovingWindow(c, s);
}

void CPNL_AnalysisParametersCategoricalBASE::CreatePartialSampling(wxWindow* scrolled, wxSizer* s) {
  const Controls c{scrolled};
  Heading(c, s, "Partial sampling");
  auto* partial = new wxBoxSizer(wxVERTICAL);
  Place(s, partial, 0, wxALL | wxEXPAND);
  CreateUserPoints(c, partial);
  // The braces fill RandomPointsSlots field by field. The two empty pairs at the end of the shapes
  // are the hexagon's radio button and its button, so these strategies offer round and square
  // windows only. The border button has no member address: it is reached by its id in the event
  // table.
  RandomPoints(
      c, partial,
      {{NAMED(ID_RAD_PARTIAL_SAMPLING_RANDOM_POINTS_WITHOUT_OVERLAP), &m_RadPartialSamplingRandomPointsWithoutOverlap},
       "Random points without overlap",
       {{NAMED(ID_CHK_CELL_METRICS_RNOV), &m_ChkCellMetricsRnov},
        {NAMED(ID_CHK_PATCH_METRICS_RNOV), &m_ChkPatchMetricsRnov},
        {NAMED(ID_CHEK_CLASS_METRICS_RNOV), &m_ChekClassMetricsRnov},
        {NAMED(ID_CHK_LANDSCAPE_METRICS_RNOV), &m_ChkLandscapeMetricsRnov}},
       {{NAMED(ID_RAD_KS_ROUND_RNOV), &m_RadKsRoundRnov},
        {NAMED(ID_BTN_KS_ROUND_RNOV), &m_BtnKsRoundRnov},
        {NAMED(ID_RAD_KS_SQUARE_RNOV), &m_RadKsSquareRnov},
        {NAMED(ID_BTN_KS_SQUARE_RNOV), &m_BtnKsSquareRnov},
        {},
        {}},
       {NAMED(ID_LBL_SAMPLE_COUNT_RNOV), &m_LblSampleCountRnov},
       {NAMED(ID_BTN_SAMPLE_COUNT_RNOV), &m_BtnSampleCountRnov},
       {NAMED(ID_LBL_RNOV_MAX_BORDER), &m_LblRnovMaxBorder},
       {NAMED(ID_BTN_RNOV_MAX_BORDER)}});
  // The same layout as above with the RWOV ids and members; an id left over from the other block
  // would send this strategy's events to the wrong handler.
  RandomPoints(
      c, partial,
      {{NAMED(ID_RAD_PARTIAL_SAMPLING_RANDOM_POINTS_WITH_OVERLAP), &m_RadPartialSamplingRandomPointsWithOverlap},
       "Random points with overlap",
       {{NAMED(ID_CHK_CELL_METRICS_RWOV), &m_ChkCellMetricsRwov},
        {NAMED(ID_CHK_PATCH_METRICS_RWOV), &m_ChkPatchMetricsRwov},
        {NAMED(ID_CHEK_CLASS_METRICS_RWOV), &m_ChekClassMetricsRwov},
        {NAMED(ID_CHK_LANDSCAPE_METRICS_RWOV), &m_ChkLandscapeMetricsRwov}},
       {{NAMED(ID_RAD_KS_ROUND_RWOV), &m_RadKsRoundRwov},
        {NAMED(ID_BTN_KS_ROUND_RWOV), &m_BtnKsRoundRwov},
        {NAMED(ID_RAD_KS_SQUARE_RWOV), &m_RadKsSquareRwov},
        {NAMED(ID_BTN_KS_SQUARE_RWOV), &m_BtnKsSquareRwov},
        {},
        {}},
       {NAMED(ID_LBL_SAMPLE_COUNT_RWOV), &m_LblSampleCountRwov},
       {NAMED(ID_BTN_SAMPLE_COUNT_RWOV), &m_BtnSampleCountRwov},
       {NAMED(ID_LBL_RWOV_MAX_BORDER), &m_LblRwovMaxBorder},
       {NAMED(ID_BTN_RWOV_MAX_BORDER)}});
}

// No sampling: the one strategy checked at creation, the patch-ID file
// under its levels.
void CPNL_AnalysisParametersCategoricalBASE::CreateNoSampling(const FormControls& c, wxSizer* s) {
  // Made by hand instead of with StrategyRow, which would add the single-landscape tooltip and end
  // the group as unchecked. NAMED expands to two arguments, the id and its name, so this call
  // passes four in all.
  ClearableRadioButton* none = c.Radio(NAMED(ID_RAD_SAMPLING_NONE), "No sampling", wxRB_GROUP);
  none->SetValue(true);
  none->SetToolTip(wxGetTranslation("Input is analyzed as one landscape"));
  Place(s, none, 0, wxRIGHT | wxTOP | wxBOTTOM);
  ClearableRadioButton::EndGroup({none}, false);
  m_RadSamplingNone = none;
  // LevelRow is called directly because Strategy would make its own radio button; unlike Strategy
  // it draws no line, so one is added below, before the patch-ID box.
  wxStaticBoxSizer* box = LevelRow(c, s, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, wxALIGN_CENTER_VERTICAL,
                                   {{NAMED(ID_CHK_CELL_METRICS_NSTD), &m_ChkCellMetricsNstd},
                                    {NAMED(ID_CHK_PATCH_METRICS_NSTD), &m_ChkPatchMetricsNstd},
                                    {NAMED(ID_CHEK_CLASS_METRICS_NSTD), &m_ChekClassMetricsNstd},
                                    {NAMED(ID_CHK_LANDSCAPE_METRICS_NSTD), &m_ChkLandscapeMetricsNstd}});
  Place(box, c.Line(), 1, wxALL | wxEXPAND);
  m_ChkGeneratePatchIdFile = c.Check(NAMED(ID_CHK_GENERATE_PATCH_ID_FILE), "Generate patch ID file");
  Place(box, m_ChkGeneratePatchIdFile, 0, wxALL);
}

// User provided tiles: the tile grid's path with its button.
void CPNL_AnalysisParametersCategoricalBASE::CreateUserTiles(const FormControls& c, wxSizer* s) {
  // The flags stand in the order of StrategyFlags. The first lacks the wxEXPAND of the usual set,
  // so the radio button's row keeps its natural width.
  wxStaticBoxSizer* box = Strategy(
      c, s,
      {wxLEFT | wxRIGHT | wxTOP, wxRIGHT | wxTOP | wxBOTTOM, wxLEFT | wxRIGHT | wxEXPAND, wxALIGN_CENTER_VERTICAL},
      {NAMED(ID_RAD_SAMPLING_EXHAUSTIVE_USER_PROVIDED_TILES), &m_RadSamplingExhaustiveUserProvidedTiles},
      "User provided tiles",
      {{NAMED(ID_CHK_CELL_METRICS_XUPT), &m_ChkCellMetricsXupt},
       {NAMED(ID_CHK_PATCH_METRICS_XUPT), &m_ChkPatchMetricsXupt},
       {NAMED(ID_CHEK_CLASS_METRICS_XUPT), &m_ChekClassMetricsXupt},
       {NAMED(ID_CHK_LANDSCAPE_METRICS_XUPT), &m_ChkLandscapeMetricsXupt}});
  // Three columns, caption, path and button, with as many rows as needed. Column numbers start at
  // 0, so the growable column 1 is the path, and it alone takes the spare width.
  auto* tileGrid = new wxFlexGridSizer(0, 3, 0, 0);
  tileGrid->AddGrowableCol(1, 0);
  Place(box, tileGrid, 1, wxEXPAND);
  Place(tileGrid, c.Caption("Tile grid: "), 0, wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
  // Within this row the field's proportion of 1 stretches it sideways while its vertical centring
  // leaves the height alone; expanding the field itself in the grid cell would stretch it both
  // ways.
  auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
  Place(tileGrid, pathRow, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL);
  // Read-only, so the path is set by code and not by typing. wxTE_RICH has an effect on Windows
  // only.
  m_LblXuptGridPath = c.Field(NAMED(ID_LBL_XUPT_GRID_PATH), wxTE_READONLY | wxTE_RICH);
  Place(pathRow, m_LblXuptGridPath, 1, wxALL | wxALIGN_CENTER_VERTICAL);
  Place(tileGrid, c.Dots(NAMED(ID_BTN_CHANGE_GRID_XUPT)), 0,
        wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
}

// Uniform tiles: their side and border share.
void CPNL_AnalysisParametersCategoricalBASE::CreateUniformTiles(const FormControls& c, wxSizer* s) {
  wxStaticBoxSizer* box = Strategy(
      c, s, {kStrategyFlags.row, kStrategyFlags.radio, kStrategyFlags.levelRow, wxBOTTOM | wxALIGN_CENTER_VERTICAL},
      {NAMED(ID_RAD_SAMPLING_EXHAUSTIVE_UNIFORM), &m_RadSamplingExhaustiveUniform}, "Uniform tiles",
      {{NAMED(ID_CHK_CELL_METRICS_XUNI), &m_ChkCellMetricsXuni},
       {NAMED(ID_CHK_PATCH_METRICS_XUNI), &m_ChkPatchMetricsXuni},
       {NAMED(ID_CHEK_CLASS_METRICS_XUNI), &m_ChekClassMetricsXuni},
       {NAMED(ID_CHK_LANDSCAPE_METRICS_XUNI), &m_ChkLandscapeMetricsXuni}});
  SettingRows rows = SettingRows::Flexible(c, box, 1, wxEXPAND);
  // The text goes into a label kept in m_LblXuniSideLength, so the ? can be replaced later; the
  // button is not kept, and its id alone ties it to OnBtnXuniSideLengthClick.
  rows.Value({NAMED(ID_LBL_XUNI_SIDE_LENGTH), &m_LblXuniSideLength}, "Use a side length of ? meters.",
             {NAMED(ID_BTN_XUNI_SIDE_LENGTH)});
  rows.Border({NAMED(ID_LBL_XUNI_MAX_BORDER), &m_LblXuniMaxBorder}, kTilesBorder, {NAMED(ID_BTN_XUNI_MAX_BORDER)});
  // Never shown: the tile grid takes the first free name.
  wxStaticText* tileName = c.Caption("Output tile grid name:");
  // Label and field are both hidden, so their row takes no height. The field is still created and
  // stored, so code that uses m_TxtXuniOutputTileName finds a real control.
  tileName->Hide();
  m_TxtXuniOutputTileName = c.Field(NAMED(ID_TXT_XUNI_OUTPUT_TILE_NAME), 0);
  m_TxtXuniOutputTileName->Hide();
  rows.Row(tileName, kLabelFlags, m_TxtXuniOutputTileName, 1, wxALL | wxEXPAND | wxALIGN_CENTER_VERTICAL);
}

// Moving window: class and landscape levels only; the window's shape and
// border share.
void CPNL_AnalysisParametersCategoricalBASE::CreateMovingWindow(const FormControls& c, wxSizer* s) {
  // The two empty slots leave out the cell and patch check boxes, so LevelRow makes just two. The
  // radio button's flags lack wxBOTTOM, which brings the level box closer to it.
  wxStaticBoxSizer* box = Strategy(
      c, s,
      {kStrategyFlags.row, wxRIGHT | wxTOP | wxALIGN_CENTER_VERTICAL, kStrategyFlags.levelRow, kStrategyFlags.levelBox},
      {NAMED(ID_RAD_SAMPLING_EXHAUSTIVE_MOVING_WINDOW), &m_RadSamplingExhaustiveMovingWindow}, "Moving window",
      {{},
       {},
       {NAMED(ID_CHEK_CLASS_METRICS_XMWA), &m_ChekClassMetricsXmwa},
       {NAMED(ID_CHK_LANDSCAPE_METRICS_XMWA), &m_ChkLandscapeMetricsXmwa}});
  SettingRows rows = SettingRows::Flexible(c, box, 0, wxALL | wxEXPAND);
  // Six slots in pairs, a radio button and the button that goes with it, for round, square and
  // hexagon. The last id has no strategy suffix but belongs to this strategy; user points have
  // their own.
  rows.Shapes({{NAMED(ID_RAD_KS_ROUND_XMWA), &m_RadKsRoundXmwa},
               {NAMED(ID_BTN_KS_ROUND_XMWA), &m_BtnKsRoundXmwa},
               {NAMED(ID_RAD_KS_SQUARE_XMWA), &m_RadKsSquareXmwa},
               {NAMED(ID_BTN_KS_SQUARE_XMWA), &m_BtnKsSquareXmwa},
               {NAMED(ID_RAD_KS_HEXAGON_XMWA), &m_RadKsHexagonXmwa},
               {NAMED(ID_BTN_HEXAGON_RADIUS_CHANGE), &m_BtnHexagonRadiusChange}});
  rows.Border({NAMED(ID_LBL_XMWA_MAX_BORDER), &m_LblXmwaMaxBorder}, kWindowsBorder, {NAMED(ID_BTN_XMWA_MAX_BORDER)});
}

// User provided points: the window's shape and border share, then where
// the points come from.
void CPNL_AnalysisParametersCategoricalBASE::CreateUserPoints(const FormControls& c, wxSizer* s) {
  wxStaticBoxSizer* box =
      Strategy(c, s, kStrategyFlags,
               {NAMED(ID_RAD_SAMPLING_PARTIAL_USER_PROVIDED_POINTS), &m_RadSamplingPartialUserProvidedPoints},
               "User provided points",
               {{NAMED(ID_CHK_CELL_METRICS_PUPP), &m_ChkCellMetricsPupp},
                {NAMED(ID_CHK_PATCH_METRICS_PUPP), &m_ChkPatchMetricsPupp},
                {NAMED(ID_CHEK_CLASS_METRICS_PUPP), &m_ChekClassMetricsPupp},
                {NAMED(ID_CHK_LANDSCAPE_METRICS_PUPP), &m_ChkLandscapeMetricsPupp}});
  SettingRows rows = SettingRows::Flexible(c, box, 0, wxALL | wxEXPAND);
  rows.Shapes({{NAMED(ID_RAD_KS_ROUND_PUPP), &m_RadKsRoundPupp},
               {NAMED(ID_BTN_KS_ROUND_PUPP), &m_BtnKsRoundPupp},
               {NAMED(ID_RAD_KS_SQUARE_PUPP), &m_RadKsSquarePupp},
               {NAMED(ID_BTN_KS_SQUARE_PUPP), &m_BtnKsSquarePupp},
               {NAMED(ID_RAD_KS_HEXAGON_PUPP), &m_RadKsHexagonPupp},
               {NAMED(ID_BTN_HEXAGON_RADIUS_CHANGE_PUPP), &m_BtnHexagonRadiusChangePupp}});
  rows.Border({NAMED(ID_LBL_MAX_BORDER_PUPP), &m_LblMaxBorderPupp}, kTilesBorder, {NAMED(ID_BTN_MAX_BORDER_PUPP)});
  Place(box, c.Line(), 0, wxALL | wxEXPAND);
  CreatePointSources(c, box);
}

// Where the points come from: a grid or a table, neither at creation.
void CPNL_AnalysisParametersCategoricalBASE::CreatePointSources(const FormControls& c, wxSizer* box) {
  // Items get explicit cells, row first and then column: row 0 is the grid and row 1 the table,
  // with the radio button in column 0, the path in 1 and the button in 2. Add is called directly
  // because Place is given no cell position.
  auto* sources = new wxGridBagSizer(0, 0);
  box->Add(sources, 0, wxALL | wxEXPAND, 5);
  // Opens the group; the table button below joins it since it is made without wxRB_GROUP. The
  // controls created in between are not radio buttons and so do not break the group.
  ClearableRadioButton* grid = c.Radio(NAMED(ID_RAD_USE_GRID_PUPP), "Points grid", wxRB_GROUP);
  sources->Add(grid, wxGBPosition(0, 0), wxGBSpan(1, 1), wxALL | wxALIGN_CENTER_VERTICAL, 5);
  auto* gridPath = new wxBoxSizer(wxHORIZONTAL);
  sources->Add(gridPath, wxGBPosition(0, 1), wxGBSpan(1, 1), wxEXPAND | wxALIGN_CENTER_VERTICAL, 5);
  m_LblPuppGridPath = c.Field(NAMED(ID_LBL_PUPP_GRID_PATH), wxTE_READONLY);
  Place(gridPath, m_LblPuppGridPath, 1, wxALL | wxALIGN_CENTER_VERTICAL);
  sources->Add(c.Dots(NAMED(ID_BTN_CHANGE_GRID_PUPP)), wxGBPosition(0, 2), wxGBSpan(1, 1),
               wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, 5);
  ClearableRadioButton* table = c.Radio(NAMED(ID_RAD_USE_POINTS_TABLE_PUPP), "Points table");
  sources->Add(table, wxGBPosition(1, 0), wxGBSpan(1, 1), wxALL | wxALIGN_CENTER_VERTICAL, 5);
  ClearableRadioButton::EndGroup({grid, table}, true);
  m_RadUseGridPupp = grid;
  m_RadUsePointsTablePupp = table;
  auto* tablePath = new wxBoxSizer(wxHORIZONTAL);
  sources->Add(tablePath, wxGBPosition(1, 1), wxGBSpan(1, 1), wxBOTTOM | wxEXPAND | wxALIGN_CENTER_VERTICAL, 5);
  m_LblPuppTablePath = c.Field(NAMED(ID_LBL_PUPP_TABLE_PATH), wxTE_READONLY);
  Place(tablePath, m_LblPuppTablePath, 1, wxALL | wxALIGN_CENTER_VERTICAL);
  sources->Add(c.Dots(NAMED(ID_BTN_CHANGE_TABLE_PUPP)), wxGBPosition(1, 2), wxGBSpan(1, 1),
               wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, 5);
  sources->AddGrowableCol(1, 0);
}

void CPNL_AnalysisParametersCategoricalBASE::CreateCellBased(wxWindow* scrolled, wxSizer* page) {
  const Controls c{scrolled};
  wxStaticBoxSizer* cell = c.Box(wxID_ANY, "Cell-based analysis parameters");
  MakeGroupFont(cell);
  // Goes into the page itself, below the group of patch strategies and not inside it. Of the
  // page's three groups this one alone has proportion 1, so it takes up spare height.
  Place(page, cell, 1, wxALL | wxEXPAND);

  auto* strategyRow = new wxBoxSizer(wxHORIZONTAL);
  Place(cell, strategyRow, 0, wxALL | wxEXPAND);
  // Called CHK in its id and member but created as a radio button, so the event table has to use
  // EVT_RADIOBUTTON for it.
  ClearableRadioButton* strategy =
      c.Radio(ID_CHK_CELL_METRICS_UNIFORM_POINTS, "ID_CHK_CELL_METRICS_UNIFORM_POINTS", "Cell metrics", wxRB_GROUP);
  // A wxWidgets radio group does not reach across to the patch strategies, so the effect announced
  // in the tooltip needs code in an event handler.
  strategy->SetToolTip(wxGetTranslation("Selecting this option will de-select all choices in the patch parameters."));
  Place(strategyRow, strategy, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  ClearableRadioButton::EndGroup({strategy}, true);
  m_ChkCellMetricsUniformPoints = strategy;

  SettingRows kernel = SettingRows::Flexible(c, cell, 0, wxALL | wxEXPAND);
  // NAMED is not used for this slot because the window name starts with wxID_ while the id
  // constant does not; a search by name must use that spelling.
  kernel.Value({ID_UNIFORM_POINTS_BANDWIDTH, "wxID_UNIFORM_POINTS_BANDWIDTH", &m_UniformPointsBandwidth},
               "Use a kernel radius of ? meters", {NAMED(ID_BTN_UNIFORM_SAMPLE_BANDWIDTH)});
  wxStaticText* shapeCaption = c.Caption("Kernel shape:");
  const wxString shapes[] = {wxGetTranslation("Gaussian"), wxGetTranslation("Linear"), wxGetTranslation("Exponential")};
  m_DropUniformPointsKernelShape =
      Named(new wxChoice(scrolled, ID_DROP_UNIFORM_POINTS_KERNEL_SHAPE, wxDefaultPosition, wxDefaultSize, 3, shapes),
            "ID_DROP_UNIFORM_POINTS_KERNEL_SHAPE");
  // The preset is looked up by its translated text, so it must be worded as in the array; with no
  // match nothing is selected. Setting it in code raises no choice event.
  m_DropUniformPointsKernelShape->SetStringSelection(wxGetTranslation("Gaussian"));
  kernel.Row(shapeCaption, kLabelFlags, m_DropUniformPointsKernelShape, 0, kDotsFlags);
  wxStaticText* typeCaption = c.Caption("Kernel type:");
  // The index, 0 for Standard and 1 for Resistant, stays the same in any language, whereas the
  // selected text is the translated one.
  const wxString types[] = {wxGetTranslation("Standard"), wxGetTranslation("Resistant")};
  m_DropUniformPointsKernelType =
      Named(new wxChoice(scrolled, ID_DROP_UNIFORM_POINTS_KERNEL_TYPE, wxDefaultPosition, wxDefaultSize, 2, types),
            "ID_DROP_UNIFORM_POINTS_KERNEL_TYPE");
  m_DropUniformPointsKernelType->SetStringSelection(wxGetTranslation("Standard"));
  kernel.Row(typeCaption, kLabelFlags, m_DropUniformPointsKernelType, 0,
             wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);

  // Resistance: a table or a grid; the table is checked at creation.
  wxStaticBoxSizer* resistance = c.Box(wxID_ANY, "Resistance");
  Place(cell, resistance, 0, wxALL | wxEXPAND);
  // Builds one row of radio button, read-only path field and button. The field and the button go
  // back through the two pointer arguments, and the radio button is the result, so the caller can
  // preset it and close the group. radioStyle decides whether the row opens a group or joins the
  // one before it.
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
  // Must be called before the grid row: this call passes wxRB_GROUP and the next passes 0, so the
  // grid button joins the table's group.
  ClearableRadioButton* table =
      sourceRow(ID_RAD_RESISTANCE_TABLE, "ID_RAD_RESISTANCE_TABLE", "Resistance table", wxRB_GROUP,
                ID_EDT_RESISTANCE_TABLE, "ID_EDT_RESISTANCE_TABLE", ID_BTN_RESISTANCE_TABLE, "ID_BTN_RESISTANCE_TABLE",
                &m_EdtResistanceTable, &m_BtnResistanceTable);
  table->SetValue(true);
  // Makes this the default button of the window around the page, so Enter triggers it where no
  // other control handles the key.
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
  SettingRows rows = SettingRows::Flexible(c, intensity, 0, wxALL | wxEXPAND);
  // The ? is part of the radio button's own label, so a new value has to be written into the
  // button's text and not into a separate label, unlike the kernel radius above.
  ClearableRadioButton* percent =
      c.Radio(NAMED(ID_RAD_UNIFORM_SAMPLING_INTENSITY_PERCENT), "Sample ?% of landscape.", wxRB_GROUP);
  rows.Row(percent, kSizeRadioFlags, c.Dots(NAMED(ID_BTN_UNIFORM_SAMPLING_INTENSITY_PERCENT)), 0, kDotsFlags);
  ClearableRadioButton* count = c.Radio(NAMED(ID_RAD_UNIFORM_SAMPLING_INTENSITY_COUNT), "Sample cells every ? meters.");
  rows.Row(count, kSizeRadioFlags, c.Dots(NAMED(ID_BTN_UNIFORM_SAMPLING_INTENSITY_COUNT)), 0, kDotsFlags);
  ClearableRadioButton::EndGroup({percent, count}, true);
  m_RadUniformSamplingIntensityPercent = percent;
  m_RadUniformSamplingIntensityCount = count;
}

// From here down each handler only skips its event, which lets the search go on to wxPanel's
// handlers; because of wxWS_EX_BLOCK_EVENTS a command event then ends at this panel. This one
// serves both rule buttons, and event.GetId() tells which was chosen.
void Form::OnRadCellRuleSelected(wxCommandEvent& event) { event.Skip(); }
void Form::OnChkSaveAutomaticClick(wxCommandEvent& event) { event.Skip(); }
void Form::OnFilepickerctrlChanged(wxFileDirPickerEvent& event) { event.Skip(); }
void Form::OnRadSamplingNoneSelected(wxCommandEvent& event) { event.Skip(); }
// Named after one check box but serves the level check boxes of the strategies from no sampling to
// random points, and the patch-ID box. Code added here has to look at the event's id before it
// assumes a strategy.
void Form::OnChkCellMetricsNstdClick(wxCommandEvent& event) { event.Skip(); }
// When a strategy's handler runs, wxWidgets has changed only that strategy's button; the others,
// each in a group of its own, still show their old state.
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
// Comes only from a choice by the user, not from the SetStringSelection calls in CreateCellBased.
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
