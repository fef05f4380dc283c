// The landscape metrics on hand-computed maps (arithmetic in the comments):
// both neighbour rules, background edge share, one-class maps, one-cell
// patches, and the mended cases (CIRCLE and CONTIG CV of one-cell patches,
// the ENN area-weighted mean, IJI without edges between classes); three
// classes with a class met only outside the landscape, nearest neighbours
// at different distances, disjunct cores, the fractal dimension's ten
// patches, and each metric selected alone.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "analysis/engines/metrics/MetricMaps.h"
#include "core/PlxConstants.h"
#include "model/MetricCatalogue.h"
#include "model/PlxIds.h"

using namespace plxtest;

namespace {

class LandscapeMetric : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LandscapeMetric, MatchesHandComputation) {
  const LevelCase& lc = GetParam();
  auto mc = MakeHandMap(lc.map, lc.rule, lc.bgPercent);
  auto sink = Analyse(*mc, false, false, true);
  const Recorded r = sink->Get(-1, -1, lc.id);
  EXPECT_TRUE(RecordedIs(r, lc.type, lc.value));
}

const double kShannon = -(0.6 * std::log(0.6) + 0.4 * std::log(0.4));
const double kAreaSD = std::sqrt(((0.02 - 0.0125) * (0.02 - 0.0125) + 3 * (0.01 - 0.0125) * (0.01 - 0.0125)) / 4);
// Rule 8: class 1 is one patch of 3 cells with 10 sides (minimum perimeter
// 8), class 2 one of 2 diagonal cells with 8 sides (minimum perimeter 6).
const double kShapeOne = 10.0 / 8, kShapeTwo = 8.0 / 6;
// Contrast (rule 4), by census code (class 1 is 3, class 2 is 4, background
// and border 2): w(i, j) = 0.1 x ((i + 2j) mod 7 + 1), so w(3, 2) = 0.1,
// w(3, 4) = 0.5, w(4, 2) = 0.2, w(4, 3) = 0.4. Per patch (sum; part against
// background or border):
//   {(0,0),(0,1)}: 4 x 0.1 + 2 x 0.5 = 1.4 over 6 sides; part 0.4
//   {(1,2)}:       2 x 0.1 + 2 x 0.5 = 1.2 over 4 sides; part 0.2
//   {(0,2)}:       2 x 0.2 + 2 x 0.4 = 1.2 over 4 sides; part 0.4
//   {(1,1)}:       2 x 0.2 + 2 x 0.4 = 1.2 over 4 sides; part 0.4
// Total contrast edge: w(2, 2) = 0 x 2 background-to-border sides +
// (5.0 + 1.4) x 0.5 = 3.2, over 4 + 2 + 8 + 2 = 16 sides (class sides
// counted once, background inside, border, background to border).
// ECON: 70 / 3, 30, 30, 30 %: mean 85 / 3, deviations -5 and 5 / 3 (x 3).
const double kEconSD = std::sqrt((25 + 3 * 25.0 / 9) / 4);

// Small map, cell 10 m, TC = 6, LC = 5, bg = 50 %. Rule 4: four patches
// (areas 2, 1, 1, 1 cells). Sides: class-to-class inside 8 (4 counted
// once), background inside 2, border 8, background cell to border 2.
const LevelCase kLandscapeCases[] = {
    {"TA", HandMap::Small, 4, 50, 0, plx::metric::lTA, 1, 0.06},
    {"NP", HandMap::Small, 4, 50, 0, plx::metric::lNP, 1, 4},
    {"NPRule8", HandMap::Small, 8, 50, 0, plx::metric::lNP, 1, 2},
    {"PD", HandMap::Small, 4, 50, 0, plx::metric::lPD, 1, 4 * 100 / 0.06},
    {"LPI", HandMap::Small, 4, 50, 0, plx::metric::lLPI, 1, 2.0 / 6 * 100},
    // TE = 10 x (0.5 x 2 + 4 + 0 + 0.5 x 8 + 0.5 x 2) = 100 m.
    {"TE", HandMap::Small, 4, 50, 0, plx::metric::lTE, 1, 100},
    {"TEWithoutBackground", HandMap::Small, 4, 0, 0, plx::metric::lTE, 1, 40},
    {"ED", HandMap::Small, 4, 50, 0, plx::metric::lED, 1, 100 / 0.06},
    // LSI = (0.5 x 2 + 4 + 8 + 2) / (4 x 2 + 2) with TC = 6, q = 2, 6 <= q(q+1).
    {"LSI", HandMap::Small, 4, 50, 0, plx::metric::lLSI, 1, 15.0 / 10},
    {"AreaMN", HandMap::Small, 4, 50, 0, plx::metric::lAREA_MN, 1, 0.0125},
    {"AreaAM", HandMap::Small, 4, 50, 0, plx::metric::lAREA_AM, 1, (4.0 + 1 + 1 + 1) / 5 * 0.01},
    {"AreaMD", HandMap::Small, 4, 50, 0, plx::metric::lAREA_MD, 1, 0.01},
    {"AreaRA", HandMap::Small, 4, 50, 0, plx::metric::lAREA_RA, 1, 0.01},
    {"AreaSD", HandMap::Small, 4, 50, 0, plx::metric::lAREA_SD, 1, kAreaSD},
    {"AreaCV", HandMap::Small, 4, 50, 0, plx::metric::lAREA_CV, 1, kAreaSD / 0.0125 * 100},
    {"PR", HandMap::Small, 4, 50, 0, plx::metric::lPR, 1, 2},
    {"PRD", HandMap::Small, 4, 50, 0, plx::metric::lPRD, 1, 2 / 0.06 * 100},
    {"RPR", HandMap::Small, 4, 50, 0, plx::metric::lRPR, 1, 2.0 / 10 * 100},
    {"SHDI", HandMap::Small, 4, 50, 0, plx::metric::lSHDI, 1, kShannon},
    {"SIDI", HandMap::Small, 4, 50, 0, plx::metric::lSIDI, 1, 1 - (0.36 + 0.16)},
    {"MSIDI", HandMap::Small, 4, 50, 0, plx::metric::lMSIDI, 1, -std::log(0.52)},
    {"SHEI", HandMap::Small, 4, 50, 0, plx::metric::lSHEI, 1, kShannon / std::log(2.0)},
    {"SIEI", HandMap::Small, 4, 50, 0, plx::metric::lSIEI, 1, 0.48 / 0.5},
    {"MSIEI", HandMap::Small, 4, 50, 0, plx::metric::lMSIEI, 1, -std::log(0.52) / std::log(2.0)},
    // PLADJ = like 2 / (4 x 5) x 100.
    {"PLADJ", HandMap::Small, 4, 50, 0, plx::metric::lPLADJ, 1, 10},
    {"IJITwoClasses", HandMap::Small, 4, 50, 0, plx::metric::lIJI, 4, 0},
    {"DIVISION", HandMap::Small, 4, 50, 0, plx::metric::lDIVISION, 1, 1 - 7.0 / 36},
    {"MESH", HandMap::Small, 4, 50, 0, plx::metric::lMESH, 1, 7.0 / 6 * 0.01},
    {"SPLIT", HandMap::Small, 4, 50, 0, plx::metric::lSPLIT, 1, 36.0 / 7},
    {"PAFRACFewPatches", HandMap::Small, 4, 50, 0, plx::metric::lPAFRAC, 4, 0},
    {"ShapeAMRule8", HandMap::Small, 8, 50, 0, plx::metric::lSHAPE_AM, 1, (3 * kShapeOne + 2 * kShapeTwo) / 5},
    {"ShapeMDRule8", HandMap::Small, 8, 50, 0, plx::metric::lSHAPE_MD, 1, (kShapeOne + kShapeTwo) / 2},
    {"ShapeRARule8", HandMap::Small, 8, 50, 0, plx::metric::lSHAPE_RA, 1, kShapeTwo - kShapeOne},
    {"CWED", HandMap::Small, 4, 50, 0, plx::metric::lCWED, 1, 10 * 3.2 / 0.06},
    {"TECI", HandMap::Small, 4, 50, 0, plx::metric::lTECI, 1, 3.2 / 16 * 100},
    {"EconMN", HandMap::Small, 4, 50, 0, plx::metric::lECON_MN, 1, 85.0 / 3},
    {"EconAM", HandMap::Small, 4, 50, 0, plx::metric::lECON_AM, 1, (2 * 70.0 / 3 + 30 + 30 + 30) / 5},
    {"EconMD", HandMap::Small, 4, 50, 0, plx::metric::lECON_MD, 1, 30},
    {"EconRA", HandMap::Small, 4, 50, 0, plx::metric::lECON_RA, 1, 30 - 70.0 / 3},
    {"EconSD", HandMap::Small, 4, 50, 0, plx::metric::lECON_SD, 1, kEconSD},
    {"EconCV", HandMap::Small, 4, 50, 0, plx::metric::lECON_CV, 1, kEconSD / (85.0 / 3) * 100},
    // One class of four one-cell patches, 2 cells apart (rule 4, cell 1 m).
    {"CellsCircleCV", HandMap::OneClassCells, 4, 0, 0, plx::metric::lCIRCLE_CV, 1, 0},
    {"CellsContigCV", HandMap::OneClassCells, 4, 0, 0, plx::metric::lCONTIG_CV, 1, 0},
    {"CellsCircleSD", HandMap::OneClassCells, 4, 0, 0, plx::metric::lCIRCLE_SD, 1, 0},
    {"CellsContag", HandMap::OneClassCells, 4, 0, 0, plx::metric::lCONTAG, 1, 0},
    {"CellsIJI", HandMap::OneClassCells, 4, 0, 0, plx::metric::lIJI, 4, 0},
    {"CellsSHDI", HandMap::OneClassCells, 4, 0, 0, plx::metric::lSHDI, 1, 0},
    {"CellsSHEI", HandMap::OneClassCells, 4, 0, 0, plx::metric::lSHEI, 1, 0},
    {"CellsSIEI", HandMap::OneClassCells, 4, 0, 0, plx::metric::lSIEI, 1, 0},
    {"CellsMSIEI", HandMap::OneClassCells, 4, 0, 0, plx::metric::lMSIEI, 1, 0},
    {"CellsEnnMN", HandMap::OneClassCells, 4, 0, 0, plx::metric::lENN_MN, 1, 2},
    {"CellsEnnAM", HandMap::OneClassCells, 4, 0, 0, plx::metric::lENN_AM, 1, 2},
    {"CellsCohesion", HandMap::OneClassCells, 4, 0, 0, plx::metric::lCOHESION, 1, 0},
    // AI: A = 4, n = 2, m = 0: G = 4; no like adjacency: 0 (LC 4 > PR 1).
    {"CellsAI", HandMap::OneClassCells, 4, 0, 0, plx::metric::lAI, 1, 0},
    {"CellsDcoreSD", HandMap::OneClassCells, 4, 0, 0, plx::metric::lDCORE_SD, 1, 0},
    // Class 1: two cells 2 apart; class 2: one 1 x 2 patch without neighbour.
    // ENN AM over the patches that have a neighbour: (1 x 2 + 1 x 2) / 2.
    {"LoneEnnAM", HandMap::LoneClass, 4, 0, 0, plx::metric::lENN_AM, 1, 2},
    {"LoneEnnMN", HandMap::LoneClass, 4, 0, 0, plx::metric::lENN_MN, 1, 2},
    // ENN RA over the patches with a neighbour: 2 - 2.
    {"LoneEnnRA", HandMap::LoneClass, 4, 0, 0, plx::metric::lENN_RA, 1, 0},
    // AI: class 1 (A = 2, G = 1, like 0) 0 %; class 2 (like 2 x 0.5 / 1) 100 %.
    {"LoneAI", HandMap::LoneClass, 4, 0, 0, plx::metric::lAI, 1, 0.5 * 0 + 0.5 * 100},
    // No patch with a neighbour: ENN AM is 0 / 0.
    {"NoNeighbourEnnAM", HandMap::Small, 8, 50, 0, plx::metric::lENN_AM, 4, 0},
    {"NoNeighbourEnnSD", HandMap::Small, 8, 50, 0, plx::metric::lENN_SD, 1, 0},
    {"NoNeighbourEnnCV", HandMap::Small, 8, 50, 0, plx::metric::lENN_CV, 1, 0},
    {"NoNeighbourEnnRA", HandMap::Small, 8, 50, 0, plx::metric::lENN_RA, 1, 0},
    // Three classes; only classes 1 and 3 meet (3 sides): -(1 ln 1) / ln 3 = 0.
    {"IJIOnePair", HandMap::OnlyBackground, 8, 0, 0, plx::metric::lIJI, 1, 0},
    // Three classes with no side between any two: every term of the
    // interspersion is 0 / 0, so no value rather than -0.
    {"SeparatedIJI", HandMap::Separated, 4, 0, 0, plx::metric::lIJI, 4, 0},
    // A single cell: 4 x LC = 4, LC = 1, AI 0 with LC = PR.
    {"SinglePLADJ", HandMap::SingleCell, 4, 0, 0, plx::metric::lPLADJ, 4, 0},
    {"SingleCohesion", HandMap::SingleCell, 4, 0, 0, plx::metric::lCOHESION, 1, 0},
    {"SingleAI", HandMap::SingleCell, 4, 0, 0, plx::metric::lAI, 4, 0},
    {"SingleContag", HandMap::SingleCell, 4, 0, 0, plx::metric::lCONTAG, 1, 0},
    // Nodata: TC = 5, the nodata side counts as outside background.
    {"NoDataTA", HandMap::NoData, 4, 0, 0, plx::metric::lTA, 1, 5 * 0.0001},
    {"NoDataTE", HandMap::NoData, 4, 0, 0, plx::metric::lTE, 1, 2},
    {"NoDataTEFullBackground", HandMap::NoData, 4, 100, 0, plx::metric::lTE, 1, 2 + 10},
};

INSTANTIATE_TEST_SUITE_P(HandMaps, LandscapeMetric, ::testing::ValuesIn(kLandscapeCases),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

TEST(LandscapeMetrics, NeverWrittenMetricsStayAbsentWhenSelected) {
  auto mc = MakeHandMap(HandMap::Small, 4, 50);
  mc->model->selectedMetrics = {plx::metric::lCPLAND, plx::metric::lCONNECTEDNESS, plx::metric::lTA};
  auto sink = Analyse(*mc, false, false, true);
  EXPECT_EQ(sink->Get(-1, -1, plx::metric::lCPLAND).type, 0);
  EXPECT_EQ(sink->Get(-1, -1, plx::metric::lCONNECTEDNESS).type, 0);
  EXPECT_EQ(sink->Get(-1, -1, plx::metric::lTA).type, 1);
  EXPECT_EQ(sink->values.size(), 2u);  // lLID and lTA
}

TEST(LandscapeMetrics, MaxClassNumberZeroGivesZeroRPR) {
  auto mc = MakeHandMap(HandMap::Small, 4, 50, 0);
  auto sink = Analyse(*mc, false, false, true);
  EXPECT_EQ(sink->Get(-1, -1, plx::metric::lRPR).type, 1);
  EXPECT_EQ(sink->Get(-1, -1, plx::metric::lRPR).value, 0);
}

// The analyst writes under the settings of the run that scanned the
// landscape: a model changed afterwards (no background share, no class
// maximum) leaves TE and RPR as the run's 50 % and 10 classes give them.
TEST(LandscapeMetrics, ValuesFollowTheSettingsOfTheScanNotTheModelLater) {
  auto mc = MakeHandMap(HandMap::Small, 4, 50);
  mc->model->numerics[plx::numeric::clBGND_PART_EDGE_VAL] = 0;
  mc->model->numerics[plx::numeric::lMAX_CLASS_NUMBER] = 0;
  auto sink = Analyse(*mc, false, false, true);
  EXPECT_TRUE(RecordedIs(sink->Get(-1, -1, plx::metric::lTE), 1, 100));
  EXPECT_TRUE(RecordedIs(sink->Get(-1, -1, plx::metric::lRPR), 1, 2.0 / 10 * 100));
}

// Further small maps (rule 4, no background edge share; the cell size gives
// h = (cs / 100) squared hectares a cell and an edge depth of one cell).
enum class Grid {
  // 1 x 3, cell 1 m: 1 2 3 (three classes, each meeting the next)
  RowOfThree,
  // 1 x 3, cell 1 m: 1 2 -3 (the third class only outside the landscape)
  OutsideThird,
  // 1 x 8, cell 10 m: 1 1 B 1 B B 1 2 (nearest neighbours 2, 2 and 3 cells;
  // the class-2 patch has none)
  EnnRow,
  // 4 x 8, cell 10 m: a 3 x 3 block of class 1 and a 4 x 4 block of class 2,
  // apart by background: one core of 1 and one of 4 cells
  Cores,
  // 1 x 7, cell 0.5 m: 1 1 1 B 1 1 1 (two lines of 3 cells and 8 sides:
  // FRAC = 2 ln(0.25 x 8 x 0.5) / ln(0.25 x 3) = 0)
  FracZero,
  // The two-blocks map of the class tests (rule 8, full background edge
  // share): patches a (3 x 3) and b (5 x 3) of class 1, c (1 x 2) of class 2.
  TwoBlocks,
};

std::unique_ptr<MetricCase> MakeGrid(Grid grid) {
  if (grid == Grid::TwoBlocks) return MakeTwoBlocksMap(8, 100);
  const int B = MBG;
  MetricSetup s;
  s.rule = 4;
  s.cellSize = grid == Grid::EnnRow || grid == Grid::Cores ? 10 : grid == Grid::FracZero ? 0.5 : 1;
  s.edgeDepth = s.cellSize;
  s.searchRadius = 3 * s.cellSize;
  // Joins up to 2.5 cells: on the row of nearest neighbours only the pair
  // 2 cells apart.
  s.threshold = (grid == Grid::EnnRow ? 2.5 : 0.5) * s.cellSize;
  switch (grid) {
    case Grid::RowOfThree: return PrepareCase(1, 3, {1, 2, 3}, s);
    case Grid::OutsideThird: return PrepareCase(1, 3, {1, 2, -3}, s);
    case Grid::EnnRow: return PrepareCase(1, 8, {1, 1, B, 1, B, B, 1, 2}, s);
    case Grid::Cores:
      return PrepareCase(4, 8, {1, 1, 1, B, 2, 2, 2, 2,  //
                                1, 1, 1, B, 2, 2, 2, 2,  //
                                1, 1, 1, B, 2, 2, 2, 2,  //
                                B, B, B, B, 2, 2, 2, 2},
                         s);
    case Grid::FracZero: return PrepareCase(1, 7, {1, 1, 1, B, 1, 1, 1}, s);
    case Grid::TwoBlocks: break;
  }
  return nullptr;
}

struct GridCase {
  const char* name;
  Grid grid;
  int id;
  int type;  // 1 real, 4 no value
  double value;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class LandscapeMetricOnGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(LandscapeMetricOnGrid, MatchesHandComputation) {
  const GridCase& gc = GetParam();
  auto mc = MakeGrid(gc.grid);
  ASSERT_TRUE(mc->landscape);
  auto sink = Analyse(*mc, false, false, true);
  const Recorded r = sink->Get(-1, -1, gc.id);
  EXPECT_TRUE(RecordedIs(r, gc.type, gc.value));
}

const double kLn2 = std::log(2.0);
const double kLn3 = std::log(3.0);
const double kEnnMean = (20.0 + 20 + 30) / 3;
const double kEnnSD = std::sqrt((2 * (20 - kEnnMean) * (20 - kEnnMean) + (30 - kEnnMean) * (30 - kEnnMean)) / 3);
const double kCaiMean = (100.0 / 9 + 25) / 2;
const double kCaiSD = (25 - 100.0 / 9) / 2;

// The population standard deviation of three values.
double PopSD3(double x, double y, double z) {
  const double m = (x + y + z) / 3;
  return std::sqrt(((x - m) * (x - m) + (y - m) * (y - m) + (z - m) * (z - m)) / 3);
}

// The two-blocks map: n = 3 patches, LC = 26 cells of 1 ha, cell 100 m,
// search radius 3 cells. Patch values a, b, c (areas 9, 15, 2): twoblocks
// (MetricMaps.h).
using namespace twoblocks;

const GridCase kGridCases[] = {
    // 1 2 3: m = PR = 3, TC = LC = 3. Inside sides between classes: 1-2 and
    // 2-3, so T = 2 and the interspersion is 2 x (1/2 ln 1/2) = -ln 2.
    {"RowIJI", Grid::RowOfThree, plx::metric::lIJI, 1, kLn2 / std::log(3 * 0.5 * 2) * 100},
    // Contagion: class 1 and 3 have E = 1 side, all to class 2 (x = 1/3);
    // class 2 has E = 2, one to each (x = 1/2 x 1/3 each).
    {"RowContag", Grid::RowOfThree, plx::metric::lCONTAG, 1,
     ((2.0 / 3 * std::log(1.0 / 3) + 1.0 / 3 * std::log(1.0 / 6)) / (2 * kLn3) + 1) * 100},
    {"RowSHDI", Grid::RowOfThree, plx::metric::lSHDI, 1, kLn3},
    {"RowSHEI", Grid::RowOfThree, plx::metric::lSHEI, 1, 1},
    {"RowSIDI", Grid::RowOfThree, plx::metric::lSIDI, 1, 2.0 / 3},
    {"RowSIEI", Grid::RowOfThree, plx::metric::lSIEI, 1, 1},
    {"RowMSIDI", Grid::RowOfThree, plx::metric::lMSIDI, 1, kLn3},
    {"RowMSIEI", Grid::RowOfThree, plx::metric::lMSIEI, 1, 1},
    // No like adjacency over 4 x 3 sides; every class is a single cell.
    {"RowPLADJ", Grid::RowOfThree, plx::metric::lPLADJ, 1, 0},
    {"RowAI", Grid::RowOfThree, plx::metric::lAI, 4, 0},
    // LSI: 2 inside class sides + 8 border sides over emin 8 (TC = 3 > 1 x 2).
    {"RowLSI", Grid::RowOfThree, plx::metric::lLSI, 1, 10.0 / 8},
    {"RowTE", Grid::RowOfThree, plx::metric::lTE, 1, 2},
    {"RowDIVISION", Grid::RowOfThree, plx::metric::lDIVISION, 1, 1 - 3.0 / 9},
    {"RowSPLIT", Grid::RowOfThree, plx::metric::lSPLIT, 1, 3},
    {"RowCohesion", Grid::RowOfThree, plx::metric::lCOHESION, 1, 0},
    // 1 2 -3: the class met only outside counts in m = 3 but not in PR = 2.
    // Interspersion: 1-2 inside (1 side), 2-3 outside (1 side), T = 2.
    {"OutsideIJI", Grid::OutsideThird, plx::metric::lIJI, 1, kLn2 / kLn3 * 100},
    // Contagion with P = 1/2: class 1 x = 1/2; class 2 (E = 2) x = 1/4 twice.
    {"OutsideContag", Grid::OutsideThird, plx::metric::lCONTAG, 1, (1.5 * std::log(0.5) / (2 * kLn3) + 1) * 100},
    {"OutsidePR", Grid::OutsideThird, plx::metric::lPR, 1, 2},
    {"OutsideRPR", Grid::OutsideThird, plx::metric::lRPR, 1, 2.0 / 10 * 100},
    {"OutsideSHEI", Grid::OutsideThird, plx::metric::lSHEI, 1, 1},
    // TE = 1 inside + 1 outside class side; ED over TC = 2 cells of 0.0001 ha.
    {"OutsideTE", Grid::OutsideThird, plx::metric::lTE, 1, 2},
    {"OutsideED", Grid::OutsideThird, plx::metric::lED, 1, 2 / (2 * 0.0001)},
    // LSI: (1 + 1 + 5 border sides) / emin 6 (TC = 2, q = 1, 2 <= q(q + 1)).
    {"OutsideLSI", Grid::OutsideThird, plx::metric::lLSI, 1, 7.0 / 6},
    // Nearest neighbours 20, 20, 30 m of patches of 2, 1, 1 cells; the
    // class-2 patch without a neighbour counts in none of them.
    {"EnnMN", Grid::EnnRow, plx::metric::lENN_MN, 1, kEnnMean},
    {"EnnAM", Grid::EnnRow, plx::metric::lENN_AM, 1, (2 * 20.0 + 1 * 20 + 1 * 30) / (2 + 1 + 1)},
    {"EnnMD", Grid::EnnRow, plx::metric::lENN_MD, 1, 20},
    {"EnnRA", Grid::EnnRow, plx::metric::lENN_RA, 1, 30 - 20},
    {"EnnSD", Grid::EnnRow, plx::metric::lENN_SD, 1, kEnnSD},
    {"EnnCV", Grid::EnnRow, plx::metric::lENN_CV, 1, kEnnSD / kEnnMean * 100},
    // Class 1: of its 3 pairs of patches (2, 3 and 5 cells apart) one is
    // joined; class 2 has a single patch and no pair.
    {"EnnRowConnect", Grid::EnnRow, plx::metric::lCONNECT, 1, 1.0 / 3 * 100},
    // Cores 1 and 4 cells of patches of 9 and 16 cells; TC = 32, LC = 25,
    // h = 0.01 ha.
    {"CoresTCA", Grid::Cores, plx::metric::lTCA, 1, 5 * 0.01},
    {"CoresNDCA", Grid::Cores, plx::metric::lNDCA, 1, 2},
    {"CoresDCAD", Grid::Cores, plx::metric::lDCAD, 1, 2 * 100 / (32 * 0.01)},
    {"CoreMN", Grid::Cores, plx::metric::lCORE_MN, 1, 2.5 * 0.01},
    {"CoreAM", Grid::Cores, plx::metric::lCORE_AM, 1, (9 * 1 + 16 * 4) / 25.0 * 0.01},
    {"CoreMD", Grid::Cores, plx::metric::lCORE_MD, 1, 2.5 * 0.01},
    {"CoreRA", Grid::Cores, plx::metric::lCORE_RA, 1, 3 * 0.01},
    {"CoreSD", Grid::Cores, plx::metric::lCORE_SD, 1, 1.5 * 0.01},
    {"CoreCV", Grid::Cores, plx::metric::lCORE_CV, 1, 1.5 / 2.5 * 100},
    {"CaiMN", Grid::Cores, plx::metric::lCAI_MN, 1, kCaiMean},
    {"CaiAM", Grid::Cores, plx::metric::lCAI_AM, 1, 5 / 25.0 * 100},
    {"CaiMD", Grid::Cores, plx::metric::lCAI_MD, 1, kCaiMean},
    {"CaiRA", Grid::Cores, plx::metric::lCAI_RA, 1, 25 - 100.0 / 9},
    {"CaiSD", Grid::Cores, plx::metric::lCAI_SD, 1, kCaiSD},
    {"CaiCV", Grid::Cores, plx::metric::lCAI_CV, 1, kCaiSD / kCaiMean * 100},
    {"DcoreMN", Grid::Cores, plx::metric::lDCORE_MN, 1, 5 / 2.0 * 0.01},
    {"DcoreAM", Grid::Cores, plx::metric::lDCORE_AM, 1, 0.01 * (1 * 1 + 4 * 4) / 5.0},
    {"DcoreMD", Grid::Cores, plx::metric::lDCORE_MD, 1, (1 + 4) / 2.0 * 0.01},
    {"DcoreRA", Grid::Cores, plx::metric::lDCORE_RA, 1, (4 - 1) * 0.01},
    {"DcoreSD", Grid::Cores, plx::metric::lDCORE_SD, 1, 1.5 * 0.01},
    {"DcoreCV", Grid::Cores, plx::metric::lDCORE_CV, 1, 1.5 / 2.5 * 100},
    // Both blocks are squares: SHAPE 12 / 12 and 16 / 16.
    {"ShapeMN", Grid::Cores, plx::metric::lSHAPE_MN, 1, 1},
    {"ShapeSD", Grid::Cores, plx::metric::lSHAPE_SD, 1, 0},
    {"ShapeCV", Grid::Cores, plx::metric::lSHAPE_CV, 1, 0},
    {"CoresLPI", Grid::Cores, plx::metric::lLPI, 1, 16 / 32.0 * 100},
    {"CoresAreaAM", Grid::Cores, plx::metric::lAREA_AM, 1, (81 + 256) / 25.0 * 0.01},
    // Edge sides 12 and 16, weighted by the root of the area 3 and 4.
    {"CoresCohesion", Grid::Cores, plx::metric::lCOHESION, 1,
     (1 - 28.0 / (12 * 3 + 16 * 4)) / (1 - 1 / std::sqrt(25.0)) * 100},
    // Every side of a class is a like adjacency (24 of 24 and 48 of 48), so
    // each class adds P ln P with P = 9/25 and 16/25; m = 2.
    {"CoresContag", Grid::Cores, plx::metric::lCONTAG, 1,
     ((0.36 * std::log(0.36) + 0.64 * std::log(0.64)) / (2 * kLn2) + 1) * 100},
    {"CoresPLADJ", Grid::Cores, plx::metric::lPLADJ, 1, 72.0 / (4 * 25) * 100},
    // Both squares reach their largest like adjacency count (12 and 24).
    {"CoresAI", Grid::Cores, plx::metric::lAI, 1, 9 / 25.0 * 100 + 16 / 25.0 * 100},
    {"CoresIJI", Grid::Cores, plx::metric::lIJI, 4, 0},
    // Mean FRAC 0 and no spread: the CV is 0 / 0, no value rather than NaN.
    {"FracZeroMN", Grid::FracZero, plx::metric::lFRAC_MN, 1, 0},
    {"FracZeroSD", Grid::FracZero, plx::metric::lFRAC_SD, 1, 0},
    {"FracZeroCV", Grid::FracZero, plx::metric::lFRAC_CV, 4, 0},
    // Two blocks: the medians are the middle of three values.
    {"GyrateMN", Grid::TwoBlocks, plx::metric::lGYRATE_MN, 1, (kGyrA + kGyrB + kGyrC) / 3},
    {"GyrateAM", Grid::TwoBlocks, plx::metric::lGYRATE_AM, 1, (9 * kGyrA + 15 * kGyrB + 2 * kGyrC) / 26},
    {"GyrateMD", Grid::TwoBlocks, plx::metric::lGYRATE_MD, 1, kGyrA},
    {"GyrateRA", Grid::TwoBlocks, plx::metric::lGYRATE_RA, 1, kGyrB - kGyrC},
    {"GyrateSD", Grid::TwoBlocks, plx::metric::lGYRATE_SD, 1, PopSD3(kGyrA, kGyrB, kGyrC)},
    {"GyrateCV", Grid::TwoBlocks, plx::metric::lGYRATE_CV, 1,
     PopSD3(kGyrA, kGyrB, kGyrC) / ((kGyrA + kGyrB + kGyrC) / 3) * 100},
    {"FracAM", Grid::TwoBlocks, plx::metric::lFRAC_AM, 1, (9 * kFracA + 15 * kFracB + 2 * kFracC) / 26},
    {"FracMD", Grid::TwoBlocks, plx::metric::lFRAC_MD, 1, kFracB},
    {"FracRA", Grid::TwoBlocks, plx::metric::lFRAC_RA, 1, kFracC - kFracA},
    // PARA: mean (400 / 3 + 320 / 3 + 300) / 3 = 180; AM (1200 + 1600 + 600) / 26.
    {"ParaMN", Grid::TwoBlocks, plx::metric::lPARA_MN, 1, 180},
    {"ParaAM", Grid::TwoBlocks, plx::metric::lPARA_AM, 1, 3400.0 / 26},
    {"ParaMD", Grid::TwoBlocks, plx::metric::lPARA_MD, 1, kParaA},
    {"ParaRA", Grid::TwoBlocks, plx::metric::lPARA_RA, 1, kParaC - kParaB},
    // Deviations -140 / 3, -220 / 3 and 120 from 180.
    {"ParaSD", Grid::TwoBlocks, plx::metric::lPARA_SD, 1, std::sqrt((19600.0 / 9 + 48400.0 / 9 + 14400) / 3)},
    {"ParaCV", Grid::TwoBlocks, plx::metric::lPARA_CV, 1,
     std::sqrt((19600.0 / 9 + 48400.0 / 9 + 14400) / 3) / 180 * 100},
    {"CircleMN", Grid::TwoBlocks, plx::metric::lCIRCLE_MN, 1, (kCircA + kCircB + kCircC) / 3},
    {"CircleAM", Grid::TwoBlocks, plx::metric::lCIRCLE_AM, 1, (9 * kCircA + 15 * kCircB + 2 * kCircC) / 26},
    {"CircleMD", Grid::TwoBlocks, plx::metric::lCIRCLE_MD, 1, kCircB},
    {"CircleRA", Grid::TwoBlocks, plx::metric::lCIRCLE_RA, 1, kCircC - kCircA},
    {"ContigMN", Grid::TwoBlocks, plx::metric::lCONTIG_MN, 1, (kContA + kContB + kContC) / 3},
    {"ContigAM", Grid::TwoBlocks, plx::metric::lCONTIG_AM, 1, (9 * kContA + 15 * kContB + 2 * kContC) / 26},
    {"ContigMD", Grid::TwoBlocks, plx::metric::lCONTIG_MD, 1, kContA},
    {"ContigRA", Grid::TwoBlocks, plx::metric::lCONTIG_RA, 1, kContB - kContC},
    {"ContigSD", Grid::TwoBlocks, plx::metric::lCONTIG_SD, 1, PopSD3(kContA, kContB, kContC)},
    // PROX 3.75, 2.25, 0: mean 2, deviations 1.75, 0.25, -2.
    {"ProxMN", Grid::TwoBlocks, plx::metric::lPROX_MN, 1, 2},
    {"ProxAM", Grid::TwoBlocks, plx::metric::lPROX_AM, 1, (9 * kProxA + 15 * kProxB + 2 * kProxC) / 26},
    {"ProxMD", Grid::TwoBlocks, plx::metric::lPROX_MD, 1, kProxB},
    {"ProxRA", Grid::TwoBlocks, plx::metric::lPROX_RA, 1, kProxA},
    {"ProxSD", Grid::TwoBlocks, plx::metric::lPROX_SD, 1, std::sqrt((1.75 * 1.75 + 0.25 * 0.25 + 4) / 3)},
    {"ProxCV", Grid::TwoBlocks, plx::metric::lPROX_CV, 1, std::sqrt((1.75 * 1.75 + 0.25 * 0.25 + 4) / 3) / 2 * 100},
    {"SimiMN", Grid::TwoBlocks, plx::metric::lSIMI_MN, 1, (kSimiA + kSimiB + kSimiC) / 3},
    {"SimiAM", Grid::TwoBlocks, plx::metric::lSIMI_AM, 1, (9 * kSimiA + 15 * kSimiB + 2 * kSimiC) / 26},
    {"SimiMD", Grid::TwoBlocks, plx::metric::lSIMI_MD, 1, kSimiB},
    {"SimiRA", Grid::TwoBlocks, plx::metric::lSIMI_RA, 1, kSimiA - kSimiC},
    {"SimiSD", Grid::TwoBlocks, plx::metric::lSIMI_SD, 1, PopSD3(kSimiA, kSimiB, kSimiC)},
    {"SimiCV", Grid::TwoBlocks, plx::metric::lSIMI_CV, 1,
     PopSD3(kSimiA, kSimiB, kSimiC) / ((kSimiA + kSimiB + kSimiC) / 3) * 100},
};

INSTANTIATE_TEST_SUITE_P(Grids, LandscapeMetricOnGrid, ::testing::ValuesIn(kGridCases),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return info.param.name; });

// A row of runs of class 1 of 1, 2, 3 ... cells, one background cell apart
// (cell 1 m): a run of L cells has L square metres and 2L + 2 sides.
TEST(LandscapeMetrics, PerimeterAreaFractalNeedsTenPatches) {
  auto runs = [](int count) {
    std::vector<int> row;
    for (int L = 1; L <= count; ++L) {
      if (L > 1) row.push_back(MBG);
      row.insert(row.end(), static_cast<std::size_t>(L), 1);
    }
    MetricSetup s;
    s.rule = 4;
    return PrepareCase(1, static_cast<int>(row.size()), row, s);
  };
  auto nine = runs(9);
  EXPECT_EQ(Analyse(*nine, false, false, true)->Get(-1, -1, plx::metric::lPAFRAC).type, 4);

  auto ten = runs(10);
  double sp = 0, sa = 0, sap = 0, spp = 0;
  for (int L = 1; L <= 10; ++L) {
    const double lp = std::log(2.0 * L + 2), la = std::log(double(L));
    sp += lp;
    sa += la;
    sap += la * lp;
    spp += lp * lp;
  }
  const double X = 10 * sap - sp * sa, W = 10 * spp - sp * sp;
  const Recorded r = Analyse(*ten, false, false, true)->Get(-1, -1, plx::metric::lPAFRAC);
  ASSERT_EQ(r.type, 1);
  EXPECT_NEAR(r.value, 2 / (X / W), 1e-9);

  // Thirteen one-cell patches of two classes, cells of 2 m: every
  // ln(perimeter) is ln 8 and every ln(area) ln 4, so X = W = 0 and there is
  // no slope. Summed in doubles, X and W keep a positive residue (about
  // 1e-13 and 3e-13 here) that would read as a slope of 6.
  std::vector<int> cells;
  for (int k = 0; k < 13; ++k) {
    if (k > 0) cells.push_back(MBG);
    cells.push_back(1 + k % 2);
  }
  MetricSetup s;
  s.rule = 4;
  s.cellSize = 2;
  auto same = PrepareCase(1, static_cast<int>(cells.size()), cells, s);
  EXPECT_EQ(Analyse(*same, false, false, true)->Get(-1, -1, plx::metric::lPAFRAC).type, 4);
}

// Each landscape metric selected alone has the value and type it has with
// everything selected: no metric leans on a neighbour's selection (the
// median and range share one statistic, CV uses SD, the core list is
// gathered and sorted on demand).
TEST(LandscapeMetrics, EachMetricAloneMatchesTheFullSelection) {
  std::mt19937 rng(29);
  MetricSetup setup;
  setup.rule = 8;
  setup.cellSize = 10;
  setup.bgPercent = 50;
  setup.edgeDepth = 10;
  setup.searchRadius = 40;
  setup.threshold = 25;
  auto mc = PrepareCase(16, 18, RandomMap(rng, 16, 18, 4, 0.1, 0.05), setup);
  ASSERT_TRUE(mc->landscape);
  auto full = Analyse(*mc, false, false, true);
  const auto everything = mc->model->selectedMetrics;
  int checked = 0;
  for (const plx::MetricCatalogueRow& row : plx::GetMetricCatalogue()) {
    if (row.level != plx::LEVEL_LANDSCAPE || !row.measure) continue;
    const int id = 10000 + row.index;
    mc->model->selectedMetrics = {id};
    auto alone = Analyse(*mc, false, false, true);
    const Recorded want = full->Get(-1, -1, id);
    const Recorded got = alone->Get(-1, -1, id);
    EXPECT_EQ(got.type, want.type) << "metric " << id;
    if (want.type == 1) {
      EXPECT_DOUBLE_EQ(got.value, want.value) << "metric " << id;
    }
    EXPECT_EQ(alone->values.size(), want.type == 0 ? 1u : 2u) << "metric " << id;
    ++checked;
  }
  EXPECT_EQ(checked, 117);
  mc->model->selectedMetrics = everything;
}

}  // namespace
