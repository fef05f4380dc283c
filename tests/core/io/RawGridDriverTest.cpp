// The raw 8-, 16- and 32-bit grid drivers.

#include <gtest/gtest.h>

#include <boost/numeric/conversion/cast.hpp>

#include "core/Format.h"
#include "core/io/CIODrv_Raw.h"
#include "core/io/RasterTestUtil.h"
#include "support/RecordingLog.h"

namespace {

using plxtest::TestLog;
using Bytes = std::vector<unsigned char>;
using Rows = std::vector<std::vector<std::int32_t>>;

class RawGridTest : public ::testing::Test {
 protected:
  std::shared_ptr<plx::ILayer_INFO<int>> Info(plx_io::IIODrv& drv, int rows, int cols) {
    auto info = drv.NewLayerInfoINT32();
    info->SetNameExternal(dir.File(L"g.raw").c_str());
    info->SetRowCount(rows);
    info->SetColCount(cols);
    info->SetCellSize(10.0);
    return info;
  }
  std::shared_ptr<plx::ILayer_INT32> Load(plx_io::IIODrv& drv, const Bytes& bytes, bool defaults = false) {
    plxtest::WriteBytes(dir.File(L"g.raw"), bytes);
    auto info = Info(drv, 2, 3);
    if (!defaults) {
      info->SetNoDataValue(9999);
      info->SetBackgroundValue(999);
    }
    return drv.LoadLayer(info, plx::GetSession());
  }

  plxtest::SessionScope scope;
  plxtest::TempDir dir;
  plx_io::CIODrv_Raw08BIT raw8;
  plx_io::CIODrv_Raw16BIT raw16;
  plx_io::CIODrv_Raw32BIT raw32;
};

TEST_F(RawGridTest, ElementsWidenWithTheirSign) {
  auto l8 = Load(raw8, {0x01, 0x02, 0x03, 0xFF, 0x80, 0x7F});
  ASSERT_TRUE(l8);
  EXPECT_EQ((Rows{{1, 2, 3}, {-1, -128, 127}}), plxtest::Rows(*l8));

  auto l16 = Load(raw16, {0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F, 0x01, 0x00, 0x00, 0x01, 0x0A, 0x00});
  ASSERT_TRUE(l16);
  EXPECT_EQ((Rows{{-1, -32768, 32767}, {1, 256, 10}}), plxtest::Rows(*l16));

  Bytes b32 = {0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0x7F, 0x0F, 0x27, 0, 0, 2, 1, 0, 0};
  auto l32 = Load(raw32, b32);
  ASSERT_TRUE(l32);
  // 0x270F is 9999, the nodata value, which becomes the negated background.
  EXPECT_EQ((Rows{{1, -1, INT32_MIN + 1}, {INT32_MAX, -999, 258}}), plxtest::Rows(*l32));
}

TEST_F(RawGridTest, TheEightBitDefaultsFitAByte) {
  auto layer = Load(raw8, {0x7F, 0x63, 0x01, 0x02, 0x03, 0x04}, true);
  ASSERT_TRUE(layer);
  EXPECT_EQ((Rows{{-99, 99, 1}, {2, 3, 4}}), plxtest::Rows(*layer));
}

// A file holds exactly rows x columns cells of the driver's width: one of
// any other length is of another size or width than described (read on, its
// cells would land in the wrong places), and is refused naming both sizes,
// by loading and before it.
TEST_F(RawGridTest, FileLengthDecides) {
  struct Case {
    plx_io::IIODrv* drv;
    std::size_t bytes;
    const wchar_t* shortOf;  // the line of a file short of whole cells
  } cases[] = {
      {&raw16, 11, L"Size mismatch, expecting 6 elements, found only 5."},
      {&raw16, 12, nullptr},
      {&raw16, 13, nullptr},
      {&raw16, 14, nullptr},
      {&raw8, 6, nullptr},
      {&raw8, 7, nullptr},
      {&raw32, 0, L"Size mismatch, expecting 6 elements, found only 0."},
      {&raw32, 23, L"Size mismatch, expecting 6 elements, found only 5."},
      {&raw32, 24, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    TestLog().Clear();
    Bytes bytes(c.bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i % 7);
    auto layer = Load(*c.drv, bytes);
    const std::size_t width = c.drv == &raw8 ? 1 : c.drv == &raw16 ? 2 : 4;
    const bool fits = c.bytes == 6 * width;
    EXPECT_EQ(fits, static_cast<bool>(layer));
    std::vector<std::wstring> errors;
    if (c.shortOf) errors.push_back(c.shortOf);
    const std::wstring size =
        plx::FormatText(L"The raw %d-bit grid %s holds %d bytes, but 2 rows by 3 columns of %d-byte cells take %d "
                        L"bytes: enter the rows, columns and data type the file was written with.",
                        8 * width, dir.File(L"g.raw"), c.bytes, width, 6 * width);
    if (!fits) errors.push_back(size);
    EXPECT_EQ(errors, TestLog().Texts(2));
    EXPECT_TRUE(TestLog().Texts(3).empty());
    // Found before loading, without a word in the log.
    TestLog().Clear();
    auto info = Info(*c.drv, 2, 3);
    info->SetNameExternal(dir.File(L"g.raw").c_str());
    const MessageList refusals = c.drv->RasterRefusals(*info);
    EXPECT_EQ(fits ? 0u : 1u, refusals.size());
    if (!fits) {
      EXPECT_EQ(size, refusals.Entries()[0].text);
    }
    EXPECT_TRUE(TestLog().Records().empty());
  }
}

TEST_F(RawGridTest, BadDescriptionsAndFoldersGiveNoLayer) {
  auto info = Info(raw16, 2, 0);
  info->SetNameExternal(dir.File(L"missing.raw").c_str());
  EXPECT_FALSE(raw16.LoadLayer(info, plx::GetSession()));
  EXPECT_EQ((std::vector<std::wstring>{L"File does not exist: " + dir.File(L"missing.raw"),
                                       L"Invalid number of columns: 0"}),
            TestLog().Texts(2));
  TestLog().Clear();
  info = Info(raw16, 2, 3);
  info->SetNameExternal(dir.path().wstring().c_str());
  EXPECT_FALSE(raw16.LoadLayer(info, plx::GetSession()));
  EXPECT_EQ(std::vector<std::wstring>{L"Cannot open file: " + dir.path().wstring()}, TestLog().Texts(2));
}

// A pipe would block the reader beyond the reach of a cancel: only files are
// read, for every element width.
TEST_F(RawGridTest, PipesAndDevicesAreNotGrids) {
  const std::wstring pipe = dir.File(L"pipe.raw");
  plx_io::IIODrv* drivers[] = {&raw8, &raw16, &raw32};
  plxtest::LoadFromPipe(pipe, [&] {
    for (plx_io::IIODrv* drv : drivers) {
      auto info = Info(*drv, 2, 3);
      info->SetNameExternal(pipe.c_str());
      EXPECT_FALSE(drv->LoadLayer(info, plx::GetSession()));
    }
  });
  EXPECT_EQ(std::vector<std::wstring>(3, L"Cannot open file: " + pipe), TestLog().Texts(2));
  TestLog().Clear();
  auto info = Info(raw8, 2, 3);
  info->SetNameExternal(L"/dev/zero");
  EXPECT_FALSE(raw8.LoadLayer(info, plx::GetSession()));
  EXPECT_EQ(std::vector<std::wstring>{L"Cannot open file: /dev/zero"}, TestLog().Texts(2));
}

// The file's length is compared with the size described before the layer is
// made: a mistyped size over a small file fails at once with the mismatch,
// without first claiming the memory of the size described (here 4 TB).
TEST_F(RawGridTest, AMistypedHugeSizeFailsOnTheLengthFirst) {
  plxtest::WriteBytes(dir.File(L"g.raw"), Bytes(6, 1));
  auto info = Info(raw32, 1000000, 1000000);
  EXPECT_FALSE(raw32.LoadLayer(info, plx::GetSession()));
  // 1000000 x 1000000 = 10^12 elements of 4 bytes; 6 bytes hold one whole one.
  EXPECT_EQ((std::vector<std::wstring>{L"Size mismatch, expecting 1000000000000 elements, found only 1.",
                                       L"The raw 32-bit grid " + dir.File(L"g.raw") +
                                           L" holds 6 bytes, but 1000000 rows by 1000000 columns of 4-byte cells "
                                           L"take 4000000000000 bytes: enter the rows, columns and data type the "
                                           L"file was written with."}),
            TestLog().Texts(2));
}

TEST_F(RawGridTest, WritersWriteTheLandscapeOnly) {
  auto info = Info(raw8, 2, 3);
  info->SetNoDataValue(9999);
  info->SetBackgroundValue(999);
  auto layer = plxtest::MakeLayer(info, {{10, -1, 127}, {-128, 0, 5}});
  const std::wstring out = dir.File(L"o.raw");
  ASSERT_TRUE(raw8.SaveINT32(layer, out, 0));
  EXPECT_EQ((Bytes{0x0A, 0xFF, 0x7F, 0x80, 0x00, 0x05}), plxtest::ReadBytes(out));
  ASSERT_TRUE(raw16.SaveINT32(layer, out, 0));
  EXPECT_EQ((Bytes{0x0A, 0, 0xFF, 0xFF, 0x7F, 0, 0x80, 0xFF, 0, 0, 5, 0}), plxtest::ReadBytes(out));
  ASSERT_TRUE(raw32.SaveINT32(layer, out, 0));
  EXPECT_EQ(24u, plxtest::ReadBytes(out).size());

  auto flt = plxtest::MakeFloatLayer(raw8.NewLayerInfoFLT32(), {{1.0f, 0, 0}, {0, 0, -2.5f}});
  ASSERT_TRUE(raw8.SaveFLT32(flt, out, 0));
  const Bytes f = plxtest::ReadBytes(out);
  ASSERT_EQ(24u, f.size());
  EXPECT_EQ((Bytes{0x00, 0x00, 0x80, 0x3F}), Bytes(f.begin(), f.begin() + 4));
  EXPECT_EQ((Bytes{0x00, 0x00, 0x20, 0xC0}), Bytes(f.end() - 4, f.end()));
}

TEST_F(RawGridTest, ValuesOutOfRangeThrowAndLeaveNoPartialFile) {
  const std::wstring out = dir.File(L"o.raw");
  plxtest::WriteBytes(out, {1, 2, 3});  // an older file of the name stays as it was
  auto big = plxtest::MakeLayer(Info(raw8, 2, 2), {{1, 2}, {3, 128}});
  EXPECT_THROW(raw8.SaveINT32(big, out, 0), boost::numeric::positive_overflow);
  EXPECT_EQ((Bytes{1, 2, 3}), plxtest::ReadBytes(out));
  auto low = plxtest::MakeLayer(Info(raw16, 2, 2), {{1, 2}, {-32769, 0}});
  EXPECT_THROW(raw16.SaveINT32(low, out, 0), boost::numeric::negative_overflow);
  EXPECT_EQ((Bytes{1, 2, 3}), plxtest::ReadBytes(out));
  EXPECT_EQ(std::vector<std::string>{"o.raw"}, plxtest::FolderNames(dir.path()));
  // The log names the value, the range and the file that was not written.
  EXPECT_EQ((std::vector<std::wstring>{L"Value 128 does not fit a raw 8-bit grid (-128 to 127): " + out,
                                       L"Value -32769 does not fit a raw 16-bit grid (-32768 to 32767): " + out}),
            TestLog().Texts(2));
  auto edge = plxtest::MakeLayer(Info(raw16, 1, 2), {{32767, -32768}});
  EXPECT_TRUE(raw16.SaveINT32(edge, out, 0));
}

// A grid made after a raw map (its patch-ID grid) whose values a raw 8- or
// 16-bit grid cannot hold is described as the narrowest raw grid that holds
// them all, so that it is written whole and read back through its
// description; a grid that fits, and one of 32 bits, keeps its description.
TEST_F(RawGridTest, AGridBeyondItsWidthIsDescribedAsTheNarrowestRawGridThatHoldsIt) {
  struct Case {
    plx_io::IIODrv* drv;
    Rows rows;
    int before, after;
    std::int32_t least, most;
    plx_io::IIODrv* described;
  } cases[] = {
      {&raw8, {{1, 127}, {-128, 0}}, 8, 8, -128, 127, &raw8},
      {&raw8, {{1, 128}, {0, 0}}, 8, 16, 0, 128, &raw16},
      {&raw8, {{-129, 1}, {0, 0}}, 8, 16, -129, 1, &raw16},
      {&raw8, {{32767, -32768}, {0, 0}}, 8, 16, -32768, 32767, &raw16},
      {&raw8, {{32768, 1}, {0, 0}}, 8, 32, 0, 32768, &raw32},
      {&raw8, {{1, -32769}, {0, 0}}, 8, 32, -32769, 1, &raw32},
      {&raw16, {{32767, -32768}, {0, 0}}, 16, 16, -32768, 32767, &raw16},
      {&raw16, {{32768, 0}, {0, 0}}, 16, 32, 0, 32768, &raw32},
      {&raw32, {{1 << 20, 0}, {0, 0}}, 0, 0, 0, 0, &raw32},  // not read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drv->GetName() + L" " + std::to_wstring(c.rows[0][0]) + L" " + std::to_wstring(c.rows[0][1]));
    auto info = Info(*c.drv, 2, 2);
    info->SetNoDataValue(5555);  // no value of the cases
    info->SetBackgroundValue(4444);
    auto layer = plxtest::MakeLayer(info, c.rows);
    const plx_io::RawWidening widening = plx_io::WidenRawGridToHold(*layer);
    EXPECT_EQ(widening.before, c.before);
    EXPECT_EQ(widening.after, c.after);
    EXPECT_EQ(widening.Widened(), c.before != c.after);
    EXPECT_EQ(widening.least, c.least);
    EXPECT_EQ(widening.most, c.most);
    EXPECT_EQ(std::wstring(info->GetDriverId()), c.described->GetGUID());
    EXPECT_EQ(std::wstring(info->GetDriverName()), c.described->GetName());
    // Written and read at the width described, it holds its values.
    const std::wstring out = dir.File(L"w.raw");
    ASSERT_TRUE(c.described->SaveINT32(layer, out, 0));
    auto reading = Info(*c.described, 2, 2);
    reading->SetNameExternal(out.c_str());
    reading->SetNoDataValue(5555);
    reading->SetBackgroundValue(4444);
    auto back = c.described->LoadLayer(reading, plx::GetSession());
    ASSERT_TRUE(back);
    EXPECT_EQ(plxtest::Rows(*back), c.rows);
  }
  EXPECT_TRUE(TestLog().Texts(2).empty());
}

TEST_F(RawGridTest, WritersReportFailures) {
  const std::wstring out = dir.File(L"none/o.raw");
  auto layer = plxtest::MakeLayer(Info(raw32, 1, 1), {{1}});
  EXPECT_FALSE(raw32.SaveINT32(layer, out, 0));
  auto flt = plxtest::MakeFloatLayer(raw32.NewLayerInfoFLT32(), {{1.0f}});
  EXPECT_FALSE(raw32.SaveFLT32(flt, out, 0));
  EXPECT_EQ(2u, TestLog().Texts(2).size());
  EXPECT_EQ(L"Cannot create file: " + out, TestLog().Texts(2)[0]);
  if (std::filesystem::exists("/dev/full")) {
    TestLog().Clear();
    EXPECT_FALSE(raw32.SaveINT32(layer, L"/dev/full", 0));
    EXPECT_EQ(std::vector<std::wstring>{L"Cannot create file: /dev/full"}, TestLog().Texts(2));
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
  }
}

// A disk that fills part-way fails the save and leaves the file already
// stored under the name byte for byte, with nothing else beside it.
TEST_F(RawGridTest, AFullDiskKeepsTheStoredFile) {
  const std::wstring out = dir.File(L"o.raw");
  plxtest::WriteBytes(out, {1, 2, 3});
  const Rows sevens(100, std::vector<std::int32_t>(100, 7));
  auto layer = plxtest::MakeLayer(Info(raw32, 100, 100), sevens);
  {
    plxtest::FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.active());
    EXPECT_FALSE(raw32.SaveINT32(layer, out, 0));
  }
  EXPECT_EQ(std::vector<std::wstring>{L"Cannot create file: " + out}, TestLog().Texts(2));
  EXPECT_EQ((Bytes{1, 2, 3}), plxtest::ReadBytes(out));
  EXPECT_EQ(std::vector<std::string>{"o.raw"}, plxtest::FolderNames(dir.path()));
  // Without the limit the same save replaces the file whole.
  ASSERT_TRUE(raw32.SaveINT32(layer, out, 0));
  EXPECT_EQ(40000u, plxtest::ReadBytes(out).size());
  EXPECT_EQ(std::vector<std::string>{"o.raw"}, plxtest::FolderNames(dir.path()));
}

}  // namespace
