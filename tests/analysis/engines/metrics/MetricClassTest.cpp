// The class metrics on hand-computed maps (arithmetic in the comments), both
// neighbour rules, a nonzero background edge share, nodata, one-cell
// patches and a class that touches only background.

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/engines/metrics/MetricMaps.h"

#include "model/PlxIds.h"

using namespace plxtest;

namespace {

class ClassMetric : public ::testing::TestWithParam<LevelCase> {};

TEST_P(ClassMetric, MatchesHandComputation) {
  const LevelCase& lc = GetParam();
  auto mc = MakeHandMap(lc.map, lc.rule, lc.bgPercent);
  auto sink = Analyse(*mc, false, true, false);
  const Recorded r = sink->Get(mc->Code(lc.classValue), -1, lc.id);
  EXPECT_TRUE(RecordedIs(r, lc.type, lc.value));
}

const double kSqrt2 = std::sqrt(2.0);

// Small map, cell 10 m (0.01 ha a cell), TC = 6 cells, bg = 50 %.
// Rule 4: class 1 = {(0,0),(0,1)} + {(1,2)}: A = 3, n = 2; sides: border 5,
// background inside 1, class 2 inside 4, like adjacencies 2.
// Rule 8: class 1 is one patch of the same 3 cells.
const LevelCase kClassCases[] = {
    {"CA", HandMap::Small, 4, 50, 1, plx::metric::cCA, 1, 3 * 0.01},
    {"PLAND", HandMap::Small, 4, 50, 1, plx::metric::cPLAND, 1, 3.0 / 6 * 100},
    {"NP", HandMap::Small, 4, 50, 1, plx::metric::cNP, 1, 2},
    {"NPRule8", HandMap::Small, 8, 50, 1, plx::metric::cNP, 1, 1},
    {"PD", HandMap::Small, 4, 50, 1, plx::metric::cPD, 1, 100.0 / 6 * 2 / 0.01},
    {"LPI", HandMap::Small, 4, 50, 1, plx::metric::cLPI, 1, 2.0 / 6 * 100},
    // TE = 10 x (4 + 0 + 0.5 x (1 + 5)) = 70 m; ED = 70 x 10000 / (6 x 100).
    {"TE", HandMap::Small, 4, 50, 1, plx::metric::cTE, 1, 70},
    {"ED", HandMap::Small, 4, 50, 1, plx::metric::cED, 1, 70.0 * 10000 / 600},
    {"TEWithoutBackground", HandMap::Small, 4, 0, 1, plx::metric::cTE, 1, 40},
    // LSI = 10 sides / minimum perimeter 8 of 3 cells.
    {"LSI", HandMap::Small, 4, 50, 1, plx::metric::cLSI, 1, 1.25},
    // Areas 0.02 and 0.01 ha: mean 0.015, AM (4 + 1) / 3 x 0.01, sd 0.005.
    {"AreaMN", HandMap::Small, 4, 50, 1, plx::metric::cAREA_MN, 1, 0.015},
    {"AreaAM", HandMap::Small, 4, 50, 1, plx::metric::cAREA_AM, 1, 5.0 / 3 * 0.01},
    {"AreaMD", HandMap::Small, 4, 50, 1, plx::metric::cAREA_MD, 1, 0.015},
    {"AreaRA", HandMap::Small, 4, 50, 1, plx::metric::cAREA_RA, 1, 0.01},
    {"AreaSD", HandMap::Small, 4, 50, 1, plx::metric::cAREA_SD, 1, 0.005},
    {"AreaCV", HandMap::Small, 4, 50, 1, plx::metric::cAREA_CV, 1, 0.005 / 0.015 * 100},
    {"AreaSDOnePatch", HandMap::Small, 8, 50, 1, plx::metric::cAREA_SD, 1, 0},
    // PLADJ = like 2 / all 12 sides x 100.
    {"PLADJ", HandMap::Small, 4, 50, 1, plx::metric::cPLADJ, 1, 2.0 / 12 * 100},
    // SIMI (search radius 3 cells) of the two class-1 patches: every pair
    // adds the other's area x similarity / distance squared, the similarity
    // taken at (earlier patch's code, later patch's code): class 1 is code 3,
    // class 2 code 4, s(3, 3) = 1, s(3, 4) = 0.1 x ((3 x 3 + 4) mod 5) = 0.3.
    //   {(0,0),(0,1)}: partner 1 cell at sqrt 2 (1 / 2), two class-2 cells
    //   at 1 (0.3 each): 1.1;  {(1,2)}: partner 2 cells at sqrt 2 (2 / 2),
    //   two class-2 cells at 1: 1.6.
    {"SimiMN", HandMap::Small, 4, 50, 1, plx::metric::cSIMI_MN, 1, 1.35},
    {"SimiAM", HandMap::Small, 4, 50, 1, plx::metric::cSIMI_AM, 1, (2 * 1.1 + 1 * 1.6) / 3},
    {"SimiMD", HandMap::Small, 4, 50, 1, plx::metric::cSIMI_MD, 1, 1.35},
    {"SimiRA", HandMap::Small, 4, 50, 1, plx::metric::cSIMI_RA, 1, 0.5},
    {"SimiSD", HandMap::Small, 4, 50, 1, plx::metric::cSIMI_SD, 1, 0.25},
    {"SimiCV", HandMap::Small, 4, 50, 1, plx::metric::cSIMI_CV, 1, 0.25 / 1.35 * 100},
    // ECON: contrast 0.1 against background and border, 0.5 against class 2
    // (w(3, 4) = 0.1 x ((3 + 2 x 4) mod 7 + 1)): 1.4 / 6 = 70 / 3 % and
    // 1.2 / 4 = 30 %; mean 80 / 3, sd 10 / 3.
    {"EconCV", HandMap::Small, 4, 50, 1, plx::metric::cECON_CV, 1, 10.0 / 80 * 100},
    // Two classes only: no interspersion.
    {"IJITwoClasses", HandMap::Small, 4, 50, 1, plx::metric::cIJI, 4, 0},
    // AI: 3 cells, n = 1, m = 2 > n: G = 2m - 2 = 2; like 2 x 0.5 / 2 = 50 %.
    {"AI", HandMap::Small, 4, 50, 1, plx::metric::cAI, 1, 50},
    // Class 2 under rule 4: two one-cell patches diagonal to each other.
    // CLUMPY: P = 2 / 6, G = 8 sides, minimum perimeter 6, Gc = 0 / 2 = 0;
    // P > Gc and P < 0.5: (0 - 1/3) / (1/3) = -1.
    {"ClumpyDispersed", HandMap::Small, 4, 50, 2, plx::metric::cCLUMPY, 1, -1},
    {"EnnMN", HandMap::Small, 4, 50, 2, plx::metric::cENN_MN, 1, 10 * kSqrt2},
    {"EnnSD", HandMap::Small, 4, 50, 2, plx::metric::cENN_SD, 1, 0},
    {"EnnCV", HandMap::Small, 4, 50, 2, plx::metric::cENN_CV, 1, 0},
    {"EnnOnePatch", HandMap::Small, 8, 50, 1, plx::metric::cENN_MN, 4, 0},
    {"EnnCVOnePatch", HandMap::Small, 8, 50, 1, plx::metric::cENN_CV, 4, 0},
    // A = 2, G = 1, no like adjacency: AI 0 with two patches is a value ...
    {"AIZeroTwoPatches", HandMap::Small, 4, 50, 2, plx::metric::cAI, 1, 0},
    // ... and with one patch (rule 8 joins the diagonal cells) no value.
    {"AIZeroOnePatch", HandMap::Small, 8, 50, 2, plx::metric::cAI, 4, 0},
    {"ConnectOnePatch", HandMap::Small, 8, 50, 1, plx::metric::cCONNECT, 1, 0},
    // Class 2 of the other map: one cell touching only background and border.
    {"OnlyBackgroundIJI", HandMap::OnlyBackground, 8, 0, 2, plx::metric::cIJI, 4, 0},
    {"OnlyBackgroundPLADJ", HandMap::OnlyBackground, 8, 0, 2, plx::metric::cPLADJ, 4, 0},
    {"OnlyBackgroundCLUMPY", HandMap::OnlyBackground, 8, 0, 2, plx::metric::cCLUMPY, 4, 0},
    {"OnlyBackgroundAI", HandMap::OnlyBackground, 8, 0, 2, plx::metric::cAI, 4, 0},
    {"OnlyBackgroundENN", HandMap::OnlyBackground, 8, 0, 2, plx::metric::cENN_MN, 4, 0},
    {"OnlyBackgroundCONNECT", HandMap::OnlyBackground, 8, 0, 2, plx::metric::cCONNECT, 1, 0},
    {"OnlyBackgroundTE", HandMap::OnlyBackground, 8, 0, 2, plx::metric::cTE, 1, 0},
    {"SeparatedIJI", HandMap::Separated, 4, 0, 2, plx::metric::cIJI, 4, 0},
    // Class 1 there touches only class 3 (3 sides): g / T = 1, S = 0, IJI 0.
    {"IJIOneNeighbourClass", HandMap::OnlyBackground, 8, 0, 1, plx::metric::cIJI, 1, 0},
    // Four one-cell patches 2 cells apart: DIVISION 1 - 4 / 81, no cores.
    {"CellsDivision", HandMap::OneClassCells, 4, 0, 1, plx::metric::cDIVISION, 1, 1 - 4.0 / 81},
    {"CellsCircleCV", HandMap::OneClassCells, 4, 0, 1, plx::metric::cCIRCLE_CV, 1, 0},
    {"CellsContigCV", HandMap::OneClassCells, 4, 0, 1, plx::metric::cCONTIG_CV, 1, 0},
    {"CellsEnnMN", HandMap::OneClassCells, 4, 0, 1, plx::metric::cENN_MN, 1, 2},
    {"CellsPAFRAC", HandMap::OneClassCells, 4, 0, 1, plx::metric::cPAFRAC, 4, 0},
    {"CellsDcoreMN", HandMap::OneClassCells, 4, 0, 1, plx::metric::cDCORE_MN, 1, 0},
    {"CellsCoreCV", HandMap::OneClassCells, 4, 0, 1, plx::metric::cCORE_CV, 1, 0},
    // Single cell landscape: P = 1, A = 1.
    {"SingleClumpy", HandMap::SingleCell, 4, 0, 1, plx::metric::cCLUMPY, 4, 0},
    {"SinglePLADJ", HandMap::SingleCell, 4, 0, 1, plx::metric::cPLADJ, 4, 0},
    {"SingleDivision", HandMap::SingleCell, 4, 0, 1, plx::metric::cDIVISION, 1, 0},
    {"SingleCohesion", HandMap::SingleCell, 4, 0, 1, plx::metric::cCOHESION, 1, 0},
    // Nodata: TC = 5; class 1 = 2 cells: PLAND 40. With bg = 100 % the sides
    // against border and nodata (N, N, W, E: 4) count: TE = 2 + 4.
    {"NoDataPLAND", HandMap::NoData, 4, 0, 1, plx::metric::cPLAND, 1, 40},
    {"NoDataTE", HandMap::NoData, 4, 0, 1, plx::metric::cTE, 1, 2},
    {"NoDataTEFullBackground", HandMap::NoData, 4, 100, 1, plx::metric::cTE, 1, 6},
};

INSTANTIATE_TEST_SUITE_P(HandMaps, ClassMetric, ::testing::ValuesIn(kClassCases),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

TEST(ClassMetrics, OnlySelectedMetricsAreWritten) {
  auto mc = MakeHandMap(HandMap::Small, 4, 50);
  mc->model->selectedMetrics = {plx::metric::cCA, plx::metric::cIJI};
  auto sink = Analyse(*mc, false, true, false);
  const int one = mc->Code(1);
  EXPECT_EQ(sink->Get(one, -1, plx::metric::cCA).type, 1);
  EXPECT_EQ(sink->Get(one, -1, plx::metric::cIJI).type, 4);
  EXPECT_EQ(sink->Get(one, -1, plx::metric::cPLAND).type, 0);
  EXPECT_EQ(sink->Get(one, -1, plx::metric::cLID).type, 2);
  EXPECT_EQ(sink->Get(one, -1, plx::metric::cTYPE).type, 2);
}

// The two-blocks map (1 ha a cell, bg = 100 %): class 1 is a 3 x 3 block a
// and a 5 x 3 block b; TC = 35, LC = 26, A = 24, n = 2.
//   a: 12 sides (6 border, 6 background), 12 like pairs, core 1 cell;
//   b: 16 sides (11 border, 5 background), 22 like pairs, core 3 cells;
//   nearest edge cells two columns apart: ENN 2 cells, PROX 15 / 4 and 9 / 4.
// Class 2: one patch of 2 cells, 6 sides, one like pair.
struct BlockCase {
  const char* name;
  int classValue;
  int id;
  int type;  // 1 real, 4 no value
  double value;
  double tolerance;
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class TwoBlocksClassMetric : public ::testing::TestWithParam<BlockCase> {};

TEST_P(TwoBlocksClassMetric, MatchesHandComputation) {
  const BlockCase& bc = GetParam();
  for (int rule : {4, 8}) {
    auto mc = MakeTwoBlocksMap(rule, 100);
    auto sink = Analyse(*mc, false, true, false);
    const Recorded r = sink->Get(mc->Code(bc.classValue), -1, bc.id);
    ASSERT_EQ(r.type, bc.type) << "rule " << rule << " value " << r.value;
    if (bc.type == 1) {
      EXPECT_NEAR(r.value, bc.value, bc.tolerance * std::max(1.0, std::fabs(bc.value))) << "rule " << rule;
    }
  }
}

// The class-1 patches a and b, values in twoblocks (MetricMaps.h).
using namespace twoblocks;
const double kCaiMean = (kCaiA + kCaiB) / 2;

const BlockCase kBlockCases[] = {
    {"CA", 1, plx::metric::cCA, 1, 24, 1e-12},
    {"PLAND", 1, plx::metric::cPLAND, 1, 24.0 / 35 * 100, 1e-12},
    {"PD", 1, plx::metric::cPD, 1, 100.0 / 35 * 2, 1e-12},
    {"LPI", 1, plx::metric::cLPI, 1, 15.0 / 35 * 100, 1e-12},
    {"TE", 1, plx::metric::cTE, 1, 100 * 28, 1e-12},
    {"ED", 1, plx::metric::cED, 1, 2800.0 * 10000 / (35 * 100 * 100), 1e-12},
    // Minimum perimeter of 24 cells: 4 x 4 + 4 = 20.
    {"LSI", 1, plx::metric::cLSI, 1, 28.0 / 20, 1e-12},
    // P = 24 / 35 > (35 + 3 boundary cells) / 2 / 35: emax = 20 border sides
    // of the classes + 4 border sides of background + 4 x (35 - 24) = 68.
    {"NLSI", 1, plx::metric::cNLSI, 1, (28.0 - 20) / (68 - 20), 1e-12},
    {"GyrateMN", 1, plx::metric::cGYRATE_MN, 1, (kGyrA + kGyrB) / 2, 1e-9},
    {"GyrateAM", 1, plx::metric::cGYRATE_AM, 1, (9 * kGyrA + 15 * kGyrB) / 24, 1e-9},
    {"GyrateMD", 1, plx::metric::cGYRATE_MD, 1, (kGyrA + kGyrB) / 2, 1e-9},
    {"GyrateRA", 1, plx::metric::cGYRATE_RA, 1, kGyrB - kGyrA, 1e-9},
    {"GyrateSD", 1, plx::metric::cGYRATE_SD, 1, (kGyrB - kGyrA) / 2, 1e-7},
    {"GyrateCV", 1, plx::metric::cGYRATE_CV, 1, (kGyrB - kGyrA) / (kGyrA + kGyrB) * 100, 1e-7},
    // SHAPE: 12 / 12 and 16 / 16 (minimum perimeter of 15 cells: 16).
    {"ShapeMN", 1, plx::metric::cSHAPE_MN, 1, 1, 1e-12},
    {"ShapeAM", 1, plx::metric::cSHAPE_AM, 1, 1, 1e-12},
    {"ShapeSD", 1, plx::metric::cSHAPE_SD, 1, 0, 1e-12},
    {"ShapeCV", 1, plx::metric::cSHAPE_CV, 1, 0, 1e-12},
    {"FracMN", 1, plx::metric::cFRAC_MN, 1, (1 + kFracB) / 2, 1e-9},
    {"FracAM", 1, plx::metric::cFRAC_AM, 1, (9 + 15 * kFracB) / 24, 1e-9},
    {"FracRA", 1, plx::metric::cFRAC_RA, 1, kFracB - 1, 1e-9},
    // Two patches: each median is the mean of the two values.
    {"ShapeMD", 1, plx::metric::cSHAPE_MD, 1, 1, 1e-12},
    {"ShapeRA", 1, plx::metric::cSHAPE_RA, 1, 0, 1e-12},
    {"FracMD", 1, plx::metric::cFRAC_MD, 1, (1 + kFracB) / 2, 1e-9},
    {"CircleMD", 1, plx::metric::cCIRCLE_MD, 1, (kCircA + kCircB) / 2, 1e-12},
    {"CircleSD", 1, plx::metric::cCIRCLE_SD, 1, (kCircB - kCircA) / 2, 1e-9},
    {"ContigMD", 1, plx::metric::cCONTIG_MD, 1, (kContA + kContB) / 2, 1e-12},
    {"ContigRA", 1, plx::metric::cCONTIG_RA, 1, kContB - kContA, 1e-12},
    {"ProxMD", 1, plx::metric::cPROX_MD, 1, 3, 1e-12},
    // PARA: 12 x 10000 / (100 x 9) = 400 / 3 and 16 x 10000 / (100 x 15) = 320 / 3.
    {"ParaMN", 1, plx::metric::cPARA_MN, 1, 120, 1e-12},
    {"ParaAM", 1, plx::metric::cPARA_AM, 1, (9 * 400.0 / 3 + 15 * 320.0 / 3) / 24, 1e-12},
    {"ParaMD", 1, plx::metric::cPARA_MD, 1, 120, 1e-12},
    {"ParaRA", 1, plx::metric::cPARA_RA, 1, 80.0 / 3, 1e-12},
    {"ParaSD", 1, plx::metric::cPARA_SD, 1, 40.0 / 3, 1e-9},
    {"ParaCV", 1, plx::metric::cPARA_CV, 1, 40.0 / 3 / 120 * 100, 1e-9},
    {"CircleMN", 1, plx::metric::cCIRCLE_MN, 1, (kCircA + kCircB) / 2, 1e-12},
    {"CircleAM", 1, plx::metric::cCIRCLE_AM, 1, (9 * kCircA + 15 * kCircB) / 24, 1e-12},
    {"CircleRA", 1, plx::metric::cCIRCLE_RA, 1, kCircB - kCircA, 1e-12},
    {"ContigMN", 1, plx::metric::cCONTIG_MN, 1, (kContA + kContB) / 2, 1e-12},
    {"ContigAM", 1, plx::metric::cCONTIG_AM, 1, (9 * kContA + 15 * kContB) / 24, 1e-12},
    {"ContigSD", 1, plx::metric::cCONTIG_SD, 1, (kContB - kContA) / 2, 1e-9},
    // Cores 1 and 3 ha.
    {"CoreMN", 1, plx::metric::cCORE_MN, 1, 2, 1e-12},
    {"CoreAM", 1, plx::metric::cCORE_AM, 1, (9 * 1 + 15 * 3) / 24.0, 1e-12},
    {"CoreMD", 1, plx::metric::cCORE_MD, 1, 2, 1e-12},
    {"CoreRA", 1, plx::metric::cCORE_RA, 1, 2, 1e-12},
    {"CoreSD", 1, plx::metric::cCORE_SD, 1, 1, 1e-12},
    {"CoreCV", 1, plx::metric::cCORE_CV, 1, 50, 1e-12},
    {"TCA", 1, plx::metric::cTCA, 1, 4, 1e-12},
    {"CPLAND", 1, plx::metric::cCPLAND, 1, 4.0 / 35 * 100, 1e-12},
    {"NDCA", 1, plx::metric::cNDCA, 1, 2, 1e-12},
    {"DCAD", 1, plx::metric::cDCAD, 1, 2 * 100.0 / 35, 1e-12},
    {"DcoreMN", 1, plx::metric::cDCORE_MN, 1, 2, 1e-12},
    {"DcoreAM", 1, plx::metric::cDCORE_AM, 1, (1 * 1 + 3 * 3) / 4.0, 1e-12},
    {"DcoreMD", 1, plx::metric::cDCORE_MD, 1, 2, 1e-12},
    {"DcoreRA", 1, plx::metric::cDCORE_RA, 1, 2, 1e-12},
    {"DcoreSD", 1, plx::metric::cDCORE_SD, 1, 1, 1e-12},
    {"DcoreCV", 1, plx::metric::cDCORE_CV, 1, 50, 1e-12},
    {"CaiMN", 1, plx::metric::cCAI_MN, 1, kCaiMean, 1e-12},
    {"CaiAM", 1, plx::metric::cCAI_AM, 1, 4.0 / 24 * 100, 1e-12},
    {"CaiMD", 1, plx::metric::cCAI_MD, 1, kCaiMean, 1e-12},
    {"CaiRA", 1, plx::metric::cCAI_RA, 1, kCaiB - kCaiA, 1e-12},
    {"CaiSD", 1, plx::metric::cCAI_SD, 1, (kCaiB - kCaiA) / 2, 1e-9},
    {"CaiCV", 1, plx::metric::cCAI_CV, 1, (kCaiB - kCaiA) / 2 / kCaiMean * 100, 1e-9},
    {"ProxMN", 1, plx::metric::cPROX_MN, 1, (3.75 + 2.25) / 2, 1e-12},
    {"ProxAM", 1, plx::metric::cPROX_AM, 1, (9 * 3.75 + 15 * 2.25) / 24, 1e-12},
    {"ProxRA", 1, plx::metric::cPROX_RA, 1, 1.5, 1e-12},
    {"ProxSD", 1, plx::metric::cPROX_SD, 1, 0.75, 1e-12},
    {"ProxCV", 1, plx::metric::cPROX_CV, 1, 25, 1e-12},
    {"EnnMN", 1, plx::metric::cENN_MN, 1, 200, 1e-12},
    {"EnnAM", 1, plx::metric::cENN_AM, 1, 200, 1e-12},
    {"EnnMD", 1, plx::metric::cENN_MD, 1, 200, 1e-12},
    {"EnnRA", 1, plx::metric::cENN_RA, 1, 0, 1e-12},
    {"Connect", 1, plx::metric::cCONNECT, 1, 100, 1e-12},
    {"Cohesion", 1, plx::metric::cCOHESION, 1,
     (1 - 28 / (12 * 3 + 16 * std::sqrt(15.0))) / (1 - 1 / std::sqrt(26.0)) * 100, 1e-12},
    // PLADJ: (2 x 34 like sides) / (28 + 68) sides.
    {"PLADJ", 1, plx::metric::cPLADJ, 1, 68.0 / 96 * 100, 1e-12},
    // CLUMPY: Gc = 68 / (96 - 20); P = 24 / 35 < Gc.
    {"Clumpy", 1, plx::metric::cCLUMPY, 1, (68.0 / 76 - 24.0 / 35) / (1 - 24.0 / 35), 1e-12},
    // AI: at most 2 x 4 x 3 + 2 x 8 - 2 = 38 like pairs in 24 cells.
    {"AI", 1, plx::metric::cAI, 1, 34.0 / 38 * 100, 1e-12},
    {"Division", 1, plx::metric::cDIVISION, 1, 1 - (81.0 + 225) / (35 * 35), 1e-12},
    {"Mesh", 1, plx::metric::cMESH, 1, (81.0 + 225) / 35, 1e-12},
    {"Split", 1, plx::metric::cSPLIT, 1, 35.0 * 35 / (81 + 225), 1e-12},
    // No side against another class: interspersion has nothing to measure.
    {"IJIOnlyBackground", 1, plx::metric::cIJI, 4, 0, 0},
    // Class 2: one patch of two cells, G = 8 sides, minimum perimeter 6.
    {"TwoCellsClumpy", 2, plx::metric::cCLUMPY, 1, 1, 1e-12},
    {"TwoCellsPLADJ", 2, plx::metric::cPLADJ, 1, 2.0 / 8 * 100, 1e-12},
    {"TwoCellsAI", 2, plx::metric::cAI, 1, 100, 1e-12},
    {"TwoCellsEnn", 2, plx::metric::cENN_RA, 4, 0, 0},
    {"TwoCellsConnect", 2, plx::metric::cCONNECT, 1, 0, 0},
    {"TwoCellsNoCoreDcoreCV", 2, plx::metric::cDCORE_CV, 1, 0, 0},
    {"TwoCellsNoCoreCaiCV", 2, plx::metric::cCAI_CV, 1, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(TwoBlocks, TwoBlocksClassMetric, ::testing::ValuesIn(kBlockCases),
                         [](const ::testing::TestParamInfo<BlockCase>& info) { return info.param.name; });

// Contrast of the two-blocks map: every side of class 1 faces background or
// the border, weighted by the contrast table's entry for (class, background)
// = 0.1 x ((code + 2 x 2) mod 7 + 1).
TEST(ClassMetrics, ContrastOfAClassFacingOnlyBackground) {
  auto mc = MakeTwoBlocksMap(8, 100);
  const int one = mc->Code(1);
  const double w = 0.1 * ((one + 4) % 7 + 1);
  auto sink = Analyse(*mc, false, true, false);
  auto value = [&](int id) {
    const Recorded r = sink->Get(one, -1, id);
    EXPECT_EQ(r.type, 1) << id;
    return r.value;
  };
  // 28 sides of 100 m over 35 ha.
  EXPECT_NEAR(value(plx::metric::cCWED), 100 * 28 * w / 35, 1e-9);
  EXPECT_NEAR(value(plx::metric::cTECI), w * 100, 1e-9);
  EXPECT_NEAR(value(plx::metric::cECON_MN), w * 100, 1e-9);
  EXPECT_NEAR(value(plx::metric::cECON_AM), w * 100, 1e-9);
  EXPECT_NEAR(value(plx::metric::cECON_MD), w * 100, 1e-9);
  EXPECT_NEAR(value(plx::metric::cECON_RA), 0, 1e-9);
  EXPECT_NEAR(value(plx::metric::cECON_SD), 0, 1e-6);
}

// PAFRAC: 2 / slope of ln(area) on ln(perimeter) over the class's patches,
// from ten patches on. Two kinds of patch, five of each, cell 10 m: one cell
// (40 m, 100 m^2) and two cells (60 m, 200 m^2): the slope is
// ln(200 / 100) / ln(60 / 40).
std::unique_ptr<MetricCase> ColumnsMap(int columns, int twoCellPatches) {
  const int B = MBG;
  const int cols = 2 * columns;
  std::vector<int> v(static_cast<std::size_t>(2 * cols), B);
  for (int k = 0; k < columns; ++k) {
    v[static_cast<std::size_t>(2 * k)] = 1;
    if (k < twoCellPatches) v[static_cast<std::size_t>(cols + 2 * k)] = 1;
  }
  MetricSetup s;
  s.cellSize = 10;
  s.edgeDepth = 10;
  s.searchRadius = 30;
  s.threshold = 5;
  return PrepareCase(2, cols, v, s);
}

TEST(ClassMetrics, PatchFractalDimension) {
  struct Case {
    const char* name;
    int columns, twoCellPatches;
    int type;
    double value;
  } cases[] = {
      {"two kinds", 10, 5, 1, 2 * std::log(1.5) / std::log(2.0)},
      {"nine patches", 9, 4, 4, 0},
      // Ten identical patches: no spread of either logarithm.
      {"identical", 10, 0, 4, 0},
      {"identical two-cell", 10, 10, 4, 0},
  };
  for (const Case& c : cases) {
    auto mc = ColumnsMap(c.columns, c.twoCellPatches);
    auto sink = Analyse(*mc, false, true, false);
    const Recorded r = sink->Get(mc->Code(1), -1, plx::metric::cPAFRAC);
    ASSERT_EQ(r.type, c.type) << c.name << " value " << r.value;
    if (c.type == 1) {
      EXPECT_NEAR(r.value, c.value, 1e-12) << c.name;
    }
  }
}

// Below 1 m a cell, FRAC can be 0: a line of three cells of 0.5 m has
// 2 ln(0.25 x 8 x 0.5) / ln(0.75) = 0. A class of such patches has a mean
// FRAC of 0 and no coefficient of variation (0 / 0), not a NaN.
TEST(ClassMetrics, FractalIndexOfZeroHasNoVariation) {
  MetricSetup s;
  s.cellSize = 0.5;
  s.edgeDepth = 0.5;
  s.searchRadius = 1.5;
  s.threshold = 0.25;
  auto mc = PrepareCase(1, 7, {1, 1, 1, MBG, 1, 1, 1}, s);
  auto sink = Analyse(*mc, true, true, false);
  const int one = mc->Code(1);
  const struct {
    int record, id, type;
  } cases[] = {
      {mc->PatchAt(0, 0)->id, plx::metric::pFRAC, 1},  // pFRAC 0
      {-1, plx::metric::cFRAC_MN, 1},                  // cFRAC_MN 0
      {-1, plx::metric::cFRAC_SD, 1},                  // cFRAC_SD 0
      {-1, plx::metric::cFRAC_CV, 4},                  // cFRAC_CV no value
  };
  for (const auto& c : cases) {
    const Recorded r = sink->Get(one, c.record, c.id);
    ASSERT_EQ(r.type, c.type) << c.id << " value " << r.value;
    if (c.type == 1) {
      EXPECT_EQ(r.value, 0.0) << c.id;
      EXPECT_FALSE(std::signbit(r.value)) << c.id << ": negative zero";
    }
  }
}

// NLSI's largest possible edge once the class covers more than half of the
// landscape. 2 x 3, cell 1 m:   1 1 B
//                               1 B 1
// TC = 6, A = 4 (P = 2 / 3), E = 12 sides, minimum perimeter of 4 cells 8.
TEST(ClassMetrics, NormalisedShapeIndexAboveHalfTheLandscape) {
  const struct {
    int rule;
    double value;
  } cases[] = {
      // Rule 4: two patches, both first cells on the border: P is not above
      // (6 + 2) / 12, so emax = 3 x 6 - 2 x 4 (TC even) = 10.
      {4, (12.0 - 8) / (10 - 8)},
      // Rule 8: one patch, one first cell on the border: P > (6 + 1) / 12,
      // so emax = 7 class sides on the border + 3 background sides on the
      // border + 4 x (6 - 4) = 18.
      {8, (12.0 - 8) / (18 - 8)},
  };
  for (const auto& c : cases) {
    MetricSetup s;
    s.rule = c.rule;
    auto mc = PrepareCase(2, 3, {1, 1, MBG, 1, MBG, 1}, s);
    auto sink = Analyse(*mc, false, true, false);
    const Recorded r = sink->Get(mc->Code(1), -1, plx::metric::cNLSI);
    ASSERT_EQ(r.type, 1) << "rule " << c.rule;
    EXPECT_NEAR(r.value, c.value, 1e-12) << "rule " << c.rule;
  }
}

}  // namespace
