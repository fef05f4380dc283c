// The metric analyst and the patch metrics on hand-computed maps: identity
// values, units, derived values, selection, disabled classes, and the result
// set that receives them.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "MetricTestSupport.h"
#include "analysis/engines/IPLX_Analyst.h"
#include "analysis/engines/IResultsetSTD.h"
#include "files/ITable_ClassDescriptors.h"
#include "model/MetricCatalogue.h"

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
  ASSERT_EQ(r.type, pc.type) << pc.name;
  if (pc.type == 1) {
    EXPECT_NEAR(r.value, pc.value, 1e-9 * std::max(1.0, std::fabs(pc.value))) << pc.name;
  }
}

// Cell size 10 m: a cell is 0.01 ha, a side 10 m.
// Rule 4: class 1 is {(0,0), (0,1)} and {(1,2)}, class 2 is {(0,2)} and {(1,1)}.
//   {(0,0),(0,1)}: sides N, N, W against the border, S of (0,0) against
//   background, E and S of (0,1) against class 2: 6 sides = 60 m.
// Rule 8: class 1 is one patch {(0,0),(0,1),(1,2)}: 6 + 4 sides = 100 m.
const PatchCase kPatchCases[] = {
    {"AreaRule4", 4, 0, 0, 10004, 1, 2 * 0.01},
    {"PerimRule4", 4, 0, 0, 10009, 1, 60},
    {"OneCellPerimRule4", 4, 1, 2, 10009, 1, 40},
    {"AreaRule8", 8, 0, 0, 10004, 1, 3 * 0.01},
    {"PerimRule8", 8, 0, 0, 10009, 1, 100},
    // PARA as stored: sides x 10000 / (cell size x area) = 6 x 10000 / (10 x 2).
    {"ParaRule4", 4, 0, 0, 10019, 1, 3000},
    // SHAPE: 6 sides / minimum perimeter 6 of 2 cells.
    {"ShapeRule4", 4, 0, 0, 10024, 1, 1},
    // 10 sides / minimum perimeter 8 of 3 cells.
    {"ShapeRule8", 8, 0, 0, 10024, 1, 1.25},
    // One cell: 2 ln(0.25 x 4 x 10) / ln(100) = 1.
    {"FracOneCell", 4, 1, 2, 10029, 1, 1},
    // 1 x 2 patch: 1 - 2 x 4 / (5 x 3.1415).
    {"Circle1x2", 4, 0, 0, 10039, 1, 1 - 8 / (5 * 3.1415)},
    {"CircleOneCell", 4, 1, 2, 10039, 1, 0},
    // GYRATE of the 1 x 2 patch: median column 0 + 1 / 1 = 1, median row
    // 0 + 1 / 2 = 0.5; both cell centres lie 0.5 from it: 0.5 cell = 5 m.
    {"Gyrate1x2", 4, 0, 0, 10014, 1, 5},
    {"GyrateOneCell", 4, 1, 2, 10014, 1, 5},
    // Search radius 3 cells. PROX of the 1 x 2 patch: its class partner (1,2)
    // lies sqrt 2 away: 1 / 2. SIMI adds the class-2 cells, each 1 away with
    // similarity 0.3 (classes 1 and 2 are census codes 3 and 4:
    // 0.1 x ((3 x 3 + 4) mod 5)): 0.5 + 0.3 + 0.3.
    {"Prox1x2", 4, 0, 0, 10074, 1, 0.5},
    {"Simi1x2", 4, 0, 0, 10079, 1, 1.1},
    // ECON: border and background sides weigh 0.1 x ((3 + 2 x 2) mod 7 + 1)
    // = 0.1 (four of them), the two sides against class 2 weigh
    // 0.1 x ((3 + 2 x 4) mod 7 + 1) = 0.5: 1.4 / 6 sides x 100.
    {"Econ1x2", 4, 0, 0, 10094, 1, 1.4 / 6 * 100},
    // Edge depth of one cell leaves no core: CORE 0, NCORE 0, CAI 0.
    {"CoreNone", 4, 0, 0, 10049, 1, 0},
    {"NCoreNone", 4, 0, 0, 10054, 1, 0},
    {"CaiNone", 4, 0, 0, 10059, 1, 0},
    // ENN of the 1 x 2 patch: nearest cell of {(1,2)} from (0,1) is
    // sqrt(1 + 1) cell widths, 14.142 m.
    {"EnnRule4", 4, 0, 0, 10084, 1, 10 * std::sqrt(2.0)},
    // Rule 8: class 1 has one patch, no neighbour: no value.
    {"EnnNoNeighbour", 8, 0, 0, 10084, 4, 0},
    // Deviates and percentiles of AREA in class 1 under rule 4: areas 2 and 1,
    // mean 1.5, population sd 0.5: deviates 1 and -1, percentiles 100 and 0.
    {"AreaCsdLarge", 4, 0, 0, 10005, 1, 1},
    {"AreaCsdSmall", 4, 1, 2, 10005, 1, -1},
    {"AreaCpsLarge", 4, 0, 0, 10006, 1, 100},
    {"AreaCpsSmall", 4, 1, 2, 10006, 1, 0},
    // Landscape: areas 2, 1, 1, 1: mean 1.25, sd sqrt(0.1875); the 2 deviates
    // by 0.75 / 0.4330127; positions 0, 0, 0, 3: percentiles 100 and 0.
    {"AreaLsd", 4, 0, 0, 10007, 1, 0.75 / std::sqrt(0.1875)},
    {"AreaLps", 4, 0, 0, 10008, 1, 100},
    {"AreaLpsTie", 4, 1, 2, 10008, 1, 0},
    // Rule 8: a class of one patch: class deviate 0 (sd replaced by 1),
    // class percentile 0; its ENN deviate and percentile have no value.
    {"OnePatchCsd", 8, 0, 0, 10005, 1, 0},
    {"OnePatchCps", 8, 0, 0, 10006, 1, 0},
    {"OnePatchEnnCsd", 8, 0, 0, 10085, 4, 0},
    {"OnePatchEnnCps", 8, 0, 0, 10086, 4, 0},
    {"OnePatchEnnLsd", 8, 0, 0, 10087, 4, 0},
    {"OnePatchEnnLps", 8, 0, 0, 10088, 4, 0},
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
    EXPECT_EQ(sink->Get(p->classCode, p->id, 10001).type, 2);
    EXPECT_EQ(sink->Get(p->classCode, p->id, 10001).code, 0);
    const Recorded pid = sink->Get(p->classCode, p->id, 10002);
    EXPECT_EQ(pid.type, 3);
    EXPECT_EQ(pid.value, p->id);
    EXPECT_EQ(sink->Get(p->classCode, p->id, 10003).type, 2);
    patchValues += 3;
  }
  EXPECT_EQ(sink->Get(-1, -1, 10233).type, 2);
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
  want[4].erase(10291);
  want[4].erase(10361);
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
  EXPECT_EQ(sink->Get(-1, -1, 10291).type, 0);  // lCPLAND: never written
  EXPECT_EQ(sink->Get(-1, -1, 10361).type, 0);  // lCONNECTEDNESS: never written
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
  EXPECT_NEAR(sink->Get(p->classCode, p->id, 10007).value, 0.75 / std::sqrt(0.1875), 1e-12);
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
  EXPECT_EQ(sinkA->Get(-1, -1, 10235).value, 4);  // lNP under rule 4
  EXPECT_EQ(sinkB->Get(-1, -1, 10235).value, 2);  // and under rule 8
}

TEST(MetricAnalyst, EachAnalysisFollowsTheSelectionAtItsStart) {
  // One analyst, two analyses, the selection changed in between: a patch
  // value, a derived patch value, a class and a landscape value each appear
  // exactly when the selection of that analysis holds them.
  auto mc = SmallMap(4);
  const int ids[] = {10004, 10007, 10101, 10235};
  for (int id : ids) mc->model->SetMetricSelected(id, false);
  auto sinkA = std::make_shared<RecordingSink>();
  auto analyst = plx::MakeAnalyst(L"map", mc->layer, sinkA, mc->model, mc->landscape);
  analyst->Analyse(true, true, true);
  const plx::CPatch* p = mc->PatchAt(0, 0);
  const int one = mc->Code(1);
  const int keys[][2] = {{p->classCode, p->id}, {p->classCode, p->id}, {one, -1}, {-1, -1}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sinkA->Get(keys[i][0], keys[i][1], ids[i]).type, 0) << ids[i];
  EXPECT_EQ(sinkA->Get(p->classCode, p->id, 10009).type, 1);

  for (int id : ids) mc->model->SetMetricSelected(id, true);
  mc->model->SetMetricSelected(10009, false);
  auto sinkB = std::make_shared<RecordingSink>();
  analyst->Rebind(L"map", mc->layer, sinkB, mc->model, mc->landscape);
  analyst->Analyse(true, true, true);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sinkB->Get(keys[i][0], keys[i][1], ids[i]).type, 1) << ids[i];
  EXPECT_DOUBLE_EQ(sinkB->Get(p->classCode, p->id, 10004).value, 0.02);  // two cells of 0.01 ha
  EXPECT_EQ(sinkB->Get(p->classCode, p->id, 10009).type, 0);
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
  EXPECT_EQ(set->FormatValue(one, p->id, 10003), L"Forest");
  EXPECT_EQ(set->FormatValue(one, p->id, 10002), L"           " + std::to_wstring(p->id));
  EXPECT_EQ(set->FormatValue(one, p->id, 10009), L"    100.0000");
  EXPECT_EQ(set->FormatValue(one, p->id, 10084), L"N/A");
  EXPECT_EQ(set->FormatValue(one, -1, 10103), L"      1.0000");  // cNP is a real
  EXPECT_EQ(set->FormatValue(-1, -1, 10235), L"      2.0000");  // lNP is a real
  EXPECT_EQ(set->FormatValue(-1, -1, 10291), L"R_ERR");
  const auto values = set->GetMetricValues(false, 10004);
  EXPECT_EQ(values.size(), 2u);
  EXPECT_DOUBLE_EQ(values.at(p->id), 0.03);
}

}  // namespace
