// The source probability and resistance providers of the kernel metrics
// (constant, grid, table), their failures, the choice the engine makes from
// the model's options, and the neighbour groups of the edge densities.

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/engines/kernels/KernelTestSupport.h"
#include "analysis/engines/kernels/CEngine_UNIK.h"
#include "analysis/engines/kernels/CHoodGROUP.h"
#include "analysis/engines/kernels/CProvider_ProbabilityGRID.h"
#include "analysis/engines/kernels/CProvider_ProbabilityNONE.h"
#include "analysis/engines/kernels/CProvider_ProbabilityTABLE.h"
#include "analysis/engines/kernels/CProvider_ResistanceGRID.h"
#include "analysis/engines/kernels/CProvider_ResistanceONE.h"
#include "analysis/engines/kernels/CProvider_ResistanceTABLE.h"
#include "model/PlxIds.h"
#include "core/PlxConstants.h"
#include "core/TextUtil.h"
#include "core/plx_exception.h"
#include "files/CTable_ClassDescriptors.h"
#include "files/CTable_Resistance.h"
#include "files/CTable_SourceProbability.h"
#include "support/RecordingLog.h"

namespace fs = std::filesystem;

namespace {

using plxtest::ErrorOf;
using plxtest::KBG;
using plxtest::KND;
namespace text = plx::text;
namespace option = plx::option;
constexpr double kInf = std::numeric_limits<double>::infinity();

class KernelProviders : public plxtest::KernelFixture {
 protected:
  void SetUp() override {
    KernelFixture::SetUp();
    // A map of one row: classes 1, 2, 3, background and a cell of class 2
    // outside the landscape.
    dataset_ = LoadMap("map.asc", {1, 2, 3, KBG, -2}, 1, 5);
    ASSERT_TRUE(dataset_);
    fake_ = std::make_shared<plxtest::KernelModel>();
  }
  int Row() const { return dataset_->GetFirstRow(); }
  int Col(int k) const { return dataset_->GetFirstCol() + k; }
  std::int32_t Code(int k) const { return dataset_->GetCode(Row(), Col(k)); }
  // A table of the map's classes, loaded from the file as the model loads it.
  template <typename Table>
  std::unique_ptr<Table> LoadTable(const fs::path& path) {
    auto table = std::make_unique<Table>(2, End());
    auto descriptors = std::make_shared<plx::CTable_ClassDescriptors>(dataset_->GetCensus(), dataset_->GetInfo());
    EXPECT_EQ(table->Load(path.wstring(), descriptors), plx::STATUS_OK);
    return table;
  }
  std::int32_t End() const { return static_cast<std::int32_t>(dataset_->GetCensus()->GetEndIndex()); }
  // A grid of the map's size as a text parameter.
  void SetGrid(std::int32_t id, const std::vector<int>& values, int cols = 5) {
    const fs::path grid = WriteGrid("grid" + std::to_string(id) + ".asc", values, cols);
    fake_->texts[id] = TextGridLine(grid.wstring(), 1, cols);
  }

  std::shared_ptr<plx::ILayer_INT32> dataset_;
  std::shared_ptr<plxtest::KernelModel> fake_;
};

}  // namespace

// The neighbour groups list the sides west, north, east, south, then the
// corners north-west, north-east, south-east, south-west.
TEST(KernelNeighbourGroups, SidesComeBeforeCorners) {
  using Pairs = std::vector<std::pair<int, int>>;
  auto list = [](const plx::CHoodGROUP& g) { return Pairs(g.Begin(), g.End()); };
  const plx::CHoodGroupFOUR four(5, 7);
  const plx::CHoodGroupEIGHT eight(5, 7);
  EXPECT_EQ(four.GetRow(), 5);
  EXPECT_EQ(four.GetCol(), 7);
  EXPECT_EQ(list(four), (Pairs{{5, 6}, {4, 7}, {5, 8}, {6, 7}}));
  EXPECT_EQ(list(eight), (Pairs{{5, 6}, {4, 7}, {5, 8}, {6, 7}, {4, 6}, {4, 8}, {6, 8}, {6, 6}}));
}

// Probability grid cells are percent: 50 gives 0.5, 100 gives 1, 150 gives
// 1.5 (kept, with one warning for all such cells); nodata and a negative
// value count as 0 (with one warning for the negative ones).
TEST_F(KernelProviders, ProbabilityGridCellsArePercentNodataIsZero) {
  SetGrid(text::XCELL_CONNECTEDNESS_PROBABILITY_GRID, {50, 100, 150, KND, -3});
  plx::CProvider_ProbabilityGRID grid(*fake_, *dataset_);
  const double expected[] = {0.5, 1.0, 1.5, 0.0, 0.0};
  for (int k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(grid.GetValue(Row(), Col(k)), expected[k]) << k;
  EXPECT_EQ(plxtest::TestLog().Texts(plx::LOG_WARNING),
            (std::vector<std::wstring>{
                L"The source probability grid holds 1 cells above 100 %, which give probabilities above 1.",
                L"The source probability grid holds 1 cells with a negative value, which count as 0."}));
}

// Resistance grid cells cost their value; nodata and a negative value cannot
// be entered (infinite cost). FillUnset changes nothing.
TEST_F(KernelProviders, ResistanceGridNodataAndNegativeCellsAreImpassable) {
  SetGrid(text::XCELL_CONNECTEDNESS_RESISTANCE_GRID, {3, 0, KND, -2, 7});
  plx::CProvider_ResistanceGRID grid(*fake_, *dataset_);
  grid.FillUnset(99.0);
  const double expected[] = {3.0, 0.0, kInf, kInf, 7.0};
  const plx::ResistanceSurface surface = grid.GetSurface();
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(grid.GetValue(Code(0), Row(), Col(k)), expected[k]) << k;
    EXPECT_EQ(surface.Cost(Code(0), Code(k), Row(), Col(k)), expected[k]) << k;
  }
  EXPECT_EQ(plxtest::TestLog().Texts(plx::LOG_WARNING),
            std::vector<std::wstring>{L"The resistance grid holds 1 cells with a negative value, which no kernel "
                                      L"enters."});
}

// A resistance grid given as a GeoTIFF whose band declares the nodata value
// 255 is read as its line says: a nodata number in the line is used over the
// band's, and a background value of 0 leaves nodata cells impassable (they
// once cost 0, as background cells inside the landscape).
TEST_F(KernelProviders, AGridLineIsReadAsItsNodataAndBackgroundSay) {
  const std::string tif = (dir_.path() / "resistance.tif").string();
  std::string made;
  ASSERT_EQ(0, plxtest::RunPython("headless/intent_rasters.py", "make " + tif + " 1 5 nodata=255 3 0 255 7 1", &made))
      << made;
  const struct {
    const wchar_t* fields;  // background and the fields up to nodata
    double costs[5];
  } cases[] = {
      {L"999, x, x, 1, x", {3, 0, kInf, 7, 1}},
      {L"0, x, x, 1, x", {3, 0, kInf, 7, 1}},
      {L"999, x, x, 1, 0", {3, kInf, 255, 7, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(NarrowString(c.fields));
    fake_->texts[text::XCELL_CONNECTEDNESS_RESISTANCE_GRID] =
        WidenString(tif) + L", x, " + c.fields + L", IDF_GeoTIFF";
    plx::CProvider_ResistanceGRID grid(*fake_, *dataset_);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(grid.GetValue(Code(0), Row(), Col(k)), c.costs[k]) << k;
  }
}

// A grid that is not given, cannot be loaded, or does not lie over the
// dataset cell for cell, fails before any value is read.
TEST_F(KernelProviders, GridsThatCannotServeTheDatasetAreRefused) {
  fake_->texts[text::XCELL_CONNECTEDNESS_RESISTANCE_GRID] = L"";
  fake_->texts[text::XCELL_CONNECTEDNESS_PROBABILITY_GRID] = L"";
  EXPECT_EQ(ErrorOf([&] { plx::CProvider_ResistanceGRID g(*fake_, *dataset_); }),
            L"Model error: no resistance grid is given.");
  EXPECT_EQ(ErrorOf([&] { plx::CProvider_ProbabilityGRID g(*fake_, *dataset_); }),
            L"Model error: no source probability grid is given.");
  const std::wstring missing = TextGridLine((dir_.path() / "missing.asc").wstring(), 1, 5);
  const std::wstring unknownFormat = L"grid.asc, 10, 999, 1, 5, 1, 9999, IDF_NOSUCH";
  for (const std::wstring& line : {std::wstring(L"no batch line"), missing, unknownFormat}) {
    fake_->texts[text::XCELL_CONNECTEDNESS_RESISTANCE_GRID] = line;
    EXPECT_EQ(ErrorOf([&] { plx::CProvider_ResistanceGRID g(*fake_, *dataset_); }), L"Error loading layer: " + line);
  }
  SetGrid(text::XCELL_CONNECTEDNESS_PROBABILITY_GRID, {1, 2, 3, 4}, 4);
  const std::wstring line = fake_->texts[text::XCELL_CONNECTEDNESS_PROBABILITY_GRID];
  EXPECT_EQ(ErrorOf([&] { plx::CProvider_ProbabilityGRID g(*fake_, *dataset_); }),
            L"Input error: the source probability grid does not lie over the dataset cell for cell: 1 rows, 4 "
            L"columns of 10 m against 1 rows, 5 columns of 10 m: " + line);
}

// The resistance table is read for (class left behind, class entered), both
// by magnitude, so a cell outside the landscape costs as its class. The
// bandwidth fills every pair the file did not give; pairs it gave keep their
// value.
//   file: classes 1 and 2: 1->1 0.5, 1->2 2, 2->1 3, 2->2 0.25; class 3 and
//   the background unlisted, so after FillUnset(4.5) every pair with either
//   costs 4.5.
TEST_F(KernelProviders, ResistanceTableIsLookedUpByBothClassesAndFilledByTheBandwidth) {
  const auto path = plxtest::WriteSquareTable(dir_.path() / "res.ksq", {1, 2}, {{0.5, 2}, {3, 0.25}});
  auto loaded = LoadTable<plx::CTable_Resistance>(path);
  plx::CTable_Resistance& table = *loaded;
  fake_->resistance = &table;
  fake_->texts[text::XCELL_CONNECTEDNESS_RESISTANCE_TABLE] = path.wstring();

  plx::CProvider_ResistanceTABLE provider(*fake_, dataset_);
  provider.FillUnset(4.5);
  const struct {
    int from, to;
    double cost;
  } cases[] = {{0, 0, 0.5}, {0, 1, 2.0}, {1, 0, 3.0}, {1, 1, 0.25}, {1, 4, 0.25},  // cell 4: class 2 outside
               {0, 2, 4.5}, {2, 0, 4.5}, {3, 1, 4.5}, {0, 3, 4.5}};
  const plx::ResistanceSurface surface = provider.GetSurface();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << "->" << c.to);
    EXPECT_DOUBLE_EQ(provider.GetValue(Code(c.from), Row(), Col(c.to)), c.cost);
    EXPECT_DOUBLE_EQ(surface.Cost(Code(c.from), Code(c.to), Row(), Col(c.to)), c.cost);
    EXPECT_DOUBLE_EQ(table.Get(Code(c.from), Code(c.to)), c.cost);  // the model's table itself
  }
}

// The probability table gives each cell its class's entry (the diagonal).
TEST_F(KernelProviders, ProbabilityTableGivesTheClassEntry) {
  const auto path = plxtest::WriteLinearTable(dir_.path() / "p.kln", {1, 2, 3}, {0.25, 0.5, 1});
  auto table = LoadTable<plx::CTable_SourceProbability>(path);
  fake_->sourceProbability = table.get();
  fake_->texts[text::XCELL_CONNECTEDNESS_PROBABILITY_TABLE] = path.wstring();
  plx::CProvider_ProbabilityTABLE provider(*fake_, dataset_);
  const double expected[] = {0.25, 0.5, 1.0, 0.0, 0.5};  // background unlisted: 0
  for (int k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(provider.GetValue(Row(), Col(k)), expected[k]) << k;
}

// A table provider without its file, or whose file the model could not read
// into a table, names what is missing instead of reading a null table.
TEST_F(KernelProviders, TableProvidersWithoutTheirTableAreRefused) {
  const std::wstring absent = (dir_.path() / "absent.ksq").wstring();
  const std::wstring present = plxtest::WriteSquareTable(dir_.path() / "bad.ksq", {1}, {{1}}).wstring();
  const std::wstring presentLinear = plxtest::WriteLinearTable(dir_.path() / "bad.kln", {1}, {1}).wstring();
  fake_->texts[text::XCELL_CONNECTEDNESS_RESISTANCE_TABLE] = L"";
  fake_->texts[text::XCELL_CONNECTEDNESS_PROBABILITY_TABLE] = L"";
  EXPECT_EQ(ErrorOf([&] { plx::CProvider_ResistanceTABLE p(*fake_, dataset_); }),
            L"Model error: no resistance table is given.");
  EXPECT_EQ(ErrorOf([&] { plx::CProvider_ProbabilityTABLE p(*fake_, dataset_); }),
            L"Model error: no source probability table is given.");
  fake_->texts[text::XCELL_CONNECTEDNESS_RESISTANCE_TABLE] = absent;
  fake_->texts[text::XCELL_CONNECTEDNESS_PROBABILITY_TABLE] = absent;
  EXPECT_EQ(ErrorOf([&] { plx::CProvider_ResistanceTABLE p(*fake_, dataset_); }), L"Cannot find table: " + absent);
  EXPECT_EQ(ErrorOf([&] { plx::CProvider_ProbabilityTABLE p(*fake_, dataset_); }), L"Cannot find table: " + absent);
  fake_->texts[text::XCELL_CONNECTEDNESS_RESISTANCE_TABLE] = present;
  fake_->texts[text::XCELL_CONNECTEDNESS_PROBABILITY_TABLE] = presentLinear;
  EXPECT_EQ(ErrorOf([&] { plx::CProvider_ResistanceTABLE p(*fake_, dataset_); }),
            L"Model error: the resistance table could not be read from " + present + L".");
  EXPECT_EQ(ErrorOf([&] { plx::CProvider_ProbabilityTABLE p(*fake_, dataset_); }),
            L"Model error: the source probability table could not be read from " + presentLinear + L".");
  // A file of the other kind, or of values the table's rule refuses, is
  // named as the check names it, whatever table the model holds.
  const std::wstring percent = plxtest::WriteLinearTable(dir_.path() / "percent.kln", {1}, {50}).wstring();
  fake_->texts[text::XCELL_CONNECTEDNESS_RESISTANCE_TABLE] = presentLinear;
  fake_->texts[text::XCELL_CONNECTEDNESS_PROBABILITY_TABLE] = percent;
  EXPECT_EQ(ErrorOf([&] { plx::CProvider_ResistanceTABLE p(*fake_, dataset_); }),
            L"Input error: The resistance table of Cell metrics (XCELL_CONNECTEDNESS_RESISTANCE_TABLE) must name a "
            L"square class table (KSQ_TABLE, *.ksq); " + presentLinear + L" is not one: its first line that is no "
            L"comment does not begin with KSQ_TABLE.");
  EXPECT_EQ(ErrorOf([&] { plx::CProvider_ProbabilityTABLE p(*fake_, dataset_); }),
            L"Input error: The source probability table of Cell metrics (XCELL_CONNECTEDNESS_PROBABILITY_TABLE) holds "
            L"50 on line 3 of " + percent + L": each of its values must be a number from 0 to 1.");
}

// The engine's choice: table before grid before none; standard kernels
// (kernel type 0) always resist 1; an option that cannot be read, or none
// set, fails.
TEST_F(KernelProviders, TheEngineChoosesTableBeforeGridBeforeNone) {
  const auto table = plxtest::WriteSquareTable(dir_.path() / "t.ksq", {1}, {{1}});
  const auto linear = plxtest::WriteLinearTable(dir_.path() / "t.kln", {1}, {1});
  plx::CTable_Resistance resistance(2, End());
  plx::CTable_SourceProbability probability(2, End());
  fake_->resistance = &resistance;
  fake_->sourceProbability = &probability;
  fake_->texts[text::XCELL_CONNECTEDNESS_RESISTANCE_TABLE] = table.wstring();
  fake_->texts[text::XCELL_CONNECTEDNESS_PROBABILITY_TABLE] = linear.wstring();
  SetGrid(text::XCELL_CONNECTEDNESS_RESISTANCE_GRID, {1, 1, 1, 1, 1});
  SetGrid(text::XCELL_CONNECTEDNESS_PROBABILITY_GRID, {1, 1, 1, 1, 1});
  plx::CEngine_UNIK engine(fake_, nullptr);

  EXPECT_EQ(ErrorOf([&] { engine.MakeProbabilityProvider(dataset_); }),
            L"Model error: no source probability option selected.");
  fake_->numerics[plx::numeric::UNIPOINTS_KERNEL_TYPE] = 1;
  EXPECT_EQ(ErrorOf([&] { engine.MakeResistanceProvider(dataset_); }), L"Model error: no resistance option selected.");

  for (std::int32_t id : {option::xUSE_SOURCE_PROBABILITY_TABLE, option::xUSE_SOURCE_PROBABILITY_GRID,
                          option::xUSE_SOURCE_PROBABILITY_NONE, option::xUSE_RESISTANCE_TABLE,
                          option::xUSE_RESISTANCE_GRID})
    fake_->options[id] = true;
  EXPECT_TRUE(dynamic_cast<plx::CProvider_ProbabilityTABLE*>(engine.MakeProbabilityProvider(dataset_).get()));
  EXPECT_TRUE(dynamic_cast<plx::CProvider_ResistanceTABLE*>(engine.MakeResistanceProvider(dataset_).get()));
  fake_->options[option::xUSE_SOURCE_PROBABILITY_TABLE] = fake_->options[option::xUSE_RESISTANCE_TABLE] = false;
  EXPECT_TRUE(dynamic_cast<plx::CProvider_ProbabilityGRID*>(engine.MakeProbabilityProvider(dataset_).get()));
  EXPECT_TRUE(dynamic_cast<plx::CProvider_ResistanceGRID*>(engine.MakeResistanceProvider(dataset_).get()));
  fake_->options[option::xUSE_SOURCE_PROBABILITY_GRID] = false;
  EXPECT_TRUE(dynamic_cast<plx::CProvider_ProbabilityNONE*>(engine.MakeProbabilityProvider(dataset_).get()));
  fake_->numerics[plx::numeric::UNIPOINTS_KERNEL_TYPE] = 0;
  fake_->options[option::xUSE_RESISTANCE_TABLE] = true;
  EXPECT_TRUE(dynamic_cast<plx::CProvider_ResistanceONE*>(engine.MakeResistanceProvider(dataset_).get()));

  fake_->options.erase(option::xUSE_SOURCE_PROBABILITY_TABLE);
  EXPECT_EQ(ErrorOf([&] { engine.MakeProbabilityProvider(dataset_); }),
            L"Model error: cannot retrieve option (xUSE_SOURCE_PROBABILITY_TABLE)");
}
