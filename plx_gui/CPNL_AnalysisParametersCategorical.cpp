/*
 * Keeps the page of a categorical analysis and its model in step. A handler writes the user's
 * change to the model at once, and UpdateFromModel fills the controls in the other direction.
 * Three lookups serve both ways: kRows for the numeric parameters, Strategies for the sampling
 * strategies and LevelBindings for the level check boxes. Several writers read the value back, so
 * that the page shows what the model holds rather than what was asked for. Without a model the
 * writers return early, and UpdateFromModel leaves the page as it is.
 */
#include "plx_gui/CPNL_AnalysisParametersCategorical.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filepicker.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/Format.h"
#include "core/PathText.h"
#include "core/IModel_CAT.h"
#include "core/OutputFolder.h"
#include "core/PlxConstants.h"
#include "plx_gui/GridChoice.h"
#include "plx_gui/NumericEditor.h"
#include "model/AnalysisTypeTable.h"
#include "model/PlxIds.h"

namespace plx {

namespace {

using Panel = CPNL_AnalysisParametersCategorical;

// Kernel shape codes.
constexpr std::int32_t kSquare = 0, kRound = 1, kHexagon = 2;
// Sampling intensity types.
constexpr std::int32_t kPercentage = 1, kDistance = 2;

// One numeric row: the parameter, its editor's title, its label's format
// after an edit and after a reload, its error text and its label.
struct NumericRow {
  // The key under which the model holds the value; the same key is handed to the edit dialog.
  std::int32_t id;
  const char* title;
  // Both formats must take exactly one floating-point argument, because the value is read from the
  // model as a double.
  const wchar_t* format;
  const wchar_t* reloadFormat;
  const char* error;
  // A function rather than a pointer, since the table is shared by all panels and the window
  // exists per panel. It returns the common base class because some rows write their text on a
  // radio button.
  wxWindow* (*label)(const Panel&);
};

const char kBorderTitle[] = "Changing acceptable background percent";
const char kBorderError[] = "Wrong entry for border percentage: please try again";
// The doubled percent sign prints one: 25 gives "Accept tiles with a maximum 25.00% of border /
// nodata."
const wchar_t kTileBorder[] = L"Accept tiles with a maximum %.2f%% of border / nodata.";
const wchar_t kWindowBorder[] = L"Accept windows with a maximum %.2f%% of border / nodata.";
const wchar_t kRoundLabel[] = L"Round with a radius of %.2f meters.";
const wchar_t kSquareLabel[] = L"Square with a side length of %.2f meters.";
const wchar_t kHexagonLabel[] = L"Hexagon with a radius of %.2f meters.";
// The count is a double like the other values, so it is printed with %.0f, not with an integer
// format: 100 gives "Generate 100 samples."
const wchar_t kSamplesLabel[] = L"Generate %.0f samples.";
const char kRadiusTitle[] = "Changing circle radius";
const char kRadiusError[] = "Wrong entry for circle radius: please try again";
const char kSideTitle[] = "Changing square side size";
const char kSideError[] = "Wrong entry for square side size: please try again";
const char kHexagonTitle[] = "Changing hexagon radius";
const char kHexagonError[] = "Wrong entry for hexagon radius: please try again";
const char kCountTitle[] = "Changing sample count";
const char kCountError[] = "Wrong entry for sample count: please try again";

// In the order of the page's reload; the last three rows belong to the
// cell-based box.
enum Row {
  // The names are indices into kRows, so both lists must keep the same order. UpdateFromModel
  // walks two ranges, kTileSide to kBorderRWOV (0 to 17) and kBandwidth to kCellDistance (18 to
  // 20); a new row has to fall inside one of them to be reloaded.
  kTileSide, kTileBorderRow, kRadiusXMWA, kSideXMWA, kHexagonXMWA, kBorderXMWA, kRadiusPUPP, kSidePUPP,
  kHexagonPUPP, kBorderPUPP, kRadiusRNOV, kSideRNOV, kCountRNOV, kBorderRNOV, kRadiusRWOV, kSideRWOV, kCountRWOV,
  kBorderRWOV, kBandwidth, kPercent, kCellDistance, kRowCount
};

// The array takes its size from kRowCount, now 21. An enumerator added without its row would still
// compile and leave a last entry with null pointers, which would fail when its label is asked for.
const std::array<NumericRow, kRowCount> kRows = {{
    {numeric::TILE_SIZE_XUNI, "Changing tile side length", L"Use a side length of %.2f meters.",
     L"Use a side length of %.2f meters.", "Wrong entry for tile side: please try again",
     [](const Panel& p) -> wxWindow* { return p.m_LblXuniSideLength; }},
    {numeric::BORDER_PERCENT_XUNI, kBorderTitle, kTileBorder, kTileBorder, kBorderError,
     [](const Panel& p) -> wxWindow* { return p.m_LblXuniMaxBorder; }},
    {numeric::KERNEL_CIRCLE_RADIUS_XMWA, kRadiusTitle, kRoundLabel, kRoundLabel, kRadiusError,
     [](const Panel& p) -> wxWindow* { return p.m_RadKsRoundXmwa; }},
    {numeric::KERNEL_SQUARE_SIDE_XMWA, kSideTitle, kSquareLabel, kSquareLabel, kSideError,
     [](const Panel& p) -> wxWindow* { return p.m_RadKsSquareXmwa; }},
    {numeric::KERNEL_HEXAGON_RADIUS_XMWA, kHexagonTitle, kHexagonLabel, kHexagonLabel, kHexagonError,
     [](const Panel& p) -> wxWindow* { return p.m_RadKsHexagonXmwa; }},
    {numeric::BORDER_PERCENT_XMWA, kBorderTitle, kWindowBorder, kWindowBorder, kBorderError,
     [](const Panel& p) -> wxWindow* { return p.m_LblXmwaMaxBorder; }},
    {numeric::KERNEL_CIRCLE_RADIUS_PUPP, kRadiusTitle, kRoundLabel, kRoundLabel, kRadiusError,
     [](const Panel& p) -> wxWindow* { return p.m_RadKsRoundPupp; }},
    {numeric::KERNEL_SQUARE_SIDE_PUPP, kSideTitle, kSquareLabel, kSquareLabel, kSideError,
     [](const Panel& p) -> wxWindow* { return p.m_RadKsSquarePupp; }},
    {numeric::KERNEL_HEXAGON_RADIUS_PUPP, kHexagonTitle, kHexagonLabel, kHexagonLabel, kHexagonError,
     [](const Panel& p) -> wxWindow* { return p.m_RadKsHexagonPupp; }},
    {numeric::BORDER_PERCENT_PUPP, kBorderTitle, kTileBorder, kTileBorder, kBorderError,
     [](const Panel& p) -> wxWindow* { return p.m_LblMaxBorderPupp; }},
    {numeric::KERNEL_CIRCLE_RADIUS_RNOV, kRadiusTitle, kRoundLabel, kRoundLabel, kRadiusError,
     [](const Panel& p) -> wxWindow* { return p.m_RadKsRoundRnov; }},
    {numeric::KERNEL_SQUARE_SIDE_RNOV, kSideTitle, kSquareLabel, kSquareLabel, kSideError,
     [](const Panel& p) -> wxWindow* { return p.m_RadKsSquareRnov; }},
    {numeric::SAMPLE_COUNT_RNOV, kCountTitle, kSamplesLabel, kSamplesLabel, kCountError,
     [](const Panel& p) -> wxWindow* { return p.m_LblSampleCountRnov; }},
    {numeric::BORDER_PERCENT_RNOV, kBorderTitle, kWindowBorder, kWindowBorder, kBorderError,
     [](const Panel& p) -> wxWindow* { return p.m_LblRnovMaxBorder; }},
    {numeric::KERNEL_CIRCLE_RADIUS_RWOV, kRadiusTitle, kRoundLabel, kRoundLabel, kRadiusError,
     [](const Panel& p) -> wxWindow* { return p.m_RadKsRoundRwov; }},
    {numeric::KERNEL_SQUARE_SIDE_RWOV, kSideTitle, kSquareLabel, kSquareLabel, kSideError,
     [](const Panel& p) -> wxWindow* { return p.m_RadKsSquareRwov; }},
    {numeric::SAMPLE_COUNT_RWOV, kCountTitle, kSamplesLabel, kSamplesLabel, kCountError,
     [](const Panel& p) -> wxWindow* { return p.m_LblSampleCountRwov; }},
    {numeric::BORDER_PERCENT_RWOV, kBorderTitle, kWindowBorder, kWindowBorder, kBorderError,
     [](const Panel& p) -> wxWindow* { return p.m_LblRwovMaxBorder; }},
    {numeric::UNIPOINTS_BANDWIDTH, "Changing bandwidth", L"Use a kernel radius of %.2f meters.",
     L"Use a kernel radius of %.2f meters.", "Wrong entry for bandwidth: please try again",
     [](const Panel& p) -> wxWindow* { return p.m_UniformPointsBandwidth; }},
    {numeric::UNIPOINTS_PERCENTAGE, "Changing percentage of landscape", L"Sample %.2f%% of landscape.",
     L"Sample %.2f%% of landscape.", "Wrong entry for percentage: please try again",
     [](const Panel& p) -> wxWindow* { return p.m_RadUniformSamplingIntensityPercent; }},
    {numeric::UNIPOINTS_CELL_DISTANCE, "Changing sampling distance", L"Sample cells every %.2f meters.",
     L"Sample cells every %.1f meters.", "Wrong entry for distance: please try again",
     [](const Panel& p) -> wxWindow* { return p.m_RadUniformSamplingIntensityCount; }},
}};

// The page's strategies in page order: the analysis type each stands for,
// its radio button and its level check boxes (cell, patch, class and
// landscape; none where the page shows no box for the level).
struct Strategy {
  // An analysis type; LevelBindings looks it up in the table of types and uses the result
  // unchecked, so it has to be listed there.
  std::int32_t type;
  wxRadioButton* radio;
  // Indexed by level minus LEVEL_CELL, so the order cell, patch, class, landscape is fixed. A null
  // entry means that the page has no box for the level.
  std::array<wxCheckBox*, 4> levels;
};

// Built anew on each call from the panel's current pointers, so the controls must exist by then.
// The structs own none of them.
std::array<Strategy, 8> Strategies(const Panel& p) {
  return {{
      {ANALYSIS_NSTD,
       p.m_RadSamplingNone,
       {p.m_ChkCellMetricsNstd, p.m_ChkPatchMetricsNstd, p.m_ChekClassMetricsNstd, p.m_ChkLandscapeMetricsNstd}},
      {ANALYSIS_XUPT,
       p.m_RadSamplingExhaustiveUserProvidedTiles,
       {p.m_ChkCellMetricsXupt, p.m_ChkPatchMetricsXupt, p.m_ChekClassMetricsXupt, p.m_ChkLandscapeMetricsXupt}},
      {ANALYSIS_XUNI,
       p.m_RadSamplingExhaustiveUniform,
       {p.m_ChkCellMetricsXuni, p.m_ChkPatchMetricsXuni, p.m_ChekClassMetricsXuni, p.m_ChkLandscapeMetricsXuni}},
      {ANALYSIS_XMWA,
       p.m_RadSamplingExhaustiveMovingWindow,
       {nullptr, nullptr, p.m_ChekClassMetricsXmwa, p.m_ChkLandscapeMetricsXmwa}},
      {ANALYSIS_PUPP,
       p.m_RadSamplingPartialUserProvidedPoints,
       {p.m_ChkCellMetricsPupp, p.m_ChkPatchMetricsPupp, p.m_ChekClassMetricsPupp, p.m_ChkLandscapeMetricsPupp}},
      {ANALYSIS_RNOV,
       p.m_RadPartialSamplingRandomPointsWithoutOverlap,
       {p.m_ChkCellMetricsRnov, p.m_ChkPatchMetricsRnov, p.m_ChekClassMetricsRnov, p.m_ChkLandscapeMetricsRnov}},
      {ANALYSIS_RWOV,
       p.m_RadPartialSamplingRandomPointsWithOverlap,
       {p.m_ChkCellMetricsRwov, p.m_ChkPatchMetricsRwov, p.m_ChekClassMetricsRwov, p.m_ChkLandscapeMetricsRwov}},
      // Its one level, the cells, is switched on by the radio button itself.
      {ANALYSIS_UNIK, p.m_ChkCellMetricsUniformPoints, {}},
  }};
}

// The level check boxes with the options the table of analysis types gives
// their levels, in page order; the patch-ID file box follows the levels of
// the whole landscape.
using LevelBinding = std::pair<wxCheckBox*, std::int32_t>;
// The one place that pairs a box with its option: WriteLevels copies box to model through it and
// UpdateFromModel copies model to box, so the two directions cannot disagree on a pair. The boxes
// remain the panel's.
std::vector<LevelBinding> LevelBindings(const Panel& p) {
  std::vector<LevelBinding> bindings;
  for (const Strategy& strategy : Strategies(p)) {
    const AnalysisTypeEntry& type = *FindAnalysisType(strategy.type);
    // Relies on the level constants being consecutive, with landscape three above cell; otherwise
    // the index below would leave the array of four.
    for (std::int32_t level = LEVEL_CELL; level <= LEVEL_LANDSCAPE; ++level) {
      wxCheckBox* box = strategy.levels[level - LEVEL_CELL];
      // Both tests are needed: the page may lack a box, as for the cell and patch levels of the
      // moving window, and the table may lack the level. The uniform points strategy has no boxes
      // in its array and so adds no pair.
      if (box != nullptr && HasLevel(type, level)) bindings.emplace_back(box, LevelOption(type, level));
    }
    // This option is no level of the table, so it is paired by hand. It is reloaded and written
    // together with the level boxes.
    if (strategy.type == ANALYSIS_NSTD)
      bindings.emplace_back(p.m_ChkGeneratePatchIdFile, option::GENERATE_PATCH_ID_FILE);
  }
  return bindings;
}

}  // namespace

// Gives up the page's hold on the model before the base class takes down the child windows.
CPNL_AnalysisParametersCategorical::~CPNL_AnalysisParametersCategorical() { model_.reset(); }

// Fills no control: the page shows the new model's values only after UpdateFromModel. A null model
// is allowed and turns the writers into no-ops.
void CPNL_AnalysisParametersCategorical::SetModel(std::shared_ptr<IModel_CAT> model) { model_ = std::move(model); }

// Nothing is left to collect here, because the handlers write each change when it happens.
void CPNL_AnalysisParametersCategorical::WriteToModel() {}

// --- general options, strategies, levels ---

void CPNL_AnalysisParametersCategorical::OnRadCellRuleSelected(wxCommandEvent&) {
  // The value written is the neighbour count itself. Only the 4-cell button is asked, so whenever
  // it is not checked the rule becomes 8.
  if (model_) model_->PutNumericInt(numeric::NEIGHBORHOOD_RULE, m_Rad4CellRule->GetValue() ? 4 : 8);
}

void CPNL_AnalysisParametersCategorical::OnChkSaveAutomaticClick(wxCommandEvent&) {
  if (model_) model_->PutOption(option::AUTO_SAVE_RESULTS, m_ChkSaveAutomatic->GetValue());
}

void CPNL_AnalysisParametersCategorical::OnFilepickerctrlChanged(wxFileDirPickerEvent&) {
  // The text is stored as typed, not as the resolved base, so that a bare name is not frozen to
  // the folder that applies today.
  if (model_) model_->PutString(text::OUTPUT_FOLDER_PATH, m_Filepickerctrl->GetPath().ToStdWstring());
  ShowResolvedBase();
}

// Needs no model of its own accord: it reads the path field and changes nothing but the tooltip.
// An empty resolved base brings up the general hint instead of a location. It must be called again
// after each change of the field, as the picker's handler and the reload do.
void CPNL_AnalysisParametersCategorical::ShowResolvedBase() {
  // The path as typed stays in the field; where the files go is told beside
  // it, so that a bare name is not taken for one of the working folder.
  const std::wstring base = ResolveOutputBase(m_Filepickerctrl->GetPath().ToStdWstring());
  m_Filepickerctrl->SetToolTip(
      base.empty() ? wxString("The base path of the result files; a name without a folder is saved in the folder "
                              "of the model file (the home folder while the model is not saved).")
                   : wxString(FormatText(L"Results are saved under %s", base)));
}

// Sets each button, so one call both checks the wanted strategy and clears the others. A type that
// is not in Strategies clears them all. Setting a radio button from code raises no selection
// event, so this does not run the handlers below.
void CPNL_AnalysisParametersCategorical::ShowStrategy(std::int32_t analysisType) {
  for (const Strategy& strategy : Strategies(*this)) strategy.radio->SetValue(strategy.type == analysisType);
}

// The buttons move even without a model; the analysis type is then stored nowhere.
void CPNL_AnalysisParametersCategorical::SelectStrategy(std::int32_t analysisType) {
  // Each strategy radio button is a group of its own: the others are
  // cleared here.
  ShowStrategy(analysisType);
  if (model_) model_->SetAnalysisType(analysisType);
}

// The handlers from here to the uniform points one differ in the type they pass. The level boxes
// are left alone, so each strategy keeps its own levels while another one is selected.
void CPNL_AnalysisParametersCategorical::OnRadSamplingNoneSelected(wxCommandEvent&) { SelectStrategy(ANALYSIS_NSTD); }
void CPNL_AnalysisParametersCategorical::OnRadSamplingExhaustiveUserProvidedTilesSelected(wxCommandEvent&) {
  SelectStrategy(ANALYSIS_XUPT);
}
void CPNL_AnalysisParametersCategorical::OnRadSamplingExhaustiveUniformSelected(wxCommandEvent&) {
  SelectStrategy(ANALYSIS_XUNI);
}
void CPNL_AnalysisParametersCategorical::OnRadSamplingExhaustiveMovingWindowSelected(wxCommandEvent&) {
  SelectStrategy(ANALYSIS_XMWA);
}
void CPNL_AnalysisParametersCategorical::OnRadSamplingPartialUserProvidedPointsSelected(wxCommandEvent&) {
  SelectStrategy(ANALYSIS_PUPP);
}
void CPNL_AnalysisParametersCategorical::OnRadPartialSamplingRandomPointsWithoutOverlapSelected(wxCommandEvent&) {
  SelectStrategy(ANALYSIS_RNOV);
}
void CPNL_AnalysisParametersCategorical::OnRadPartialSamplingRandomPointsWithOverlapSelected(wxCommandEvent&) {
  SelectStrategy(ANALYSIS_RWOV);
}
void CPNL_AnalysisParametersCategorical::OnChkCellMetricsUniformPointsSelected(wxCommandEvent&) {
  SelectStrategy(ANALYSIS_UNIK);
  // This button stands for the strategy and its cell level at once. LevelBindings has no pair for
  // it, so WriteLevels would not set the option and it has to be switched on here.
  if (model_) model_->PutOption(LevelOption(*FindAnalysisType(ANALYSIS_UNIK), LEVEL_CELL), true);
}

void CPNL_AnalysisParametersCategorical::OnChkCellMetricsNstdClick(wxCommandEvent&) { WriteLevels(); }

// Writes the state of each paired box, not just the one clicked, so the handler need not know
// which box raised the event. The boxes must therefore already mirror the model: a call before the
// first reload would store the controls' initial states for all strategies.
void CPNL_AnalysisParametersCategorical::WriteLevels() {
  if (!model_) return;
  for (const auto& [box, id] : LevelBindings(*this)) model_->PutOption(id, box->GetValue());
}

// --- numeric rows ---

void CPNL_AnalysisParametersCategorical::EditNumericParameter(std::int32_t id, const wxString& title,
                                                              const wxString& labelFormat, wxWindow* label,
                                                              const wxString& errorText) {
  // Checked before the dialog opens, since there would be no old value to offer and nowhere to put
  // a new one.
  if (!model_) return;
  const double old = model_->GetNumericValue(id, 0);
  // The dialog starts with the old value at two decimals, for example 30 as "30.00". The id goes
  // along with the parser and the error text.
  const EditedNumber edit = EditNumberInDialog(this, title, FormatText(L"%.2f", old), errorText, ParseTypedNumber, id);
  // A NaN on either side compares unequal and is written.
  if (edit.outcome == NumberEdit::Entered && edit.value != old) {
    // With an old value of 30 and an entry of 45, 45 is stored and the label rewritten. An entry
    // of 30, or any outcome other than Entered, leaves both the model and the label untouched.
    model_->PutNumeric(id, edit.value);
    // The label is formatted from a second read of the model, not from the typed number, so it
    // shows the value as the model holds it after the write.
    label->SetLabel(FormatText(labelFormat.ToStdWstring(), model_->GetNumericValue(id, 0)));
  }
  // Repaints the page at once, also after a cancelled dialog.
  Update();
}

namespace {
// Links a button to its row of the table. The row's edit format is passed here; the reload uses
// the other one. The label window is looked up at the click, on the panel that was clicked.
void EditRow(Panel& panel, Row row) {
  const NumericRow& r = kRows[row];
  panel.EditNumericParameter(r.id, r.title, r.format, r.label(panel), r.error);
}
}  // namespace

// Each handler below has to name the row whose label stands beside its button: a wrong row would
// still compile, but edit another strategy's parameter.
void CPNL_AnalysisParametersCategorical::OnBtnXuniSideLengthClick(wxCommandEvent&) { EditRow(*this, kTileSide); }
void CPNL_AnalysisParametersCategorical::OnBtnXuniMaxBorderClick(wxCommandEvent&) { EditRow(*this, kTileBorderRow); }
void CPNL_AnalysisParametersCategorical::OnBtnKsRoundXmwaClick(wxCommandEvent&) { EditRow(*this, kRadiusXMWA); }
void CPNL_AnalysisParametersCategorical::OnBtnKsSquareXmwaClick(wxCommandEvent&) { EditRow(*this, kSideXMWA); }
// The moving window's hexagon, although the handler's name does not say so; the one for
// user-provided points has its own handler below.
void CPNL_AnalysisParametersCategorical::OnBtnHexagonRadiusChangeClick(wxCommandEvent&) {
  EditRow(*this, kHexagonXMWA);
}
void CPNL_AnalysisParametersCategorical::OnBtnXmwaMaxBorderClick(wxCommandEvent&) { EditRow(*this, kBorderXMWA); }
void CPNL_AnalysisParametersCategorical::OnBtnKsRoundPuppClick(wxCommandEvent&) { EditRow(*this, kRadiusPUPP); }
void CPNL_AnalysisParametersCategorical::OnBtnKsSquarePuppClick(wxCommandEvent&) { EditRow(*this, kSidePUPP); }
void CPNL_AnalysisParametersCategorical::OnBtnHexagonRadiusChangePuppClick(wxCommandEvent&) {
  EditRow(*this, kHexagonPUPP);
}
void CPNL_AnalysisParametersCategorical::OnBtnMaxBorderPuppClick(wxCommandEvent&) { EditRow(*this, kBorderPUPP); }
void CPNL_AnalysisParametersCategorical::OnBtnKsRoundRnovClick(wxCommandEvent&) { EditRow(*this, kRadiusRNOV); }
void CPNL_AnalysisParametersCategorical::OnBtnKsSquareRnovClick(wxCommandEvent&) { EditRow(*this, kSideRNOV); }
void CPNL_AnalysisParametersCategorical::OnBtnSampleCountRnovClick(wxCommandEvent&) { EditRow(*this, kCountRNOV); }
void CPNL_AnalysisParametersCategorical::OnBtnRnovMaxBorderClick(wxCommandEvent&) { EditRow(*this, kBorderRNOV); }
void CPNL_AnalysisParametersCategorical::OnBtnKsRoundRwovClick(wxCommandEvent&) { EditRow(*this, kRadiusRWOV); }
void CPNL_AnalysisParametersCategorical::OnBtnKsSquareRwovClick(wxCommandEvent&) { EditRow(*this, kSideRWOV); }
void CPNL_AnalysisParametersCategorical::OnBtnSampleCountRwovClick(wxCommandEvent&) { EditRow(*this, kCountRWOV); }
void CPNL_AnalysisParametersCategorical::OnBtnRwovMaxBorderClick(wxCommandEvent&) { EditRow(*this, kBorderRWOV); }
// Edits the value shown as the kernel radius of the uniform points strategy.
void CPNL_AnalysisParametersCategorical::OnBtnUniformSampleBandwidthClick(wxCommandEvent&) {
  EditRow(*this, kBandwidth);
}
// Changing the number does not choose the way of sampling: the intensity type is written by
// SelectIntensity alone, when a radio button is selected. The same holds for the distance below.
void CPNL_AnalysisParametersCategorical::OnBtnUniformSamplingIntensityPercentClick(wxCommandEvent&) {
  EditRow(*this, kPercent);
}
void CPNL_AnalysisParametersCategorical::OnBtnUniformSamplingIntensityCountClick(wxCommandEvent&) {
  EditRow(*this, kCellDistance);
}

// --- shapes, intensity, kernel choices ---

void CPNL_AnalysisParametersCategorical::SelectShape(std::int32_t selector, std::int32_t code, wxRadioButton* radio) {
  if (!model_) return;
  // Stores the code first and then checks the button only if the model really holds it. For a
  // round window that is code 1: if the model still reported 0 afterwards, the round button would
  // be cleared. No other button is touched here.
  model_->PutNumericInt(selector, code);
  radio->SetValue(model_->GetNumericIntValue(selector, 0) == code);
}

void CPNL_AnalysisParametersCategorical::OnRadKsRoundXmwaSelected(wxCommandEvent&) {
  SelectShape(numeric::KERNEL_SHAPE_XMWA, kRound, m_RadKsRoundXmwa);
}
void CPNL_AnalysisParametersCategorical::OnRadKsSquareXmwaSelected(wxCommandEvent&) {
  SelectShape(numeric::KERNEL_SHAPE_XMWA, kSquare, m_RadKsSquareXmwa);
}
void CPNL_AnalysisParametersCategorical::OnRadKsHexagonXmwaSelected(wxCommandEvent&) {
  SelectShape(numeric::KERNEL_SHAPE_XMWA, kHexagon, m_RadKsHexagonXmwa);
}
void CPNL_AnalysisParametersCategorical::OnRadKsRoundPuppSelected(wxCommandEvent&) {
  SelectShape(numeric::KERNEL_SHAPE_PUPP, kRound, m_RadKsRoundPupp);
}
void CPNL_AnalysisParametersCategorical::OnRadKsSquarePuppSelected(wxCommandEvent&) {
  SelectShape(numeric::KERNEL_SHAPE_PUPP, kSquare, m_RadKsSquarePupp);
}
void CPNL_AnalysisParametersCategorical::OnRadKsHexagonPuppSelected(wxCommandEvent&) {
  SelectShape(numeric::KERNEL_SHAPE_PUPP, kHexagon, m_RadKsHexagonPupp);
}
// The two random point strategies offer round and square windows, so there is no hexagon handler
// for them.
void CPNL_AnalysisParametersCategorical::OnRadKsRoundRnovSelected(wxCommandEvent&) {
  SelectShape(numeric::KERNEL_SHAPE_RNOV, kRound, m_RadKsRoundRnov);
}
void CPNL_AnalysisParametersCategorical::OnRadKsSquareRnovSelected(wxCommandEvent&) {
  SelectShape(numeric::KERNEL_SHAPE_RNOV, kSquare, m_RadKsSquareRnov);
}
void CPNL_AnalysisParametersCategorical::OnRadKsRoundRwovSelected(wxCommandEvent&) {
  SelectShape(numeric::KERNEL_SHAPE_RWOV, kRound, m_RadKsRoundRwov);
}
void CPNL_AnalysisParametersCategorical::OnRadKsSquareRwovSelected(wxCommandEvent&) {
  SelectShape(numeric::KERNEL_SHAPE_RWOV, kSquare, m_RadKsSquareRwov);
}

// Works as SelectShape does, with the selector fixed. The codes start at 1, so a stored 0 matches
// neither button.
void CPNL_AnalysisParametersCategorical::SelectIntensity(std::int32_t type, wxRadioButton* radio) {
  if (!model_) return;
  model_->PutNumericInt(numeric::UNIPOINTS_INTENSITY_TYPE, type);
  radio->SetValue(model_->GetNumericIntValue(numeric::UNIPOINTS_INTENSITY_TYPE, 0) == type);
}
void CPNL_AnalysisParametersCategorical::OnRadUniformSamplingIntensityPercentSelected(wxCommandEvent&) {
  SelectIntensity(kPercentage, m_RadUniformSamplingIntensityPercent);
}
void CPNL_AnalysisParametersCategorical::OnRadUniformSamplingIntensityCountSelected(wxCommandEvent&) {
  SelectIntensity(kDistance, m_RadUniformSamplingIntensityCount);
}

// The choices are read by position, not by their (translated) text: the
// position is the code, 0 Gaussian, 1 linear, 2 exponential for the shape
// and 0 standard, 1 resistant for the type. No selection writes nothing.
void CPNL_AnalysisParametersCategorical::OnDropUniformPointsKernelShapeSelected(wxCommandEvent&) {
  const int selection = m_DropUniformPointsKernelShape->GetSelection();
  // The test for wxNOT_FOUND matters because its value is -1, which would otherwise be stored as a
  // kernel code.
  if (model_ && selection != wxNOT_FOUND) model_->PutNumericInt(numeric::UNIPOINTS_KERNEL_FUNCTION, selection);
}
void CPNL_AnalysisParametersCategorical::OnDropUniformPointsKernelTypeSelected(wxCommandEvent&) {
  const int selection = m_DropUniformPointsKernelType->GetSelection();
  if (model_ && selection != wxNOT_FOUND) model_->PutNumericInt(numeric::UNIPOINTS_KERNEL_TYPE, selection);
}

// --- sources ---

void CPNL_AnalysisParametersCategorical::SetPointSource(bool grid, wxRadioButton* radio) {
  if (!model_) return;
  model_->PutOption(option::PUPP_USE_GRID, grid);
  radio->SetValue(model_->IsOptionSet(option::PUPP_USE_GRID, 0) == grid);
}
void CPNL_AnalysisParametersCategorical::OnRadUseGridPuppSelected(wxCommandEvent&) {
  SetPointSource(true, m_RadUseGridPupp);
}
void CPNL_AnalysisParametersCategorical::OnRadUsePointsTablePuppSelected(wxCommandEvent&) {
  SetPointSource(false, m_RadUsePointsTablePupp);
}

// The two options say which resistance source a run uses: choosing one
// clears the other, so they never both hold.
void CPNL_AnalysisParametersCategorical::ChooseResistance(bool table) {
  // Two separate options are kept here, unlike the single one for the point source, so both are
  // written on each choice.
  if (!model_) return;
  model_->SetOption(option::xUSE_RESISTANCE_TABLE, table);
  model_->SetOption(option::xUSE_RESISTANCE_GRID, !table);
}
void CPNL_AnalysisParametersCategorical::OnRadResistanceTableSelected(wxCommandEvent&) { ChooseResistance(true); }
void CPNL_AnalysisParametersCategorical::OnRadResistanceGridSelected(wxCommandEvent&) { ChooseResistance(false); }

// Returns true only when a new line was stored. Without a model or a choice the earlier setting
// stays. The line is stored whole; the Show methods pass it through BatchLinePath to get the text
// for the field.
bool CPNL_AnalysisParametersCategorical::ChooseGrid(std::int32_t textId) {
  if (!model_) return false;
  const std::optional<std::wstring> line = ChooseGridLine();
  if (!line) return false;
  model_->PutString(textId, *line);
  return true;
}

void CPNL_AnalysisParametersCategorical::OnBtnChangeGridXuptClick(wxCommandEvent&) {
  // The result is not needed: the field is refilled from the model either way, and after a cancel
  // it shows the earlier grid again.
  ChooseGrid(text::XUPT_GRID_INFO);
  ShowTileGridSource();
}
void CPNL_AnalysisParametersCategorical::OnBtnChangeGridPuppClick(wxCommandEvent&) {
  const bool chosen = ChooseGrid(text::PUPP_GRID_INFO);
  ShowPointGridSource();
  // A grid just chosen is the point source from now on.
  if (chosen) SetPointSource(true, m_RadUseGridPupp);
}
void CPNL_AnalysisParametersCategorical::OnBtnResistanceGridClick(wxCommandEvent&) {
  // Sets the grid but not its use: whether a run takes the resistance from the grid or the table
  // is decided by the radio buttons through ChooseResistance.
  ChooseGrid(text::XCELL_CONNECTEDNESS_RESISTANCE_GRID);
  ShowResistanceGridSource();
}

// The counterpart of ChooseGrid for tables, with the same meaning of the result. What is stored is
// a plain path, so it needs no BatchLinePath when shown.
bool CPNL_AnalysisParametersCategorical::ChooseTable(std::int32_t textId, const wxString& title) {
  if (!model_) return false;
  const std::optional<std::wstring> path = ChooseSettingTable(textId, title);
  if (!path) return false;
  model_->PutString(textId, *path);
  return true;
}

void CPNL_AnalysisParametersCategorical::OnBtnChangeTablePuppClick(wxCommandEvent&) {
  const bool chosen = ChooseTable(text::PUPP_TABLE_PATH, "Pick a point table");
  ShowPointTableSource();
  // A table just chosen replaces the grid as the point source, the mirror image of the grid
  // button.
  if (chosen) SetPointSource(false, m_RadUsePointsTablePupp);
}
void CPNL_AnalysisParametersCategorical::OnBtnResistanceTableClick(wxCommandEvent&) {
  // As with the resistance grid, the choice between table and grid is left unchanged.
  ChooseTable(text::XCELL_CONNECTEDNESS_RESISTANCE_TABLE, "Pick a resistance table");
  ShowResistanceTableSource();
}

// The Show methods read the model instead of taking the new text from the caller, so the same code
// serves a click and a reload. The field is given both the stored text and the part to be shown.
void CPNL_AnalysisParametersCategorical::ShowTileGridSource() {
  if (!model_) return;
  const std::wstring line = model_->GetStringValue(text::XUPT_GRID_INFO, 0);
  ShowSourceField(m_LblXuptGridPath, line, BatchLinePath(line));
}
void CPNL_AnalysisParametersCategorical::ShowPointGridSource() {
  if (!model_) return;
  const std::wstring line = model_->GetStringValue(text::PUPP_GRID_INFO, 0);
  ShowSourceField(m_LblPuppGridPath, line, BatchLinePath(line));
}
void CPNL_AnalysisParametersCategorical::ShowResistanceGridSource() {
  if (!model_) return;
  const std::wstring line = model_->GetStringValue(text::XCELL_CONNECTEDNESS_RESISTANCE_GRID, 0);
  ShowSourceField(m_EdtResistanceGrid, line, BatchLinePath(line));
}
void CPNL_AnalysisParametersCategorical::ShowPointTableSource() {
  if (!model_) return;
  // The file name alone; a path stored on another system may use "\".
  const std::wstring path = model_->GetStringValue(text::PUPP_TABLE_PATH, 0);
  ShowSourceField(m_LblPuppTablePath, path, FileNameText(path));
}
void CPNL_AnalysisParametersCategorical::ShowResistanceTableSource() {
  if (!model_) return;
  const std::wstring path = model_->GetStringValue(text::XCELL_CONNECTEDNESS_RESISTANCE_TABLE, 0);
  // Here the full path serves as the shown text too, unlike the point table, which shows the file
  // name alone.
  ShowSourceField(m_EdtResistanceTable, path, path);
}

// --- reload ---

void CPNL_AnalysisParametersCategorical::UpdateFromModel(IUpdateableWND*, std::int32_t) {
  if (!model_) return;
  IModel_CAT& m = *model_;
  const std::int32_t rule = m.GetNumericIntValue(numeric::NEIGHBORHOOD_RULE, 0);
  // A rule other than 4 or 8 is shown as neither button checked.
  m_Rad4CellRule->SetValue(rule == 4);
  m_Rad8CellRule->SetValue(rule == 8);
  m_ChkSaveAutomatic->SetValue(m.IsOptionSet(option::AUTO_SAVE_RESULTS, 0));
  m_Filepickerctrl->SetPath(m.GetStringValue(text::OUTPUT_FOLDER_PATH, 0));
  ShowResolvedBase();

  // Strategies and their levels; analysis type 9 has no radio button, so it
  // shows none checked.
  ShowStrategy(m.GetAnalysisType());
  // Goes through the same pairs as WriteLevels. The uniform points cell option has no pair and
  // appears only through its strategy button.
  for (const auto& [box, id] : LevelBindings(*this)) box->SetValue(m.IsOptionSet(id, 0));
  ShowTileGridSource();
  // The two buttons get opposite values of one option, so the page shows exactly one point source.
  const bool pointGrid = m.IsOptionSet(option::PUPP_USE_GRID, 0);
  m_RadUseGridPupp->SetValue(pointGrid);
  m_RadUsePointsTablePupp->SetValue(!pointGrid);
  ShowPointGridSource();
  ShowPointTableSource();

  // Each shape is compared with the codes of the buttons, so an unknown code such as 5 checks none
  // of the three and stays in the model.
  std::int32_t shape = m.GetNumericIntValue(numeric::KERNEL_SHAPE_XMWA, 0);
  m_RadKsRoundXmwa->SetValue(shape == kRound);
  m_RadKsSquareXmwa->SetValue(shape == kSquare);
  m_RadKsHexagonXmwa->SetValue(shape == kHexagon);
  shape = m.GetNumericIntValue(numeric::KERNEL_SHAPE_PUPP, 0);
  m_RadKsRoundPupp->SetValue(shape == kRound);
  m_RadKsSquarePupp->SetValue(shape == kSquare);
  // A code other than 0 or 1 leaves both of these buttons unchecked.
  shape = m.GetNumericIntValue(numeric::KERNEL_SHAPE_RNOV, 0);
  m_RadKsRoundRnov->SetValue(shape == kRound);
  m_RadKsSquareRnov->SetValue(shape == kSquare);
  shape = m.GetNumericIntValue(numeric::KERNEL_SHAPE_RWOV, 0);
  m_RadKsRoundRwov->SetValue(shape == kRound);
  m_RadKsSquareRwov->SetValue(shape == kSquare);

  // The bounds are inclusive and cover the tile, window and sample rows. This changes the texts
  // only, including those of the radio buttons whose states were set above.
  for (int row = kTileSide; row <= kBorderRWOV; ++row)
    kRows[row].label(*this)->SetLabel(FormatText(kRows[row].reloadFormat, m.GetNumericValue(kRows[row].id, 0)));

  const std::int32_t function = m.GetNumericIntValue(numeric::UNIPOINTS_KERNEL_FUNCTION, 0);
  // Codes other than 1 and 2 are shown as position 0: a stored 7 appears as Gaussian. The model
  // keeps its 7 until the user picks an entry.
  m_DropUniformPointsKernelShape->SetSelection(function == 1 || function == 2 ? function : 0);
  // Here any code but 0 is shown as position 1.
  m_DropUniformPointsKernelType->SetSelection(m.GetNumericIntValue(numeric::UNIPOINTS_KERNEL_TYPE, 0) == 0 ? 0 : 1);
  // Preset to false, and again before the second call, so that a call that leaves the flag alone
  // shows an unchecked button and not the answer of the call before it.
  bool flag = false;
  m.GetOption(option::xUSE_RESISTANCE_TABLE, flag);
  m_RadResistanceTable->SetValue(flag);
  flag = false;
  m.GetOption(option::xUSE_RESISTANCE_GRID, flag);
  m_RadResistanceGrid->SetValue(flag);

  // The three rows of the cell-based box; together with the loop above they cover the whole table.
  for (int row = kBandwidth; row <= kCellDistance; ++row)
    kRows[row].label(*this)->SetLabel(FormatText(kRows[row].reloadFormat, m.GetNumericValue(kRows[row].id, 0)));
  const std::int32_t intensity = m.GetNumericIntValue(numeric::UNIPOINTS_INTENSITY_TYPE, 0);
  // An intensity type other than 1 or 2 checks neither button.
  m_RadUniformSamplingIntensityPercent->SetValue(intensity == kPercentage);
  m_RadUniformSamplingIntensityCount->SetValue(intensity == kDistance);
  ShowResistanceGridSource();
  ShowResistanceTableSource();
  Update();
}

}  // namespace plx
