// The patch scanner: hand-made maps and random maps against scipy.ndimage.label.

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <tuple>

#include <tbb/task_arena.h>

#include "ScanTestUtil.h"
#include "analysis/scan/CScanner.h"
#include "core/CLayer_INFO.h"
#include "core/CLayer_PIDMEM.h"
#include "core/CProgressReporter.h"
#include "core/IProgressReporter.h"
#include "core/plx_exception.h"
#include "model/IClassDescriptor.h"
#include "model/PlxIds.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"
#include "support/TestRunSettings.h"

using namespace plxtest;

namespace {

std::shared_ptr<plx::CLandscape> ScanValues(int rows, int cols, const std::vector<int>& v, int rule = 8,
                                            double cellSize = 1.0) {
  auto layer = MakeLayer(rows, cols, v, cellSize);
  return ScanLayer(layer, MakeModel(layer, rule));
}

}  // namespace

TEST(Scanner, OneCellLandscapeIsOnePatchWithFourBoundarySides) {
  auto l = ScanValues(1, 1, {5});
  ASSERT_TRUE(l);
  ASSERT_EQ(l->patches.size(), 1u);
  const plx::CPatch& p = *l->patches[0];
  EXPECT_EQ(p.area, 1);
  EXPECT_EQ(p.seedRow, 1);
  EXPECT_EQ(p.seedCol, 1);
  EXPECT_EQ(p.minRow, 1);
  EXPECT_EQ(p.maxRow, 1);
  EXPECT_EQ(p.minCol, 1);
  EXPECT_EQ(p.maxCol, 1);
  ASSERT_EQ(p.edgeCells.size(), 1u);
  EXPECT_EQ(p.edgeCount, 4);
  EXPECT_EQ(p.edgeBackgroundOutside, 4);
  EXPECT_EQ(p.likeAdjacencies, 0);
  EXPECT_DOUBLE_EQ(p.shape, 1.0);  // minimum perimeter 4
  EXPECT_DOUBLE_EQ(p.contig, 0.0);
  EXPECT_DOUBLE_EQ(p.frac, 1.0);   // t = 1 x 1 x 1
  EXPECT_DOUBLE_EQ(p.para, 40000.0);  // 4 x 10000 / (1 x 1)
  EXPECT_EQ(l->data.boundaryClassCells, 1);
}

// A patch of one square metre has FRAC 1 whatever its cells: 0.1 x 0.1 x 100
// is 1.0000000000000002 in doubles, which must not turn the 0 / 0 of
// ln(1) / ln(1) into 0 (a 10 x 10 square, perimeter 4 m) or into a huge
// value (a 1 x 100 line).
TEST(Scanner, OneSquareMetreHasFractalDimensionOneDespiteRounding) {
  for (int rows : {10, 1}) {
    const int cols = 100 / rows;
    auto l = ScanValues(rows, cols, std::vector<int>(static_cast<std::size_t>(rows * cols), 3), 8, 0.1);
    ASSERT_TRUE(l);
    ASSERT_EQ(l->patches.size(), 1u);
    EXPECT_DOUBLE_EQ(l->patches[0]->frac, 1.0) << rows << " x " << cols;
  }
}

TEST(Scanner, TwoBySquareInsideLargerClass) {
  // 4 x 4 of class 1 with a 2 x 2 of class 2 in the middle; cell size 10.
  auto l = ScanValues(4, 4, {1, 1, 1, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 1, 1, 1}, 8, 10.0);
  ASSERT_EQ(l->patches.size(), 2u);
  plx::CPatch* inner = FindPatch(*l, 2, 2);
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->area, 4);
  EXPECT_EQ(inner->edgeCount, 8);
  EXPECT_EQ(inner->edgeOtherInside, 8);
  EXPECT_EQ(inner->likeAdjacencies, 8);
  EXPECT_DOUBLE_EQ(inner->shape, 1.0);  // P 8 / minimum perimeter 8
  EXPECT_DOUBLE_EQ(inner->para, 8 * 10000.0 / (10 * 4));
  EXPECT_DOUBLE_EQ(inner->frac, 2 * std::log(0.25 * 8 * 10) / std::log(10.0 * 10 * 4));
  // Each cell: itself 1, two orthogonal (2 each), one diagonal (1): 6; (24 / 4 - 1) / 12.
  EXPECT_DOUBLE_EQ(inner->contig, (6.0 - 1) / 12);
  plx::CPatch* outer = FindPatch(*l, 1, 1);
  ASSERT_TRUE(outer);
  EXPECT_EQ(outer->area, 12);
  EXPECT_EQ(outer->edgeBackgroundOutside, 16);
  EXPECT_EQ(outer->edgeOtherInside, 8);
  // 12 cells: n 3, m 3 <= n(n+1)=12 -> 4n + 2 = 14; P = 24.
  EXPECT_DOUBLE_EQ(outer->shape, 24.0 / 14);
}

TEST(Scanner, CornerNeighboursJoinUnderRuleEightOnly) {
  const std::vector<int> v = {1, 2, 2, 1};
  auto eight = ScanValues(2, 2, v, 8);
  auto four = ScanValues(2, 2, v, 4);
  EXPECT_EQ(eight->patches.size(), 2u);
  ASSERT_EQ(four->patches.size(), 4u);
  const plx::CPatch& p = *FindPatch(*four, 1, 1);
  EXPECT_EQ(p.area, 1);
  EXPECT_EQ(p.likeAdjacencies, 0);
  // The template looks at all eight neighbours whatever the rule: itself 1 + diagonal 1.
  EXPECT_DOUBLE_EQ(p.contig, (2.0 - 1) / 12);
  EXPECT_EQ(p.edgeOtherInside, 2);
  EXPECT_EQ(p.edgeBackgroundOutside, 2);
  EXPECT_EQ(FindPatch(*eight, 1, 1)->area, 2);
  EXPECT_EQ(FindPatch(*eight, 1, 1)->edgeCount, 8);
}

TEST(Scanner, SameClassOutsideIsEdgeAndNotGrownInto) {
  auto l = ScanValues(1, 3, {4, -4, 7});
  ASSERT_EQ(l->patches.size(), 2u);
  const plx::CPatch& p = *FindPatch(*l, 1, 1);
  EXPECT_EQ(p.area, 1);
  EXPECT_EQ(p.edgeSameOutside, 1);
  EXPECT_EQ(p.likeAdjacencies, 0);
  const plx::CPatch& q = *FindPatch(*l, 1, 3);
  EXPECT_EQ(q.edgeOtherOutside, 1);
  EXPECT_EQ(q.edgeBackgroundOutside, 3);
}

TEST(Scanner, ClassesMetOnlyOutsideHaveRecordsWithoutPatches) {
  auto l = ScanValues(1, 3, {4, -6, BG});
  ASSERT_TRUE(l);
  ASSERT_EQ(l->classes.size(), 3u);  // background, 4, 6
  EXPECT_EQ(l->classes[0]->classCode, 2);
  EXPECT_FALSE(l->classes[0]->hasPatches);
  EXPECT_EQ(l->classesWithPatches, 1);
  int withoutPatches = 0;
  for (auto& c : l->classes) withoutPatches += c->hasPatches ? 0 : 1;
  EXPECT_EQ(withoutPatches, 2);
  // The background cell inside touches the border (top, right, bottom) and the outside class.
  EXPECT_EQ(l->data.backgroundBoundaryEdges, 4);
}

TEST(Scanner, LayerWithoutLandscapeCellsScansToNull) {
  EXPECT_FALSE(ScanValues(2, 2, {BG, BG, ND, BG}));
  EXPECT_FALSE(ScanValues(1, 2, {-3, ND}));
}

TEST(Scanner, ClassMarkedBackgroundFormsNoPatches) {
  auto layer = MakeLayer(1, 3, {4, 6, 4});
  auto model = MakeModel(layer);
  model->descriptors->FindById(6)->SetBackground(true);
  auto l = ScanLayer(layer, model);
  ASSERT_EQ(l->patches.size(), 2u);
  for (auto& p : l->patches) {
    EXPECT_EQ(p->classCode, CodeAt(*layer, 0, 0));
    EXPECT_EQ(p->edgeBackgroundInside, 1);
  }
}

TEST(Scanner, PatchesSortedByClassWhilePatchListKeepsScanOrder) {
  auto l = ScanValues(1, 5, {1, 2, 1, 3, 1});
  ASSERT_EQ(l->patchList.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(l->patchList[i]->id, static_cast<int>(i + 1));
  std::vector<int> ids;
  for (auto& p : l->patches) ids.push_back(p->id);
  EXPECT_EQ(ids, (std::vector<int>{1, 3, 5, 2, 4}));
  auto& cls = *l->classByCode.at(l->patchList[0]->classCode);
  EXPECT_EQ(cls.patches.size(), 3u);
  EXPECT_EQ(cls.minPatchArea, 1);
  EXPECT_EQ(cls.maxPatchArea, 1);
}

TEST(Scanner, WritesPatchIdsAndLeavesOtherCells) {
  auto layer = MakeLayer(2, 3, {1, 1, BG, 2, 1, ND});
  auto model = MakeModel(layer);
  auto ids = plx::CreateLayerPIDMEM(plx::CopyLayerInfoINT32(layer->GetInfo(), true));
  auto l = ScanLayer(layer, model, ids);
  ASSERT_EQ(l->patches.size(), 2u);
  EXPECT_EQ(ids->GetCode(1, 1), 1);
  EXPECT_EQ(ids->GetCode(1, 2), 1);
  EXPECT_EQ(ids->GetCode(2, 2), 1);
  EXPECT_EQ(ids->GetCode(2, 1), 2);
  EXPECT_EQ(ids->GetCode(1, 3), -999);
  EXPECT_EQ(ids->GetCode(2, 3), -999);
  EXPECT_EQ(ids->GetCode(0, 0), -999);
}

TEST(Scanner, PatchIdLayerOfAnotherGeometryIsRefusedUntouched) {
  // Patch ids written by the scanned layer's cell positions into a smaller
  // grid would land outside it: the scan refuses before it writes anything.
  auto layer = MakeLayer(3, 4, std::vector<int>(12, 1));
  auto model = MakeModel(layer);
  auto smallInfo = plx::CopyLayerInfoINT32(layer->GetInfo(), true);
  smallInfo->SetRowCount(2);
  auto ids = plx::CreateLayerPIDMEM(smallInfo);
  plx::CScanner scanner(model, TestRunSettings(*model, layer->GetCellSize()), nullptr);
  std::shared_ptr<plx::CLandscape> l;
  try {
    scanner.Scan(l, layer, ids);
    ADD_FAILURE() << "the scan accepted a patch-ID layer of 2 rows for a layer of 3";
  } catch (const plx_exception& e) {
    EXPECT_EQ(e.wtext(), L"Input error: the patch-ID layer does not have the geometry of the scanned layer");
  }
  EXPECT_FALSE(l);
  for (int r = 0; r < ids->GetTotalRows(); ++r)
    for (int c = 0; c < ids->GetTotalCols(); ++c) EXPECT_EQ(ids->GetCode(r, c), -999) << r << "," << c;
}

TEST(Scanner, RowsAndColumnsBeyondSixteenBitsAreKept) {
  // One row of 40000 cells: class 1 up to column 32999, class 2 after it.
  std::vector<int> v(40000, 1);
  for (int c = 33000; c < 40000; ++c) v[static_cast<std::size_t>(c)] = 2;
  auto l = ScanValues(1, 40000, v);
  ASSERT_EQ(l->patches.size(), 2u);
  plx::CPatch* second = FindPatch(*l, 1, 33001);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->minCol, 33001);
  EXPECT_EQ(second->maxCol, 40000);
  EXPECT_EQ(second->area, 7000);
  EXPECT_EQ(second->edgeCells.back().col, 40000);
  // The tall case: 40000 rows of one column.
  auto tall = ScanValues(40000, 1, std::vector<int>(40000, 3));
  ASSERT_EQ(tall->patches.size(), 1u);
  EXPECT_EQ(tall->patches[0]->maxRow, 40000);
  EXPECT_EQ(tall->patches[0]->area, 40000);
}

TEST(Scanner, FillStackThatCannotGrowFailsAsOutOfMemory) {
  auto layer = MakeLayer(3, 3, std::vector<int>(9, 1));
  auto model = MakeModel(layer, 4);
  plx::CScanner scanner(model, TestRunSettings(*model, layer->GetCellSize()), nullptr);
  scanner.SetCellStackLimit(2);
  std::shared_ptr<plx::CLandscape> l;
  EXPECT_THROW(scanner.Scan(l, layer, nullptr), std::bad_alloc);
  EXPECT_FALSE(l);
  EXPECT_EQ(TestLog().Texts(plx::LOG_ERROR),
            std::vector<std::wstring>{L"Cannot allocate memory for landscape components."});
  // The same scanner without the limit scans the whole patch.
  scanner.SetCellStackLimit(static_cast<std::size_t>(-1));
  scanner.Scan(l, layer, nullptr);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->patches[0]->area, 9);
}

TEST(Scanner, StopRequestEndsTheScan) {
  auto layer = MakeLayer(2, 2, {1, 1, 1, 1});
  auto progress = plx::CreateProgressReporter(false);
  progress->SetState(plx::PROGRESS_CANCEL_REQUESTED);
  auto model = MakeModel(layer);
  plx::CScanner scanner(model, TestRunSettings(*model, layer->GetCellSize()), progress);
  std::shared_ptr<plx::CLandscape> l;
  EXPECT_THROW(scanner.Scan(l, layer, nullptr), user_interruption);
  EXPECT_FALSE(l);
}

// A stopped scan drops what it had built; the scanner keeps no partial
// landscape until its next scan.
TEST(Scanner, StoppedScanKeepsNoPartialLandscape) {
  auto layer = MakeLayer(3, 2, {1, 1, 2, 2, 1, 1});
  auto progress = plx::CreateProgressReporter(false);
  auto model = MakeModel(layer);
  plx::CScanner scanner(model, TestRunSettings(*model, layer->GetCellSize()), progress);
  std::shared_ptr<plx::CLandscape> l;
  scanner.Scan(l, layer, nullptr);
  ASSERT_TRUE(l);
  EXPECT_EQ(scanner.GetLandscape(), l);
  progress->SetState(plx::PROGRESS_CANCEL_REQUESTED);
  EXPECT_THROW(scanner.Scan(l, layer, nullptr), user_interruption);
  EXPECT_FALSE(l);
  EXPECT_FALSE(scanner.GetLandscape());
}

// A scan that ends without a landscape (none in the layer, or input refused)
// leaves the scanner without the landscape of the scan before it.
TEST(Scanner, ScanWithoutLandscapeDropsTheEarlierOne) {
  auto layer = MakeLayer(2, 2, {1, 1, 2, 1});
  auto empty = MakeLayer(2, 2, {BG, BG, ND, BG});
  auto shortInfo = plx::CopyLayerInfoINT32(layer->GetInfo(), true);
  shortInfo->SetRowCount(1);
  auto shortIds = plx::CreateLayerPIDMEM(shortInfo);
  struct Case {
    const char* name;
    std::shared_ptr<plx::ILayer_INT32> layer;
    std::shared_ptr<plx::ILayer_INT32> ids;
    bool refused;
  };
  for (const Case& k : {Case{"no landscape cell", empty, nullptr, false},
                        Case{"patch-ID layer of another geometry", layer, shortIds, true},
                        Case{"no layer", nullptr, nullptr, true}}) {
    SCOPED_TRACE(k.name);
    auto model = MakeModel(layer);
    plx::CScanner scanner(model, TestRunSettings(*model, layer->GetCellSize()), nullptr);
    std::shared_ptr<plx::CLandscape> l;
    scanner.Scan(l, layer, nullptr);
    ASSERT_TRUE(l);
    ASSERT_EQ(scanner.GetLandscape(), l);
    if (k.refused)
      EXPECT_THROW(scanner.Scan(l, k.layer, k.ids), plx_exception);
    else
      scanner.Scan(l, k.layer, k.ids);
    EXPECT_FALSE(l);
    EXPECT_FALSE(scanner.GetLandscape());
  }
}

// A scanner scans under the rule of the settings it was made with, whatever
// the model it reads the classes from holds (even a rule no settings could
// take), and hands the settings on to its landscape. Checkerboard of 2 x 2:
// two patches under rule 8, four under rule 4.
TEST(Scanner, HandedSettingsDecideTheRuleAndReachTheLandscape) {
  auto layer = MakeLayer(2, 2, {1, 2, 2, 1});
  const struct {
    int modelRule, settingsRule;
    std::size_t patches;
  } cases[] = {{8, 4, 4}, {4, 8, 2}, {6, 8, 2}, {0, 4, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.modelRule) + " " + std::to_string(c.settingsRule));
    auto model = MakeModel(layer, c.modelRule);
    const plx::RunSettings settings = TestRunSettings(
        {{plx::numeric::NEIGHBORHOOD_RULE, c.settingsRule}, {plx::numeric::pclSEARCH_RADIUS, 123}}, 1);
    auto scanner = plx::MakeScanner(model, settings, nullptr);
    std::shared_ptr<plx::CLandscape> l;
    scanner->Scan(l, layer, nullptr);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->patches.size(), c.patches);
    EXPECT_EQ(l->GetRunSettings().neighbourRule, c.settingsRule);
    EXPECT_EQ(l->GetRunSettings().searchRadius, 123);
  }
}

// Random maps: patches, areas, boxes, the five edge kinds, like adjacencies,
// edge cells and the patch-ID grid equal an independent count over
// scipy.ndimage.label components.
TEST(Scanner, RandomMapsMatchScipyLabel) {
  TempDir dir;
  std::mt19937 rng(7);
  int maps = 0;
  for (int rule : {4, 8}) {
    for (int classes : {1, 3, 6}) {
      for (int k = 0; k < 4; ++k, ++maps) {
        const int rows = 12 + k * 7, cols = 15 + k * 5;
        auto values = RandomValues(rng, rows, cols, classes, 0.15, k % 2 ? 0.2 : 0.0);
        auto layer = MakeLayer(rows, cols, values);
        auto model = MakeModel(layer, rule);
        std::wstring extraBackground;
        std::string bgArg = "2";
        if (classes == 6 && k == 3) {  // one class marked background by the user
          auto d = model->descriptors->FindById(3);
          if (d) {
            d->SetBackground(true);
            bgArg += "," + std::to_string(d->GetIndex());
          }
        }
        auto ids = plx::CreateLayerPIDMEM(plx::CopyLayerInfoINT32(layer->GetInfo(), true));
        auto l = ScanLayer(layer, model, ids);
        const std::string file = WriteCodes(*layer, (dir.path() / "codes.txt").string());
        std::string out;
        ASSERT_EQ(RunPython("analysis/scan/label_reference.py", file + " " + std::to_string(rule) + " " + bgArg, &out),
                  0)
            << out;
        std::istringstream in(out);
        std::string tag;
        std::map<long, std::vector<long>> expected;
        std::vector<long> gridPairs;
        while (in >> tag) {
          if (tag == "P") {
            std::vector<long> f(14);
            for (auto& x : f) in >> x;
            expected[f[0]] = f;
          } else if (tag == "G") {
            long x;
            while (in >> x) gridPairs.push_back(x);
          }
        }
        const std::size_t found = l ? l->patches.size() : 0;
        ASSERT_EQ(found, expected.size()) << "map " << maps;
        if (!l) continue;
        const long stride = layer->GetTotalCols();
        std::map<long, int> idOfSeed;
        for (auto& p : l->patches) {
          const long seed = p->seedRow * stride + p->seedCol;
          ASSERT_TRUE(expected.count(seed)) << "map " << maps << " seed " << seed;
          const auto& e = expected[seed];
          EXPECT_EQ(p->classCode, e[1]);
          EXPECT_EQ(p->area, e[2]);
          EXPECT_EQ(p->minRow, e[3]);
          EXPECT_EQ(p->maxRow, e[4]);
          EXPECT_EQ(p->minCol, e[5]);
          EXPECT_EQ(p->maxCol, e[6]);
          EXPECT_EQ(p->edgeOtherInside, e[7]);
          EXPECT_EQ(p->edgeBackgroundInside, e[8]);
          EXPECT_EQ(p->edgeSameOutside, e[9]);
          EXPECT_EQ(p->edgeOtherOutside, e[10]);
          EXPECT_EQ(p->edgeBackgroundOutside, e[11]);
          EXPECT_EQ(p->edgeCount, e[7] + e[8] + e[9] + e[10] + e[11]);
          EXPECT_EQ(p->likeAdjacencies, e[12]);
          EXPECT_EQ(static_cast<long>(p->edgeCells.size()), e[13]);
          idOfSeed[seed] = p->id;
        }
        for (std::size_t i = 0; i + 1 < gridPairs.size(); i += 2) {
          const long cell = gridPairs[i], seed = gridPairs[i + 1];
          EXPECT_EQ(ids->GetCode(static_cast<int>(cell / stride), static_cast<int>(cell % stride)), idOfSeed[seed]);
        }
      }
    }
  }
  EXPECT_EQ(maps, 24);
}

namespace {

// Everything a scan leaves in its landscape and patch-ID grid, for a
// comparison of two scans field by field.
void ExpectSameScan(const plx::CLandscape& a, const plx::CLandscape& b, const plx::ILayer_INT32& idsA,
                    const plx::ILayer_INT32& idsB, const std::string& label) {
  ASSERT_EQ(a.patches.size(), b.patches.size()) << label;
  for (std::size_t i = 0; i < a.patches.size(); ++i) {
    const plx::CPatch& p = *a.patches[i];
    const plx::CPatch& q = *b.patches[i];
    const std::string at = label + " patch " + std::to_string(i);
    EXPECT_EQ(p.id, q.id) << at;
    EXPECT_EQ(p.classCode, q.classCode) << at;
    EXPECT_EQ(std::make_pair(p.seedRow, p.seedCol), std::make_pair(q.seedRow, q.seedCol)) << at;
    EXPECT_EQ(std::make_tuple(p.minRow, p.maxRow, p.minCol, p.maxCol), std::make_tuple(q.minRow, q.maxRow, q.minCol, q.maxCol))
        << at;
    EXPECT_EQ(p.area, q.area) << at;
    ASSERT_EQ(p.edgeCells.size(), q.edgeCells.size()) << at;
    for (std::size_t k = 0; k < p.edgeCells.size(); ++k)
      EXPECT_EQ(std::make_pair(p.edgeCells[k].row, p.edgeCells[k].col),
                std::make_pair(q.edgeCells[k].row, q.edgeCells[k].col))
          << at << " edge cell " << k;
    EXPECT_EQ(p.edgeCount, q.edgeCount) << at;
    EXPECT_EQ(std::make_tuple(p.shape, p.frac, p.para, p.contig, p.likeAdjacencies),
              std::make_tuple(q.shape, q.frac, q.para, q.contig, q.likeAdjacencies))
        << at;
    EXPECT_EQ(std::make_tuple(p.edgeOtherInside, p.edgeBackgroundInside, p.edgeSameOutside, p.edgeOtherOutside,
                              p.edgeBackgroundOutside),
              std::make_tuple(q.edgeOtherInside, q.edgeBackgroundInside, q.edgeSameOutside, q.edgeOtherOutside,
                              q.edgeBackgroundOutside))
        << at;
  }
  for (std::size_t i = 0; i < a.patchList.size(); ++i) EXPECT_EQ(a.patchList[i]->id, b.patchList[i]->id) << label;
  ASSERT_EQ(a.classes.size(), b.classes.size()) << label;
  for (std::size_t k = 0; k < a.classes.size(); ++k) {
    EXPECT_EQ(a.classes[k]->classCode, b.classes[k]->classCode) << label << " class " << k;
    EXPECT_EQ(a.classes[k]->hasPatches, b.classes[k]->hasPatches) << label << " class " << k;
    ASSERT_EQ(a.classes[k]->patches.size(), b.classes[k]->patches.size()) << label << " class " << k;
    for (std::size_t j = 0; j < a.classes[k]->patches.size(); ++j)
      EXPECT_EQ(a.classes[k]->patches[j]->id, b.classes[k]->patches[j]->id) << label << " class " << k;
  }
  EXPECT_EQ(a.classesWithPatches, b.classesWithPatches) << label;
  EXPECT_EQ(a.data.backgroundBoundaryEdges, b.data.backgroundBoundaryEdges) << label;
  EXPECT_EQ(a.data.boundaryClassCells, b.data.boundaryClassCells) << label;
  for (int r = 0; r < idsA.GetTotalRows(); ++r)
    for (int c = 0; c < idsA.GetTotalCols(); ++c)
      ASSERT_EQ(idsA.GetCode(r, c), idsB.GetCode(r, c)) << label << " patch id at " << r << ", " << c;
}

}  // namespace

// On several threads a large layer is labelled in stripes of rows and its
// patches filled on the worker threads. Stripes as thin as one row (every
// patch crossing stripe edges, a snake crossing them back and forth) and
// random maps of both rules with background, nodata and outside cells give
// exactly the landscape of the scan along the rows: patches, their edge cells
// in fill order, classes in the order met, boundary counts and patch ids.
TEST(Scanner, StripesOnSeveralThreadsGiveTheRowScansLandscape) {
  // A snake of class 1 winding down through every row, and a ring of class 2
  // whose two halves meet only at the bottom, on background. A hook whose
  // bottom row meets its left arm (begun later) before its right arm: the
  // labels are joined in a chain, bottom to left to right. A staircase whose
  // bottom row meets three arms, each begun in an earlier row than the one
  // left of it: a chain of three joins.
  const std::vector<int> snake = {1,  1,  1,  1,  1, 2, 2, 2,   //
                                  BG, BG, BG, BG, 1, 2, BG, 2,  //
                                  1,  1,  1,  1,  1, 2, BG, 2,  //
                                  1,  BG, BG, BG, BG, 2, BG, 2,  //
                                  1,  1,  1,  1,  1, 2, 2, 2};
  struct Map {
    std::string name;
    int rows, cols;
    std::vector<int> values;
  };
  const std::vector<int> hook = {BG, BG, BG, 1,  //
                                 1,  BG, BG, 1,  //
                                 1,  1,  1,  1};
  const std::vector<int> stairs = {BG, BG, BG, BG, 1,  //
                                   BG, BG, 1,  BG, 1,  //
                                   1,  BG, 1,  BG, 1,  //
                                   1,  1,  1,  1,  1};
  std::vector<Map> maps = {{"snake", 5, 8, snake}, {"hook", 3, 4, hook}, {"stairs", 4, 5, stairs}};
  std::mt19937 rng(11);
  for (int classes : {1, 3, 6})
    maps.push_back({"random" + std::to_string(classes), 37, 29, RandomValues(rng, 37, 29, classes, 0.15, 0.1)});
  tbb::task_arena arena(4);
  for (const Map& map : maps) {
    for (int rule : {4, 8}) {
      auto layer = MakeLayer(map.rows, map.cols, map.values);
      auto model = MakeModel(layer, rule);
      auto rowIds = plx::CreateLayerPIDMEM(plx::CopyLayerInfoINT32(layer->GetInfo(), true));
      plx::CScanner rows(model, TestRunSettings(*model, layer->GetCellSize()), nullptr);
      std::shared_ptr<plx::CLandscape> byRows;
      rows.Scan(byRows, layer, rowIds);
      ASSERT_TRUE(byRows);
      for (int stripe : {1, 2, 3, 7}) {
        for (bool withIds : {true, false}) {
          const std::string label = map.name + " rule " + std::to_string(rule) + " stripes of " +
                                    std::to_string(stripe) + (withIds ? " with ids" : "");
          auto ids = plx::CreateLayerPIDMEM(plx::CopyLayerInfoINT32(layer->GetInfo(), true));
          plx::CScanner striped(model, TestRunSettings(*model, layer->GetCellSize()), nullptr);
          striped.SetStripeRows(stripe);
          std::shared_ptr<plx::CLandscape> byStripes;
          arena.execute([&] { striped.Scan(byStripes, layer, withIds ? ids : nullptr); });
          ASSERT_TRUE(byStripes) << label;
          // Without a patch-ID grid the scan labels in a grid of its own.
          ExpectSameScan(*byRows, *byStripes, *rowIds, withIds ? *ids : *rowIds, label);
        }
      }
    }
  }
}

namespace {

// The real reporter, which requests a stop once the scan has reported a few
// rows.
class StopAfterRows : public plx::CProgressReporter {
 public:
  bool SetPos(std::int32_t position) override {
    const bool result = CProgressReporter::SetPos(position);
    std::lock_guard<std::mutex> lock(mutex_);
    if (++calls_ == 3) SetState(plx::PROGRESS_CANCEL_REQUESTED);
    return result;
  }

 private:
  std::mutex mutex_;
  int calls_ = 0;
};

}  // namespace

// A scan in stripes stops at the first row reported after the request, and
// no landscape comes back.
TEST(Scanner, StopRequestEndsTheScanInStripes) {
  std::mt19937 rng(4);
  auto layer = MakeLayer(60, 20, RandomValues(rng, 60, 20, 3, 0.1, 0.0));
  auto progress = std::make_shared<StopAfterRows>();
  auto model = MakeModel(layer);
  plx::CScanner scanner(model, TestRunSettings(*model, layer->GetCellSize()), progress);
  scanner.SetStripeRows(2);
  std::shared_ptr<plx::CLandscape> l;
  tbb::task_arena(3).execute([&] { EXPECT_THROW(scanner.Scan(l, layer, nullptr), user_interruption); });
  EXPECT_FALSE(l);
  EXPECT_FALSE(scanner.GetLandscape());
}
