// The disk I/O services: free file names, loading and saving through the
// drivers, layer creation and the input palettes; and a write-then-read round
// trip of every driver through the session's services.

#include <gtest/gtest.h>

#include "core/CIO_ServicesDISK.h"
#include "core/CLayer_INFO.h"
#include "core/CInputPallette.h"
#include "core/io/RasterTestUtil.h"
#include "support/RecordingLog.h"

namespace {

using plxtest::TestLog;
using Rows = std::vector<std::vector<std::int32_t>>;
namespace fs = std::filesystem;

// Driver id that the expectations below tie to the extension .asc; an id without a registered
// driver gives a name with no extension.
const wchar_t* kAsciiGuid = L"460A5C48-CE0B-4ead-B3B9-BA4FFD118AC2";

// The %d of the pattern takes the lowest number, counted from 1, whose name is still free in the
// target folder. The first argument may be a file or a folder, and an existing file stands for the
// folder it lies in.
TEST(UniqueFileNameTest, FolderRules) {
  plxtest::TempDir dir;
  auto io = plx::CreateIOServicesDISK();
  const std::wstring file = dir.File(L"input.asc");
  plxtest::WriteText(file, "1");
  const std::wstring folder = dir.path().wstring();

  EXPECT_EQ(folder + L"/~plx_tmp1B", io->MakeUniqueFileName(file, L"~plx_tmp%dB"));
  EXPECT_EQ(folder + L"/~plx_tmp1B", io->MakeUniqueFileName(folder, L"~plx_tmp%dB"));
  EXPECT_EQ(folder + L"/~plx_tmp1B", io->MakeUniqueFileName(folder + L"/", L"~plx_tmp%dB"));
  // A path that does not exist is taken as a folder, not as a file whose parent would be used.
  EXPECT_EQ(folder + L"/new/~plx_tmp1B", io->MakeUniqueFileName(folder + L"/new", L"~plx_tmp%dB"));
  // Empty files are enough to block numbers 1 and 2, because only the name counts.
  plxtest::WriteText(dir.File(L"~plx_tmp1B"), "");
  plxtest::WriteText(dir.File(L"~plx_tmp2B"), "");
  EXPECT_EQ(folder + L"/~plx_tmp3B", io->MakeUniqueFileName(file, L"~plx_tmp%dB"));
  fs::create_directory(dir.path() / "~plx_tmp3B");  // a folder takes the name too
  EXPECT_EQ(folder + L"/~plx_tmp4B", io->MakeUniqueFileName(file, L"~plx_tmp%dB"));
  // So does a link leading nowhere, which a save would follow.
  fs::create_symlink(dir.path() / "elsewhere", dir.path() / "~plx_tmp4B");
  // The link's target is missing, so an existence test that follows links would call number 4
  // free; the link itself has to be looked at.
  EXPECT_EQ(folder + L"/~plx_tmp5B", io->MakeUniqueFileName(file, L"~plx_tmp%dB"));
  EXPECT_FALSE(fs::exists(dir.path() / "elsewhere"));
}

TEST(UniqueFileNameTest, DriverExtensionAndBareNames) {
  plxtest::TempDir dir;
  auto io = plx::CreateIOServicesDISK();
  auto info = plx::CreateLayerInfoINT32(kAsciiGuid, L"");
  EXPECT_EQ(dir.path().wstring() + L"/~pid_tmp1v.asc",
            io->MakeUniqueFileName(dir.path().wstring(), L"~pid_tmp%dv", info.get()));
  // With no driver to ask, the name ends where the pattern ends.
  info->SetDriverId(L"unknown");
  EXPECT_EQ(dir.path().wstring() + L"/~pid_tmp1v",
            io->MakeUniqueFileName(dir.path().wstring(), L"~pid_tmp%dv", info.get()));

  const fs::path old = fs::current_path();
  // A bare file name has no folder part, so the result has none either and is resolved against the
  // working directory. That directory belongs to the whole process, so it is put back before the
  // temporary folder goes away.
  fs::current_path(dir.path());
  plxtest::WriteText(dir.File(L"bare.asc"), "1");
  EXPECT_EQ(L"~plx_tmp1B", io->MakeUniqueFileName(L"bare.asc", L"~plx_tmp%dB"));
  fs::current_path(old);
  // Without a %d every attempt would give the same name, so such a pattern is refused with an
  // exception.
  EXPECT_ANY_THROW(io->MakeUniqueFileName(dir.path().wstring(), L"~plx_tmp"));
}

// A name made for a grid (with a description) is free only when no file
// named after it exists either: a header or projection file of that name
// would be replaced by the grid's save and removed with the grid. A grid of
// another format under the stem shares no file with it, and names made
// without a description need only their own name free.
TEST(UniqueFileNameTest, AGridsNameIsFreeOfCompanionFilesToo) {
  plxtest::TempDir dir;
  auto io = plx::CreateIOServicesDISK();
  const std::wstring folder = dir.path().wstring();
  auto info = plx::CreateLayerInfoINT32(kAsciiGuid, L"");
  // Number 1 falls to a projection file that shares the stem, number 2 to an entry named after the
  // full grid name. Neither ~pid_tmp1v.asc nor ~pid_tmp2v.asc exists itself.
  plxtest::WriteText(dir.File(L"~pid_tmp1v.prj"), "");
  fs::create_directory(dir.path() / "~pid_tmp2v.asc.aux.xml");  // a folder takes the name too
  plxtest::WriteText(dir.File(L"~pid_tmp3vx.hdr"), "");             // another stem
  plxtest::WriteText(dir.File(L"~pid_tmp3v.bil"), "");               // another format's grid
  EXPECT_EQ(folder + L"/~pid_tmp3v.asc", io->MakeUniqueFileName(folder, L"~pid_tmp%dv", info.get()));
  // A driver that is not found drops the extension but not the companion check: numbers 1 and 2
  // are still passed over.
  info->SetDriverId(L"unknown");
  EXPECT_EQ(folder + L"/~pid_tmp3v", io->MakeUniqueFileName(folder, L"~pid_tmp%dv", info.get()));

  plxtest::WriteText(dir.File(L"~plx_tmp1B.prj"), "");
  EXPECT_EQ(folder + L"/~plx_tmp1B", io->MakeUniqueFileName(folder, L"~plx_tmp%dB"));
}

// Loading gives an empty pointer and saving gives STATUS_FAILED, each with a single message. The
// log is cleared in between so that the second comparison sees the save alone.
TEST(IOServicesTest, UnknownDriversAreReportedOnce) {
  plxtest::SessionScope scope;
  auto io = scope.io;
  auto info = plx::CreateLayerInfoINT32(L"", L"");
  EXPECT_FALSE(io->LoadLayer(info));
  EXPECT_EQ(std::vector<std::wstring>{L"IO driver failure (not found)."}, TestLog().Texts(2));
  TestLog().Clear();
  // The counts start at -1, which the layer factory refuses, so they need real values before a
  // layer can be made.
  info->SetRowCount(1);
  info->SetColCount(1);
  auto layer = plx::CreateLayerINT32MEM(info);
  EXPECT_EQ(plx::STATUS_FAILED, io->SaveLayerINT32(layer, L"/tmp/x"));
  EXPECT_EQ(std::vector<std::wstring>{L"IO driver failure (not found)."}, TestLog().Texts(2));
}

TEST(IOServicesTest, SaveTargetsAndStatus) {
  plxtest::SessionScope scope;
  plxtest::TempDir dir;
  auto info = plx::CreateLayerInfoINT32(kAsciiGuid, L"");
  info->SetNameExternal(dir.File(L"own.asc").c_str());
  auto layer = plxtest::MakeLayer(info, {{1, 2}});
  // An empty path sends the save to the description's external name; a path that is given takes
  // precedence over it.
  EXPECT_EQ(plx::STATUS_OK, scope.io->SaveLayerINT32(layer, L""));
  // Only the landscape cells reach the file, without the layer's border, and a space follows each
  // value, the last one included.
  EXPECT_EQ("1 2 \n", plxtest::ReadText(dir.File(L"own.asc")));
  EXPECT_EQ(plx::STATUS_OK, scope.io->SaveLayerINT32(layer, dir.File(L"other.asc")));
  EXPECT_TRUE(plxtest::Exists(dir.File(L"other.asc")));
  // The folder "no" does not exist; the save reports this through its status and does not throw.
  EXPECT_EQ(plx::STATUS_FAILED, scope.io->SaveLayerINT32(layer, dir.File(L"no/where.asc")));
}

TEST(IOServicesTest, FloatLayerLikeAnInput) {
  plxtest::SessionScope scope;
  auto info = plx::CreateLayerInfoINT32(kAsciiGuid, L"");
  info->SetNameExternal(L"/data/in.asc");
  info->SetRowCount(4);
  info->SetColCount(5);
  info->SetCellSize(12.5);
  // The services object and the session offer the same interface, so both must give the same
  // layer.
  for (auto& io : {scope.io, std::shared_ptr<plx::IIO_Services>(scope.session)}) {
    auto flt = io->CreateLayerFLT32Like(info);
    ASSERT_TRUE(flt);
    // The input's path moves to the reference path and the external name stays empty, so the new
    // layer does not claim the input's file as its own.
    EXPECT_STREQ(L"", flt->GetInfo()->GetNameExternal());
    EXPECT_STREQ(L"/data/in.asc", flt->GetInfo()->GetReferencePath());
    EXPECT_EQ(9999.0f, flt->GetInfo()->GetNoDataValue());
    // The border of one cell on each side adds two to both counts: 4 + 2 rows and 5 + 2 columns.
    EXPECT_EQ(6, flt->GetTotalRows());
    EXPECT_EQ(7, flt->GetTotalCols());
    EXPECT_EQ(12.5, flt->GetCellSize());
  }
  // The float layer needs no registered driver behind the input's id. This call also takes the
  // description by reference instead of by shared pointer.
  info->SetDriverId(L"not registered");
  EXPECT_STREQ(L"/data/in.asc", scope.io->CreateLayerFLT32Like(*info)->GetInfo()->GetReferencePath());
}

TEST(IOServicesTest, PalettesHoldOneItemPerDriver) {
  auto io = plx::CreateIOServicesDISK();
  auto palette = io->GetInputPalletteINT32();
  // Repeated calls hand out the same palette object, which is why edits made to its items last.
  EXPECT_EQ(palette, io->GetInputPalletteINT32());
  EXPECT_EQ(10, palette->Count());
  EXPECT_EQ(0, palette->FirstNumber());
  // -1 means that nothing is selected, and the selected item is then null.
  EXPECT_EQ(-1, palette->GetSelected());
  EXPECT_FALSE(palette->GetSelectedItem());
  for (std::int32_t n = 0; n < 10; ++n) {
    auto item = palette->GetItem(n);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->label.empty());
    EXPECT_EQ(item->driver->GetGUID(), item->description->GetDriverId());
  }
  EXPECT_STREQ(L"IDF_ASCII", palette->GetItem(0)->driver->GetFormatId().c_str());
  EXPECT_STREQ(L"IDF_SagaGIS", palette->GetItem(9)->driver->GetFormatId().c_str());
  // The integer description carries a no-data value particular to its driver, here 127, while the
  // float description of the same item below has the general 9999.
  EXPECT_EQ(127, palette->GetItem(1)->description->GetNoDataValue());
  palette->Select(3);
  EXPECT_EQ(palette->GetItem(3), palette->GetSelectedItem());
  // A number past the last item is accepted without an error and leaves no selected item.
  palette->Select(42);
  EXPECT_FALSE(palette->GetSelectedItem());
  palette->GetItem(2)->description->SetRowCount(17);  // the user's entries survive
  EXPECT_EQ(17, io->GetInputPalletteINT32()->GetItem(2)->description->GetRowCount());

  auto floats = io->GetInputPalletteFLT32();
  EXPECT_EQ(10, floats->Count());
  EXPECT_EQ(9999.0f, floats->GetItem(1)->description->GetNoDataValue());
}

// Every driver: a layer written through the session's services reads back
// with the same values through a description made as a batch line makes it.
TEST(IOServicesTest, EveryDriverRoundTripsThroughTheSession) {
  plxtest::SessionScope scope;
  plxtest::TempDir dir;
  plxtest::MakeRaster("ref", dir.File(L"ref.tif"));
  auto& io = plx::GetSession()->GetIOServices();
  auto reg = scope.session->GetRegistry();
  // The values include a zero and a negative cell, so both must survive the trip. None has the
  // magnitude of 99 or 98, the no-data and background values set below, so no cell is taken for
  // one of these.
  const Rows values = {{1, 2, 3, 0}, {5, -6, 7, 8}, {9, 10, 11, 12}};
  for (std::int32_t d = 0; d < 10; ++d) {
    auto drv = reg->GetByIndex(d);
    SCOPED_TRACE(drv->GetName());
    auto info = drv->NewLayerInfoINT32();
    info->SetNoDataValue(99);
    info->SetBackgroundValue(98);
    info->SetReferencePath(dir.File(L"ref.tif").c_str());
    const std::wstring path = dir.File(L"rt" + std::to_wstring(d) + drv->GetExtension());
    info->SetNameExternal(path.c_str());
    info->SetCellSize(30.0);
    auto layer = plxtest::MakeLayer(info, values);
    ASSERT_EQ(plx::STATUS_OK, io.SaveLayerINT32(layer, L""));

    // The second description starts afresh and gets only the path and the two special values, so
    // nothing else can leak over from the one used for writing.
    auto back = drv->NewLayerInfoINT32();
    back->SetNameExternal(path.c_str());
    back->SetNoDataValue(99);
    back->SetBackgroundValue(98);
    // A format that does not supply its own size needs the counts and the cell size entered by
    // hand. For the others they stay unset here, so the checks below prove that ReadAttributes
    // filled them.
    if (!drv->ReadsRows()) {
      back->SetRowCount(3);
      back->SetColCount(4);
      back->SetCellSize(30.0);
    }
    drv->ReadAttributes(back);
    EXPECT_EQ(3, back->GetRowCount());
    EXPECT_EQ(30.0, back->GetCellSize());
    auto loaded = io.LoadLayer(back);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(values, plxtest::Rows(*loaded));
  }
}

}  // namespace
