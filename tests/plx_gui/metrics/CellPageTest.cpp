// The cell page's sources: which probability source a model names (none
// named is taken as "none" without marking the document modified), the
// reload of its options and paths on every hint, a click that writes only
// the group it belongs to (the other group may have been changed by the
// analysis-parameters page), and the table and grid pickers.

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <fstream>

#include "MetricTestSupport.h"
#include "core/IIO_Services.h"
#include "core/ISession.h"
#include "core/IInputPallette.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "plx_gui/CPLX_DocCategorical.h"
#include "plx_gui/CPLX_NotebookOptionsCategorical.h"
#include "plx_gui/CPLX_ViewCategorical.h"
#include "plx_gui/CPNL_AnalysisParametersCategorical.h"

using namespace guitest;
using namespace metrictest;
using settingstest::Choose;
using settingstest::Click;
using settingstest::Toggle;
namespace option = plx::option;
namespace text = plx::text;

namespace {

const char kCell[] = "ID_CPNL_CELL_CONNECTEDNESS";

class CellPage : public MetricsTest {
 protected:
  wxRadioButton* Radio(const char* name) const { return On<wxRadioButton>(kCell, name); }
  wxTextCtrl* Field(const char* name) const { return On<wxTextCtrl>(kCell, name); }
  plx::IUpdateableWND* Panel() const { return dynamic_cast<plx::IUpdateableWND*>(Page(kCell)); }
  bool Option(std::int32_t id) const { return Model().IsOptionSet(id, 0); }
  RecordingModel& Recording() {
    recording = std::make_shared<RecordingModel>();
    Panel()->SetModel(recording);
    return *recording;
  }
  std::shared_ptr<RecordingModel> recording;
};

TEST_F(CellPage, AModelNamingNoProbabilitySourceIsShownWithNoneAndStaysUnmodified) {
  // A new model names none of the three; the new document's first reload
  // took "none".
  EXPECT_TRUE(Option(option::xUSE_SOURCE_PROBABILITY_NONE));
  EXPECT_FALSE(Option(option::xUSE_SOURCE_PROBABILITY_TABLE));
  EXPECT_FALSE(Option(option::xUSE_SOURCE_PROBABILITY_GRID));
  EXPECT_TRUE(Radio("ID_RAD_PROBABILITY_NONE")->GetValue());
  EXPECT_FALSE(Modified());

  // So does a model file that names none: opened, it asks nothing on close.
  const auto file = FreshDir("cell") / "no source.kca";
  CloseAllDocuments();
  WriteModelFile(file, [](plx::IModel_CAT& m) {
    m.PutOption(option::xUSE_SOURCE_PROBABILITY_NONE, false);
    m.SetMetricSelected(10379, true);
  });
  ASSERT_EQ(false, ReadModelFile(file)->IsOptionSet(option::xUSE_SOURCE_PROBABILITY_NONE, 0));
  ASSERT_NE(nullptr, App().GetDocManager()->CreateDocument(file.string(), wxDOC_SILENT));
  Settle();
  EXPECT_TRUE(Option(option::xUSE_SOURCE_PROBABILITY_NONE));
  EXPECT_TRUE(Radio("ID_RAD_PROBABILITY_NONE")->GetValue());
  EXPECT_TRUE(On<wxCheckBox>(kCell, "ID_CHECK_KERNEL_SIMILARITY_INDEX")->GetValue());
  EXPECT_FALSE(Modified());
  // Any later reload finds a source named and changes nothing.
  Reload(2);
  EXPECT_FALSE(Modified());
}

TEST_F(CellPage, EveryHintReloadsSourcesAndPathsOnlyHintZeroTheBoxes) {
  const std::wstring gridLine = L"/grids/source, fine.asc, 30.0000, 999, 4, 5, 1, 9999, IDF_ASCII";
  const std::wstring table = L"/tables/probability, 2010.kln";
  for (std::int32_t hint : {1, 2, 3, 0}) {
    SCOPED_TRACE(hint);
    Reload();
    Model().PutOption(option::xUSE_SOURCE_PROBABILITY_NONE, false);
    Model().PutOption(option::xUSE_SOURCE_PROBABILITY_GRID, true);
    Model().PutOption(option::xUSE_RESISTANCE_GRID, true);
    Model().PutString(text::XCELL_CONNECTEDNESS_PROBABILITY_GRID, gridLine);
    Model().PutString(text::XCELL_CONNECTEDNESS_PROBABILITY_TABLE, table);
    Model().SetMetricSelected(10378, true);
    Reload(hint);
    EXPECT_EQ(std::vector<wxString>{"ID_RAD_PROBABILITY_GRID"}, settingstest::CheckedRadios(Page(kCell)));
    EXPECT_TRUE(Radio("ID_RAD_RESISTANCE_GRID")->GetValue());
    EXPECT_FALSE(Radio("ID_RAD_RESISTANCE_TABLE")->GetValue());
    // A grid field shows the raster's path (the line up to its first comma),
    // a table field the whole path; both tooltips the whole text.
    EXPECT_EQ("/grids/source", Field("ID_EDT_PROBABILITY_GRID")->GetValue());
    EXPECT_EQ(gridLine, Field("ID_EDT_PROBABILITY_GRID")->GetToolTipText());
    EXPECT_EQ(table, Field("ID_EDT_PROBABILITY_TABLE")->GetValue());
    EXPECT_EQ(table, Field("ID_EDT_PROBABILITY_TABLE")->GetToolTipText());
    EXPECT_EQ(hint == 0, On<wxCheckBox>(kCell, "ID_CHECK_CONDUCTANCE")->GetValue());
    // Back to a model naming no source at all.
    Model().PutOption(option::xUSE_SOURCE_PROBABILITY_GRID, false);
    Model().PutOption(option::xUSE_RESISTANCE_GRID, false);
    Model().SetMetricSelected(10378, false);
    Reload(hint);
    EXPECT_TRUE(Radio("ID_RAD_PROBABILITY_NONE")->GetValue());
    EXPECT_FALSE(Radio("ID_RAD_RESISTANCE_GRID")->GetValue());
    EXPECT_FALSE(Radio("ID_RAD_RESISTANCE_TABLE")->GetValue());
  }
}

TEST_F(CellPage, AMetricClickLeavesTheSourcesAnotherPageChanged) {
  // The analysis-parameters page picks the resistance grid and the model's
  // probability source changes, both after this page's last reload.
  View()->GetOptionsNotebook()->SetSelection(1);
  Settle();
  Choose(settingstest::Find<wxRadioButton>("ID_RAD_RESISTANCE_GRID", Parameters()));
  ASSERT_TRUE(Option(option::xUSE_RESISTANCE_GRID));
  Model().PutOption(option::xUSE_SOURCE_PROBABILITY_NONE, false);
  Model().PutOption(option::xUSE_SOURCE_PROBABILITY_GRID, true);
  Toggle(On<wxCheckBox>(kCell, "ID_CHECK_CONDUCTANCE"));
  EXPECT_TRUE(Model().IsMetricSelected(10378, 0));
  EXPECT_TRUE(Option(option::xUSE_RESISTANCE_GRID));
  EXPECT_FALSE(Option(option::xUSE_RESISTANCE_TABLE));
  EXPECT_TRUE(Option(option::xUSE_SOURCE_PROBABILITY_GRID));
  EXPECT_FALSE(Option(option::xUSE_SOURCE_PROBABILITY_NONE));
  EXPECT_FALSE(Option(option::xUSE_SOURCE_PROBABILITY_TABLE));

  // Select all checks every box shown and writes the six metrics only (the
  // hidden traversability box as it stands).
  RecordingModel& model = Recording();
  Panel()->UpdateFromModel(nullptr, plx::UPDATE_HINT_ALL);
  model.writes.clear();
  Click(On<wxButton>(kCell, "ID_BTN_SELECT_ALL"));
  EXPECT_EQ((std::vector<std::string>{MetricWrite(10377, false), MetricWrite(10378, true), MetricWrite(10379, true),
                                      MetricWrite(10380, true), MetricWrite(10381, true), MetricWrite(10382, true)}),
            model.writes);
}

TEST_F(CellPage, AProbabilityRadioWritesItsThreeOptionsThenTheMetrics) {
  RecordingModel& model = Recording();
  Panel()->UpdateFromModel(nullptr, plx::UPDATE_HINT_ALL);
  model.writes.clear();
  Choose(Radio("ID_RAD_PROBABILITY_GRID"));
  const std::vector<std::string> metrics = {MetricWrite(10377, false), MetricWrite(10378, false),
                                            MetricWrite(10379, false), MetricWrite(10380, false),
                                            MetricWrite(10381, false), MetricWrite(10382, false)};
  std::vector<std::string> expected = {"option 50048=0", "option 50049=1", "option 50050=0"};
  expected.insert(expected.end(), metrics.begin(), metrics.end());
  EXPECT_EQ(expected, model.writes);
  EXPECT_FALSE(Radio("ID_RAD_PROBABILITY_TABLE")->GetValue());
  EXPECT_FALSE(Radio("ID_RAD_PROBABILITY_NONE")->GetValue());

  model.writes.clear();
  Choose(Radio("ID_RAD_PROBABILITY_TABLE"));
  expected = {"option 50048=1", "option 50049=0", "option 50050=0"};
  expected.insert(expected.end(), metrics.begin(), metrics.end());
  EXPECT_EQ(expected, model.writes);

  // The resistance pair is hidden; were it chosen, it would write its own two.
  model.writes.clear();
  Choose(Radio("ID_RAD_RESISTANCE_GRID"));
  expected = {"option 50051=0", "option 50052=1"};
  expected.insert(expected.end(), metrics.begin(), metrics.end());
  EXPECT_EQ(expected, model.writes);
}

TEST_F(CellPage, TablePickersStoreTheChosenPathAndLeaveTheSourceAlone) {
  const auto dir = FreshDir("cell tables");
  const auto probability = dir / "probability.kln";
  const auto resistance = dir / "resistance.ksq";
  std::ofstream(probability) << "KLN_TABLE\n";
  std::ofstream(resistance) << "KSQ_TABLE\n";
  const struct {
    const char* button;
    std::filesystem::path path;
    const char* title;
    const char* wildcard;
    std::int32_t id;
    const char* field;
  } pickers[] = {
      {"ID_BTN_PROBABILITY_TABLE", probability, "Pick a probability table",
       "Patchlens data tables (*.kln)|*.kln|All files (*.*)|*.*",
       text::XCELL_CONNECTEDNESS_PROBABILITY_TABLE, "ID_EDT_PROBABILITY_TABLE"},
      {"ID_BTN_RESISTANCE_TABLE", resistance, "Pick a resistance table",
       "Patchlens data tables (*.ksq)|*.ksq|All files (*.*)|*.*",
       text::XCELL_CONNECTEDNESS_RESISTANCE_TABLE, "ID_EDT_RESISTANCE_TABLE"},
  };
  for (const auto& p : pickers) {
    SCOPED_TRACE(p.button);
    wxString message, wildcard;
    answers.other = [&](wxDialog* d) -> int {
      auto* files = dynamic_cast<wxFileDialog*>(d);
      EXPECT_NE(nullptr, files);
      message = files->GetMessage();
      wildcard = files->GetWildcard();
      return ChoosePath(d, p.path) ? wxID_OK : wxID_CANCEL;
    };
    Unmodify();
    Click(On<wxButton>(kCell, p.button));
    EXPECT_EQ(p.title, message);
    EXPECT_EQ(p.wildcard, wildcard);
    EXPECT_EQ(p.path.wstring(), Model().GetStringValue(p.id, 0));
    EXPECT_EQ(p.path.string(), Field(p.field)->GetValue());
    EXPECT_TRUE(Modified());
    // Cancelled, the dialog changes nothing.
    answers.other = [](wxDialog*) { return wxID_CANCEL; };
    Click(On<wxButton>(kCell, p.button));
    EXPECT_EQ(p.path.wstring(), Model().GetStringValue(p.id, 0));
  }
  // Choosing a table selects no source.
  EXPECT_TRUE(Radio("ID_RAD_PROBABILITY_NONE")->GetValue());
  EXPECT_FALSE(Option(option::xUSE_SOURCE_PROBABILITY_TABLE));
}

TEST_F(CellPage, GridPickersStoreTheChosenRastersBatchLine) {
  answers.other = settingstest::ChooseTextGrid(L"/grids/probability.asc");
  const std::wstring line = L"/grids/probability.asc, 30.0000, 999, 4, 5, 1, 9999, IDF_ASCII";
  for (const auto& [button, id, field] :
       {std::tuple{"ID_BTN_PROBABILITY_GRID", text::XCELL_CONNECTEDNESS_PROBABILITY_GRID, "ID_EDT_PROBABILITY_GRID"},
        {"ID_BTN_RESISTANCE_GRID", text::XCELL_CONNECTEDNESS_RESISTANCE_GRID, "ID_EDT_RESISTANCE_GRID"}}) {
    SCOPED_TRACE(button);
    Click(On<wxButton>(kCell, button));
    EXPECT_EQ(line, Model().GetStringValue(id, 0));
    EXPECT_EQ("/grids/probability.asc", Field(field)->GetValue());
    EXPECT_EQ(line, Field(field)->GetToolTipText());
  }
  // A raster no registered driver describes keeps the grid chosen before.
  auto item = plx::GetSession()->GetIOServices().GetInputPalletteINT32()->GetItem(0);
  const std::wstring driver = item->description->GetDriverId();
  item->description->SetDriverId(L"no-such-driver");
  Unmodify();
  Click(On<wxButton>(kCell, "ID_BTN_PROBABILITY_GRID"));
  item->description->SetDriverId(driver.c_str());
  EXPECT_EQ(line, Model().GetStringValue(text::XCELL_CONNECTEDNESS_PROBABILITY_GRID, 0));
  EXPECT_FALSE(Modified());
  EXPECT_TRUE(Radio("ID_RAD_PROBABILITY_NONE")->GetValue());
}

}  // namespace
