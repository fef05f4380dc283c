// The "Analysis parameters" page driven through its controls: the general
// options, the eight strategy radio buttons and the level check boxes (the
// model's writes recorded in order), the reload from the model, the 21
// numeric editors with their titles, pre-filled texts, accepted and refused
// texts, the kernel shapes and choices, the sampling intensity and the
// point, tile and resistance sources.

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filepicker.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "SettingsTestSupport.h"
#include "core/IIO_Services.h"
#include "core/ISession.h"
#include "core/IInputPallette.h"
#include "core/IModel_CAT.h"
#include "plx_gui/CDLG_SelectInputLayer.h"
#include "plx_gui/CPLX_NotebookOptionsCategorical.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "plx_gui/CPNL_AnalysisParametersCategorical.h"
#include "model/PlxIds.h"
#include "model/SettingDeclaration.h"
#include "support/FakeModel.h"
#include "support/Settle.h"

using namespace guitest;
using namespace settingstest;
namespace option = plx::option;
namespace numeric = plx::numeric;
namespace text = plx::text;

namespace {

// The page's controls, looked up on the page itself: other pages (the cell
// metrics page) use some of its window names as well.
template <typename Control>
Control* OnPage(const char* name) {
  // The search starts at the page window, which is itself looked up on each call, so a control of
  // the same name on another page is not picked up by mistake.
  return Find<Control>(name, Find<wxWindow>("ID_CPNL_ANALYSIS_PARAMETERS_CATEGORICAL"));
}

// A model that records every write, in order, as "type 3", "option 50020=1",
// "numeric 30016=1" or "text 60009=...".
class RecordingModel : public plxtest::FakeModel {
 public:
  // Tests clear this just before an action and compare the whole vector afterwards, so a missing,
  // extra or misplaced write fails as surely as a wrong value.
  std::vector<std::string> writes;
  // The only store behind PutString and GetStringValue in this class; neither of them goes on to
  // FakeModel.
  std::map<std::int32_t, std::wstring> texts;

  // Records first, then forwards to FakeModel, so the model still holds real state that a reload
  // or a getter can read back. SetOption and the two numeric setters follow the same pattern.
  int SetAnalysisType(std::int32_t type) override {
    writes.push_back("type " + std::to_string(type));
    return FakeModel::SetAnalysisType(type);
  }
  int SetOption(std::int32_t id, bool value) override {
    writes.push_back("option " + std::to_string(id) + "=" + (value ? "1" : "0"));
    return FakeModel::SetOption(id, value);
  }
  // Shares the "numeric id=value" form with SetNumeric, so a log entry does not tell which of the
  // two setters was called for a whole value: 1 and 1.0 both read "numeric 30016=1".
  int SetNumericInt(std::int32_t id, std::int32_t value) override {
    writes.push_back("numeric " + std::to_string(id) + "=" + std::to_string(value));
    return FakeModel::SetNumericInt(id, value);
  }
  int SetNumeric(std::int32_t id, double value) override {
    char buffer[64];
    // %g drops trailing zeros and keeps six significant digits: 12.25 is logged as "numeric
    // ...=12.25" and 20.0 as "numeric ...=20". Values needing more digits are rounded in the log,
    // though the model gets them whole.
    std::snprintf(buffer, sizeof buffer, "numeric %d=%g", id, value);
    writes.push_back(buffer);
    return FakeModel::SetNumeric(id, value);
  }
  // Unlike the setters above, this does not forward to FakeModel; the text is kept in texts alone,
  // and GetStringValue has to be overridden with it to return what was put.
  void PutString(std::int32_t id, const std::wstring& value) override {
    writes.push_back("text " + std::to_string(id) + "=" + wxString(value).utf8_string());
    texts[id] = value;
  }
  // The second argument is ignored. An id never written gives an empty string, because operator[]
  // inserts an empty entry for it.
  std::wstring GetStringValue(std::int32_t id, std::int32_t) override { return texts[id]; }
};

// The last entry is named like a check box but is looked up and driven as a radio button with the
// others. CheckedStrategies returns names in this order.
const char* const kStrategies[] = {
    "ID_RAD_SAMPLING_NONE",
    "ID_RAD_SAMPLING_EXHAUSTIVE_USER_PROVIDED_TILES",
    "ID_RAD_SAMPLING_EXHAUSTIVE_UNIFORM",
    "ID_RAD_SAMPLING_EXHAUSTIVE_MOVING_WINDOW",
    "ID_RAD_SAMPLING_PARTIAL_USER_PROVIDED_POINTS",
    "ID_RAD_PARTIAL_SAMPLING_RANDOM_POINTS_WITHOUT_OVERLAP",
    "ID_RAD_PARTIAL_SAMPLING_RANDOM_POINTS_WITH_OVERLAP",
    "ID_CHK_CELL_METRICS_UNIFORM_POINTS",
};

// The strategy radio buttons that show a check.
std::vector<std::string> CheckedStrategies() {
  // Returns every checked name and not just the first one, so comparing with a one-element vector
  // proves both that the wanted button is on and that the other seven are off. Nothing checked
  // gives an empty vector.
  std::vector<std::string> checked;
  for (const char* name : kStrategies)
    if (OnPage<wxRadioButton>(name)->GetValue()) checked.push_back(name);
  return checked;
}

// The level boxes with their options, in the order the page writes them.
const std::pair<const char*, std::int32_t> kLevels[] = {
    {"ID_CHK_CELL_METRICS_NSTD", 50019},      {"ID_CHK_PATCH_METRICS_NSTD", 50020},
    {"ID_CHEK_CLASS_METRICS_NSTD", 50021},    {"ID_CHK_LANDSCAPE_METRICS_NSTD", 50022},
    {"ID_CHK_GENERATE_PATCH_ID_FILE", 50018}, {"ID_CHK_CELL_METRICS_XUPT", 50023},
    {"ID_CHK_PATCH_METRICS_XUPT", 50024},     {"ID_CHEK_CLASS_METRICS_XUPT", 50025},
    {"ID_CHK_LANDSCAPE_METRICS_XUPT", 50026}, {"ID_CHK_CELL_METRICS_XUNI", 50027},
    {"ID_CHK_PATCH_METRICS_XUNI", 50028},     {"ID_CHEK_CLASS_METRICS_XUNI", 50029},
    {"ID_CHK_LANDSCAPE_METRICS_XUNI", 50030}, {"ID_CHEK_CLASS_METRICS_XMWA", 50032},
    {"ID_CHK_LANDSCAPE_METRICS_XMWA", 50034}, {"ID_CHK_CELL_METRICS_PUPP", 50033},
    {"ID_CHK_PATCH_METRICS_PUPP", 50035},     {"ID_CHEK_CLASS_METRICS_PUPP", 50036},
    {"ID_CHK_LANDSCAPE_METRICS_PUPP", 50037}, {"ID_CHK_CELL_METRICS_RNOV", 50038},
    {"ID_CHK_PATCH_METRICS_RNOV", 50039},     {"ID_CHEK_CLASS_METRICS_RNOV", 50040},
    {"ID_CHK_LANDSCAPE_METRICS_RNOV", 50041}, {"ID_CHK_CELL_METRICS_RWOV", 50042},
    {"ID_CHK_PATCH_METRICS_RWOV", 50043},     {"ID_CHEK_CLASS_METRICS_RWOV", 50044},
    {"ID_CHK_LANDSCAPE_METRICS_RWOV", 50045},
};

// The fixture of all the tests below. A test either works on the model the base fixture provides,
// through Model(), or calls Recording() first to put a logging model under the page and then uses
// the reference it gets back.
class AnalysisParameters : public SettingsTest {
 protected:
  // The base set-up has to run first, since the view it provides is used right after. The notebook
  // is then turned to page 1 and left to settle before a test looks up or clicks a control there.
  void SetUp() override {
    SettingsTest::SetUp();
    View()->GetOptionsNotebook()->SetSelection(1);
    Settle();
  }
  // Puts a recording model under the page and reloads it.
  RecordingModel& Recording() {
    // The fixture keeps a shared pointer to the model, so the reference returned below stays valid
    // for the rest of the test, as long as Recording() is not called again.
    recording = std::make_shared<RecordingModel>();
    // The order matters: the page gets the new model, is reloaded so that its controls show that
    // model's values, and only then is the log emptied, so that a test starts from an empty list.
    Parameters()->SetModel(recording);
    Parameters()->UpdateFromModel(nullptr, plx::UPDATE_HINT_ALL);
    recording->writes.clear();
    return *recording;
  }
  // Passes the "all" hint with no sender, which makes the page read the model again. Tests that
  // change the model behind the page's back must call this before looking at the controls.
  void Reload() { Parameters()->UpdateFromModel(nullptr, plx::UPDATE_HINT_ALL); }
  wxString Log() const { return View()->GetActivityLog()->GetValue(); }

  // Null until Recording() is called; the tests that use Model() throughout never touch it.
  std::shared_ptr<RecordingModel> recording;
};

// Drives the general options one by one and reads each result back from the model. The 4 cell rule
// is chosen before the 8 cell rule, so the second choice has to replace a value the page itself
// wrote.
TEST_F(AnalysisParameters, GeneralOptionsWriteTheirParameters) {
  Choose(OnPage<wxRadioButton>("ID_RAD_4_CELL_RULE"));
  EXPECT_EQ(4, Model().GetNumericIntValue(numeric::NEIGHBORHOOD_RULE, 0));
  EXPECT_TRUE(Modified());
  Choose(OnPage<wxRadioButton>("ID_RAD_8_CELL_RULE"));
  EXPECT_EQ(8, Model().GetNumericIntValue(numeric::NEIGHBORHOOD_RULE, 0));
  // The model holds one number for both buttons, so the page must not leave the first one checked
  // after the second is chosen.
  EXPECT_FALSE(OnPage<wxRadioButton>("ID_RAD_4_CELL_RULE")->GetValue());

  // A single toggle must end in a set option, so the box is expected to start unchecked.
  Toggle(OnPage<wxCheckBox>("ID_CHK_SAVE_AUTOMATIC"));
  EXPECT_TRUE(Model().IsOptionSet(option::AUTO_SAVE_RESULTS, 0));
  // Every edit of the output path is stored as it is, existing or not.
  for (const wxString path : {"/no/such/folder/run", "/no/such/folder/run2.txt", ""}) {
    // The empty path comes last, after two others were stored, so clearing the field has to
    // overwrite a text that is really there.
    Pick(OnPage<wxFilePickerCtrl>("ID_FILEPICKERCTRL"), path);
    EXPECT_EQ(path.ToStdWstring(), Model().GetStringValue(text::OUTPUT_FOLDER_PATH, 0));
  }
}

// Chooses the strategies one after another on the same page, so each step also has to uncheck the
// one before it. The order of the cases counts: the uniform points case switches an option on, and
// the case after it shows that going back to no sampling leaves it on.
TEST_F(AnalysisParameters, EachStrategySetsItsTypeAndClearsTheOthers) {
  RecordingModel& model = Recording();
  const struct {
    const char* radio;
    // The complete list of writes expected from one click. For the uniform points strategy the
    // type comes first and the option second; the other seven write just their type.
    std::vector<std::string> writes;
  } cases[] = {
      {"ID_RAD_SAMPLING_EXHAUSTIVE_USER_PROVIDED_TILES", {"type 3"}},
      {"ID_RAD_SAMPLING_EXHAUSTIVE_UNIFORM", {"type 4"}},
      {"ID_RAD_SAMPLING_EXHAUSTIVE_MOVING_WINDOW", {"type 2"}},
      {"ID_RAD_SAMPLING_PARTIAL_USER_PROVIDED_POINTS", {"type 5"}},
      {"ID_RAD_PARTIAL_SAMPLING_RANDOM_POINTS_WITHOUT_OVERLAP", {"type 7"}},
      {"ID_RAD_PARTIAL_SAMPLING_RANDOM_POINTS_WITH_OVERLAP", {"type 6"}},
      {"ID_CHK_CELL_METRICS_UNIFORM_POINTS", {"type 8", "option 50053=1"}},
      // The cell level stays switched on: nothing on this page clears it.
      {"ID_RAD_SAMPLING_NONE", {"type 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radio);
    model.writes.clear();
    Choose(OnPage<wxRadioButton>(c.radio));
    // Comparing whole vectors also catches a stray write, for instance if unchecking the previous
    // button wrote something of its own.
    EXPECT_EQ(c.writes, model.writes);
    EXPECT_EQ(std::vector<std::string>{c.radio}, CheckedStrategies());
  }
  EXPECT_TRUE(model.IsOptionSet(option::DO_UNIK_CELL_LEVEL_STATS, 0));
}

// Toggles the boxes one at a time without resetting them, so the set of checked boxes grows with
// each round. A change to one box must make the page write all 27 level options again, not just
// its own.
TEST_F(AnalysisParameters, AnyLevelBoxWritesAllLevelsInOrderAndLeavesTheType) {
  RecordingModel& model = Recording();
  // Makes the analysis type 1, which the last check of the loop expects to find unchanged after
  // each toggle.
  Choose(OnPage<wxRadioButton>("ID_RAD_SAMPLING_NONE"));
  for (const auto& [name, id] : kLevels) {
    SCOPED_TRACE(name);
    model.writes.clear();
    Toggle(OnPage<wxCheckBox>(name));
    // Built after the toggle from what the boxes show at that moment. In the second round this
    // gives "option 50019=1", "option 50020=1" and 0 for the rest. The order is that of kLevels,
    // which is not ascending: 50018 follows 50022, and 50034 precedes 50033.
    std::vector<std::string> expected;
    for (const auto& [other, otherId] : kLevels)
      expected.push_back("option " + std::to_string(otherId) + "=" + (OnPage<wxCheckBox>(other)->GetValue() ? "1" : "0"));
    EXPECT_EQ(expected, model.writes);
    // Each box is toggled once as its own round comes, so it must have been unchecked until then.
    // This ties the name in kLevels to its id, which the comparison above alone would not do for a
    // box that stayed off.
    EXPECT_TRUE(model.IsOptionSet(id, 0));
    EXPECT_EQ(1, model.GetAnalysisType());
  }
}

// The opposite direction to the tests above: values are put into the model and the controls are
// read. They are assigned straight to FakeModel's fields, past the recording setters, so the log
// must still be empty at the end, and an entry in it could only come from the page writing during
// a reload.
TEST_F(AnalysisParameters, ReloadShowsStrategiesLevelsAndChoicesOfTheModel) {
  RecordingModel& model = Recording();
  // Strategies by analysis type; type 9 has no radio button.
  const std::pair<int, const char*> types[] = {{1, "ID_RAD_SAMPLING_NONE"},
                                               {2, "ID_RAD_SAMPLING_EXHAUSTIVE_MOVING_WINDOW"},
                                               {3, "ID_RAD_SAMPLING_EXHAUSTIVE_USER_PROVIDED_TILES"},
                                               {4, "ID_RAD_SAMPLING_EXHAUSTIVE_UNIFORM"},
                                               {5, "ID_RAD_SAMPLING_PARTIAL_USER_PROVIDED_POINTS"},
                                               {6, "ID_RAD_PARTIAL_SAMPLING_RANDOM_POINTS_WITH_OVERLAP"},
                                               {7, "ID_RAD_PARTIAL_SAMPLING_RANDOM_POINTS_WITHOUT_OVERLAP"},
                                               {8, "ID_CHK_CELL_METRICS_UNIFORM_POINTS"},
                                               {9, nullptr}};
  for (const auto& [type, radio] : types) {
    model.analysisType = type;
    Reload();
    // Type 9 runs right after type 8, so the expected empty vector also proves that a reload
    // unchecks the button left over from the type before.
    EXPECT_EQ(radio ? std::vector<std::string>{radio} : std::vector<std::string>{}, CheckedStrategies()) << type;
  }
  for (const auto& [name, id] : kLevels) {
    // The remainder gives a mix of set and clear boxes: 50019 and 50022 are divisible by 3 and
    // show checked, 50020 and 50021 are not and stay clear. A box wired to a neighbouring id would
    // then often show the wrong state.
    model.options[id] = (id % 3 == 0);
    Reload();
    EXPECT_EQ(id % 3 == 0, OnPage<wxCheckBox>(name)->GetValue()) << name;
  }

  // Radio pairs and groups: the model's value and what shows checked.
  const struct {
    std::int32_t id;
    // The numeric code stored in the model. Some rows use a code that none of the listed buttons
    // stands for, such as 6 for the cell rule, and expect both to be clear.
    double value;
    std::vector<std::string> radios;  // those of the group
    // Parallel to radios: entry i is the state expected of button i, so both vectors must have the
    // same length.
    std::vector<bool> checked;
  } groups[] = {
      {numeric::NEIGHBORHOOD_RULE, 4, {"ID_RAD_4_CELL_RULE", "ID_RAD_8_CELL_RULE"}, {true, false}},
      {numeric::NEIGHBORHOOD_RULE, 8, {"ID_RAD_4_CELL_RULE", "ID_RAD_8_CELL_RULE"}, {false, true}},
      {numeric::NEIGHBORHOOD_RULE, 6, {"ID_RAD_4_CELL_RULE", "ID_RAD_8_CELL_RULE"}, {false, false}},
      {numeric::KERNEL_SHAPE_XMWA, 0, {"ID_RAD_KS_ROUND_XMWA", "ID_RAD_KS_SQUARE_XMWA"}, {false, true}},
      {numeric::KERNEL_SHAPE_XMWA, 1, {"ID_RAD_KS_ROUND_XMWA", "ID_RAD_KS_SQUARE_XMWA"}, {true, false}},
      {numeric::KERNEL_SHAPE_XMWA, 2, {"ID_RAD_KS_ROUND_XMWA", "ID_RAD_KS_SQUARE_XMWA"}, {false, false}},
      {numeric::KERNEL_SHAPE_PUPP, 1, {"ID_RAD_KS_ROUND_PUPP", "ID_RAD_KS_SQUARE_PUPP"}, {true, false}},
      {numeric::KERNEL_SHAPE_PUPP, 2, {"ID_RAD_KS_ROUND_PUPP", "ID_RAD_KS_SQUARE_PUPP"}, {false, false}},
      {numeric::KERNEL_SHAPE_RNOV, 0, {"ID_RAD_KS_ROUND_RNOV", "ID_RAD_KS_SQUARE_RNOV"}, {false, true}},
      {numeric::KERNEL_SHAPE_RWOV, 1, {"ID_RAD_KS_ROUND_RWOV", "ID_RAD_KS_SQUARE_RWOV"}, {true, false}},
      {numeric::UNIPOINTS_INTENSITY_TYPE, 1,
       {"ID_RAD_UNIFORM_SAMPLING_INTENSITY_PERCENT", "ID_RAD_UNIFORM_SAMPLING_INTENSITY_COUNT"}, {true, false}},
      {numeric::UNIPOINTS_INTENSITY_TYPE, 2,
       {"ID_RAD_UNIFORM_SAMPLING_INTENSITY_PERCENT", "ID_RAD_UNIFORM_SAMPLING_INTENSITY_COUNT"}, {false, true}},
      {numeric::UNIPOINTS_INTENSITY_TYPE, 0,
       {"ID_RAD_UNIFORM_SAMPLING_INTENSITY_PERCENT", "ID_RAD_UNIFORM_SAMPLING_INTENSITY_COUNT"}, {false, false}},
  };
  for (const auto& g : groups) {
    SCOPED_TRACE(testing::Message() << g.id << "=" << g.value);
    // Values stay in the model from row to row, so rows of one id build on each other: the cell
    // rule 6 comes after 8 and must clear the button that 8 had checked. Shape 2 for XMWA likewise
    // follows shape 1.
    model.numerics[g.id] = g.value;
    Reload();
    for (size_t i = 0; i < g.radios.size(); ++i)
      EXPECT_EQ(g.checked[i], OnPage<wxRadioButton>(g.radios[i].c_str())->GetValue()) << g.radios[i];
  }

  // Options shown by radio pairs: the point source and the resistance.
  const struct {
    // The options put into the model before one reload. The point source rests on a single flag,
    // the resistance source on two, which is why this is a map.
    std::map<std::int32_t, bool> options;
    const char* first;
    const char* second;
    bool firstChecked, secondChecked;
  } pairs[] = {
      {{{option::PUPP_USE_GRID, true}}, "ID_RAD_USE_GRID_PUPP", "ID_RAD_USE_POINTS_TABLE_PUPP", true, false},
      {{{option::PUPP_USE_GRID, false}}, "ID_RAD_USE_GRID_PUPP", "ID_RAD_USE_POINTS_TABLE_PUPP", false, true},
      {{{option::xUSE_RESISTANCE_TABLE, true}, {option::xUSE_RESISTANCE_GRID, false}},
       "ID_RAD_RESISTANCE_TABLE", "ID_RAD_RESISTANCE_GRID", true, false},
      {{{option::xUSE_RESISTANCE_TABLE, false}, {option::xUSE_RESISTANCE_GRID, true}},
       "ID_RAD_RESISTANCE_TABLE", "ID_RAD_RESISTANCE_GRID", false, true},
      // Both set: the grid, set last, is the one that shows.
      {{{option::xUSE_RESISTANCE_TABLE, true}, {option::xUSE_RESISTANCE_GRID, true}},
       "ID_RAD_RESISTANCE_TABLE", "ID_RAD_RESISTANCE_GRID", false, true},
      {{{option::xUSE_RESISTANCE_TABLE, false}, {option::xUSE_RESISTANCE_GRID, false}},
       "ID_RAD_RESISTANCE_TABLE", "ID_RAD_RESISTANCE_GRID", false, false},
  };
  for (const auto& p : pairs) {
    // All flags of the row are set before the reload, since the page judges the two resistance
    // flags together; a reload between them would show a state the row does not describe.
    for (const auto& [id, value] : p.options) model.options[id] = value;
    Reload();
    EXPECT_EQ(p.firstChecked, OnPage<wxRadioButton>(p.first)->GetValue()) << p.first;
    EXPECT_EQ(p.secondChecked, OnPage<wxRadioButton>(p.second)->GetValue()) << p.second;
  }

  // The kernel choices: unknown codes show the first or the last item.
  const struct {
    std::int32_t id;
    // Codes past the list are included. Function 3 follows 2, so the shown item has to move from
    // "Exponential" back to "Gaussian", while type 7 is expected to show the last item,
    // "Resistant".
    double value;
    const char* choice;
    const char* shown;
  } choices[] = {{numeric::UNIPOINTS_KERNEL_FUNCTION, 0, "ID_DROP_UNIFORM_POINTS_KERNEL_SHAPE", "Gaussian"},
                 {numeric::UNIPOINTS_KERNEL_FUNCTION, 1, "ID_DROP_UNIFORM_POINTS_KERNEL_SHAPE", "Linear"},
                 {numeric::UNIPOINTS_KERNEL_FUNCTION, 2, "ID_DROP_UNIFORM_POINTS_KERNEL_SHAPE", "Exponential"},
                 {numeric::UNIPOINTS_KERNEL_FUNCTION, 3, "ID_DROP_UNIFORM_POINTS_KERNEL_SHAPE", "Gaussian"},
                 {numeric::UNIPOINTS_KERNEL_TYPE, 0, "ID_DROP_UNIFORM_POINTS_KERNEL_TYPE", "Standard"},
                 {numeric::UNIPOINTS_KERNEL_TYPE, 1, "ID_DROP_UNIFORM_POINTS_KERNEL_TYPE", "Resistant"},
                 {numeric::UNIPOINTS_KERNEL_TYPE, 7, "ID_DROP_UNIFORM_POINTS_KERNEL_TYPE", "Resistant"}};
  for (const auto& c : choices) {
    model.numerics[c.id] = c.value;
    Reload();
    EXPECT_EQ(c.shown, OnPage<wxChoice>(c.choice)->GetStringSelection()) << c.value;
  }
  // A reload writes nothing.
  EXPECT_TRUE(model.writes.empty());
}

// One numeric row: its "..." button, parameter, the editor's title, the
// label, its text for the value 12.25 after an edit, and the error text.
struct NumericRow {
  // Also serves as the key by which a later test finds its row, so each button name may appear
  // just once in kNumericRows.
  const char* button;
  std::int32_t id;
  const char* title;
  // Names either a plain label or a radio button, as the value may be shown in the caption of
  // either. Code that walks all rows must therefore look it up as a wxWindow.
  const char* label;
  // The sample texts must contain "12.25", or "Generate 12 " for a count, literally: the reload
  // check makes its expected text by replacing just these parts.
  const char* edited;
  // The whole message when the typed text is no number; when a number breaks the setting's rule,
  // it is the first paragraph and the reason follows after an empty line.
  const char* error;
};

// These texts are shared by the rows of several strategies, so a change of wording in one editor
// has to be matched by the others that use the same constant.
const char kBorderError[] = "Wrong entry for border percentage: please try again";
const char kRadiusError[] = "Wrong entry for circle radius: please try again";
const char kSideError[] = "Wrong entry for square side size: please try again";
const char kHexagonError[] = "Wrong entry for hexagon radius: please try again";
const char kCountError[] = "Wrong entry for sample count: please try again";
const char kBorderTitle[] = "Changing acceptable background percent";

// One test takes its radius row by position, kNumericRows[2], so a row put in before that one must
// be accompanied by a change there. Other tests walk the table or search it by button name.
const NumericRow kNumericRows[] = {
    {"ID_BTN_XUNI_SIDE_LENGTH", numeric::TILE_SIZE_XUNI, "Changing tile side length", "ID_LBL_XUNI_SIDE_LENGTH",
     "Use a side length of 12.25 meters.", "Wrong entry for tile side: please try again"},
    {"ID_BTN_XUNI_MAX_BORDER", numeric::BORDER_PERCENT_XUNI, kBorderTitle, "ID_LBL_XUNI_MAX_BORDER",
     "Accept tiles with a maximum 12.25% of border / nodata.", kBorderError},
    {"ID_BTN_KS_ROUND_XMWA", numeric::KERNEL_CIRCLE_RADIUS_XMWA, "Changing circle radius", "ID_RAD_KS_ROUND_XMWA",
     "Round with a radius of 12.25 meters.", kRadiusError},
    {"ID_BTN_KS_SQUARE_XMWA", numeric::KERNEL_SQUARE_SIDE_XMWA, "Changing square side size", "ID_RAD_KS_SQUARE_XMWA",
     "Square with a side length of 12.25 meters.", kSideError},
    {"ID_BTN_HEXAGON_RADIUS_CHANGE", numeric::KERNEL_HEXAGON_RADIUS_XMWA, "Changing hexagon radius",
     "ID_RAD_KS_HEXAGON_XMWA", "Hexagon with a radius of 12.25 meters.", kHexagonError},
    {"ID_BTN_XMWA_MAX_BORDER", numeric::BORDER_PERCENT_XMWA, kBorderTitle, "ID_LBL_XMWA_MAX_BORDER",
     "Accept windows with a maximum 12.25% of border / nodata.", kBorderError},
    {"ID_BTN_KS_ROUND_PUPP", numeric::KERNEL_CIRCLE_RADIUS_PUPP, "Changing circle radius", "ID_RAD_KS_ROUND_PUPP",
     "Round with a radius of 12.25 meters.", kRadiusError},
    {"ID_BTN_KS_SQUARE_PUPP", numeric::KERNEL_SQUARE_SIDE_PUPP, "Changing square side size", "ID_RAD_KS_SQUARE_PUPP",
     "Square with a side length of 12.25 meters.", kSideError},
    {"ID_BTN_HEXAGON_RADIUS_CHANGE_PUPP", numeric::KERNEL_HEXAGON_RADIUS_PUPP, "Changing hexagon radius",
     "ID_RAD_KS_HEXAGON_PUPP", "Hexagon with a radius of 12.25 meters.", kHexagonError},
    {"ID_BTN_MAX_BORDER_PUPP", numeric::BORDER_PERCENT_PUPP, kBorderTitle, "ID_LBL_MAX_BORDER_PUPP",
     "Accept tiles with a maximum 12.25% of border / nodata.", kBorderError},
    {"ID_BTN_KS_ROUND_RNOV", numeric::KERNEL_CIRCLE_RADIUS_RNOV, "Changing circle radius", "ID_RAD_KS_ROUND_RNOV",
     "Round with a radius of 12.25 meters.", kRadiusError},
    {"ID_BTN_KS_SQUARE_RNOV", numeric::KERNEL_SQUARE_SIDE_RNOV, "Changing square side size", "ID_RAD_KS_SQUARE_RNOV",
     "Square with a side length of 12.25 meters.", kSideError},
    {"ID_BTN_SAMPLE_COUNT_RNOV", numeric::SAMPLE_COUNT_RNOV, "Changing sample count", "ID_LBL_SAMPLE_COUNT_RNOV",
     "Generate 12 samples.", kCountError},
    {"ID_BTN_RNOV_MAX_BORDER", numeric::BORDER_PERCENT_RNOV, kBorderTitle, "ID_LBL_RNOV_MAX_BORDER",
     "Accept windows with a maximum 12.25% of border / nodata.", kBorderError},
    {"ID_BTN_KS_ROUND_RWOV", numeric::KERNEL_CIRCLE_RADIUS_RWOV, "Changing circle radius", "ID_RAD_KS_ROUND_RWOV",
     "Round with a radius of 12.25 meters.", kRadiusError},
    {"ID_BTN_KS_SQUARE_RWOV", numeric::KERNEL_SQUARE_SIDE_RWOV, "Changing square side size", "ID_RAD_KS_SQUARE_RWOV",
     "Square with a side length of 12.25 meters.", kSideError},
    {"ID_BTN_SAMPLE_COUNT_RWOV", numeric::SAMPLE_COUNT_RWOV, "Changing sample count", "ID_LBL_SAMPLE_COUNT_RWOV",
     "Generate 12 samples.", kCountError},
    {"ID_BTN_RWOV_MAX_BORDER", numeric::BORDER_PERCENT_RWOV, kBorderTitle, "ID_LBL_RWOV_MAX_BORDER",
     "Accept windows with a maximum 12.25% of border / nodata.", kBorderError},
    {"ID_BTN_UNIFORM_SAMPLE_BANDWIDTH", numeric::UNIPOINTS_BANDWIDTH, "Changing bandwidth",
     "wxID_UNIFORM_POINTS_BANDWIDTH", "Use a kernel radius of 12.25 meters.",
     "Wrong entry for bandwidth: please try again"},
    {"ID_BTN_UNIFORM_SAMPLING_INTENSITY_PERCENT", numeric::UNIPOINTS_PERCENTAGE, "Changing percentage of landscape",
     "ID_RAD_UNIFORM_SAMPLING_INTENSITY_PERCENT", "Sample 12.25% of landscape.",
     "Wrong entry for percentage: please try again"},
    {"ID_BTN_UNIFORM_SAMPLING_INTENSITY_COUNT", numeric::UNIPOINTS_CELL_DISTANCE, "Changing sampling distance",
     "ID_RAD_UNIFORM_SAMPLING_INTENSITY_COUNT", "Sample cells every 12.25 meters.",
     "Wrong entry for distance: please try again"},
};

// Runs each row through three rounds of the same editor: accept the text as it is shown, enter an
// empty text, enter a new value. Only the third may change the model, the label or the modified
// state.
TEST_F(AnalysisParameters, EveryNumericEditorTitlesPrefillsWritesAndRefuses) {
  for (const NumericRow& row : kNumericRows) {
    SCOPED_TRACE(row.button);
    auto* label = OnPage<wxWindow>(row.label);
    ASSERT_NE(nullptr, label);
    // 100.004 shows as "100.00", so the shown text and the stored number differ. If accepting the
    // untouched text parsed it and wrote it back, the value would become 100 and the check after
    // the first click would fail.
    Model().PutNumeric(row.id, 100.004);
    Reload();
    const wxString reloaded = label->GetLabel();
    // The reload shows the value with the row's format, the distance with
    // one decimal.
    wxString expected = row.edited;
    // The expected label is made from the edited one: "Use a side length of 12.25 meters." becomes
    // "Use a side length of 100.00 meters.", and the distance becomes "Sample cells every 100.0
    // meters.". A row without "12.25" in its text is left as it is.
    expected.Replace("12.25", row.id == numeric::UNIPOINTS_CELL_DISTANCE ? "100.0" : "100.00");
    // Acts on the two sample count rows alone: "Generate 12 samples." becomes "Generate 100
    // samples.", as a count is shown without decimals even though 100.004 is stored.
    expected.Replace("Generate 12 ", "Generate 100 ");
    EXPECT_EQ(expected, reloaded);
    // The modified state is cleared after the set-up, so what is found later comes from the editor
    // itself.
    Unmodify();
    // Untouched, the shown text keeps the exact value; then a refused text;
    // then 12.25, or 12 for a count, which is whole.
    const plx::SettingDeclaration* setting = plx::FindSetting(row.id);
    // Null checks come first because the lookup may find no setting, and a setting may have no
    // rule; both cases count as not whole.
    const bool whole = setting && setting->rule && setting->rule->whole;
    // One entry for each dialog to come, in order. The third member is the text to type and the
    // fourth says whether the dialog is accepted; title and shown text are left empty here and
    // compared further down with what the dialog displayed.
    answers.answers = {{"", "", "100.00", true}, {"", "", "", true}, {"", "", whole ? "12" : "12.25", true}};
    // The index of the next answer to give. It must go back to 0 whenever the list is replaced, or
    // the new answers would be skipped.
    answers.next = 0;
    answers.boxes.clear();
    Click(OnPage<wxButton>(row.button));
    // An exact comparison is right here: the stored number must not have been touched at all, not
    // merely be close.
    EXPECT_EQ(100.004, Model().GetNumericValue(row.id, 0));
    EXPECT_EQ(reloaded, label->GetLabel());
    Click(OnPage<wxButton>(row.button));
    EXPECT_EQ(100.004, Model().GetNumericValue(row.id, 0));
    // An assertion that ends the test, because the next lines read the first box. The first click
    // must not have raised one, so the single box belongs to the empty text.
    ASSERT_EQ(1u, answers.boxes.size());
    // The error text stands alone here. An empty text is no number, so there is no value for a
    // rule to judge and no reason is added.
    EXPECT_EQ(row.error, answers.boxes[0].message);
    EXPECT_EQ("Message", answers.boxes[0].title);
    EXPECT_FALSE(Modified());
    Click(OnPage<wxButton>(row.button));
    // All three answers were used, so each click opened exactly one value dialog.
    ASSERT_EQ(3u, answers.next);
    for (const ValueDialog& shown : answers.answers) {
      EXPECT_EQ(row.title, shown.title);
      // The editor starts with two decimals in each row, also for the counts, whose label has
      // none, and for the distance, whose label has one after a reload. The second and third
      // dialogs show the old value as well, since nothing had been written by then.
      EXPECT_EQ("100.00", shown.shown);
    }
    // 12.25 is exact in binary, so the typed text and the literal give the same double and can be
    // compared without a tolerance.
    EXPECT_EQ(whole ? 12 : 12.25, Model().GetNumericValue(row.id, 0));
    EXPECT_EQ(row.edited, label->GetLabel());
    EXPECT_NE(reloaded, label->GetLabel());
    EXPECT_TRUE(Modified());
  }
}

TEST_F(AnalysisParameters, TypedTextsAreWrittenAsNumbersOrRefused) {
  // The circle radius of XMWA. Its label is a radio button, and its rule asks for 1 or more.
  const NumericRow& radius = kNumericRows[2];
  auto* label = OnPage<wxRadioButton>(radius.label);
  const struct {
    const char* typed;
    // 100 stands for "nothing written", so no accepted text in the table may be a new value of
    // 100; the modified check below relies on this.
    double stored;  // after the edit; the row starts at 100
    const char* label;
    bool box;
  } cases[] = {
      {"-5", 100, "sentinel", true},  // below the radius's range: refused at entry
      {"0.5", 100, "sentinel", true},
      {"+7", 7, "Round with a radius of 7.00 meters.", false},
      {"2e1", 20, "Round with a radius of 20.00 meters.", false},
      {"1,5", 100, "sentinel", true},  // a comma passes the field's filter but is no number
      {"-", 100, "sentinel", true},
      {"1e999", 100, "sentinel", true},
      {"100", 100, "sentinel", false},  // the stored number: nothing written, the label untouched
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Model().PutNumeric(radius.id, 100);
    // A text the page would not make itself. If it is still there after the click, the label was
    // not rewritten, which a comparison with the normal text for 100 could not show.
    label->SetLabel("sentinel");
    Unmodify();
    answers.answers = {{"", "", c.typed, true}};
    answers.next = 0;
    answers.boxes.clear();
    Click(OnPage<wxButton>(radius.button));
    // "2e1" is read as 20 and "+7" as 7, so signs and exponents are accepted. "1e999" is beyond
    // the range of a double and has to be refused rather than stored as infinity.
    EXPECT_EQ(c.stored, Model().GetNumericValue(radius.id, 0));
    EXPECT_EQ(c.label, label->GetLabel());
    // The last case tells numbers from texts: "100" differs from the shown "100.00" but is the
    // same number, so it is neither refused nor written.
    EXPECT_EQ(c.box ? 1u : 0u, answers.boxes.size());
    EXPECT_EQ(c.stored != 100, Modified());
  }
  // Cancel writes nothing either.
  answers.answers = {{"", "", "55", false}};
  // 55 is within the radius's range and differs from the stored 100, so nothing but the cancel,
  // the false in the answer, keeps it from being written.
  answers.next = 0;
  Click(OnPage<wxButton>(radius.button));
  EXPECT_EQ(100, Model().GetNumericValue(radius.id, 0));
}

// Every "..." editor refuses a number its setting's declared rule refuses,
// saying why under its own error text, and writes nothing; the rule is the
// one the consistency check and the engines judge the stored value by.
TEST_F(AnalysisParameters, EveryNumericEditorRefusesAtEntryWhatTheSettingsRuleRefuses) {
  const struct {
    const char* button;
    const char* typed;
    // The full sentence, with the setting's name and the number typed, so a change in the wording
    // of a rule has to be made here too.
    const char* why;  // under the row's error text; empty: written
  } cases[] = {
      {"ID_BTN_KS_ROUND_XMWA", "-10",
       "The round radius of Moving window (KERNEL_CIRCLE_RADIUS_XMWA) must be a number of 1 or more; it is -10."},
      {"ID_BTN_KS_SQUARE_RWOV", "0",
       "The square side length of Random points with overlap (KERNEL_SQUARE_SIDE_RWOV) must be a number of 1 or "
       "more; it is 0."},
      {"ID_BTN_XUNI_SIDE_LENGTH", "0.5",
       "The tile side length of Uniform tiles (TILE_SIZE_XUNI) must be a number of 1 or more; it is 0.5."},
      {"ID_BTN_SAMPLE_COUNT_RNOV", "0",
       "The sample count of Random points without overlap (SAMPLE_COUNT_RNOV) must be a whole number of 1 or more; "
       "it is 0."},
      {"ID_BTN_SAMPLE_COUNT_RNOV", "2.7",
       "The sample count of Random points without overlap (SAMPLE_COUNT_RNOV) must be a whole number of 1 or more; "
       "it is 2.7."},
      {"ID_BTN_XMWA_MAX_BORDER", "150",
       "The border / nodata percentage of Moving window (BORDER_PERCENT_XMWA) must be a number from 0 to 100; it is "
       "150."},
      {"ID_BTN_UNIFORM_SAMPLE_BANDWIDTH", "0",
       "The kernel radius (bandwidth) of Cell metrics (UNIPOINTS_BANDWIDTH) must be a number above 0; it is 0."},
      {"ID_BTN_UNIFORM_SAMPLING_INTENSITY_PERCENT", "100.5",
       "The percentage of landscape sampled of Cell metrics (UNIPOINTS_PERCENTAGE) must be a number above 0 and at "
       "most 100; it is 100.5."},
      {"ID_BTN_UNIFORM_SAMPLING_INTENSITY_PERCENT", "0",
       "The percentage of landscape sampled of Cell metrics (UNIPOINTS_PERCENTAGE) must be a number above 0 and at "
       "most 100; it is 0."},
      // A distance of no length: how many cells a positive one spans, the
      // map judges (one cell at least).
      {"ID_BTN_UNIFORM_SAMPLING_INTENSITY_COUNT", "-5",
       "The sampling distance of Cell metrics (UNIPOINTS_CELL_DISTANCE) must be a number above 0; it is -5."},
      // The edges of the rules are taken.
      {"ID_BTN_KS_ROUND_XMWA", "1", ""},
      {"ID_BTN_XMWA_MAX_BORDER", "100", ""},
      {"ID_BTN_UNIFORM_SAMPLE_BANDWIDTH", "0.01", ""},
      {"ID_BTN_UNIFORM_SAMPLING_INTENSITY_PERCENT", "0.01", ""},
      {"ID_BTN_UNIFORM_SAMPLING_INTENSITY_COUNT", "0.5", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + c.typed);
    // Each case must name a button that is in kNumericRows, as the search result is dereferenced
    // at once. The row supplies the parameter id and the error text that the case leaves out.
    const NumericRow& row =
        *std::find_if(std::begin(kNumericRows), std::end(kNumericRows),
                      [&c](const NumericRow& r) { return std::string(r.button) == c.button; });
    // 50 is allowed by the rules of all rows and is typed in none of the cases, so a refused entry
    // and a written one always leave different values.
    Model().PutNumeric(row.id, 50);
    Unmodify();
    answers.answers = {{"", "", c.typed, true}};
    answers.next = 0;
    answers.boxes.clear();
    Click(OnPage<wxButton>(row.button));
    const bool refused = *c.why != '\0';
    // Parses the same text the editor was given, so the values taken at the edges, such as 0.01,
    // can be compared exactly.
    EXPECT_EQ(refused ? 50 : std::stod(c.typed), Model().GetNumericValue(row.id, 0));
    EXPECT_EQ(!refused, Modified());
    ASSERT_EQ(refused ? 1u : 0u, answers.boxes.size());
    if (refused) {
      // An empty line parts the row's error text from the reason given by the rule.
      EXPECT_EQ(wxString(row.error) + "\n\n" + c.why, answers.boxes[0].message);
      EXPECT_EQ("Message", answers.boxes[0].title);
    }
  }
  // Every row with a rule refuses what lies below its range.
  for (const NumericRow& row : kNumericRows) {
    SCOPED_TRACE(row.button);
    Model().PutNumeric(row.id, 50);
    // -5 lies below the range of each row: the rules ask for at least 0, at least 1 or more than
    // 0.
    answers.answers = {{"", "", "-5", true}};
    answers.next = 0;
    answers.boxes.clear();
    Click(OnPage<wxButton>(row.button));
    EXPECT_EQ(50, Model().GetNumericValue(row.id, 0));
    ASSERT_EQ(1u, answers.boxes.size());
    // The wording between differs from rule to rule, so only the frame is checked: the row's error
    // text, an empty line, a sentence starting with "The " and the refused number at its end.
    EXPECT_TRUE(answers.boxes[0].message.StartsWith(wxString(row.error) + "\n\nThe "));
    EXPECT_TRUE(answers.boxes[0].message.EndsWith("; it is -5."));
  }
}

TEST_F(AnalysisParameters, SamplingDistanceShowsTwoDecimalsAfterAnEditAndOneAfterAReload) {
  answers.answers = {{"", "", "12.345", true}};
  Click(OnPage<wxButton>("ID_BTN_UNIFORM_SAMPLING_INTENSITY_COUNT"));
  auto* label = OnPage<wxRadioButton>("ID_RAD_UNIFORM_SAMPLING_INTENSITY_COUNT");
  EXPECT_EQ("Sample cells every 12.35 meters.", label->GetLabel());
  Reload();
  EXPECT_EQ("Sample cells every 12.3 meters.", label->GetLabel());
}

// The codes are 0 for square, 1 for round and 2 for hexagon; RNOV and RWOV offer just the first
// two. The intensity codes are 1 for the percentage and 2 for the distance, although the distance
// button is named COUNT.
TEST_F(AnalysisParameters, ShapeAndIntensityRadiosWriteTheirCodes) {
  RecordingModel& model = Recording();
  const struct {
    const char* radio;
    std::string write;
  } cases[] = {
      {"ID_RAD_KS_SQUARE_XMWA", "numeric 30016=0"},       {"ID_RAD_KS_ROUND_XMWA", "numeric 30016=1"},
      {"ID_RAD_KS_HEXAGON_XMWA", "numeric 30016=2"},      {"ID_RAD_KS_SQUARE_PUPP", "numeric 30039=0"},
      {"ID_RAD_KS_ROUND_PUPP", "numeric 30039=1"},        {"ID_RAD_KS_HEXAGON_PUPP", "numeric 30039=2"},
      {"ID_RAD_KS_SQUARE_RNOV", "numeric 30017=0"},       {"ID_RAD_KS_ROUND_RNOV", "numeric 30017=1"},
      {"ID_RAD_KS_SQUARE_RWOV", "numeric 30018=0"},       {"ID_RAD_KS_ROUND_RWOV", "numeric 30018=1"},
      {"ID_RAD_UNIFORM_SAMPLING_INTENSITY_COUNT", "numeric 30046=2"},
      {"ID_RAD_UNIFORM_SAMPLING_INTENSITY_PERCENT", "numeric 30046=1"},
  };
  for (const auto& c : cases) {
    model.writes.clear();
    Choose(OnPage<wxRadioButton>(c.radio));
    // Exactly one write for each click: the button that loses its check must not add one of its
    // own.
    EXPECT_EQ(std::vector<std::string>{c.write}, model.writes) << c.radio;
    EXPECT_TRUE(OnPage<wxRadioButton>(c.radio)->GetValue()) << c.radio;
  }
}

// The page stores the index of the chosen item. The test first pins the order of the items, then
// renames two of them and checks that the numbers written stay the same.
TEST_F(AnalysisParameters, KernelChoicesWriteTheirPositionWhateverTheText) {
  RecordingModel& model = Recording();
  auto* shape = OnPage<wxChoice>("ID_DROP_UNIFORM_POINTS_KERNEL_SHAPE");
  auto* type = OnPage<wxChoice>("ID_DROP_UNIFORM_POINTS_KERNEL_TYPE");
  const wxArrayString shapes = shape->GetStrings(), types = type->GetStrings();
  // The order is part of what is tested: inserting or moving an item would change the meaning of
  // the numbers already stored in models.
  EXPECT_EQ((std::vector<wxString>{"Gaussian", "Linear", "Exponential"}),
            std::vector<wxString>(shapes.begin(), shapes.end()));
  EXPECT_EQ((std::vector<wxString>{"Standard", "Resistant"}), std::vector<wxString>(types.begin(), types.end()));
  // Shown in another language, the items still mean their position.
  shape->SetString(1, "Linéaire");
  // Replacing an item's text leaves its position alone, so choosing "Normal" must still write 0,
  // and "Linéaire" 1.
  type->SetString(0, "Normal");
  const struct {
    wxChoice* choice;
    int item;
    std::string write;
  } cases[] = {{shape, 2, "numeric 30045=2"}, {shape, 1, "numeric 30045=1"}, {shape, 0, "numeric 30045=0"},
               {type, 1, "numeric 30047=1"},  {type, 0, "numeric 30047=0"}};
  for (const auto& c : cases) {
    model.writes.clear();
    // Each case picks another item than the case before it on the same control, so there is a real
    // change of selection each time.
    Select(c.choice, c.item);
    EXPECT_EQ(std::vector<std::string>{c.write}, model.writes) << c.item;
  }
}

// The source is held in two separate flags, so each button has to set its own and clear the other.
// Going to the grid and back to the table tests both directions.
TEST_F(AnalysisParameters, ResistanceRadiosLeaveExactlyOneSourceSet) {
  RecordingModel& model = Recording();
  Choose(OnPage<wxRadioButton>("ID_RAD_RESISTANCE_GRID"));
  EXPECT_FALSE(model.IsOptionSet(option::xUSE_RESISTANCE_TABLE, 0));
  EXPECT_TRUE(model.IsOptionSet(option::xUSE_RESISTANCE_GRID, 0));
  Choose(OnPage<wxRadioButton>("ID_RAD_RESISTANCE_TABLE"));
  EXPECT_TRUE(model.IsOptionSet(option::xUSE_RESISTANCE_TABLE, 0));
  EXPECT_FALSE(model.IsOptionSet(option::xUSE_RESISTANCE_GRID, 0));
  // This depends on the grid flag being cleared: with both flags set a reload shows the grid, so
  // seeing the table confirms that the pair was stored correctly.
  Reload();
  EXPECT_TRUE(OnPage<wxRadioButton>("ID_RAD_RESISTANCE_TABLE")->GetValue());
  EXPECT_FALSE(OnPage<wxRadioButton>("ID_RAD_RESISTANCE_GRID")->GetValue());
}

// Here both buttons share one option, unlike the resistance pair: 50046 is 1 for the grid and 0
// for the points table, and each click writes it once.
TEST_F(AnalysisParameters, PointSourceRadiosWriteWhetherTheGridIsUsed) {
  RecordingModel& model = Recording();
  Choose(OnPage<wxRadioButton>("ID_RAD_USE_GRID_PUPP"));
  EXPECT_EQ(std::vector<std::string>{"option 50046=1"}, model.writes);
  EXPECT_FALSE(OnPage<wxRadioButton>("ID_RAD_USE_POINTS_TABLE_PUPP")->GetValue());
  model.writes.clear();
  Choose(OnPage<wxRadioButton>("ID_RAD_USE_POINTS_TABLE_PUPP"));
  EXPECT_EQ(std::vector<std::string>{"option 50046=0"}, model.writes);
  EXPECT_FALSE(OnPage<wxRadioButton>("ID_RAD_USE_GRID_PUPP")->GetValue());
}

// Sends each of the three grid buttons through the layer dialog, accepted and then cancelled. The
// model gets the whole batch line, the field shows only its path, and the tooltip carries the full
// line.
TEST_F(AnalysisParameters, GridSourcesStoreTheChosenLayerAsABatchLine) {
  const struct {
    const char* button;
    std::int32_t text;
    const char* field;
  } grids[] = {{"ID_BTN_CHANGE_GRID_XUPT", text::XUPT_GRID_INFO, "ID_LBL_XUPT_GRID_PATH"},
               {"ID_BTN_CHANGE_GRID_PUPP", text::PUPP_GRID_INFO, "ID_LBL_PUPP_GRID_PATH"},
               {"ID_BTN_RESISTANCE_GRID", text::XCELL_CONNECTEDNESS_RESISTANCE_GRID, "ID_EDT_RESISTANCE_GRID"}};
  // Starts with the points table as the source, so the checks after the loop can only pass if
  // choosing the PUPP grid switched the option and the radio button.
  Model().PutOption(option::PUPP_USE_GRID, false);
  Reload();
  for (const auto& g : grids) {
    SCOPED_TRACE(g.button);
    // Made from the field's name, for example "/grids/id_lbl_xupt_grid_path.asc", so each button
    // has a path of its own and a line stored under the wrong parameter would be noticed.
    const std::wstring path = std::wstring(L"/grids/") + wxString(g.field).Lower().ToStdWstring() + L".asc";
    const std::wstring line = path + L", 30.0000, 999, 4, 5, 1, 9999, IDF_ASCII";
    // The handler has to be in place before the click, as the dialog opens while the click is
    // being handled.
    answers.other = ChooseTextGrid(path);
    Unmodify();
    Click(OnPage<wxButton>(g.button));
    EXPECT_EQ(line, Model().GetStringValue(g.text, 0));
    auto* field = OnPage<wxTextCtrl>(g.field);
    EXPECT_EQ(path, field->GetValue());
    // Checked before the tooltip's text is read, and it ends the test if the field has none.
    ASSERT_NE(nullptr, field->GetToolTip());
    EXPECT_EQ(line, field->GetToolTipText());
    EXPECT_TRUE(Modified());
    // Cancelled, the dialog changes nothing.
    answers.other = [](wxDialog* d) { return WhileShown(d, [d] { Click(d->FindWindow(wxID_CANCEL)); }); };
    Click(OnPage<wxButton>(g.button));
    // The line stored by the accepted dialog must survive the cancelled one.
    EXPECT_EQ(line, Model().GetStringValue(g.text, 0));
  }
  // A points grid chosen is the point source.
  EXPECT_TRUE(Model().IsOptionSet(option::PUPP_USE_GRID, 0));
  EXPECT_TRUE(OnPage<wxRadioButton>("ID_RAD_USE_GRID_PUPP")->GetValue());
  // A path with a comma is cut there in the field, the line stays whole.
  Model().PutString(text::XUPT_GRID_INFO, L"/grids/a,b.asc, 30.0000, 999, 4, 5, 1, 9999, IDF_ASCII");
  Reload();
  // The field takes what stands before the first comma of the line, so "/grids/a,b.asc, 30.0000,
  // ..." shows as "/grids/a".
  EXPECT_EQ("/grids/a", OnPage<wxTextCtrl>("ID_LBL_XUPT_GRID_PATH")->GetValue());
}

// Makes the chosen layer's description unusable and checks that the page neither stores nor shows
// anything of it: the old line, the old field text and the unmodified state all remain, and the
// log says why.
TEST_F(AnalysisParameters, GridThatCannotBeDescribedKeepsTheOldOne) {
  const std::wstring old = L"/grids/old.asc, 30.0000, 999, 4, 5, 1, 9999, IDF_ASCII";
  Model().PutString(text::XUPT_GRID_INFO, old);
  Reload();
  Unmodify();
  // Item 0 of the session's palette of input types, an object that lives outside this test. Its
  // driver id is changed for one click and must be put back.
  auto item = plx::GetSession()->GetIOServices().GetInputPalletteINT32()->GetItem(0);
  answers.other = ChooseTextGrid(L"/grids/new.asc");
  // A description naming no registered driver has no batch line.
  const std::wstring driver = item->description->GetDriverId();
  item->description->SetDriverId(L"no-such-driver");
  Click(OnPage<wxButton>("ID_BTN_CHANGE_GRID_XUPT"));
  // Restored straight after the click and before the checks, so later code finds the item as it
  // was whatever the checks say.
  item->description->SetDriverId(driver.c_str());
  EXPECT_EQ(old, Model().GetStringValue(text::XUPT_GRID_INFO, 0));
  EXPECT_EQ("/grids/old.asc", OnPage<wxTextCtrl>("ID_LBL_XUPT_GRID_PATH")->GetValue());
  EXPECT_FALSE(Modified());
  EXPECT_TRUE(Log().Contains(
      "The chosen grid cannot be described (its data type is not registered); the grid chosen before is kept."));
}

// Picks a point table and a resistance table through the file dialog, then a file of the wrong
// kind. The files are really written, because the rule for the resistance table looks at the first
// line that is no comment, not just at the name.
TEST_F(AnalysisParameters, TableSourcesStoreThePathChosenInAFileDialog) {
  const auto dir = FreshDir("tables");
  const auto points = dir / "sample points.kpt";
  const auto resistance = dir / "resistance.ksq";
  // The temporary stream is closed at the end of the statement, so the file is complete on disk
  // before a dialog is opened.
  std::ofstream(points) << "KPT_TABLE\n";
  std::ofstream(resistance) << "KSQ_TABLE\n";
  // Starts with the grid as the point source, so that choosing a table has to switch it.
  Model().PutOption(option::PUPP_USE_GRID, true);
  Reload();
  std::vector<SeenDialog> fileDialogs;
  // `offered`: the dialog's wildcard names the file's kind.
  auto answer = [&](const std::filesystem::path& path, bool offered = true) {
    // The path and the flag are captured by value, since the stored handler runs after this helper
    // has returned; the vector is captured by reference, as it has to collect the records for the
    // test.
    answers.other = [&fileDialogs, path, offered](wxDialog* d) -> int {
      // The record of the dialog being shown is copied, so its title can be checked after the
      // dialog is gone.
      fileDialogs.push_back(Dialogs().seen.back());
      EXPECT_EQ("filedlg", d->GetName());
      EXPECT_EQ(offered, dynamic_cast<wxFileDialog*>(d)->GetWildcard().Contains(path.extension().string()));
      // If the path cannot be chosen, the dialog is cancelled, and the checks on the model then
      // fail because nothing was stored.
      return ChoosePath(d, path) ? wxID_OK : wxID_CANCEL;
    };
  };
  answer(points);
  Click(OnPage<wxButton>("ID_BTN_CHANGE_TABLE_PUPP"));
  EXPECT_EQ(points.wstring(), Model().GetStringValue(text::PUPP_TABLE_PATH, 0));
  // The point table's field has just the file name, with the full path in the tooltip, whereas the
  // resistance table's field further down shows the full path.
  EXPECT_EQ("sample points.kpt", OnPage<wxTextCtrl>("ID_LBL_PUPP_TABLE_PATH")->GetValue());
  EXPECT_EQ(points.string(), OnPage<wxTextCtrl>("ID_LBL_PUPP_TABLE_PATH")->GetToolTipText());
  EXPECT_FALSE(Model().IsOptionSet(option::PUPP_USE_GRID, 0));
  EXPECT_TRUE(OnPage<wxRadioButton>("ID_RAD_USE_POINTS_TABLE_PUPP")->GetValue());

  answer(resistance);
  Click(OnPage<wxButton>("ID_BTN_RESISTANCE_TABLE"));
  EXPECT_EQ(resistance.wstring(), Model().GetStringValue(text::XCELL_CONNECTEDNESS_RESISTANCE_TABLE, 0));
  EXPECT_EQ(resistance.string(), OnPage<wxTextCtrl>("ID_EDT_RESISTANCE_TABLE")->GetValue());
  ASSERT_EQ(2u, fileDialogs.size());
  EXPECT_EQ("Pick a point table", fileDialogs[0].title);
  EXPECT_EQ("Pick a resistance table", fileDialogs[1].title);

  // A table path written on another system shows its file name all the same.
  Model().PutString(text::PUPP_TABLE_PATH, L"D:\\surveys\\plots.kpt");
  Reload();
  // The name starts after the last backslash, though a backslash is an ordinary character in file
  // names on the system these tests run on.
  EXPECT_EQ("plots.kpt", OnPage<wxTextCtrl>("ID_LBL_PUPP_TABLE_PATH")->GetValue());
  // A file of another kind is refused by the setting's declared rule, as
  // the check would refuse it, and the table chosen before is kept.
  const auto linear = dir / "probabilities.kln";
  std::ofstream(linear) << "KLN_TABLE\nCLASS_LIST_NUMERIC(1)\n0.5\n";
  Unmodify();
  answers.boxes.clear();
  // The false reverses the wildcard check: the dialog must not offer "*.kln", yet the file can
  // still be chosen by its path, so the page has to check the file itself.
  answer(linear, false);
  Click(OnPage<wxButton>("ID_BTN_RESISTANCE_TABLE"));
  EXPECT_EQ(resistance.wstring(), Model().GetStringValue(text::XCELL_CONNECTEDNESS_RESISTANCE_TABLE, 0));
  EXPECT_EQ(resistance.string(), OnPage<wxTextCtrl>("ID_EDT_RESISTANCE_TABLE")->GetValue());
  EXPECT_FALSE(Modified());
  // One box and no write: the refusal is told to the user, and the path chosen before stays in
  // both the model and the field.
  ASSERT_EQ(1u, answers.boxes.size());
  EXPECT_EQ("The resistance table of Cell metrics (XCELL_CONNECTEDNESS_RESISTANCE_TABLE) must name a square class "
            "table (KSQ_TABLE, *.ksq); " + linear.string() + " is not one: its first line that is no comment does "
            "not begin with KSQ_TABLE.",
            answers.boxes[0].message);
}

// The other tests act on the controls through helpers; this one moves the pointer and presses the
// button, which shows that the controls can be reached on screen and that their events arrive at
// the page.
TEST_F(AnalysisParameters, RealClicksReachTheHandlers) {
  auto* scrolled = OnPage<wxScrolledWindow>("ID_SCROLLEDWINDOW");
  auto* uniform = OnPage<wxRadioButton>("ID_RAD_SAMPLING_EXHAUSTIVE_UNIFORM");
  auto* patch = OnPage<wxCheckBox>("ID_CHK_PATCH_METRICS_XUNI");
  int x = 0, y = 0;
  // GetPosition is relative to the part now in view, so it is turned into a position on the whole
  // page before a scroll target is worked out from it.
  scrolled->CalcUnscrolledPosition(0, uniform->GetPosition().y, &x, &y);
  int unitX = 0, unitY = 1;
  scrolled->GetScrollPixelsPerUnit(&unitX, &unitY);
  // Scroll counts in scroll units, not pixels. With the button at 500 and a unit of 20 this gives
  // 400 / 20 = 20 units, which leaves it about 100 pixels below the top. The inner limits guard
  // against a negative target near the top of the page and against dividing by zero where no unit
  // is set.
  scrolled->Scroll(0, std::max(0, y - 100) / std::max(1, unitY));
  Settle();
  wxUIActionSimulator mouse;
  auto click = [&](wxWindow* control) {
    const wxRect rect = control->GetScreenRect();
    // Eight pixels from the left edge and half way down lands on the button or box itself,
    // whatever the length of its caption.
    plxtest::MovePointer(mouse, wxPoint(rect.GetLeft() + 8, rect.GetTop() + rect.GetHeight() / 2));
    mouse.MouseClick();
  };
  click(uniform);
  // The click comes in as an event from the window system, so the model changes only once the
  // event loop has run; checking it directly after the click would be too early.
  EXPECT_TRUE(PumpUntil([&] { return Model().GetAnalysisType() == 4; }));
  EXPECT_EQ(std::vector<std::string>{"ID_RAD_SAMPLING_EXHAUSTIVE_UNIFORM"}, CheckedStrategies());
  // The page is not scrolled again, so this box has to be in view at the position chosen for the
  // radio button.
  click(patch);
  EXPECT_TRUE(PumpUntil([&] { return Model().IsOptionSet(option::DO_XUNI_PATCH_LEVEL_STATS, 0); }));
  EXPECT_TRUE(Modified());
}

// A notch of the mouse wheel scrolls the long page by lines of text (three
// of them, as the toolkit's wheel does), not by three pixels. The notch is
// a real wheel button of the X server, pressed by another process.
TEST_F(AnalysisParameters, TheWheelScrollsThePageByLinesOfText) {
  auto* scrolled = OnPage<wxScrolledWindow>("ID_SCROLLEDWINDOW");
  // Starting at the top gives the downward notch room to move and makes it certain that the upward
  // one can return all the way.
  scrolled->Scroll(0, 0);
  Settle();
  int unitX = 0, unitY = 0;
  scrolled->GetScrollPixelsPerUnit(&unitX, &unitY);
  // One scroll unit is one line of text; this is what makes a wheel step move by lines.
  EXPECT_EQ(scrolled->GetCharHeight(), unitY);
  // Asks for more than eight lines beyond the visible part, so a notch cannot be cut short by the
  // end of the page and give a smaller step.
  ASSERT_GT(scrolled->GetVirtualSize().y, scrolled->GetClientSize().y + 8 * unitY) << "the page must be long";
  wxUIActionSimulator mouse;
  const wxRect pane = scrolled->GetScreenRect();
  // Wheel events go to the window under the pointer, so it has to rest over the page.
  plxtest::MovePointer(mouse, wxPoint(pane.x + pane.width / 2, pane.y + pane.height / 2));
  // X buttons 4 and 5 are the wheel's up and down notches.
  auto notch = [&](int button) {
    // The page position at the top edge of the view, in pixels; the difference between two such
    // readings is the distance scrolled.
    const int before = scrolled->CalcUnscrolledPosition(wxPoint(0, 0)).y;
    // The script sends a press (1) and a release (0) of the button through the XTest extension,
    // then flushes so that both leave before the connection closes. The return type of
    // XOpenDisplay is declared because ctypes takes a result for an int by default and would cut a
    // 64-bit pointer.
    const std::string press =
        "/usr/bin/python3 -c \"import ctypes; x = ctypes.cdll.LoadLibrary('libX11.so.6'); "
        "t = ctypes.cdll.LoadLibrary('libXtst.so.6'); x.XOpenDisplay.restype = ctypes.c_void_p; "
        "d = ctypes.c_void_p(x.XOpenDisplay(None)); t.XTestFakeButtonEvent(d, " +
        std::to_string(button) + ", 1, 0); t.XTestFakeButtonEvent(d, " + std::to_string(button) +
        ", 0, 0); x.XFlush(d); x.XCloseDisplay(d)\"";
    // A zero exit status only says that the script ran; whether the page moved is judged from the
    // returned distance.
    EXPECT_EQ(0, std::system(press.c_str()));
    // Waits until the page has moved or the limit is reached. The result is not checked here, as a
    // page that stayed put returns 0 and fails the checks below.
    PumpUntil([&] { return scrolled->CalcUnscrolledPosition(wxPoint(0, 0)).y != before; }, 2000);
    Settle();
    // Positive when the page moved down, negative when it moved up.
    return scrolled->CalcUnscrolledPosition(wxPoint(0, 0)).y - before;
  };
  const int line = scrolled->GetCharHeight();
  const int down = notch(5);
  // Asks for two lines rather than exactly three, which leaves room for another wheel setting but
  // still rules out a step of a few pixels.
  EXPECT_GE(down, 2 * line) << "one notch moved the page by " << down << " pixels";
  // With a line height of 17, for example, 51 pixels pass as three lines and 50 would fail.
  EXPECT_EQ(0, down % line) << "by whole lines";
  // The upward notch must undo the downward one exactly, which brings the page back to its top.
  EXPECT_EQ(-down, notch(4));
}

}  // namespace
