#include <gtest/gtest.h>

#include "core/CBatchEntry.h"

using plx::CBatchEntry;

TEST(BatchEntry, ValidLinesOfSixSevenAndEightFields) {
  struct Case {
    const wchar_t* line;
    std::wstring path;
    double cell;
    int bg, rows, cols, band, nodata, fields;
    std::wstring format;
    bool nodataX = false;
  };
  const std::vector<Case> cases = {
      {L"C:\\d\\a.tif, x, 999, x, x, 1, x, IDF_GeoTIFF", L"C:\\d\\a.tif", 0.0, 999, 0, 0, 1, 0, 8, L"IDF_GeoTIFF", true},
      {L"C:\\d\\a.tif, x, 999, x, x, 1, X, IDF_GeoTIFF", L"C:\\d\\a.tif", 0.0, 999, 0, 0, 1, 0, 8, L"IDF_GeoTIFF", true},
      // A nodata of 0 written out is no "x".
      {L"C:\\d\\a.tif, x, 999, x, x, 1, 0, IDF_GeoTIFF", L"C:\\d\\a.tif", 0.0, 999, 0, 0, 1, 0, 8, L"IDF_GeoTIFF"},
      {L"C:\\d\\a.asc, 30.0000, -999, 100, 200, IDF_ASCII", L"C:\\d\\a.asc", 30.0, 999, 100, 200, 1, 0, 6, L"IDF_ASCII"},
      {L"C:\\d\\a.asc, 30.0000, -999, 100, 200, 2, IDF_ASCII", L"C:\\d\\a.asc", 30.0, 999, 100, 200, 2, 0, 7, L"IDF_ASCII"},
      {L"C:\\d\\a.asc, 30.0000, -999, 100, 200, -2, IDF_ASCII", L"C:\\d\\a.asc", 30.0, 999, 100, 200, -2, 0, 7, L"IDF_ASCII"},
      {L"/m/b.raw,1e3,5,X,7,1,-9999,IDF_RAW32", L"/m/b.raw", 1000.0, 5, 0, 7, 1, 9999, 8, L"IDF_RAW32"},
      {L"  /m/c d.asc ,   2.5,   0,   3,   4,   IDF_ASCII  ", L"/m/c d.asc", 2.5, 0, 3, 4, 1, 0, 6, L"IDF_ASCII"},
      {L"/m/ü.tif, x, 1, x, x, 1, 2147483647, IDF_GeoTIFF", L"/m/ü.tif", 0.0, 1, 0, 0, 1, 2147483647, 8, L"IDF_GeoTIFF"},
      // The most negative integer, a common nodata value, has no 32-bit
      // magnitude; it is kept so that a line the program wrote reads back.
      {L"/m/r.raw, 10.0000, 999, 4, 5, 1, -2147483648, IDF_RAW32", L"/m/r.raw", 10.0, 999, 4, 5, 1,
       -2147483647 - 1, 8, L"IDF_RAW32"},
  };
  for (const auto& c : cases) {
    CBatchEntry e(c.line);
    SCOPED_TRACE(std::string(c.line, c.line + wcslen(c.line)));
    ASSERT_TRUE(e.valid);
    EXPECT_EQ(e.path, c.path);
    EXPECT_EQ(e.cellSize, c.cell);
    EXPECT_EQ(e.background, c.bg);
    EXPECT_EQ(e.rows, c.rows);
    EXPECT_EQ(e.columns, c.cols);
    EXPECT_EQ(e.band, c.band);
    EXPECT_EQ(e.noData, c.nodata);
    EXPECT_EQ(e.noDataIsX, c.nodataX);
    EXPECT_EQ(e.fieldCount, c.fields);
    EXPECT_EQ(e.formatId, c.format);
  }
}

TEST(BatchEntry, InvalidLines) {
  const std::vector<const wchar_t*> lines = {
      L"",
      L"a.asc, 30, 999, 100, IDF_ASCII",                       // 5 fields
      L"a.asc, 30, 999, 100, 200, 1, 9, 9, IDF_ASCII",         // 9 fields
      L"a.asc, 30,, 100, 200, IDF_ASCII",                      // two commas in a row
      L"a.asc, 30, 999, 100, 200, IDF_ASCII,",                 // ends with a comma
      L"a.asc, 30, 999, 100, 200,   , IDF_ASCII",              // blank field
      L"a.asc, 30, x, 100, 200, IDF_ASCII",                    // background cannot be x
      L"a.asc, 30, 999, 12.5, 200, IDF_ASCII",                 // rows not an integer
      L"a.asc, 30, 999, 1e3, 200, IDF_ASCII",                  // rows not an integer
      L"a.asc, thirty, 999, 100, 200, IDF_ASCII",              // cell size not a number
      L"a.asc, 30, 999, 100, 200, one, IDF_ASCII",             // band not a number
      L"a.asc, 30, 999, 100, 99999999999, IDF_ASCII",          // columns out of range
      L"a.asc, 30, -2147483648, 100, 200, IDF_ASCII",          // background has no magnitude
      L"a.asc, 30, 9, 100, 200, 1, -2147483649, IDF_ASCII",    // nodata out of range
      L"a.asc, nan, 999, 100, 200, IDF_ASCII",                 // cell size not finite
      L"a.asc, inf, 999, 100, 200, IDF_ASCII",
      L"a.asc, -infinity, 999, 100, 200, IDF_ASCII",
      L"a.asc, 30 m, 999, 100, 200, IDF_ASCII",                // leftover characters
  };
  for (const wchar_t* line : lines) {
    EXPECT_FALSE(CBatchEntry(line).valid) << std::string(line, line + wcslen(line));
  }
  EXPECT_FALSE(CBatchEntry(nullptr).valid);
}

TEST(BatchEntry, BlanksAroundFieldsAreIgnored) {
  CBatchEntry a(L"/x/a.asc, 30.0000, 999, 100, 200, 1, 9999, IDF_ASCII");
  CBatchEntry b(L"/x/a.asc,   30.0000,   999,   100,   200,   1,   9999,   IDF_ASCII");
  ASSERT_TRUE(a.valid && b.valid);
  EXPECT_EQ(a.path, b.path);
  EXPECT_EQ(a.cellSize, b.cellSize);
  EXPECT_EQ(a.rows, b.rows);
  EXPECT_EQ(a.noData, b.noData);
  EXPECT_EQ(a.formatId, b.formatId);
}
