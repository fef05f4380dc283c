// The driver registry, the identities of the ten drivers, their default
// descriptions, file dialogs and the description check of the own drivers.

#include <algorithm>

#include <gtest/gtest.h>

#include "core/CCheckPointHistory.h"
#include "core/CLayer_INFO.h"
#include "core/io/CIODrv_GDAL_Formats.h"
#include "core/io/CIODrv_Registry.h"
#include "core/io/ValidateLayerInfo.h"
#include "core/io/RasterTestUtil.h"
#include "support/RecordingLog.h"

namespace {

using plxtest::TestLog;

// What one registered driver must say of itself. The index is the position in the registry as well
// as the row in the table, and the GUID is what tells drivers apart: three of them share the
// extension ".raw".
struct Identity {
  int index;
  const wchar_t* guid;
  const wchar_t* name;
  const wchar_t* ext;
  const wchar_t* formatId;
  // Also the answer expected from five capability queries at once: rows, columns, no-data value,
  // cell size and choice of band.
  bool gdal;
};

// The rows stand in the order of registration. The GUIDs mix upper and lower case, and lookup
// compares them exactly, so their spelling must be kept letter for letter.
const Identity kDrivers[] = {
    {0, L"460A5C48-CE0B-4ead-B3B9-BA4FFD118AC2", L"Raw ASCII grid", L".asc", L"IDF_ASCII", false},
    {1, L"55A839EB-189A-49ee-BC95-71B8AF2AE677", L"Raw 8-bit integer grid", L".raw", L"IDF_8BIT", false},
    {2, L"564E0049-69F4-45ac-964F-BC78C263EEA0", L"Raw 16-bit integer grid", L".raw", L"IDF_16BIT", false},
    {3, L"BB7019CB-319D-41ef-89E7-9C9A0C0F37A2", L"Raw 32-bit integer grid", L".raw", L"IDF_32BIT", false},
    {4, L"63B45E15-C8E5-44f6-A9AB-60E1852CDB5D", L"GeoTIFF grid (.tif)", L".tif", L"IDF_GeoTIFF", true},
    {5, L"2214AF15-F60D-4170-A311-D1C1F35170D7", L"VTP binary terrain format grid (.bt)", L".bt", L"IDF_BT", true},
    {6, L"E3C172E2-A738-439e-9878-4D377F7DB0DE", L"ESRI header labelled grid (.bil)", L".bil", L"IDF_EHDR", true},
    {7, L"C9A6B42C-54C2-4685-A72C-7CEE9846FA7C", L"ERDAS Imagine grid (.img)", L".img", L"IDF_EIMG", true},
    {8, L"AA451857-AC48-4537-A49E-A93975C78B9E", L"PCRaster grid (.map)", L".map", L"IDF_PCRaster", true},
    {9, L"655B3392-8C56-4075-9F2C-5FACD445C01E", L"SAGA GIS binary format grid (.sdat)", L".sdat", L"IDF_SagaGIS",
     true},
};

TEST(DriverRegistryTest, HoldsTheTenDriversInOrderWithTheirIdentities) {
  auto reg = plx_io::CreateIODrvRegistry();
  ASSERT_EQ(10u, reg->Count());
  for (const auto& d : kDrivers) {
    SCOPED_TRACE(d.index);
    auto drv = reg->GetByIndex(d.index);
    ASSERT_TRUE(drv);
    EXPECT_EQ(d.guid, drv->GetGUID());
    EXPECT_EQ(d.name, drv->GetName());
    EXPECT_EQ(d.ext, drv->GetExtension());
    EXPECT_EQ(d.formatId, drv->GetFormatId());
    // Position and GUID must lead to the same object, not to two equal drivers.
    EXPECT_EQ(drv, reg->FindByGUID(d.guid));
    // The five flags go together: a GDAL driver takes all of these from the file, while for a
    // driver of the program's own none is read and they have to be entered.
    for (bool flag : {drv->ReadsColumns(), drv->ReadsRows(), drv->ReadsNoData(), drv->ReadsCellSize(),
                      drv->HasBandChoice()})
      EXPECT_EQ(d.gdal, flag);
    // The background value is read by none of the ten, GDAL ones included, so it has to come from
    // the description.
    EXPECT_FALSE(drv->ReadsBackground());
    EXPECT_TRUE(drv->AcceptsDataType(0) && drv->AcceptsDataType(2) && !drv->AcceptsDataType(3));
    EXPECT_TRUE(drv->AcceptsMode(1) && drv->AcceptsMode(2) && !drv->AcceptsMode(0));
    EXPECT_TRUE(drv->AcceptsAltMode(2) && !drv->AcceptsAltMode(3));
  }
  // A position just outside 0 to 9 gives an empty pointer, not an exception, so callers have to
  // test the result.
  EXPECT_FALSE(reg->GetByIndex(-1));
  EXPECT_FALSE(reg->GetByIndex(10));
}

// The first GUID differs from the GeoTIFF driver's in one letter's case ("44F6" for "44f6"), the
// second in a trailing space; neither may find it.
TEST(DriverRegistryTest, GuidLookupIsExact) {
  auto reg = plx_io::CreateIODrvRegistry();
  EXPECT_FALSE(reg->FindByGUID(L"63B45E15-C8E5-44F6-A9AB-60E1852CDB5D"));
  EXPECT_FALSE(reg->FindByGUID(L"63B45E15-C8E5-44f6-A9AB-60E1852CDB5D "));
  // The 0 is a mark of the test's own: the last two checkpoints then show that the lookup of an
  // empty GUID pushed 105 and nothing else after it.
  plx::PushCheckPoint(0);
  EXPECT_FALSE(reg->FindByGUID(L""));
  EXPECT_EQ("[0]\n[105]\n", plx::GetCheckPointHistory().FormatNarrow(2));
}

// The 19 entries are read oldest first, after the registry itself is gone. 103 appears ten times,
// once for each driver; the last six are each preceded by 301, as the six GDAL drivers come last.
// Adding a driver or changing the order of registration changes this sequence.
TEST(DriverRegistryTest, CreationPushesItsCheckpointsInOrder) {
  plx_io::CreateIODrvRegistry();
  EXPECT_EQ(
      "[107]\n[101]\n[201]\n[103]\n[103]\n[103]\n[103]\n[301]\n[103]\n[301]\n[103]\n[301]\n[103]\n[301]\n[103]\n"
      "[301]\n[103]\n[301]\n[103]\n",
      plx::GetCheckPointHistory().FormatNarrow(19));
}

// Positions and GUIDs are kept apart. The count follows the GUIDs, so it stays at 10 though
// position 10 is now filled, and a loop up to the count does not reach the newer driver.
TEST(DriverRegistryTest, RegisteringAKnownGuidAddsAPositionOnly) {
  auto reg = plx_io::CreateIODrvRegistry();
  auto older = reg->GetByIndex(4);
  auto newer = std::make_shared<plx_io::CIODrv_GDAL_GeoTIFF>();
  reg->Register(newer);
  EXPECT_EQ(10u, reg->Count());
  EXPECT_EQ(newer, reg->FindByGUID(L"63B45E15-C8E5-44f6-A9AB-60E1852CDB5D"));
  EXPECT_EQ(older, reg->GetByIndex(4));
  EXPECT_EQ(newer, reg->GetByIndex(10));
  // Removing the GUID does not bring the older driver back: the lookup finds nothing and the count
  // falls to 9.
  reg->Unregister(L"63B45E15-C8E5-44f6-A9AB-60E1852CDB5D");
  EXPECT_EQ(9u, reg->Count());
  EXPECT_FALSE(reg->FindByGUID(L"63B45E15-C8E5-44f6-A9AB-60E1852CDB5D"));
}

TEST(DriverRegistryTest, DefaultDescriptions) {
  auto reg = plx_io::CreateIODrvRegistry();
  auto raw8 = reg->GetByIndex(1);
  auto i = raw8->NewLayerInfoINT32();
  EXPECT_STREQ(L"55A839EB-189A-49ee-BC95-71B8AF2AE677", i->GetDriverId());
  EXPECT_STREQ(L"Raw 8-bit integer grid", i->GetDriverName());
  EXPECT_STREQ(L"built-in", i->GetDriverLib());
  EXPECT_STREQ(L".raw", i->GetExtension());
  // The 8-bit grid has a no-data value of its own because the 9999 of the other raw grids does not
  // fit in a byte.
  EXPECT_EQ(127, i->GetNoDataValue());
  EXPECT_EQ(99, i->GetBackgroundValue());
  // -1 means not known yet; the description check reports it as an invalid count until it is
  // filled in.
  EXPECT_EQ(-1, i->GetRowCount());
  EXPECT_EQ(-1, i->GetColCount());
  auto f = raw8->NewLayerInfoFLT32();
  // The float description of the same driver does not take over the 127: its values are not stored
  // in bytes.
  EXPECT_EQ(9999.0f, f->GetNoDataValue());
  EXPECT_EQ(999.0f, f->GetBackgroundValue());
  for (int k : {0, 2, 3}) EXPECT_EQ(9999, reg->GetByIndex(k)->NewLayerInfoINT32()->GetNoDataValue());
  auto tif = reg->GetByIndex(4)->NewLayerInfoINT32();
  EXPECT_STREQ(L"GDAL", tif->GetDriverLib());
  EXPECT_STREQ(L".tif", tif->GetExtension());
  EXPECT_EQ(999, tif->GetBackgroundValue());

  // The float copy keeps everything but the path.
  i->SetNameExternal(L"/x/a.raw");
  i->SetRowCount(7);
  auto copy = raw8->ToLayerInfoFLT32(i);
  EXPECT_STREQ(L"", copy->GetNameExternal());
  EXPECT_EQ(7, copy->GetRowCount());
  // The copy carries the integer description's 127 over as 127.0, where a new float description of
  // this driver would have 9999.0.
  EXPECT_EQ(127.0f, copy->GetNoDataValue());
}

// The base shares the GeoTIFF driver's GUID but not its name or format ID. Registered beside it,
// the base would take over the lookup by that GUID.
TEST(DriverRegistryTest, UnregisteredGdalBaseHasItsOwnNameAndFormatId) {
  plx_io::CIODrv_GDAL base;
  EXPECT_EQ(L"63B45E15-C8E5-44f6-A9AB-60E1852CDB5D", base.GetGUID());
  EXPECT_EQ(L"GeoTIFF grid", base.GetName());
  EXPECT_EQ(L"IDF_GDAL", base.GetFormatId());
  EXPECT_EQ(L"Loads and saves datasets as GeoTIFF files (text)", base.GetDescription());
  EXPECT_EQ("GTiff", base.GetGdalShortName());
}

TEST(ValidateLayerInfoTest, ListsEveryProblemInOrder) {
  plxtest::TempDir dir;
  auto info = plx::CreateLayerInfoINT32(L"", L"");
  info->SetNameExternal(dir.path().wstring().c_str());  // a folder passes the existence test
  info->SetRowCount(0);
  info->SetColCount(-1);
  info->SetCellSize(0.0);
  const MessageList list = plx_io::ValidateLayerInfo(*info);
  ASSERT_EQ(3u, list.size());
  EXPECT_EQ(L"Invalid number of rows: 0", list.Entries()[0].text);
  EXPECT_EQ(L"Invalid number of columns: -1", list.Entries()[1].text);
  EXPECT_EQ(L"Invalid cell size: 0.000", list.Entries()[2].text);
  // Level 2 is the one the tests below ask the log for when they look for errors.
  for (const auto& e : list.Entries()) EXPECT_EQ(2, e.level);
  EXPECT_TRUE(TestLog().Records().empty());  // nothing is logged until a caller flushes

  const std::wstring missing = dir.File(L"missing.asc");
  info->SetNameExternal(missing.c_str());
  // With counts and cell size valid, the missing file is the one problem left.
  info->SetRowCount(100);
  info->SetColCount(100);
  info->SetCellSize(30.0);
  const MessageList only = plx_io::ValidateLayerInfo(*info);
  ASSERT_EQ(1u, only.size());
  EXPECT_EQ(L"File does not exist: " + missing, only.Entries()[0].text);

  info->SetCellSize(-2.5);
  // The file is still missing, so the list holds two entries; the cell size is checked last and is
  // found at the back.
  EXPECT_EQ(L"Invalid cell size: -2.500", plx_io::ValidateLayerInfo(*info).Entries().back().text);
}

TEST(DriverBrowseTest, TextGridShowsABoxRawGridOnlyLogs) {
  plxtest::TempDir dir;
  const std::wstring file = dir.File(L"a.asc");
  plxtest::WriteText(file, "1");
  auto reg = plx_io::CreateIODrvRegistry();
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    // The log is shared by both rounds; without this the second would also find the first one's
    // error.
    TestLog().Clear();
    auto ui = std::make_shared<plxtest::FakeUI>();
    ui->answers.push_back(file);
    auto drv = reg->GetByIndex(index);
    auto info = drv->NewLayerInfoINT32();
    // Column count and cell size are given and the row count stays at -1, so exactly one problem
    // is to be reported.
    info->SetCellSize(30);
    info->SetColCount(3);
    auto result = drv->BrowseAndValidate(ui, info);
    EXPECT_EQ(info, result);
    // The picked path is kept although the check failed, so the user can fill in the numbers
    // afterwards.
    EXPECT_EQ(file, info->GetNameExternal());
    ASSERT_EQ(1u, ui->picks.size());
    EXPECT_EQ(17, ui->picks[0].style);
    EXPECT_EQ(index == 0 ? L"ASCII files (*.asc)|*.asc|All files (*.*)|*.*"
                         : L"Raw 8-bit files (*.raw)|*.raw|All files (*.*)|*.*",
              ui->picks[0].wildcard);
    EXPECT_EQ(index == 0 ? 1u : 0u, ui->messages.size());
    if (index == 0) {
      // The log window may be hidden: the box says what is wrong and what to
      // enter before the file is picked.
      EXPECT_EQ(L"Layer attributes are not valid, see log window for more info. \nInvalid number of rows: -1\nA text "
                L"grid has no header: enter its row count, column count and cell size first, then pick its file again.",
                ui->messages[0].text);
      EXPECT_EQ(L"ERROR", ui->messages[0].caption);
    }
    // The log gets the bare problem in both rounds, whether or not a box was shown.
    EXPECT_EQ(std::vector<std::wstring>{L"Invalid number of rows: -1"}, TestLog().Texts(2));
  }
}

TEST(DriverBrowseTest, CancelKeepsTheDescription) {
  auto reg = plx_io::CreateIODrvRegistry();
  for (int index : {0, 3, 4, 9}) {
    // No answer is queued, which stands for a file dialog that was cancelled.
    auto ui = std::make_shared<plxtest::FakeUI>();
    auto drv = reg->GetByIndex(index);
    auto info = drv->NewLayerInfoINT32();
    info->SetNameExternal(L"/old/path");
    EXPECT_EQ(info, drv->BrowseAndValidate(ui, info));
    EXPECT_STREQ(L"/old/path", info->GetNameExternal());
    EXPECT_TRUE(ui->messages.empty());
  }
  EXPECT_TRUE(TestLog().Contains(L"ASCII file selection cancelled."));
  EXPECT_TRUE(TestLog().Contains(L"SAGA GIS Binary file selection cancelled."));
}

// These formats carry no header to read. The path here leads nowhere, and still the same
// description comes back with its 5 rows and its path as they were.
TEST(DriverBrowseTest, OwnDriversReadNoAttributes) {
  auto reg = plx_io::CreateIODrvRegistry();
  for (int index : {0, 1, 2, 3}) {
    auto info = reg->GetByIndex(index)->NewLayerInfoINT32();
    info->SetNameExternal(L"/nowhere/x");
    info->SetRowCount(5);
    EXPECT_EQ(info, reg->GetByIndex(index)->ReadAttributes(info));
    EXPECT_EQ(5, info->GetRowCount());
    EXPECT_STREQ(L"/nowhere/x", info->GetNameExternal());
  }
}

TEST(DriverBrowseTest, GdalDriverFillsThePickedDatasetOrShowsTheBox) {
  plxtest::TempDir dir;
  const std::wstring file = dir.File(L"ref.bt");
  plxtest::MakeRaster("ref", file);
  auto reg = plx_io::CreateIODrvRegistry();
  auto drv = reg->GetByIndex(5);
  auto ui = std::make_shared<plxtest::FakeUI>();
  // Each call to browse takes one answer: first the file that exists, then one that does not.
  ui->answers = {file, dir.File(L"gone.bt")};
  auto info = drv->NewLayerInfoINT32();
  drv->BrowseAndValidate(ui, info);
  EXPECT_EQ(file, info->GetNameExternal());
  // The picked dataset also becomes the reference, and its 3 rows and 4 columns replace the -1 of
  // a new description.
  EXPECT_EQ(file, info->GetReferencePath());
  EXPECT_EQ(3, info->GetRowCount());
  EXPECT_EQ(4, info->GetColCount());
  EXPECT_STREQ(L".bt", info->GetExtension());
  EXPECT_TRUE(ui->messages.empty());

  drv->BrowseAndValidate(ui, info);
  ASSERT_EQ(1u, ui->messages.size());
  EXPECT_EQ(L"Layer cannot be opened, see log window for more info. ", ui->messages[0].text);
  EXPECT_TRUE(TestLog().Contains(L"File does not exist: " + dir.File(L"gone.bt")));
}

// A file is read only by the driver of the data type picked for it, and what
// would keep a picked raster from being analysed is said in a box when it is
// picked (the log window may be hidden) as well as in the log.
TEST(DriverBrowseTest, APickedFileOfAnotherFormatOrARefusedRasterShowsWhy) {
  plxtest::TempDir dir;
  const std::wstring tif = dir.File(L"map.tif"), degrees = dir.File(L"geographic.tif");
  const std::wstring turned = dir.File(L"turned.tif");
  plxtest::MakeRaster("ref", tif);
  plxtest::MakeRaster("geographic", degrees);
  plxtest::MakeRaster("rotated30", turned);
  auto reg = plx_io::CreateIODrvRegistry();
  const std::wstring notImagine = L"The file " + tif +
                                  L" cannot be read in the format ERDAS Imagine grid (.img): it is of another format, "
                                  L"or damaged. Choose the data type of the file's own format.";
  const std::wstring inDegrees =
      L"The coordinate system of " + degrees +
      L" is WGS 84 (EPSG:4326), a geographic one: its cells are measured in degrees, not metres. Reproject the raster "
      L"to a projected coordinate system in metres (such as its UTM zone) and analyse the reprojected raster.";
  const std::wstring rotated = L"The raster " + turned +
                               L" is rotated or sheared (its geotransform has the rotation terms 15 and 15): its "
                               L"cells do not lie north-up, and their areas and distances would be taken wrongly. "
                               L"Resample the raster to a north-up grid and analyse the resampled raster.";
  const struct {
    int driver;
    std::wstring file;
    std::wstring box;
    // Shows how far the driver got: -1 when the file was not opened or was refused before its
    // attributes were taken over, 3 when they were filled in first and the raster refused
    // afterwards for its units.
    int rows;
  } cases[] = {
      {7, tif, L"Layer cannot be opened, see log window for more info. \n" + notImagine, -1},
      {4, degrees, L"This layer cannot be analysed:\nPatchlens does not support non-meter units.\n" + inDegrees, 3},
      {4, turned, L"This layer cannot be analysed:\n" + rotated, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(NarrowString(c.file));
    TestLog().Clear();
    auto drv = reg->GetByIndex(c.driver);
    auto ui = std::make_shared<plxtest::FakeUI>();
    ui->answers = {c.file};
    auto info = drv->NewLayerInfoINT32();
    drv->BrowseAndValidate(ui, info);
    // Even a refused file stays in the description as the picked one.
    EXPECT_EQ(c.file, info->GetNameExternal());
    EXPECT_EQ(c.rows, info->GetRowCount());
    ASSERT_EQ(1u, ui->messages.size());
    EXPECT_EQ(c.box, ui->messages[0].text);
    EXPECT_EQ(L"ERROR", ui->messages[0].caption);
    const auto logged = TestLog().Texts(2);
    // The reason is the last line of each box. Cutting after the last line break drops the general
    // lines before it, and what remains must be in the log as an entry of its own.
    EXPECT_NE(logged.end(), std::find(logged.begin(), logged.end(), c.box.substr(c.box.rfind(L'\n') + 1)));
  }
}

}  // namespace
