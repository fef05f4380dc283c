// The landscape metrics on hand-computed maps (arithmetic in the comments):
// both neighbour rules, background edge share, one-class maps, one-cell
// patches, and the mended cases (CIRCLE and CONTIG CV of one-cell patches,
// the ENN area-weighted mean, IJI without edges between classes).

#include <gtest/gtest.h>

#include <cmath>

#include "MetricMaps.h"

using namespace plxtest;

namespace {

class LandscapeMetric : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LandscapeMetric, MatchesHandComputation) {
  const LevelCase& lc = GetParam();
  auto mc = MakeHandMap(lc.map, lc.rule, lc.bgPercent);
  auto sink = Analyse(*mc, false, false, true);
  const Recorded r = sink->Get(-1, -1, lc.id);
  ASSERT_EQ(r.type, lc.type) << "value " << r.value;
  if (lc.type == 1) {
    EXPECT_NEAR(r.value, lc.value, 1e-9 * std::max(1.0, std::fabs(lc.value)));
    if (lc.value == 0) {
      EXPECT_FALSE(std::signbit(r.value)) << "negative zero";
    }
  }
}

const double kShannon = -(0.6 * std::log(0.6) + 0.4 * std::log(0.4));
const double kAreaSD = std::sqrt(((0.02 - 0.0125) * (0.02 - 0.0125) + 3 * (0.01 - 0.0125) * (0.01 - 0.0125)) / 4);

// Small map, cell 10 m, TC = 6, LC = 5, bg = 50 %. Rule 4: four patches
// (areas 2, 1, 1, 1 cells). Sides: class-to-class inside 8 (4 counted
// once), background inside 2, border 8, background cell to border 2.
const LevelCase kLandscapeCases[] = {
    {"TA", HandMap::Small, 4, 50, 0, 10234, 1, 0.06},
    {"NP", HandMap::Small, 4, 50, 0, 10235, 1, 4},
    {"NPRule8", HandMap::Small, 8, 50, 0, 10235, 1, 2},
    {"PD", HandMap::Small, 4, 50, 0, 10236, 1, 4 * 100 / 0.06},
    {"LPI", HandMap::Small, 4, 50, 0, 10237, 1, 2.0 / 6 * 100},
    // TE = 10 x (0.5 x 2 + 4 + 0 + 0.5 x 8 + 0.5 x 2) = 100 m.
    {"TE", HandMap::Small, 4, 50, 0, 10238, 1, 100},
    {"TEWithoutBackground", HandMap::Small, 4, 0, 0, 10238, 1, 40},
    {"ED", HandMap::Small, 4, 50, 0, 10239, 1, 100 / 0.06},
    // LSI = (0.5 x 2 + 4 + 8 + 2) / (4 x 2 + 2) with TC = 6, q = 2, 6 <= q(q+1).
    {"LSI", HandMap::Small, 4, 50, 0, 10240, 1, 15.0 / 10},
    {"AreaMN", HandMap::Small, 4, 50, 0, 10241, 1, 0.0125},
    {"AreaAM", HandMap::Small, 4, 50, 0, 10242, 1, (4.0 + 1 + 1 + 1) / 5 * 0.01},
    {"AreaMD", HandMap::Small, 4, 50, 0, 10243, 1, 0.01},
    {"AreaRA", HandMap::Small, 4, 50, 0, 10244, 1, 0.01},
    {"AreaSD", HandMap::Small, 4, 50, 0, 10245, 1, kAreaSD},
    {"AreaCV", HandMap::Small, 4, 50, 0, 10246, 1, kAreaSD / 0.0125 * 100},
    {"PR", HandMap::Small, 4, 50, 0, 10365, 1, 2},
    {"PRD", HandMap::Small, 4, 50, 0, 10366, 1, 2 / 0.06 * 100},
    {"RPR", HandMap::Small, 4, 50, 0, 10367, 1, 2.0 / 10 * 100},
    {"SHDI", HandMap::Small, 4, 50, 0, 10368, 1, kShannon},
    {"SIDI", HandMap::Small, 4, 50, 0, 10369, 1, 1 - (0.36 + 0.16)},
    {"MSIDI", HandMap::Small, 4, 50, 0, 10370, 1, -std::log(0.52)},
    {"SHEI", HandMap::Small, 4, 50, 0, 10371, 1, kShannon / std::log(2.0)},
    {"SIEI", HandMap::Small, 4, 50, 0, 10372, 1, 0.48 / 0.5},
    {"MSIEI", HandMap::Small, 4, 50, 0, 10373, 1, -std::log(0.52) / std::log(2.0)},
    // PLADJ = like 2 / (4 x 5) x 100.
    {"PLADJ", HandMap::Small, 4, 50, 0, 10357, 1, 10},
    {"IJITwoClasses", HandMap::Small, 4, 50, 0, 10358, 4, 0},
    {"DIVISION", HandMap::Small, 4, 50, 0, 10362, 1, 1 - 7.0 / 36},
    {"MESH", HandMap::Small, 4, 50, 0, 10363, 1, 7.0 / 6 * 0.01},
    {"SPLIT", HandMap::Small, 4, 50, 0, 10364, 1, 36.0 / 7},
    {"PAFRACFewPatches", HandMap::Small, 4, 50, 0, 10289, 4, 0},
    // One class of four one-cell patches, 2 cells apart (rule 4, cell 1 m).
    {"CellsCircleCV", HandMap::OneClassCells, 4, 0, 0, 10282, 1, 0},
    {"CellsContigCV", HandMap::OneClassCells, 4, 0, 0, 10288, 1, 0},
    {"CellsCircleSD", HandMap::OneClassCells, 4, 0, 0, 10281, 1, 0},
    {"CellsContag", HandMap::OneClassCells, 4, 0, 0, 10356, 1, 0},
    {"CellsIJI", HandMap::OneClassCells, 4, 0, 0, 10358, 4, 0},
    {"CellsSHDI", HandMap::OneClassCells, 4, 0, 0, 10368, 1, 0},
    {"CellsSHEI", HandMap::OneClassCells, 4, 0, 0, 10371, 1, 0},
    {"CellsSIEI", HandMap::OneClassCells, 4, 0, 0, 10372, 1, 0},
    {"CellsMSIEI", HandMap::OneClassCells, 4, 0, 0, 10373, 1, 0},
    {"CellsEnnMN", HandMap::OneClassCells, 4, 0, 0, 10336, 1, 2},
    {"CellsEnnAM", HandMap::OneClassCells, 4, 0, 0, 10337, 1, 2},
    {"CellsCohesion", HandMap::OneClassCells, 4, 0, 0, 10360, 1, 0},
    // AI: A = 4, n = 2, m = 0: G = 4; no like adjacency: 0 (LC 4 > PR 1).
    {"CellsAI", HandMap::OneClassCells, 4, 0, 0, 10375, 1, 0},
    {"CellsDcoreSD", HandMap::OneClassCells, 4, 0, 0, 10304, 1, 0},
    // Class 1: two cells 2 apart; class 2: one 1 x 2 patch without neighbour.
    // ENN AM over the patches that have a neighbour: (1 x 2 + 1 x 2) / 2.
    {"LoneEnnAM", HandMap::LoneClass, 4, 0, 0, 10337, 1, 2},
    {"LoneEnnMN", HandMap::LoneClass, 4, 0, 0, 10336, 1, 2},
    // ENN RA over the patches with a neighbour: 2 - 2.
    {"LoneEnnRA", HandMap::LoneClass, 4, 0, 0, 10339, 1, 0},
    // AI: class 1 (A = 2, G = 1, like 0) 0 %; class 2 (like 2 x 0.5 / 1) 100 %.
    {"LoneAI", HandMap::LoneClass, 4, 0, 0, 10375, 1, 0.5 * 0 + 0.5 * 100},
    // No patch with a neighbour: ENN AM is 0 / 0.
    {"NoNeighbourEnnAM", HandMap::Small, 8, 50, 0, 10337, 4, 0},
    {"NoNeighbourEnnSD", HandMap::Small, 8, 50, 0, 10340, 1, 0},
    {"NoNeighbourEnnCV", HandMap::Small, 8, 50, 0, 10341, 1, 0},
    {"NoNeighbourEnnRA", HandMap::Small, 8, 50, 0, 10339, 1, 0},
    // Three classes; only classes 1 and 3 meet (3 sides): -(1 ln 1) / ln 3 = 0.
    {"IJIOnePair", HandMap::OnlyBackground, 8, 0, 0, 10358, 1, 0},
    // Three classes with no side between any two: every term of the
    // interspersion is 0 / 0, so no value rather than -0.
    {"SeparatedIJI", HandMap::Separated, 4, 0, 0, 10358, 4, 0},
    // A single cell: 4 x LC = 4, LC = 1, AI 0 with LC = PR.
    {"SinglePLADJ", HandMap::SingleCell, 4, 0, 0, 10357, 4, 0},
    {"SingleCohesion", HandMap::SingleCell, 4, 0, 0, 10360, 1, 0},
    {"SingleAI", HandMap::SingleCell, 4, 0, 0, 10375, 4, 0},
    {"SingleContag", HandMap::SingleCell, 4, 0, 0, 10356, 1, 0},
    // Nodata: TC = 5, the nodata side counts as outside background.
    {"NoDataTA", HandMap::NoData, 4, 0, 0, 10234, 1, 5 * 0.0001},
    {"NoDataTE", HandMap::NoData, 4, 0, 0, 10238, 1, 2},
    {"NoDataTEFullBackground", HandMap::NoData, 4, 100, 0, 10238, 1, 2 + 10},
};

INSTANTIATE_TEST_SUITE_P(HandMaps, LandscapeMetric, ::testing::ValuesIn(kLandscapeCases),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

TEST(LandscapeMetrics, NeverWrittenMetricsStayAbsentWhenSelected) {
  auto mc = MakeHandMap(HandMap::Small, 4, 50);
  mc->model->selectedMetrics = {10291, 10361, 10234};
  auto sink = Analyse(*mc, false, false, true);
  EXPECT_EQ(sink->Get(-1, -1, 10291).type, 0);
  EXPECT_EQ(sink->Get(-1, -1, 10361).type, 0);
  EXPECT_EQ(sink->Get(-1, -1, 10234).type, 1);
  EXPECT_EQ(sink->values.size(), 2u);  // lLID and lTA
}

TEST(LandscapeMetrics, MaxClassNumberZeroGivesZeroRPR) {
  auto mc = MakeHandMap(HandMap::Small, 4, 50);
  mc->model->numerics[30009] = 0;
  auto sink = Analyse(*mc, false, false, true);
  EXPECT_EQ(sink->Get(-1, -1, 10367).type, 1);
  EXPECT_EQ(sink->Get(-1, -1, 10367).value, 0);
}

}  // namespace
