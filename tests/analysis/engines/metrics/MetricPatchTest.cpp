// The metric analyst and the patch metrics on hand-computed maps: identity
// values, units, derived values, selection, disabled classes, and the result
// set that receives them.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>

#include "analysis/engines/metrics/MetricMaps.h"
#include "analysis/engines/metrics/MetricTestSupport.h"
#include "analysis/engines/metrics/IPLX_Analyst.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "core/plx_exception.h"
#include "model/ITable_ClassDescriptors.h"
#include "model/MetricCatalogue.h"
#include "model/PlxIds.h"

using namespace plxtest;

namespace {

constexpr int B = MBG;

// 2 x 3, cell size 10 m:   1 1 2
//                          B 2 1
std::unique_ptr<MetricCase> SmallMap(int rule, double bgPercent = 50) {
  MetricSetup s;
  s.rule = rule;
  s.cellSize = 10;
  s.bgPercent = bgPercent;
  s.edgeDepth = 10;
  s.searchRadius = 30;
  return PrepareCase(2, 3, {1, 1, 2, B, 2, 1}, s);
}

struct PatchCase {
  const char* name;
  int rule;
  int row, col;  // seed cell
  int id;        // metric id
  int type;      // 1 real, 4 no value
  double value;
};

class PatchMetric : public ::testing::TestWithParam<PatchCase> {};

TEST_P(PatchMetric, MatchesHandComputation) {
  const PatchCase& pc = GetParam();
  auto mc = SmallMap(pc.rule);
  auto sink = Analyse(*mc);
  const plx::CPatch* p = mc->PatchAt(pc.row, pc.col);
  ASSERT_NE(p, nullptr);
  const Recorded r = sink->Get(p->classCode, p->id, pc.id);
  EXPECT_TRUE(RecordedIs(r, pc.type, pc.value)) << pc.name;
}

// Cell size 10 m: a cell is 0.01 ha, a side 10 m.
// Rule 4: class 1 is {(0,0), (0,1)} and {(1,2)}, class 2 is {(0,2)} and {(1,1)}.
//   {(0,0),(0,1)}: sides N, N, W against the border, S of (0,0) against
//   background, E and S of (0,1) against class 2: 6 sides = 60 m.
// Rule 8: class 1 is one patch {(0,0),(0,1),(1,2)}: 6 + 4 sides = 100 m.
const PatchCase kPatchCases[] = {
    {"AreaRule4", 4, 0, 0, plx::metric::pAREA, 1, 2 * 0.01},
    {"PerimRule4", 4, 0, 0, plx::metric::pPERIM, 1, 60},
    {"OneCellPerimRule4", 4, 1, 2, plx::metric::pPERIM, 1, 40},
    {"AreaRule8", 8, 0, 0, plx::metric::pAREA, 1, 3 * 0.01},
    {"PerimRule8", 8, 0, 0, plx::metric::pPERIM, 1, 100},
    // PARA as stored: sides x 10000 / (cell size x area) = 6 x 10000 / (10 x 2).
    {"ParaRule4", 4, 0, 0, plx::metric::pPARA, 1, 3000},
    // SHAPE: 6 sides / minimum perimeter 6 of 2 cells.
    {"ShapeRule4", 4, 0, 0, plx::metric::pSHAPE, 1, 1},
    // 10 sides / minimum perimeter 8 of 3 cells.
    {"ShapeRule8", 8, 0, 0, plx::metric::pSHAPE, 1, 1.25},
    // One cell: 2 ln(0.25 x 4 x 10) / ln(100) = 1.
    {"FracOneCell", 4, 1, 2, plx::metric::pFRAC, 1, 1},
    // 1 x 2 patch: 1 - 2 x 4 / (5 x 3.1415).
    {"Circle1x2", 4, 0, 0, plx::metric::pCIRCLE, 1, 1 - 8 / (5 * 3.1415)},
    {"CircleOneCell", 4, 1, 2, plx::metric::pCIRCLE, 1, 0},
    // GYRATE of the 1 x 2 patch: median column 0 + 1 / 1 = 1, median row
    // 0 + 1 / 2 = 0.5; both cell centres lie 0.5 from it: 0.5 cell = 5 m.
    {"Gyrate1x2", 4, 0, 0, plx::metric::pGYRATE, 1, 5},
    {"GyrateOneCell", 4, 1, 2, plx::metric::pGYRATE, 1, 5},
    // Search radius 3 cells. PROX of the 1 x 2 patch: its class partner (1,2)
    // lies sqrt 2 away: 1 / 2. SIMI adds the class-2 cells, each 1 away with
    // similarity 0.3 (classes 1 and 2 are census codes 3 and 4:
    // 0.1 x ((3 x 3 + 4) mod 5)): 0.5 + 0.3 + 0.3.
    {"Prox1x2", 4, 0, 0, plx::metric::pPROX, 1, 0.5},
    {"Simi1x2", 4, 0, 0, plx::metric::pSIMI, 1, 1.1},
    // ECON: border and background sides weigh 0.1 x ((3 + 2 x 2) mod 7 + 1)
    // = 0.1 (four of them), the two sides against class 2 weigh
    // 0.1 x ((3 + 2 x 4) mod 7 + 1) = 0.5: 1.4 / 6 sides x 100.
    {"Econ1x2", 4, 0, 0, plx::metric::pECON, 1, 1.4 / 6 * 100},
    // Edge depth of one cell leaves no core: CORE 0, NCORE 0, CAI 0.
    {"CoreNone", 4, 0, 0, plx::metric::pCORE, 1, 0},
    {"NCoreNone", 4, 0, 0, plx::metric::pNCORE, 1, 0},
    {"CaiNone", 4, 0, 0, plx::metric::pCAI, 1, 0},
    // ENN of the 1 x 2 patch: nearest cell of {(1,2)} from (0,1) is
    // sqrt(1 + 1) cell widths, 14.142 m.
    {"EnnRule4", 4, 0, 0, plx::metric::pENN, 1, 10 * std::sqrt(2.0)},
    // Rule 8: class 1 has one patch, no neighbour: no value.
    {"EnnNoNeighbour", 8, 0, 0, plx::metric::pENN, 4, 0},
    // Deviates and percentiles of AREA in class 1 under rule 4: areas 2 and 1,
    // mean 1.5, population sd 0.5: deviates 1 and -1, percentiles 100 and 0.
    {"AreaCsdLarge", 4, 0, 0, plx::metric::pAREA_CSD, 1, 1},
    {"AreaCsdSmall", 4, 1, 2, plx::metric::pAREA_CSD, 1, -1},
    {"AreaCpsLarge", 4, 0, 0, plx::metric::pAREA_CPS, 1, 100},
    {"AreaCpsSmall", 4, 1, 2, plx::metric::pAREA_CPS, 1, 0},
    // Landscape: areas 2, 1, 1, 1: mean 1.25, sd sqrt(0.1875); the 2 deviates
    // by 0.75 / 0.4330127; positions 0, 0, 0, 3: percentiles 100 and 0.
    {"AreaLsd", 4, 0, 0, plx::metric::pAREA_LSD, 1, 0.75 / std::sqrt(0.1875)},
    {"AreaLps", 4, 0, 0, plx::metric::pAREA_LPS, 1, 100},
    {"AreaLpsTie", 4, 1, 2, plx::metric::pAREA_LPS, 1, 0},
    // ECON of class 1 (rule 4): 1.4 / 6 and 0.3 (sides against class 2
    // 0.5 each, the rest 0.1): the 1 x 2 patch deviates by -1, the cell is
    // the highest of the two. SIMI 1.1 and 1.6 (the cell's partner, two
    // cells at sqrt 2, weighs 2 / 2; each class-2 cell at 1 weighs 0.3).
    {"EconCsd1x2", 4, 0, 0, plx::metric::pECON_CSD, 1, -1},
    {"EconCpsCell", 4, 1, 2, plx::metric::pECON_CPS, 1, 100},
    {"SimiCsd1x2", 4, 0, 0, plx::metric::pSIMI_CSD, 1, -1},
    {"SimiCpsCell", 4, 1, 2, plx::metric::pSIMI_CPS, 1, 100},
    // Rule 8: a class of one patch: class deviate 0 (sd replaced by 1),
    // class percentile 0; its ENN deviate and percentile have no value.
    {"OnePatchCsd", 8, 0, 0, plx::metric::pAREA_CSD, 1, 0},
    {"OnePatchCps", 8, 0, 0, plx::metric::pAREA_CPS, 1, 0},
    {"OnePatchEnnCsd", 8, 0, 0, plx::metric::pENN_CSD, 4, 0},
    {"OnePatchEnnCps", 8, 0, 0, plx::metric::pENN_CPS, 4, 0},
    {"OnePatchEnnLsd", 8, 0, 0, plx::metric::pENN_LSD, 4, 0},
    {"OnePatchEnnLps", 8, 0, 0, plx::metric::pENN_LPS, 4, 0},
};

INSTANTIATE_TEST_SUITE_P(SmallMap, PatchMetric, ::testing::ValuesIn(kPatchCases),
                         [](const ::testing::TestParamInfo<PatchCase>& info) { return info.param.name; });

TEST(MetricAnalyst, IdentityValuesAreWrittenWhateverTheSelection) {
  auto mc = SmallMap(4);
  mc->model->selectedMetrics.clear();
  auto sink = Analyse(*mc, true, true, true);
  ASSERT_EQ(sink->strings.at(0), L"map");  // the layer name is registered first
  std::size_t patchValues = 0;
  for (const plx::CPatch* p : mc->landscape->patchList) {
    EXPECT_EQ(sink->Get(p->classCode, p->id, plx::metric::pLID).type, 2);
    EXPECT_EQ(sink->Get(p->classCode, p->id, plx::metric::pLID).code, 0);
    const Recorded pid = sink->Get(p->classCode, p->id, plx::metric::pPID);
    EXPECT_EQ(pid.type, 3);
    EXPECT_EQ(pid.value, p->id);
    EXPECT_EQ(sink->Get(p->classCode, p->id, plx::metric::pTYPE).type, 2);
    patchValues += 3;
  }
  EXPECT_EQ(sink->Get(-1, -1, plx::metric::lLID).type, 2);
  // Two classes with patches: cLID and cTYPE each; nothing else at all.
  EXPECT_EQ(sink->values.size(), patchValues + 2 * 2 + 1);
}

// With everything selected, each record carries exactly the catalogue's
// metrics of its level, landscape less the two that are never written.
TEST(MetricAnalyst, EveryCatalogueMetricOfEachLevelIsWritten) {
  std::set<int> want[5];
  for (const plx::MetricCatalogueRow& row : plx::GetMetricCatalogue())
    if (row.level >= 2 && row.level <= 4) want[row.level].insert(10000 + row.index);
  ASSERT_EQ(want[2].size(), 78u);
  ASSERT_EQ(want[3].size(), 111u);
  ASSERT_EQ(want[4].size(), 118u);
  want[4].erase(plx::metric::lCPLAND);
  want[4].erase(plx::metric::lCONNECTEDNESS);
  auto mc = SmallMap(4);
  auto sink = Analyse(*mc, true, true, true);
  std::map<std::pair<int, int>, std::set<int>> written;
  for (const auto& [key, value] : sink->values)
    written[{std::get<0>(key), std::get<1>(key)}].insert(std::get<2>(key));
  ASSERT_EQ(written.size(), 4u + 2u + 1u);  // four patches, two classes, the landscape
  for (const auto& [record, ids] : written) {
    const int level = record.first == -1 ? 4 : record.second == -1 ? 3 : 2;
    EXPECT_EQ(ids, want[level]) << "scope " << record.first << " record " << record.second;
  }
}

TEST(MetricAnalyst, WritesOnlyTheLevelsAskedFor) {
  auto mc = SmallMap(4);
  auto sink = Analyse(*mc, false, false, true);
  for (const auto& [key, value] : sink->values) EXPECT_EQ(std::get<0>(key), -1);
  EXPECT_EQ(sink->Get(-1, -1, plx::metric::lCPLAND).type, 0);         // lCPLAND: never written
  EXPECT_EQ(sink->Get(-1, -1, plx::metric::lCONNECTEDNESS).type, 0);  // lCONNECTEDNESS: never written
  EXPECT_EQ(sink->strings.size(), 1u);
}

TEST(MetricAnalyst, DisabledClassGetsNoValuesButCountsInTheLandscape) {
  auto mc = SmallMap(4);
  const int two = mc->Code(2);
  mc->model->descriptors->At(two)->SetEnabled(false);
  mc->landscape->AttachDescriptors(*mc->model->descriptors);
  auto sink = Analyse(*mc);
  for (const auto& [key, value] : sink->values) EXPECT_NE(std::get<0>(key), two);
  // The landscape deviate of the 2-cell patch still sees the four patches.
  const plx::CPatch* p = mc->PatchAt(0, 0);
  EXPECT_NEAR(sink->Get(p->classCode, p->id, plx::metric::pAREA_LSD).value, 0.75 / std::sqrt(0.1875), 1e-12);
  // Class names: the patch pass registers class 1, the class pass every
  // class record (background, class 1 and the disabled class 2).
  EXPECT_EQ(sink->strings.size(), 1u + 1u + 3u);
}

TEST(MetricAnalyst, RebindWritesTheNextLandscapeIntoTheNextSink) {
  auto first = SmallMap(4);
  auto second = SmallMap(8);
  auto sinkA = std::make_shared<RecordingSink>();
  auto sinkB = std::make_shared<RecordingSink>();
  auto analyst = plx::MakeAnalyst(L"first", first->layer, sinkA, first->model, first->landscape);
  analyst->Analyse(false, false, true);
  analyst->Rebind(L"second", second->layer, sinkB, second->model, second->landscape);
  analyst->Analyse(false, false, true);
  EXPECT_EQ(sinkA->strings.at(0), L"first");
  EXPECT_EQ(sinkB->strings.at(0), L"second");
  EXPECT_EQ(sinkA->Get(-1, -1, plx::metric::lNP).value, 4);  // lNP under rule 4
  EXPECT_EQ(sinkB->Get(-1, -1, plx::metric::lNP).value, 2);  // and under rule 8
}

// The run's settings come with the landscape: an analyst pointed at none
// refuses to analyse rather than read through a null landscape, and writes
// nothing.
TEST(MetricAnalyst, AnalystWithoutLandscapeIsAModelError) {
  auto mc = SmallMap(4);
  auto sink = std::make_shared<RecordingSink>();
  auto analyst = plx::MakeAnalyst(L"map", mc->layer, sink, mc->model, nullptr);
  try {
    analyst->Analyse(true, true, true);
    ADD_FAILURE() << "the analyst analysed without a landscape";
  } catch (const plx_exception& e) {
    EXPECT_EQ(e.wtext(), L"Model error: the metric analyst has no landscape to analyse");
  }
  EXPECT_TRUE(sink->values.empty());
  EXPECT_TRUE(sink->strings.empty());
}

TEST(MetricAnalyst, EachAnalysisFollowsTheSelectionAtItsStart) {
  // One analyst, two analyses, the selection changed in between: a patch
  // value, a derived patch value, a class and a landscape value each appear
  // exactly when the selection of that analysis holds them.
  auto mc = SmallMap(4);
  const int ids[] = {plx::metric::pAREA, plx::metric::pAREA_LSD, plx::metric::cCA, plx::metric::lNP};
  for (int id : ids) mc->model->SetMetricSelected(id, false);
  auto sinkA = std::make_shared<RecordingSink>();
  auto analyst = plx::MakeAnalyst(L"map", mc->layer, sinkA, mc->model, mc->landscape);
  analyst->Analyse(true, true, true);
  const plx::CPatch* p = mc->PatchAt(0, 0);
  const int one = mc->Code(1);
  const int keys[][2] = {{p->classCode, p->id}, {p->classCode, p->id}, {one, -1}, {-1, -1}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sinkA->Get(keys[i][0], keys[i][1], ids[i]).type, 0) << ids[i];
  EXPECT_EQ(sinkA->Get(p->classCode, p->id, plx::metric::pPERIM).type, 1);

  for (int id : ids) mc->model->SetMetricSelected(id, true);
  mc->model->SetMetricSelected(plx::metric::pPERIM, false);
  auto sinkB = std::make_shared<RecordingSink>();
  analyst->Rebind(L"map", mc->layer, sinkB, mc->model, mc->landscape);
  analyst->Analyse(true, true, true);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sinkB->Get(keys[i][0], keys[i][1], ids[i]).type, 1) << ids[i];
  EXPECT_DOUBLE_EQ(sinkB->Get(p->classCode, p->id, plx::metric::pAREA).value, 0.02);  // two cells of 0.01 ha
  EXPECT_EQ(sinkB->Get(p->classCode, p->id, plx::metric::pPERIM).type, 0);
}

TEST(MetricAnalyst, StandardResultSetAnswersQueriesAndFormats) {
  auto mc = SmallMap(8);
  const int one = mc->Code(1);
  mc->model->descriptors->At(one)->SetName(L"Forest");
  auto set = plx::MakeResultsetSTD(3, L"map");
  auto analyst = plx::MakeAnalyst(L"map", mc->layer, set, mc->model, mc->landscape);
  EXPECT_EQ(analyst->Analyse(true, true, true), 1);
  EXPECT_TRUE(set->HasLevel(2));
  EXPECT_TRUE(set->HasLevel(3));
  EXPECT_TRUE(set->HasLevel(4));
  const plx::CPatch* p = mc->PatchAt(0, 0);
  EXPECT_EQ(set->FormatValue(one, p->id, plx::metric::pTYPE), L"Forest");
  EXPECT_EQ(set->FormatValue(one, p->id, plx::metric::pPID), L"           " + std::to_wstring(p->id));
  EXPECT_EQ(set->FormatValue(one, p->id, plx::metric::pPERIM), L"    100.0000");
  EXPECT_EQ(set->FormatValue(one, p->id, plx::metric::pENN), L"N/A");
  EXPECT_EQ(set->FormatValue(one, -1, plx::metric::cNP), L"      1.0000");  // cNP is a real
  EXPECT_EQ(set->FormatValue(-1, -1, plx::metric::lNP), L"      2.0000");   // lNP is a real
  EXPECT_EQ(set->FormatValue(-1, -1, plx::metric::lCPLAND), L"R_ERR");
  const auto values = set->GetMetricValues(false, plx::metric::pAREA);
  EXPECT_EQ(values.size(), 2u);
  EXPECT_DOUBLE_EQ(values.at(p->id), 0.03);
}

// The two-blocks map (1 ha a cell, 100 m a side): patch a is the 3 x 3 block
// seeded at (0, 0), patch b the 5 x 3 block seeded at (0, 4), both class 1;
// patch c the two cells of class 2 seeded at (4, 0).
struct BlockPatchCase {
  const char* name;
  int row, col;  // seed cell
  int id;
  int type;  // 1 real, 4 no value
  double value;
};

void PrintTo(const BlockPatchCase& c, std::ostream* os) { *os << c.name; }

class TwoBlocksPatchMetric : public ::testing::TestWithParam<BlockPatchCase> {};

TEST_P(TwoBlocksPatchMetric, MatchesHandComputation) {
  const BlockPatchCase& bc = GetParam();
  for (int rule : {4, 8}) {
    auto mc = MakeTwoBlocksMap(rule, 100);
    auto sink = Analyse(*mc);
    const plx::CPatch* p = mc->PatchAt(bc.row, bc.col);
    ASSERT_NE(p, nullptr);
    const Recorded r = sink->Get(p->classCode, p->id, bc.id);
    EXPECT_TRUE(RecordedIs(r, bc.type, bc.value)) << "rule " << rule;
  }
}

// The deviate of x among the three values x, y, z: (x - mean) / population sd.
double Deviate3(double x, double y, double z) {
  const double m = (x + y + z) / 3;
  return (x - m) / std::sqrt(((x - m) * (x - m) + (y - m) * (y - m) + (z - m) * (z - m)) / 3);
}
const double kSqrt2 = std::sqrt(2.0);
// Patch values of a, b and c: twoblocks (MetricMaps.h). The deviates do not
// depend on the unit. With two class-1 patches of different values the class
// deviates are -1 and 1, the class percentiles 0 and 100; three different
// landscape values have the landscape percentiles 0, 50 and 100.
//   ECON: class 1 faces only background and border at 0.1, class 2 at 0.2
//   (0.1 x ((4 + 2 x 2) mod 7 + 1)): 0.1, 0.1, 0.2, so c deviates by
//   (1 / 15) / sqrt(1 / 450) = sqrt 2 and a by -sqrt 2 / 2.
using namespace twoblocks;

const BlockPatchCase kBlockPatchCases[] = {
    {"AreaA", 0, 0, plx::metric::pAREA, 1, 9},
    {"PerimA", 0, 0, plx::metric::pPERIM, 1, 12 * 100},
    {"PerimB", 0, 4, plx::metric::pPERIM, 1, 16 * 100},
    {"GyrateA", 0, 0, plx::metric::pGYRATE, 1, kGyrA},
    {"GyrateB", 0, 4, plx::metric::pGYRATE, 1, kGyrB},
    {"ParaB", 0, 4, plx::metric::pPARA, 1, kParaB},
    // Minimum perimeter of 15 cells: 4 x 3 + 4.
    {"ShapeB", 0, 4, plx::metric::pSHAPE, 1, 1},
    {"FracA", 0, 0, plx::metric::pFRAC, 1, kFracA},
    {"FracB", 0, 4, plx::metric::pFRAC, 1, kFracB},
    {"CircleB", 0, 4, plx::metric::pCIRCLE, 1, kCircB},
    {"ContigA", 0, 0, plx::metric::pCONTIG, 1, kContA},
    {"ContigB", 0, 4, plx::metric::pCONTIG, 1, kContB},
    {"CoreA", 0, 0, plx::metric::pCORE, 1, 1},
    {"CoreB", 0, 4, plx::metric::pCORE, 1, 3},
    {"NCoreB", 0, 4, plx::metric::pNCORE, 1, 1},
    {"CaiA", 0, 0, plx::metric::pCAI, 1, kCaiA},
    {"CaiB", 0, 4, plx::metric::pCAI, 1, kCaiB},
    {"CoreNoneC", 4, 0, plx::metric::pCORE, 1, 0},
    {"ProxA", 0, 0, plx::metric::pPROX, 1, kProxA},
    {"ProxB", 0, 4, plx::metric::pPROX, 1, kProxB},
    {"EnnA", 0, 0, plx::metric::pENN, 1, 200},
    {"EnnLoneC", 4, 0, plx::metric::pENN, 4, 0},
    // Within class 1: cores 1 and 3 (mean 2, sd 1), PROX 3.75 and 2.25
    // (mean 3, sd 0.75), ratios 1 / 9 and 1 / 5.
    {"CoreCsdA", 0, 0, plx::metric::pCORE_CSD, 1, -1},
    {"CoreCpsB", 0, 4, plx::metric::pCORE_CPS, 1, 100},
    {"ProxCsdA", 0, 0, plx::metric::pPROX_CSD, 1, 1},
    {"CaiCpsA", 0, 0, plx::metric::pCAI_CPS, 1, 0},
    {"CaiCsdB", 0, 4, plx::metric::pCAI_CSD, 1, 1},
    // Both class-1 patches have the same ENN: sd 0, replaced by 1.
    {"EnnCsdA", 0, 0, plx::metric::pENN_CSD, 1, 0},
    {"EnnCpsB", 0, 4, plx::metric::pENN_CPS, 1, 0},
    // Landscape cores 1, 3, 0: mean 4 / 3, variance 10 / 3 - 16 / 9 = 14 / 9.
    {"CoreLsdA", 0, 0, plx::metric::pCORE_LSD, 1, (1 - 4.0 / 3) / (std::sqrt(14.0) / 3)},
    {"CoreLsdC", 4, 0, plx::metric::pCORE_LSD, 1, (0 - 4.0 / 3) / (std::sqrt(14.0) / 3)},
    // Core counts 1, 1, 0: positions 0, 1, 1 of n - 1 = 2.
    {"NCoreLpsA", 0, 0, plx::metric::pNCORE_LPS, 1, 50},
    {"NCoreLpsC", 4, 0, plx::metric::pNCORE_LPS, 1, 0},
    // ENN within the landscape: only class 1 (two patches) counts.
    {"EnnLsdA", 0, 0, plx::metric::pENN_LSD, 1, 0},
    {"EnnLpsB", 0, 4, plx::metric::pENN_LPS, 1, 0},
    {"EnnLsdLoneC", 4, 0, plx::metric::pENN_LSD, 4, 0},
    {"EnnLpsLoneC", 4, 0, plx::metric::pENN_LPS, 4, 0},
    {"EnnCsdLoneC", 4, 0, plx::metric::pENN_CSD, 4, 0},
    {"AreaCpsLoneC", 4, 0, plx::metric::pAREA_CPS, 1, 0},
    {"PerimCsdA", 0, 0, plx::metric::pPERIM_CSD, 1, -1},
    {"PerimCpsB", 0, 4, plx::metric::pPERIM_CPS, 1, 100},
    {"PerimLsdA", 0, 0, plx::metric::pPERIM_LSD, 1, Deviate3(12, 16, 6)},
    {"PerimLpsA", 0, 0, plx::metric::pPERIM_LPS, 1, 50},
    {"GyrateCsdA", 0, 0, plx::metric::pGYRATE_CSD, 1, -1},
    {"GyrateCpsA", 0, 0, plx::metric::pGYRATE_CPS, 1, 0},
    {"GyrateLsdB", 0, 4, plx::metric::pGYRATE_LSD, 1, Deviate3(kGyrB, kGyrA, kGyrC)},
    {"GyrateLpsA", 0, 0, plx::metric::pGYRATE_LPS, 1, 50},
    {"ParaCsdA", 0, 0, plx::metric::pPARA_CSD, 1, 1},
    {"ParaCpsB", 0, 4, plx::metric::pPARA_CPS, 1, 0},
    {"ParaLsdC", 4, 0, plx::metric::pPARA_LSD, 1, Deviate3(kParaC, kParaA, kParaB)},
    {"ParaLpsB", 0, 4, plx::metric::pPARA_LPS, 1, 0},
    // SHAPE is 1 for all three: no spread, sd replaced by 1, deviates 0, one
    // shared position.
    {"ShapeCsdA", 0, 0, plx::metric::pSHAPE_CSD, 1, 0},
    {"ShapeCpsB", 0, 4, plx::metric::pSHAPE_CPS, 1, 0},
    {"ShapeLsdC", 4, 0, plx::metric::pSHAPE_LSD, 1, 0},
    {"ShapeLpsC", 4, 0, plx::metric::pSHAPE_LPS, 1, 0},
    {"FracCsdA", 0, 0, plx::metric::pFRAC_CSD, 1, -1},
    {"FracCpsB", 0, 4, plx::metric::pFRAC_CPS, 1, 100},
    {"FracLsdC", 4, 0, plx::metric::pFRAC_LSD, 1, Deviate3(kFracC, kFracA, kFracB)},
    {"FracLpsB", 0, 4, plx::metric::pFRAC_LPS, 1, 50},
    {"CircleCsdB", 0, 4, plx::metric::pCIRCLE_CSD, 1, 1},
    {"CircleCpsA", 0, 0, plx::metric::pCIRCLE_CPS, 1, 0},
    {"CircleLsdA", 0, 0, plx::metric::pCIRCLE_LSD, 1, Deviate3(kCircA, kCircB, kCircC)},
    {"CircleLpsC", 4, 0, plx::metric::pCIRCLE_LPS, 1, 100},
    {"ContigCsdA", 0, 0, plx::metric::pCONTIG_CSD, 1, -1},
    {"ContigCpsB", 0, 4, plx::metric::pCONTIG_CPS, 1, 100},
    {"ContigLsdC", 4, 0, plx::metric::pCONTIG_LSD, 1, Deviate3(kContC, kContA, kContB)},
    {"ContigLpsA", 0, 0, plx::metric::pCONTIG_LPS, 1, 50},
    {"SimiCsdA", 0, 0, plx::metric::pSIMI_CSD, 1, 1},
    {"SimiCpsB", 0, 4, plx::metric::pSIMI_CPS, 1, 0},
    {"SimiLsdA", 0, 0, plx::metric::pSIMI_LSD, 1, Deviate3(kSimiA, kSimiB, kSimiC)},
    {"SimiLpsB", 0, 4, plx::metric::pSIMI_LPS, 1, 50},
    // ECON of the lone class-2 patch within its class: deviate 0, percentile 0.
    {"EconCsdLoneC", 4, 0, plx::metric::pECON_CSD, 1, 0},
    {"EconCpsLoneC", 4, 0, plx::metric::pECON_CPS, 1, 0},
    {"EconLsdC", 4, 0, plx::metric::pECON_LSD, 1, kSqrt2},
    {"EconLsdA", 0, 0, plx::metric::pECON_LSD, 1, -kSqrt2 / 2},
    // a and b share the lowest position.
    {"EconLpsB", 0, 4, plx::metric::pECON_LPS, 1, 0},
    {"EconLpsC", 4, 0, plx::metric::pECON_LPS, 1, 100},
    // Core counts 1, 1, 0: mean 2 / 3, sd sqrt 2 / 3.
    {"NCoreCsdA", 0, 0, plx::metric::pNCORE_CSD, 1, 0},
    {"NCoreCpsA", 0, 0, plx::metric::pNCORE_CPS, 1, 0},
    {"NCoreLsdC", 4, 0, plx::metric::pNCORE_LSD, 1, -kSqrt2},
    {"CaiLsdB", 0, 4, plx::metric::pCAI_LSD, 1, Deviate3(kCaiB, kCaiA, kCaiC)},
    {"CaiLpsA", 0, 0, plx::metric::pCAI_LPS, 1, 50},
    {"ProxCpsB", 0, 4, plx::metric::pPROX_CPS, 1, 0},
    // PROX 3.75, 2.25, 0: mean 2, variance (1.75^2 + 0.25^2 + 2^2) / 3 = 2.375.
    {"ProxLsdA", 0, 0, plx::metric::pPROX_LSD, 1, 1.75 / std::sqrt(2.375)},
    {"ProxLpsA", 0, 0, plx::metric::pPROX_LPS, 1, 100},
    {"ProxLpsC", 4, 0, plx::metric::pPROX_LPS, 1, 0},
    // Cores 1, 3, 0.
    {"CoreLpsA", 0, 0, plx::metric::pCORE_LPS, 1, 50},
};

INSTANTIATE_TEST_SUITE_P(TwoBlocks, TwoBlocksPatchMetric, ::testing::ValuesIn(kBlockPatchCases),
                         [](const ::testing::TestParamInfo<BlockPatchCase>& info) { return info.param.name; });

// A patch or class metric selected alone has the value it has with every
// metric selected: no value depends on what else the selection holds (the
// writers share intermediate sums and medians between metrics).
TEST(MetricAnalyst, EachMetricAloneHasItsValueWithEverythingSelected) {
  std::mt19937 rng(29);
  MetricSetup setup;
  setup.cellSize = 10;
  setup.bgPercent = 40;
  setup.edgeDepth = 10;
  setup.searchRadius = 40;
  setup.threshold = 25;
  auto mc = PrepareCase(18, 20, RandomMap(rng, 18, 20, 3, 0.1, 0.05), setup);
  auto full = Analyse(*mc, true, true, false);
  for (const plx::MetricCatalogueRow& row : plx::GetMetricCatalogue()) {
    if (row.level != 2 && row.level != 3) continue;
    const int id = 10000 + row.index;
    mc->model->selectedMetrics = {id};
    auto alone = Analyse(*mc, row.level == 2, row.level == 3, false);
    int compared = 0;
    for (const auto& [key, want] : full->values) {
      if (std::get<2>(key) != id) continue;
      const Recorded got = alone->Get(std::get<0>(key), std::get<1>(key), id);
      ASSERT_EQ(got.type, want.type) << "metric " << id;
      if (want.type == 2) {
        EXPECT_EQ(alone->strings.at(static_cast<std::size_t>(got.code)),
                  full->strings.at(static_cast<std::size_t>(want.code)))
            << "metric " << id;
      }
      if (std::isnan(want.value)) continue;
      EXPECT_DOUBLE_EQ(got.value, want.value) << "metric " << id << " at (" << std::get<0>(key) << ", "
                                              << std::get<1>(key) << ")";
      ++compared;
    }
    EXPECT_GT(compared, 0) << "metric " << id;
  }
}

}  // namespace
