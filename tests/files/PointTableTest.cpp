#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/CPointTable.h"
#include "files/TableTestSupport.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"

using plxtest::LogRecord;
using plxtest::TestLog;
using tabletest::ReadBytes;
using tabletest::WriteBytes;

namespace {

struct Point {
  int id, row, column;
  bool operator==(const Point& o) const { return id == o.id && row == o.row && column == o.column; }
};

std::ostream& operator<<(std::ostream& os, const Point& p) {
  return os << "[" << p.id << ":" << p.row << ":" << p.column << "]";
}

std::vector<Point> Points(const plx::IPointTable& t) {
  std::vector<Point> out;
  for (int k = t.FirstIndex(); k < t.Count(); ++k) out.push_back({t.At(k).id, t.At(k).row, t.At(k).column});
  return out;
}

// Loads the text as a point table file into a new table.
struct Loaded {
  int status;
  std::vector<Point> points;
};
Loaded LoadText(const std::string& text) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"p.kpt");
  WriteBytes(path, text);
  plx::CPointTable table;
  const int status = table.Load(path);
  return {status, Points(table)};
}

const char* const kHeader =
    "KPT_TABLE\r\n"
    "# contains point coordinates of the following form: [id : row : column] or [id:row:column]\r\n"
    "# id values must be unique integer values, duplicates will be ignored,\r\n"
    "# row and column values must be integer values within the ranges specific to the target dataset,\r\n"
    "# out of range and duplicate coordinates will be ignored\r\n"
    "\r\n";

}  // namespace

TEST(PointTable, ReadsPointsWhateverTheSpacingAndLineBreaks) {
  const struct {
    std::string label, text;
    std::vector<Point> points;
  } cases[] = {
      {"points across lines", "KPT_TABLE\n[1:2:3][4 : 5 : 6]\n[7\n:8:9]\n", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
      {"a number going on in the next line", "KPT_TABLE\n[1 : 12\n3 : 4]", {{1, 123, 4}}},
      {"comments before the signature, blank first line, CR LF",
       "\r\n# first\r\n  KPT_TABLE  \r\n# inside\r\n [ +5 : -0002 : 7 ] \r\n", {{5, -2, 7}}},
      {"the 32-bit extremes", "KPT_TABLE\n[2147483647:-2147483648:0]", {{2147483647, -2147483648, 0}}},
  };
  for (const auto& c : cases) {
    const Loaded loaded = LoadText(c.text);
    EXPECT_EQ(loaded.status, 1) << c.label;
    EXPECT_EQ(loaded.points, c.points) << c.label;
    EXPECT_TRUE(TestLog().Records().empty()) << c.label;
  }
}

TEST(PointTable, RepeatedIdsAndThenRepeatedPositionsAreDropped) {
  const struct {
    std::string data;
    std::vector<Point> points;
  } cases[] = {
      {"[1 : 2 : 3][1 : 4 : 5]", {{1, 2, 3}}},
      {"[1 : 2 : 3][2 : 2 : 3]", {{1, 2, 3}}},
      // The second goes by its id, so the third keeps the position it shares with it.
      {"[1 : 2 : 3][1 : 2 : 4][2 : 2 : 4]", {{1, 2, 3}, {2, 2, 4}}},
  };
  for (const auto& c : cases) {
    const Loaded loaded = LoadText("KPT_TABLE\n" + c.data);
    EXPECT_EQ(loaded.status, 1) << c.data;
    EXPECT_EQ(loaded.points, c.points) << c.data;
  }
}

TEST(PointTable, FilesThatHoldNoPointsAreRefused) {
  const struct {
    std::string label, text;
    std::vector<LogRecord> log;
  } cases[] = {
      {"stray character after the last point", "KPT_TABLE\n[1:2:3]x", {}},
      {"number beyond 32 bits", "KPT_TABLE\n[1:2:3][4:2147483648:5]", {}},
      {"point cut short", "KPT_TABLE\n[1:2:3][4:5", {}},
      {"only the signature", "KPT_TABLE\r\n# nothing\r\n\r\n", {}},
      {"only comments", "# a\n\n# b\n", {}},
      {"empty file", "", {}},
      {"signature in small letters", "kpt_table\n[1:2:3]", {{2, L"Table files require signature."}}},
      {"signature with more words", "KPT_TABLE v2\n[1:2:3]", {{2, L"Table files require signature."}}},
  };
  for (const auto& c : cases) {
    TestLog().Clear();
    const Loaded loaded = LoadText(c.text);
    EXPECT_EQ(loaded.status, 10) << c.label;
    EXPECT_TRUE(loaded.points.empty()) << c.label;
    EXPECT_EQ(TestLog().Records(), c.log) << c.label;
  }
}

TEST(PointTable, LoadsAccumulateAndAFailedLoadEmptiesTheTable) {
  plxtest::TempDir dir;
  WriteBytes(dir.File(L"a.kpt"), "KPT_TABLE\n[1:1:1][2:2:2]");
  WriteBytes(dir.File(L"b.kpt"), "KPT_TABLE\n[2:5:5][3:1:1][4:4:4]");
  WriteBytes(dir.File(L"bad.kpt"), "KPT_TABLE\n[9:9:9]?");
  plx::CPointTable table;
  ASSERT_EQ(table.Load(dir.File(L"a.kpt")), 1);
  // Filtered together: 2 is taken by id, 3 by the position of point 1.
  ASSERT_EQ(table.Load(dir.File(L"b.kpt")), 1);
  EXPECT_EQ(Points(table), (std::vector<Point>{{1, 1, 1}, {2, 2, 2}, {4, 4, 4}}));
  EXPECT_EQ(table.Load(dir.File(L"bad.kpt")), 10);
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(ReadBytes(dir.File(L"bad.kpt")), "KPT_TABLE\n[9:9:9]?");
}

TEST(PointTable, MissingFileOrFolderIsReported) {
  plxtest::TempDir dir;
  plx::CPointTable table;
  EXPECT_EQ(table.Load(dir.File(L"none.kpt")), 10);
  EXPECT_EQ(table.Load(dir.path().wstring()), 10);
  EXPECT_EQ(TestLog().Texts(2), (std::vector<std::wstring>{L"Point table file cannot be opened for loading.",
                                                           L"Point table file cannot be opened for loading."}));
}

TEST(PointTable, SaveWritesSevenPointsALineAndReadsBack) {
  plxtest::TempDir dir;
  const struct {
    int points;
    std::string data;
  } cases[] = {
      {0, ""},
      {2, "[1 : 10 : 20][2 : 11 : 21]"},
      {7, "[1 : 10 : 20][2 : 11 : 21][3 : 12 : 22][4 : 13 : 23][5 : 14 : 24][6 : 15 : 25][7 : 16 : 26]\r\n"},
      {8, "[1 : 10 : 20][2 : 11 : 21][3 : 12 : 22][4 : 13 : 23][5 : 14 : 24][6 : 15 : 25][7 : 16 : 26]\r\n"
          "[8 : 17 : 27]"},
  };
  for (const auto& c : cases) {
    std::string source = "KPT_TABLE\n";
    for (int k = 1; k <= c.points; ++k)
      source += "[" + std::to_string(k) + ":" + std::to_string(9 + k) + ":" + std::to_string(19 + k) + "]";
    plx::CPointTable table;
    if (c.points > 0) {
      WriteBytes(dir.File(L"in.kpt"), source);
      ASSERT_EQ(table.Load(dir.File(L"in.kpt")), 1);
    }
    ASSERT_EQ(table.Save(dir.File(L"out.kpt")), 1) << c.points;
    EXPECT_EQ(ReadBytes(dir.File(L"out.kpt")), kHeader + c.data) << c.points;
    if (c.points > 0) {
      plx::CPointTable back;
      EXPECT_EQ(back.Load(dir.File(L"out.kpt")), 1);
      EXPECT_EQ(Points(back), Points(table));
    }
  }
}

TEST(PointTable, SaveThatCannotWriteKeepsTheFileThere) {
  plxtest::TempDir dir;
  const std::wstring path = dir.File(L"p.kpt");
  WriteBytes(path, "KPT_TABLE\n[1:1:1]");
  plx::CPointTable table;
  ASSERT_EQ(table.Load(path), 1);
  {
    tabletest::FileSizeLimit limit(64);
    ASSERT_TRUE(limit.active());
    EXPECT_EQ(table.Save(path), 10);
  }
  EXPECT_EQ(TestLog().Texts(2), (std::vector<std::wstring>{L"Point table file cannot be opened for saving."}));
  EXPECT_EQ(ReadBytes(path), "KPT_TABLE\n[1:1:1]");
  EXPECT_EQ(tabletest::FolderNames(dir.path()), (std::vector<std::string>{"p.kpt"}));
}
