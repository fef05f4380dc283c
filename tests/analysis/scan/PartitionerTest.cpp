// The tile, point-table and random-window partitioners on small hand maps:
// where the tiles lie and what they hold, the border rule, the centre limits,
// the distance rule of windows that may not overlap, the attempts limit, and
// windows too large for the landscape.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include "ScanTestUtil.h"
#include "analysis/scan/CLayerPartitioner_PUPP.h"
#include "analysis/scan/CLayerPartitioner_RAND.h"
#include "analysis/scan/CLayerPartitioner_XUNI.h"
#include "analysis/scan/RandomInt.h"
#include "core/CProgressReporter.h"
#include "core/CStencil.h"
#include "core/ILayer_INT32.h"
#include "core/plx_exception.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"

using plxtest::BG;
using plxtest::LogRecord;
using plxtest::MakeLayer;
using plxtest::ND;
using plxtest::TestLog;

namespace {

// Every cell tells where it came from: 10001, 10002, ... row by row (clear
// of the background and nodata values).
constexpr int kFirst = 10001;
std::vector<int> Numbered(int rows, int cols) {
  std::vector<int> v(static_cast<std::size_t>(rows) * cols);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = kFirst + static_cast<int>(i);
  return v;
}

// The decoded landscape values of a sample, row by row.
std::vector<int> Values(plx::ILayer_INT32& layer) {
  const int cols = layer.GetEndCol() - layer.GetFirstCol();
  std::vector<int> out, row(static_cast<std::size_t>(cols));
  for (int r = layer.GetFirstRow(); r < layer.GetEndRow(); ++r) {
    layer.GetRow(r, row.data());
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// The block of a numbered map of `cols` columns at landscape (row, col).
std::vector<int> Block(int cols, int row, int col, int height, int width) {
  std::vector<int> out;
  for (int r = row; r < row + height; ++r)
    for (int c = col; c < col + width; ++c) out.push_back(kFirst + r * cols + c);
  return out;
}

TEST(TilePartitioner, HundredByHundredInSidesOfTenGivesAHundredTilesCoveringTheMap) {
  auto layer = MakeLayer(100, 100, Numbered(100, 100));
  plx::CLayerPartitioner_XUNI tiles(layer, 10, 0);
  ASSERT_EQ(tiles.GetCount(), 100);
  EXPECT_EQ(tiles.GetCurrent(), -1);
  for (int id = 1; id <= 100; ++id) {
    auto partition = tiles.Next();
    ASSERT_TRUE(partition && partition->IsValid()) << id;
    EXPECT_EQ(partition->GetId(), id);
    EXPECT_EQ(tiles.GetCurrent(), id - 1);
    auto sample = partition->GetLayer();
    EXPECT_EQ(std::wstring(sample->GetInfo()->GetNameExternal()), L"tile_" +
                                                                      std::wstring(id < 10    ? L"000"
                                                                                   : id < 100 ? L"00"
                                                                                              : L"0") +
                                                                      std::to_wstring(id));
    const int i = (id - 1) / 10, j = (id - 1) % 10;  // row by row
    EXPECT_EQ(Values(*sample), Block(100, 10 * i, 10 * j, 10, 10)) << id;
  }
  EXPECT_EQ(tiles.Next(), nullptr);
}

// 7 rows by 11 columns in tiles of 3: two rows and three columns of whole
// tiles; landscape row 6 and columns 9 and 10 belong to no tile, and no tile
// reaches the border.
TEST(TilePartitioner, ASideThatDividesTheMapUnevenlyCutsOnlyWholeTiles) {
  auto layer = MakeLayer(7, 11, Numbered(7, 11));
  plx::CLayerPartitioner_XUNI tiles(layer, 3, 0);
  ASSERT_EQ(tiles.GetCount(), 6);
  const int firstRows[] = {1, 1, 1, 4, 4, 4}, firstCols[] = {1, 4, 7, 1, 4, 7};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(tiles.GetTiles()[k].firstRow, firstRows[k]);
    EXPECT_EQ(tiles.GetTiles()[k].firstCol, firstCols[k]);
    auto partition = tiles.Next();
    ASSERT_TRUE(partition->IsValid());
    EXPECT_EQ(Values(*partition->GetLayer()), Block(11, firstRows[k] - 1, firstCols[k] - 1, 3, 3));
  }
  EXPECT_EQ(tiles.Next(), nullptr);
}

TEST(TilePartitioner, ASideBeyondTheMapGivesNoTileAndASideUnderOneCellIsRefused) {
  auto layer = MakeLayer(4, 9, Numbered(4, 9));
  for (int side : {5, 10, 1000000}) {
    plx::CLayerPartitioner_XUNI tiles(layer, side, 100);
    EXPECT_EQ(tiles.GetCount(), 0) << side;
    EXPECT_EQ(tiles.Next(), nullptr) << side;
  }
  try {
    plx::CLayerPartitioner_XUNI tiles(layer, 0, 0);
    FAIL() << "a side of 0 cells was taken";
  } catch (const plx_exception& e) {
    EXPECT_EQ(e.wtext(), L"Bad parameter: the tile side is 0 cells; it must be at least 1.");
  }
}

// A tile of 2 x 2 with one nodata cell and one outside class cell holds half
// its cells outside the landscape: accepted from a border of 50 percent on.
TEST(TilePartitioner, TheBorderPercentageDecidesOverTilesWithOutsideCells) {
  // Tiles of 2: the left one clean, the right one half outside.
  const std::vector<int> values = {1, 2, 3, ND, 1, 2, -3, 4};
  auto layer = MakeLayer(2, 4, values);
  struct Case {
    double border;
    bool accepted;
  } cases[] = {{0, false}, {49.9, false}, {50, true}, {100, true}};
  for (const auto& c : cases) {
    plx::CLayerPartitioner_XUNI tiles(layer, 2, c.border);
    auto clean = tiles.Next();
    EXPECT_TRUE(clean->IsValid());
    EXPECT_EQ(clean->GetId(), 1);
    auto half = tiles.Next();
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->IsValid(), c.accepted) << c.border;
    EXPECT_EQ(half->GetId(), c.accepted ? 2 : -1) << c.border;
    if (c.accepted) {
      EXPECT_EQ(Values(*half->GetLayer()), (std::vector<int>{3, -BG, -3, 4}));
    }
  }
}

class PointTablePartitioner : public ::testing::Test {
 protected:
  std::wstring Table(const std::string& points) {
    std::ofstream(dir_.path() / "p.kpt") << "KPT_TABLE\n" << points << "\n";
    return dir_.File(L"p.kpt");
  }
  plxtest::TempDir dir_;
};

// Table coordinates count from the first landscape cell: (0, 0) is total
// (1, 1). With radius 0 its window is that cell alone; with radius 1 it would
// reach the border, so the point is dropped when read, and a line says so.
TEST_F(PointTablePartitioner, APointInTheCornerFitsARadiusOfZeroOnly) {
  auto layer = MakeLayer(3, 4, Numbered(3, 4));
  const std::wstring table = Table("[7 : 0 : 0][8 : 1 : 1]");
  {
    plx::CLayerPartitioner_PUPP points(layer, plx::MakeStencil(0, 0, 0, 1), false, L"", table, 0);
    ASSERT_EQ(points.GetCount(), 2);
    EXPECT_EQ(points.GetPoints()[0].row, 1);
    EXPECT_EQ(points.GetPoints()[0].col, 1);
    auto corner = points.Next();
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->GetId(), 7);
    EXPECT_EQ(std::wstring(corner->GetLayer()->GetInfo()->GetNameExternal()), L"point_0007");
    EXPECT_EQ(Values(*corner->GetLayer()), std::vector<int>{kFirst});
  }
  plx::CLayerPartitioner_PUPP points(layer, plx::MakeStencil(0, 0, 1, 1), false, L"", table, 0);
  ASSERT_EQ(points.GetCount(), 1);
  auto inner = points.Next();
  EXPECT_EQ(inner->GetId(), 8);
  EXPECT_EQ(Values(*inner->GetLayer()), Block(4, 0, 0, 3, 3));
  EXPECT_EQ(TestLog().Records(),
            (std::vector<LogRecord>{{3, L"1 of the 2 points of the point table " + table +
                                            L" lies outside the map, or so near its edge that its window (3 cells "
                                            L"across) would leave it: it was dropped (point 7 on line 2)."}}));
}

// Points beyond the map, and those whose window would leave it, are dropped,
// counted and named by id and line. On the map of 3 rows and 4
// columns a window of radius 1 has its centre on landscape row 1 and columns
// 1 or 2.
TEST_F(PointTablePartitioner, PointsOutsideTheMapAreDroppedWithALineThatCountsThem) {
  auto layer = MakeLayer(3, 4, Numbered(3, 4));
  const std::wstring table = Table("[1 : 1 : 1][2 : 1 : 2][3 : 1 : 3][4 : -1 : 1][5 : 3 : 1][6 : 900 : 900]");
  plx::CLayerPartitioner_PUPP points(layer, plx::MakeStencil(0, 0, 1, 1), false, L"", table, 0);
  ASSERT_EQ(points.GetCount(), 2);
  EXPECT_EQ(points.GetPoints()[0].id, 1);
  EXPECT_EQ(points.GetPoints()[1].id, 2);
  EXPECT_EQ(TestLog().Records(),
            (std::vector<LogRecord>{{3, L"4 of the 6 points of the point table " + table +
                                            L" lie outside the map, or so near its edge that their window (3 cells "
                                            L"across) would leave it: they were dropped (point 3 on line 2, point 4 "
                                            L"on line 2, point 5 on line 2, point 6 on line 2)."}}));
  // Every point inside: no line.
  TestLog().Clear();
  plx::CLayerPartitioner_PUPP inside(layer, plx::MakeStencil(0, 0, 0, 1), false, L"", Table("[1 : 0 : 0][2 : 2 : 3]"),
                                     0);
  EXPECT_EQ(inside.GetCount(), 2);
  EXPECT_TRUE(TestLog().Records().empty());
}

// A refused window gives null like the end of the list; the next point
// follows all the same.
TEST_F(PointTablePartitioner, ARefusedWindowIsNullAndTheNextPointFollows) {
  auto layer = MakeLayer(3, 5, {1, 1, 2, 2, 2, 1, ND, 2, 2, 2, 1, 1, 2, 2, 2});
  plx::CLayerPartitioner_PUPP points(layer, plx::MakeStencil(0, 0, 1, 1), false, L"", Table("[1 : 1 : 1][2 : 1 : 3]"),
                                     10);
  ASSERT_EQ(points.GetCount(), 2);
  EXPECT_EQ(points.Next(), nullptr);  // 1 of 9 cells is nodata: 11 % > 10 %
  EXPECT_EQ(points.GetCurrent(), 0);
  auto second = points.Next();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetId(), 2);
  EXPECT_EQ(points.Next(), nullptr);
  EXPECT_EQ(points.GetCurrent(), 2);
}

TEST_F(PointTablePartitioner, NoValidPointIsLoggedForAMissingTableOrAWindowTooLarge) {
  auto layer = MakeLayer(3, 4, Numbered(3, 4));
  const std::wstring noPoints =
      L"The input data provided does not contain any valid points. Please review and try again.";
  {
    plx::CLayerPartitioner_PUPP points(layer, plx::MakeStencil(0, 0, 0, 1), false, L"", dir_.File(L"none.kpt"), 0);
    EXPECT_EQ(points.GetCount(), 0);
    EXPECT_EQ(TestLog().Records(),
              (std::vector<LogRecord>{{2, L"Point table file cannot be opened for loading."}, {2, noPoints}}));
  }
  TestLog().Clear();
  plx::CLayerPartitioner_PUPP points(layer, plx::MakeStencil(0, 1, 2, 1), false, L"", Table("[1 : 1 : 1]"), 0);
  EXPECT_EQ(points.Next(), nullptr);
  EXPECT_EQ(TestLog().Records(),
            (std::vector<LogRecord>{{2,
                                     L"The sample window (5 cells across) is larger than the landscape (3 rows, 4 "
                                     L"columns): no sample can be placed."},
                                    {2, noPoints}}));
}

// Random windows on maps small enough that the possible centres can be
// listed by hand. Radius 2 (5 x 5 windows) on a map of 5 rows: every centre
// lies on landscape row 2.
class RandomPartitioner : public ::testing::Test {
 protected:
  void SetUp() override { plx::SeedRandomInt(12345); }
  static std::vector<int> CentreCols(const plx::CLayerPartitioner_RAND& p) {
    std::vector<int> cols;
    for (const auto& s : p.GetSamples()) cols.push_back(s.col - 1);
    std::sort(cols.begin(), cols.end());
    return cols;
  }
};

// Square windows of radius 2 (5 x 5) share no cell only when their centres
// are 5 or more apart in a row or a column. 10 columns: centres at columns 2
// to 7, and only 2 and 7 make a pair.
TEST_F(RandomPartitioner, SquareWindowsWithoutOverlapAreMoreThanTwiceTheRadiusApart) {
  auto layer = MakeLayer(5, 10, std::vector<int>(50, 1));
  plx::CLayerPartitioner_RAND windows(layer, plx::MakeStencil(0, 0, 2, 1), 2, 0, false);
  ASSERT_NE(windows.Next(), nullptr);
  ASSERT_NE(windows.Next(), nullptr);
  EXPECT_EQ(windows.Next(), nullptr);  // the count is reached
  EXPECT_EQ(CentreCols(windows), (std::vector<int>{2, 7}));
  EXPECT_TRUE(TestLog().Records().empty());
}

// 9 columns: centres at columns 2 to 6, at most 4 apart, so two windows
// would share a column of cells. After the first window no centre is left:
// the drawing ends at once with the shortfall, without spending the 100
// attempts.
TEST_F(RandomPartitioner, SquareWindowsTwiceTheRadiusApartShareCellsAndTheDrawingEndsWhenNoCentreIsLeft) {
  auto layer = MakeLayer(5, 9, std::vector<int>(45, 1));
  plx::CLayerPartitioner_RAND windows(layer, plx::MakeStencil(0, 0, 2, 1), 2, 0, false);
  ASSERT_NE(windows.Next(), nullptr);
  EXPECT_EQ(windows.GetFreeCentres(), 0);
  EXPECT_EQ(windows.Next(), nullptr);
  EXPECT_EQ(windows.Next(), nullptr);
  EXPECT_EQ(windows.GetCurrent(), 1);
  EXPECT_EQ(TestLog().Records(),
            (std::vector<LogRecord>{{3, L"No free window centre remains: 1 of the 2 samples asked for were placed."}}));
}

// Circles of radius 2 hold rows of half widths 0, 1, 2, 1, 0. Two of them
// share a cell when, with their centres d rows apart, the columns are at
// most 4, 3, 2, 1, 0 apart for d = 0 to 4. On row 2 of a 10-column map only
// columns 2 and 7 fit.
TEST_F(RandomPartitioner, CircularWindowsWithoutOverlapShareNoCell) {
  auto layer = MakeLayer(5, 10, std::vector<int>(50, 1));
  plx::CLayerPartitioner_RAND windows(layer, plx::MakeStencil(0, 1, 2, 1), 2, 0, false);
  windows.Next();
  windows.Next();
  EXPECT_EQ(CentreCols(windows), (std::vector<int>{2, 7}));
  // The rule itself, off the map's row (total-grid centres (3, 3) and (3, 8)):
  // 4 rows straight below the first, both circles hold (5, 3); 5 rows below,
  // none. 3 rows below and one column beside, both hold (5, 3); two beside,
  // their rows 4 and 5 miss each other.
  EXPECT_FALSE(windows.IsApart(7, 3));
  EXPECT_TRUE(windows.IsApart(8, 3));
  EXPECT_FALSE(windows.IsApart(6, 4));
  EXPECT_TRUE(windows.IsApart(6, 5));
}

// With overlap the one possible centre of a 3 x 3 map serves every window.
TEST_F(RandomPartitioner, OverlappingWindowsMayShareTheirCentre) {
  auto layer = MakeLayer(3, 3, Numbered(3, 3));
  plx::CLayerPartitioner_RAND windows(layer, plx::MakeStencil(0, 0, 1, 1), 3, 0, true);
  for (int k = 1; k <= 3; ++k) {
    auto w = windows.Next();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetId(), k);
    EXPECT_EQ(std::wstring(w->GetLayer()->GetInfo()->GetNameExternal()), L"point_000" + std::to_wstring(k));
    EXPECT_EQ(Values(*w->GetLayer()), Numbered(3, 3));
  }
  EXPECT_EQ(windows.Next(), nullptr);
  EXPECT_FALSE(windows.IsNewCentre(2, 2));
  EXPECT_TRUE(windows.IsNewCentre(2, 3));
}

// No centre lies on the landscape: the drawing ends before its first draw.
TEST_F(RandomPartitioner, WithoutAUsableCentreNothingIsDrawn) {
  auto layer = MakeLayer(4, 4, std::vector<int>(16, ND));
  plx::CLayerPartitioner_RAND windows(layer, plx::MakeStencil(0, 0, 0, 1), 3, 100, true);
  EXPECT_EQ(windows.Next(), nullptr);
  EXPECT_EQ(windows.GetCurrent(), 0);
  EXPECT_EQ(TestLog().Records(),
            (std::vector<LogRecord>{{3, L"No free window centre remains: 0 of the 3 samples asked for were placed."}}));
}

// One usable centre among 1600: 3 x 50 = 150 attempts are allowed, the 151st
// failure ends the drawing and the message names 150 (the seed draws the
// class cell fewer than three times in those).
TEST_F(RandomPartitioner, TheAttemptsLimitEndsADrawThatRarelyFindsItsCentre) {
  std::vector<int> values(1600, ND);
  values[0] = 1;
  auto layer = MakeLayer(40, 40, values);
  plx::CLayerPartitioner_RAND windows(layer, plx::MakeStencil(0, 0, 0, 1), 3, 100, true);
  while (windows.Next()) {
  }
  EXPECT_LT(windows.GetCurrent(), 3);
  EXPECT_EQ(windows.GetFreeCentres(), 1);
  EXPECT_EQ(TestLog().Records(),
            (std::vector<LogRecord>{{4, L"Maximum number of point generation attempts reached [150];"}}));
}

// Many seeds, both shapes, several radii: windows drawn until no centre is
// left are checked cell by cell from their stencils. No cell lies in two
// windows, and every centre left would share a cell with a window drawn, so
// the drawing ended exactly when nothing more fitted.
TEST_F(RandomPartitioner, WindowsWithoutOverlapShareNoCellAndFillTheMap) {
  const int rows = 23, cols = 31;
  for (int shape : {0, 1}) {
    for (int radius : {1, 2, 3, 4}) {
      for (std::uint32_t seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(testing::Message() << "shape " << shape << " radius " << radius << " seed " << seed);
        TestLog().Clear();
        plx::SeedRandomInt(seed);
        auto layer = MakeLayer(rows, cols, std::vector<int>(rows * cols, 1));
        auto stencil = plx::MakeStencil(0, shape, radius, 1);
        plx::CLayerPartitioner_RAND windows(layer, stencil, 100000, 0, false);
        while (windows.Next()) {
        }
        ASSERT_EQ(windows.GetFreeCentres(), 0);
        ASSERT_EQ(TestLog().Records().size(), 1u);
        EXPECT_EQ(TestLog().Records()[0].level, 3u);
        // The cells of the window at a total-grid centre, as a stencil marks them.
        auto cellsAt = [&](int row, int col) {
          std::vector<std::pair<int, int>> out;
          for (int i = 0; i < stencil->rows; ++i)
            for (int j = 0; j < stencil->cols; ++j)
              if (stencil->At(i, j) == 0) out.emplace_back(row - stencil->rows / 2 + i, col - stencil->cols / 2 + j);
          return out;
        };
        std::vector<int> covered((rows + 2) * (cols + 2), 0);
        for (const auto& s : windows.GetSamples())
          for (const auto& cell : cellsAt(s.row, s.col)) covered[cell.first * (cols + 2) + cell.second] += 1;
        EXPECT_EQ(*std::max_element(covered.begin(), covered.end()), 1);
        for (int r = 1 + radius; r <= rows - radius; ++r) {
          for (int c = 1 + radius; c <= cols - radius; ++c) {
            bool shares = false;
            for (const auto& cell : cellsAt(r, c)) shares = shares || covered[cell.first * (cols + 2) + cell.second];
            EXPECT_TRUE(shares) << "a free centre at " << r << ", " << c;
          }
        }
      }
    }
  }
}

// Background cells are landscape cells: a centre there is usable, and the
// window is refused only by the border rule.
TEST_F(RandomPartitioner, WindowsLargerThanTheLandscapeAreNeverDrawn) {
  auto layer = MakeLayer(4, 9, std::vector<int>(36, BG));
  plx::CLayerPartitioner_RAND windows(layer, plx::MakeStencil(0, 0, 2, 1), 5, 0, false);
  EXPECT_EQ(windows.Next(), nullptr);
  EXPECT_EQ(windows.Next(), nullptr);
  EXPECT_EQ(TestLog().Records(),
            (std::vector<LogRecord>{{2,
                                     L"The sample window (5 cells across) is larger than the "
                                     L"landscape (4 rows, 9 columns): no sample can be placed."}}));
}

// A 200 x 200 map whose every window of radius 50 (101 x 101 cells) holds
// nodata: a nodata cell every 100 rows and columns. Each of the 10000
// centres is refused once its whole window is cut, so the drawing runs long
// on refused windows alone.
std::shared_ptr<plx::ILayer_INT32> EveryWindowHoldsNodata() {
  std::vector<int> values(200 * 200, 1);
  for (int r = 0; r < 200; r += 100)
    for (int c = 0; c < 200; c += 100) values[static_cast<std::size_t>(r * 200 + c)] = ND;
  return MakeLayer(200, 200, values);
}

// A reporter that a stop reaches the way the run dialog's Cancel does, from
// outside the drawing: its state says a stop was requested once the free
// centres are down to `stopWhenFree` (every refused window rules out its
// centre), and setting a text never throws. It records the free centres at
// its first progress text.
class CancelledReporter : public plx::CProgressReporter {
 public:
  const plx::CLayerPartitioner_RAND* windows = nullptr;
  std::int64_t stopWhenFree = -1;  // the free centres at which the stop arrives
  std::int64_t freeAtFirstText = -1;
  std::int32_t GetState() override {
    return windows && windows->GetFreeCentres() <= stopWhenFree ? plx::PROGRESS_CANCEL_REQUESTED
                                                                : plx::CProgressReporter::GetState();
  }
  bool SetText(const wchar_t* text) override {
    if (freeAtFirstText < 0 && windows) freeAtFirstText = windows->GetFreeCentres();
    return plx::CProgressReporter::SetText(text);
  }
};

// A stop that arrives while refused windows are cut is acted on before the
// next window is cut: the drawing ends with the centre of the window during
// which it came the last one ruled out.
TEST_F(RandomPartitioner, AStopAmidRefusedWindowsIsActedOnBeforeTheNextWindowIsCut) {
  for (bool overlap : {true, false}) {
    SCOPED_TRACE(overlap);
    plx::CLayerPartitioner_RAND windows(EveryWindowHoldsNodata(), plx::MakeStencil(0, 0, 50, 1), 100000, 0, overlap);
    const std::int64_t free = windows.GetFreeCentres();
    ASSERT_EQ(free, 9999);
    auto reporter = std::make_shared<CancelledReporter>();
    reporter->windows = &windows;
    reporter->stopWhenFree = free - 5;
    windows.SetProgress(reporter);
    EXPECT_THROW(windows.Next(), user_interruption);
    EXPECT_EQ(windows.GetFreeCentres(), free - 5);
    EXPECT_EQ(windows.GetCurrent(), 0);
  }
}

// A long run of refused windows says so early in the progress text, where
// the run dialog's Cancel is seen as well: while more than nine in ten
// centres are still free, long before the attempts between two texts of
// cheap failed draws. The count asked for allows attempts enough to refuse
// every centre.
TEST_F(RandomPartitioner, ALongRunOfRefusedWindowsIsReportedEarly) {
  plx::CLayerPartitioner_RAND windows(EveryWindowHoldsNodata(), plx::MakeStencil(0, 0, 50, 1), 100000, 0, true);
  auto reporter = std::make_shared<CancelledReporter>();
  reporter->windows = &windows;
  windows.SetProgress(reporter);
  EXPECT_EQ(windows.Next(), nullptr);
  EXPECT_EQ(windows.GetFreeCentres(), 0);
  EXPECT_GT(reporter->freeAtFirstText, 9000);
  const std::wstring text = reporter->GetText();
  EXPECT_EQ(text.rfind(L"Drawing sample 1 of 100000(max): ", 0), 0u) << text;
  EXPECT_EQ(TestLog().Records(),
            (std::vector<LogRecord>{
                {3, L"No free window centre remains: 0 of the 100000 samples asked for were placed."}}));
}

TEST(RandomInt, ASeedRepeatsTheSequenceAndOneValueRangesGiveIt) {
  plx::SeedRandomInt(7);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(plx::RandomInt(-3, 3));
  plx::SeedRandomInt(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(plx::RandomInt(-3, 3), first[i]);
  EXPECT_NE(std::count(first.begin(), first.end(), first[0]), 20);
  for (int v : first) EXPECT_TRUE(v >= -3 && v <= 3);
  EXPECT_EQ(plx::RandomInt(5, 5), 5);
}

}  // namespace
