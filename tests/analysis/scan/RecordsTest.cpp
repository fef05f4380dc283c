// Landscape, class and patch records, the class distribution and the class
// adjacency table.

#include <gtest/gtest.h>

#include <bitset>

#include "ScanTestUtil.h"
#include "analysis/scan/CClassDISTRO.h"
#include "analysis/scan/IAdjMatrix.h"
#include "model/IClassDescriptor.h"
#include "support/TestRunSettings.h"

using namespace plxtest;

TEST(Records, RegisteringACodeTwiceKeepsOneRecordCountedOnce) {
  plx::CLandscape l(nullptr, TestRunSettings({}, 1), nullptr, nullptr);
  l.RegisterClass(2, false);
  l.RegisterClass(5, false);
  l.RegisterClass(5, true);
  l.RegisterClass(5, true);
  ASSERT_EQ(l.classes.size(), 2u);
  EXPECT_TRUE(l.classByCode.at(5)->hasPatches);
  EXPECT_EQ(l.classesWithPatches, 1);
  EXPECT_EQ(l.GetClassCount(true), 2);
  EXPECT_EQ(l.GetClassCount(false), 1);
  EXPECT_EQ(l.GetClassWithPatchesCount(), 1);
}

TEST(Records, ClassPatchAreaRangeStartsWithTheFirstPatch) {
  plx::CLandscape l(nullptr, TestRunSettings({}, 1), nullptr, nullptr);
  l.RegisterClass(3, true);
  int expectedCount = 0;
  for (double a : {5.0, 2.0, 9.0}) {
    auto p = std::make_shared<plx::CPatch>(3, 1, 1, 1);
    p->area = a;
    EXPECT_EQ(l.AddPatch(p), ++expectedCount);
  }
  const plx::CClass& c = *l.classByCode.at(3);
  EXPECT_EQ(c.minPatchArea, 2);
  EXPECT_EQ(c.maxPatchArea, 9);
  EXPECT_EQ(c.patches.size(), 3u);
}

TEST(Records, NewPatchAndDeviateSlots) {
  plx::CPatch p(4, 7, 12, 34);
  EXPECT_EQ(p.minRow, 12);
  EXPECT_EQ(p.maxRow, 12);
  EXPECT_EQ(p.minCol, 34);
  EXPECT_EQ(p.maxCol, 34);
  EXPECT_EQ(p.enn, -1);
  EXPECT_EQ(p.deviates.size(), 76u);
  EXPECT_EQ(p.deviates[75], 0);
  p.deviates.Set(75, 2.5);
  EXPECT_EQ(p.deviates[75], 2.5);
  EXPECT_EQ(p.deviates[0], 0);
  p.AddCell(11, 40, true);
  p.AddCell(13, 30, false);
  EXPECT_EQ(p.minRow, 11);
  EXPECT_EQ(p.maxRow, 13);
  EXPECT_EQ(p.minCol, 30);
  EXPECT_EQ(p.maxCol, 40);
  EXPECT_EQ(p.area, 2);
  EXPECT_EQ(p.edgeCells.size(), 1u);
}

// The landscape gives its patches slots of their own, all 0, from its block;
// patches added later get theirs at the next call, and a patch that made its
// slots itself keeps them and their values.
TEST(Records, LandscapeDeviateSlotsAreEachPatchsOwn) {
  plx::CLandscape l(nullptr, TestRunSettings({}, 1), nullptr, nullptr);
  l.RegisterClass(3, true);
  auto own = std::make_shared<plx::CPatch>(3, 1, 0, 0);
  own->deviates.Set(4, 7.5);
  l.AddPatch(own);
  for (int id = 2; id <= 5; ++id) l.AddPatch(std::make_shared<plx::CPatch>(3, id, 0, id));
  l.MakeDeviateSlots();
  l.AddPatch(std::make_shared<plx::CPatch>(3, 6, 1, 0));
  l.MakeDeviateSlots();
  for (std::size_t i = 0; i < l.patchList.size(); ++i)
    for (std::size_t slot : {0u, 40u, 75u}) l.patchList[i]->deviates.Set(slot, 100.0 * i + slot);
  for (std::size_t i = 0; i < l.patchList.size(); ++i) {
    const plx::DeviateBlock& d = l.patchList[i]->deviates;
    for (std::size_t slot = 0; slot < d.size(); ++slot) {
      const double expected = slot == 0 || slot == 40 || slot == 75 ? 100.0 * i + slot : i == 0 && slot == 4 ? 7.5 : 0.0;
      ASSERT_EQ(d[slot], expected) << i << " " << slot;
    }
  }
}

TEST(Records, ResetKeepsTheScanAndPhaseOneSums) {
  plx::CLandscapeDATA d;
  d.backgroundBoundaryEdges = 3;
  d.backgroundEdgeContrast = 0.5;
  d.boundaryClassCells = 7;
  d.sumAreaSq = 9;
  d.Reset(false);
  EXPECT_EQ(d.sumAreaSq, 0);
  EXPECT_EQ(d.backgroundBoundaryEdges, 3);
  EXPECT_EQ(d.backgroundEdgeContrast, 0.5);
  EXPECT_EQ(d.boundaryClassCells, 7);
  d.Reset(true);
  EXPECT_EQ(d.boundaryClassCells, 0);
}

TEST(ClassDistribution, CountsAndCodeTests) {
  // Classes 1 and 3, background inside and nodata.
  auto layer = MakeLayer(2, 3, {1, 1, 3, BG, ND, 3});
  auto model = MakeModel(layer);
  const std::int32_t one = CodeAt(*layer, 0, 0), three = CodeAt(*layer, 0, 2);
  auto d = plx::MakeClassDISTRO(layer->GetCensus(), model->descriptors);
  EXPECT_EQ(d->GetTotalCells(), 5);
  EXPECT_EQ(d->GetLandscapeCells(), 4);
  EXPECT_EQ(d->GetClassCount(), 3);
  EXPECT_EQ(d->GetNonBackgroundClassCount(), 2);
  EXPECT_EQ(d->GetFirstIndex(), 2);
  EXPECT_EQ(d->GetEndIndex(), 5);
  EXPECT_FALSE(d->IsInside(1));
  EXPECT_FALSE(d->IsInside(-one));
  EXPECT_TRUE(d->IsInside(2));
  EXPECT_TRUE(d->IsOutsideOrNoData(1));
  EXPECT_TRUE(d->IsOutsideOrNoData(-one));
  EXPECT_FALSE(d->IsPatchClass(2));
  EXPECT_TRUE(d->IsPatchClass(-three));
  EXPECT_TRUE(d->IsBackground(2));
  EXPECT_EQ(d->GetClassId(-three), 3);
  EXPECT_EQ(d->GetClassName(one), L"cls_1");
  // A class the user marks background leaves the landscape count.
  model->descriptors->FindById(3)->SetBackground(true);
  auto d2 = plx::MakeClassDISTRO(layer->GetCensus(), model->descriptors);
  EXPECT_EQ(d2->GetLandscapeCells(), 2);
  EXPECT_FALSE(d2->IsPatchClass(three));
  model->descriptors->FindById(1)->SetBackground(true);
  EXPECT_EQ(plx::MakeClassDISTRO(layer->GetCensus(), model->descriptors)->GetLandscapeCells(), 0);
}

TEST(AdjacencyTable, TextOfTwoClasses) {
  // Classes 10 and 20 side by side, with background: 10 | 10 | 20 | bg.
  auto layer = MakeLayer(1, 4, {10, 10, 20, BG});
  auto model = MakeModel(layer);
  auto l = ScanLayer(layer, model);
  l->ProcessPatchLevel(layer);
  l->ProcessClassAndLandscapeLevels(layer);
  std::shared_ptr<plx::IAdjMatrix> table;
  l->MakeAdjacencyTable(table, L"map", 4);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->GetId(), 4);
  // Class 10: like adjacencies 2 (one inner side, both cells), one side
  // against 20, five against the border (background outside).
  // Class 20: one side against 10, background inside 1 and border 2.
  EXPECT_EQ(table->GetText(),
            L"map \nClass ID / ID, 10, 20, background\n"
            L", 10,      2, 1,      5\n"
            L", 20, 1,      0,      3\n");
}

TEST(AdjacencyTable, OutsideCellsUserBackgroundAndAClassWithoutPatches) {
  // 1   1   2  -1  -2       negative: that class outside the landscape
  // 1  BG   2   2   2       4 is a class the user marks background
  // -5 ND   3   4   2
  // Rows and columns follow the order in which the scan registers the
  // classes: 1, 2, 5 (met only outside), 3; class 4 is background.
  auto layer = MakeLayer(3, 5, {1, 1, 2, -1, -2,  //
                                1, BG, 2, 2, 2,   //
                                -5, ND, 3, 4, 2});
  auto model = MakeModel(layer);
  model->descriptors->FindById(4)->SetBackground(true);
  auto l = ScanLayer(layer, model);
  l->ProcessPatchLevel(layer);
  l->ProcessClassAndLandscapeLevels(layer);
  // Class 1, cells (0,0) (0,1) (1,0): like 4 (two inner sides); against 2
  // inside 1 ((0,1) E); against 5 outside 1 ((1,0) S); background: inside 2
  // ((0,1) S, (1,0) E) + border 4 = 6.
  // Class 2, cells (0,2) (1,2) (1,3) (1,4) (2,4): like 8 (four inner sides)
  // + same class outside 1 ((1,4) N) = 9; against 1: inside 1 ((0,2) W) +
  // outside 2 ((0,2) E, (1,3) N) = 3; against 3 inside 1 ((1,2) S);
  // background: inside BG 1 + class 4 twice ((1,3) S, (2,4) W) + border 4 = 7.
  // Class 5: no patch, every count 0.
  // Class 3, cell (2,2): against 2 1; background: class 4 1 + border 1 +
  // nodata 1 = 3.
  std::shared_ptr<plx::IAdjMatrix> table;
  l->MakeAdjacencyTable(table, L"run 1", 2);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->GetId(), 2);
  EXPECT_EQ(table->GetText(),
            L"run 1 \nClass ID / ID, 1, 2, 5, 3, background\n"
            L", 1,      4, 1, 1, 0,      6\n"
            L", 2, 3,      9, 0, 1,      7\n"
            L", 5, 0, 0,      0, 0,      0\n"
            L", 3, 0, 1, 0,      0,      3\n");
}

TEST(AdjacencyTable, AllBackgroundGivesEmptyText) {
  plx::CLandscape l(nullptr, TestRunSettings({}, 1), nullptr, nullptr);
  l.RegisterClass(2, false);
  EXPECT_EQ(l.MakeAdjacencyText(L"x"), L"");
}

namespace {

// Columns only for the slots asked for, over patches of two classes added
// alternately: every patch reads back exactly what was written to it, in a
// column or (a slot not asked for) in slots of its own, and 0 elsewhere.
TEST(Records, DeviateColumnsForTheWantedSlotsOnlyKeepEachPatchsValues) {
  plx::CLandscape l(nullptr, TestRunSettings({}, 1), nullptr, nullptr);
  l.RegisterClass(3, true);
  l.RegisterClass(5, true);
  for (int id = 1; id <= 9; ++id) l.AddPatch(std::make_shared<plx::CPatch>(id % 2 ? 3 : 5, id, 0, id));
  std::bitset<plx::DeviateBlock::kSlots> wanted;
  wanted.set(0).set(40).set(75);
  l.MakeDeviateSlots(wanted);
  const std::size_t written[] = {0, 7, 40, 75};  // 7 is not a column
  for (std::size_t i = 0; i < l.patchList.size(); ++i)
    for (std::size_t slot : written) l.patchList[i]->deviates.Set(slot, 1000.0 * (i + 1) + slot);
  for (std::size_t i = 0; i < l.patchList.size(); ++i) {
    const plx::DeviateBlock& d = l.patchList[i]->deviates;
    for (std::size_t slot = 0; slot < d.size(); ++slot) {
      const bool set = slot == 0 || slot == 7 || slot == 40 || slot == 75;
      ASSERT_EQ(d[slot], set ? 1000.0 * (i + 1) + slot : 0.0) << i << " " << slot;
    }
  }
}

}  // namespace
