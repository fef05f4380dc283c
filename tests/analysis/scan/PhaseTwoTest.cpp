// Phases II and III: CIRCLE, CONNECT joins, CONTAG and IJI inputs, the
// aggregation index and the class and landscape sums.

#include <gtest/gtest.h>

#include <cmath>

#include "ScanReferences.h"
#include "ScanTestUtil.h"
#include "analysis/scan/PatchCircle.h"
#include "core/IProgressReporter.h"
#include "core/plx_exception.h"
#include "model/PlxIds.h"
#include "support/TestRunSettings.h"

using namespace plxtest;

namespace {

std::shared_ptr<plx::CLandscape> RunPhases(const std::shared_ptr<plx::ILayer_INT32>& layer,
                                           const std::shared_ptr<FakeModel>& model) {
  auto l = ScanLayer(layer, model);
  l->ProcessPatchLevel(layer);
  l->ProcessClassAndLandscapeLevels(layer);
  return l;
}

}  // namespace

TEST(PhaseTwo, CircleOfSmallPatches) {
  auto layer = MakeLayer(3, 4, {1, BG, 2, 2,  //
                                BG, BG, BG, BG,  //
                                3, 3, 3, BG});
  auto model = MakeModel(layer);
  model->selectedMetrics.insert(plx::metric::pCIRCLE);
  auto l = RunPhases(layer, model);
  EXPECT_DOUBLE_EQ(FindPatch(*l, 1, 1)->circle, 0.0);  // one edge cell
  EXPECT_DOUBLE_EQ(FindPatch(*l, 1, 3)->circle, 1 - 2 * 4 / (5 * 3.1415));
  // 1 x 3: D = 1 + 9 = 10.
  EXPECT_DOUBLE_EQ(FindPatch(*l, 3, 1)->circle, 1 - 3 * 4 / (10 * 3.1415));
  // Without the metrics selected CIRCLE is not computed.
  auto l2 = RunPhases(layer, MakeModel(layer));
  EXPECT_DOUBLE_EQ(FindPatch(*l2, 1, 3)->circle, 0.0);
}

TEST(PhaseTwo, CircleOnTheHullEqualsAllPairsOfEdgeCells) {
  std::mt19937 rng(5);
  int patches = 0;
  for (int rule : {4, 8})
    for (int k = 0; k < 6; ++k) {
      auto layer = MakeLayer(25, 30, RandomValues(rng, 25, 30, 1 + k % 3, 0.3, 0.1));
      auto model = MakeModel(layer, rule);
      model->selectedMetrics.insert(plx::metric::cCIRCLE_MN);
      auto l = RunPhases(layer, model);
      for (auto& p : l->patches) {
        EXPECT_DOUBLE_EQ(p->circle, ReferenceCircle(*p));
        ++patches;
      }
    }
  EXPECT_GT(patches, 200);
}

TEST(PhaseTwo, JoinsThroughTheIndexEqualThePairwiseDefinition) {
  std::mt19937 rng(9);
  for (int rule : {4, 8})
    for (double t : {0.0, 1.0, 1.5, 2.0, 3.7, 8.0, 12.5}) {
      auto layer = MakeLayer(22, 26, RandomValues(rng, 22, 26, 3, 0.35, 0.05), 25.0);
      auto model = MakeModel(layer, rule);
      model->selectedMetrics.insert(plx::metric::lCONNECT);
      model->numerics[plx::numeric::clTHRESHOLD_DISTANCE] = t * 25.0;
      auto l = RunPhases(layer, model);
      double joins = 0, pairs = 0;
      for (auto& c : l->classes) {
        EXPECT_EQ(c->data.joins, ReferenceJoins(*c, t)) << "t " << t;
        joins += c->data.joins;
        pairs += c->data.patchCount * (c->data.patchCount - 1) / 2;
      }
      EXPECT_DOUBLE_EQ(l->data.connectance, pairs ? joins / pairs * 100 : 0);
    }
}

TEST(PhaseTwo, PatchesExactlyTheThresholdApartAreJoined) {
  // Three patches of class 1 in one row: columns 0, 3 and 7 (3 and 4 apart).
  auto layer = MakeLayer(1, 8, {1, BG, BG, 1, BG, BG, BG, 1}, 10.0);
  auto model = MakeModel(layer);
  model->selectedMetrics.insert(plx::metric::cCONNECT);
  model->selectedMetrics.insert(plx::metric::lCONNECT);
  model->numerics[plx::numeric::clTHRESHOLD_DISTANCE] = 30.0;  // 3 cells
  auto l = RunPhases(layer, model);
  const plx::CClass& c = *l->classByCode.at(CodeAt(*layer, 0, 0));
  EXPECT_EQ(c.data.joins, 1);
  EXPECT_DOUBLE_EQ(l->data.connectance, 1.0 / 3 * 100);
  // A class with one patch only: connectance 0.
  auto single = MakeLayer(1, 2, {1, 2});
  auto m2 = MakeModel(single);
  m2->selectedMetrics.insert(plx::metric::lCONNECT);
  m2->numerics[plx::numeric::clTHRESHOLD_DISTANCE] = 100.0;
  EXPECT_DOUBLE_EQ(RunPhases(single, m2)->data.connectance, 0.0);
}

TEST(PhaseTwo, ContagionAndInterspersionInputs) {
  // Class 1 | class 2 | class 3 outside the landscape.
  auto layer = MakeLayer(1, 3, {1, 2, -3});
  auto model = MakeModel(layer);
  for (int id : {plx::metric::lCONTAG, plx::metric::lIJI, plx::metric::lSHDI, plx::metric::lSIDI})
    model->selectedMetrics.insert(id);
  auto l = RunPhases(layer, model);
  const std::int32_t one = CodeAt(*layer, 0, 0), two = CodeAt(*layer, 0, 1), three = -CodeAt(*layer, 0, 2);
  const plx::CClass& c1 = *l->classByCode.at(one);
  const plx::CClass& c2 = *l->classByCode.at(two);
  EXPECT_EQ(c1.data.adjacency[static_cast<std::size_t>(two)].inside, 1);
  EXPECT_EQ(c2.data.adjacency[static_cast<std::size_t>(one)].inside, 1);
  EXPECT_EQ(c2.data.adjacency[static_cast<std::size_t>(three)].outside, 1);
  EXPECT_EQ(c1.data.adjacency[2].inside + c1.data.adjacency[2].outside, 0);  // background is not counted
  // P = 0.5 for both classes. CONTAG: class 1, E = 1: its entry for class 2
  // gives x = 1 / 1 x 0.5; class 2, E = 2 (one inside, one outside side):
  // x = 1 / 2 x 0.5 for class 1 and for class 3.
  EXPECT_DOUBLE_EQ(l->data.contagionSum, 0.5 * std::log(0.5) + 2 * 0.25 * std::log(0.25));
  // IJI: T = 2 x 0.5 + 1 = 2; pairs (1, 2): e = 1; (1, 3): 0; (2, 3): 1.
  EXPECT_DOUBLE_EQ(l->data.interspersionSum, 2 * 0.5 * std::log(0.5));
  EXPECT_DOUBLE_EQ(l->data.sumEdgeOtherInside, 1.0);  // halved
  EXPECT_DOUBLE_EQ(l->data.shannonSum, 2 * 0.5 * std::log(0.5));
  EXPECT_DOUBLE_EQ(l->data.simpsonSum, 0.5);
}

TEST(PhaseTwo, ContagionAndInterspersionWithLikeAndOutsideTerms) {
  // Landscape (border -2 all round):
  //   row 0:  1   1   2
  //   row 1: -3  -1   2
  // Class 1: patch (0,0)-(0,1); class 2: patch (0,2)-(1,2); class 3 only
  // outside. Four landscape cells, P = 2 / 4 = 0.5 for classes 1 and 2.
  // Classes in the order met: background, 1, 2, 3.
  auto layer = MakeLayer(2, 3, {1, 1, 2,  //
                                -3, -1, 2});
  auto model = MakeModel(layer);
  for (int id : {plx::metric::lCONTAG, plx::metric::lIJI}) model->selectedMetrics.insert(id);
  auto l = RunPhases(layer, model);
  const std::int32_t one = CodeAt(*layer, 0, 0), two = CodeAt(*layer, 0, 2), three = -CodeAt(*layer, 1, 0);
  ASSERT_EQ(l->classes.size(), 4u);
  ASSERT_EQ(l->classes[1]->classCode, one);
  ASSERT_EQ(l->classes[2]->classCode, two);
  ASSERT_EQ(l->classes[3]->classCode, three);
  const plx::CClassDATA& c1 = l->classByCode.at(one)->data;
  const plx::CClassDATA& c2 = l->classByCode.at(two)->data;
  // Class 1: (0,0) has like E, -3 below (other outside); (0,1) has like W,
  // class 2 E (other inside), -1 below (same outside); the rest border.
  EXPECT_EQ(c1.sumLikeAdjacencies, 2);
  EXPECT_EQ(c1.sumEdgeOtherInside, 1);
  EXPECT_EQ(c1.sumEdgeOtherOutside, 1);
  EXPECT_EQ(c1.sumEdgeSameOutside, 1);
  EXPECT_EQ(c1.adjacency[static_cast<std::size_t>(two)].inside, 1);
  EXPECT_EQ(c1.adjacency[static_cast<std::size_t>(three)].outside, 1);
  EXPECT_EQ(c1.adjacency[static_cast<std::size_t>(one)].outside, 0);  // its own class outside is not counted
  // Class 2: like S and N, class 1 W of (0,2) (other inside), -1 W of (1,2)
  // (other outside).
  EXPECT_EQ(c2.sumLikeAdjacencies, 2);
  EXPECT_EQ(c2.sumEdgeOtherInside, 1);
  EXPECT_EQ(c2.sumEdgeOtherOutside, 1);
  EXPECT_EQ(c2.sumEdgeSameOutside, 0);
  EXPECT_EQ(c2.adjacency[static_cast<std::size_t>(one)].inside, 1);
  EXPECT_EQ(c2.adjacency[static_cast<std::size_t>(one)].outside, 1);
  // CONTAG. Class 1: E = 2 + 1 + 1 + 1 = 5; like and same outside:
  // x = (1 + 2) / 5 x 0.5 = 0.3; entries class 2 (g 1) and class 3 (g 1):
  // x = 1 / 5 x 0.5 = 0.1 each. Class 2: E = 2 + 1 + 1 + 0 = 4; like:
  // x = 2 / 4 x 0.5 = 0.25; entry class 1 (g = 1 + 1): x = 2 / 4 x 0.5 = 0.25.
  EXPECT_DOUBLE_EQ(l->data.contagionSum,
                   0.3 * std::log(0.3) + 2 * 0.1 * std::log(0.1) + 2 * 0.25 * std::log(0.25));
  // IJI: T = (1 + 1) x 0.5 + (1 + 1) = 3. Class 1 with class 2:
  // e = 1 inside + 0 outside + class 2's side against class 1 outside (1) = 2;
  // class 1 with class 3: e = 0 + 1 + 0 = 1; class 2 with class 3: e = 0.
  EXPECT_DOUBLE_EQ(l->data.interspersionSum, 2.0 / 3 * std::log(2.0 / 3) + 1.0 / 3 * std::log(1.0 / 3));
}

TEST(PhaseTwo, AggregationIndexUsesTheLargestPossibleSharedEdges) {
  // Class 1: a 3 x 3 block (9 cells: n 3, m 0, minimum perimeter 12, G 12);
  // class 2: a 3 x 3 block with one cell more (10: n 3, m 1, minimum
  // perimeter 14, G 13); class 3: a single cell (minimum perimeter 4, no AI);
  // class 4: an L of 7 cells (n 2, m 3 > n: 7 > 2 x 3 gives minimum
  // perimeter 4 x 2 + 4 = 12, and G = 2 x 2 x 1 + 2 x 3 - 2 = 8).
  const std::vector<int> v = {1, 1, 1, BG, 2, 2, 2, BG, 3,  BG, 4, 4,  4,  4,  //
                              1, 1, 1, BG, 2, 2, 2, 2,  BG, BG, 4, BG, BG, BG,  //
                              1, 1, 1, BG, 2, 2, 2, BG, BG, BG, 4, 4,  BG, BG};
  auto layer = MakeLayer(3, 14, v);
  auto model = MakeModel(layer);
  model->selectedMetrics.insert(plx::metric::lAI);
  auto l = RunPhases(layer, model);
  const plx::CClass& c1 = *l->classByCode.at(CodeAt(*layer, 0, 0));
  const plx::CClass& c2 = *l->classByCode.at(CodeAt(*layer, 0, 4));
  const plx::CClass& c3 = *l->classByCode.at(CodeAt(*layer, 0, 8));
  const plx::CClass& c4 = *l->classByCode.at(CodeAt(*layer, 0, 10));
  EXPECT_EQ(c1.data.minPerimeter, 12);
  EXPECT_EQ(c2.data.minPerimeter, 14);
  EXPECT_EQ(c3.data.minPerimeter, 4);
  EXPECT_EQ(c4.data.minPerimeter, 12);
  // Like adjacencies count each inner side twice: 24 and 26; the L shares
  // 3 sides along its top row, 2 down its stem and 1 along its foot: 12.
  EXPECT_DOUBLE_EQ(c1.data.aggregationIndex, 24 * 0.5 / 12 * 100);
  EXPECT_DOUBLE_EQ(c2.data.aggregationIndex, 26 * 0.5 / 13 * 100);
  EXPECT_DOUBLE_EQ(c3.data.aggregationIndex, 0);
  EXPECT_DOUBLE_EQ(c4.data.aggregationIndex, 12 * 0.5 / 8 * 100);
  // 9 + 10 + 1 + 7 = 27 landscape cells.
  EXPECT_DOUBLE_EQ(l->data.aggregationIndex, 9.0 / 27 * 100 + 10.0 / 27 * 100 + 7.0 / 27 * 75);
}

TEST(PhaseTwo, ClassAndLandscapeSums) {
  // Two patches of class 1 (areas 1 and 3) and one of class 2 (area 2); cell size 100 (1 ha).
  auto layer = MakeLayer(2, 5, {1, BG, 1, 1, 1,  //
                                2, 2, BG, BG, BG},
                         100.0);
  auto model = MakeModel(layer);
  model->needsNearestNeighbour = true;
  auto l = RunPhases(layer, model);
  const plx::CLandscapeDATA& d = l->data;
  EXPECT_EQ(d.patchCount, 3);
  EXPECT_DOUBLE_EQ(d.hectaresPerCell, 1.0);
  EXPECT_DOUBLE_EQ(d.meanPatchArea, 6.0 / 3);
  EXPECT_DOUBLE_EQ(d.sumAreaDevSq, 1.0 + 1.0 + 0.0);
  EXPECT_DOUBLE_EQ(d.largestPatchArea, 3);
  EXPECT_DOUBLE_EQ(d.sumAreaSq, 1 + 9 + 4);
  const plx::CClass& c1 = *l->classByCode.at(CodeAt(*layer, 0, 0));
  EXPECT_DOUBLE_EQ(c1.data.sumArea, 4);
  EXPECT_DOUBLE_EQ(c1.data.patchCount, 2);
  // ENN of the class 1 patches: 2 cells apart (columns 0 and 2): enn 2 each,
  // 200 m; class 2 has one patch (-1, not counted).
  EXPECT_DOUBLE_EQ(d.ennPatchCount, 2);
  EXPECT_DOUBLE_EQ(d.meanEnn, 2 * 100.0);
  EXPECT_DOUBLE_EQ(c1.data.sumEnn, 4);
  EXPECT_DOUBLE_EQ(l->classByCode.at(CodeAt(*layer, 1, 0))->data.sumEnn, -1);
  EXPECT_DOUBLE_EQ(d.sumEnnDevSq, 0);
  // Edge sums: class 1: 4 + 8 sides, class 2: 6.
  EXPECT_DOUBLE_EQ(d.sumEdgeCount, 18);
}

TEST(PhaseTwo, NoPatchWithAPartnerOfItsClassLeavesTheMeanEnnZero) {
  // Three classes, one patch each; cell size 30.
  auto layer = MakeLayer(1, 5, {1, BG, 2, BG, 3}, 30.0);
  auto model = MakeModel(layer);
  model->needsNearestNeighbour = true;
  auto l = RunPhases(layer, model);
  ASSERT_EQ(l->patches.size(), 3u);
  for (const auto& p : l->patches) EXPECT_EQ(p->enn, -1);
  EXPECT_EQ(l->data.ennPatchCount, 0);
  EXPECT_EQ(l->data.meanEnn, 0);
  EXPECT_EQ(l->data.sumEnnArea, 0);
  EXPECT_EQ(l->data.sumEnnDevSq, 0);
}

TEST(PhaseTwo, StopRequestSurfacesInEveryPhase) {
  auto layer = MakeLayer(2, 3, {1, 2, 1, 2, 1, 2});
  auto model = MakeModel(layer);
  auto progress = plx::CreateProgressReporter(false);
  plx::CScanner scanner(model, TestRunSettings(*model, layer->GetCellSize()), progress);
  std::shared_ptr<plx::CLandscape> l;
  scanner.Scan(l, layer, nullptr);
  ASSERT_TRUE(l);
  progress->SetState(plx::PROGRESS_CANCEL_REQUESTED);
  EXPECT_THROW(l->ProcessPatchLevel(layer), user_interruption);
  EXPECT_THROW(l->ProcessClassAndLandscapeLevels(layer), user_interruption);
}
