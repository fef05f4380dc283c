// Phase I: gyration, core areas, contrast-weighted edge, ENN, PROX and SIMI.
// Hand-computed fixtures, and random maps against references written from
// the definitions (every pair of patches, every pair of edge cells) and
// against scipy's distance transform.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "ScanReferences.h"
#include "ScanTestUtil.h"
#include "analysis/scan/PatchRoutines.h"
#include "analysis/scan/PatchWorkspace.h"
#include "core/CProgressReporter.h"
#include "core/IProgressReporter.h"
#include "core/plx_exception.h"
#include "files/CTable_EdgeContrast.h"
#include "files/CTable_EdgeDepthFIXED.h"
#include "files/CTable_EdgeDepthVARIABLE.h"
#include "files/CTable_Similarity.h"
#include "model/PlxIds.h"
#include "support/TempDir.h"
#include "support/TestRunSettings.h"

using namespace plxtest;

namespace {

std::int32_t EndIndex(const plx::ILayer_INT32& layer) {
  return static_cast<std::int32_t>(const_cast<plx::ILayer_INT32&>(layer).GetCensus()->GetEndIndex());
}

// ---------------------------------------------------------------------------
// References written from the definitions.

// Radius of gyration over the bounding box, as defined: refill from the first
// edge cell, column and row counts, interpolated medians, mean distance of
// the cells (row by row) from the median centre.
double ReferenceGyration(const plx::ILayer_INT32& layer, const plx::CPatch& p, int rule) {
  if (p.area < 1.9) return 0.5;
  const int W = p.maxCol - p.minCol + 1, H = p.maxRow - p.minRow + 1;
  std::vector<char> in(static_cast<std::size_t>(W) * H, 0);
  const int dr[8] = {-1, 0, 1, 0, -1, 1, 1, -1}, dc[8] = {0, 1, 0, -1, 1, 1, -1, -1};
  std::vector<std::pair<int, int>> stack{{p.edgeCells[0].row, p.edgeCells[0].col}};
  in[static_cast<std::size_t>(p.edgeCells[0].row - p.minRow) * W + p.edgeCells[0].col - p.minCol] = 1;
  while (!stack.empty()) {
    auto [r, c] = stack.back();
    stack.pop_back();
    for (int k = 0; k < rule; ++k) {
      const int rr = r + dr[k], cc = c + dc[k];
      if (rr < p.minRow || rr > p.maxRow || cc < p.minCol || cc > p.maxCol) continue;
      char& f = in[static_cast<std::size_t>(rr - p.minRow) * W + cc - p.minCol];
      if (!f && layer.GetCode(rr, cc) == p.classCode) {
        f = 1;
        stack.push_back({rr, cc});
      }
    }
  }
  std::vector<double> colCount(W, 0), rowCount(H, 0);
  for (int j = 0; j < H; ++j)
    for (int k = 0; k < W; ++k)
      if (in[static_cast<std::size_t>(j) * W + k]) colCount[k] += 1, rowCount[j] += 1;
  auto median = [&](const std::vector<double>& counts) {
    const double a = p.area / 2;
    double s = 0;
    for (std::size_t k = 0; k < counts.size(); ++k) {
      const double before = s;
      s += counts[k];
      if (s >= a) return k + (a - before) / (s - before);
    }
    return -1.0;
  };
  const double mc = median(colCount), mr = median(rowCount);
  double sum = 0;
  for (int j = 0; j < H; ++j)
    for (int k = 0; k < W; ++k)
      if (in[static_cast<std::size_t>(j) * W + k]) {
        const double sq = (k + 0.5 - mc) * (k + 0.5 - mc) + (j + 0.5 - mr) * (j + 0.5 - mr);
        if (sq >= 0.0001) sum += std::sqrt(sq);
      }
  return sum / p.area;
}

// Core area as defined: the box's core grid, the outside neighbours (eight
// neighbours of the edge cells with another code, once each), erosion by the
// disc of each neighbour's edge depth, then the cores found row by row.
std::vector<double> ReferenceCores(const plx::ILayer_INT32& layer, const plx::CPatch& p, int rule,
                                   const plx::ITable_SquarePLX& depth) {
  const int W = p.maxCol - p.minCol + 1, H = p.maxRow - p.minRow + 1;
  auto at = [&](int r, int c) { return static_cast<std::size_t>(r - p.minRow) * W + c - p.minCol; };
  std::vector<char> core(static_cast<std::size_t>(W) * H, 0);
  for (int r = p.minRow; r <= p.maxRow; ++r)
    for (int c = p.minCol; c <= p.maxCol; ++c) core[at(r, c)] = layer.GetCode(r, c) == p.classCode;
  // (the box holds no other patch of the class under rule 8 tests; under rule 4
  // keep only the cells connected to the patch)
  {
    std::vector<char> conn(core.size(), 0);
    const int dr[8] = {-1, 0, 1, 0, -1, 1, 1, -1}, dc[8] = {0, 1, 0, -1, 1, 1, -1, -1};
    std::vector<std::pair<int, int>> st{{p.seedRow, p.seedCol}};
    conn[at(p.seedRow, p.seedCol)] = 1;
    while (!st.empty()) {
      auto [r, c] = st.back();
      st.pop_back();
      for (int k = 0; k < rule; ++k) {
        const int rr = r + dr[k], cc = c + dc[k];
        if (rr < p.minRow || rr > p.maxRow || cc < p.minCol || cc > p.maxCol) continue;
        if (core[at(rr, cc)] && !conn[at(rr, cc)]) conn[at(rr, cc)] = 1, st.push_back({rr, cc});
      }
    }
    core = conn;
  }
  std::map<std::pair<int, int>, int> outside;
  const int dr[8] = {-1, 0, 1, 0, -1, 1, 1, -1}, dc[8] = {0, 1, 0, -1, 1, 1, -1, -1};
  for (const auto& e : p.edgeCells)
    for (int k = 0; k < 8; ++k) {
      const int r = e.row + dr[k], c = e.col + dc[k];
      if (layer.InBounds(r, c) && layer.GetCode(r, c) != p.classCode) outside[{r, c}] = layer.GetCode(r, c);
    }
  const double cs = layer.GetCellSize();
  for (const auto& [pos, code] : outside) {
    const double rad = depth.Get(p.classCode, code) / cs;
    if (rad < 0.4) continue;
    const int R = static_cast<int>(std::floor(rad));
    for (int a = -R; a <= R; ++a)
      for (int b = -R; b <= R; ++b) {
        if (std::sqrt(static_cast<double>(a * a + b * b)) > rad) continue;
        const int r = pos.first + a, c = pos.second + b;
        if (r >= p.minRow && r <= p.maxRow && c >= p.minCol && c <= p.maxCol) core[at(r, c)] = 0;
      }
  }
  std::vector<double> cores;
  for (int r = p.minRow; r <= p.maxRow; ++r)
    for (int c = p.minCol; c <= p.maxCol; ++c) {
      if (!core[at(r, c)]) continue;
      double n = 0;
      std::vector<std::pair<int, int>> st{{r, c}};
      core[at(r, c)] = 0;
      while (!st.empty()) {
        auto [rr, cc] = st.back();
        st.pop_back();
        n += 1;
        for (int k = 0; k < rule; ++k) {
          const int r2 = rr + dr[k], c2 = cc + dc[k];
          if (r2 < p.minRow || r2 > p.maxRow || c2 < p.minCol || c2 > p.maxCol) continue;
          if (core[at(r2, c2)]) core[at(r2, c2)] = 0, st.push_back({r2, c2});
        }
      }
      cores.push_back(n);
    }
  return cores;
}

}  // namespace

// ---------------------------------------------------------------------------
// Gyration

TEST(PhaseOne, GyrationOfSmallPatches) {
  // A one-cell patch: 0.5. A row of three cells: median column 1.5, median
  // row 0.5, distances 1, 0 (below the threshold), 1: 2 / 3.
  auto layer = MakeLayer(3, 5, {1, BG, 2, 2, 2,  //
                                BG, BG, BG, BG, BG,  //
                                3, 3, BG, BG, BG});
  auto model = MakeModel(layer);
  model->needsGyration = true;
  auto l = ScanLayer(layer, model);
  l->ProcessPatchLevel(layer);
  EXPECT_DOUBLE_EQ(FindPatch(*l, 1, 1)->gyrate, 0.5);
  EXPECT_DOUBLE_EQ(FindPatch(*l, 1, 3)->gyrate, 2.0 / 3);
  // Two cells in a row: median column 0 + (1 - 0) / (1 - 0) = 1, median row
  // 0 + 1 / 2 = 0.5; distances 0.5 and 0.5: (0.5 + 0.5) / 2.
  EXPECT_DOUBLE_EQ(FindPatch(*l, 3, 1)->gyrate, 0.5);
}

TEST(PhaseOne, GyrationOfSquareAndLShape) {
  auto layer = MakeLayer(3, 3, {1, 1, BG,  //
                                1, 1, BG,  //
                                BG, BG, BG});
  auto model = MakeModel(layer);
  model->needsGyration = true;
  auto l = ScanLayer(layer, model);
  l->ProcessPatchLevel(layer);
  EXPECT_DOUBLE_EQ(l->patches[0]->gyrate, std::sqrt(0.5));
  // The member function gives the same without a phase.
  EXPECT_DOUBLE_EQ(l->patches[0]->ComputeGyration(*layer, 8), std::sqrt(0.5));
}

// ---------------------------------------------------------------------------
// Core areas

namespace {

struct CoreCase {
  double depth;      // edge depth in metres (cell size 10)
  double coreArea;   // of the 5 x 5 patch inside a ring of class 2
  std::size_t cores;
};

}  // namespace

TEST(PhaseOne, GyrationOfAPatchTallerThanSixteenBits) {
  // One column of 40000 cells: every row count is 1, so the median row is
  // 19999 + (20000 - 19999) / 1 = 20000 and the median column 0.5; the
  // distances |j + 0.5 - 20000| are 0.5, 1.5 ... 19999.5, each twice:
  // 2 x (19999 x 20000 / 2 + 20000 x 0.5) / 40000 = 10000. Counts held in
  // 16 bits would wrap past 32767 rows.
  auto layer = MakeLayer(40000, 1, std::vector<int>(40000, 3));
  auto model = MakeModel(layer);
  plx::CTable_EdgeDepthFIXED depth(2, EndIndex(*layer));
  depth.Set(0, 0, 0.0);
  model->edgeDepth = &depth;
  model->needsGyration = model->needsCoreArea = true;
  auto l = ScanLayer(layer, model);
  l->ProcessPatchLevel(layer);
  ASSERT_EQ(l->patches.size(), 1u);
  EXPECT_DOUBLE_EQ(l->patches[0]->gyrate, 10000);
  // Depth 0 erodes nothing: one core of all 40000 cells.
  EXPECT_EQ(l->patches[0]->cores, std::vector<double>{40000});
}

TEST(PhaseOne, CoreAreaOfSquareForSeveralDepths) {
  // A 5 x 5 patch of class 1 in a 7 x 7 map whose outer ring is class 2.
  std::vector<int> v(49, 2);
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 5; ++c) v[static_cast<std::size_t>(r) * 7 + c] = 1;
  // depth 5 m = 0.5 cell: the disc is its centre only, nothing erodes;
  // 10 m = 1 cell: the outer ring of the patch goes (25 - 16 = 9 left);
  // 15 m = 1.5 cells: the ring, and the inner corners at sqrt(2)... of the
  //   ring's own neighbours outside: cells within 1.5 of an outside cell are
  //   the ring only (an inner cell is at least 2 from outside) -> 9;
  // 20 m = 2 cells: the second ring goes too, the centre cell stays: 1;
  // 30 m: everything: 0 and no core.
  const CoreCase cases[] = {{5, 25, 1}, {10, 9, 1}, {15, 9, 1}, {20, 1, 1}, {30, 0, 0}};
  for (const CoreCase& cc : cases) {
    auto layer = MakeLayer(7, 7, v, 10.0);
    auto model = MakeModel(layer);
    plx::CTable_EdgeDepthFIXED depth(2, EndIndex(*layer));
    depth.Set(0, 0, cc.depth);
    model->edgeDepth = &depth;
    model->needsCoreArea = true;
    auto l = ScanLayer(layer, model);
    l->ProcessPatchLevel(layer);
    const plx::CPatch& p = *FindPatch(*l, 2, 2);
    EXPECT_EQ(p.coreArea, cc.coreArea) << "depth " << cc.depth;
    EXPECT_EQ(p.cores.size(), cc.cores) << "depth " << cc.depth;
  }
}

// A depth beyond the map's extent erodes as the extent does: the disc of any
// neighbour then covers every patch whole. Depths whose radius in cells has
// no 64-bit integer (1e20 m), or none at all once divided by the cell size
// (1e308 m over cells of 0.5 m, the largest double, infinity), end like the
// depth of the map's own width, with nothing left of either patch.
TEST(PhaseOne, DepthsBeyondTheMapErodeEveryPatch) {
  std::vector<int> v(49, 2);
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 5; ++c) v[static_cast<std::size_t>(r) * 7 + c] = 1;
  const struct {
    double depth, cellSize;
  } cases[] = {{3.5, 0.5},
               {1e20, 10},
               {1e308, 0.5},
               {std::numeric_limits<double>::max(), 10},
               {std::numeric_limits<double>::infinity(), 10}};
  for (const auto& c : cases) {
    auto layer = MakeLayer(7, 7, v, c.cellSize);
    auto model = MakeModel(layer);
    plx::CTable_EdgeDepthFIXED depth(2, EndIndex(*layer));
    depth.Set(0, 0, c.depth);
    model->edgeDepth = &depth;
    model->needsCoreArea = true;
    auto l = ScanLayer(layer, model);
    l->ProcessPatchLevel(layer);
    for (const auto& p : l->patches) {
      EXPECT_EQ(p->coreArea, 0) << "depth " << c.depth << ", class code " << p->classCode;
      EXPECT_TRUE(p->cores.empty()) << "depth " << c.depth << ", class code " << p->classCode;
    }
  }
}

TEST(PhaseOne, EdgeDepthOfOneCellKeepsCellsTouchingOnlyAtACorner) {
  // Class 7 in the corner; depth 1 cell against it, 0 against the border.
  auto layer = MakeLayer(3, 3, {1, 1, 1, 1, 1, 1, 1, 1, 7});
  auto model = MakeModel(layer);
  plx::CTable_EdgeDepthVARIABLE depth(2, EndIndex(*layer));
  const std::int32_t one = CodeAt(*layer, 0, 0), seven = CodeAt(*layer, 2, 2);
  depth.Set(one, seven, 1.0);
  model->edgeDepth = &depth;
  model->needsCoreArea = true;
  auto l = ScanLayer(layer, model);
  l->ProcessPatchLevel(layer);
  const plx::CPatch& p = *FindPatch(*l, 1, 1);
  // (2,1) and (1,2) share a side with class 7 and go; (1,1) touches it at a corner and stays.
  EXPECT_EQ(p.coreArea, 6);
  ASSERT_EQ(p.cores.size(), 1u);
  // Depth 2: (0,2) and (2,0) at distance 2 go, and (1,1) at sqrt(2); (0,0), (0,1), (1,0) stay.
  depth.Set(one, seven, 2.0);
  auto l2 = ScanLayer(layer, model);
  l2->ProcessPatchLevel(layer);
  EXPECT_EQ(FindPatch(*l2, 1, 1)->coreArea, 3);
}

TEST(PhaseOne, ErosionSplitsAPatchIntoCoresFoundRowByRow) {
  // Two 3 x 3 blocks of class 1 joined by a one-cell bridge, inside class 2.
  // Depth 1: each block keeps its centre; the bridge (2,4) goes (class 2
  // above and below it), while (2,3) beside the left centre touches class 2
  // only at corners and stays: cores of 2 (left, found first) and 1.
  const std::vector<int> v = {2, 2, 2, 2, 2, 2, 2, 2, 2,  //
                              2, 1, 1, 1, 2, 2, 2, 2, 2,  //
                              2, 1, 1, 1, 1, 1, 1, 1, 2,  //
                              2, 1, 1, 1, 2, 1, 1, 1, 2,  //
                              2, 2, 2, 2, 2, 1, 1, 1, 2,  //
                              2, 2, 2, 2, 2, 2, 2, 2, 2};
  auto layer = MakeLayer(6, 9, v);
  auto model = MakeModel(layer);
  plx::CTable_EdgeDepthFIXED depth(2, EndIndex(*layer));
  depth.Set(0, 0, 1.0);
  model->edgeDepth = &depth;
  model->needsCoreArea = true;
  auto l = ScanLayer(layer, model);
  l->ProcessPatchLevel(layer);
  const plx::CPatch& p = *FindPatch(*l, 2, 2);
  EXPECT_EQ(p.area, 19);
  EXPECT_EQ(p.cores, (std::vector<double>{2, 1}));
  EXPECT_EQ(p.coreArea, 3);
}

// Random maps: core areas and numbers of cores against the distance transform
// of each patch (scipy) and against the definition, under both rules. The
// transform measures to the nearest cell outside the patch, which may be a
// cell of the patch's class in another patch, while erosion starts only from
// cells of other codes. Yet the cell outside the patch nearest to a patch
// cell X always has another code and shares a side with a patch cell: its
// side neighbour one step towards X is nearer to X, so it lies in the patch,
// and a cell of the class beside a patch cell would belong to the patch under
// either rule. So the two agree under both rules.
TEST(PhaseOne, CoreAreasMatchDistanceTransformAndDefinition) {
  TempDir dir;
  std::mt19937 rng(11);
  for (int rule : {8, 4}) {
    for (double depthCells : {1.0, 1.5, 2.0, 2.9}) {
      const int rows = 26, cols = 31;
      auto layer = MakeLayer(rows, cols, RandomValues(rng, rows, cols, 3, 0.1, 0.1), 10.0);
      auto model = MakeModel(layer, rule);
      plx::CTable_EdgeDepthFIXED depth(2, EndIndex(*layer));
      depth.Set(0, 0, depthCells * 10.0);
      model->edgeDepth = &depth;
      model->needsCoreArea = true;
      auto l = ScanLayer(layer, model);
      l->ProcessPatchLevel(layer);
      for (std::size_t i = 0; i < l->patches.size(); ++i) {
        const plx::CPatch& p = *l->patches[i];
        EXPECT_EQ(p.cores, ReferenceCores(*layer, p, rule, depth)) << "patch " << i;
      }
      const std::string file = WriteCodes(*layer, (dir.path() / "codes.txt").string());
      std::string out;
      ASSERT_EQ(RunPython("analysis/scan/label_reference.py",
                          file + " " + std::to_string(rule) + " 2 " + std::to_string(depthCells), &out),
                0)
          << out;
      std::istringstream in(out);
      std::string tag, rest;
      std::map<long, std::pair<double, std::size_t>> expected;
      while (in >> tag) {
        if (tag == "C") {
          long seed, cells, n;
          in >> seed >> cells >> n;
          expected[seed] = {static_cast<double>(cells), static_cast<std::size_t>(n)};
        } else {
          std::getline(in, rest);
        }
      }
      ASSERT_EQ(expected.size(), l->patches.size());
      for (auto& p : l->patches) {
        const auto& e = expected[long(p->seedRow) * layer->GetTotalCols() + p->seedCol];
        EXPECT_EQ(p->coreArea, e.first);
        EXPECT_EQ(p->cores.size(), e.second);
      }
    }
  }
}

// An edge depth per class pair (outside cells and background included, some
// pairs eroding nothing): each patch's cores against the definition, for
// patches of several classes met one class after another.
TEST(PhaseOne, CoreAreasWithADepthPerClassPairMatchTheDefinition) {
  std::mt19937 rng(29);
  for (int rule : {8, 4}) {
    const int rows = 30, cols = 34;
    auto layer = MakeLayer(rows, cols, RandomValues(rng, rows, cols, 4, 0.15, 0.25), 10.0);
    auto model = MakeModel(layer, rule);
    const std::int32_t end = EndIndex(*layer);
    plx::CTable_EdgeDepthVARIABLE depth(2, end);
    std::uniform_int_distribution<int> tenths(0, 30);
    for (std::int32_t i = 2; i < end; ++i)
      for (std::int32_t j = 2; j < end; ++j) depth.Set(i, j, tenths(rng));  // 0 to 3 cells
    model->edgeDepth = &depth;
    model->needsCoreArea = true;
    auto l = ScanLayer(layer, model);
    ASSERT_TRUE(l);
    l->ProcessPatchLevel(layer);
    std::set<std::int32_t> classes;
    double cores = 0;
    for (std::size_t i = 0; i < l->patches.size(); ++i) {
      const plx::CPatch& p = *l->patches[i];
      classes.insert(p.classCode);
      cores += static_cast<double>(p.cores.size());
      EXPECT_EQ(p.cores, ReferenceCores(*layer, p, rule, depth)) << "patch " << i;
    }
    EXPECT_GE(classes.size(), 4u);
    EXPECT_GT(cores, 0);
  }
}

TEST(PhaseOne, MissingEdgeDepthTableIsAModelError) {
  auto layer = MakeLayer(1, 1, {1});
  auto model = MakeModel(layer);
  model->needsCoreArea = true;
  auto l = ScanLayer(layer, model);
  EXPECT_THROW(l->ProcessPatchLevel(layer), plx_exception);
}

// A fill stack that cannot grow: the routine's out-of-memory error, and no
// cell of the patch left marked, so the next fill over the same workspace
// still finds every cell.
TEST(PhaseOne, FillStackThatCannotGrowRaisesTheRoutinesErrorAndLeavesNoMarks) {
  // A 3 x 3 patch under rule 4, filled from its top left cell: the seed is
  // taken off the stack, its east neighbour pushed (1), its south one (2);
  // then the south cell is taken (1), its east neighbour pushed (2), and its
  // south neighbour would be the third cell on the stack.
  auto layer = MakeLayer(3, 3, std::vector<int>(9, 1));
  auto model = MakeModel(layer, 4);
  auto l = ScanLayer(layer, model);
  ASSERT_TRUE(l);
  plx::CPatch& p = *l->patches[0];
  plx::PatchWorkspace ws(*layer);
  ws.stackLimit = 2;
  struct Case {
    plx::PatchWorkspace::FillRoutine routine;
    const char* text;
  };
  for (const Case& c : {Case{plx::PatchWorkspace::kCoreFill, "Memory allocation error in CORE routine (A : 2)"},
                        Case{plx::PatchWorkspace::kGyrationFill, "Memory allocation error in GYRATE routine"}}) {
    try {
      ws.CollectCells(p, 4, c.routine);
      ADD_FAILURE() << "the fill went past its stack limit";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
  }
  // The gyration of the 3 x 3 square: median centre (1.5, 1.5); four cells
  // one away, four at the root of 2, the centre cell adds nothing.
  ws.stackLimit = static_cast<std::size_t>(-1);
  EXPECT_DOUBLE_EQ(plx::PatchGyration(p, 4, ws, true), (4 + 4 * std::sqrt(2.0)) / 9);
  EXPECT_EQ(ws.cells.size(), 9u);
}

// The phases take the settings of the run that scanned the landscape: a model
// changed after the scan (a rule no run takes, no search radius, no
// threshold) changes no value of phases I to III.
TEST(PhaseOne, PhasesKeepTheSettingsTheLandscapeWasScannedWith) {
  std::mt19937 rng(17);
  auto layer = MakeLayer(12, 14, RandomValues(rng, 12, 14, 3, 0.3, 0.0), 10.0);
  auto model = MakeModel(layer, 4);
  model->needsProximity = model->needsGyration = true;
  model->selectedMetrics = {plx::metric::cCONNECT, plx::metric::lCONNECT};
  model->numerics[plx::numeric::pclSEARCH_RADIUS] = 40.0;
  model->numerics[plx::numeric::clTHRESHOLD_DISTANCE] = 30.0;
  auto phases = [&layer](plx::CLandscape& l) {
    l.ProcessPatchLevel(layer);
    l.ProcessClassAndLandscapeLevels(layer);
  };
  auto unchanged = ScanLayer(layer, model);
  phases(*unchanged);
  auto changed = ScanLayer(layer, model);
  model->numerics[plx::numeric::NEIGHBORHOOD_RULE] = 6;
  model->numerics[plx::numeric::pclSEARCH_RADIUS] = -1;
  model->numerics[plx::numeric::clTHRESHOLD_DISTANCE] = -1;
  phases(*changed);
  // The settings of the scan matter to this map: patches near each other,
  // classes with joins.
  double prox = 0;
  for (const auto& p : unchanged->patches) prox += p->prox;
  EXPECT_GT(prox, 0);
  EXPECT_GT(unchanged->data.connectance, 0);
  ASSERT_EQ(changed->patches.size(), unchanged->patches.size());
  for (std::size_t i = 0; i < unchanged->patches.size(); ++i) {
    EXPECT_EQ(changed->patches[i]->prox, unchanged->patches[i]->prox) << "patch " << i;
    EXPECT_EQ(changed->patches[i]->gyrate, unchanged->patches[i]->gyrate) << "patch " << i;
  }
  for (std::size_t i = 0; i < unchanged->classes.size(); ++i)
    EXPECT_EQ(changed->classes[i]->data.joins, unchanged->classes[i]->data.joins) << "class " << i;
  EXPECT_EQ(changed->data.connectance, unchanged->data.connectance);
}

TEST(PhaseOne, MissingContrastOrSimilarityTableIsAModelError) {
  auto layer = MakeLayer(1, 2, {1, 2});
  for (bool contrast : {true, false}) {
    auto model = MakeModel(layer);
    model->needsEdgeContrast = contrast;
    model->needsSimilarity = !contrast;
    model->numerics[plx::numeric::pclSEARCH_RADIUS] = 5.0;
    auto l = ScanLayer(layer, model);
    try {
      l->ProcessPatchLevel(layer);
      ADD_FAILURE() << (contrast ? "contrast" : "similarity") << " table missing, yet phase I ran";
    } catch (const plx_exception& e) {
      EXPECT_EQ(e.wtext().rfind(L"Model error: ", 0), 0u);
      EXPECT_NE(e.wtext().find(contrast ? L"edge contrast table" : L"similarity table"), std::wstring::npos);
    }
  }
}

// ---------------------------------------------------------------------------
// Contrast-weighted edge

TEST(PhaseOne, ContrastWeightedEdgeAndItsBoundaryPart) {
  // Class 1 | class 2 | background, one row: class 1's cell has the border on
  // three sides (code -2, weight of (1, background)) and class 2 on one.
  auto layer = MakeLayer(1, 3, {1, 2, BG});
  auto model = MakeModel(layer);
  plx::CTable_EdgeContrast contrast(2, EndIndex(*layer));
  const std::int32_t one = CodeAt(*layer, 0, 0), two = CodeAt(*layer, 0, 1);
  contrast.Set(one, two, 0.5);
  contrast.Set(two, one, 0.25);
  contrast.Set(one, 2, 0.2);
  contrast.Set(two, 2, 0.1);
  contrast.Set(2, 2, 0.7);
  model->edgeContrast = &contrast;
  model->needsEdgeContrast = true;
  auto l = ScanLayer(layer, model);
  l->ProcessPatchLevel(layer);
  EXPECT_DOUBLE_EQ(FindPatch(*l, 1, 1)->contrastEdge, 3 * 0.2 + 0.5);
  // Class 2: border above and below (0.1 each), class 1 (0.25), background inside (0.1).
  EXPECT_DOUBLE_EQ(FindPatch(*l, 1, 2)->contrastEdge, 0.1 + 0.1 + 0.25 + 0.1);
  // Boundary part: the sides against negative codes and background.
  EXPECT_DOUBLE_EQ(l->boundaryContrastEdge, 3 * 0.2 + 3 * 0.1);
  EXPECT_DOUBLE_EQ(l->data.backgroundEdgeContrast, 0.7);
}

// ---------------------------------------------------------------------------
// ENN, PROX, SIMI

TEST(PhaseOne, NearestNeighbourProximityAndSimilarityByHand) {
  // Row 0: A(1) . . B(1)   row 2: C(2) at column 0. Cell size 1.
  // A-B: 3 apart; A-C: 2 apart; B-C: sqrt(9 + 4) = sqrt(13).
  auto layer = MakeLayer(3, 4, {1, BG, BG, 1,  //
                                BG, BG, BG, BG,  //
                                2, BG, BG, BG});
  auto model = MakeModel(layer);
  plx::CTable_Similarity sim(2, EndIndex(*layer));
  const std::int32_t one = CodeAt(*layer, 0, 0), two = CodeAt(*layer, 2, 0);
  sim.Set(one, two, 0.5);
  sim.Set(two, one, 0.5);
  model->similarity = &sim;
  model->needsNearestNeighbour = model->needsProximity = model->needsSimilarity = true;
  model->numerics[plx::numeric::pclSEARCH_RADIUS] = 3.0;  // search radius 3 cells
  auto l = ScanLayer(layer, model);
  l->ProcessPatchLevel(layer);
  const plx::CPatch& a = *FindPatch(*l, 1, 1);
  const plx::CPatch& b = *FindPatch(*l, 1, 4);
  const plx::CPatch& c = *FindPatch(*l, 3, 1);
  EXPECT_DOUBLE_EQ(a.enn, 3);
  EXPECT_DOUBLE_EQ(b.enn, 3);
  EXPECT_DOUBLE_EQ(c.enn, -1);  // no other patch of its class
  EXPECT_DOUBLE_EQ(a.prox, 1.0 / 9);
  EXPECT_DOUBLE_EQ(b.prox, 1.0 / 9);
  // SIMI: A-B (3 <= 3, s = 1) and A-C (2, s = 0.5); B-C beyond the radius.
  EXPECT_DOUBLE_EQ(a.simi, 1.0 / 9 + 0.5 / 4);
  EXPECT_DOUBLE_EQ(b.simi, 1.0 / 9);
  EXPECT_DOUBLE_EQ(c.simi, 0.5 / 4);
  // Radius 2.5: the same-class pair is out of range, ENN is not.
  model->numerics[plx::numeric::pclSEARCH_RADIUS] = 2.5;
  auto l2 = ScanLayer(layer, model);
  l2->ProcessPatchLevel(layer);
  EXPECT_DOUBLE_EQ(FindPatch(*l2, 1, 1)->enn, 3);
  EXPECT_DOUBLE_EQ(FindPatch(*l2, 1, 1)->prox, 0);
  // The default radius -1: no PROX or SIMI, ENN still found.
  model->numerics[plx::numeric::pclSEARCH_RADIUS] = -1;
  auto l3 = ScanLayer(layer, model);
  l3->ProcessPatchLevel(layer);
  EXPECT_DOUBLE_EQ(FindPatch(*l3, 1, 1)->enn, 3);
  EXPECT_DOUBLE_EQ(FindPatch(*l3, 1, 1)->simi, 0);
}

TEST(PhaseOne, NeighboursSharingASideAreOneApart) {
  auto layer = MakeLayer(1, 2, {1, 2});
  auto model = MakeModel(layer);
  plx::CTable_Similarity sim(2, EndIndex(*layer));
  sim.Set(CodeAt(*layer, 0, 0), CodeAt(*layer, 0, 1), 0.3);
  model->similarity = &sim;
  model->needsSimilarity = true;
  model->numerics[plx::numeric::pclSEARCH_RADIUS] = 1.0;
  auto l = ScanLayer(layer, model);
  l->ProcessPatchLevel(layer);
  EXPECT_DOUBLE_EQ(FindPatch(*l, 1, 1)->simi, 1 * 0.3);
  EXPECT_DOUBLE_EQ(FindPatch(*l, 1, 2)->simi, 1 * 0.3);
}

namespace {

// A reporter that asks to stop as soon as a pass over its range starts again
// (a position at or below the last one since the range was set), that is in
// phase I once the per-patch pass has ended and the pair passes run.
class StopOnSecondPass : public plx::CProgressReporter {
 public:
  bool SetRange(std::int32_t minimum, std::int32_t maximum) override {
    last_ = minimum - 1;
    return CProgressReporter::SetRange(minimum, maximum);
  }
  bool SetPos(std::int32_t position) override {
    if (position <= last_) SetState(plx::PROGRESS_CANCEL_REQUESTED);
    last_ = position;
    return CProgressReporter::SetPos(position);
  }

 private:
  std::int32_t last_ = 0;
};

}  // namespace

// The nearest-neighbour and proximity passes run after the per-patch pass; a
// stop request made while they run ends phase I there.
TEST(PhaseOne, StopRequestSurfacesDuringThePairPasses) {
  // Three patches of class 1 and one of class 2, cell size 1.
  auto layer = MakeLayer(3, 5, {1, BG, 1, BG, 1,  //
                                BG, BG, BG, BG, BG,  //
                                2, 2, BG, BG, BG});
  struct Case {
    const char* name;
    bool enn, prox, simi;
  };
  for (const Case& k : {Case{"ENN", true, false, false}, Case{"PROX", false, true, false},
                        Case{"SIMI", false, false, true}}) {
    auto model = MakeModel(layer);
    plx::CTable_Similarity sim(2, EndIndex(*layer));
    model->similarity = &sim;
    model->needsNearestNeighbour = k.enn;
    model->needsProximity = k.prox;
    model->needsSimilarity = k.simi;
    model->numerics[plx::numeric::pclSEARCH_RADIUS] = 4.0;
    auto progress = std::make_shared<StopOnSecondPass>();
    plx::CScanner scanner(model, TestRunSettings(*model, layer->GetCellSize()), progress);
    std::shared_ptr<plx::CLandscape> l;
    scanner.Scan(l, layer, nullptr);
    ASSERT_TRUE(l);
    ASSERT_EQ(l->patches.size(), 4u);
    EXPECT_THROW(l->ProcessPatchLevel(layer), user_interruption) << k.name;
  }
}

// Random maps of both rules, several class counts, background and outside
// cells: every phase I attribute equals the references.
TEST(PhaseOne, RandomMapsMatchTheDefinitions) {
  std::mt19937 rng(3);
  int checked = 0;
  for (int rule : {4, 8}) {
    for (int classes : {1, 2, 5}) {
      for (double radius : {1.0, 2.5, 6.0, 12.0}) {
        const int rows = 20 + classes * 3, cols = 24;
        auto layer = MakeLayer(rows, cols, RandomValues(rng, rows, cols, classes, 0.2, classes == 2 ? 0.15 : 0.0),
                               30.0);
        auto model = MakeModel(layer, rule);
        plx::CTable_Similarity sim(2, EndIndex(*layer));
        std::uniform_real_distribution<double> u(0, 1);
        for (int i = 3; i < EndIndex(*layer); ++i)
          for (int j = 3; j < EndIndex(*layer); ++j)
            if (i != j) sim.Set(i, j, std::round(u(rng) * 100) / 100);  // not symmetric on purpose
        model->similarity = &sim;
        model->needsNearestNeighbour = model->needsProximity = model->needsSimilarity = model->needsGyration = true;
        model->numerics[plx::numeric::pclSEARCH_RADIUS] = radius * 30.0;
        auto l = ScanLayer(layer, model);
        ASSERT_TRUE(l);
        l->ProcessPatchLevel(layer);
        const PairRef ref = ReferencePairs(*l, true, true, true, radius, &sim);
        for (std::size_t i = 0; i < l->patches.size(); ++i) {
          const plx::CPatch& p = *l->patches[i];
          EXPECT_EQ(p.enn, ref.enn[i]) << "ENN of patch " << i;
          EXPECT_EQ(p.prox, ref.prox[i]) << "PROX of patch " << i;
          EXPECT_EQ(p.simi, ref.simi[i]) << "SIMI of patch " << i;
          EXPECT_EQ(p.gyrate, ReferenceGyration(*layer, p, rule)) << "GYRATE of patch " << i;
        }
        // PROX alone (no similarity) goes through the per-class index.
        model->needsSimilarity = false;
        auto l2 = ScanLayer(layer, model);
        l2->ProcessPatchLevel(layer);
        for (std::size_t i = 0; i < l2->patches.size(); ++i) {
          EXPECT_EQ(l2->patches[i]->prox, ref.prox[i]) << "PROX alone of patch " << i;
          EXPECT_EQ(l2->patches[i]->simi, 0);
        }
        // PROX without ENN: same-class pairs are looked for in the search box
        // only, as any other pair.
        model->needsNearestNeighbour = false;
        auto l3 = ScanLayer(layer, model);
        l3->ProcessPatchLevel(layer);
        const PairRef boxRef = ReferencePairs(*l3, false, true, false, radius, &sim);
        for (std::size_t i = 0; i < l3->patches.size(); ++i) {
          EXPECT_EQ(l3->patches[i]->prox, boxRef.prox[i]) << "PROX without ENN of patch " << i;
          EXPECT_EQ(l3->patches[i]->enn, -1);
        }
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 24);
}
