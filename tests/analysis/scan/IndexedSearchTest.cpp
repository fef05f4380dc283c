// The distance-based attributes, CIRCLE, the CONNECT joins and the percentile
// ranks are computed through spatial indexes, the convex hull and sorting.
// On a table of small random maps, six seeds a case (both neighbour rules,
// one to eight classes, background, nodata and outside class cells in the
// first map of every case, short and long search radii and thresholds, dense
// and sparse maps, with and without nearest-neighbour distances) each of them
// equals the brute-force reference written from its definition.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "ScanReferences.h"
#include "ScanTestUtil.h"
#include "analysis/scan/EdgeCellTree.h"
#include "analysis/scan/PatchDeviates.h"
#include "files/CTable_EdgeContrast.h"
#include "files/CTable_EdgeDepthFIXED.h"
#include "files/CTable_Similarity.h"
#include "model/PlxIds.h"

using namespace plxtest;

namespace {

struct MapCase {
  const char* name;
  unsigned seed;
  int rule;
  int classes;
  int rows, cols;
  double background;  // share of new cells that are background
  double outside;     // share of the other new cells that are nodata or outside class cells
  double cellSize;
  double radius;     // search radius in cells
  double threshold;  // CONNECT threshold in cells
  bool similarity;   // SIMI asked for (PROX alone takes the per-class index)
  bool nearestNeighbour = true;  // ENN asked for (without it, same-class PROX pairs look in the search box only)
};

// Radii up to 9.9 cells and thresholds up to 10 cells are searched on the
// edge-cell grid, longer ones in the k-d tree; ENN looks up to 10 cells away
// on the grid and asks the tree beyond, which the very sparse maps reach.
// Every search looks only towards the open sides of each edge cell; the
// clumped random maps hold bays, holes with islands in them and patches
// against outside cells of their own class, where that matters.
const MapCase kCases[] = {
    {"rule4_one_class_short", 11, 4, 1, 24, 28, 0.25, 0.10, 1.0, 2.5, 1.5, true},
    {"rule8_one_class_short", 12, 8, 1, 24, 28, 0.25, 0.10, 1.0, 2.5, 1.5, true},
    {"rule4_three_classes", 13, 4, 3, 30, 30, 0.30, 0.10, 30.0, 6.0, 3.7, true},
    {"rule8_three_classes", 14, 8, 3, 30, 30, 0.30, 0.10, 30.0, 6.0, 3.7, true},
    {"rule4_eight_classes_grid_limit_prox_only", 15, 4, 8, 30, 34, 0.20, 0.15, 25.0, 9.9, 9.95, false},
    {"rule8_eight_classes_tree", 16, 8, 8, 30, 34, 0.20, 0.15, 25.0, 10.0, 10.0, true},
    {"rule4_sparse_long", 17, 4, 2, 36, 36, 0.85, 0.05, 1.0, 25.0, 14.5, true},
    {"rule8_sparse_long_prox_only", 18, 8, 2, 36, 36, 0.85, 0.15, 1.0, 40.0, 30.0, false},
    {"rule8_five_classes_radius_one", 19, 8, 5, 28, 40, 0.40, 0.20, 10.0, 1.0, 0.0, true},
    {"rule4_five_classes_much_outside", 20, 4, 5, 26, 26, 0.10, 0.40, 1.0, 3.3, 2.0, true},
    {"rule8_two_classes_wide", 21, 8, 2, 12, 80, 0.50, 0.10, 1.0, 15.5, 6.5, true},
    {"rule4_one_class_tall_prox_only", 22, 4, 1, 80, 12, 0.60, 0.10, 1.0, 7.0, 12.5, false},
    {"rule8_sparse_single_cells", 23, 8, 4, 40, 40, 0.90, 0.60, 5.0, 12.0, 8.0, true},
    {"rule4_very_sparse_far_partners", 24, 4, 2, 70, 70, 0.97, 0.30, 1.0, 14.0, 12.0, true},
    {"rule8_very_sparse_far_partners", 25, 8, 3, 70, 70, 0.97, 0.30, 1.0, 9.0, 5.0, false},
    {"rule4_three_classes_no_enn", 26, 4, 3, 30, 30, 0.30, 0.10, 30.0, 6.0, 3.7, true, false},
    {"rule8_four_classes_grid_prox_only_no_enn", 27, 8, 4, 30, 34, 0.25, 0.15, 10.0, 4.5, 2.5, false, false},
    {"rule4_sparse_tree_prox_only_no_enn", 28, 4, 2, 36, 36, 0.85, 0.10, 1.0, 18.0, 12.0, false, false},
    {"rule8_two_classes_wide_tree_no_enn", 29, 8, 2, 12, 80, 0.50, 0.10, 1.0, 12.5, 6.5, true, false},
};

std::int32_t EndIndex(const plx::ILayer_INT32& layer) {
  return static_cast<std::int32_t>(const_cast<plx::ILayer_INT32&>(layer).GetCensus()->GetEndIndex());
}

// The percentile id (_CPS; _LPS is 2 more) and the value compared, as the
// table of derived metrics gives them.
struct PercentileAttribute {
  const char* name;
  std::int32_t classId;
  int slot;
  std::function<double(const plx::CPatch&)> value;
};

const std::vector<PercentileAttribute>& PercentileAttributes() {
  static const std::vector<PercentileAttribute> table = {
      {"AREA", plx::metric::pAREA_CPS, 0, [](const plx::CPatch& p) { return p.area; }},
      {"PERIM", plx::metric::pPERIM_CPS, 1, [](const plx::CPatch& p) { return double(p.edgeCount); }},
      {"GYRATE", plx::metric::pGYRATE_CPS, 2, [](const plx::CPatch& p) { return p.gyrate; }},
      {"PARA", plx::metric::pPARA_CPS, 3, [](const plx::CPatch& p) { return p.para; }},
      {"SHAPE", plx::metric::pSHAPE_CPS, 4, [](const plx::CPatch& p) { return p.shape; }},
      {"FRAC", plx::metric::pFRAC_CPS, 5, [](const plx::CPatch& p) { return p.frac; }},
      {"CIRCLE", plx::metric::pCIRCLE_CPS, 7, [](const plx::CPatch& p) { return p.circle; }},
      {"CONTIG", plx::metric::pCONTIG_CPS, 8, [](const plx::CPatch& p) { return p.contig; }},
      {"CORE", plx::metric::pCORE_CPS, 9, [](const plx::CPatch& p) { return p.coreArea; }},
      {"NCORE", plx::metric::pNCORE_CPS, 10, [](const plx::CPatch& p) { return double(p.cores.size()); }},
      {"CAI", plx::metric::pCAI_CPS, 11, [](const plx::CPatch& p) { return p.coreArea / p.area; }},
      {"PROX", plx::metric::pPROX_CPS, 14, [](const plx::CPatch& p) { return p.prox; }},
      {"SIMI", plx::metric::pSIMI_CPS, 15, [](const plx::CPatch& p) { return p.simi; }},
      {"ENN", plx::metric::pENN_CPS, 16, [](const plx::CPatch& p) { return p.enn; }},
      {"ECON", plx::metric::pECON_CPS, 18, [](const plx::CPatch& p) { return p.contrastEdge / p.edgeCount; }},
  };
  return table;
}

// Cases print by name.
void PrintTo(const MapCase& k, std::ostream* out) { *out << k.name; }

class IndexedSearch : public ::testing::TestWithParam<MapCase> {};

// What the maps of one case held, over all their seeds.
struct MapSummary {
  bool background = false, nodata = false, outside = false;
  double largestEnn = -1;
  double joins = 0;
  int proxPatches = 0;  // patches with a partner of their class within the radius
};

// One random map of the case, from this seed: every indexed result against
// its reference. The case's own seed must give a map with background,
// nodata and outside class cells; further seeds add maps of the same kind.
void CheckMap(const MapCase& k, unsigned seed, MapSummary& summary) {
  const bool first = seed == k.seed;
  std::mt19937 rng(seed);
  const std::vector<int> values = RandomValues(rng, k.rows, k.cols, k.classes, k.background, k.outside);
  // Every map holds background inside, nodata and class cells outside the
  // landscape.
  auto holds = [&values](const std::function<bool(int)>& test) { return std::any_of(values.begin(), values.end(), test); };
  const bool background = holds([](int v) { return v == BG; });
  const bool nodata = holds([](int v) { return v == ND; });
  const bool outside = holds([](int v) { return v < 0; });
  if (first) {
    ASSERT_TRUE(background);
    ASSERT_TRUE(nodata);
    ASSERT_TRUE(outside);
  }
  summary.background = summary.background || background;
  summary.nodata = summary.nodata || nodata;
  summary.outside = summary.outside || outside;
  auto layer = MakeLayer(k.rows, k.cols, values, k.cellSize);

  auto model = MakeModel(layer, k.rule);
  const std::int32_t end = EndIndex(*layer);
  plx::CTable_Similarity sim(2, end);
  plx::CTable_EdgeContrast contrast(2, end);
  plx::CTable_EdgeDepthFIXED depth(2, end);
  depth.Set(0, 0, 1.5 * k.cellSize);
  std::uniform_real_distribution<double> u(0, 1);
  for (int i = 2; i < end; ++i)
    for (int j = 2; j < end; ++j)
      if (i != j) {
        sim.Set(i, j, std::round(u(rng) * 100) / 100);  // not symmetric on purpose
        contrast.Set(i, j, std::round(u(rng) * 4) / 4);
      }
  model->similarity = &sim;
  model->edgeContrast = &contrast;
  model->edgeDepth = &depth;
  model->NeedEverything();
  model->needsSimilarity = k.similarity;
  model->needsNearestNeighbour = k.nearestNeighbour;
  model->numerics[plx::numeric::pclSEARCH_RADIUS] = k.radius * k.cellSize;
  model->numerics[plx::numeric::clTHRESHOLD_DISTANCE] = k.threshold * k.cellSize;
  auto l = ScanLayer(layer, model);
  ASSERT_TRUE(l);
  l->ProcessPatchLevel(layer);
  l->ProcessClassAndLandscapeLevels(layer);
  if (first) {
    ASSERT_GE(l->patches.size(), 6u);
  }

  // ENN, PROX, SIMI: every pair of patches.
  const PairRef ref = ReferencePairs(*l, k.nearestNeighbour, true, k.similarity, k.radius, &sim);
  const double largestEnn = ref.enn.empty() ? -1 : *std::max_element(ref.enn.begin(), ref.enn.end());
  if (first && k.nearestNeighbour && k.background >= 0.85) {
    // Sparse maps: some nearest partners lie far away.
    EXPECT_GT(largestEnn, 4.0);
  }
  if (first && k.nearestNeighbour && k.background >= 0.95) {
    // Very sparse maps: some nearest partners lie beyond the grid's reach.
    EXPECT_GT(largestEnn, 10.0);
  }
  summary.largestEnn = std::max(summary.largestEnn, largestEnn);
  for (double prox : ref.prox) summary.proxPatches += prox > 0;
  for (std::size_t i = 0; i < l->patches.size(); ++i) {
    const plx::CPatch& p = *l->patches[i];
    EXPECT_EQ(p.enn, ref.enn[i]) << "ENN of patch " << i;
    EXPECT_EQ(p.prox, ref.prox[i]) << "PROX of patch " << i;
    EXPECT_EQ(p.simi, ref.simi[i]) << "SIMI of patch " << i;
    // CIRCLE: every pair of edge cells.
    EXPECT_EQ(p.circle, ReferenceCircle(p)) << "CIRCLE of patch " << i;
  }
  // CONNECT joins: every pair of patches of a class.
  double joins = 0;
  for (const auto& c : l->classes) {
    EXPECT_EQ(c->data.joins, ReferenceJoins(*c, k.threshold)) << "joins of class " << c->classCode;
    joins += c->data.joins;
  }
  if (first && k.threshold >= 2) {
    EXPECT_GT(joins, 0);
  }
  summary.joins += joins;

  // Percentile ranks within the class and within the landscape: each patch's
  // value looked up by a scan over all values.
  for (const PercentileAttribute& a : PercentileAttributes()) {
    const bool enn = a.slot == plx::kEnnSlot;
    std::vector<double> landscapeValues;
    for (const auto& c : l->classes) {
      c->ComputePercentiles(a.classId);
      if (enn && c->patches.size() <= 1) continue;
      for (const plx::CPatch* p : c->patches) landscapeValues.push_back(a.value(*p));
    }
    l->ComputePercentiles(a.classId + 2);
    const double landscapeN = enn ? static_cast<double>(static_cast<std::int64_t>(l->data.ennPatchCount))
                                  : static_cast<double>(l->patches.size());
    for (const auto& c : l->classes) {
      std::vector<double> classValues;
      for (const plx::CPatch* p : c->patches) classValues.push_back(a.value(*p));
      const bool single = c->patches.size() == 1;
      for (const plx::CPatch* p : c->patches) {
        const double v = a.value(*p);
        const double classRank = enn && single ? -1 : ReferencePercentile(classValues, v);
        const double landRank = enn && single ? -1 : ReferencePercentile(landscapeValues, v, landscapeN);
        EXPECT_EQ(p->deviates[static_cast<std::size_t>(19 + a.slot)], classRank)
            << a.name << " class percentile of patch " << p->id;
        EXPECT_EQ(p->deviates[static_cast<std::size_t>(57 + a.slot)], landRank)
            << a.name << " landscape percentile of patch " << p->id;
      }
    }
  }
}

// Each case's seed and five more: six maps a case.
constexpr unsigned kSeedsPerCase = 6;

TEST_P(IndexedSearch, EqualsTheBruteForceDefinitions) {
  const MapCase& k = GetParam();
  MapSummary summary;
  for (unsigned s = 0; s < kSeedsPerCase; ++s) {
    const unsigned seed = k.seed + 1000 * s;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    CheckMap(k, seed, summary);
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_TRUE(summary.background && summary.nodata && summary.outside);
  if (k.nearestNeighbour && k.background >= 0.95) {
    EXPECT_GT(summary.largestEnn, 10.0);
  }
  if (!k.nearestNeighbour) {
    EXPECT_EQ(summary.largestEnn, -1);
  }
  if (k.radius >= 2) {
    EXPECT_GT(summary.proxPatches, 0);
  }
  if (k.threshold >= 2) {
    EXPECT_GT(summary.joins, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(RandomMaps, IndexedSearch, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MapCase>& info) { return std::string(info.param.name); });

}  // namespace

// Rows and columns are held in 32 bits, so two cells of one map may lie more
// than 46341 cells apart: their squared distance no longer fits in 32 bits.
// Two single cells of class 1, 50000 columns apart, above a row of class 2
// 50001 cells long.
TEST(IndexedSearchLongMaps, DistancesBeyondThirtyTwoBitSquaresAreExact) {
  const int cols = 50001;
  std::vector<int> values(2 * cols, BG);
  values[0] = 1;
  values[cols - 1] = 1;
  for (int c = 0; c < cols; ++c) values[static_cast<std::size_t>(cols + c)] = 2;
  auto layer = MakeLayer(2, cols, values);
  auto model = MakeModel(layer);
  const std::int32_t one = CodeAt(*layer, 0, 0), two = CodeAt(*layer, 1, 0);
  plx::CTable_Similarity sim(2, EndIndex(*layer));
  sim.Set(one, two, 0.5);
  sim.Set(two, one, 0.5);
  model->similarity = &sim;
  model->needsNearestNeighbour = model->needsProximity = model->needsSimilarity = true;
  model->numerics[plx::numeric::pclSEARCH_RADIUS] = 60000;      // search radius 60000 cells
  model->numerics[plx::numeric::clTHRESHOLD_DISTANCE] = 50000;  // CONNECT threshold 50000 cells
  model->selectedMetrics.insert(plx::metric::pCIRCLE);
  model->selectedMetrics.insert(plx::metric::cCONNECT);
  auto l = ScanLayer(layer, model);
  ASSERT_TRUE(l);
  l->ProcessPatchLevel(layer);
  l->ProcessClassAndLandscapeLevels(layer);
  ASSERT_EQ(l->patches.size(), 3u);
  const plx::CPatch& a = *FindPatch(*l, 1, 1);
  const plx::CPatch& b = *FindPatch(*l, 1, cols);
  const plx::CPatch& band = *FindPatch(*l, 2, 1);
  // ENN: 50000 cell widths (squared 2.5e9, beyond 2^31 - 1).
  EXPECT_EQ(a.enn, 50000);
  EXPECT_EQ(b.enn, 50000);
  EXPECT_EQ(band.enn, -1);
  // PROX: the other single cell at K^2 = 2.5e9.
  EXPECT_DOUBLE_EQ(a.prox, 1 / 2.5e9);
  EXPECT_DOUBLE_EQ(b.prox, 1 / 2.5e9);
  // SIMI: the other cell of class 1 (similarity 1) and the band one side
  // away (0.5 x its 50001 cells); the band: both single cells at K = 1.
  EXPECT_DOUBLE_EQ(a.simi, 1 / 2.5e9 + 0.5 * 50001);
  EXPECT_DOUBLE_EQ(band.simi, 0.5 + 0.5);
  // CIRCLE of the band: D = (0 + 1)^2 + (50000 + 1)^2 = 2500100002.
  EXPECT_DOUBLE_EQ(band.circle, 1 - 50001.0 * 4 / (2500100002.0 * 3.1415));
  // CONNECT: the two single cells lie exactly the threshold apart.
  EXPECT_EQ(l->classByCode.at(one)->data.joins, 1);
}

// The squared search distance in whole cells: the floor of the square, and for
// a distance without practical bound a value far beyond any two cells of a
// grid with 32-bit rows and columns (2^63 would not fit).
TEST(IndexedSearchLongMaps, WholeSquaredDistanceIsTheFloorUpToTheCap) {
  struct Case {
    double squared;
    std::int64_t whole;
  };
  for (const Case& k : {Case{0, 0}, Case{0.99, 0}, Case{2.25, 2}, Case{101, 101}, Case{4.0e18 + 1, 4000000000000000000},
                        Case{1.0e19, 9000000000000000000}, Case{HUGE_VAL, 9000000000000000000}})
    EXPECT_EQ(plx::EdgeCellTree::WholeSquaredDistance(k.squared), k.whole) << k.squared;
}
