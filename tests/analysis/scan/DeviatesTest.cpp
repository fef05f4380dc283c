// Patch deviates and percentile ranks within the class and the landscape, and
// the median cache.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ScanReferences.h"
#include "ScanTestUtil.h"
#include "analysis/scan/PatchDeviates.h"
#include "model/PlxIds.h"
#include "support/TestRunSettings.h"

using namespace plxtest;

namespace {

// A landscape of hand-made patches (no scan): class code -> areas.
struct Built {
  // Tests take references and plain patch pointers into this landscape, so the Built must live as
  // long as they are in use.
  std::shared_ptr<plx::CLandscape> landscape;
};

// Patches go in class by class in the order given, with ids counting up from 1 across classes, so
// patchList[i] is the i-th area listed. In {{3, {5}}, {4, {2, 6}}} the areas 2 and 6 are
// patchList[1] and patchList[2].
Built Build(const std::vector<std::pair<int, std::vector<double>>>& classes) {
  Built b;
  b.landscape = std::make_shared<plx::CLandscape>(nullptr, TestRunSettings({}, 1), nullptr, nullptr);
  // Code 2 takes index 0 of classes and gets no patch, which is why the first class listed by a
  // test is classes[1].
  b.landscape->RegisterClass(2, false);
  int id = 1;
  for (const auto& [code, areas] : classes) {
    b.landscape->RegisterClass(code, true);
    for (double a : areas) {
      auto p = std::make_shared<plx::CPatch>(code, id++, 1, 1);
      p->area = a;
      b.landscape->AddPatch(p);
    }
  }
  return b;
}

// Starts of the four blocks of 19 slots in a patch's deviates. A metric has the same offset in
// each: area 0, core area index 11, ENN 16, so the class percentile of ENN is at 19 + 16 = 35.
constexpr std::size_t kClassDev = 0, kClassPct = 19, kLandDev = 38, kLandPct = 57;

}  // namespace

TEST(Deviates, TwoPatchesOfAreasOneAndThree) {
  auto b = Build({{3, {1, 3}}});
  auto& l = *b.landscape;
  l.classes[1]->ComputeDeviates(plx::metric::pAREA_CSD);
  l.classes[1]->ComputePercentiles(plx::metric::pAREA_CPS);
  const plx::CPatch& small = *l.patchList[0];
  const plx::CPatch& large = *l.patchList[1];
  // Mean 2, population standard deviation 1.
  EXPECT_DOUBLE_EQ(small.deviates[kClassDev + 0], -1);
  EXPECT_DOUBLE_EQ(large.deviates[kClassDev + 0], 1);
  // A rank is 100 x position / (n - 1): positions 0 and 1 of two patches give 0 and 100.
  EXPECT_DOUBLE_EQ(small.deviates[kClassPct + 0], 0);
  EXPECT_DOUBLE_EQ(large.deviates[kClassPct + 0], 100);
  // An id of another column does nothing.
  l.classes[1]->ComputeDeviates(plx::metric::pAREA_LSD);
  EXPECT_DOUBLE_EQ(small.deviates[kLandDev + 0], 0);
}

TEST(Deviates, EqualAreasGiveZeroDeviates) {
  auto b = Build({{3, {4, 4, 4}}});
  b.landscape->classes[1]->ComputeDeviates(plx::metric::pAREA_CSD);
  b.landscape->ComputeDeviates(plx::metric::pAREA_LSD);
  // The mean is 4 and the standard deviation 0; with 1 as the divisor instead, (4 - 4) / 1 is 0
  // and not NaN.
  for (auto* p : b.landscape->patchList) {
    EXPECT_EQ(p->deviates[kClassDev], 0);
    EXPECT_EQ(p->deviates[kLandDev], 0);
  }
}

TEST(Deviates, PercentileTiesWithinTheTolerance) {
  // 1.00000, 1.00005, 1.00009: each within 0.0001 of the previous: all at 0.
  // 1.0 and 1.0002: positions 0 and 1.
  auto b = Build({{3, {1.0, 1.00005, 1.00009}}, {4, {1.0, 1.0002}}});
  auto& l = *b.landscape;
  l.classes[1]->ComputePercentiles(plx::metric::pAREA_CPS);
  l.classes[2]->ComputePercentiles(plx::metric::pAREA_CPS);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(l.patchList[i]->deviates[kClassPct], 0);
  EXPECT_DOUBLE_EQ(l.patchList[3]->deviates[kClassPct], 0);
  EXPECT_DOUBLE_EQ(l.patchList[4]->deviates[kClassPct], 100);
  // Landscape: 1.0, 1.0, 1.00005, 1.00009, 1.0002 -> positions 0, 0, 0, 0, 4.
  l.ComputePercentiles(plx::metric::pAREA_LPS);
  EXPECT_DOUBLE_EQ(l.patchList[0]->deviates[kLandPct], 0);
  EXPECT_DOUBLE_EQ(l.patchList[2]->deviates[kLandPct], 0);
  // 1.0002 lies 0.00011 above 1.00009, just past the tolerance, so four values come before it: 100
  // x 4 / 4.
  EXPECT_DOUBLE_EQ(l.patchList[4]->deviates[kLandPct], 100);
}

TEST(Deviates, SinglePatchClassesAndEnn) {
  auto b = Build({{3, {5}}, {4, {2, 6}}});
  auto& l = *b.landscape;
  // Only the class of two patches gets distances. No scan has counted them, so ennPatchCount, the
  // n of the landscape's ENN ranks, is set by hand as well.
  l.patchList[1]->enn = 3;
  l.patchList[2]->enn = 3;
  l.data.ennPatchCount = 2;
  plx::CClass& single = *l.classes[1];
  single.ComputePercentiles(plx::metric::pAREA_CPS);
  // With one patch n - 1 is 0; the rank is still a plain 0. Only ENN, which needs a partner of the
  // same class, has the no-value marker.
  EXPECT_DOUBLE_EQ(l.patchList[0]->deviates[kClassPct], 0);
  single.ComputePercentiles(plx::metric::pENN_CPS);  // ENN_CPS: no value for a class of one patch
  EXPECT_DOUBLE_EQ(l.patchList[0]->deviates[kClassPct + 16], plx::kNoPercentile);
  single.ComputeDeviates(plx::metric::pENN_CSD);
  EXPECT_DOUBLE_EQ(l.patchList[0]->deviates[kClassDev + 16], plx::kNoDeviate);
  l.ComputeDeviates(plx::metric::pENN_LSD);
  l.ComputePercentiles(plx::metric::pENN_LPS);
  EXPECT_DOUBLE_EQ(l.patchList[0]->deviates[kLandDev + 16], plx::kNoDeviate);
  EXPECT_DOUBLE_EQ(l.patchList[0]->deviates[kLandPct + 16], plx::kNoPercentile);
  EXPECT_DOUBLE_EQ(l.patchList[1]->deviates[kLandDev + 16], 0);  // both 3: sd 0 -> 1
  EXPECT_DOUBLE_EQ(l.patchList[1]->deviates[kLandPct + 16], 0);
}

TEST(Deviates, EveryClassWithASinglePatchHasNoLandscapeEnn) {
  auto b = Build({{3, {5}}, {4, {2}}});
  b.landscape->ComputeDeviates(plx::metric::pENN_LSD);
  b.landscape->ComputePercentiles(plx::metric::pENN_LPS);
  // No class has a second patch, so no distance enters the landscape's statistic and each patch
  // gets the markers.
  for (auto* p : b.landscape->patchList) {
    EXPECT_EQ(p->deviates[kLandDev + 16], plx::kNoDeviate);
    EXPECT_EQ(p->deviates[kLandPct + 16], plx::kNoPercentile);
  }
}

TEST(Deviates, CoreAreaIndexPercentilesCompareThePlainRatio) {
  auto b = Build({{3, {100, 100}}});
  auto& l = *b.landscape;
  l.patchList[0]->coreArea = 50;     // 0.5
  // As percentages, 50 and 50.001 would differ by 0.001, more than the tolerance, and the second
  // patch would rank 100.
  l.patchList[1]->coreArea = 50.001;  // 0.50001: within 0.0001 as a ratio
  l.classes[1]->ComputePercentiles(plx::metric::pCAI_CPS);
  EXPECT_DOUBLE_EQ(l.patchList[1]->deviates[kClassPct + 11], 0);
  l.classes[1]->ComputeDeviates(plx::metric::pCAI_CSD);  // deviates use the percentage
  // Mean 50.0005 and standard deviation 0.0005 give -1. Subtracting nearly equal numbers loses
  // digits, hence the wider margin.
  EXPECT_NEAR(l.patchList[0]->deviates[kClassDev + 11], -1, 1e-5);
}

// Percentiles by sort and binary search equal the definition on random values
// with many ties.
TEST(Deviates, RandomPercentilesMatchTheDefinition) {
  std::mt19937 rng(2);
  std::uniform_int_distribution<int> small(0, 30);
  for (int round = 0; round < 40; ++round) {
    const int n = 1 + round % 13;
    std::vector<double> values;
    // Steps of 0.00004 put values one or two steps apart within the tolerance of 0.0001 and values
    // three steps apart (0.00012) outside it. The sizes n run from 1 to 13, so the single patch is
    // covered too.
    for (int i = 0; i < n; ++i) values.push_back(1.0 + small(rng) * 0.00004);
    auto b = Build({{3, values}});
    b.landscape->classes[1]->ComputePercentiles(plx::metric::pAREA_CPS);
    for (int i = 0; i < n; ++i)
      EXPECT_DOUBLE_EQ(b.landscape->patchList[static_cast<std::size_t>(i)]->deviates[kClassPct],
                       ReferencePercentile(values, values[static_cast<std::size_t>(i)]));
  }
}

TEST(PatchStatistic, MedianRangeAndCache) {
  auto b = Build({{3, {4, 1, 3, 2}}});
  auto& l = *b.landscape;
  // An even count takes the mean of the middle two: (2 + 3) / 2. The call also fills
  // patchStatistic, so the range is read after it.
  EXPECT_DOUBLE_EQ(l.GetPatchStatistic(plx::ATTR_AREA), 2.5);
  EXPECT_DOUBLE_EQ(l.patchStatistic.minimum, 1);
  EXPECT_DOUBLE_EQ(l.patchStatistic.maximum, 4);
  l.patchList[0]->area = 100;  // the cached median stays for the same code
  EXPECT_DOUBLE_EQ(l.GetPatchStatistic(plx::ATTR_AREA), 2.5);
  // ENN: only patches with enn > 0; none here.
  EXPECT_DOUBLE_EQ(l.GetPatchStatistic(plx::ATTR_ENN), 0);
  l.patchList[1]->enn = 2;
  l.patchList[2]->enn = 6;
  l.patchList[3]->enn = 4;
  // The first patch has no distance and is left out; the median of 2, 4 and 6 is 4. The class does
  // not reuse the 0 that the landscape gave for the same code.
  EXPECT_DOUBLE_EQ(l.classes[1]->GetPatchStatistic(plx::ATTR_ENN), 4);
  // A negative median is returned as 0; an unknown code collects nothing.
  for (auto* p : l.patchList) p->contig = -0.5;
  EXPECT_DOUBLE_EQ(l.GetPatchStatistic(plx::ATTR_CONTIG), 0);
  // Only the returned median is raised to 0; the stored range keeps the negative value.
  EXPECT_DOUBLE_EQ(l.patchStatistic.minimum, -0.5);
  EXPECT_DOUBLE_EQ(l.GetPatchStatistic(99), 0);
}
