/*
 * Follows the integer layer from its creation through loading, transforming and dumping to window
 * sampling and masking. SetRow turns class values into codes: no-data of either sign becomes -2,
 * background becomes 2, and other magnitudes get indexes from 3 on in order of appearance, with a
 * negative sign for cells outside the landscape. The census keeps the table of indexes and the
 * inside and outside counts for each. SetRow, CopyWindowFrom and ApplyMask keep those counts up to
 * date, while Transform leaves them alone. Cell positions include the border, so the landscape
 * starts at row 1, column 1.
 */
#include <climits>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "core/CCheckMap.h"
#include "core/CLayer_INFO.h"
#include "core/CLayer_INT32MEM.h"
#include "core/CLayer_PIDMEM.h"
#include "core/CReclassBackground.h"
#include "core/CStencil.h"
#include "core/io/RasterTestUtil.h"
#include "core/plx_exception.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"

using plx::ILayer_INT32;

namespace {

std::shared_ptr<plx::ILayer_INFO<int>> Info(int rows, int cols, int nodata = 9999, int background = 999) {
  auto info = plx::CreateLayerInfoINT32(L"IDF_TEST", L"Test grid");
  info->SetRowCount(rows);
  info->SetColCount(cols);
  info->SetCellSize(10.0);
  info->SetNoDataValue(nodata);
  info->SetBackgroundValue(background);
  return info;
}

std::shared_ptr<ILayer_INT32> Layer(int rows, int cols, int nodata = 9999, int background = 999) {
  auto layer = plx::CreateLayerINT32MEM(Info(rows, cols, nodata, background));
  // A function that returns a value cannot use ASSERT_TRUE, so a missing layer is only recorded
  // here.
  EXPECT_TRUE(layer);
  return layer;
}

// Loads class values row by row as a loader does.
std::shared_ptr<ILayer_INT32> Load(const std::vector<std::vector<int>>& rows, int nodata = 9999,
                                   int background = 999) {
  // The first row sets the width, so there must be at least one row, and the others must be as
  // long.
  auto layer = Layer(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()), nodata, background);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    EXPECT_TRUE(layer->SetRow(layer->GetFirstRow() + static_cast<int>(k), rows[k].data()));
  }
  return layer;
}

// Reads the total grid, border included, so the expected tables below have one extra cell on every
// side.
std::vector<std::vector<int>> Codes(const ILayer_INT32& layer) {
  std::vector<std::vector<int>> out(layer.GetTotalRows(), std::vector<int>(layer.GetTotalCols()));
  for (int r = 0; r < layer.GetTotalRows(); ++r)
    for (int c = 0; c < layer.GetTotalCols(); ++c) out[r][c] = layer.GetCode(r, c);
  return out;
}

}  // namespace

TEST(LayerInt32, FactoryLayerHasABorderOfOneAndStartsAtMinusTwo) {
  auto layer = Layer(2, 3);
  EXPECT_EQ(layer->GetDataType(), 1);
  EXPECT_EQ(layer->IsValid(), 1);
  EXPECT_EQ(layer->GetCellSize(), 10.0);
  EXPECT_EQ(layer->GetBorder(), 1);
  EXPECT_EQ(layer->GetTotalRows(), 4);
  EXPECT_EQ(layer->GetTotalCols(), 5);
  EXPECT_EQ(layer->GetFirstRow(), 1);
  // End positions are one past the last landscape cell: 1 + 2 rows gives 3 and 1 + 3 columns gives
  // 4.
  EXPECT_EQ(layer->GetEndRow(), 3);
  EXPECT_EQ(layer->GetFirstCol(), 1);
  EXPECT_EQ(layer->GetEndCol(), 4);
  // The end index is one past the highest index in use. With no class loaded yet it is 3, the
  // index that the first class will get.
  EXPECT_EQ(layer->GetCensus()->GetEndIndex(), 3u);
  EXPECT_EQ(Codes(*layer), std::vector<std::vector<int>>(4, std::vector<int>(5, -2)));
  // Bounds refer to the total grid, so border cells such as (0, 0) and (3, 4) are valid positions.
  EXPECT_TRUE(layer->InBounds(3, 4));
  EXPECT_TRUE(layer->InBounds(0, 0));
  EXPECT_FALSE(layer->InBounds(-1, 0));
  EXPECT_FALSE(layer->InBounds(0, 5));
  EXPECT_FALSE(layer->InBounds(4, 0));
  // This layer type offers no copy of itself; callers must be ready for null.
  EXPECT_EQ(layer->Duplicate(), nullptr);
}

TEST(LayerInt32, BulkAccessReachesTheContiguousCells) {
  auto layer = Layer(3, 4);
  layer->SetCode(2, 3, 17);
  const std::int32_t* cells = layer->GetCells();
  // Cells lie row by row and the stride is the total width, border columns included: row 2, column
  // 3 of this layer is cell 2 * 6 + 3 = 15.
  EXPECT_EQ(cells[2 * layer->GetTotalCols() + 3], 17);
  EXPECT_EQ(layer->GetRowPtr(2)[3], 17);
  EXPECT_EQ(layer->GetRowPtr(2), cells + 2 * layer->GetTotalCols());
  layer->GetRowPtr(1)[1] = 5;
  EXPECT_EQ(layer->GetCode(1, 1), 5);
}

TEST(LayerInt32, SetRowEncodesAndTheBorderKeepsMinusTwo) {
  // -999 ends up as -2 like both no-data values, so index 2 counts three outside cells and the
  // single 999 inside. The 7 and -7 share index 3 and differ only in sign.
  auto layer = Load({{9999, -9999, 999}, {-999, 7, -7}});
  EXPECT_EQ(Codes(*layer), (std::vector<std::vector<int>>{
                               {-2, -2, -2, -2, -2}, {-2, -2, -2, 2, -2}, {-2, -2, 3, -3, -2}, {-2, -2, -2, -2, -2}}));
  auto census = layer->GetCensus();
  EXPECT_EQ(census->GetRecord(2).insideCount, 1);
  EXPECT_EQ(census->GetRecord(2).outsideCount, 3);
  EXPECT_EQ(census->GetRecord(3).insideCount, 1);
  EXPECT_EQ(census->GetRecord(3).outsideCount, 1);
  EXPECT_EQ(census->GetTotalCount(), 6u);

  std::vector<int> row(3);
  layer->GetRow(1, row.data());
  // Decoding cannot tell no-data from outside background, since both are stored as -2; 9999
  // therefore comes back as -999.
  EXPECT_EQ(row, (std::vector<int>{-999, -999, 999}));
  layer->GetRow(2, row.data());
  EXPECT_EQ(row, (std::vector<int>{-999, 7, -7}));
  // Raw mode makes GetRow return the stored codes instead of class values.
  layer->SetRawMode(true);
  layer->GetRow(1, row.data());
  EXPECT_EQ(row, (std::vector<int>{-2, -2, 2}));
}

TEST(LayerInt32, SetRowReadsNodataAndBackgroundFromTheDescriptionAtEveryCall) {
  auto layer = Layer(1, 2);
  // The value is changed after the layer was created, so one remembered by the factory would make
  // 5 an ordinary class with code 3.
  layer->GetInfo()->SetNoDataValue(5);
  const int values[] = {5, -5};
  ASSERT_TRUE(layer->SetRow(1, values));
  EXPECT_EQ(layer->GetCode(1, 1), -2);
  EXPECT_EQ(layer->GetCode(1, 2), -2);
}

TEST(LayerInt32, MostNegativeValueAsNodataAndAsACellValue) {
  // INT_MIN has no positive counterpart in 32 bits, so it cannot be compared by magnitude like
  // other values. As no-data it must still be recognised.
  auto layer = Load({{INT_MIN, 4, 999}}, INT_MIN, 999);
  EXPECT_EQ(layer->GetCode(1, 1), -2);
  EXPECT_EQ(layer->GetCode(1, 2), 3);
  EXPECT_TRUE(plxtest::TestLog().Texts(plx::LOG_ERROR).empty());

  auto other = Layer(1, 3);
  const int values[] = {4, INT_MIN, 5};
  EXPECT_FALSE(other->SetRow(1, values));
  EXPECT_EQ(plxtest::TestLog().Texts(plx::LOG_ERROR),
            std::vector<std::wstring>{L"Cell value out of range: -2147483648"});
  // The row is worked through from the left and stops at the bad value. The 4 before it already
  // has its code, but the 5 after it was never entered, so the end index is 4 and not 5.
  EXPECT_EQ(other->GetCode(1, 1), 3);
  EXPECT_EQ(other->GetCensus()->GetEndIndex(), 4u);
}

TEST(LayerInt32, FactoryRefusesNodataEqualToBackground) {
  // No-data and background are compared by magnitude, so 5 and -5 collide: a cell of either sign
  // could mean both.
  EXPECT_EQ(plx::CreateLayerINT32MEM(Info(2, 2, 5, -5)), nullptr);
  EXPECT_EQ(plxtest::TestLog().Texts(plx::LOG_ERROR),
            std::vector<std::wstring>{L"Background value and NO_DATA cannot share the same value (+/-5). Please "
                                      L"fix the input dataset and re-run the analysis"});
  EXPECT_EQ(plx::CreateLayerINT32MEM(nullptr), nullptr);
}

TEST(LayerInt32, FactoryRefusesSizesThatDoNotFit) {
  struct Case {
    int rows, cols;
  };
  // negative counts (a description's unset -1 among them), totals beyond 32
  // bits, and products whose bytes exceed the address space
  for (const Case& c : {Case{-1, 5}, Case{5, -1}, Case{INT_MAX, 4}, Case{4, INT_MAX - 1}}) {
    plxtest::TestLog().Clear();
    EXPECT_EQ(plx::CreateLayerINT32MEM(Info(c.rows, c.cols)), nullptr) << c.rows << "x" << c.cols;
    const auto errors = plxtest::TestLog().Texts(plx::LOG_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix and leaves the rest of the message open.
    EXPECT_EQ(errors[0].rfind(L"Layer size out of range: ", 0), 0u) << errors[0];
  }
  // an empty landscape is a border only
  auto empty = Layer(0, 0);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->GetTotalRows(), 2);
}

TEST(LayerInt32, GeometryIsComputedInSixtyFourBits) {
  // 2^31 cells in all: the old 32-bit product would wrap to a short buffer
  const auto g = plx::MakeLayerGeometry(65534, 32766, 1, 4);
  EXPECT_EQ(g.totalRows, 65536);
  EXPECT_EQ(g.totalCols, 32768);
  EXPECT_EQ(g.cellCount, 2147483648LL);
  // totals that fit 32 bits whose bytes do not fit the address space
  EXPECT_THROW(plx::MakeLayerGeometry(INT_MAX - 2, INT_MAX - 2, 1, 4), plx_exception);
}

TEST(LayerInt32, TransformWithReclassKeepsSignsAndBorder) {
  auto layer = Load({{7, -7, 8}});  // codes 3, -3, 4
  // Index 3 is replaced by 2 and each cell keeps its sign, so 3 becomes 2 and -3 becomes -2. The
  // border's magnitude 2 is not listed and stays.
  auto reclass = plx::CreateReclassBackground({3}, 2);
  layer->Transform(*reclass);
  EXPECT_EQ(Codes(*layer)[1], (std::vector<int>{-2, 2, -2, 4, -2}));

  auto unchanged = Load({{7, -7, 8}});
  auto none = plx::CreateReclassBackground({}, 2);
  unchanged->Transform(*none);
  EXPECT_EQ(Codes(*unchanged)[1], (std::vector<int>{-2, 3, -3, 4, -2}));
  EXPECT_EQ(none->Apply(-3), -3);
}

TEST(LayerInt32, TransformCallsAGeneralTransformerForEveryCell) {
  // Stands for a transformer that is not a reclass; it counts its calls so that the test can see
  // which cells were visited.
  struct AddTen : plx::ITransformerINT32 {
    int calls = 0;
    std::int32_t Apply(std::int32_t code) override {
      ++calls;
      return code + 10;
    }
  } t;
  auto layer = Load({{7, 8}});
  layer->Transform(t);
  // One landscape row of two cells has a total grid of 3 by 4, and the border cells pass through
  // Apply too: their -2 becomes 8.
  EXPECT_EQ(t.calls, 3 * 4);
  EXPECT_EQ(Codes(*layer)[1], (std::vector<int>{8, 13, 14, 8}));
  EXPECT_EQ(layer->GetCensus()->GetEndIndex(), 5u);  // not recounted, not changed
}

TEST(LayerInt32, ReclassMatchesListedMagnitudesOnly) {
  // List entries are compared with the magnitude of a code, and the sign is put back on the
  // result.
  plx::CReclassBackground r({4, 70000, -5}, 2);
  EXPECT_EQ(r.Apply(4), 2);
  EXPECT_EQ(r.Apply(-4), -2);
  EXPECT_EQ(r.Apply(-70000), -2);
  EXPECT_EQ(r.Apply(5), 5);  // a negative list entry never equals a magnitude
  // INT_MIN has no positive magnitude to look up, so it must pass through unchanged.
  EXPECT_EQ(r.Apply(INT_MIN), INT_MIN);
  EXPECT_EQ(r.Apply(3), 3);
}

TEST(LayerInt32, DumpTextWritesClassValues) {
  plxtest::TempDir dir;
  auto layer = Load({{9999, 5}, {6, -5}});
  layer->SetRawMode(true);  // DumpText decodes regardless
  // A name that is not ASCII reaches the file system as UTF-8.
  const std::wstring path = dir.File(L"carte foresti\u00e8re.txt");
  // The four numbers are the first and last row and the first and last column, both ends included.
  // Row 0 is border, so its two cells print as -999, the outside background. The result is dropped
  // before the file is read back.
  layer->DumpText(path, 0, 2, 1, 2).reset();
  EXPECT_EQ(plxtest::ReadText(path), "-999, -999\n-999, 5\n6, -5\n\n");
}

TEST(LayerInt32, CreateCheckMapHasTheTotalSize) {
  auto layer = Layer(2, 3);
  auto map = layer->CreateCheckMap();
  EXPECT_EQ(map->GetWidth(), 5);
  EXPECT_EQ(map->GetHeight(), 4);
  EXPECT_EQ(map->GetRowOffset(), 0);
  EXPECT_EQ(map->GetColOffset(), 0);
  // Test takes the column first, then the row, so this is the last cell of the map.
  EXPECT_FALSE(map->Test(4, 3));
}

// --- sampling -------------------------------------------------------------

namespace {
// A 4 x 4 landscape: classes 1..4 by row, the last column outside (negative).
std::shared_ptr<ILayer_INT32> Source() {
  // Classes 1 to 4 get codes 3 to 6. In the total grid of 6 by 6 the outside cells lie in column
  // 4.
  return Load({{1, 1, 1, -1}, {2, 2, 2, -2}, {3, 3, 3, -3}, {4, 4, 4, -4}});
}
}  // namespace

TEST(LayerInt32, CopyWindowFromCopiesInsideRingAndOutsideCells) {
  auto source = Source();
  // square tile of side 2 with a one-cell ring: 4 x 4 window
  plx::CStencil stencil(1, 0, 2, 1);
  // The window's top left cell lies on source cell (1, 1), so window cell (r, c) reads source cell
  // (r + 1, c + 1).
  stencil.topRow = 1;
  stencil.leftCol = 1;
  stencil.rowTable[0][1] = 1;  // one edge ring cell over the source's class 1
  auto sample = Layer(2, 2);
  // The result is the share of the window's inside cells that do not lie in the landscape. Ring
  // cells take no part in it, and a marked one is stored with a negative sign, here -3.
  const double share = sample->CopyWindowFrom(*source, stencil, false);
  EXPECT_EQ(share, 0.0);
  // source codes: class k has index k + 2
  EXPECT_EQ(Codes(*sample), (std::vector<std::vector<int>>{
                                {-2, -3, -2, -2}, {-2, 4, 4, -2}, {-2, 5, 5, -2}, {-2, -2, -2, -2}}));
  auto census = sample->GetCensus();
  // The sample gets a census of its own with the source's indexes but fresh counts, so sampling
  // leaves the source's counts alone.
  EXPECT_NE(census, source->GetCensus());
  EXPECT_EQ(census->GetEndIndex(), source->GetCensus()->GetEndIndex());
  // Only the sample's 2 by 2 landscape is counted. The ring cell with -3 lies on its border, so
  // index 3 stays at zero.
  EXPECT_EQ(census->GetTotalCount(), 4u);
  EXPECT_EQ(census->GetRecord(4).insideCount, 2);
  EXPECT_EQ(census->GetRecord(5).insideCount, 2);
  EXPECT_EQ(census->GetRecord(3).insideCount + census->GetRecord(3).outsideCount, 0);
  // the source keeps its counts
  EXPECT_EQ(source->GetCensus()->GetTotalCount(), 16u);
}

TEST(LayerInt32, CopyWindowFromWithAndWithoutToleranceOfOutsideCells) {
  auto source = Source();
  // circle of radius 1 without buffer: 3 x 3, plus of 5 inside cells
  plx::CStencil circle(0, 1, 1, 0);
  circle.topRow = 1;
  circle.leftCol = 2;  // the plus's right arm lies on the outside column 4
  {
    auto sample = Layer(1, 1);
    // Without tolerance a single inside cell off the landscape is enough to refuse the window,
    // which is reported as 1.0 whatever the true share is.
    EXPECT_EQ(sample->CopyWindowFrom(*source, circle, false), 1.0);
  }
  {
    auto sample = Layer(1, 1);
    EXPECT_DOUBLE_EQ(sample->CopyWindowFrom(*source, circle, true), 1.0 / 5.0);
    EXPECT_EQ(sample->GetCode(1, 2), -4);  // stored as it is
  }
  // 4 of 16 inside cells outside the landscape
  plx::CStencil tile(1, 0, 4, 0);
  tile.topRow = 1;
  tile.leftCol = 1;
  auto sample = Layer(2, 2);
  // The tile covers the whole landscape, whose last column is outside: 4 of 16 cells.
  EXPECT_DOUBLE_EQ(sample->CopyWindowFrom(*source, tile, true), 0.25);
  // a window without inside cells gives 0/0
  plx::CStencil nothing(1, 0, 4, 0);
  // The value 2 marks a window cell as not inside, so both counts in the share are zero.
  std::fill(nothing.cells.begin(), nothing.cells.end(), 2);
  EXPECT_TRUE(std::isnan(sample->CopyWindowFrom(*source, nothing, true)));
}

TEST(LayerInt32, CopyWindowFromReadsPositionsPastTheSourceAsOutsideCells) {
  auto source = Source();  // total grid 6 x 6
  plx::CStencil tile(1, 0, 3, 0);
  // the tile hangs over the bottom right corner of the total grid
  tile.topRow = 4;
  tile.leftCol = 3;
  auto sample = Layer(1, 1);  // total 3 x 3
  EXPECT_EQ(sample->CopyWindowFrom(*source, tile, false), 1.0);
  // Of the nine cells only source cell (4, 3) is in the landscape. Its neighbour holds -6, and the
  // rest are border or lie past the grid and read as -2.
  EXPECT_DOUBLE_EQ(sample->CopyWindowFrom(*source, tile, true), 8.0 / 9.0);
  EXPECT_EQ(Codes(*sample), (std::vector<std::vector<int>>{{6, -6, -2}, {-2, -2, -2}, {-2, -2, -2}}));
  // far away and before the grid
  tile.topRow = -100;
  tile.leftCol = 1000000;
  EXPECT_DOUBLE_EQ(sample->CopyWindowFrom(*source, tile, true), 1.0);
  // A window wholly off the source still writes the sample, with -2 throughout, and its share is
  // 1.0.
  EXPECT_EQ(Codes(*sample), std::vector<std::vector<int>>(3, std::vector<int>(3, -2)));
}

TEST(LayerInt32, CopyWindowFromCutsAWindowLargerThanTheSampleLayer) {
  auto source = Source();
  plx::CStencil tile(1, 0, 6, 0);  // 6 x 6 window
  auto sample = Layer(1, 1);      // 3 x 3 total grid
  // Only the part that fits the sample is read and counted. Its 3 by 3 cells start at the source's
  // corner, where row 0 and column 0 are border, so 5 of 9 are outside.
  EXPECT_DOUBLE_EQ(sample->CopyWindowFrom(*source, tile, true), 5.0 / 9.0);
  EXPECT_EQ(sample->GetCode(1, 1), 3);
}

TEST(LayerInt32, CopyWindowFromClearsWhatASmallerWindowLeavesUncovered) {
  auto source = Source();  // class k has index k + 2; column 4 outside
  auto sample = Layer(3, 3);  // total grid 5 x 5
  plx::CStencil big(1, 0, 5, 0);
  big.topRow = 1;
  big.leftCol = 1;
  sample->CopyWindowFrom(*source, big, true);
  ASSERT_EQ(sample->GetCode(3, 1), 6);  // the first sample reached landscape row 3
  // A 3 x 3 window over the same corner: the earlier sample's cells in row 3
  // and column 3 must neither stay nor be counted.
  plx::CStencil small(1, 0, 3, 0);
  small.topRow = 1;
  small.leftCol = 1;
  EXPECT_EQ(sample->CopyWindowFrom(*source, small, false), 0.0);
  EXPECT_EQ(Codes(*sample), (std::vector<std::vector<int>>{{3, 3, 3, -2, -2},
                                                           {4, 4, 4, -2, -2},
                                                           {5, 5, 5, -2, -2},
                                                           {-2, -2, -2, -2, -2},
                                                           {-2, -2, -2, -2, -2}}));
  auto census = sample->GetCensus();
  // The count spans the sample's whole landscape, not just the window: four copied cells plus the
  // five in row 3 and column 3 that were reset to -2.
  EXPECT_EQ(census->GetTotalCount(), 9u);  // the 3 x 3 landscape
  EXPECT_EQ(census->GetRecord(4).insideCount, 2);
  EXPECT_EQ(census->GetRecord(5).insideCount, 2);
  EXPECT_EQ(census->GetRecord(2).outsideCount, 5);
  EXPECT_EQ(census->GetRecord(6).insideCount + census->GetRecord(6).outsideCount, 0);
}

TEST(LayerInt32, CopyWindowFromALayerWithoutCensusIsRefused) {
  auto pid = plx::CreateLayerPIDMEM(Info(2, 2));
  plx::CStencil tile(1, 0, 4, 0);
  auto sample = Layer(2, 2);
  // The sample takes its indexes from the source's census. Without one the call logs an error,
  // returns the same 1.0 as a refused window and leaves the sample as it was.
  EXPECT_EQ(sample->CopyWindowFrom(*pid, tile, true), 1.0);
  EXPECT_EQ(plxtest::TestLog().Texts(plx::LOG_ERROR).size(), 1u);
  EXPECT_EQ(Codes(*sample), std::vector<std::vector<int>>(4, std::vector<int>(4, -2)));
}

TEST(LayerInt32, ApplyMaskCountsMaskedCellsAndOptionallyClearsTheOthers) {
  for (bool clear : {false, true}) {
    auto layer = Load({{5, 5, 6}, {6, -6, 5}});  // codes 3 = 5, 4 = 6
    // The map is 3 wide and 1 high, and its offsets place it at row 1, column 1. Set takes column,
    // then row, relative to that place, so the calls below mark cells (1, 1) and (1, 3).
    plx::CCheckMap mask(3, 1, 1, 1);             // covers landscape row 1 only
    mask.Set(0, 0);
    mask.Set(2, 0);
    layer->ApplyMask(mask, clear);
    auto census = layer->GetCensus();
    // kept: (1,1)=3 and (1,3)=4 in the grid, and all of row 2 (outside the grid)
    EXPECT_EQ(census->GetTotalCount(), 5u) << clear;
    EXPECT_EQ(census->GetRecord(3).insideCount, 2) << clear;
    EXPECT_EQ(census->GetRecord(4).insideCount, 2) << clear;
    EXPECT_EQ(census->GetRecord(4).outsideCount, 1) << clear;
    // The unmarked cell leaves the counts in both cases; the flag only decides whether its code is
    // also overwritten with -2.
    EXPECT_EQ(layer->GetCode(1, 2), clear ? -2 : 3);
    EXPECT_EQ(layer->GetCode(2, 2), -4);
  }
}
