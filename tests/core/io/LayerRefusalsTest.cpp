// What would make a run refuse a layer, found before any of its cells is
// read: the file (missing, not to be looked at, not a file), the values
// entered for it, a background its nodata value swallows, and what each
// format finds in the file (a binary file named as a text grid, a header in
// place of its first row, a GDAL file of another format, a band it lacks);
// and the nodata value of the band named.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/LayerRefusals.h"
#include "core/io/CIODrv_ASCII.h"
#include "core/io/CIODrv_GDAL_Formats.h"
#include "core/io/CIODrv_Raw.h"
#include "core/io/RasterTestUtil.h"
#include "support/RecordingLog.h"

namespace {

using plxtest::TestLog;

std::vector<std::wstring> Texts(const MessageList& list) {
  std::vector<std::wstring> texts;
  for (const MessageList::Entry& e : list.Entries()) {
    EXPECT_EQ(2, e.level);
    texts.push_back(e.text);
  }
  return texts;
}

class LayerRefusalsTest : public ::testing::Test {
 protected:
  std::shared_ptr<plx::ILayer_INFO<int>> Info(plx_io::IIODrv& drv, const std::wstring& path, int rows = 3,
                                              int cols = 4) {
    auto info = drv.NewLayerInfoINT32();
    info->SetNameExternal(path.c_str());
    info->SetRowCount(rows);
    info->SetColCount(cols);
    info->SetCellSize(30.0);
    return info;
  }

  plxtest::SessionScope scope;
  plxtest::TempDir dir;
  plx_io::CIODrv_ASCII ascii;
  plx_io::CIODrv_Raw16BIT raw16;
  plx_io::CIODrv_GDAL_GeoTIFF tiff;
};

TEST_F(LayerRefusalsTest, EachReasonIsNamedWithTheFileAndTheValue) {
  const std::wstring grid = dir.File(L"grid.asc");
  plxtest::WriteText(grid, "1 2 3 4\n5 6 7 8\n9 1 2 3\n");
  const std::wstring header = dir.File(L"header.asc");
  plxtest::WriteText(header, "ncols 4\nnrows 3\n1 2 3 4\n5 6 7 8\n9 1 2 3\n");
  const std::wstring word = dir.File(L"word.asc");
  plxtest::WriteText(word, "\r\n\r\n1 2 x 4\r\n5 6 7 8\r\n9 1 2 3\r\n");
  const std::wstring fraction = dir.File(L"fraction.asc");
  plxtest::WriteText(fraction, "1 2 3 7.5\n5 6 7 8\n9 1 2 3\n");
  // Below the first line a word is named when the grid is loaded.
  const std::wstring below = dir.File(L"below.asc");
  plxtest::WriteText(below, "1 2 3 4\n5 6 x 8\n9 1 2 3\n");
  // Text after the last value is not read: the grid is whole before it.
  const std::wstring trailing = dir.File(L"trailing.asc");
  plxtest::WriteText(trailing, "1 2 3 4 5 6 7 8 9 1 2 3 end of grid\n");
  // A first row longer than the bytes judged, cut inside a value: 1000 columns.
  std::string wideRow;
  for (int c = 0; c < 1000; ++c) wideRow += std::to_string(100000 + c) + " ";
  const std::wstring wide = dir.File(L"wide.asc");
  plxtest::WriteText(wide, wideRow + "\n" + wideRow + "\n");
  const std::wstring tif = dir.File(L"ref.tif");
  plxtest::MakeRaster("ref", tif);
  const std::wstring tooLong = dir.File(std::wstring(300, L'a')) + L"/g.asc";
  struct Case {
    const char* name;
    plx_io::IIODrv* drv;
    std::wstring path;
    int rows, cols, background, nodata, band;
    std::vector<std::wstring> refusals;
  };
  const std::wstring kind = L"a value and its negation are one to a layer";
  const Case cases[] = {
      {"a text grid of its size", &ascii, grid, 3, 4, 999, 9999, 1, {}},
      {"a missing file", &ascii, dir.File(L"gone.asc"), 3, 4, 999, 9999, 1,
       {L"File does not exist: " + dir.File(L"gone.asc")}},
      {"a name too long to look at", &ascii, tooLong, 3, 4, 999, 9999, 1,
       {L"The file " + tooLong + L" cannot be looked at: File name too long."}},
      {"a folder", &ascii, dir.path().wstring(), 3, 4, 999, 9999, 1,
       {L"Cannot open file: " + dir.path().wstring(),
        dir.path().wstring() + L" is not a file: a raster is read from a file."}},
      {"no rows, no columns", &ascii, grid, 0, -1, 999, 9999, 1,
       {L"Invalid number of rows: 0", L"Invalid number of columns: -1"}},
      {"background equal to nodata", &ascii, grid, 3, 4, 0, 0, 1,
       {L"The background value 0 of " + grid + L" is its nodata value 0 (" + kind +
        L"): every background cell would be taken for nodata. Give the layer a background value other than its "
        L"nodata value."}},
      {"background the negated nodata", &raw16, dir.File(L"gone.raw"), 3, 4, -9, 9, 1,
       {L"File does not exist: " + dir.File(L"gone.raw"),
        L"The background value -9 of " + dir.File(L"gone.raw") + L" is its nodata value 9 (" + kind +
            L"): every background cell would be taken for nodata. Give the layer a background value other than its "
            L"nodata value."}},
      // The first bytes of a text grid that the loader would stop at.
      {"a text grid with a header", &ascii, header, 3, 4, 999, 9999, 1,
       {L"The file " + header + L" cannot be read as a text grid: line 1 holds \"ncols\", which is not a whole number. "
        L"A text grid holds whole numbers only, separated by blanks, without a header: remove its header lines, or "
        L"choose the data type of the file's own format."}},
      {"a word in the first row, after blank lines", &ascii, word, 3, 4, 999, 9999, 1,
       {L"The file " + word + L" cannot be read as a text grid: line 3 holds \"x\", which is not a whole number. A "
        L"text grid holds whole numbers only, separated by blanks, without a header: remove its header lines, or "
        L"choose the data type of the file's own format."}},
      {"a fraction in the first row", &ascii, fraction, 3, 4, 999, 9999, 1,
       {L"The file " + fraction + L" cannot be read as a text grid: line 1 holds \"7.5\", which is not a whole "
        L"number. A text grid holds whole numbers only, separated by blanks, without a header: remove its header "
        L"lines, or choose the data type of the file's own format."}},
      {"a word below the first row", &ascii, below, 3, 4, 999, 9999, 1, {}},
      {"text after a whole grid in one line", &ascii, trailing, 3, 4, 999, 9999, 1, {}},
      {"a first row longer than the bytes judged", &ascii, wide, 2, 1000, 999, 9999, 1, {}},
      // "II*" and a NUL: the start of a little-endian TIFF.
      {"a GeoTIFF named as a text grid", &ascii, tif, 3, 4, 999, 9999, 1,
       {L"The file " + tif + L" cannot be read as a text grid: its byte 4 holds 0x00, which no text holds (the file "
                             L"is of another format). Choose the data type of the file's own format."}},
      {"a GeoTIFF", &tiff, tif, -1, -1, 999, 9999, 1, {}},
      {"a band the GeoTIFF lacks", &tiff, tif, -1, -1, 999, 9999, 2,
       {L"Band 2 does not exist in file: " + tif}},
      {"a text grid named as a GeoTIFF", &tiff, grid, -1, -1, 999, 9999, 1,
       {L"Cannot open file: " + grid,
        L"The file " + grid + L" cannot be read in the format GeoTIFF grid (.tif): it is of another format, or "
                              L"damaged. Choose the data type of the file's own format."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto info = Info(*c.drv, c.path, c.rows, c.cols);
    info->SetBackgroundValue(c.background);
    info->SetNoDataValue(c.nodata);
    info->SetBand(c.band);
    TestLog().Clear();
    EXPECT_EQ(c.refusals, Texts(plx_io::LayerRefusals(*c.drv, *info)));
    EXPECT_TRUE(TestLog().Records().empty());
  }
}

// A folder the user may not enter: the files in it cannot be looked at. Root
// enters every folder, so the case cannot be made there.
TEST_F(LayerRefusalsTest, AFolderThatCannotBeEnteredIsNamedWithTheReason) {
  if (::geteuid() == 0) GTEST_SKIP() << "root enters every folder";
  const std::filesystem::path locked = dir.path() / "locked";
  std::filesystem::create_directory(locked);
  plxtest::WriteText((locked / "g.asc").wstring(), "1 2 3 4\n5 6 7 8\n9 1 2 3\n");
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  const std::wstring path = (locked / "g.asc").wstring();
  EXPECT_EQ(std::vector<std::wstring>{L"The file " + path + L" cannot be looked at: Permission denied."},
            Texts(plx_io::LayerRefusals(ascii, *Info(ascii, path))));
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

// The values a user enters alone, as the input dialog judges them for a path
// that names no file.
TEST_F(LayerRefusalsTest, EnteredValuesAreJudgedWithoutTheFile) {
  auto info = Info(ascii, dir.File(L"gone.asc"), 0, 4);
  info->SetBackgroundValue(-5);
  info->SetNoDataValue(5);
  const std::vector<std::wstring> texts = Texts(plx_io::EnteredValueRefusals(ascii, *info));
  ASSERT_EQ(2u, texts.size());
  EXPECT_EQ(L"Invalid number of rows: 0", texts[0]);
  EXPECT_EQ(0u, texts[1].find(L"The background value -5 of "));
  // A GDAL driver reads the grid's size itself.
  EXPECT_TRUE(plx_io::EnteredValueRefusals(tiff, *Info(tiff, dir.File(L"gone.tif"), -1, -1)).empty());
}

// Bands of one file may declare different nodata values (an Imagine file
// keeps one per band): the description takes the one of the band it names,
// and so does the nodata a line's "x" stands for.
TEST_F(LayerRefusalsTest, EachBandKeepsItsOwnNodata) {
  plx_io::CIODrv_GDAL_EIMG img;
  const std::wstring path = dir.File(L"bands.img");
  plxtest::MakeRaster("two_bands", path);
  for (int band : {1, 2}) {
    SCOPED_TRACE(band);
    auto info = img.NewLayerInfoINT32();
    info->SetNameExternal(path.c_str());
    info->SetBand(band);
    img.ReadAttributes(info);
    EXPECT_EQ(band == 1 ? 5 : 7, info->GetNoDataValue());
    EXPECT_EQ(2, info->GetBandCount());
    EXPECT_EQ(band == 1 ? 5 : 7, img.DeclaredNoData(path, band));
    // Band 2 holds the values plus one: its cell of 7 is nodata, its 5 a class.
    auto layer = img.LoadLayer(info, plx::GetSession());
    ASSERT_TRUE(layer);
    const std::vector<std::vector<std::int32_t>> rows = plxtest::Rows(*layer);
    EXPECT_EQ(band == 1 ? -999 : 5, rows[1][band == 1 ? 1 : 0]);
    EXPECT_EQ(band == 1 ? 7 : -999, rows[1][band == 1 ? 3 : 2]);
  }
  EXPECT_EQ(std::nullopt, img.DeclaredNoData(path, 3));
}

}  // namespace
