// The class metrics on hand-computed maps (arithmetic in the comments), both
// neighbour rules, a nonzero background edge share, nodata, one-cell
// patches and a class that touches only background.

#include <gtest/gtest.h>

#include <cmath>

#include "MetricMaps.h"

using namespace plxtest;

namespace {

class ClassMetric : public ::testing::TestWithParam<LevelCase> {};

TEST_P(ClassMetric, MatchesHandComputation) {
  const LevelCase& lc = GetParam();
  auto mc = MakeHandMap(lc.map, lc.rule, lc.bgPercent);
  auto sink = Analyse(*mc, false, true, false);
  const Recorded r = sink->Get(mc->Code(lc.classValue), -1, lc.id);
  ASSERT_EQ(r.type, lc.type) << "value " << r.value;
  if (lc.type == 1) {
    EXPECT_NEAR(r.value, lc.value, 1e-9 * std::max(1.0, std::fabs(lc.value)));
    if (lc.value == 0) {
      EXPECT_FALSE(std::signbit(r.value)) << "negative zero";
    }
  }
}

const double kSqrt2 = std::sqrt(2.0);

// Small map, cell 10 m (0.01 ha a cell), TC = 6 cells, bg = 50 %.
// Rule 4: class 1 = {(0,0),(0,1)} + {(1,2)}: A = 3, n = 2; sides: border 5,
// background inside 1, class 2 inside 4, like adjacencies 2.
// Rule 8: class 1 is one patch of the same 3 cells.
const LevelCase kClassCases[] = {
    {"CA", HandMap::Small, 4, 50, 1, 10101, 1, 3 * 0.01},
    {"PLAND", HandMap::Small, 4, 50, 1, 10102, 1, 3.0 / 6 * 100},
    {"NP", HandMap::Small, 4, 50, 1, 10103, 1, 2},
    {"NPRule8", HandMap::Small, 8, 50, 1, 10103, 1, 1},
    {"PD", HandMap::Small, 4, 50, 1, 10104, 1, 100.0 / 6 * 2 / 0.01},
    {"LPI", HandMap::Small, 4, 50, 1, 10105, 1, 2.0 / 6 * 100},
    // TE = 10 x (4 + 0 + 0.5 x (1 + 5)) = 70 m; ED = 70 x 10000 / (6 x 100).
    {"TE", HandMap::Small, 4, 50, 1, 10106, 1, 70},
    {"ED", HandMap::Small, 4, 50, 1, 10107, 1, 70.0 * 10000 / 600},
    {"TEWithoutBackground", HandMap::Small, 4, 0, 1, 10106, 1, 40},
    // LSI = 10 sides / minimum perimeter 8 of 3 cells.
    {"LSI", HandMap::Small, 4, 50, 1, 10108, 1, 1.25},
    // Areas 0.02 and 0.01 ha: mean 0.015, AM (4 + 1) / 3 x 0.01, sd 0.005.
    {"AreaMN", HandMap::Small, 4, 50, 1, 10109, 1, 0.015},
    {"AreaAM", HandMap::Small, 4, 50, 1, 10110, 1, 5.0 / 3 * 0.01},
    {"AreaMD", HandMap::Small, 4, 50, 1, 10111, 1, 0.015},
    {"AreaRA", HandMap::Small, 4, 50, 1, 10112, 1, 0.01},
    {"AreaSD", HandMap::Small, 4, 50, 1, 10113, 1, 0.005},
    {"AreaCV", HandMap::Small, 4, 50, 1, 10114, 1, 0.005 / 0.015 * 100},
    {"AreaSDOnePatch", HandMap::Small, 8, 50, 1, 10113, 1, 0},
    // PLADJ = like 2 / all 12 sides x 100.
    {"PLADJ", HandMap::Small, 4, 50, 1, 10225, 1, 2.0 / 12 * 100},
    // Two classes only: no interspersion.
    {"IJITwoClasses", HandMap::Small, 4, 50, 1, 10226, 4, 0},
    // AI: 3 cells, n = 1, m = 2 > n: G = 2m - 2 = 2; like 2 x 0.5 / 2 = 50 %.
    {"AI", HandMap::Small, 4, 50, 1, 10374, 1, 50},
    // Class 2 under rule 4: two one-cell patches diagonal to each other.
    // CLUMPY: P = 2 / 6, G = 8 sides, minimum perimeter 6, Gc = 0 / 2 = 0;
    // P > Gc and P < 0.5: (0 - 1/3) / (1/3) = -1.
    {"ClumpyDispersed", HandMap::Small, 4, 50, 2, 10224, 1, -1},
    {"EnnMN", HandMap::Small, 4, 50, 2, 10204, 1, 10 * kSqrt2},
    {"EnnSD", HandMap::Small, 4, 50, 2, 10208, 1, 0},
    {"EnnCV", HandMap::Small, 4, 50, 2, 10209, 1, 0},
    {"EnnOnePatch", HandMap::Small, 8, 50, 1, 10204, 4, 0},
    {"EnnCVOnePatch", HandMap::Small, 8, 50, 1, 10209, 4, 0},
    // A = 2, G = 1, no like adjacency: AI 0 with two patches is a value ...
    {"AIZeroTwoPatches", HandMap::Small, 4, 50, 2, 10374, 1, 0},
    // ... and with one patch (rule 8 joins the diagonal cells) no value.
    {"AIZeroOnePatch", HandMap::Small, 8, 50, 2, 10374, 4, 0},
    {"ConnectOnePatch", HandMap::Small, 8, 50, 1, 10227, 1, 0},
    // Class 2 of the other map: one cell touching only background and border.
    {"OnlyBackgroundIJI", HandMap::OnlyBackground, 8, 0, 2, 10226, 4, 0},
    {"OnlyBackgroundPLADJ", HandMap::OnlyBackground, 8, 0, 2, 10225, 4, 0},
    {"OnlyBackgroundCLUMPY", HandMap::OnlyBackground, 8, 0, 2, 10224, 4, 0},
    {"OnlyBackgroundAI", HandMap::OnlyBackground, 8, 0, 2, 10374, 4, 0},
    {"OnlyBackgroundENN", HandMap::OnlyBackground, 8, 0, 2, 10204, 4, 0},
    {"OnlyBackgroundCONNECT", HandMap::OnlyBackground, 8, 0, 2, 10227, 1, 0},
    {"OnlyBackgroundTE", HandMap::OnlyBackground, 8, 0, 2, 10106, 1, 0},
    {"SeparatedIJI", HandMap::Separated, 4, 0, 2, 10226, 4, 0},
    // Class 1 there touches only class 3 (3 sides): g / T = 1, S = 0, IJI 0.
    {"IJIOneNeighbourClass", HandMap::OnlyBackground, 8, 0, 1, 10226, 1, 0},
    // Four one-cell patches 2 cells apart: DIVISION 1 - 4 / 81, no cores.
    {"CellsDivision", HandMap::OneClassCells, 4, 0, 1, 10230, 1, 1 - 4.0 / 81},
    {"CellsCircleCV", HandMap::OneClassCells, 4, 0, 1, 10150, 1, 0},
    {"CellsContigCV", HandMap::OneClassCells, 4, 0, 1, 10156, 1, 0},
    {"CellsEnnMN", HandMap::OneClassCells, 4, 0, 1, 10204, 1, 2},
    {"CellsPAFRAC", HandMap::OneClassCells, 4, 0, 1, 10157, 4, 0},
    {"CellsDcoreMN", HandMap::OneClassCells, 4, 0, 1, 10168, 1, 0},
    {"CellsCoreCV", HandMap::OneClassCells, 4, 0, 1, 10167, 1, 0},
    // Single cell landscape: P = 1, A = 1.
    {"SingleClumpy", HandMap::SingleCell, 4, 0, 1, 10224, 4, 0},
    {"SinglePLADJ", HandMap::SingleCell, 4, 0, 1, 10225, 4, 0},
    {"SingleDivision", HandMap::SingleCell, 4, 0, 1, 10230, 1, 0},
    {"SingleCohesion", HandMap::SingleCell, 4, 0, 1, 10228, 1, 0},
    // Nodata: TC = 5; class 1 = 2 cells: PLAND 40. With bg = 100 % the sides
    // against border and nodata (N, N, W, E: 4) count: TE = 2 + 4.
    {"NoDataPLAND", HandMap::NoData, 4, 0, 1, 10102, 1, 40},
    {"NoDataTE", HandMap::NoData, 4, 0, 1, 10106, 1, 2},
    {"NoDataTEFullBackground", HandMap::NoData, 4, 100, 1, 10106, 1, 6},
};

INSTANTIATE_TEST_SUITE_P(HandMaps, ClassMetric, ::testing::ValuesIn(kClassCases),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

TEST(ClassMetrics, OnlySelectedMetricsAreWritten) {
  auto mc = MakeHandMap(HandMap::Small, 4, 50);
  mc->model->selectedMetrics = {10101, 10226};
  auto sink = Analyse(*mc, false, true, false);
  const int one = mc->Code(1);
  EXPECT_EQ(sink->Get(one, -1, 10101).type, 1);
  EXPECT_EQ(sink->Get(one, -1, 10226).type, 4);
  EXPECT_EQ(sink->Get(one, -1, 10102).type, 0);
  EXPECT_EQ(sink->Get(one, -1, 10099).type, 2);
  EXPECT_EQ(sink->Get(one, -1, 10100).type, 2);
}

}  // namespace
