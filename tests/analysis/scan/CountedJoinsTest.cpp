// The CONNECT joins on the edge-cell grid, counted from phase I's proximity
// searches when they reach the threshold, against the joins' own search
// (JoinsOnGrid, the reference): on random maps of both rules, one to eight
// classes, thresholds below, at and just under the search radius, with the
// similarity search (every class) and without (the patch's class), every
// class's joins are the same; thresholds beyond the radius are left to the
// joins' own search.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "ScanTestUtil.h"
#include "analysis/scan/CClass.h"
#include "analysis/scan/EdgeCellGrid.h"
#include "analysis/scan/EdgeCellTree.h"
#include "analysis/scan/PatchPairs.h"
#include "core/ParallelProgress.h"
#include "files/CTable_Similarity.h"

using namespace plxtest;

namespace {

struct JoinCase {
  const char* name;
  unsigned seed;
  int rule;
  int classes;
  int rows, cols;
  double background;
  double radius;     // PROX and SIMI radius in cells (on the grid: at most 19.9)
  double threshold;  // CONNECT threshold in cells
  bool similarity;
};

const JoinCase kCases[] = {
    {"rule8_eight_classes_same_distance", 31, 8, 8, 90, 150, 0.05, 10.0, 10.0, false},
    {"rule4_three_classes_shorter_threshold", 32, 4, 3, 120, 130, 0.02, 6.5, 4.2, true},
    {"rule8_two_classes_long_radius", 33, 8, 2, 100, 100, 0.30, 19.9, 19.9, false},
    {"rule4_sparse_threshold_just_within", 34, 4, 5, 80, 90, 0.70, 4.0, 4.1, true},
    {"rule8_one_class_beyond_radius", 35, 8, 1, 70, 200, 0.40, 5.0, 7.5, false},
};

class CountedJoins : public ::testing::TestWithParam<JoinCase> {};

TEST_P(CountedJoins, EqualTheJoinsOwnSearch) {
  const JoinCase& k = GetParam();
  std::mt19937 rng(k.seed);
  auto layer = MakeLayer(k.rows, k.cols, RandomValues(rng, k.rows, k.cols, k.classes, k.background, 0.05));
  auto model = MakeModel(layer, k.rule);
  auto l = ScanLayer(layer, model);
  ASSERT_TRUE(l);
  const std::int32_t end = static_cast<std::int32_t>(layer->GetCensus()->GetEndIndex());
  plx::CTable_Similarity sim(2, end);
  std::uniform_real_distribution<double> u(0, 1);
  for (int i = 2; i < end; ++i)
    for (int j = 2; j < end; ++j)
      if (i != j) sim.Set(i, j, std::round(u(rng) * 100) / 100);
  const plx::EdgeCellGrid grid(layer->GetTotalRows(), layer->GetTotalCols(), l->patches);

  std::vector<std::int32_t> counted;
  plx::ParallelProgress progress(nullptr);
  const std::int64_t joinsMaxSq = static_cast<std::int64_t>(std::floor(k.threshold * k.threshold));
  const bool made = plx::ProximitySums(l->patches, *layer, &grid, k.radius, true, k.similarity, &sim, end, progress,
                                       &counted, joinsMaxSq);
  const bool reaches = joinsMaxSq <= plx::EdgeCellTree::WholeSquaredDistance(k.radius * k.radius + 1);
  ASSERT_EQ(made, reaches);
  if (!made) {
    EXPECT_TRUE(counted.empty());
    return;
  }
  ASSERT_EQ(counted.size(), l->patches.size());
  double total = 0;
  for (const auto& c : l->classes) {
    std::vector<std::int32_t> positions;
    std::int64_t sum = 0;
    for (const plx::CPatch* p : c->patches)
      for (std::size_t i = 0; i < l->patches.size(); ++i)
        if (l->patches[i].get() == p) {
          positions.push_back(static_cast<std::int32_t>(i));
          sum += counted[i];
        }
    const double reference = plx::JoinsOnGrid(*c, k.threshold, grid, positions, *layer);
    EXPECT_EQ(static_cast<double>(sum), reference) << "joins of class " << c->classCode;
    total += reference;
  }
  EXPECT_GT(total, 0);
  EXPECT_GT(l->patches.size(), 50u);
}

INSTANTIATE_TEST_SUITE_P(RandomMaps, CountedJoins, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.name); });

}  // namespace
