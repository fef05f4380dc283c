// Every analysis type of the table of types walked through the analysis
// page: its strategy radio button chooses the type, its level check boxes
// are those of the levels the table gives it and switch the options the
// table names, and its window rows (shapes, tile side, sample count, border
// share) stand in its own box, each value beside its "..." button.

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "SettingsTestSupport.h"
#include "core/IModel_CAT.h"
#include "core/PlxConstants.h"
#include "model/AnalysisTypeTable.h"
#include "model/PlxIds.h"
#include "plx_gui/CPLX_NotebookOptionsCategorical.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "plx_gui/CPNL_AnalysisParametersCategorical.h"
#include "support/Settle.h"

using namespace guitest;
using namespace settingstest;

namespace {

// A row: the control showing the value and its "..." button.
struct Row {
  const char* value;
  const char* button;
};

// What the page shows for a type, named as in the table.
struct TypeOnPage {
  const char* radio;        // none for a type the page does not offer
  std::vector<Row> rows;    // top to bottom
  std::vector<Row> hidden;  // created hidden and disabled
  std::int32_t shape = 0;   // the setting the shape radio buttons choose
};

const std::map<std::wstring, TypeOnPage> kPage = {
    {L"NSTD", {"ID_RAD_SAMPLING_NONE", {}, {}}},
    {L"XMWA",
     {"ID_RAD_SAMPLING_EXHAUSTIVE_MOVING_WINDOW",
      {{"ID_RAD_KS_ROUND_XMWA", "ID_BTN_KS_ROUND_XMWA"},
       {"ID_RAD_KS_SQUARE_XMWA", "ID_BTN_KS_SQUARE_XMWA"},
       {"ID_LBL_XMWA_MAX_BORDER", "ID_BTN_XMWA_MAX_BORDER"}},
      {{"ID_RAD_KS_HEXAGON_XMWA", "ID_BTN_HEXAGON_RADIUS_CHANGE"}},
      plx::numeric::KERNEL_SHAPE_XMWA}},
    {L"XUPT", {"ID_RAD_SAMPLING_EXHAUSTIVE_USER_PROVIDED_TILES", {}, {}}},
    {L"XUNI",
     {"ID_RAD_SAMPLING_EXHAUSTIVE_UNIFORM",
      {{"ID_LBL_XUNI_SIDE_LENGTH", "ID_BTN_XUNI_SIDE_LENGTH"}, {"ID_LBL_XUNI_MAX_BORDER", "ID_BTN_XUNI_MAX_BORDER"}},
      {}}},
    {L"PUPP",
     {"ID_RAD_SAMPLING_PARTIAL_USER_PROVIDED_POINTS",
      {{"ID_RAD_KS_ROUND_PUPP", "ID_BTN_KS_ROUND_PUPP"},
       {"ID_RAD_KS_SQUARE_PUPP", "ID_BTN_KS_SQUARE_PUPP"},
       {"ID_LBL_MAX_BORDER_PUPP", "ID_BTN_MAX_BORDER_PUPP"}},
      {{"ID_RAD_KS_HEXAGON_PUPP", "ID_BTN_HEXAGON_RADIUS_CHANGE_PUPP"}},
      plx::numeric::KERNEL_SHAPE_PUPP}},
    {L"RWOV",
     {"ID_RAD_PARTIAL_SAMPLING_RANDOM_POINTS_WITH_OVERLAP",
      {{"ID_RAD_KS_ROUND_RWOV", "ID_BTN_KS_ROUND_RWOV"},
       {"ID_RAD_KS_SQUARE_RWOV", "ID_BTN_KS_SQUARE_RWOV"},
       {"ID_LBL_SAMPLE_COUNT_RWOV", "ID_BTN_SAMPLE_COUNT_RWOV"},
       {"ID_LBL_RWOV_MAX_BORDER", "ID_BTN_RWOV_MAX_BORDER"}},
      {},
      plx::numeric::KERNEL_SHAPE_RWOV}},
    {L"RNOV",
     {"ID_RAD_PARTIAL_SAMPLING_RANDOM_POINTS_WITHOUT_OVERLAP",
      {{"ID_RAD_KS_ROUND_RNOV", "ID_BTN_KS_ROUND_RNOV"},
       {"ID_RAD_KS_SQUARE_RNOV", "ID_BTN_KS_SQUARE_RNOV"},
       {"ID_LBL_SAMPLE_COUNT_RNOV", "ID_BTN_SAMPLE_COUNT_RNOV"},
       {"ID_LBL_RNOV_MAX_BORDER", "ID_BTN_RNOV_MAX_BORDER"}},
      {},
      plx::numeric::KERNEL_SHAPE_RNOV}},
    // Its one level is chosen with the radio button; its kernel settings
    // are no window rows.
    {L"UNIK", {"ID_CHK_CELL_METRICS_UNIFORM_POINTS", {}, {}}},
    {L"XMWK", {nullptr, {}, {}}},
};

// The window name of a level's check box under the type's strategy.
std::string LevelBoxName(std::int32_t level, const std::wstring& type) {
  const char* prefix[] = {"ID_CHK_CELL_METRICS_", "ID_CHK_PATCH_METRICS_", "ID_CHEK_CLASS_METRICS_",
                          "ID_CHK_LANDSCAPE_METRICS_"};
  return prefix[level - plx::LEVEL_CELL] + wxString(type).utf8_string();
}

class AnalysisTypesOnThePage : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    View()->GetOptionsNotebook()->SetSelection(1);
    Settle();
  }
  template <typename Control>
  Control* OnPage(const std::string& name) const {
    return Find<Control>(name.c_str(), Parameters());
  }
  void Reload() { Parameters()->UpdateFromModel(nullptr, plx::UPDATE_HINT_ALL); }

  // The unlabelled box the level boxes of the strategy stand in: the
  // smallest static box around its last level box.
  wxRect LevelBox(wxWindow* level) const {
    wxRect smallest;
    for (wxWindow* child : level->GetParent()->GetChildren()) {
      auto* box = dynamic_cast<wxStaticBox*>(child);
      if (box == nullptr || !box->GetScreenRect().Contains(level->GetScreenRect())) continue;
      if (smallest.IsEmpty() || box->GetSize().x * box->GetSize().y < smallest.width * smallest.height)
        smallest = box->GetScreenRect();
    }
    return smallest;
  }

  // The level boxes: those of the levels the table gives the type and no
  // other; each switches the option the table names, and a reload shows it.
  void CheckLevels(const plx::AnalysisTypeEntry& type, std::vector<wxWindow*>& shown) {
    for (std::int32_t level = plx::LEVEL_CELL; level <= plx::LEVEL_LANDSCAPE; ++level) {
      const std::string name = LevelBoxName(level, type.name);
      SCOPED_TRACE(name);
      auto* box = OnPage<wxCheckBox>(name);
      // A kernel type's one level is chosen with its radio button.
      const bool offered = HasLevel(type, level) && !plx::ComputesKernelMetrics(type);
      ASSERT_EQ(offered, box != nullptr);
      if (box == nullptr) continue;
      // Patch strategies compute no cell metrics: that box is out of sight.
      EXPECT_EQ(level != plx::LEVEL_CELL, box->IsShown());
      EXPECT_EQ(level != plx::LEVEL_CELL, box->IsEnabled());
      if (box->IsShown()) shown.push_back(box);
      const std::int32_t option = LevelOption(type, level);
      for (bool value : {true, false}) {
        Toggle(box);
        EXPECT_EQ(value, box->GetValue());
        EXPECT_EQ(value, Model().IsOptionSet(option, 0));
        Model().PutOption(option, !value);
        Reload();
        EXPECT_EQ(!value, box->GetValue());
        Model().PutOption(option, value);
        Reload();
      }
    }
  }

  // Each row on a line of its own, below the level boxes and inside their
  // box, its button right of its value, the buttons in one column.
  void CheckRows(const TypeOnPage& page, const std::vector<wxWindow*>& levels) {
    const wxRect box = levels.empty() ? wxRect() : LevelBox(levels.back());
    int above = levels.empty() ? OnPage<wxWindow>(page.radio)->GetScreenRect().GetBottom()
                               : levels.back()->GetScreenRect().GetBottom();
    int buttonsRight = -1;
    for (const Row& row : page.rows) {
      SCOPED_TRACE(row.value);
      wxWindow* value = OnPage<wxWindow>(row.value);
      wxWindow* button = OnPage<wxWindow>(row.button);
      ASSERT_NE(nullptr, value);
      ASSERT_NE(nullptr, button);
      const wxRect v = value->GetScreenRect(), b = button->GetScreenRect();
      EXPECT_TRUE(value->IsShown() && value->IsEnabled() && button->IsShown() && button->IsEnabled());
      EXPECT_EQ("...", button->GetLabel());
      EXPECT_GT(std::min(v.GetTop(), b.GetTop()), above) << "below the row above";
      EXPECT_LE(std::abs((v.GetTop() + v.GetBottom()) - (b.GetTop() + b.GetBottom())), 2) << "on one line";
      EXPECT_GT(b.GetLeft(), v.GetRight()) << "the button right of its value";
      if (!box.IsEmpty()) {
        EXPECT_TRUE(box.Contains(v)) << "inside the strategy's box";
        EXPECT_TRUE(box.Contains(b)) << "inside the strategy's box";
      }
      if (buttonsRight >= 0) {
        EXPECT_EQ(buttonsRight, b.GetRight()) << "the buttons in one column";
      }
      buttonsRight = b.GetRight();
      above = std::max(v.GetBottom(), b.GetBottom());
    }
    for (const Row& row : page.hidden)
      for (const char* name : {row.value, row.button}) {
        wxWindow* control = OnPage<wxWindow>(name);
        ASSERT_NE(nullptr, control) << name;
        EXPECT_FALSE(control->IsShown()) << name;
        EXPECT_FALSE(control->IsEnabled()) << name;
      }
  }

  // The shape radio buttons of the type are one group: choosing one clears
  // the other, and no other type's; a shape code that is neither shows
  // none of them checked.
  void CheckShapeGroup(const TypeOnPage& page) {
    std::vector<wxRadioButton*> shapes;
    for (const Row& row : page.rows)
      if (wxString(row.value).StartsWith("ID_RAD_KS_")) shapes.push_back(OnPage<wxRadioButton>(row.value));
    if (shapes.empty()) return;
    ASSERT_EQ(2u, shapes.size());
    Choose(shapes[0]);
    const std::vector<wxString> before = CheckedRadios(Parameters());
    Choose(shapes[1]);
    EXPECT_FALSE(shapes[0]->GetValue());
    Choose(shapes[0]);
    EXPECT_FALSE(shapes[1]->GetValue());
    EXPECT_EQ(before, CheckedRadios(Parameters()));
    const std::int32_t chosen = Model().GetNumericIntValue(page.shape, 0);
    Model().PutNumericInt(page.shape, 7);
    Reload();
    EXPECT_FALSE(shapes[0]->GetValue());
    EXPECT_FALSE(shapes[1]->GetValue());
    Model().PutNumericInt(page.shape, chosen);
    Reload();
    EXPECT_EQ(before, CheckedRadios(Parameters()));
  }
};

TEST_F(AnalysisTypesOnThePage, EachTypeShowsTheLevelsOfTheTableAndItsWindowRows) {
  for (auto type = plx::AnalysisTypesBegin(); type != plx::AnalysisTypesEnd(); ++type) {
    const std::wstring name = type->name;
    SCOPED_TRACE(wxString(name).utf8_string());
    const auto page = kPage.find(name);
    ASSERT_NE(kPage.end(), page) << "the page's part for a type new to the table";
    if (page->second.radio == nullptr) {
      // Reached only through a model file: nothing on the page carries its name.
      std::vector<wxString> named;
      std::function<void(wxWindow*)> walk = [&](wxWindow* window) {
        for (wxWindow* child : window->GetChildren()) {
          if (child->GetName().EndsWith("_" + wxString(name))) named.push_back(child->GetName());
          walk(child);
        }
      };
      walk(Parameters());
      EXPECT_EQ(std::vector<wxString>{}, named);
      continue;
    }
    auto* radio = OnPage<wxRadioButton>(page->second.radio);
    ASSERT_NE(nullptr, radio);
    Choose(radio);
    EXPECT_EQ(type->type, Model().GetAnalysisType());
    EXPECT_TRUE(radio->GetValue());
    std::vector<wxWindow*> levels;
    CheckLevels(*type, levels);
    if (plx::ComputesKernelMetrics(*type)) {
      // Its radio button is its cell level.
      EXPECT_TRUE(Model().IsOptionSet(LevelOption(*type, plx::LEVEL_CELL), 0));
      for (std::int32_t level : {plx::LEVEL_PATCH, plx::LEVEL_CLASS, plx::LEVEL_LANDSCAPE})
        EXPECT_FALSE(HasLevel(*type, level)) << level;
    }
    CheckRows(page->second, levels);
    CheckShapeGroup(page->second);
  }
}

}  // namespace
