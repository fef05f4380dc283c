// The GDAL drivers: attributes, loading and writing, checked against what GDAL
// in Python reads and writes on its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include <cpl_string.h>
#include <gdal_frmts.h>
#include <gdal_priv.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "core/CCheckPointHistory.h"
#include "core/FilePath.h"
#include "core/Format.h"
#include "core/TextUtil.h"
#include "core/io/CIODrv_GDAL.h"
#include "core/IIODrv_Registry.h"
#include "core/io/RasterTestUtil.h"
#include "support/FolderNames.h"
#include "support/FileBytes.h"
#include "support/SystemCallHooks.h"
#include "support/RecordingLog.h"
#include "support/StepKill.h"

namespace {

using plxtest::TestLog;
using Rows = std::vector<std::vector<std::int32_t>>;

// A GDAL driver of the program's kind over a GDAL format of the tests alone.
class DriverOfFormat : public plx_io::CIODrv_GDAL {
 public:
  explicit DriverOfFormat(const char* gdalName) : CIODrv_GDAL(kIdentity, gdalName, true) {}

 private:
  static constexpr plx_io::DriverIdentity kIdentity = {L"test-guid", L"test grid", L".tst", L"IDF_TEST",
                                                       L"", L"", L"", L""};
};

class GdalTest : public ::testing::Test {
 protected:
  std::shared_ptr<plx_io::IIODrv> Driver(int index) { return registry->GetByIndex(index); }
  // A raster of the kind (see make_raster.py) in the driver's format and a
  // default description naming it.
  std::shared_ptr<plx::ILayer_INFO<int>> Raster(const std::string& kind, int driver = 4) {
    const std::wstring path = dir.File(WidenString(kind) + Driver(driver)->GetExtension());
    plxtest::MakeRaster(kind, path);
    auto info = Driver(driver)->NewLayerInfoINT32();
    info->SetNameExternal(path.c_str());
    return info;
  }
  // The same description after the driver read the raster's attributes.
  std::shared_ptr<plx::ILayer_INFO<int>> Describe(const std::string& kind, int driver = 4) {
    auto info = Raster(kind, driver);
    TestLog().Clear();
    return Driver(driver)->ReadAttributes(info);
  }
  // The georeferenced raster the writers take their georeferencing from.
  std::wstring Reference() {
    const std::wstring ref = dir.File(L"ref.tif");
    plxtest::MakeRaster("ref", ref);
    return ref;
  }
  // A description of driver `d`'s format, georeferenced like `ref`.
  std::shared_ptr<plx::ILayer_INFO<int>> Georeferenced(int d, const std::wstring& ref) {
    auto info = Driver(d)->NewLayerInfoINT32();
    info->SetReferencePath(ref.c_str());
    return info;
  }
  // Stores the grid 1 2 / 3 4 as "b" in driver `d`'s format in the folder
  // `out` (of its own, so that its listing is this dataset's); its path.
  std::wstring StoreSmallDataset(int d, const std::wstring& ref, const plxtest::TempDir& out) {
    const std::wstring target = out.File(L"b") + Driver(d)->GetExtension();
    EXPECT_TRUE(Driver(d)->SaveINT32(plxtest::MakeLayer(Georeferenced(d, ref), {{1, 2}, {3, 4}}), target, 0));
    return target;
  }
  std::shared_ptr<plx::ILayer_INT32> Load(const std::shared_ptr<plx::ILayer_INFO<int>>& info) {
    return Driver(4)->LoadLayer(info, plx::GetSession());
  }

  plxtest::SessionScope scope;
  plxtest::TempDir dir;
  std::shared_ptr<plx_io::IIODrv_Registry> registry = plx_io::CreateIODrvRegistry();
};

TEST_F(GdalTest, AttributesOfANorthUpRaster) {
  auto info = Describe("big", 7);
  EXPECT_STREQ(L".img", info->GetExtension());
  EXPECT_EQ(30.0, info->GetCellSize());
  EXPECT_EQ(100, info->GetRowCount());
  EXPECT_EQ(200, info->GetColCount());
  EXPECT_EQ(1, info->GetBandCount());
  EXPECT_EQ(1000.0, info->GetXll());
  EXPECT_EQ(7000.0, info->GetXur());
  EXPECT_EQ(2000.0, info->GetYll());
  EXPECT_EQ(5000.0, info->GetYur());
  EXPECT_EQ(9999, info->GetNoDataValue());  // no nodata tag: the default stays
  EXPECT_TRUE(TestLog().Records().empty());
}

TEST_F(GdalTest, AttributesWithoutGeotransformOrSouthUp) {
  auto info = Raster("nogt");
  info->SetCellSize(25.0);
  Driver(4)->ReadAttributes(info);
  EXPECT_EQ(25.0, info->GetCellSize());
  EXPECT_EQ(0.0, info->GetXll());
  EXPECT_EQ(0.0, info->GetYll());
  EXPECT_EQ(100.0, info->GetXur());
  EXPECT_EQ(75.0, info->GetYur());

  auto south = Describe("southup");
  EXPECT_EQ(2000.0, south->GetYll());
  EXPECT_EQ(2090.0, south->GetYur());
}

TEST_F(GdalTest, SquareCellsWithinAThousandth) {
  EXPECT_EQ(30.0, Describe("nonsquare_ok")->GetCellSize());
  EXPECT_TRUE(TestLog().Texts(2).empty());
  auto bad = Describe("nonsquare_bad");
  EXPECT_EQ(std::vector<std::wstring>{L"Patchlens cannot process landscapes with non-square cells."},
            TestLog().Texts(2));
  EXPECT_EQ(-1, bad->GetRowCount());  // nothing but the extension is filled
  EXPECT_TRUE(plx_io::IsSquareCell(30, -30, 1000));
  EXPECT_FALSE(plx_io::IsSquareCell(0, 0, 1000));
}

TEST_F(GdalTest, NodataOfTheBand) {
  EXPECT_EQ(5, Describe("nodata5")->GetNoDataValue());
  EXPECT_EQ(-99, Describe("nodata_frac")->GetNoDataValue());
  for (const char* kind : {"nodata_nan", "nodata_big"}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(9999, Describe(kind)->GetNoDataValue());
    ASSERT_EQ(1u, TestLog().Texts(3).size());
    EXPECT_NE(std::wstring::npos, TestLog().Texts(3)[0].find(L"the nodata value 9999 is kept"));
    EXPECT_TRUE(TestLog().Texts(2).empty());
  }
}

// Float bands whose nodata has no integer form: their nodata cells load as
// background outside the landscape, never as a class (-99.7 would arrive as
// class -100, and NaN as a value that refuses the whole raster).
TEST_F(GdalTest, NodataCellsOfFloatBandsWithoutAnIntegerNodata) {
  struct Case {
    const char* kind;
    Rows rows;
  };
  const Case cases[] = {
      {"nan_cells", {{1, -999, 2, 0}}},
      {"frac_cells", {{1, -999, 3, 0}}},
      {"big_cells", {{1, -999, 3, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    auto layer = Load(Describe(c.kind));
    ASSERT_TRUE(layer);
    EXPECT_EQ(c.rows, plxtest::Rows(*layer));
    // background 999 counts one outside cell; class 0 is only the last cell
    auto census = layer->GetCensus();
    EXPECT_EQ(1, census->GetRecord(2).outsideCount);
    EXPECT_EQ(1, census->GetRecord(census->IndexOf(0)).insideCount);
    // With a background of 0 the nodata cell still lies outside the
    // landscape; the class-0 cell is background inside it.
    auto zero = Describe(c.kind);
    zero->SetBackgroundValue(0);
    auto layerZero = Load(zero);
    ASSERT_TRUE(layerZero);
    const int first = layerZero->GetFirstRow(), col = layerZero->GetFirstCol();
    EXPECT_EQ((std::vector<std::int32_t>{3, -2, 4, 2}),
              (std::vector<std::int32_t>{layerZero->GetCode(first, col), layerZero->GetCode(first, col + 1),
                                         layerZero->GetCode(first, col + 2), layerZero->GetCode(first, col + 3)}));
    EXPECT_EQ(1, layerZero->GetCensus()->GetRecord(2).insideCount);
    EXPECT_EQ(1, layerZero->GetCensus()->GetRecord(2).outsideCount);
  }
}

// A file is read by the GDAL driver of the data type it is given and by no
// other. An Imagine or SAGA file with a header file of the same stem beside
// it (an export of the map as a header-labelled grid) is raw bytes to the
// header-labelled driver, which GDAL asks first: a SAGA grid read so comes
// out upside down, an Imagine grid as bytes of its own header.
TEST_F(GdalTest, EachFileIsReadByTheDriverOfItsDataTypeAlone) {
  for (int d : {7, 9}) {
    auto drv = Driver(d);
    SCOPED_TRACE(drv->GetName());
    const std::wstring path = dir.File(L"beside") + drv->GetExtension();
    plxtest::MakeRaster("beside_header", path);
    {
      // The trap is there: left to choose, GDAL reads the file with the header.
      GDALDatasetH any = GDALOpen(NarrowString(path).c_str(), GA_ReadOnly);
      ASSERT_NE(nullptr, any);
      EXPECT_STREQ("EHdr", GDALGetDriverShortName(GDALGetDatasetDriver(any)));
      GDALClose(any);
    }
    auto info = drv->NewLayerInfoINT32();
    info->SetNameExternal(path.c_str());
    drv->ReadAttributes(info);
    auto layer = drv->LoadLayer(info, nullptr);
    ASSERT_TRUE(layer);
    EXPECT_EQ((Rows{{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}}), plxtest::Rows(*layer));
    EXPECT_EQ(1000.0, info->GetXll());
    EXPECT_EQ(5000.0, info->GetYur());
  }
  // A file the driver cannot read is refused naming the file and the format.
  auto info = Describe("ref");
  TestLog().Clear();
  EXPECT_FALSE(Driver(7)->LoadLayer(info, nullptr));
  const std::wstring path = info->GetNameExternal();
  EXPECT_EQ(L"Cannot open file: " + path, TestLog().Texts(2).front());
  EXPECT_EQ(L"The file " + path +
                L" cannot be read in the format ERDAS Imagine grid (.img): it is of another format, or damaged. "
                L"Choose the data type of the file's own format.",
            TestLog().Texts(2).back());
}

// A rotated or sheared grid (rotation terms in its geotransform) has cells of
// another size and shape on the ground than the pixel width says: it is
// refused, naming the file and what to do, when its attributes are read and
// when it is loaded (as a model file may hold its description), before its
// cells could be taken for north-up squares. Terms that move no corner of the
// grid by a thousandth of a cell are rounding of a north-up grid.
TEST_F(GdalTest, RotatedOrShearedGridsAreRefused) {
  const std::wstring advice =
      L"): its cells do not lie north-up, and their areas and distances would be taken wrongly. Resample the raster to "
      L"a north-up grid and analyse the resampled raster.";
  const struct {
    const char* kind;
    const wchar_t* terms;
  } refused[] = {{"rotated30", L"15 and 15"}, {"rotated90", L"30 and 30"}, {"sheared", L"5 and 0"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.kind);
    auto info = Describe(c.kind);
    const std::vector<std::wstring> expected{L"The raster " + std::wstring(info->GetNameExternal()) +
                                             L" is rotated or sheared (its geotransform has the rotation terms " +
                                             c.terms + advice};
    EXPECT_EQ(expected, TestLog().Texts(2));
    EXPECT_EQ(-1, info->GetRowCount());
    const MessageList refusals = Driver(4)->RasterRefusals(*info);
    ASSERT_EQ(1u, refusals.size());
    EXPECT_EQ(expected[0], refusals.Entries()[0].text);
    info->SetRowCount(3);
    info->SetColCount(4);
    info->SetCellSize(30);
    TestLog().Clear();
    EXPECT_FALSE(Load(info));
    EXPECT_EQ(expected, TestLog().Texts(2));
  }
  auto info = Describe("rotation_rounding");
  EXPECT_TRUE(TestLog().Texts(2).empty());
  EXPECT_EQ(30.0, info->GetCellSize());
  EXPECT_TRUE(Driver(4)->RasterRefusals(*info).empty());
  EXPECT_TRUE(Load(info));
}

// What a run would refuse, found without reading cells and without a word in
// the log: the texts loading logs, at level 2.
TEST_F(GdalTest, RefusalsAreFoundWithoutLoading) {
  const struct {
    const char* kind;
    std::size_t count;
    const wchar_t* first;
  } cases[] = {
      {"ref", 0, L""},
      {"nocrs", 0, L""},  // metres are assumed, with a warning when loaded
      {"geographic", 2, L"Patchlens does not support non-meter units."},
      {"usfeet", 2, L"Patchlens does not support non-meter units."},
      {"nonsquare_bad", 1, L"Patchlens cannot process landscapes with non-square cells."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    auto info = Raster(c.kind);
    TestLog().Clear();
    const MessageList refusals = Driver(4)->RasterRefusals(*info);
    EXPECT_TRUE(TestLog().Records().empty());
    ASSERT_EQ(c.count, refusals.size());
    if (c.count == 0) continue;
    EXPECT_EQ(c.first, refusals.Entries()[0].text);
    for (const auto& e : refusals.Entries()) EXPECT_EQ(2, e.level);
  }
  // A file that cannot be opened has nothing to say here (loading says why).
  auto gone = Driver(4)->NewLayerInfoINT32();
  gone->SetNameExternal(dir.File(L"gone.tif").c_str());
  EXPECT_TRUE(Driver(4)->RasterRefusals(*gone).empty());
  EXPECT_TRUE(Driver(0)->RasterRefusals(*gone).empty());
  EXPECT_TRUE(TestLog().Records().empty());
}

// The nodata value a dataset declares, as the attribute reader takes it, and
// none where it declares none, where it has no integer form or where the
// driver cannot read the file.
TEST_F(GdalTest, DeclaredNodataAsTheAttributesTakeIt) {
  const struct {
    const char* kind;
    int driver;
    std::optional<std::int32_t> declared;
  } cases[] = {
      {"nodata5", 4, 5}, {"nodata_frac", 4, -99}, {"ref", 4, std::nullopt},     {"nodata_nan", 4, std::nullopt},
      {"nodata5", 7, 5}, {"nodata5", 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " by driver " << c.driver);
    const std::wstring extension = c.driver == 0 ? L".tif" : Driver(c.driver)->GetExtension();
    const std::wstring path = dir.File(WidenString(c.kind)) + extension;
    plxtest::MakeRaster(c.kind, path);
    TestLog().Clear();
    EXPECT_EQ(c.declared, Driver(c.driver)->DeclaredNoData(path, 1));
    EXPECT_TRUE(TestLog().Records().empty());
  }
  EXPECT_EQ(std::nullopt, Driver(7)->DeclaredNoData(dir.File(L"nodata5.tif"), 1));
  EXPECT_EQ(std::nullopt, Driver(4)->DeclaredNoData(dir.File(L"gone.tif"), 1));
}

// The cell size is taken as metres, so the coordinate system decides: one in
// degrees or in feet refuses the raster (its areas would be off by orders of
// magnitude), naming the system and what to do; a metric projection passes
// without a word whatever unit its band gives its values; a raster without a
// coordinate system gets the warning that metres are assumed.
TEST_F(GdalTest, CoordinateSystemsNotInMetresAreRefused) {
  const std::wstring what =
      L" Reproject the raster to a projected coordinate system in metres (such as its UTM zone) and analyse the "
      L"reprojected raster.";
  const struct {
    const char* kind;
    std::wstring says;  // the line after the refusal's first message
  } refused[] = {
      {"geographic", L"is WGS 84 (EPSG:4326), a geographic one: its cells are measured in degrees, not metres."},
      {"usfeet",
       L"is NAD83 / New York Long Island (ftUS) (EPSG:2263), measured in US survey foot (0.304801 m), not in metres."},
      {"ifeet", L"is NAD83(HARN) / Oregon GIC Lambert (ft) (EPSG:2994), measured in foot (0.3048 m), not in metres."},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.kind);
    auto info = Describe(c.kind);
    const std::vector<std::wstring> expected = {
        L"Patchlens does not support non-meter units.",
        L"The coordinate system of " + std::wstring(info->GetNameExternal()) + L" " + c.says + what};
    EXPECT_EQ(expected, TestLog().Texts(2));
    EXPECT_EQ(3, info->GetRowCount());  // the description is still filled
    TestLog().Clear();
    EXPECT_FALSE(Load(info));
    EXPECT_EQ(expected, TestLog().Texts(2));
  }
  // A metric projection: nothing said, whatever the band's own unit.
  for (const char* kind : {"ref", "nounit", "feet", "metre"}) {
    SCOPED_TRACE(kind);
    auto info = Describe(kind);
    EXPECT_TRUE(TestLog().Records().empty());
    EXPECT_TRUE(Load(info));
    EXPECT_TRUE(TestLog().Records().empty());
  }
  auto info = Describe("nocrs");
  EXPECT_EQ(std::vector<std::wstring>{L"Units not specified, meters assumed."}, TestLog().Texts(3));
  EXPECT_TRUE(TestLog().Texts(2).empty());
  EXPECT_TRUE(Load(info));
}

// A band of floats (or of integers beyond 32 bits) is taken only when every
// cell holds a whole class value: the first cell that does not is named with
// its value, and nothing is loaded. Whole codes in a float band load as they
// would from an integer band; nodata cells are not looked at.
TEST_F(GdalTest, BandsOfNonClassValuesAreRefused) {
  const std::wstring advice =
      L"A class map holds whole numbers of the 32-bit integer range. Reclassify the band into whole class values (or "
      L"declare the value as its nodata value) and analyse the result.";
  const struct {
    const char* kind;
    int row, col;
    const wchar_t* value;
  } refused[] = {
      {"float_frac", 1, 2, L"12.3"},       {"float_nan", 0, 1, L"nan"},     {"double_frac", 1, 0, L"3.0000001"},
      {"double_big", 0, 1, L"3000000000"}, {"uint32_big", 1, 1, L"4000000000"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.kind);
    auto info = Describe(c.kind);
    TestLog().Clear();
    EXPECT_FALSE(Load(info));
    EXPECT_EQ((std::vector<std::wstring>{plx::FormatText(L"The cell at row %d, column %d (counted from 0) of band 1 "
                                                         L"holds %s, which is not a whole class value: %s",
                                                         c.row, c.col, c.value, info->GetNameExternal()),
                                         advice}),
              TestLog().Texts(2));
  }
  for (const auto& [kind, rows] : {std::pair<const char*, Rows>{"float_whole", {{1, 2, 3}, {0, -4, 21}}},
                                   std::pair<const char*, Rows>{"uint32_small", {{1, 2, 3}, {0, 2147483647, 5}}}}) {
    SCOPED_TRACE(kind);
    auto layer = Load(Describe(kind));
    ASSERT_TRUE(layer);
    EXPECT_EQ(rows, plxtest::Rows(*layer));
    EXPECT_TRUE(TestLog().Texts(2).empty());
  }
}

TEST_F(GdalTest, LoadsBandOneAsClassValues) {
  auto info = Describe("nodata5");
  auto layer = Load(info);
  ASSERT_TRUE(layer);
  EXPECT_EQ((Rows{{0, 1, 2, 3}, {4, -999, 6, 7}, {8, 9, 10, 11}}), plxtest::Rows(*layer));
}

TEST_F(GdalTest, SignedBytes) {
  auto layer = Load(Describe("signedbyte"));
  ASSERT_TRUE(layer);
  EXPECT_EQ((Rows{{0, 127, -128, -1}}), plxtest::Rows(*layer));
  auto plain = Load(Describe("bytes"));
  ASSERT_TRUE(plain);
  EXPECT_EQ((Rows{{0, 127, 128, 255}}), plxtest::Rows(*plain));
}

// A format of this test only: every file named *.sbtest opens as one row of a
// 16-bit band whose structure metadata still says signed bytes, as newer GDAL
// reports for its signed 8-bit band type.
GDALDataset* OpenWideBandSaidSignedBytes(GDALOpenInfo* open) {
  if (!EQUAL(CPLGetExtension(open->pszFilename), "sbtest")) return nullptr;
  GDALDriver* mem = GetGDALDriverManager()->GetDriverByName("MEM");
  if (!mem) return nullptr;
  GDALDataset* ds = mem->Create("", 4, 1, 1, GDT_Int16, nullptr);
  GInt16 values[] = {-100, 200, -1, 5};
  GDALRasterBand* band = ds->GetRasterBand(1);
  if (band->RasterIO(GF_Write, 0, 0, 4, 1, values, 4, 1, GDT_Int16, 0, 0, nullptr) != CE_None) return nullptr;
  band->SetMetadataItem("PIXELTYPE", "SIGNEDBYTE", "IMAGE_STRUCTURE");
  return ds;
}

// Only a plain byte band is read as signed bytes; a band of a wider type is
// read as it is, not clamped to bytes.
TEST_F(GdalTest, TheSignedBytePathIsForByteBandsOnly) {
  GDALRegister_MEM();
  auto* format = new GDALDriver();
  format->SetDescription("PLXTEST_SBTEST");
  format->pfnOpen = OpenWideBandSaidSignedBytes;
  GetGDALDriverManager()->RegisterDriver(format);
  plxtest::WriteText(dir.File(L"wide.sbtest"), "no raster of any other format");
  DriverOfFormat driver("PLXTEST_SBTEST");
  auto info = driver.NewLayerInfoINT32();
  info->SetNameExternal(dir.File(L"wide.sbtest").c_str());
  info->SetRowCount(1);
  info->SetColCount(4);
  info->SetCellSize(30);
  auto layer = driver.LoadLayer(info, nullptr);
  GetGDALDriverManager()->DeregisterDriver(format);
  delete format;
  ASSERT_TRUE(layer);
  EXPECT_EQ((Rows{{-100, 200, -1, 5}}), plxtest::Rows(*layer));
}

// A pipe would block GDAL's first read beyond the reach of a cancel, and a
// device never ends: neither the attribute reader nor the loader opens one.
TEST_F(GdalTest, PipesAndDevicesAreNotOpened) {
  auto info = Describe("ref");
  const std::wstring pipe = dir.File(L"pipe.tif");
  info->SetNameExternal(pipe.c_str());
  plxtest::LoadFromPipe(pipe, [&] {
    Driver(4)->ReadAttributes(info);
    EXPECT_FALSE(Load(info));
  });
  EXPECT_EQ(std::vector<std::wstring>(2, L"Cannot open file: " + pipe), TestLog().Texts(2));
  TestLog().Clear();
  info->SetNameExternal(L"/dev/zero");
  EXPECT_FALSE(Load(info));
  EXPECT_EQ(std::vector<std::wstring>{L"Cannot open file: /dev/zero"}, TestLog().Texts(2));
}

TEST_F(GdalTest, BadInputGivesAClearErrorAndNoLayer) {
  // A missing band.
  auto info = Describe("ref");
  info->SetBand(2);
  EXPECT_FALSE(Load(info));
  EXPECT_EQ(std::vector<std::wstring>{L"Band 2 does not exist in file: " + std::wstring(info->GetNameExternal())},
            TestLog().Texts(2));

  // A description whose size is not the dataset's.
  TestLog().Clear();
  info->SetBand(1);
  info->SetRowCount(4);
  EXPECT_FALSE(Load(info));
  ASSERT_EQ(1u, TestLog().Texts(2).size());
  EXPECT_NE(std::wstring::npos, TestLog().Texts(2)[0].find(L"(4 rows, 4 columns) does not match the dataset (3 rows"));

  // Nodata and background of one magnitude: the census says why, and no
  // lack of memory is claimed.
  TestLog().Clear();
  info->SetRowCount(3);
  info->SetNoDataValue(999);
  EXPECT_FALSE(Load(info));
  EXPECT_TRUE(TestLog().Contains(L"Background value and NO_DATA cannot share the same value (+/-999). Please fix the "
                                 L"input dataset and re-run the analysis"));
  EXPECT_FALSE(TestLog().Contains(L"Cannot allocate memory for the input dataset."));

  // A folder.
  TestLog().Clear();
  info->SetNameExternal(dir.path().wstring().c_str());
  EXPECT_FALSE(Load(info));
  ASSERT_GE(TestLog().Texts(2).size(), 2u);
  EXPECT_EQ(L"Cannot open file: " + dir.path().wstring(), TestLog().Texts(2)[0]);
  TestLog().Clear();
  Driver(4)->ReadAttributes(info);
  EXPECT_EQ(1u, TestLog().Texts(2).size());

  // A missing file.
  TestLog().Clear();
  info->SetNameExternal(dir.File(L"gone.tif").c_str());
  EXPECT_FALSE(Load(info));
  EXPECT_EQ(std::vector<std::wstring>{L"File does not exist: " + dir.File(L"gone.tif")}, TestLog().Texts(2));
}

TEST_F(GdalTest, ACorruptGeoTiffIsRefused) {
  auto info = Raster("corrupt");
  const std::wstring path = info->GetNameExternal();
  info->SetRowCount(64);
  info->SetColCount(64);
  EXPECT_FALSE(Load(info));
  // The file opens; its strips cannot be read: the failed read is named, then GDAL's own message.
  const auto errors = TestLog().Texts(2);
  ASSERT_EQ(2u, errors.size());
  EXPECT_EQ(0u, errors[0].find(L"Cannot read rows 0 to "));
  EXPECT_NE(std::wstring::npos, errors[0].find(path));
  EXPECT_FALSE(errors[1].empty());
}

TEST_F(GdalTest, ADatasetWithoutBandsFailsClearly) {
  // No file format of the six holds a band-less raster; GDAL's in-memory
  // datasets do.
  GDALRegister_MEM();
  const std::wstring path = L"MEM:::DATAPOINTER=0,PIXELS=4,LINES=3,BANDS=0";
  DriverOfFormat memory("MEM");
  auto info = memory.NewLayerInfoINT32();
  info->SetNameExternal(path.c_str());
  memory.ReadAttributes(info);
  EXPECT_EQ(std::vector<std::wstring>{L"The dataset has no raster band: " + path}, TestLog().Texts(2));
  EXPECT_EQ(0, info->GetBandCount());
  EXPECT_EQ(9999, info->GetNoDataValue());
}

struct FormatCase {
  int driver;
  const wchar_t* ext;
  bool projection;
};

TEST_F(GdalTest, EachFormatWritesValuesAndGeoreferencing) {
  const std::wstring ref = Reference();
  const FormatCase cases[] = {{4, L".tif", true},  {5, L".bt", true},   {6, L".bil", true},
                              {7, L".img", true},  {8, L".map", false}, {9, L".sdat", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.driver);
    auto info = Driver(c.driver)->NewLayerInfoINT32();
    info->SetReferencePath(ref.c_str());
    auto layer = plxtest::MakeLayer(info, {{1, 2, 3, 4}, {5, -6, 7, 0}, {100000, 9, 10, 11}});
    const std::wstring base = dir.File(L"out" + std::to_wstring(c.driver));
    ASSERT_TRUE(Driver(c.driver)->SaveINT32(layer, base, 0));
    const auto got = plxtest::CheckRaster(base + c.ext);
    EXPECT_EQ("", got.count("error") ? got.at("error") : "");
    EXPECT_EQ("3 4 1", got.at("size"));
    EXPECT_EQ("Int32", got.at("type"));
    EXPECT_EQ("1 2 3 4 5 -6 7 0 100000 9 10 11", got.at("values"));
    EXPECT_EQ("1000 30 0 5000 0 -30", got.at("gt"));
    // UTM zone 33 north, whatever form of projection text the format keeps.
    if (c.projection) {
      EXPECT_EQ("33", got.at("utm"));
    }
    if (c.driver == 4 || c.driver == 7) {
      EXPECT_EQ("32633", got.at("epsg"));
    }
    if (c.driver == 4) {
      EXPECT_EQ("LZW", got.at("compression"));
    }
    // The description's nodata value (9999 by default) is the band's; a
    // PCRaster map keeps its cells as they are under its format's own
    // missing value.
    if (c.driver != 8) {
      EXPECT_EQ("9999.0", got.at("nodata"));
    }
  }
  EXPECT_TRUE(TestLog().Texts(2).empty());
}

// The written band declares the description's nodata value, so GIS tools
// leave the fill of cells without a value out: read back by GDAL itself.
TEST_F(GdalTest, WrittenBandsDeclareTheDescriptionsNodata) {
  const std::wstring ref = Reference();
  auto ints = Driver(4)->NewLayerInfoINT32();
  ints->SetReferencePath(ref.c_str());
  ints->SetNoDataValue(-1);
  ASSERT_TRUE(Driver(4)->SaveINT32(plxtest::MakeLayer(ints, {{1, -1}, {3, 4}}), dir.File(L"ids.tif"), 0));
  EXPECT_EQ("-1.0", plxtest::CheckRaster(dir.File(L"ids.tif")).at("nodata"));
  auto floats = Driver(4)->NewLayerInfoFLT32();
  floats->SetReferencePath(ref.c_str());
  floats->SetNoDataValue(-999);
  ASSERT_TRUE(Driver(4)->SaveFLT32(plxtest::MakeFloatLayer(floats, {{1.5f, -999}, {3, 4}}), dir.File(L"m.tif"), 0));
  EXPECT_EQ("-999.0", plxtest::CheckRaster(dir.File(L"m.tif")).at("nodata"));
  EXPECT_TRUE(TestLog().Texts(2).empty());
}

TEST_F(GdalTest, FloatLayersAndExtensions) {
  const std::wstring ref = Reference();
  auto info = Driver(4)->NewLayerInfoFLT32();
  info->SetReferencePath(ref.c_str());
  auto layer = plxtest::MakeFloatLayer(info, {{1.5f, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, -0.25f}});
  ASSERT_TRUE(Driver(4)->SaveFLT32(layer, dir.File(L"grid.TIF"), 0));
  EXPECT_TRUE(plxtest::Exists(dir.File(L"grid.TIF.tif")));
  const auto got = plxtest::CheckRaster(dir.File(L"grid.TIF.tif"));
  EXPECT_EQ("Float32", got.at("type"));
  EXPECT_EQ("1.5 2.0 3.0 4.0 5.0 6.0 7.0 8.0 9.0 10.0 11.0 -0.25", got.at("values"));

  // An empty path writes to the description's own path, extension added.
  info->SetNameExternal(dir.File(L"own").c_str());
  ASSERT_TRUE(Driver(7)->SaveFLT32ToOwnPath(layer, 0));
  EXPECT_TRUE(plxtest::Exists(dir.File(L"own.img")));
  ASSERT_TRUE(Driver(4)->SaveFLT32(layer, dir.File(L"g.tif"), 0));
  EXPECT_TRUE(plxtest::Exists(dir.File(L"g.tif")));
}

TEST_F(GdalTest, WriteFailuresAreReported) {
  const std::wstring ref = Reference();
  auto info = Driver(4)->NewLayerInfoINT32();
  info->SetReferencePath(dir.File(L"gone.tif").c_str());
  auto layer = plxtest::MakeLayer(info, {{1, 2}});
  EXPECT_FALSE(Driver(4)->SaveINT32(layer, dir.File(L"a.tif"), 0));
  EXPECT_EQ(1u, TestLog().Texts(2).size());
  EXPECT_FALSE(plxtest::Exists(dir.File(L"a.tif")));

  TestLog().Clear();
  info->SetReferencePath(ref.c_str());
  for (int d : {4, 6, 9}) {
    const std::wstring target = dir.File(L"missing/folder/b") + Driver(d)->GetExtension();
    EXPECT_FALSE(Driver(d)->SaveINT32(layer, target, 0));
    EXPECT_TRUE(TestLog().Contains(L"Cannot create file: " + target));
  }
  TestLog().Clear();
  EXPECT_FALSE(Driver(4)->SaveINT32(layer, L"", 0));  // no path anywhere
  EXPECT_EQ(1u, TestLog().Texts(2).size());
}

// A target that names a device through a link is no file to replace: the
// save is refused before anything is written, and the device stays. (A disk
// that fills part-way: AFullDiskKeepsTheStoredDataset.)
TEST_F(GdalTest, ADeviceTargetIsRefused) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const std::wstring ref = Reference();
  auto info = Driver(4)->NewLayerInfoINT32();
  info->SetReferencePath(ref.c_str());
  std::vector<std::int32_t> row(300);
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<std::int32_t>(i * 7919 % 1000);
  auto layer = plxtest::MakeLayer(info, std::vector<std::vector<std::int32_t>>(300, row));
  for (int d : {4, 7}) {
    SCOPED_TRACE(d);
    TestLog().Clear();
    const std::wstring target = dir.File(L"full" + std::to_wstring(d)) + Driver(d)->GetExtension();
    std::filesystem::create_symlink("/dev/full", plx_io::FsPath(target));
    EXPECT_FALSE(Driver(d)->SaveINT32(layer, target, 0));
    EXPECT_TRUE(TestLog().Contains(L"Cannot create file: " + target));
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
  }
}

// Every file of a folder with its bytes; a folder in it by its name and "/".
std::map<std::string, std::vector<unsigned char>> Contents(const std::filesystem::path& folder) {
  std::map<std::string, std::vector<unsigned char>> files;
  for (const std::string& name : plxtest::FolderNames(folder)) {
    if (std::filesystem::is_directory(folder / name))
      files[name + "/"];
    else
      files[name] = plxtest::ReadBytes(WidenString((folder / name).string()));
  }
  return files;
}

// A disk that fills part-way fails the save and leaves the dataset already
// stored under the name as it was, every file byte for byte, with no file of
// the failed copy beside it; the same save without the limit replaces the
// dataset whole, in every format.
TEST_F(GdalTest, AFullDiskKeepsTheStoredDataset) {
  const std::wstring ref = Reference();
  std::vector<std::vector<std::int32_t>> rows(300, std::vector<std::int32_t>(300));
  for (int r = 0; r < 300; ++r)
    for (int c = 0; c < 300; ++c) rows[r][c] = (r * 7919 + c * 104729) % 100003;
  for (int d = 4; d < 10; ++d) {
    SCOPED_TRACE(d);
    TestLog().Clear();
    plxtest::TempDir out;
    const std::wstring target = StoreSmallDataset(d, ref, out);
    const auto before = Contents(out.path());
    auto layer = plxtest::MakeLayer(Georeferenced(d, ref), rows);
    {
      plxtest::FileSizeLimit limit(4096);
      ASSERT_TRUE(limit.active());
      EXPECT_FALSE(Driver(d)->SaveINT32(layer, target, 0));
    }
    EXPECT_TRUE(TestLog().Contains(L"Cannot create file: " + target));
    EXPECT_EQ(before, Contents(out.path()));
    EXPECT_EQ("1 2 3 4", plxtest::CheckRaster(target).at("values"));

    TestLog().Clear();
    ASSERT_TRUE(Driver(d)->SaveINT32(layer, target, 0));
    EXPECT_TRUE(TestLog().Texts(2).empty());
    EXPECT_EQ("300 300 1", plxtest::CheckRaster(target).at("size"));
    std::vector<std::string> names;
    for (const auto& [name, bytes] : before) names.push_back(name);
    EXPECT_EQ(names, plxtest::FolderNames(out.path()));
  }
}

// An auxiliary file of an older dataset holds metadata GDAL reads for the
// dataset of the name: a save that replaces the dataset removes it, so that
// the new dataset is read with its own values and nothing of the older one's.
// Files the new dataset has too are replaced; the main file's name is never
// lost, and the older dataset's permissions carry over to every file.
TEST_F(GdalTest, ASaveRemovesTheOlderDatasetsAuxiliaryFiles) {
  const std::wstring ref = Reference();
  for (int d = 4; d < 10; ++d) {
    SCOPED_TRACE(d);
    TestLog().Clear();
    auto info = Georeferenced(d, ref);
    plxtest::TempDir out;
    const std::wstring target = StoreSmallDataset(d, ref, out);
    plxtest::WriteText(target + L".aux.xml",
                       "<PAMDataset>\n  <Metadata>\n    <MDI key=\"STALE\">old</MDI>\n  </Metadata>\n</PAMDataset>\n");
    ASSERT_NE(std::string::npos, plxtest::CheckRaster(target).at("metadata").find("STALE=old"));
    for (const std::string& name : plxtest::FolderNames(out.path()))
      std::filesystem::permissions(out.path() / name, std::filesystem::perms(0640));
    const auto before = plxtest::FolderNames(out.path());

    ASSERT_TRUE(Driver(d)->SaveINT32(plxtest::MakeLayer(info, {{5, 6, 7}, {8, 9, 10}}), target, 0));
    EXPECT_TRUE(TestLog().Texts(2).empty());
    const auto got = plxtest::CheckRaster(target);
    EXPECT_EQ("5 6 7 8 9 10", got.at("values"));
    EXPECT_EQ(std::string::npos, got.at("metadata").find("STALE"));
    for (const auto& [name, bytes] : Contents(out.path())) {
      EXPECT_EQ(std::string::npos, std::string(bytes.begin(), bytes.end()).find("STALE")) << name;
      EXPECT_EQ(std::filesystem::perms(0640),
                std::filesystem::status(out.path() / name).permissions() & std::filesystem::perms::all)
          << name;
    }
    // Only the auxiliary file is gone, unless the format writes one itself
    // (BT and ESRI header-labelled grids keep the band's nodata value there).
    std::vector<std::string> expected = before;
    const std::string aux = "b" + NarrowString(Driver(d)->GetExtension()) + ".aux.xml";
    if (d != 5 && d != 6 && d != 8) expected.erase(std::find(expected.begin(), expected.end(), aux));
    EXPECT_EQ(expected, plxtest::FolderNames(out.path()));
  }
}

// A folder that cannot be listed while a grid is saved (EMFILE at any of its
// listings) hides the companions GDAL wrote: the save fails, and leaves the
// stored dataset as it was and nothing of its own, or it succeeds whole. It
// once placed a header-labelled grid without its header, said it saved it,
// and left the header under its fresh name for good.
TEST_F(GdalTest, AFolderThatCannotBeListedNeverHidesACompanion) {
  const std::wstring ref = Reference();
  const int d = 6;  // .bil, with its .hdr and .prj
  int listings = 0;
  const auto save = [&](int k) {
    TestLog().Clear();
    plxtest::TempDir out;
    const std::wstring target = StoreSmallDataset(d, ref, out);
    const auto before = Contents(out.path());
    listings = 0;
    bool saved = false;
    {
      int* const count = &listings;
      const plxtest::ScopedFdopendirHook hook([count, k](int fd) -> DIR* {
        if (++*count != k) return plxtest::SystemFdopendir(fd);
        errno = EMFILE;
        return nullptr;
      });
      saved = Driver(d)->SaveINT32(plxtest::MakeLayer(Georeferenced(d, ref), {{5, 6, 7}, {8, 9, 10}}), target, 0);
    }
    if (saved) {
      EXPECT_EQ("5 6 7 8 9 10", plxtest::CheckRaster(target).at("values")) << k;
      std::vector<std::string> names;
      for (const auto& [name, bytes] : before) names.push_back(name);
      EXPECT_EQ(names, plxtest::FolderNames(out.path())) << k;
    } else {
      EXPECT_TRUE(TestLog().Contains(L"Cannot create file: " + target)) << k;
      EXPECT_EQ(before, Contents(out.path())) << k;
    }
    return saved;
  };
  ASSERT_TRUE(save(0));
  const int all = listings;
  ASSERT_GT(all, 0);
  int failed = 0;
  for (int k = 1; k <= all; ++k) failed += save(k) ? 0 : 1;
  EXPECT_GT(failed, 0);
}

// A save that cannot give every new file its name fails before the older
// dataset changes: here a folder holds the name of one of the new dataset's
// companion files. The older dataset stays byte for byte, readable, and no
// file of the failed save is left.
TEST_F(GdalTest, ACompanionNameThatCannotBeTakenKeepsTheStoredDataset) {
  const std::wstring ref = Reference();
  const struct {
    int driver;
    const char* companion;  // a file the new dataset has, turned into a folder
  } cases[] = {{5, ".prj"}, {6, ".prj"}, {8, ".map.aux.xml"}, {9, ".prj"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.driver);
    TestLog().Clear();
    auto info = Georeferenced(c.driver, ref);
    plxtest::TempDir out;
    const std::wstring target = StoreSmallDataset(c.driver, ref, out);
    const std::filesystem::path blocked = out.path() / (std::string("b") + c.companion);
    ASSERT_TRUE(std::filesystem::remove(blocked));
    std::filesystem::create_directory(blocked);
    const auto before = Contents(out.path());

    EXPECT_FALSE(Driver(c.driver)->SaveINT32(plxtest::MakeLayer(info, {{5, 6, 7}, {8, 9, 10}}), target, 0));
    EXPECT_TRUE(TestLog().Contains(L"Cannot create file: " + target));
    EXPECT_EQ(before, Contents(out.path()));
    EXPECT_EQ("1 2 3 4", plxtest::CheckRaster(target)["values"]);
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
  }
}

// A file another program makes beside the target under the save's fresh
// names while GDAL writes (here as GDAL opens a companion for writing) is
// not the save's: the save that then fails leaves it as it is.
TEST_F(GdalTest, AFailedSaveLeavesAFileMadeMeanwhileUnderItsFreshNames) {
  const std::wstring ref = Reference();
  const int d = 6;  // .bil: its companions are written through fopen
  auto info = Georeferenced(d, ref);
  plxtest::TempDir out;
  const std::wstring target = StoreSmallDataset(d, ref, out);
  const std::filesystem::path blocked = out.path() / "b.prj";
  ASSERT_TRUE(std::filesystem::remove(blocked));
  std::filesystem::create_directory(blocked);
  const std::filesystem::path other = out.path() / "b.~plx1.notes.txt";
  bool planted = false;
  {
    const plxtest::ScopedFopenHook hook([&](const char* path, const char* mode) {
      if (!planted && mode[0] == 'w' && std::string(path).find(".~plx") != std::string::npos) {
        planted = true;  // first: the stream opens its file through fopen too
        std::ofstream(other) << "another program's notes";
      }
      return plxtest::SystemFopen(path, mode);
    });
    EXPECT_FALSE(Driver(d)->SaveINT32(plxtest::MakeLayer(info, {{5, 6, 7}, {8, 9, 10}}), target, 0));
  }
  ASSERT_TRUE(planted);
  std::string notes;
  std::getline(std::ifstream(other), notes);
  EXPECT_EQ(notes, "another program's notes");
  EXPECT_EQ("1 2 3 4", plxtest::CheckRaster(target)["values"]);
}

// The formats name their header by replacing the extension of the file they
// write. A link with an extension to a file without one is refused before
// anything is written: the fresh copy of the linked file would have written
// its header over the stored dataset's. (A name given without an extension
// gets the format's own.)
TEST_F(GdalTest, ATargetWithoutExtensionIsRefusedAndKeepsTheStoredDataset) {
  const std::wstring ref = Reference();
  for (int d = 4; d < 10; ++d) {
    SCOPED_TRACE(d);
    auto info = Driver(d)->NewLayerInfoINT32();
    info->SetReferencePath(ref.c_str());
    plxtest::TempDir out;
    const std::wstring ext = Driver(d)->GetExtension();
    const std::wstring real = out.File(L"real");
    // A dataset stored under the extensionless name, with its companions.
    const std::wstring staged = out.File(L"real") + ext;
    ASSERT_TRUE(Driver(d)->SaveINT32(plxtest::MakeLayer(info, {{1, 2}, {3, 4}}), staged, 0));
    std::filesystem::rename(plx_io::FsPath(staged), plx_io::FsPath(real));
    std::filesystem::create_symlink("real", out.path() / ("a" + NarrowString(ext)));
    const auto before = Contents(out.path());

    TestLog().Clear();
    EXPECT_FALSE(Driver(d)->SaveINT32(plxtest::MakeLayer(info, {{5, 6}, {7, 8}}), out.File(L"a") + ext, 0));
    EXPECT_TRUE(TestLog().Contains(L"Cannot create file: " + out.File(L"a") + ext));
    EXPECT_TRUE(TestLog().Contains(L"A raster file name needs an extension: " + real));
    EXPECT_EQ(before, Contents(out.path()));
  }
}

// Files named as an earlier version set an older companion aside
// ("b.~plx1~.hdr"): later saves do not fail on them, nor take them for a
// companion of theirs, and leave them where they are, as nothing proves them
// a save's.
TEST_F(GdalTest, FilesNamedLikeAFileSetAsideDoNotBlockLaterSaves) {
  const std::wstring ref = Reference();
  for (int d : {5, 6, 9}) {
    SCOPED_TRACE(d);
    TestLog().Clear();
    auto info = Georeferenced(d, ref);
    plxtest::TempDir out;
    const std::wstring target = StoreSmallDataset(d, ref, out);
    plxtest::WriteText(out.File(L"b.~plx1~.prj"), "set aside\n");
    plxtest::WriteText(out.File(L"b.~plx1~.hdr"), "set aside\n");
    for (int again = 0; again < 2; ++again) {
      ASSERT_TRUE(Driver(d)->SaveINT32(plxtest::MakeLayer(info, {{5, 6, 7}, {8, 9, 10}}), target, 0));
      EXPECT_EQ("5 6 7 8 9 10", plxtest::CheckRaster(target).at("values"));
    }
    EXPECT_TRUE(TestLog().Texts(2).empty());
    EXPECT_EQ(plxtest::ReadText(out.File(L"b.~plx1~.prj")), "set aside\n");
    EXPECT_EQ(plxtest::ReadText(out.File(L"b.~plx1~.hdr")), "set aside\n");
  }
}

// What GDAL reads under `path`, as a reader of the folder would open the
// grid: its cells and its coordinate system. None when it finds no grid
// there.
using ReadGrid = std::pair<Rows, std::string>;
std::optional<ReadGrid> ReadWithGdal(const std::wstring& path) {
  CPLPushErrorHandler(CPLQuietErrorHandler);
  GDALDatasetH ds = GDALOpenEx(NarrowString(path).c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr,
                               nullptr);
  std::optional<ReadGrid> grid;
  if (ds) {
    const int cols = GDALGetRasterXSize(ds);
    Rows read(static_cast<std::size_t>(GDALGetRasterYSize(ds)),
              std::vector<std::int32_t>(static_cast<std::size_t>(cols)));
    bool ok = true;
    for (std::size_t r = 0; ok && r < read.size(); ++r)
      ok = GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Read, 0, static_cast<int>(r), cols, 1, read[r].data(), cols, 1,
                        GDT_Int32, 0, 0) == CE_None;
    const char* srs = GDALGetProjectionRef(ds);
    if (ok) grid = ReadGrid(read, srs ? srs : "");
    GDALClose(ds);
  }
  CPLPopErrorHandler();
  CPLErrorReset();
  return grid;
}

// A grid saved over an older one of another size and with a coordinate
// system (a projection file beside it), killed at each rename, flush and
// removal of its save, in the formats that keep companion files beside the
// data (BT, header-labelled, SAGA) and in GeoTIFF: until the next save GDAL
// reads under the name the older grid whole, the new one whole, or no grid,
// never one's header over the other's data or the older projection with the
// new cells. After the next save the new grid is there whole with its own
// files alone, and nothing of the saves.
TEST_F(GdalTest, AGridSaveKilledAtAnyStepShowsOneWholeGridOrNone) {
  const std::wstring located = Reference();
  // The new grid placed by a transform alone, in no coordinate system: a
  // child opens none on its way (the projection library opens its database
  // anew in every new process, which would cost most of each save here).
  const std::wstring plain = dir.File(L"plain.tif");
  GDALDatasetH ds = GDALCreate(GDALGetDriverByName("GTiff"), NarrowString(plain).c_str(), 8, 6, 1, GDT_Int32, nullptr);
  ASSERT_TRUE(ds);
  double transform[6] = {1000.0, 30.0, 0.0, 5000.0, 0.0, -30.0};
  GDALSetGeoTransform(ds, transform);
  GDALClose(ds);
  Rows olderCells(6, std::vector<std::int32_t>(8)), newerCells(4, std::vector<std::int32_t>(5));
  for (std::size_t r = 0; r < olderCells.size(); ++r)
    for (std::size_t c = 0; c < olderCells[r].size(); ++c)
      olderCells[r][c] = static_cast<std::int32_t>(1 + (r * 8 + c) % 3);
  for (std::size_t r = 0; r < newerCells.size(); ++r)
    for (std::size_t c = 0; c < newerCells[r].size(); ++c)
      newerCells[r][c] = static_cast<std::int32_t>(7 + (r + c) % 2);
  for (int d : {4, 5, 6, 9}) {
    SCOPED_TRACE(d);
    plxtest::TempDir out;
    const std::wstring target = out.File(L"grid") + Driver(d)->GetExtension();
    const auto save = [&](const Rows& cells) {
      const auto info = Georeferenced(d, &cells == &olderCells ? located : plain);
      return Driver(d)->SaveINT32(plxtest::MakeLayer(info, cells), target, 0);
    };
    const auto clear = [&] {
      for (const auto& entry : std::filesystem::directory_iterator(out.path()))
        std::filesystem::remove_all(entry.path());
    };
    // Each grid as GDAL reads it when saved alone.
    ASSERT_TRUE(save(newerCells));
    const std::vector<std::string> whole = plxtest::FolderNames(out.path());
    const std::optional<ReadGrid> newer = ReadWithGdal(target);
    ASSERT_TRUE(newer && newer->first == newerCells);
    // The older grid, saved once and copied back before each save.
    clear();
    ASSERT_TRUE(save(olderCells));
    const std::optional<ReadGrid> older = ReadWithGdal(target);
    ASSERT_TRUE(older && older->first == olderCells && older->second != newer->second);
    plxtest::TempDir kept;
    for (const std::string& name : plxtest::FolderNames(out.path()))
      std::filesystem::copy_file(out.path() / name, kept.path() / name);
    const auto prepare = [&] {
      clear();
      for (const std::string& name : plxtest::FolderNames(kept.path()))
        std::filesystem::copy_file(kept.path() / name, out.path() / name);
    };
    plxtest::KillAtEveryStep(prepare, [&] { return save(newerCells) ? 0 : 4; },
                             [&](plxtest::Step kind, int k, const plxtest::ChildEnd& end) {
      SCOPED_TRACE(std::string(plxtest::StepName(kind)) + " " + std::to_string(k));
      if (k == 0) {
        ASSERT_EQ(end.status, 0);
      } else {
        ASSERT_TRUE(end.killed);
      }
      const std::optional<ReadGrid> between = ReadWithGdal(target);
      EXPECT_TRUE(!between || between == older || between == newer);
      ASSERT_TRUE(save(newerCells));
      EXPECT_EQ(ReadWithGdal(target), newer);
      EXPECT_EQ(plxtest::FolderNames(out.path()), whole);
    });
  }
}

// A grid with companions (.bil: its header, projection and auxiliary files)
// saved over an earlier one, with the flush of one of its new files failing
// (the data file, a companion), or of the folder once the files are in place:
// the save fails, the earlier grid is whole with nothing of the save left,
// and the log says which file or folder could not be put on disk and the
// system's error, never that the file could not be created.
TEST_F(GdalTest, AGridSavesFailedFlushIsSaidWithTheSystemsError) {
  const std::wstring ref = Reference();
  const int d = 6;
  const struct {
    const char* fails;  // the name whose flush fails; "" the folder's
    std::string said;   // after the folder's path
  } cases[] = {
      {".bil", "/b.bil could not be put on disk: Input/output error"},
      {".hdr", "/b.hdr could not be put on disk: Input/output error"},
      {"", " could not be put on disk: Input/output error. The save of b is not known to be there"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    plxtest::TempDir out;
    const std::wstring target = StoreSmallDataset(d, ref, out);
    const std::vector<std::string> names = plxtest::FolderNames(out.path());
    std::map<std::string, std::string> before;
    for (const std::string& name : names) before[name] = plxtest::ReadBytes(out.path() / name);
    plxtest::TestLog().Clear();
    bool saved = true;
    {
      const plxtest::ScopedFsyncHook fsyncs([&](int fd, plxtest::FsyncTag) {
        std::error_code ec;
        const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
        const std::string name = file.filename().string();
        const bool fails = std::string(c.fails).empty()
                               ? file == out.path() && std::filesystem::exists(out.path() / "b.~plx1~.bil")
                               : name.size() > std::strlen(c.fails) && name.find(".~plx") != std::string::npos &&
                                     name.compare(name.size() - std::strlen(c.fails), std::string::npos, c.fails) == 0;
        if (!fails) return plxtest::SystemFsync(fd);
        errno = EIO;
        return -1;
      });
      saved = Driver(d)->SaveINT32(plxtest::MakeLayer(Georeferenced(d, ref), {{5, 6}, {7, 8}}), target, 0);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(plxtest::FolderNames(out.path()), names);
    for (const auto& [name, bytes] : before) EXPECT_EQ(plxtest::ReadBytes(out.path() / name), bytes) << name;
    const std::vector<std::wstring> errors = plxtest::TestLog().Texts(2);
    const std::wstring said = WidenString(out.path().string() + c.said);
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [&](const std::wstring& line) { return line.find(said) != std::wstring::npos; }));
    for (const std::wstring& line : errors) EXPECT_EQ(line.find(L"Cannot create file"), std::wstring::npos);
  }
}

// A grid save killed as GDAL opens the auxiliary file of the fresh grid (the
// companion it writes last, as the dataset closes) leaves no file under a
// fresh name beside the target: GDAL writes inside the save's fresh folder,
// naming its files after the fresh grid. (They once stayed for good.) The
// next save removes that folder with what GDAL wrote there, whatever it
// holds, and saves the grid whole.
TEST_F(GdalTest, ASaveKilledAsGdalWritesACompanionLeavesNothingPastTheNextSave) {
  const std::wstring ref = Reference();
  const int d = 6;  // .bil: .hdr and .prj, then .bil.aux.xml for the nodata value
  plxtest::TempDir out;
  const std::wstring target = StoreSmallDataset(d, ref, out);
  const auto save = [&] {
    return Driver(d)->SaveINT32(plxtest::MakeLayer(Georeferenced(d, ref), {{5, 6, 7}, {8, 9, 10}}), target, 0);
  };
  ASSERT_TRUE(save());
  const std::vector<std::string> whole = plxtest::FolderNames(out.path());
  const plxtest::ChildEnd end = plxtest::RunInChildKilledAt(plxtest::Step::kRename, 0, [&] {
    const plxtest::ScopedFopenHook hook([](const char* path, const char* mode) {
      const std::string name = path;
      const std::string aux = ".aux.xml";
      if (mode[0] == 'w' && name.find(".~plx") != std::string::npos && name.size() > aux.size() &&
          name.compare(name.size() - aux.size(), aux.size(), aux) == 0)
        ::raise(SIGKILL);
      return plxtest::SystemFopen(path, mode);
    });
    return save() ? 0 : 4;
  });
  ASSERT_TRUE(end.killed);
  plxtest::TestLog().Clear();
  ASSERT_TRUE(save());
  EXPECT_EQ(whole, plxtest::FolderNames(out.path()));
  EXPECT_TRUE(plxtest::TestLog().Contains(L"Removed " + WidenString((out.path() / "b.~plx1.gdal").string()) +
                                          L", left by a save that was cut short."));
  EXPECT_EQ("5 6 7 8 9 10", plxtest::CheckRaster(target).at("values"));
}

// A save killed right after it moved a file GDAL wrote out of its fresh
// folder, before it recorded the file again under its new name: the file
// was recorded, unchanged, before the move (which only sets its change time),
// so the next save removes it with the rest of the killed save.
TEST_F(GdalTest, ASaveKilledRightAfterMovingAFileOutOfItsFreshFolderLeavesNothing) {
  const std::wstring ref = Reference();
  const int d = 6;  // .bil: .hdr and .prj beside the data file
  plxtest::TempDir out;
  const std::wstring target = StoreSmallDataset(d, ref, out);
  const auto save = [&] {
    return Driver(d)->SaveINT32(plxtest::MakeLayer(Georeferenced(d, ref), {{5, 6, 7}, {8, 9, 10}}), target, 0);
  };
  ASSERT_TRUE(save());
  const std::vector<std::string> whole = plxtest::FolderNames(out.path());
  const plxtest::ChildEnd end = plxtest::RunInChildKilledAt(plxtest::Step::kRename, 0, [&] {
    const plxtest::ScopedRenameHook hook([](int fromFolder, const char* from, int toFolder, const char* to,
                                            unsigned int flags) {
      const int done = plxtest::SystemRenameNoReplace(fromFolder, from, toFolder, to, flags);
      // The only rename from one folder into another: out of the fresh folder.
      if (done == 0 && fromFolder != toFolder) ::raise(SIGKILL);
      return done;
    });
    return save() ? 0 : 4;
  });
  ASSERT_TRUE(end.killed);
  plxtest::TestLog().Clear();
  ASSERT_TRUE(save());
  EXPECT_EQ(whole, plxtest::FolderNames(out.path()));
  EXPECT_EQ("5 6 7 8 9 10", plxtest::CheckRaster(target).at("values"));
}

TEST_F(GdalTest, NonAsciiPathsReachGdalWhole) {
  const std::wstring ref = Reference();
  const std::wstring path = dir.path().wstring() + L"/\u00e9t\u00e9_\u5730\u56f3_\U0001F332.tif";
  auto info = Driver(4)->NewLayerInfoINT32();
  info->SetReferencePath(ref.c_str());
  auto layer = plxtest::MakeLayer(info, {{7, 8}, {9, 10}});
  ASSERT_TRUE(Driver(4)->SaveINT32(layer, path, 0));
  EXPECT_EQ("7 8 9 10", plxtest::CheckRaster(path).at("values"));
  auto back = Driver(4)->NewLayerInfoINT32();
  back->SetNameExternal(path.c_str());
  Driver(4)->ReadAttributes(back);
  auto loaded = Load(back);
  ASSERT_TRUE(loaded);
  EXPECT_EQ((Rows{{7, 8}, {9, 10}}), plxtest::Rows(*loaded));
}

}  // namespace

namespace {

std::string Since(std::int32_t marker) {
  // The checkpoints pushed after the marker, as "[n]\n" lines.
  const std::string all = plx::GetCheckPointHistory().FormatNarrow(200);
  const std::string key = "[" + std::to_string(marker) + "]\n";
  return all.substr(all.rfind(key) + key.size());
}

TEST_F(GdalTest, CheckpointsOfTheFormats) {
  for (int d : {4, 5}) {
    SCOPED_TRACE(d);
    auto drv = Driver(d);
    const std::wstring ref = dir.File(L"ref") + drv->GetExtension();
    plxtest::MakeRaster("ref", ref);
    auto info = drv->NewLayerInfoINT32();
    info->SetNameExternal(ref.c_str());
    info->SetReferencePath(ref.c_str());
    plx::PushCheckPoint(-77);
    drv->ReadAttributes(info);
    auto layer = drv->LoadLayer(info, nullptr);
    ASSERT_TRUE(layer);
    plx::PushCheckPoint(-78);
    drv->SaveINT32(layer, dir.File(L"cp" + std::to_wstring(d)), 0);
    const std::string save = Since(-78);
    if (d == 4) {
      EXPECT_EQ("[305]\n[-78]\n", Since(-77).substr(0, 12));
      EXPECT_EQ("", save);
    } else {
      EXPECT_EQ("[310]\n[305]\n", Since(-77).substr(0, 12));
      EXPECT_EQ(0u, save.find("[308]\n[311]\n[306]\n"));
    }
  }
}

}  // namespace
