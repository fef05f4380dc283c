// The run settings read from a model: every field from its own parameter,
// the window, tile, sampling and kernel parameters of the analysis type asked
// for and of no other, and the neighbour rule refused unless it is 4 or 8.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "core/PlxConstants.h"
#include "core/plx_exception.h"
#include "model/PlxIds.h"
#include "model/RunSettings.h"
#include "support/FakeModel.h"

namespace {

namespace numeric = plx::numeric;

void SetNumbers(plx::IModel_CAT& model, const std::vector<std::pair<std::int32_t, double>>& values) {
  for (const auto& v : values) ASSERT_EQ(model.SetNumeric(v.first, v.second), plx::STATUS_OK) << v.first;
}

// A model whose window, tile, sampling and kernel parameters of every type
// hold values no other parameter holds, so a value read from the wrong
// type's parameter shows.
std::shared_ptr<plx::IModel_CAT> DistinctModel() {
  auto model = plxtest::NewModel();
  SetNumbers(*model, {
                         {numeric::NEIGHBORHOOD_RULE, 4},
                         {numeric::pclSEARCH_RADIUS, 120},
                         {numeric::clTHRESHOLD_DISTANCE, 75.5},
                         {numeric::clBGND_PART_EDGE_VAL, 40},
                         {numeric::lMAX_CLASS_NUMBER, 12},
                         {numeric::KERNEL_SHAPE_XMWA, 1},
                         {numeric::KERNEL_SQUARE_SIDE_XMWA, 101},
                         {numeric::KERNEL_CIRCLE_RADIUS_XMWA, 102},
                         {numeric::KERNEL_HEXAGON_RADIUS_XMWA, 103},
                         {numeric::BORDER_PERCENT_XMWA, 11},
                         {numeric::KERNEL_SHAPE_RWOV, 2},
                         {numeric::KERNEL_SQUARE_SIDE_RWOV, 201},
                         {numeric::KERNEL_CIRCLE_RADIUS_RWOV, 202},
                         {numeric::KERNEL_HEXAGON_RADIUS_RWOV, 203},
                         {numeric::BORDER_PERCENT_RWOV, 21},
                         {numeric::SAMPLE_COUNT_RWOV, 25},
                         {numeric::KERNEL_SHAPE_RNOV, 1},
                         {numeric::KERNEL_SQUARE_SIDE_RNOV, 301},
                         {numeric::KERNEL_CIRCLE_RADIUS_RNOV, 302},
                         {numeric::KERNEL_HEXAGON_RADIUS_RNOV, 303},
                         {numeric::BORDER_PERCENT_RNOV, 31},
                         {numeric::SAMPLE_COUNT_RNOV, 35},
                         {numeric::KERNEL_SHAPE_PUPP, 2},
                         {numeric::KERNEL_SQUARE_SIDE_PUPP, 401},
                         {numeric::KERNEL_CIRCLE_RADIUS_PUPP, 402},
                         {numeric::KERNEL_HEXAGON_RADIUS_PUPP, 403},
                         {numeric::BORDER_PERCENT_PUPP, 41},
                         {numeric::TILE_SIZE_XUNI, 501},
                         {numeric::BORDER_PERCENT_XUNI, 51},
                         {numeric::UNIPOINTS_INTENSITY_TYPE, 1},
                         {numeric::UNIPOINTS_PERCENTAGE, 62.5},
                         {numeric::UNIPOINTS_CELL_DISTANCE, 630},
                         {numeric::UNIPOINTS_KERNEL_TYPE, 1},
                         {numeric::UNIPOINTS_KERNEL_FUNCTION, 2},
                         {numeric::UNIPOINTS_BANDWIDTH, 660},
                     });
  EXPECT_EQ(model->SetOption(plx::option::PUPP_USE_GRID, true), plx::STATUS_OK);
  EXPECT_EQ(model->SetString(plx::text::PUPP_GRID_INFO, L"/maps/points.tif, 7"), plx::STATUS_OK);
  EXPECT_EQ(model->SetString(plx::text::PUPP_TABLE_PATH, L"/maps/points.csv"), plx::STATUS_OK);
  EXPECT_EQ(model->SetString(plx::text::XUPT_GRID_INFO, L"/maps/tiles.tif, 3"), plx::STATUS_OK);
  return model;
}

TEST(RunSettings, SharedSettingsComeFromTheirParameters) {
  auto model = DistinctModel();
  for (std::int32_t type = plx::ANALYSIS_NSTD; type <= plx::ANALYSIS_XMWK; ++type) {
    SCOPED_TRACE(type);
    const plx::RunSettings s = plx::ReadRunSettings(*model, type, 30);
    EXPECT_EQ(s.analysisType, type);
    EXPECT_EQ(s.neighbourRule, 4);
    EXPECT_EQ(s.cellSize, 30);
    EXPECT_EQ(s.searchRadius, 120);
    EXPECT_EQ(s.thresholdDistance, 75.5);
    EXPECT_EQ(s.backgroundEdgeShare, 0.4);
    EXPECT_EQ(s.maxClassNumber, 12);
  }
}

// What each type reads of its own: window (shape, side, circle), tile side,
// border, sample count, points or tiles, and the kernel (the lattice of
// sample cells for the uniform points alone). Every other field keeps its
// default; no type reads a hexagon's radius, which no window is laid by.
TEST(RunSettings, EachTypeReadsItsOwnWindowTileAndSampling) {
  struct Case {
    std::int32_t type;
    plx::WindowSettings window;
    std::int32_t tileSide;
    double border;
    double count;
    bool useGrid;
    std::wstring gridInfo, tablePath;
  };
  const std::vector<Case> cases = {
      {plx::ANALYSIS_NSTD, {0, 0, 0, 0}, 0, 0, 0, false, L"", L""},
      {plx::ANALYSIS_XMWA, {1, 101, 102, 0}, 0, 11, 0, false, L"", L""},
      {plx::ANALYSIS_XUPT, {0, 0, 0, 0}, 0, 0, 0, false, L"/maps/tiles.tif, 3", L""},
      {plx::ANALYSIS_XUNI, {0, 0, 0, 0}, 501, 51, 0, false, L"", L""},
      {plx::ANALYSIS_PUPP, {2, 401, 402, 0}, 0, 41, 0, true, L"/maps/points.tif, 7", L"/maps/points.csv"},
      {plx::ANALYSIS_RWOV, {2, 201, 202, 0}, 0, 21, 25, false, L"", L""},
      {plx::ANALYSIS_RNOV, {1, 301, 302, 0}, 0, 31, 35, false, L"", L""},
      {plx::ANALYSIS_UNIK, {0, 0, 0, 0}, 0, 0, 0, false, L"", L""},
      {plx::ANALYSIS_XMWK, {0, 0, 0, 0}, 0, 0, 0, false, L"", L""},
  };
  auto model = DistinctModel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const plx::RunSettings s = plx::ReadRunSettings(*model, c.type, 10);
    EXPECT_EQ(s.window.shape, c.window.shape);
    EXPECT_EQ(s.window.squareSide, c.window.squareSide);
    EXPECT_EQ(s.window.circleRadius, c.window.circleRadius);
    EXPECT_EQ(s.window.hexagonRadius, c.window.hexagonRadius);
    EXPECT_EQ(s.tileSide, c.tileSide);
    EXPECT_EQ(s.borderPercent, c.border);
    EXPECT_EQ(s.sampleCount, c.count);
    EXPECT_EQ(s.useGrid, c.useGrid);
    EXPECT_EQ(s.gridInfo, c.gridInfo);
    EXPECT_EQ(s.tablePath, c.tablePath);
    const bool kernel = c.type == plx::ANALYSIS_UNIK || c.type == plx::ANALYSIS_XMWK;
    const bool lattice = c.type == plx::ANALYSIS_UNIK;
    EXPECT_EQ(s.kernel.intensityType, lattice ? 1 : 0);
    EXPECT_EQ(s.kernel.percentage, lattice ? 62.5 : 0);
    EXPECT_EQ(s.kernel.cellDistance, lattice ? 630 : 0);
    EXPECT_EQ(s.kernel.kernelType, kernel ? 1 : 0);
    EXPECT_EQ(s.kernel.function, kernel ? 2 : 0);
    EXPECT_EQ(s.kernel.bandwidth, kernel ? 660 : 0);
  }
}

// Window sizes are whole metres, as the stencil takes them: a fraction is cut
// toward zero, not rounded.
TEST(RunSettings, WindowSizesAreCutToWholeMetres) {
  auto model = DistinctModel();
  SetNumbers(*model, {{numeric::KERNEL_SQUARE_SIDE_XMWA, 99.9}, {numeric::KERNEL_CIRCLE_RADIUS_XMWA, 40.5}});
  const plx::RunSettings s = plx::ReadRunSettings(*model, plx::ANALYSIS_XMWA, 10);
  EXPECT_EQ(s.window.squareSide, 99);
  EXPECT_EQ(s.window.circleRadius, 40);
}

// Only 4 and 8 are neighbour rules, for every type: anything else is refused
// with the rule named, whatever the type would have read after it.
TEST(RunSettings, NeighbourRuleOtherThanFourOrEightIsRefused) {
  for (int rule : {4, 8, 0, 5, 6, 7, 9, -8}) {
    for (std::int32_t type : {plx::ANALYSIS_NSTD, plx::ANALYSIS_XMWA, plx::ANALYSIS_RWOV, plx::ANALYSIS_UNIK}) {
      SCOPED_TRACE(std::to_string(rule) + " type " + std::to_string(type));
      plxtest::FakeModel model;
      model.numerics[numeric::NEIGHBORHOOD_RULE] = rule;
      if (rule == 4 || rule == 8) {
        EXPECT_EQ(plx::ReadRunSettings(model, type, 1).neighbourRule, rule);
        continue;
      }
      try {
        plx::ReadRunSettings(model, type, 1);
        ADD_FAILURE() << "the rule was accepted";
      } catch (const plx_exception& e) {
        EXPECT_EQ(e.wtext(), L"Bad parameter: the neighbour rule (NEIGHBORHOOD_RULE) is " + std::to_wstring(rule) +
                                 L"; it must be 4 or 8.");
      }
    }
  }
}

}  // namespace
