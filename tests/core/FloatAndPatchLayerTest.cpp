/*
 * Checks the in-memory float and int grid layers through their public calls. The helpers describe
 * a grid by its interior rows and columns, and the layer built from that info adds a one-cell
 * border on every side, so interior cells start at index 1. New layers hold the negated background
 * value, which makes untouched cells easy to tell from written ones. The tests then write single
 * cells or rows and read them back directly or through a text dump.
 */
#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "core/CCheckMap.h"
#include "core/CLayer_FLT32MEM.h"
#include "core/CLayer_INFO.h"
#include "core/CLayer_PIDMEM.h"
#include "core/CStencil.h"
#include "core/io/RasterTestUtil.h"
#include "core/plx_exception.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"

namespace {

// The background is passed as a positive number; the layer stores its negative, so 999 reads back
// as -999.
std::shared_ptr<plx::ILayer_INFO<float>> FloatInfo(int rows, int cols, float background = 999.0f) {
  auto info = std::make_shared<plx::CLayer_INFO<float>>(L"IDF_TEST", L"Test grid", L"built-in");
  info->SetRowCount(rows);
  info->SetColCount(cols);
  info->SetCellSize(30.0);
  info->SetBackgroundValue(background);
  return info;
}

std::shared_ptr<plx::ILayer_INFO<int>> IntInfo(int rows, int cols, int nodata, int background) {
  auto info = plx::CreateLayerInfoINT32(L"IDF_TEST", L"Test grid");
  info->SetRowCount(rows);
  info->SetColCount(cols);
  info->SetNoDataValue(nodata);
  info->SetBackgroundValue(background);
  return info;
}

}  // namespace

TEST(FloatLayer, StartsAtTheNegatedBackgroundEverywhere) {
  auto layer = plx::CreateLayerFLT32MEM(FloatInfo(2, 3));
  EXPECT_EQ(layer->GetDataType(), 2);
  EXPECT_EQ(layer->IsValid(), 1);
  EXPECT_EQ(layer->GetCellSize(), 30.0);
  ASSERT_EQ(layer->GetTotalRows(), 4);
  ASSERT_EQ(layer->GetTotalCols(), 5);
  EXPECT_EQ(layer->GetEndRow(), 3);
  EXPECT_EQ(layer->GetEndCol(), 4);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c) EXPECT_EQ(layer->Get(r, c), -999.0f);
  // A 2 by 3 grid is padded to 4 by 5, so (3, 4) is the last border corner and column 5 is the
  // first one outside.
  EXPECT_TRUE(layer->InBounds(3, 4));
  EXPECT_FALSE(layer->InBounds(3, 5));
  EXPECT_FALSE(layer->InBounds(-1, 0));
}

TEST(FloatLayer, SetRowTruncatesSetDoesNot) {
  auto layer = plx::CreateLayerFLT32MEM(FloatInfo(1, 3));
  const float in[] = {2.7f, -2.7f, 0.4f};
  ASSERT_TRUE(layer->SetRow(1, in));
  EXPECT_EQ(layer->Get(1, 1), 2.0f);
  EXPECT_EQ(layer->Get(1, 2), -2.0f);
  EXPECT_EQ(layer->Get(1, 3), 0.0f);
  EXPECT_EQ(layer->Get(1, 0), -999.0f);  // border untouched
  // Reading 2.7 back through GetRow shows that the fraction is lost in SetRow, not in storage or
  // reading.
  layer->Set(1, 2, 2.7f);
  float out[3];
  layer->GetRow(1, out);
  EXPECT_EQ(out[0], 2.0f);
  EXPECT_EQ(out[1], 2.7f);
  EXPECT_EQ(out[2], 0.0f);
  *layer->GetCellPtr(1, 3) = 8.5f;
  EXPECT_EQ(layer->Get(1, 3), 8.5f);
  // Rows lie one after another with their borders, so the stride is 5 for 3 interior columns.
  EXPECT_EQ(layer->GetCellPtr(2, 0), layer->GetCellPtr(1, 0) + layer->GetTotalCols());
}

TEST(FloatLayer, FillAndFillBackgroundCoverTheBorder) {
  auto layer = plx::CreateLayerFLT32MEM(FloatInfo(2, 2));
  layer->Fill(1.5f);
  EXPECT_EQ(layer->Get(0, 0), 1.5f);
  EXPECT_EQ(layer->Get(3, 3), 1.5f);
  // The info is changed after the layer was built, so FillBackground must read the current value.
  layer->GetInfo()->SetBackgroundValue(5.0f);
  layer->FillBackground();
  EXPECT_EQ(layer->Get(0, 3), -5.0f);
  EXPECT_EQ(layer->Get(2, 2), -5.0f);
}

TEST(FloatLayer, DumpTextWritesWholeNumbers) {
  plxtest::TempDir dir;
  auto layer = plx::CreateLayerFLT32MEM(FloatInfo(1, 2));
  layer->Set(1, 1, 2.7f);
  layer->Set(1, 2, -3.9f);
  // The bounds are first row, last row, first column, last column, inclusive; column 0 brings in
  // the border's -999.
  layer->DumpText(dir.File(L"f\u00e9.txt"), 1, 1, 0, 2).reset();
  EXPECT_EQ(plxtest::ReadText(dir.File(L"f\u00e9.txt")), "-999, 2, -3\n\n");
}

TEST(FloatLayer, SizesThatDoNotFitAreRefused) {
  // With the border added, -1 rows would still total 1, so a check of the padded size alone would
  // miss it.
  EXPECT_THROW(plx::CreateLayerFLT32MEM(FloatInfo(-1, 3)), plx_exception);
  EXPECT_EQ(plxtest::TestLog().Texts(plx::LOG_ERROR).size(), 1u);
  auto map = plx::CreateLayerFLT32MEM(FloatInfo(2, 3))->CreateCheckMap();
  EXPECT_EQ(map->GetWidth(), 5);
  EXPECT_EQ(map->GetHeight(), 4);
}

TEST(PatchLayer, StartsAtTheNegatedBackgroundAndStoresZeroAsNodata) {
  auto layer = plx::CreateLayerPIDMEM(IntInfo(2, 2, 9999, 999));
  EXPECT_EQ(layer->GetDataType(), 1);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(layer->GetCode(r, c), -999);
  // SetCode turns 0 into the nodata value, unlike SetRow, which keeps it.
  layer->SetCode(1, 1, 0);
  layer->SetCode(1, 2, 12);
  EXPECT_EQ(layer->GetCode(1, 1), 9999);
  EXPECT_EQ(layer->GetCode(1, 2), 12);
  EXPECT_EQ(layer->GetRowPtr(1)[2], 12);
  EXPECT_FALSE(layer->InBounds(4, 0));
}

TEST(PatchLayer, RowsAreStoredUnchanged) {
  auto layer = plx::CreateLayerPIDMEM(IntInfo(1, 3, 5, 5));  // no census: equal values are fine
  // 0 would expose a nodata substitution, and INT_MIN a negation, since its positive does not fit
  // in an int.
  const int in[] = {0, -7, INT_MIN};
  ASSERT_TRUE(layer->SetRow(1, in));
  int out[3];
  layer->GetRow(1, out);
  EXPECT_EQ(std::vector<int>(out, out + 3), std::vector<int>(in, in + 3));
  EXPECT_EQ(layer->GetCode(1, 0), -5);
}

TEST(PatchLayer, CensusMaskSwapAndCopyAreInert) {
  auto layer = plx::CreateLayerPIDMEM(IntInfo(2, 2, 9999, 999));
  layer->SetCode(1, 1, 4);
  EXPECT_EQ(layer->GetCensus(), nullptr);
  EXPECT_EQ(layer->Duplicate(), nullptr);
  EXPECT_FALSE(layer->SwapOut());
  EXPECT_FALSE(layer->SwapIn());
  EXPECT_FALSE(layer->RemoveSwapFile());
  plx::CCheckMap mask(4, 4, 0, 0);
  layer->ApplyMask(mask, true);
  // The source's cells hold -1, so a copy that did happen would show at (1, 2), which must stay
  // -999.
  auto source = plx::CreateLayerPIDMEM(IntInfo(2, 2, 9999, 1));
  plx::CStencil tile(1, 0, 4, 0);
  EXPECT_EQ(layer->CopyWindowFrom(*source, tile, false), 0.0);
  EXPECT_EQ(layer->GetCode(1, 1), 4);
  EXPECT_EQ(layer->GetCode(1, 2), -999);
}

TEST(PatchLayer, TransformAndDumpText) {
  plxtest::TempDir dir;
  auto layer = plx::CreateLayerPIDMEM(IntInfo(1, 2, 9999, 999));
  layer->SetCode(1, 1, 3);
  struct Double : plx::ITransformerINT32 {
    std::int32_t Apply(std::int32_t v) override { return v * 2; }
  } twice;
  layer->Transform(twice);
  // The transform reaches the border too: -999 doubled is -1998.
  EXPECT_EQ(layer->GetCode(0, 0), -1998);
  EXPECT_EQ(layer->GetCode(1, 1), 6);
  // Row 2 is the bottom border of this one-row grid.
  layer->DumpText(dir.File(L"p\u00e9.txt"), 1, 2, 1, 2).reset();
  EXPECT_EQ(plxtest::ReadText(dir.File(L"p\u00e9.txt")), "6, -1998\n-1998, -1998\n\n");
}
