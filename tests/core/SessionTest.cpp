// The session: its five faces, texts, palettes, engine factory and the
// batch-line conversion of all ten drivers.

#include <limits>

#include <gtest/gtest.h>

#include "analysis/engines/IPLX_Engine.h"
#include "core/CBatchEntry.h"
#include "core/CLayer_INFO.h"
#include "core/CLayer_INT32MEM.h"
#include "core/CSession.h"
#include "core/Format.h"
#include "core/IInputPallette.h"
#include "core/io/RasterTestUtil.h"
#include "support/RecordingLog.h"

namespace {

using plxtest::TestLog;

TEST(SessionTest, AnswersEveryInterfaceItself) {
  plxtest::SessionScope scope;
  plx::ISession& s = *scope.session;
  EXPECT_EQ(scope.ui, s.GetUI());
  EXPECT_EQ(static_cast<plx::IActiveModel*>(scope.session.get()), &s.GetActiveModel());
  EXPECT_EQ(static_cast<plx::IIO_Services*>(scope.session.get()), &s.GetIOServices());
  EXPECT_NE(scope.io.get(), &s.GetIOServices());
  EXPECT_EQ(static_cast<plx::IBatchLiner*>(scope.session.get()), &s.GetBatchLiner());
  EXPECT_EQ(static_cast<plx::IEngineFactory*>(scope.session.get()), &s.GetEngineFactory());
  EXPECT_FALSE(s.GetActiveModel().GetModel());
  s.SetRunCounter(5);
  EXPECT_EQ(5, scope.session->GetRunCounter());
}

TEST(SessionTest, Texts) {
  plxtest::SessionScope scope;
  scope.session->SetText(7, L"first");
  scope.session->SetText(7, L"second");
  EXPECT_EQ(L"second", scope.session->GetText(7));
  EXPECT_EQ(L"", scope.session->GetText(8));
}

TEST(SessionTest, PalettesComeFromTheSessionsOwnRegistry) {
  plxtest::SessionScope scope;
  auto p = scope.session->GetIOServices().GetInputPalletteINT32();
  EXPECT_EQ(p, scope.session->GetInputPalletteINT32());
  EXPECT_NE(p, scope.io->GetInputPalletteINT32());
  ASSERT_EQ(10, p->Count());
  for (std::int32_t n = 0; n < 10; ++n) EXPECT_EQ(scope.session->GetRegistry()->GetByIndex(n), p->GetItem(n)->driver);
  EXPECT_EQ(10, scope.session->GetInputPalletteFLT32()->Count());
}

TEST(SessionTest, NoEngineWithoutAnActiveModel) {
  plxtest::SessionScope scope;
  EXPECT_FALSE(scope.session->GetEngineBuilders().empty());
  EXPECT_FALSE(scope.session->GetEngineFactory().CreateEngine());
}

TEST(SessionTest, LayersAreCreatedByTheSessionAndLoadedByTheDiskServices) {
  plxtest::SessionScope scope;
  plxtest::TempDir dir;
  plxtest::WriteText(dir.File(L"a.asc"), "1 2 3 4");
  auto info = plx::CreateLayerInfoINT32(L"460A5C48-CE0B-4ead-B3B9-BA4FFD118AC2", L"");
  info->SetNameExternal(dir.File(L"a.asc").c_str());
  info->SetRowCount(2);
  info->SetColCount(2);
  info->SetCellSize(1);
  auto made = scope.session->GetIOServices().CreateLayerINT32(info);
  ASSERT_TRUE(made);
  EXPECT_EQ(4, made->GetTotalRows());
  auto loaded = scope.session->GetIOServices().LoadLayer(info);
  ASSERT_TRUE(loaded);
  EXPECT_EQ((std::vector<std::vector<std::int32_t>>{{1, 2}, {3, 4}}), plxtest::Rows(*loaded));
}

class BatchLineTest : public ::testing::Test {
 protected:
  std::shared_ptr<plx::ILayer_INFO<int>> FromLine(const std::wstring& line) {
    const plx::CBatchEntry entry(line.c_str());
    EXPECT_TRUE(entry.valid) << NarrowString(line);
    return scope.session->LayerInfoFromLine(entry);
  }
  plxtest::SessionScope scope;
  plxtest::TempDir dir;
};

TEST_F(BatchLineTest, LinesOfAllTenDrivers) {
  auto reg = scope.session->GetRegistry();
  for (std::int32_t d = 0; d < 10; ++d) {
    auto drv = reg->GetByIndex(d);
    SCOPED_TRACE(drv->GetName());
    const bool gdal = d >= 4;
    // A GDAL driver reads a file of its own format, whose band declares the
    // nodata value 5 (PCRaster keeps its own missing value).
    const std::wstring path = dir.File(L"in") + (gdal ? drv->GetExtension() : L".raw");
    auto info = drv->NewLayerInfoINT32();
    info->SetNameExternal(path.c_str());
    info->SetBackgroundValue(999);
    if (gdal) {
      plxtest::MakeRaster("nodata5", path);
      drv->ReadAttributes(info);
    } else {
      info->SetCellSize(30);
      info->SetRowCount(100);
      info->SetColCount(120);
      info->SetNoDataValue(9999);
    }
    const std::wstring line = scope.session->GetBatchLiner().LineFromLayerInfo(info);
    const std::wstring fields = gdal ? L"x, 999, x, x, 1, x, " : L"30.0000, 999, 100, 120, 1, 9999, ";
    EXPECT_EQ(path + L", " + fields + drv->GetFormatId(), line);

    auto back = FromLine(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(drv->GetGUID(), back->GetDriverId());
    EXPECT_EQ(path, back->GetNameExternal());
    EXPECT_EQ(999, back->GetBackgroundValue());
    EXPECT_EQ(1, back->GetBand());
    EXPECT_TRUE(back->GetAllowClassZero());
    // GDAL drivers take size, cell size and nodata from the dataset.
    EXPECT_EQ(gdal ? 3 : 100, back->GetRowCount());
    EXPECT_EQ(gdal ? 4 : 120, back->GetColCount());
    EXPECT_EQ(30.0, back->GetCellSize());
    const std::int32_t declared = d == 8 ? -2147483647 : 5;
    EXPECT_EQ(gdal ? declared : 9999, back->GetNoDataValue());
  }
}

// A batch line's nodata number is what the user asked for, whatever the band
// declares (one log line names both; a value of the same magnitude is the
// same nodata value to the census and says nothing); "x" takes the band's,
// or the driver's default where the band declares none. Written back, a
// description holds "x" exactly where "x" reads back as its value.
TEST_F(BatchLineTest, ANodataNumberInTheLineIsUsed) {
  plxtest::MakeRaster("nodata5", dir.File(L"tagged.tif"));
  plxtest::MakeRaster("ref", dir.File(L"untagged.tif"));
  const std::wstring tagged = dir.File(L"tagged.tif"), untagged = dir.File(L"untagged.tif");
  const struct {
    std::wstring path;
    const wchar_t* field;
    std::int32_t nodata;
    const wchar_t* written;
    bool logged;
  } cases[] = {
      {tagged, L"x", 5, L"x", false},          {tagged, L"255", 255, L"255", true},
      {tagged, L"-5", 5, L"x", false},         {tagged, L"0", 0, L"0", true},
      {untagged, L"x", 9999, L"x", false},     {untagged, L"255", 255, L"255", false},
      {untagged, L"9999", 9999, L"x", false},  {untagged, L"0", 0, L"0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(NarrowString(c.path + L" with nodata " + c.field));
    TestLog().Clear();
    auto info = FromLine(c.path + L", x, 999, x, x, 1, " + c.field + L", IDF_GeoTIFF");
    ASSERT_TRUE(info);
    EXPECT_EQ(c.nodata, info->GetNoDataValue());
    const std::vector<std::wstring> expected =
        c.logged ? std::vector<std::wstring>{plx::FormatText(L"The nodata value %d of the batch line is used for %s, "
                                                             L"in place of the value 5 its band declares.",
                                                             c.nodata, c.path)}
                 : std::vector<std::wstring>{};
    EXPECT_EQ(expected, TestLog().Texts(3));
    EXPECT_TRUE(TestLog().Texts(2).empty());
    EXPECT_EQ(c.path + L", x, 999, x, x, 1, " + c.written + L", IDF_GeoTIFF",
              scope.session->LineFromLayerInfo(info));
  }
}

// A background value written with a minus sign is taken without it (the
// convention of batch lines), and so is a nodata number that is not the
// file's own (a text grid declares none); when the map holds the class that
// so becomes background or nodata, one line names it with its cells. Class -11 (cells outside the landscape)
// is what the minus sign could have meant. The GeoTIFF holds 0 to 11 and
// declares no nodata value.
TEST_F(BatchLineTest, ASignTheLineLosesIsNamedWhereItsClassOccurs) {
  const std::wstring map = dir.File(L"map.asc");
  plxtest::WriteText(map, "1 1 2 2\n11 3 -11 2\n-9999 -9999 1 1\n");
  const std::wstring tif = dir.File(L"map.tif");
  plxtest::MakeRaster("ref", tif);
  const std::wstring lead = map + L", 10, ";
  const struct {
    std::wstring line;
    std::vector<std::wstring> logged;
  } cases[] = {
      {lead + L"-11, 3, 4, 1, 9999, IDF_ASCII",
       {L"The background value -11 of the batch line for " + map +
        L" is taken as 11 (a batch line's values lose their sign): class 11 is background in the "
        L"map (cells: 1)."}},
      {lead + L"-12, 3, 4, 1, 9999, IDF_ASCII", {}},
      {lead + L"999, 3, 4, 1, -9999, IDF_ASCII", {}},
      {lead + L"999, 3, 4, 1, -2, IDF_ASCII",
       {L"The nodata value -2 of the batch line for " + map +
        L" is taken as 2 (a batch line's values lose their sign): class 2 is nodata in the map (cells: 3)."}},
      {lead + L"-1, 3, 4, 1, -2, IDF_ASCII",
       {L"The background value -1 of the batch line for " + map +
            L" is taken as 1 (a batch line's values lose their sign): class 1 is background in the map (cells: 4).",
        L"The nodata value -2 of the batch line for " + map +
            L" is taken as 2 (a batch line's values lose their sign): class 2 is nodata in the map (cells: 3)."}},
      {tif + L", x, 999, x, x, 1, -2, IDF_GeoTIFF",
       {L"The nodata value -2 of the batch line for " + tif +
        L" is taken as 2 (a batch line's values lose their sign): class 2 is nodata in the map (cells: 1)."}},
      {tif + L", x, -1, x, x, 1, -12, IDF_GeoTIFF",
       {L"The background value -1 of the batch line for " + tif +
        L" is taken as 1 (a batch line's values lose their sign): class 1 is background in the map (cells: 1)."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(NarrowString(c.line));
    TestLog().Clear();
    ASSERT_TRUE(FromLine(c.line));
    EXPECT_EQ(c.logged, TestLog().Texts(3));
    EXPECT_TRUE(TestLog().Texts(2).empty());
  }
}

// A nodata value keeps its sign where the file declares it: "x", or the
// band's own number with its sign, gives the band's -5, which leaves class 5
// a class (the layer keeps its one cell). A number that is not the band's
// is the user's, as always, named beside the band's; a negative one that the
// file does not declare loses its sign (the rule batch lines always had,
// with its warning), in a GeoTIFF without a nodata tag and in a text grid,
// which declares none, alike.
TEST_F(BatchLineTest, ANegativeNodataKeepsItsSignWhereTheFileDeclaresIt) {
  const std::wstring minus5 = dir.File(L"minus5.tif"), plus5 = dir.File(L"plus5.tif"), none = dir.File(L"none.tif");
  plxtest::MakeRaster("nodata_minus5", minus5);
  plxtest::MakeRaster("nodata5", plus5);
  plxtest::MakeRaster("ref", none);
  const std::wstring text = dir.File(L"grid.asc");
  plxtest::WriteText(text, "0 1 2 3\n4 5 6 7\n8 9 10 11\n");
  const std::wstring gdal = L", x, 999, x, x, 1, ";
  const struct {
    std::wstring line;
    std::int32_t nodata;
    std::wstring written;  // the line written back
    std::int64_t classFiveCells;
    std::vector<std::wstring> logged;
  } cases[] = {
      {minus5 + gdal + L"x, IDF_GeoTIFF", -5, minus5 + gdal + L"x, IDF_GeoTIFF", 1, {}},
      {minus5 + gdal + L"-5, IDF_GeoTIFF", -5, minus5 + gdal + L"x, IDF_GeoTIFF", 1, {}},
      {minus5 + gdal + L"5, IDF_GeoTIFF", 5, minus5 + gdal + L"5, IDF_GeoTIFF", 0,
       {L"The nodata value 5 of the batch line is used for " + minus5 +
        L", in place of the value -5 its band declares."}},
      {plus5 + gdal + L"-5, IDF_GeoTIFF", 5, plus5 + gdal + L"x, IDF_GeoTIFF", 0, {}},
      {none + gdal + L"-5, IDF_GeoTIFF", 5, none + gdal + L"5, IDF_GeoTIFF", 0,
       {L"The nodata value -5 of the batch line for " + none +
        L" is taken as 5 (a batch line's values lose their sign): class 5 is nodata in the map (cells: 1)."}},
      {text + L", 30, 999, 3, 4, 1, -5, IDF_ASCII", 5, text + L", 30.0000, 999, 3, 4, 1, 5, IDF_ASCII", 0,
       {L"The nodata value -5 of the batch line for " + text +
        L" is taken as 5 (a batch line's values lose their sign): class 5 is nodata in the map (cells: 1)."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(NarrowString(c.line));
    TestLog().Clear();
    auto info = FromLine(c.line);
    ASSERT_TRUE(info);
    EXPECT_EQ(c.nodata, info->GetNoDataValue());
    EXPECT_EQ(c.logged, TestLog().Texts(3));
    EXPECT_EQ(c.written, scope.session->LineFromLayerInfo(info));
    auto layer = scope.session->GetIOServices().LoadLayer(info);
    ASSERT_TRUE(layer);
    auto census = layer->GetCensus();
    const std::int32_t five = census->IndexOf(5);
    EXPECT_EQ(c.classFiveCells, five > 2 ? census->GetRecord(five).insideCount : 0);
    EXPECT_TRUE(TestLog().Texts(2).empty());
  }
}

// A grid setting takes a whole batch line, or the path of a grid whose file
// gives its cell size, rows and columns: described as its line with "x" in
// those fields and the nodata field would describe it, the format being that
// of the extension, in any case. A text or raw grid cannot be named by its
// path (its line gives its size), nor can a file of no registered format.
TEST_F(BatchLineTest, AGridSettingTakesALineOrThePathOfAGridThatDescribesItself) {
  const std::wstring tif = dir.File(L"grid.TIF"), img = dir.File(L"grid.img");
  plxtest::MakeRaster("nodata5", tif);
  plxtest::MakeRaster("nodata5", img);
  const std::wstring asc = dir.File(L"grid.asc");
  plxtest::WriteText(asc, "1 2 3 4\n5 6 7 8\n9 10 11 12\n");
  const struct {
    std::wstring text;
    std::wstring line;  // the line that describes the grid alike; empty: none
  } cases[] = {
      {tif, tif + L", x, 999, x, x, 1, x, IDF_GeoTIFF"},
      {L"  " + img + L" ", img + L", x, 999, x, x, 1, x, IDF_EIMG"},
      {tif + L", x, 7, x, x, 1, 3, IDF_GeoTIFF", tif + L", x, 7, x, x, 1, 3, IDF_GeoTIFF"},
      {asc + L", 10, 999, 3, 4, 1, 9999, IDF_ASCII", asc + L", 10, 999, 3, 4, 1, 9999, IDF_ASCII"},
      {asc, L""},
      {dir.File(L"grid.png"), L""},
      {L"no line", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(NarrowString(c.text));
    TestLog().Clear();
    const auto described = scope.session->GetBatchLiner().LayerInfoFromSetting(c.text);
    ASSERT_EQ(!c.line.empty(), described != nullptr);
    if (!described) continue;
    EXPECT_EQ(scope.session->LineFromLayerInfo(FromLine(c.line)), scope.session->LineFromLayerInfo(described));
    EXPECT_EQ(FromLine(c.line)->GetNoDataValue(), described->GetNoDataValue());
    EXPECT_EQ(3, described->GetRowCount());
    EXPECT_TRUE(TestLog().Texts(2).empty());
  }
}

TEST_F(BatchLineTest, NumbersAreWrittenPlainly) {
  auto info = scope.session->GetRegistry()->GetByIndex(0)->NewLayerInfoINT32();
  info->SetNameExternal(L"/d/a.asc");
  info->SetCellSize(25.5);
  info->SetBackgroundValue(-999);
  info->SetRowCount(10);
  info->SetColCount(20000);
  info->SetNoDataValue(-9999);
  EXPECT_EQ(L"/d/a.asc, 25.5000, -999, 10, 20000, 1, -9999, IDF_ASCII", scope.session->LineFromLayerInfo(info));
  auto back = FromLine(scope.session->LineFromLayerInfo(info));
  EXPECT_EQ(999, back->GetBackgroundValue());
  EXPECT_EQ(9999, back->GetNoDataValue());  // a text grid declares none: the line's magnitude
  info->SetDriverId(L"");
  EXPECT_EQ(L"", scope.session->LineFromLayerInfo(info));
}

// The most negative integer is a common nodata value: a line written for it
// must read back into the same description instead of being dropped.
TEST_F(BatchLineTest, MostNegativeNodataSurvivesTheLine) {
  auto info = scope.session->GetRegistry()->GetByIndex(0)->NewLayerInfoINT32();
  info->SetNameExternal(L"/d/a.asc");
  info->SetCellSize(10);
  info->SetRowCount(1);
  info->SetColCount(3);
  info->SetNoDataValue(std::numeric_limits<std::int32_t>::min());
  const std::wstring line = scope.session->LineFromLayerInfo(info);
  EXPECT_EQ(L"/d/a.asc, 10.0000, 999, 1, 3, 1, -2147483648, IDF_ASCII", line);
  auto back = FromLine(line);
  ASSERT_TRUE(back);
  EXPECT_EQ(std::numeric_limits<std::int32_t>::min(), back->GetNoDataValue());
  auto layer = plx::CreateLayerINT32MEM(back);
  ASSERT_TRUE(layer);
  const std::int32_t row[] = {std::numeric_limits<std::int32_t>::min(), 7, 999};
  ASSERT_TRUE(layer->SetRow(1, row));
  EXPECT_EQ(-2, layer->GetCode(1, 1));
  EXPECT_EQ(3, layer->GetCode(1, 2));
  EXPECT_EQ(2, layer->GetCode(1, 3));
}

TEST_F(BatchLineTest, FormatIdsMatchExactly) {
  EXPECT_FALSE(FromLine(L"/d/a.asc, 30, 999, 10, 10, 1, 9999, idf_ascii"));
  EXPECT_FALSE(FromLine(L"/d/a.asc, 30, 999, 10, 10, 1, 9999, IDF_GDAL"));
  EXPECT_TRUE(TestLog().Records().empty());
}

TEST_F(BatchLineTest, ShortLinesKeepTheDriverDefaults) {
  auto ascii = FromLine(L"/d/a.asc, 30, 999, 10, 10, 1, IDF_ASCII");
  EXPECT_EQ(9999, ascii->GetNoDataValue());
  auto raw8 = FromLine(L"/d/a.raw, 30, 98, 10, 10, IDF_8BIT");
  EXPECT_EQ(127, raw8->GetNoDataValue());
  EXPECT_EQ(98, raw8->GetBackgroundValue());
  auto band = FromLine(L"/d/a.raw, 30, 98, 10, 10, 3, 0, IDF_16BIT");
  EXPECT_EQ(3, band->GetBand());
  EXPECT_EQ(0, band->GetNoDataValue());  // an own driver takes the 0 as written
}

// An "x" nodata of a GDAL raster without a nodata tag must not make class 0 nodata.
TEST_F(BatchLineTest, GdalNodataXKeepsClassZero) {
  plxtest::MakeRaster("ref", dir.File(L"ref.tif"));
  auto info = FromLine(dir.File(L"ref.tif") + L", x, 999, x, x, 1, x, IDF_GeoTIFF");
  ASSERT_TRUE(info);
  EXPECT_EQ(9999, info->GetNoDataValue());
  auto layer = scope.session->LoadLayer(info);
  ASSERT_TRUE(layer);
  EXPECT_EQ(0, plxtest::Rows(*layer)[0][0]);
  // A nodata written for a GDAL raster is kept unless the dataset has its own.
  auto given = FromLine(dir.File(L"ref.tif") + L", x, 999, x, x, 1, 7, IDF_GeoTIFF");
  EXPECT_EQ(7, given->GetNoDataValue());
  // So is a nodata of 0 written out: class-0 cells are then nodata, read as
  // the negated background.
  auto zero = FromLine(dir.File(L"ref.tif") + L", x, 999, x, x, 1, 0, IDF_GeoTIFF");
  ASSERT_TRUE(zero);
  EXPECT_EQ(0, zero->GetNoDataValue());
  auto zeroLayer = scope.session->LoadLayer(zero);
  ASSERT_TRUE(zeroLayer);
  EXPECT_EQ((std::vector<std::int32_t>{-999, 1, 2, 3}), plxtest::Rows(*zeroLayer)[0]);
}

TEST_F(BatchLineTest, AnUnreadableDatasetStillGivesADescription) {
  auto info = FromLine(dir.File(L"gone.tif") + L", x, 999, x, x, 1, x, IDF_GeoTIFF");
  ASSERT_TRUE(info);
  EXPECT_EQ(0, info->GetRowCount());
  EXPECT_EQ(1u, TestLog().Texts(2).size());  // GDAL's open error
}

}  // namespace
