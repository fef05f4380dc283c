// The headerless text grid driver: reading whitespace-separated integers and
// writing integer and float layers.

#include <gtest/gtest.h>

#include "core/CLayer_INFO.h"
#include "core/FilePath.h"
#include "core/Format.h"
#include "core/io/CIODrv_ASCII.h"
#include "core/io/RasterTestUtil.h"
#include "support/RecordingLog.h"

namespace {

using plxtest::TestLog;
using Rows = std::vector<std::vector<std::int32_t>>;

class TextGridTest : public ::testing::Test {
 protected:
  std::shared_ptr<plx::ILayer_INFO<int>> Info(int rows, int cols, const std::wstring& name = L"g.asc") {
    auto info = drv->NewLayerInfoINT32();
    info->SetNameExternal(dir.File(name).c_str());
    info->SetRowCount(rows);
    info->SetColCount(cols);
    info->SetCellSize(30.0);
    return info;
  }
  std::shared_ptr<plx::ILayer_INT32> Load(const std::string& text, int rows = 2, int cols = 3) {
    plxtest::WriteText(dir.File(L"g.asc"), text);
    return drv->LoadLayer(Info(rows, cols), plx::GetSession());
  }

  plxtest::SessionScope scope;
  plxtest::TempDir dir;
  std::shared_ptr<plx_io::CIODrv_ASCII> drv = std::make_shared<plx_io::CIODrv_ASCII>();
};

TEST_F(TextGridTest, LineBreaksAndBlanksCarryNoMeaning) {
  for (const char* text : {"1 2 3\n4 5 6\n", "1 2 3 4 5 6", "1\n\n2\n3\r\n4\t5\r\n\n6", "  1 2 3 4 5 6 word"}) {
    SCOPED_TRACE(text);
    auto layer = Load(text);
    ASSERT_TRUE(layer);
    EXPECT_EQ((Rows{{1, 2, 3}, {4, 5, 6}}), plxtest::Rows(*layer));
  }
}

// A count that is not the grid's is refused; when a piece of text stopped the
// reading, a second line names its line and the piece.
TEST_F(TextGridTest, WrongCountsAndNonNumbersAreRefused) {
  struct Case {
    const char* text;
    int found;
    const wchar_t* stop;  // the second line, or none
  } cases[] = {
      {"1 2 3 4 5", 5, nullptr},
      {"1 2 3 4 5 6 7", 7, nullptr},
      {"", 0, nullptr},
      {" \n\t ", 0, nullptr},
      {"1 2 3 x 5 6", 3, L"Line 1 holds \"x\""},
      {"1 2 3.5 4 5 6", 3, L"Line 1 holds \"3.5\""},
      {"1 2 7a 4 5 6", 3, L"Line 1 holds \"7a\""},
      {"1 2 2147483648 4 5 6", 2, L"Line 1 holds \"2147483648\""},
      {"1 2 3\r\n4 -5.0 6\r\n", 5, L"Line 2 holds \"-5.0\""},
      {"ncols 3\nnrows 2\n1 2 3\n4 5 6\n", 0, L"Line 1 holds \"ncols\""},
      {"1.0 2.0 3.0\n4.0 5.0 6.0\n", 1, L"Line 1 holds \"1.0\""},
      {"1 2 3\n\n\n4 5 abcdefghijklmnopqrstuvwxyzabcdefghijklmnopq\n", 5,
       L"Line 4 holds \"abcdefghijklmnopqrstuvwxyzabcdefghijklmn...\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TestLog().Clear();
    EXPECT_FALSE(Load(c.text));
    std::vector<std::wstring> expected{plx::FormatText(L"Size mismatch, expecting %d elements, found %d.", 6, c.found)};
    if (c.stop)
      expected.push_back(std::wstring(c.stop) +
                         L", which is not a whole number: a text grid holds whole numbers only, separated by blanks, "
                         L"without a header.");
    EXPECT_EQ(expected, TestLog().Texts(2));
  }
}

// The last value cut from a piece such as 6.5 would make the count right with
// a value the file does not hold: refused, naming the piece. Words after the
// last whole number are not read, as ever.
TEST_F(TextGridTest, ALastValueCutFromADecimalIsRefused) {
  for (const char* text : {"1 2 3\n4 5 6.5\n", "1 2 3 4 5 6e2"}) {
    SCOPED_TRACE(text);
    TestLog().Clear();
    EXPECT_FALSE(Load(text));
    ASSERT_EQ(1u, TestLog().Texts(2).size());
    EXPECT_EQ(0u, TestLog().Texts(2)[0].find(std::string(text).find('\n') != std::string::npos ? L"Line 2 holds \"6.5\""
                                                                                                 : L"Line 1 holds \"6e2\""));
  }
  TestLog().Clear();
  EXPECT_TRUE(Load("1 2 3\n4 5 6\nend of grid\n"));
  EXPECT_TRUE(TestLog().Texts(2).empty());
}

TEST_F(TextGridTest, ExtremesAndNodata) {
  auto layer = Load("2147483647 9999 -9999 999 -999 0");
  ASSERT_TRUE(layer);
  // Nodata of either sign becomes the negated background (999).
  EXPECT_EQ((Rows{{2147483647, -999, -999}, {999, -999, 0}}), plxtest::Rows(*layer));
  // The most negative value is read (no size mismatch); the layer has no class
  // for it and refuses the row, so no layer comes back.
  TestLog().Clear();
  EXPECT_FALSE(Load("-2147483648 1 2 3 4 5"));
  EXPECT_FALSE(TestLog().Texts(2).empty());
  for (const auto& t : TestLog().Texts(2)) EXPECT_EQ(std::wstring::npos, t.find(L"Size mismatch"));
}

TEST_F(TextGridTest, BadDescriptionsAreRefusedWithAllMessages) {
  auto info = Info(0, 0, L"missing.asc");
  info->SetCellSize(-1);
  EXPECT_FALSE(drv->LoadLayer(info, plx::GetSession()));
  EXPECT_EQ((std::vector<std::wstring>{L"File does not exist: " + dir.File(L"missing.asc"),
                                       L"Invalid number of rows: 0", L"Invalid number of columns: 0",
                                       L"Invalid cell size: -1.000"}),
            TestLog().Texts(2));
}

// With no logger installed a grid that cannot be read is still refused.
TEST_F(TextGridTest, RefusesWithoutALogger) {
  plxtest::NoLoggerScope none;
  EXPECT_FALSE(Load("1 2 3 4 5"));
  EXPECT_FALSE(Load("1 2 3.5 4 5 6"));
  auto info = Info(2, 3);
  info->SetNameExternal(dir.path().wstring().c_str());
  EXPECT_FALSE(drv->LoadLayer(info, plx::GetSession()));
  EXPECT_TRUE(Load("1 2 3 4 5 6"));
}

TEST_F(TextGridTest, AFolderIsNotAGrid) {
  auto info = Info(2, 3);
  info->SetNameExternal(dir.path().wstring().c_str());
  EXPECT_FALSE(drv->LoadLayer(info, plx::GetSession()));
  EXPECT_EQ(std::vector<std::wstring>{L"Cannot open file: " + dir.path().wstring()}, TestLog().Texts(2));
}

// A pipe would block the reader beyond the reach of a cancel and a device
// such as /dev/zero would fill the memory: only files are read.
TEST_F(TextGridTest, PipesAndDevicesAreNotGrids) {
  const std::wstring pipe = dir.File(L"pipe.asc");
  plxtest::LoadFromPipe(pipe, [&] { EXPECT_FALSE(drv->LoadLayer(Info(2, 3, L"pipe.asc"), plx::GetSession())); });
  EXPECT_EQ(std::vector<std::wstring>{L"Cannot open file: " + pipe}, TestLog().Texts(2));
  TestLog().Clear();
  auto info = Info(2, 3);
  info->SetNameExternal(L"/dev/null");
  EXPECT_FALSE(drv->LoadLayer(info, plx::GetSession()));
  EXPECT_EQ(std::vector<std::wstring>{L"Cannot open file: /dev/null"}, TestLog().Texts(2));
}

TEST_F(TextGridTest, EqualNodataAndBackgroundGiveNoLayer) {
  plxtest::WriteText(dir.File(L"g.asc"), "1 2 3 4 5 6");
  auto info = Info(2, 3);
  info->SetNoDataValue(-999);
  EXPECT_FALSE(drv->LoadLayer(info, plx::GetSession()));
  // The census says why; memory did not run out.
  EXPECT_TRUE(TestLog().Contains(L"Background value and NO_DATA cannot share the same value (+/-999). Please fix the "
                                 L"input dataset and re-run the analysis"));
  EXPECT_FALSE(TestLog().Contains(L"Cannot allocate memory for the input dataset."));
}

TEST_F(TextGridTest, WritesOneLinePerRowEachValueFollowedByABlank) {
  auto layer = plxtest::MakeLayer(Info(2, 3), {{1, 2, 3}, {4, -5, 6}});
  const std::wstring out = dir.File(L"out.asc");
  ASSERT_TRUE(drv->SaveINT32(layer, out, 0));
  EXPECT_EQ("1 2 3 \n4 -5 6 \n", plxtest::ReadText(out));

  // Mode 2: floating-point form with six significant digits.
  auto wide = plxtest::MakeLayer(Info(1, 2), {{12345678, 7}});
  ASSERT_TRUE(drv->SaveINT32(wide, out, 2));
  EXPECT_EQ("1.23457e+07 7 \n", plxtest::ReadText(out));

  // Raw mode writes the codes.
  layer->SetRawMode(true);
  ASSERT_TRUE(drv->SaveINT32(layer, out, 0));
  EXPECT_EQ("3 4 5 \n6 -7 8 \n", plxtest::ReadText(out));
}

TEST_F(TextGridTest, WritesFloatLayersInTheDefaultForm) {
  auto info = drv->NewLayerInfoFLT32();
  auto layer = plxtest::MakeFloatLayer(info, {{0.5f, 30.0f, 1000000.0f}});
  const std::wstring out = dir.File(L"f.asc");
  info->SetNameExternal(out.c_str());
  ASSERT_TRUE(drv->SaveFLT32ToOwnPath(layer, 0));
  EXPECT_EQ("0.5 30 1e+06 \n", plxtest::ReadText(out));
}

TEST_F(TextGridTest, WritersReportATargetThatCannotBeCreated) {
  const std::wstring out = dir.File(L"no/such/folder/x.asc");
  auto layer = plxtest::MakeLayer(Info(1, 1), {{1}});
  EXPECT_FALSE(drv->SaveINT32(layer, out, 0));
  auto flt = plxtest::MakeFloatLayer(drv->NewLayerInfoFLT32(), {{1.0f}});
  EXPECT_FALSE(drv->SaveFLT32(flt, out, 0));
  EXPECT_EQ((std::vector<std::wstring>{L"Cannot create file: " + out, L"Cannot create file: " + out}),
            TestLog().Texts(2));
}

// A device is no file to replace: the save is refused before anything is
// written, and the device stays.
TEST_F(TextGridTest, ADeviceTargetIsRefused) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  auto layer = plxtest::MakeLayer(Info(1, 3), {{1, 2, 3}});
  EXPECT_FALSE(drv->SaveINT32(layer, L"/dev/full", 0));
  EXPECT_EQ(std::vector<std::wstring>{L"Cannot create file: /dev/full"}, TestLog().Texts(2));
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

// A disk that fills part-way fails the save and leaves the grid already
// stored under the name byte for byte, with nothing else beside it.
TEST_F(TextGridTest, AFullDiskKeepsTheStoredGrid) {
  const std::wstring out = dir.File(L"o.asc");
  plxtest::WriteText(out, "1 2\n3 4\n");
  auto layer = plxtest::MakeLayer(Info(100, 100), Rows(100, std::vector<std::int32_t>(100, 12345)));
  {
    plxtest::FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.active());
    EXPECT_FALSE(drv->SaveINT32(layer, out, 0));
  }
  EXPECT_EQ(std::vector<std::wstring>{L"Cannot create file: " + out}, TestLog().Texts(2));
  EXPECT_EQ("1 2\n3 4\n", plxtest::ReadText(out));
  EXPECT_EQ(std::vector<std::string>{"o.asc"}, plxtest::FolderNames(dir.path()));
}

// A grid saved through a symbolic link replaces the file the link names, and
// a replaced file keeps its permissions.
TEST_F(TextGridTest, SavingThroughALinkKeepsTheLink) {
  const std::wstring real = dir.File(L"real.asc");
  plxtest::WriteText(real, "old");
  std::filesystem::permissions(plx_io::FsPath(real), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_write);
  std::filesystem::create_symlink("real.asc", plx_io::FsPath(dir.File(L"link.asc")));
  auto layer = plxtest::MakeLayer(Info(1, 2), {{5, 6}});
  ASSERT_TRUE(drv->SaveINT32(layer, dir.File(L"link.asc"), 0));
  EXPECT_TRUE(std::filesystem::is_symlink(plx_io::FsPath(dir.File(L"link.asc"))));
  EXPECT_EQ("5 6 \n", plxtest::ReadText(real));
  EXPECT_EQ(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
            std::filesystem::status(plx_io::FsPath(real)).permissions());
  EXPECT_EQ((std::vector<std::string>{"link.asc", "real.asc"}), plxtest::FolderNames(dir.path()));
}

TEST_F(TextGridTest, NonAsciiPathsRoundTrip) {
  const std::wstring name = L"karte_\u00fc\u65e5\u672c.asc";
  // Built by hand: the test folder helper converts through the C locale.
  const std::wstring full = dir.path().wstring() + L"/" + name;
  auto info = Info(1, 2);
  info->SetNameExternal(full.c_str());
  auto layer = plxtest::MakeLayer(info, {{3, 4}});
  ASSERT_TRUE(drv->SaveINT32ToOwnPath(layer, 0));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / std::filesystem::u8path(NarrowString(name))));
  auto back = drv->LoadLayer(info, plx::GetSession());
  ASSERT_TRUE(back);
  EXPECT_EQ((Rows{{3, 4}}), plxtest::Rows(*back));
}

}  // namespace
