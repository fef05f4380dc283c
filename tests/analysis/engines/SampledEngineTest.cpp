// The sampled engines (analysis types 3 to 7) run in-process on small text
// grids: the samples they cut and the values of hand-computed cases, their
// log and summary lines, the ID grids they write and the names those take,
// the inputs they refuse, and a stop request, which ends the sampling at the
// next sample.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "analysis/engines/EngineTestFixture.h"
#include "analysis/engines/CEngine_SAMPLED.h"
#include "analysis/engines/CEngine_BASE.h"
#include "analysis/engines/CEngine_PUPP.h"
#include "analysis/engines/CEngine_RNOV.h"
#include "analysis/engines/CEngine_RWOV.h"
#include "analysis/engines/CEngine_XUNI.h"
#include "analysis/engines/CEngine_XUPT.h"
#include "analysis/engines/IPLX_Engine.h"
#include "analysis/engines/TEngineBuilder.h"
#include "analysis/engines/results/IResultStore.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "analysis/engines/results/RunResultFiles.h"
#include "analysis/scan/RandomInt.h"
#include "analysis/scan/SampleCut.h"
#include "analysis/scan/SamplePlace.h"
#include "core/WorkerThreads.h"
#include "core/CStencil.h"
#include "core/Format.h"
#include "core/TextUtil.h"
#include "core/ILayer_INT32.h"
#include "core/CProgressReporter.h"
#include "core/MemoryStatus.h"
#include "core/IEngineFactory.h"
#include "core/PlxConstants.h"
#include "core/TempFileHold.h"
#include "model/IGrd_Batch.h"
#include "model/IMetrics.h"
#include "model/IScenario.h"
#include "model/PlxIds.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingLog.h"
#include "support/ThreadsVariable.h"

namespace fs = std::filesystem;
using plxtest::LogRecord;
using plxtest::ReadBytes;
using plxtest::TestLog;
using plxtest::WriteBytes;

namespace {

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

std::string Trimmed(const std::wstring& value) {
  std::string s = Narrow(value);
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

// The rows of a text grid of classes 1 to 5 drawn at random, the same for a seed.
std::string RandomClassRows(int rows, int cols, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> pick(1, 5);
  std::string text;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) text += std::to_string(pick(rng)) + " ";
    text += "\n";
  }
  return text;
}

// One thread and several, no more than the processors the process may use:
// past them the reserve for the samples in flight grows with the threads
// asked for, and a drawing cut for memory stops earlier.
std::vector<std::string> ThreadsWithinProcessors() {
  const int several = std::min(4, plx::AvailableProcessors());
  if (several < 2) return {"1"};
  return {"1", std::to_string(several)};
}

class SampledEngine : public plxtest::EngineFixture {
 protected:
  // The model of an analysis type with lTA and lNP at the landscape level.
  void SetUpType(int type) {
    ASSERT_EQ(model_->SetAnalysisType(type), plx::STATUS_OK);
    auto metrics = model_->GetCurrentScenario()->GetMetrics();
    ta_ = metrics->IdByName(L"lTA");
    np_ = metrics->IdByName(L"lNP");
    ASSERT_EQ(model_->SetMetricSelected(ta_, true), plx::STATUS_OK);
    ASSERT_EQ(model_->SetMetricSelected(np_, true), plx::STATUS_OK);
    auto engine = std::dynamic_pointer_cast<plx::CEngine_BASE>(session_->GetEngineFactory().CreateEngine());
    ASSERT_TRUE(engine);
    model_->SetOption(engine->GetLandscapeOption(), true);
  }
  void Set(const wchar_t* name, double value) {
    auto numerics = model_->GetCurrentScenario()->GetNumerics();
    for (std::int32_t id : numerics->GetIds())
      if (numerics->NameById(id) == name) {
        ASSERT_EQ(model_->SetNumeric(id, value), plx::STATUS_OK);
        return;
      }
    FAIL() << "no numeric " << Narrow(name);
  }
  // Runs a new engine of the model's type; its outcome is kept in `outcome_`.
  std::vector<std::shared_ptr<plx::IResultsetSTD>> Run() {
    std::shared_ptr<plx::IPLX_Engine> engine = session_->GetEngineFactory().CreateEngine();
    auto sets = engine->Run();
    outcome_ = engine->GetOutcome();
    return sets;
  }
  // Name, lTA and lNP of each set, as "name TA NP".
  std::vector<std::string> Landscapes(const std::vector<std::shared_ptr<plx::IResultsetSTD>>& sets) {
    std::vector<std::string> out;
    for (const auto& s : sets) {
      out.push_back(Narrow(s->GetName()) + " " + Trimmed(s->FormatValue(-1, -1, ta_)) + " " +
                    Trimmed(s->FormatValue(-1, -1, np_)));
    }
    return out;
  }
  std::string P(const std::string& name) const { return (dir_.path() / name).string(); }
  std::wstring W(const std::string& name) const { return (dir_.path() / name).wstring(); }

  std::int32_t ta_ = 0, np_ = 0;  // lTA, lNP
  plx::RunOutcome outcome_;
};

// ---------------------------------------------------------------- builders

// Each sampled type gets its engine from the session's factory, by the one
// builder that answers that type; the builders follow the types' order.
TEST_F(SampledEngine, TheFactoryGivesEachSampledTypeItsEngine) {
  const struct {
    int type;
    std::function<bool(plx::IPLX_Engine*)> isEngine;
    std::function<bool(plx::IEngineBuilder*)> isBuilder;
  } cases[] = {
      {3, [](plx::IPLX_Engine* e) { return dynamic_cast<plx::CEngine_XUPT*>(e) != nullptr; },
       [](plx::IEngineBuilder* b) { return dynamic_cast<TEngineBuilder<plx::CEngine_XUPT>*>(b) != nullptr; }},
      {4, [](plx::IPLX_Engine* e) { return dynamic_cast<plx::CEngine_XUNI*>(e) != nullptr; },
       [](plx::IEngineBuilder* b) { return dynamic_cast<TEngineBuilder<plx::CEngine_XUNI>*>(b) != nullptr; }},
      {5, [](plx::IPLX_Engine* e) { return dynamic_cast<plx::CEngine_PUPP*>(e) != nullptr; },
       [](plx::IEngineBuilder* b) { return dynamic_cast<TEngineBuilder<plx::CEngine_PUPP>*>(b) != nullptr; }},
      {6, [](plx::IPLX_Engine* e) { return dynamic_cast<plx::CEngine_RWOV*>(e) != nullptr; },
       [](plx::IEngineBuilder* b) { return dynamic_cast<TEngineBuilder<plx::CEngine_RWOV>*>(b) != nullptr; }},
      {7, [](plx::IPLX_Engine* e) { return dynamic_cast<plx::CEngine_RNOV*>(e) != nullptr; },
       [](plx::IEngineBuilder* b) { return dynamic_cast<TEngineBuilder<plx::CEngine_RNOV>*>(b) != nullptr; }},
  };
  std::vector<plx::IEngineBuilder*> sampled;
  for (const auto& b : session_->GetEngineBuilders())
    for (const auto& c : cases)
      if (c.isBuilder(b.get())) sampled.push_back(b.get());
  ASSERT_EQ(sampled.size(), 5u);
  std::int32_t counter = 0;
  for (std::size_t k = 0; k < 5; ++k) {
    const auto& c = cases[k];
    EXPECT_TRUE(c.isBuilder(sampled[k])) << c.type;  // in the types' order
    ASSERT_EQ(model_->SetAnalysisType(c.type), plx::STATUS_OK);
    EXPECT_TRUE(c.isEngine(session_->GetEngineFactory().CreateEngine().get())) << c.type;
    for (int other : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})
      EXPECT_EQ(static_cast<bool>(sampled[k]->Build(other, model_, &counter)), other == c.type) << c.type;
  }
}

// ---------------------------------------------------------------- uniform tiles

// Tiles of 100 m on 30 m cells are 3 cells a side (3.33 truncated): on 7 rows
// by 10 columns, two rows of three tiles; landscape row 6 and column 9 are in
// no tile. Each tile is 9 cells of 0.09 ha: 0.81 ha. The log says that 90 m
// tiles are analysed.
TEST_F(SampledEngine, UniformTilesOfAHundredMetresOnThirtyMetreCellsAreThreeCellsASide) {
  SetUpType(plx::ANALYSIS_XUNI);
  Set(L"TILE_SIZE_XUNI", 100);
  std::string map;
  for (int r = 0; r < 7; ++r) map += "1 1 2 2 2 3 3 1 1 2\n";
  const std::wstring input = AddGrid("m.asc", map, 7, 10, 30);
  const auto sets = Run();
  // Tile 1 holds 1 1 2 (three rows): patches of 1 and 2; tile 2: 2 2 3; tile 3: 3 1 1.
  const std::vector<std::string> expected = {"tile_0001 0.8100 2.0000", "tile_0002 0.8100 2.0000",
                                             "tile_0003 0.8100 2.0000", "tile_0004 0.8100 2.0000",
                                             "tile_0005 0.8100 2.0000", "tile_0006 0.8100 2.0000"};
  const std::vector<std::string> got = Landscapes(sets);
  EXPECT_EQ(got, expected);
  const std::wstring grid = W("tiles00001.asc");
  EXPECT_EQ(TestLog().Texts(4),
            (std::vector<std::wstring>{L"Starting run 1.", L"Analyzing file: " + input,
                                       L"100 m asked: a tile of 3 x 3 cells, 90 m, is analysed (The tile side length "
                                       L"of Uniform tiles (TILE_SIZE_XUNI), on cells of 30 m: a tile is laid in whole "
                                       L"cells, the rest of its side dropped).",
                                       L"SUMMARY: 6 total number of tiles, 6 valid tiles processed, and 0 skipped.",
                                       L"Tile ID file saved as: " + grid, L"Run 1 ended."}));
  EXPECT_EQ(ReadBytes(P("tiles00001.asc")),
            "1 1 1 2 2 2 3 3 3 -1 \n1 1 1 2 2 2 3 3 3 -1 \n1 1 1 2 2 2 3 3 3 -1 \n"
            "4 4 4 5 5 5 6 6 6 -1 \n4 4 4 5 5 5 6 6 6 -1 \n4 4 4 5 5 5 6 6 6 -1 \n"
            "-1 -1 -1 -1 -1 -1 -1 -1 -1 -1 \n");
  EXPECT_EQ(ReadBytes(input), map);  // the grid went into the loaded layer, not the file
}

// The first free name is looked for with the extension the grid gets: a
// tiles00001.asc of the folder is never written over.
TEST_F(SampledEngine, TheTileGridTakesTheFirstNameFreeWithItsExtension) {
  SetUpType(plx::ANALYSIS_XUNI);
  Set(L"TILE_SIZE_XUNI", 20);
  AddGrid("m.asc", "1 2\n3 4\n", 2, 2);
  WriteBytes(dir_.path() / "tiles00001.asc", "the user's own\n");
  Run();
  Run();
  EXPECT_EQ(ReadBytes(P("tiles00001.asc")), "the user's own\n");
  EXPECT_EQ(ReadBytes(P("tiles00002.asc")), "1 1 \n1 1 \n");
  EXPECT_EQ(ReadBytes(P("tiles00003.asc")), "1 1 \n1 1 \n");
  EXPECT_TRUE(TestLog().Contains(L"Tile ID file saved as: " + W("tiles00003.asc")));
}

// A run beside this one has claimed tiles00001 while its save replaces the
// file it made under tiles00001.asc, whose name is free for that moment: this
// run takes tiles00002.asc, and never the other's name. Once the other run
// lets its claim go, the next run takes the first free name again, and its
// own claim is gone with the grid in place.
TEST_F(SampledEngine, TheTileGridTakesNoNameARunBesideItClaimed) {
  SetUpType(plx::ANALYSIS_XUNI);
  Set(L"TILE_SIZE_XUNI", 20);
  AddGrid("m.asc", "1 2\n3 4\n", 2, 2);
  bool unusable = false;
  auto other = plx::TempFileHold::Claim(dir_.path(), "tiles00001", unusable);
  ASSERT_TRUE(other);
  Run();
  EXPECT_FALSE(fs::exists(dir_.path() / "tiles00001.asc"));
  EXPECT_EQ(ReadBytes(P("tiles00002.asc")), "1 1 \n1 1 \n");
  other.reset();
  Run();
  EXPECT_EQ(ReadBytes(P("tiles00001.asc")), "1 1 \n1 1 \n");
  for (const auto& entry : fs::directory_iterator(dir_.path()))
    EXPECT_EQ(entry.path().filename().string().find("~plxclaim"), std::string::npos) << entry.path();
}

// Six tiles of 2 x 2: tile 2 is all background (no landscape), tile 3 has one
// nodata cell of four (25 % outside). Whatever the border, valid and skipped
// tiles add up to the total.
TEST_F(SampledEngine, TileSummaryCountsRefusedAndEmptyTilesAsSkipped) {
  SetUpType(plx::ANALYSIS_XUNI);
  Set(L"TILE_SIZE_XUNI", 20);
  AddGrid("m.asc",
          "1 1 999 999 2 9999\n"
          "1 2 999 999 2 2\n"
          "3 3 1 1 2 2\n"
          "3 3 1 1 2 2\n",
          4, 6);
  struct Case {
    double border;
    const wchar_t* summary;
    std::vector<std::wstring> names;
  } cases[] = {
      {0,
       L"SUMMARY: 6 total number of tiles, 4 valid tiles processed, and 2 skipped.",
       {L"tile_0001", L"tile_0004", L"tile_0005", L"tile_0006"}},
      {25,
       L"SUMMARY: 6 total number of tiles, 5 valid tiles processed, and 1 skipped.",
       {L"tile_0001", L"tile_0003", L"tile_0004", L"tile_0005", L"tile_0006"}},
  };
  for (const auto& c : cases) {
    TestLog().Clear();
    Set(L"BORDER_PERCENT_XUNI", c.border);
    const auto sets = Run();
    std::vector<std::wstring> names;
    for (const auto& s : sets) names.push_back(s->GetName());
    EXPECT_EQ(names, c.names) << c.border;
    EXPECT_TRUE(TestLog().Contains(c.summary)) << c.border;
  }
}

TEST_F(SampledEngine, ATileSideUnderOneCellRefusesTheDatasetAndWritesNothing) {
  SetUpType(plx::ANALYSIS_XUNI);
  Set(L"TILE_SIZE_XUNI", 5);
  const std::wstring input = AddGrid("m.asc", "1 2\n3 4\n", 2, 2);
  EXPECT_TRUE(Run().empty());
  EXPECT_EQ(TestLog().Records(),
            (std::vector<LogRecord>{
                {4, L"Starting run 1."},
                {4, L"Analyzing file: " + input},
                {2, L"Bad parameter: the tile side (TILE_SIZE_XUNI) is 5 m, shorter than one cell of 10 m."},
                {4, L"Analysis failed for file: " + input},
                {4, L"Run 1 ended."}}));
  EXPECT_FALSE(fs::exists(dir_.path() / "tiles00001.asc"));
}

// ---------------------------------------------------------------- windows around points

struct RadiusCase {
  const wchar_t* shapeValue;  // KERNEL_SHAPE_PUPP
  const wchar_t* sizeName;
  double size;     // metres, on 10 m cells
  const char* ta;  // hectares of the window's cells (0.01 ha each)
};

void PrintTo(const RadiusCase& c, std::ostream* os) { *os << Narrow(c.sizeName) << "=" << c.size; }

class PointWindowRadius : public SampledEngine, public ::testing::WithParamInterface<RadiusCase> {};

// The radius is half the square side in whole metres, then divided by the
// cell size and truncated: sides 40 to 59 m give radius 2 (5 x 5 = 25 cells),
// 60 m radius 3 (49 cells). A circle of radius 2 holds the 13 cells within 2
// cells of the centre.
TEST_P(PointWindowRadius, FollowsTheRadiusRule) {
  const RadiusCase& c = GetParam();
  SetUpType(plx::ANALYSIS_PUPP);
  Set(L"KERNEL_SHAPE_PUPP", c.shapeValue[0] - L'0');
  Set(c.sizeName, c.size);
  std::string map;
  for (int r = 0; r < 9; ++r) map += "1 1 1 1 1 1 1 1 1\n";
  AddGrid("m.asc", map, 9, 9);
  WriteBytes(dir_.path() / "p.kpt", "KPT_TABLE\r\n[1 : 4 : 4]\r\n");
  model_->SetString(plx::text::PUPP_TABLE_PATH, W("p.kpt"));
  const auto sets = Run();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0]->GetName(), L"point_0001");
  EXPECT_EQ(Trimmed(sets[0]->FormatValue(-1, -1, ta_)), c.ta);
  EXPECT_TRUE(TestLog().Contains(L"SUMMARY: 1 total number of windows, 1 valid windows processed, and 0 skipped."));
}

INSTANTIATE_TEST_SUITE_P(Cases, PointWindowRadius,
                         ::testing::Values(RadiusCase{L"0", L"KERNEL_SQUARE_SIDE_PUPP", 40, "0.2500"},
                                           RadiusCase{L"0", L"KERNEL_SQUARE_SIDE_PUPP", 49, "0.2500"},
                                           RadiusCase{L"0", L"KERNEL_SQUARE_SIDE_PUPP", 59, "0.2500"},
                                           RadiusCase{L"0", L"KERNEL_SQUARE_SIDE_PUPP", 60, "0.4900"},
                                           RadiusCase{L"1", L"KERNEL_CIRCLE_RADIUS_PUPP", 29, "0.1300"}));

// Points from a grid: only class cells are points, named by their class value,
// in row order; background and nodata cells are none, and a point too near
// the edge for its window is dropped.
TEST_F(SampledEngine, PointGridCellsOfAClassArePointsAndBackgroundCellsAreNot) {
  SetUpType(plx::ANALYSIS_PUPP);
  Set(L"KERNEL_SQUARE_SIDE_PUPP", 20);  // radius 1: 3 x 3 windows
  model_->SetOption(plx::option::PUPP_USE_GRID, true);
  std::string map;
  for (int r = 0; r < 5; ++r) map += "1 2 1 2 1\n";
  AddGrid("m.asc", map, 5, 5);
  WriteBytes(dir_.path() / "pts.asc",
             "6 999 999 999 9999\n"
             "999 3 999 5 999\n"
             "999 999 999 999 999\n"
             "999 999 999 4 999\n"
             "999 999 999 999 999\n");
  model_->SetString(plx::text::PUPP_GRID_INFO, plxtest::EngineFixture::TextGridLine(W("pts.asc"), 5, 5));
  const auto sets = Run();
  std::vector<std::wstring> names;
  for (const auto& s : sets) names.push_back(s->GetName());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"point_0003", L"point_0005", L"point_0004"}));
  EXPECT_TRUE(TestLog().Contains(L"SUMMARY: 3 total number of windows, 3 valid windows processed, and 0 skipped."));
  EXPECT_TRUE(TestLog().Contains(L"1 of the 4 points of the point grid lies outside the map, or so near its edge that "
                                 L"its window (3 cells across) would leave it: it was dropped."));
  // No sample ID grid for the user's own points.
  EXPECT_FALSE(fs::exists(dir_.path() / "points00001.asc"));
}

// A point grid that does not lie over the input cell for cell is refused:
// its points would stand where the user never put them.
TEST_F(SampledEngine, APointGridOfAnotherSizeOrCellSizeIsRefused) {
  SetUpType(plx::ANALYSIS_PUPP);
  Set(L"KERNEL_SQUARE_SIDE_PUPP", 20);
  model_->SetOption(plx::option::PUPP_USE_GRID, true);
  const std::wstring input = AddGrid("m.asc", "1 2 1\n2 1 2\n1 2 1\n", 3, 3);
  WriteBytes(dir_.path() / "wide.asc", "999 999 999 999\n999 3 999 999\n999 999 999 999\n");
  WriteBytes(dir_.path() / "same.asc", "999 999 999\n999 3 999\n999 999 999\n");
  struct Case {
    std::wstring line;
    std::wstring message;
  } cases[] = {
      {TextGridLine(W("wide.asc"), 3, 4),
       L"The point grid does not lie over the input cell for cell: 3 rows, 4 columns of 10 m against 3 rows, 3 "
       L"columns of 10 m: " +
           TextGridLine(W("wide.asc"), 3, 4)},
      {TextGridLine(W("same.asc"), 3, 3, 20),
       L"The point grid does not lie over the input cell for cell: 3 rows, 3 columns of 20 m against 3 rows, 3 "
       L"columns of 10 m: " +
           TextGridLine(W("same.asc"), 3, 3, 20)},
      {L"no batch line", L"Invalid point grid specification: no batch line"},
  };
  for (const auto& c : cases) {
    TestLog().Clear();
    model_->SetString(plx::text::PUPP_GRID_INFO, c.line);
    EXPECT_TRUE(Run().empty());
    EXPECT_EQ(
        TestLog().Texts(2),
        (std::vector<std::wstring>{
            c.message, L"The input data provided does not contain any valid points. Please review and try again."}));
    EXPECT_TRUE(TestLog().Contains(L"SUMMARY: 0 total number of windows, 0 valid windows processed, and 0 skipped."));
  }
  // The same grid over the input gives its point.
  TestLog().Clear();
  model_->SetString(plx::text::PUPP_GRID_INFO, TextGridLine(W("same.asc"), 3, 3));
  EXPECT_EQ(Run().size(), 1u);
}

// ---------------------------------------------------------------- user tiles

// Input and tile grid (10 m cells, 0.01 ha a cell):
//   1 1 2 2 999 999      1 1 1 1 2 2
//   1 1 2 2 999 999      1 1 1 1 2 2
//   3 3 3 3 3   3        5 5 5 5 5 5
//   3 3 3 3 3   3        5 5 5 5 5 1
// Tile 1 is two regions: 9 cells, patches of 1, 2 and the lone 3 (NP 3).
// Tile 2 holds only background and is skipped; tile 5: 11 cells of 3.
TEST_F(SampledEngine, UserTilesAreAnalysedByTileIdAndTilesWithoutALandscapeAreCounted) {
  SetUpType(plx::ANALYSIS_XUPT);
  const std::wstring input = AddGrid("m.asc", "1 1 2 2 999 999\n1 1 2 2 999 999\n3 3 3 3 3 3\n3 3 3 3 3 3\n", 4, 6);
  WriteBytes(dir_.path() / "t.asc", "1 1 1 1 2 2\n1 1 1 1 2 2\n5 5 5 5 5 5\n5 5 5 5 5 1\n");
  model_->SetString(plx::text::XUPT_GRID_INFO, TextGridLine(W("t.asc"), 4, 6));
  const auto sets = Run();
  const std::vector<std::string> got = Landscapes(sets);
  const std::string in = Narrow(input);
  EXPECT_EQ(got, (std::vector<std::string>{in + "\\0001 0.0900 3.0000", in + "\\0005 0.1100 1.0000"}));
  // The tile without a landscape is counted in the summary, not said as an
  // error of a run that completes.
  EXPECT_TRUE(TestLog().Texts(2).empty());
  EXPECT_TRUE(TestLog().Contains(L"SUMMARY: 3 total number of tiles, 2 valid tiles processed, and 1 skipped."));
  EXPECT_TRUE(TestLog().Contains(L"Run 1 ended."));
  EXPECT_TRUE(TempFiles().empty());  // the tiles' cell file is gone
}

// A tile grid that cannot be used fails the raster (status 10, "Analysis
// failed for file") with the reason, and the next raster is analysed.
TEST_F(SampledEngine, AnUnusableTileGridFailsTheRasterWithItsReason) {
  SetUpType(plx::ANALYSIS_XUPT);
  const std::wstring a = AddGrid("a.asc", "1 2\n3 4\n", 2, 2);
  const std::wstring b = AddGrid("b.asc", "1 2\n3 4\n", 2, 2);
  WriteBytes(dir_.path() / "wide.asc", "1 1 1\n1 1 1\n");
  const std::wstring missing = TextGridLine(W("missing.asc"), 2, 2);
  const std::wstring wide = TextGridLine(W("wide.asc"), 2, 3);
  struct Case {
    std::wstring line;
    std::vector<std::wstring> errors;
  } cases[] = {
      {L"nonsense", {L"Invalid tile grid specification: nonsense"}},
      {missing, {L"File does not exist: " + W("missing.asc"), L"Cannot load user tile layer: " + missing}},
      {wide,
       {L"The user tile grid does not lie over the input cell for cell: 2 rows, 3 columns of 10 m against 2 rows, 2 "
        L"columns of 10 m: " +
        wide}},
  };
  int run = 0;
  for (const auto& c : cases) {
    TestLog().Clear();
    ++run;
    model_->SetString(plx::text::XUPT_GRID_INFO, c.line);
    EXPECT_TRUE(Run().empty());
    std::vector<std::wstring> both = c.errors;
    both.insert(both.end(), c.errors.begin(), c.errors.end());
    EXPECT_EQ(TestLog().Texts(2), both) << Narrow(c.line);
    EXPECT_TRUE(TestLog().Contains(L"Analysis failed for file: " + a));
    EXPECT_TRUE(TestLog().Contains(L"Analysis failed for file: " + b));
    EXPECT_TRUE(TestLog().Contains(L"Run " + std::to_wstring(run) + L" ended."));
  }
}

// ---------------------------------------------------------------- random windows

// One-cell windows on a map of one class cell and one background cell: every
// draw is accepted; a window on the background holds no landscape. The count
// line names all windows, the no-landscape line those without a set.
TEST_F(SampledEngine, RandomWindowsWithoutALandscapeAreCountedAndNamed) {
  SetUpType(plx::ANALYSIS_RWOV);
  Set(L"KERNEL_SQUARE_SIDE_RWOV", 10);  // radius 0: one cell of 10 m
  Set(L"SAMPLE_COUNT_RWOV", 10);
  AddGrid("m.asc", "1 999\n", 1, 2);
  plx::SeedRandomInt(3);
  const auto sets = Run();
  const std::size_t empty = 10 - sets.size();
  ASSERT_GT(empty, 0u);
  ASSERT_LT(empty, 10u);
  for (const auto& s : sets) EXPECT_EQ(Trimmed(s->FormatValue(-1, -1, ta_)), "0.0100");
  EXPECT_TRUE(TestLog().Contains(L"10 points analysed."));
  EXPECT_EQ(TestLog().Texts(2),
            (std::vector<std::wstring>{std::to_wstring(empty) +
                                       L" samples contained no landscape, please review the file content and the "
                                       L"border allowance."}));
  EXPECT_TRUE(TestLog().Contains(L"Sample ID file saved as: " + W("points00001.asc")));
}

// A window that fits nowhere in the landscape can hold no sample: the raster
// is refused (counted as failed, so the run cannot say it completed) before
// the window's stencil is made. A side typed in the wrong unit (460 km on 10 m
// cells, a stencil of 46001 x 46001 cells) is refused the same way, without
// the gigabytes its stencil would take.
struct OversizedWindowCase {
  std::int32_t type;
  const wchar_t* shapeName;
  std::int32_t shape;
  const wchar_t* sizeName;
  double size;
  const wchar_t* across;
};

void PrintTo(const OversizedWindowCase& c, std::ostream* os) { *os << Narrow(c.sizeName) << "=" << c.size; }

class OversizedSampleWindow : public SampledEngine, public ::testing::WithParamInterface<OversizedWindowCase> {};

TEST_P(OversizedSampleWindow, RefusesTheRasterBeforeTheStencilIsMade) {
  const OversizedWindowCase& c = GetParam();
  SetUpType(c.type);
  Set(c.shapeName, c.shape);
  Set(c.sizeName, c.size);
  if (c.type == plx::ANALYSIS_RWOV) Set(L"SAMPLE_COUNT_RWOV", 5);
  if (c.type == plx::ANALYSIS_RNOV) Set(L"SAMPLE_COUNT_RNOV", 5);
  if (c.type == plx::ANALYSIS_PUPP) {
    WriteBytes(dir_.path() / "p.kpt", "KPT_TABLE\r\n[1 : 1 : 4]\r\n");
    model_->SetString(plx::text::PUPP_TABLE_PATH, W("p.kpt"));
  }
  const std::wstring input = AddGrid("m.asc", "1 2 1 2 1 2 1 2\n", 1, 8);
  EXPECT_TRUE(Run().empty());
  EXPECT_EQ(TestLog().Records(),
            (std::vector<LogRecord>{{4, L"Starting run 1."},
                                    {4, L"Analyzing file: " + input},
                                    {2, std::wstring(L"The sample window (") + c.across +
                                            L" cells across) is larger than the landscape (1 rows, 8 columns): no "
                                            L"sample can be placed."},
                                    {4, L"Analysis failed for file: " + input},
                                    {4, L"Run 1 ended."}}));
  EXPECT_FALSE(fs::exists(dir_.path() / "points00001.asc"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OversizedSampleWindow,
    ::testing::Values(
        OversizedWindowCase{plx::ANALYSIS_RNOV, L"KERNEL_SHAPE_RNOV", 0, L"KERNEL_SQUARE_SIDE_RNOV", 60, L"7"},
        OversizedWindowCase{plx::ANALYSIS_RWOV, L"KERNEL_SHAPE_RWOV", 1, L"KERNEL_CIRCLE_RADIUS_RWOV", 20, L"5"},
        OversizedWindowCase{plx::ANALYSIS_RWOV, L"KERNEL_SHAPE_RWOV", 0, L"KERNEL_SQUARE_SIDE_RWOV", 460000,
                            L"46001"},
        OversizedWindowCase{plx::ANALYSIS_PUPP, L"KERNEL_SHAPE_PUPP", 0, L"KERNEL_SQUARE_SIDE_PUPP", 40, L"5"},
        OversizedWindowCase{plx::ANALYSIS_PUPP, L"KERNEL_SHAPE_PUPP", 1, L"KERNEL_CIRCLE_RADIUS_PUPP", 230000,
                            L"46001"}));

// ---------------------------------------------------------------- no sample placed

// A raster of which no sample with a landscape was analysed was not analysed:
// the run counts it apart, so that its end line says so, and writes no ID
// grid that would show no sample. (The consistency check refuses most of
// these before a run; the engine is run here without it.)
struct NoSampleCase {
  const char* name;
  int type;
  std::vector<std::pair<const wchar_t*, double>> numerics;
  const char* map;  // 2 rows by 2 columns
  const char* points;  // the point table of type 5
  std::vector<std::wstring> lines;  // the lines the raster gives at level 2 and 3
};

TEST_F(SampledEngine, ARasterWithoutASampleIsCountedApartAndGetsNoIdGrid) {
  const std::wstring noPoints =
      L"The input data provided does not contain any valid points. Please review and try again.";
  const NoSampleCase cases[] = {
      {"a tile larger than the map", 4, {{L"TILE_SIZE_XUNI", 30}}, "1 2\n3 4\n", "",
       {L"The tile (3 cells a side) is larger than the landscape (2 rows, 2 columns): no tile can be laid."}},
      // The one tile holds a nodata cell, which a border of 0 % refuses.
      {"every tile refused", 4, {{L"TILE_SIZE_XUNI", 20}, {L"BORDER_PERCENT_XUNI", 0}}, "1 2\n3 9999\n", "", {}},
      {"a sample count of 0", 6, {{L"SAMPLE_COUNT_RWOV", 0}, {L"KERNEL_SQUARE_SIDE_RWOV", 10}}, "1 2\n3 4\n", "",
       {L"Bad parameter: the sample count is 0; a whole number of samples, at least 1, must be asked for."}},
      {"a negative sample count", 7, {{L"SAMPLE_COUNT_RNOV", -1}, {L"KERNEL_SQUARE_SIDE_RNOV", 10}}, "1 2\n3 4\n", "",
       {L"Bad parameter: the sample count is -1; a whole number of samples, at least 1, must be asked for."}},
      {"a sample count that is no number", 6,
       {{L"SAMPLE_COUNT_RWOV", std::nan("")}, {L"KERNEL_SQUARE_SIDE_RWOV", 10}}, "1 2\n3 4\n", "",
       {L"Bad parameter: the sample count is nan; a whole number of samples, at least 1, must be asked for."}},
      // As many windows as an int holds would keep the drawing going for ever.
      {"an infinite sample count", 7,
       {{L"SAMPLE_COUNT_RNOV", std::numeric_limits<double>::infinity()}, {L"KERNEL_SQUARE_SIDE_RNOV", 10}},
       "1 2\n3 4\n", "",
       {L"Bad parameter: the sample count is inf; a whole number of samples, at least 1, must be asked for."}},
      // 2.7 would draw 2 windows.
      {"a sample count that is not whole", 6, {{L"SAMPLE_COUNT_RWOV", 2.7}, {L"KERNEL_SQUARE_SIDE_RWOV", 10}},
       "1 2\n3 4\n", "",
       {L"Bad parameter: the sample count is 2.7; a whole number of samples, at least 1, must be asked for."}},
      {"every point off the map", 5, {{L"KERNEL_SQUARE_SIDE_PUPP", 10}}, "1 2\n3 4\n", "[1 : 5 : 5][2 : -1 : 0]",
       {L"2 of the 2 points of the point table %t lie outside the map, or so near its edge that their window (1 "
        L"cells across) would leave it: they were dropped (point 1 on line 2, point 2 on line 2).",
        noPoints}},
  };
  for (const NoSampleCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestLog().Clear();
    model_->GetBatch()->Clear();
    SetUpType(c.type);
    for (const auto& [name, value] : c.numerics) Set(name, value);
    const std::wstring input = AddGrid("m.asc", c.map, 2, 2);
    WriteBytes(dir_.path() / "p.kpt", std::string("KPT_TABLE\r\n") + c.points + "\r\n");
    model_->SetString(plx::text::PUPP_TABLE_PATH, W("p.kpt"));
    EXPECT_TRUE(Run().empty());
    EXPECT_EQ(outcome_.noSample, 1);
    EXPECT_EQ(outcome_.analysed, 0);
    EXPECT_EQ(outcome_.failed, 0);
    std::vector<std::wstring> lines;
    for (std::wstring line : c.lines) {
      const std::size_t at = line.find(L"%t");
      if (at != std::wstring::npos) line.replace(at, 2, W("p.kpt"));
      lines.push_back(line);
    }
    lines.push_back(L"No sample was placed in file: " + input);
    std::vector<std::wstring> logged;
    for (const LogRecord& r : TestLog().Records())
      if (r.level == 2 || r.level == 3) logged.push_back(r.text);
    EXPECT_EQ(logged, lines);
    EXPECT_FALSE(fs::exists(dir_.path() / "tiles00001.asc"));
    EXPECT_FALSE(fs::exists(dir_.path() / "points00001.asc"));
  }
}

// An ID grid that cannot be written (a full disk) is counted into the run's
// outcome; the samples' sets stand.
TEST_F(SampledEngine, AnIdGridThatCannotBeWrittenIsCountedAndTheSetsStand) {
  std::string map;
  for (int r = 0; r < 10; ++r) map += "1 2 1 2 1 2 1 2 1 2\n";
  const struct {
    int type;
    std::vector<std::pair<const wchar_t*, double>> numerics;
    plx::RunOutcome::Grid kind;
    std::size_t sets;
  } cases[] = {
      {4, {{L"TILE_SIZE_XUNI", 20}}, plx::RunOutcome::kTileIdGrid, 25},
      {6, {{L"SAMPLE_COUNT_RWOV", 3}, {L"KERNEL_SQUARE_SIDE_RWOV", 30}}, plx::RunOutcome::kSampleIdGrid, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    model_->GetBatch()->Clear();
    SetUpType(c.type);
    for (const auto& [name, value] : c.numerics) Set(name, value);
    AddGrid("m.asc", map, 10, 10);
    std::vector<std::shared_ptr<plx::IResultsetSTD>> sets;
    {
      plxtest::FileSizeLimit limit(64);
      ASSERT_TRUE(limit.active());
      sets = Run();
    }
    EXPECT_EQ(sets.size(), c.sets);
    EXPECT_EQ(outcome_.analysed, 1);
    EXPECT_EQ(outcome_.gridsNotWritten[c.kind], 1);
    EXPECT_FALSE(outcome_.AllWritten());
    for (const auto& e : fs::directory_iterator(dir_.path()))
      EXPECT_EQ(e.path().filename().string().find("00001"), std::string::npos) << e.path();
  }
}

// ---------------------------------------------------------------- stopping

// The engine's reporter, which asks for a stop when one text is set.
class StopAtText : public plx::CProgressReporter {
 public:
  explicit StopAtText(std::wstring text) : text_(std::move(text)) {}
  bool SetText(const wchar_t* t) override {
    if (text_ == t) SetState(plx::PROGRESS_CANCEL_REQUESTED);
    return CProgressReporter::SetText(t);
  }

 private:
  std::wstring text_;
};

template <class Engine>
std::shared_ptr<plx::IPLX_Engine> StoppingAt(std::shared_ptr<plx::IModel_CAT> model, std::int32_t* counter,
                                             const std::wstring& text) {
  struct Stopping : Engine {
    Stopping(std::shared_ptr<plx::IModel_CAT> m, std::int32_t* c, const std::wstring& t) : Engine(std::move(m), c) {
      this->progress = std::make_shared<StopAtText>(t);
    }
  };
  return std::make_shared<Stopping>(std::move(model), counter, text);
}

// 25 tiles of 2 x 2 on a 10 x 10 map; a stop asked for at the third tile's
// text ends the sampling there: no later tile is kept, the summary and the
// end line are never reached.
TEST_F(SampledEngine, AStopRequestEndsTheTilesAtTheNextTile) {
  std::string map, tiles;
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 10; ++c) {
      map += std::to_string(1 + (r + c) % 3) + " ";
      tiles += std::to_string(1 + (r / 2) * 5 + c / 2) + " ";
    }
    map += "\n";
    tiles += "\n";
  }
  WriteBytes(dir_.path() / "t.asc", tiles);
  const std::wstring input = AddGrid("m.asc", map, 10, 10);
  struct Case {
    int type;
    std::function<std::shared_ptr<plx::IPLX_Engine>()> make;
  } cases[] = {
      {plx::ANALYSIS_XUNI,
       [&] { return StoppingAt<plx::CEngine_XUNI>(model_, &counter_, L"Processing tile 3 of 25."); }},
      {plx::ANALYSIS_XUPT,
       [&] { return StoppingAt<plx::CEngine_XUPT>(model_, &counter_, L"Processing tile 3 of 25."); }},
  };
  for (const auto& c : cases) {
    TestLog().Clear();
    SetUpType(c.type);
    Set(L"TILE_SIZE_XUNI", 20);
    model_->SetString(plx::text::XUPT_GRID_INFO, TextGridLine(W("t.asc"), 10, 10));
    const auto sets = c.make()->Run();
    EXPECT_LT(sets.size(), 3u) << c.type;
    const auto texts = TestLog().Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), L"Model execution cancelled by user.") << c.type;
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::wstring& t) { return t.find(L"SUMMARY") != std::wstring::npos; }),
              0);
    EXPECT_FALSE(TestLog().Contains(L"Run " + std::to_wstring(counter_) + L" ended."));
  }
  EXPECT_TRUE(TempFiles().empty());
  EXPECT_FALSE(fs::exists(dir_.path() / "tiles00001.asc"));
  (void)input;
}

// Ten million windows asked of a 300 x 300 map whose only landscape cells are
// five class cells far apart: nearly every draw fails. The draw reports its attempts in
// the progress text, and a stop asked for there ends the run as a stopped
// run ends, long before the attempts (50 per window asked for) run out.
class StopWhenDrawing : public plx::CProgressReporter {
 public:
  bool SetText(const wchar_t* t) override {
    if (std::wstring(t).rfind(L"Drawing sample ", 0) == 0) {
      seen = t;
      SetState(plx::PROGRESS_CANCEL_REQUESTED);
    }
    return CProgressReporter::SetText(t);
  }
  std::wstring seen;
};

template <class Engine>
std::shared_ptr<plx::IPLX_Engine> WithReporter(std::shared_ptr<plx::IModel_CAT> model, std::int32_t* counter,
                                               std::shared_ptr<plx::IProgressReporter> reporter) {
  struct Reporting : Engine {
    Reporting(std::shared_ptr<plx::IModel_CAT> m, std::int32_t* c, std::shared_ptr<plx::IProgressReporter> r)
        : Engine(std::move(m), c) {
      this->progress = std::move(r);
    }
  };
  return std::make_shared<Reporting>(std::move(model), counter, std::move(reporter));
}

TEST_F(SampledEngine, AStopDuringALongDrawOfRandomWindowsIsHonoured) {
  std::string map;
  for (int r = 0; r < 300; ++r) {
    for (int c = 0; c < 300; ++c) map += (r % 70 == 10 && c == r) ? "1 " : "9999 ";
    map += "\n";
  }
  AddGrid("m.asc", map, 300, 300);
  for (int type : {plx::ANALYSIS_RWOV, plx::ANALYSIS_RNOV}) {
    SCOPED_TRACE(type);
    TestLog().Clear();
    SetUpType(type);
    Set(type == plx::ANALYSIS_RWOV ? L"KERNEL_SQUARE_SIDE_RWOV" : L"KERNEL_SQUARE_SIDE_RNOV", 10);  // radius 0
    Set(type == plx::ANALYSIS_RWOV ? L"SAMPLE_COUNT_RWOV" : L"SAMPLE_COUNT_RNOV", 10000000);
    plx::SeedRandomInt(5);
    auto reporter = std::make_shared<StopWhenDrawing>();
    const auto sets = type == plx::ANALYSIS_RWOV ? WithReporter<plx::CEngine_RWOV>(model_, &counter_, reporter)->Run()
                                                 : WithReporter<plx::CEngine_RNOV>(model_, &counter_, reporter)->Run();
    const std::wstring report = L" of 10000000(max): 65536 attempts so far.";
    ASSERT_GT(reporter->seen.size(), report.size());
    EXPECT_EQ(reporter->seen.substr(reporter->seen.size() - report.size()), report);
    EXPECT_LT(sets.size(), 20u);
    for (const std::wstring& t : TestLog().Texts()) EXPECT_EQ(t.find(L"No free window centre"), std::wstring::npos);
    const auto texts = TestLog().Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), L"Model execution cancelled by user.");
    EXPECT_FALSE(TestLog().Contains(L"Run " + std::to_wstring(counter_) + L" ended."));
    EXPECT_EQ(reporter->GetState(), plx::PROGRESS_FINISHED);
  }
}

// Installs memory figures for the life of the object.
class MemoryFigures {
 public:
  explicit MemoryFigures(std::uint64_t available)
      : old_(plx::SetMemoryStatusSource([available] { return plx::MemoryStatus{1ull << 34, available}; })) {}
  ~MemoryFigures() { plx::SetMemoryStatusSource(old_); }

 private:
  plx::MemoryStatusSource old_;
};

// A thousand windows asked for when the memory holds only a few of their
// sets: the log says how many fit, the drawing stops with the reason once they
// are kept, the raster is counted as one whose drawing stopped, and the same
// sets are kept on one thread and on several.
TEST_F(SampledEngine, RandomWindowsStopBeforeTheirSetsFillTheMemory) {
  std::string map;
  for (int r = 0; r < 20; ++r) map += "1 2 1 2 1 2 1 2 1 2 1 2 1 2 1 2 1 2 1 2\n";
  AddGrid("m.asc", map, 20, 20);
  SetUpType(plx::ANALYSIS_RWOV);
  Set(L"KERNEL_SQUARE_SIDE_RWOV", 30);  // radius 1
  Set(L"SAMPLE_COUNT_RWOV", 1000);
  // Room beside the sets for the samples in flight, each scanned into a
  // block of records of its own.
  const MemoryFigures memory(3 * 1024 * 1024);
  std::vector<std::string> first;
  for (const std::string& threads : ThreadsWithinProcessors()) {
    SCOPED_TRACE(threads);
    const plxtest::ThreadsVariable variable(threads.c_str());
    TestLog().Clear();
    plx::SeedRandomInt(9);
    const auto sets = Run();
    ASSERT_GT(sets.size(), 0u);
    ASSERT_LT(sets.size(), 1000u);
    const std::wstring n = std::to_wstring(sets.size());
    const auto warnings = TestLog().Texts(3);
    ASSERT_EQ(warnings.size(), 1u);
    // 3 MB less the allowance (a quarter, as for any room below 32 MB) and
    // the class map's grid of 22 x 22 cells, charged before the samples start.
    EXPECT_EQ(warnings[0].rfind(L"Memory for result sets: 2302k available, about "), 0u);
    EXPECT_NE(warnings[0].find(L": about " + n + L" of the 1000 samples fit."), std::wstring::npos);
    EXPECT_EQ(TestLog().Texts(2),
              (std::vector<std::wstring>{L"Not enough memory to keep more result sets: the drawing of samples "
                                         L"stopped after " + n +
                                         L" samples. Ask for fewer samples, or select fewer metrics or levels."}));
    EXPECT_TRUE(TestLog().Contains(n + L" points analysed."));
    // Analysed, with fewer samples than asked: counted so, the run not
    // completed.
    EXPECT_EQ(outcome_.analysed, 1);
    EXPECT_EQ(outcome_.samplesCut, 1);
    EXPECT_EQ(outcome_.samplesDrawn, static_cast<std::int64_t>(sets.size()));
    EXPECT_EQ(outcome_.samplesAsked, 1000);
    EXPECT_FALSE(outcome_.WholeBatchAnalysed());
    if (first.empty()) first = Landscapes(sets);
    else EXPECT_EQ(Landscapes(sets), first);
  }
}


// A sampled engine whose draws a test scripts: windows of 3 x 3 cells down
// the map's diagonal, one step the whole map (its scan far beyond the run's
// memory), or an error thrown by the draw.
class ScriptedEngine : public plx::CEngine_SAMPLED {
 public:
  struct Step {
    bool wholeMap = false;
    std::exception_ptr drawError;
  };
  ScriptedEngine(std::shared_ptr<plx::IModel_CAT> model, std::int32_t* counter, std::vector<Step> steps)
      : CEngine_SAMPLED(std::move(model), counter, plx::ANALYSIS_RWOV), steps_(std::move(steps)) {
    progress = plx::CreateProgressReporter(false);
  }
  std::int32_t AnalyseDataset(std::shared_ptr<plx::ILayer_INT32> layer) override {
    std::size_t next = 0;
    const SampleCounts counts = AnalyseSamples(static_cast<std::int64_t>(steps_.size()), [&](Draw& d) {
      if (next == steps_.size()) return false;
      const Step& step = steps_[next++];
      if (step.drawError) std::rethrow_exception(step.drawError);
      const std::int32_t rows = layer->GetEndRow() - layer->GetFirstRow();
      auto stencil = plx::MakeStencil(0, 0, step.wholeMap ? rows / 2 : 1, 1);
      const std::int32_t centre = step.wholeMap ? rows / 2 : static_cast<std::int32_t>(next) * 3;
      stencil->centreRow = stencil->centreCol = centre;
      stencil->topRow = stencil->leftCol = centre - stencil->rows / 2;
      d.layer = plx::CutSample(*layer, *stencil, plx::FormatText(L"s_%04d", next), 100);
      d.text = L"Scripted sample.";
      return true;
    });
    return PlacedStatus(counts);
  }

 private:
  std::vector<Step> steps_;
};

// A draw or an analysis that finds no memory ends the drawing, not the
// raster: the sets of the samples drawn before it are kept (those drawn
// after it, analysed meanwhile on other threads, are dropped), the log says
// why, and the raster counts as analysed with its drawing cut; only when no
// set was kept is the raster left out for memory. The same sets on one
// thread and on several, and the same as a run drawing those samples alone.
TEST_F(SampledEngine, ADrawOrAnalysisWithoutMemoryEndsTheDrawingNotTheRaster) {
  AddGrid("m.asc", RandomClassRows(301, 301, 7), 301, 301);
  SetUpType(plx::ANALYSIS_RWOV);
  using Step = ScriptedEngine::Step;
  const auto failing = [](std::size_t at, Step failure) {
    std::vector<Step> steps(12);
    steps[at] = failure;
    return steps;
  };
  const auto allocation = std::make_exception_ptr(std::bad_alloc());
  const auto thread = std::make_exception_ptr(std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)));
  const struct {
    const char* label;
    std::vector<Step> steps;
    std::string reason;  // the start of the reason; empty: the raster is left out
  } cases[] = {
      {"an allocation of a draw", failing(5, Step{false, allocation}), "an allocation failed."},
      {"a worker thread's start", failing(5, Step{false, thread}), "a worker thread could not start."},
      {"the scan of a window beyond the run's memory", failing(5, Step{true, nullptr}),
       "the run's memory budget is used up ("},
      {"the first draw", failing(0, Step{false, allocation}), ""},
  };
  // The sets of the five samples before the failure, drawn alone.
  std::vector<std::string> alone;
  {
    ScriptedEngine engine(model_, &counter_, std::vector<Step>(5));
    alone = Landscapes(engine.Run());
    ASSERT_EQ(alone.size(), 5u);
    EXPECT_EQ(engine.GetOutcome().samplesCut, 0);
  }
  // The room the runs' budgets take their figures from: the map's grids fit
  // and the windows of 3 x 3 cells, the scan of the whole map does not.
  const MemoryFigures memory(6000000);
  for (const auto& c : cases) {
    for (const char* threads : {"1", "4"}) {
      SCOPED_TRACE(std::string(c.label) + ", " + threads + " threads");
      const plxtest::ThreadsVariable variable(threads);
      TestLog().Clear();
      ScriptedEngine engine(model_, &counter_, c.steps);
      const auto sets = engine.Run();
      const plx::RunOutcome outcome = engine.GetOutcome();
      std::wstring stop;
      for (const std::wstring& t : TestLog().Texts(2))
        if (t.rfind(L"Not enough memory to analyse more samples: ", 0) == 0) stop = t;
      if (c.reason.empty()) {
        EXPECT_TRUE(sets.empty());
        EXPECT_EQ(outcome.outOfMemory, 1);
        EXPECT_EQ(outcome.samplesCut, 0);
        EXPECT_TRUE(stop.empty());
        EXPECT_TRUE(TestLog().Contains(
            L"Patchlens cannot allocate memory for analysis. The dataset is left out; the run goes on."));
        continue;
      }
      EXPECT_EQ(Landscapes(sets), alone);
      EXPECT_EQ(outcome.analysed, 1);
      EXPECT_EQ(outcome.outOfMemory, 0);
      EXPECT_EQ(outcome.samplesCut, 1);
      EXPECT_EQ(outcome.samplesDrawn, 5);
      EXPECT_EQ(outcome.samplesAsked, 12);
      const std::wstring prefix = L"Not enough memory to analyse more samples: " + WidenString(c.reason);
      EXPECT_EQ(stop.rfind(prefix, 0), 0u) << Narrow(stop);
      const std::wstring tail = L" The drawing of samples stopped after 5 samples; their result sets are kept.";
      ASSERT_GE(stop.size(), tail.size());
      EXPECT_EQ(stop.substr(stop.size() - tail.size()), tail);
      EXPECT_FALSE(TestLog().Contains(
          L"Patchlens cannot allocate memory for analysis. The dataset is left out; the run goes on."));
    }
  }
}

// ---------------------------------------------------------------- the table of the samples

// 200 windows of 150 m (15 x 15 cells) drawn with overlap on a map of 60 x 80
// cells of 10 m, a quarter of them nodata: windows drawn at one centre
// share a cell of the sample ID grid, yet each row of the saved landscape
// file is placed by the table of the samples saved with it. The place is
// checked by hand: the window cut at the table's centre holds as many
// landscape cells as the row's total area says (lTA in hectares, a cell
// 0.01 ha), its box and map coordinates follow from the centre, and the
// names follow the landscape file's row for row. One thread and four give
// the same files.
TEST_F(SampledEngine, EveryOverlappingWindowIsPlacedByTheTableOfTheSamples) {
  constexpr int rows = 60, cols = 80, radius = 7;
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> pick(0, 7);
  std::vector<int> grid(rows * cols);
  std::string text;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const int v = pick(rng);
      grid[r * cols + c] = v < 2 ? 9999 : 1 + v % 5;
      text += std::to_string(grid[r * cols + c]) + " ";
    }
    text += "\n";
  }
  AddGrid("m.asc", text, rows, cols);
  SetUpType(plx::ANALYSIS_RWOV);
  Set(L"KERNEL_SQUARE_SIDE_RWOV", 150);
  Set(L"SAMPLE_COUNT_RWOV", 200);
  Set(L"BORDER_PERCENT_RWOV", 100);
  std::string land1, table1;
  for (const char* threads : {"1", "4"}) {
    SCOPED_TRACE(threads);
    const plxtest::ThreadsVariable variable(threads);
    plx::SeedRandomInt(3);
    const auto sets = Run();
    ASSERT_EQ(sets.size(), 200u);
    auto store = plx::CreateResultStore();
    store->AddAll(sets);
    const std::string base = std::string("run") + threads;
    ASSERT_TRUE(plx::SaveRunResultFiles(*store, sets.front()->GetRunId(), W(base)));
    const auto land = plxtest::ResultRows(dir_.path() / (base + ".land"));
    const auto table = plxtest::ResultRows(dir_.path() / (base + ".sample"));
    ASSERT_EQ(land.size(), 200u);
    ASSERT_EQ(table.size(), land.size());
    std::map<std::pair<int, int>, int> centres;
    for (std::size_t i = 0; i < land.size(); ++i) {
      SCOPED_TRACE(i);
      const auto& t = table[i];
      EXPECT_EQ(t.at("NAME"), land[i].at("LID"));
      EXPECT_EQ(t.at("MAP"), P("m.asc"));
      const int row = std::stoi(t.at("CENTRE_ROW")), col = std::stoi(t.at("CENTRE_COL"));
      ASSERT_TRUE(row >= radius && row < rows - radius && col >= radius && col < cols - radius) << row << " " << col;
      ++centres[{row, col}];
      EXPECT_EQ(std::stoi(t.at("FIRST_ROW")), row - radius);
      EXPECT_EQ(std::stoi(t.at("LAST_ROW")), row + radius);
      EXPECT_EQ(std::stoi(t.at("FIRST_COL")), col - radius);
      EXPECT_EQ(std::stoi(t.at("LAST_COL")), col + radius);
      // The map's lower left corner is at 0, 0; rows run down from its top.
      EXPECT_DOUBLE_EQ(std::stod(t.at("CENTRE_X")), (col + 0.5) * 10);
      EXPECT_DOUBLE_EQ(std::stod(t.at("CENTRE_Y")), (rows - row - 0.5) * 10);
      EXPECT_DOUBLE_EQ(std::stod(t.at("X_MIN")), (col - radius) * 10.0);
      EXPECT_DOUBLE_EQ(std::stod(t.at("X_MAX")), (col + radius + 1) * 10.0);
      EXPECT_DOUBLE_EQ(std::stod(t.at("Y_MIN")), (rows - row - radius - 1) * 10.0);
      EXPECT_DOUBLE_EQ(std::stod(t.at("Y_MAX")), (rows - row + radius) * 10.0);
      int cells = 0;
      for (int r = row - radius; r <= row + radius; ++r)
        for (int c = col - radius; c <= col + radius; ++c) cells += grid[r * cols + c] != 9999;
      EXPECT_NEAR(std::stod(land[i].at("TA")), cells * 0.01, 1e-9);
    }
    // Windows drawn at one centre: the ID grid shows one of each.
    EXPECT_LT(centres.size(), land.size());
    if (land1.empty()) {
      land1 = ReadBytes(dir_.path() / (base + ".land"));
      table1 = ReadBytes(dir_.path() / (base + ".sample"));
    } else {
      EXPECT_EQ(ReadBytes(dir_.path() / (base + ".land")), land1);
      EXPECT_EQ(ReadBytes(dir_.path() / (base + ".sample")), table1);
    }
  }
}

// Tiles, points and user tiles are placed too: a tile's box is the tile, a
// point's window is centred on the point, a user tile's box bounds its cells
// with its middle cell for centre. A run of a whole landscape has no table.
TEST_F(SampledEngine, TilesPointsAndUserTilesArePlacedAndAWholeMapHasNoTable) {
  std::string map, tiles;
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 12; ++c) {
      map += std::to_string(1 + (r * 7 + c * 3) % 4) + " ";
      // Tile 5: rows 1 to 4, columns 2 to 8 (its box); tile 9 elsewhere.
      tiles += (r >= 1 && r <= 4 && c >= 2 && c <= 8 && (r + c) % 2 == 0) ? "5 " : "9 ";
    }
    map += "\n";
    tiles += "\n";
  }
  WriteBytes(dir_.path() / "t.asc", tiles);
  WriteBytes(dir_.path() / "p.kpt", "KPT_TABLE\r\n[1 : 3 : 4][2 : 6 : 8]\r\n");
  AddGrid("m.asc", map, 10, 12);
  const struct Case {
    int type;
    // name -> centre row, column, first row, column, last row, column
    std::map<std::string, std::vector<int>> places;
  } cases[] = {
      {plx::ANALYSIS_XUNI,
       {{"tile_0001", {2, 2, 0, 0, 4, 4}}, {"tile_0002", {2, 7, 0, 5, 4, 9}},
        {"tile_0003", {7, 2, 5, 0, 9, 4}}, {"tile_0004", {7, 7, 5, 5, 9, 9}}}},
      {plx::ANALYSIS_PUPP, {{"point_0001", {3, 4, 2, 3, 4, 5}}, {"point_0002", {6, 8, 5, 7, 7, 9}}}},
      {plx::ANALYSIS_XUPT,
       {{Narrow(W("m.asc")) + "\\0005", {2, 5, 1, 2, 4, 8}}, {Narrow(W("m.asc")) + "\\0009", {4, 5, 0, 0, 9, 11}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SetUpType(c.type);
    Set(L"TILE_SIZE_XUNI", 50);
    Set(L"KERNEL_SQUARE_SIDE_PUPP", 30);
    model_->SetString(plx::text::PUPP_TABLE_PATH, W("p.kpt"));
    model_->SetString(plx::text::XUPT_GRID_INFO, TextGridLine(W("t.asc"), 10, 12));
    const auto sets = Run();
    ASSERT_EQ(sets.size(), c.places.size());
    auto store = plx::CreateResultStore();
    store->AddAll(sets);
    const std::string base = "s" + std::to_string(c.type);
    ASSERT_TRUE(plx::SaveRunResultFiles(*store, sets.front()->GetRunId(), W(base)));
    const auto land = plxtest::ResultRows(dir_.path() / (base + ".land"));
    const auto table = plxtest::ResultRows(dir_.path() / (base + ".sample"));
    ASSERT_EQ(table.size(), land.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
      const auto& t = table[i];
      EXPECT_EQ(t.at("NAME"), land[i].at("LID"));
      ASSERT_EQ(c.places.count(t.at("NAME")), 1u) << t.at("NAME");
      const std::vector<int>& p = c.places.at(t.at("NAME"));
      EXPECT_EQ((std::vector<int>{std::stoi(t.at("CENTRE_ROW")), std::stoi(t.at("CENTRE_COL")),
                                  std::stoi(t.at("FIRST_ROW")), std::stoi(t.at("FIRST_COL")),
                                  std::stoi(t.at("LAST_ROW")), std::stoi(t.at("LAST_COL"))}),
                p)
          << t.at("NAME");
    }
  }
  SetUpType(plx::ANALYSIS_NSTD);
  const auto sets = Run();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0]->GetSamplePlace(), nullptr);
  auto store = plx::CreateResultStore();
  store->AddAll(sets);
  ASSERT_TRUE(plx::SaveRunResultFiles(*store, sets.front()->GetRunId(), W("whole")));
  EXPECT_TRUE(fs::exists(dir_.path() / "whole.land"));
  EXPECT_FALSE(fs::exists(dir_.path() / "whole.sample"));
}

// A point of the user's table that is dropped is named by its id and the
// line of the file it is written on (a comment line counts: it is the file's
// line), so that the user finds the missing plot without comparing tables:
// one off the map, when the table is read, and one whose window holds more
// cells outside the landscape (nodata, 9999) than the border allowance, as
// its window is cut.
TEST_F(SampledEngine, ADroppedPointIsNamedByItsIdAndItsLineInTheTable) {
  std::string map;
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 10; ++c) map += (r < 3 && c > 6) ? "9999 " : std::to_string(1 + (r + c) % 3) + " ";
    map += "\n";
  }
  AddGrid("m.asc", map, 10, 10);
  WriteBytes(dir_.path() / "p.kpt",
             "KPT_TABLE\r\n# plots of the 2019 survey\r\n[11 : 3 : 3][12 : 50 : 50]\r\n[13 : 5 : 5]\r\n"
             "[14 : 1 : 8]\r\n");
  SetUpType(plx::ANALYSIS_PUPP);
  Set(L"KERNEL_SQUARE_SIDE_PUPP", 30);
  Set(L"BORDER_PERCENT_PUPP", 10);
  model_->SetString(plx::text::PUPP_TABLE_PATH, W("p.kpt"));
  EXPECT_EQ(Landscapes(Run()).size(), 2u);
  const std::wstring table = W("p.kpt");
  for (const std::wstring& named :
       {L"1 of the 4 points of the point table " + table +
            L" lies outside the map, or so near its edge that its window (3 cells across) would leave it: it was "
            L"dropped (point 12 on line 3).",
        L"The window of point 14 (line 5 of the point table " + table +
            L") has more of its cells outside the landscape than the border allowance (10 %) lets it: the point was "
            L"dropped."})
    EXPECT_TRUE(TestLog().Contains(named)) << Narrow(named);
}

// A stop as the first sample's progress text is set, for every sampled type:
// no sample had a set, so nothing is kept, and the end line says so rather
// than that the samples analysed before the stop were kept or dropped. On
// several threads too: a sample that started beside the first one never
// reaches the keep stage, which takes the samples in draw order.
TEST_F(SampledEngine, AStopAtTheFirstSampleKeepsNothingAndSaysSo) {
  std::string tiles;
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 10; ++c) tiles += std::to_string(1 + (r / 5) * 2 + c / 5) + " ";
    tiles += "\n";
  }
  WriteBytes(dir_.path() / "t.asc", tiles);
  WriteBytes(dir_.path() / "p.kpt", "KPT_TABLE\r\n[1 : 3 : 3][2 : 6 : 6][3 : 3 : 6][4 : 6 : 3]\r\n");
  AddGrid("m.asc", RandomClassRows(10, 10, 7), 10, 10);
  struct Case {
    int type;
    std::function<std::shared_ptr<plx::IPLX_Engine>()> make;
  } cases[] = {
      {plx::ANALYSIS_XUPT,
       [&] { return StoppingAt<plx::CEngine_XUPT>(model_, &counter_, L"Processing tile 1 of 4."); }},
      {plx::ANALYSIS_XUNI,
       [&] { return StoppingAt<plx::CEngine_XUNI>(model_, &counter_, L"Processing tile 1 of 4."); }},
      {plx::ANALYSIS_PUPP,
       [&] { return StoppingAt<plx::CEngine_PUPP>(model_, &counter_, L"Processing sample 1 of 4(max)."); }},
      {plx::ANALYSIS_RWOV,
       [&] { return StoppingAt<plx::CEngine_RWOV>(model_, &counter_, L"Processing sample 1 of 4(max)."); }},
      {plx::ANALYSIS_RNOV,
       [&] { return StoppingAt<plx::CEngine_RNOV>(model_, &counter_, L"Processing sample 1 of 4(max)."); }},
  };
  for (const std::string& threads : ThreadsWithinProcessors()) {
    const plxtest::ThreadsVariable variable(threads.c_str());
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.type) + " on " + threads);
      SetUpType(c.type);
      Set(L"TILE_SIZE_XUNI", 50);
      Set(L"KERNEL_SQUARE_SIDE_PUPP", 30);
      Set(L"SAMPLE_COUNT_RWOV", 4);
      Set(L"KERNEL_SQUARE_SIDE_RWOV", 30);
      Set(L"SAMPLE_COUNT_RNOV", 4);
      Set(L"KERNEL_SQUARE_SIDE_RNOV", 30);
      model_->SetString(plx::text::PUPP_TABLE_PATH, W("p.kpt"));
      model_->SetString(plx::text::XUPT_GRID_INFO, TextGridLine(W("t.asc"), 10, 10));
      plx::SeedRandomInt(4);
      std::shared_ptr<plx::IPLX_Engine> engine = c.make();
      EXPECT_TRUE(engine->Run().empty());
      const plx::RunOutcome outcome = engine->GetOutcome();
      EXPECT_TRUE(outcome.stopped);
      EXPECT_TRUE(outcome.stoppedSamplesNone);
      EXPECT_FALSE(outcome.stoppedSamplesKept);
      EXPECT_FALSE(outcome.stoppedSamplesDropped);
      const std::wstring line = plx::RunEndMessage(outcome, L"1s");
      EXPECT_NE(line.find(L"no sample of the stopped raster was finished before the stop, so none of them was kept"),
                std::wstring::npos)
          << Narrow(line);
      EXPECT_EQ(line.find(L"were kept"), std::wstring::npos) << Narrow(line);
    }
  }
}

// On one thread each sample is kept before the next one's progress text is
// set: a stop at the third keeps the two before it for the user's points,
// placed by the table of the samples, and drops them for random windows,
// whose sample ID grid the stop left unwritten. The end line tells the two
// apart from a stop that kept nothing.
TEST_F(SampledEngine, AStopAfterSomeSamplesSaysWhetherTheirSetsWereKept) {
  WriteBytes(dir_.path() / "p.kpt", "KPT_TABLE\r\n[1 : 3 : 3][2 : 6 : 6][3 : 3 : 6][4 : 6 : 3]\r\n");
  AddGrid("m.asc", RandomClassRows(10, 10, 7), 10, 10);
  const plxtest::ThreadsVariable variable("1");
  SetUpType(plx::ANALYSIS_PUPP);
  Set(L"KERNEL_SQUARE_SIDE_PUPP", 30);
  model_->SetString(plx::text::PUPP_TABLE_PATH, W("p.kpt"));
  std::shared_ptr<plx::IPLX_Engine> points =
      StoppingAt<plx::CEngine_PUPP>(model_, &counter_, L"Processing sample 3 of 4(max).");
  const auto kept = points->Run();
  EXPECT_EQ(Landscapes(kept).size(), 2u);
  const plx::RunOutcome pointsOutcome = points->GetOutcome();
  EXPECT_TRUE(pointsOutcome.stoppedSamplesKept);
  EXPECT_FALSE(pointsOutcome.stoppedSamplesNone);
  EXPECT_NE(plx::RunEndMessage(pointsOutcome, L"1s").find(L"analysed before the stop were kept"), std::wstring::npos);

  SetUpType(plx::ANALYSIS_RWOV);
  Set(L"SAMPLE_COUNT_RWOV", 4);
  Set(L"KERNEL_SQUARE_SIDE_RWOV", 30);
  plx::SeedRandomInt(4);
  std::shared_ptr<plx::IPLX_Engine> windows =
      StoppingAt<plx::CEngine_RWOV>(model_, &counter_, L"Processing sample 3 of 4(max).");
  EXPECT_TRUE(windows->Run().empty());
  const plx::RunOutcome windowsOutcome = windows->GetOutcome();
  EXPECT_TRUE(windowsOutcome.stoppedSamplesDropped);
  EXPECT_FALSE(windowsOutcome.stoppedSamplesNone);
  EXPECT_NE(plx::RunEndMessage(windowsOutcome, L"1s").find(L"were not kept, as its ID grid was not written"),
            std::wstring::npos);
}

// Random windows stopped at their 100th sample (the stop asked for as its
// progress text is set): the windows analysed before the stop have no ID
// grid, so their sets are not kept and nothing of them can be saved; the
// outcome says so, on one thread and on four.
TEST_F(SampledEngine, RandomWindowsStoppedAtTheirHundredthSampleKeepNoSetWithoutItsPlace) {
  std::string map;
  for (int r = 0; r < 40; ++r) map += RandomClassRows(1, 40, 100 + r);
  AddGrid("m.asc", map, 40, 40);
  for (int type : {plx::ANALYSIS_RWOV, plx::ANALYSIS_RNOV}) {
    for (const char* threads : {"1", "4"}) {
      SCOPED_TRACE(std::to_string(type) + " " + threads);
      const plxtest::ThreadsVariable variable(threads);
      TestLog().Clear();
      SetUpType(type);
      const bool rwov = type == plx::ANALYSIS_RWOV;
      Set(rwov ? L"KERNEL_SQUARE_SIDE_RWOV" : L"KERNEL_SQUARE_SIDE_RNOV", 10);  // one cell
      Set(rwov ? L"SAMPLE_COUNT_RWOV" : L"SAMPLE_COUNT_RNOV", 200);
      plx::SeedRandomInt(4);
      std::shared_ptr<plx::IPLX_Engine> engine =
          rwov ? StoppingAt<plx::CEngine_RWOV>(model_, &counter_, L"Processing sample 100 of 200(max).")
               : StoppingAt<plx::CEngine_RNOV>(model_, &counter_, L"Processing sample 100 of 200(max).");
      const auto sets = engine->Run();
      const plx::RunOutcome outcome = engine->GetOutcome();
      EXPECT_TRUE(sets.empty()) << sets.size();
      EXPECT_TRUE(outcome.stopped);
      EXPECT_TRUE(outcome.stoppedSamplesDropped);
      EXPECT_FALSE(outcome.stoppedSamplesKept);
      EXPECT_EQ(outcome.cancelled, 1);
      EXPECT_NE(plx::RunEndMessage(outcome, L"1s").find(L"the samples of the stopped raster were not kept"),
                std::wstring::npos);
      for (const auto& e : fs::directory_iterator(dir_.path()))
        EXPECT_EQ(e.path().filename().string().find("points"), std::string::npos) << e.path();
    }
  }
}

// Uniform tiles cut for memory on a map where, tile after tile, one is all
// background (no landscape) and one holds a nodata cell (refused at a border
// allowance of 0): the end line's count is the sets kept, a row each in the
// result files, and the tiles drawn and passed over before the drawing
// stopped are counted apart by reason, as the pattern gives them. One thread
// and four keep the same sets.
TEST_F(SampledEngine, UniformTilesCutForMemoryCountTheRowsTheyKeep) {
  constexpr int side = 100, tileCols = side / 2;
  // Tile k (from 0, row by row): k % 5 == 1 all background, k % 5 == 3 one
  // nodata cell, the others classes.
  auto kind = [](int k) { return k % 5; };
  std::string map;
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      const int k = (r / 2) * tileCols + c / 2;
      const int v = kind(k) == 1 ? 999 : (kind(k) == 3 && r % 2 == 0 && c % 2 == 0) ? 9999 : 1 + (r + 2 * c) % 3;
      map += std::to_string(v) + " ";
    }
    map += "\n";
  }
  AddGrid("m.asc", map, side, side);
  SetUpType(plx::ANALYSIS_XUNI);
  Set(L"TILE_SIZE_XUNI", 20);
  Set(L"BORDER_PERCENT_XUNI", 0);
  const MemoryFigures memory(3 * 1024 * 1024);
  std::vector<std::string> first;
  for (const std::string& threads : ThreadsWithinProcessors()) {
    SCOPED_TRACE(threads);
    const plxtest::ThreadsVariable variable(threads.c_str());
    TestLog().Clear();
    const auto sets = Run();
    ASSERT_GT(sets.size(), 0u);
    ASSERT_LT(sets.size(), 1500u);  // of the 1500 tiles with a landscape
    ASSERT_EQ(outcome_.samplesCut, 1);
    EXPECT_EQ(outcome_.samplesDrawn, static_cast<std::int64_t>(sets.size()));
    EXPECT_EQ(outcome_.samplesAsked, 2500);
    // The drawing stopped at the tile with a landscape after the last kept:
    // every tile before it was drawn.
    const int last = std::stoi(Narrow(sets.back()->GetName()).substr(5)) - 1;  // "tile_0001" is tile 0
    int stop = last + 1;
    while (kind(stop) == 1 || kind(stop) == 3) ++stop;
    std::int64_t refused = 0, empty = 0;
    for (int k = 0; k < stop; ++k) {
      refused += kind(k) == 3;
      empty += kind(k) == 1;
    }
    EXPECT_EQ(outcome_.samplesRefused, refused);
    EXPECT_EQ(outcome_.samplesEmpty, empty);
    EXPECT_EQ(static_cast<std::int64_t>(sets.size()), stop - refused - empty);
    EXPECT_NE(plx::RunEndMessage(outcome_, L"1s")
                  .find(plx::FormatText(L"(%d of 2500 samples saved; %d more drawn and passed over: %d beyond the "
                                        L"border allowance, %d without a landscape)",
                                        sets.size(), refused + empty, refused, empty)),
              std::wstring::npos)
        << Narrow(plx::RunEndMessage(outcome_, L"1s"));
    if (first.empty()) first = Landscapes(sets);
    else EXPECT_EQ(Landscapes(sets), first);
  }
}

}  // namespace
