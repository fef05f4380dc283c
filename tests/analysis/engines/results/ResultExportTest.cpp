/*
 * Checks how a result set is turned into text: a header line and rows for the patch, class and
 * landscape levels, plus the adjacency text as it stands. The early tests write to string streams
 * and compare bytes; the later ones go through OpenResultStreams and WriteToStreams, or through
 * WriteTextFiles with a CPathMaker, and read the files back. The expected texts below belong to
 * MakeSampleSet(1, L"map.tif") and are shared, so a change to that set or to the number format
 * shows up in several tests at once. Error texts are read from the shared test log, so what is in
 * it when a test starts matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "analysis/engines/results/ResultTestSets.h"
#include "analysis/engines/results/CPathMaker.h"
#include "analysis/engines/results/CResultStreamSet.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "analysis/scan/IAdjMatrix.h"
#include "core/TextUtil.h"
#include "files/COutputFileSet.h"
#include "model/PlxIds.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"

namespace {

using resulttest::MakeSampleSet;
using resulttest::ReadBytes;

const char* const kPatchHeader = "LID , PID , TYPE , AREA , PERIM\r\n";
// A number fills 13 characters after the comma, right-aligned, and reals carry four decimals:
// 0.0300 has seven spaces before it, 120.0000 five. The IDs go 1, 2, 4, so the column is the
// stored patch ID and not a running row number.
const char* const kPatchRows =
    "map.tif ,            1 , forest ,       0.0300 ,      40.0000\r\n"
    "map.tif ,            2 , forest ,       0.0100 ,      80.0000\r\n"
    "map.tif ,            4 , water ,       0.0200 ,     120.0000\r\n";
const char* const kClassHeader = "LID , TYPE , CA , PLAND\r\n";
// Forest's CA of 0.0400 matches its patches, 0.0300 + 0.0100. N/A is written without the padding
// that numbers get.
const char* const kClassRows =
    "map.tif , forest ,       0.0400 , N/A\r\n"
    "map.tif , water ,       0.0200 ,      33.3333\r\n";
const char* const kLandHeader = "LID , TA , NP\r\n";
// TA is 1.5000 although the patch areas add up to 0.0600: the export prints stored values and does
// not derive one level from another.
const char* const kLandRow = "map.tif ,       1.5000 ,            3\r\n";

std::string Narrow(const std::wostringstream& s) { return NarrowString(s.str()); }

TEST(ResultExport, RowsAndHeadersByteForByte) {
  auto set = MakeSampleSet(1, L"map.tif");
  set->SetAdjacency(plx::MakeAdjMatrix(1, L"map.tif \nClass ID / ID, 10, background\n, 10,      4,      2\n"));
  std::wostringstream adj, patch, cls, land;
  EXPECT_TRUE(set->WriteHeader(patch, 2));
  EXPECT_TRUE(set->WriteHeader(cls, 3));
  EXPECT_TRUE(set->WriteHeader(land, 4));
  // Level 1 has no header here. The refused call must also leave the stream alone, since land is
  // compared below as exactly one header and one row.
  EXPECT_FALSE(set->WriteHeader(land, 1));
  EXPECT_TRUE(set->WriteRows(adj, patch, cls, land));
  EXPECT_EQ(Narrow(patch), std::string(kPatchHeader) + kPatchRows);
  EXPECT_EQ(Narrow(cls), std::string(kClassHeader) + kClassRows);
  EXPECT_EQ(Narrow(land), std::string(kLandHeader) + kLandRow);
  // The adjacency text goes out unchanged, no line end added.
  EXPECT_EQ(adj.str(), L"map.tif \nClass ID / ID, 10, background\n, 10,      4,      2\n");
}

TEST(ResultExport, StreamsNotReadyAreSkipped) {
  auto set = MakeSampleSet(1, L"map.tif");
  set->SetAdjacency(plx::MakeAdjMatrix(1, L"adj"));
  // A file stream that was never opened still has a good state, so testing the state alone would
  // take it for usable; readiness also has to depend on the file being open.
  std::wofstream unopened;
  std::wostringstream failed, patch;
  failed.setstate(std::ios::failbit);
  EXPECT_FALSE(plx::IsStreamReady(unopened));
  EXPECT_FALSE(plx::IsStreamReady(failed));
  EXPECT_TRUE(plx::IsStreamReady(patch));
  // Skipping a stream is not a failure: the result is true although only the patch stream can take
  // text. No header was asked for, so that stream holds rows alone.
  EXPECT_TRUE(set->WriteRows(unopened, patch, failed, unopened));
  EXPECT_EQ(Narrow(patch), kPatchRows);
  EXPECT_TRUE(failed.str().empty());
  EXPECT_FALSE(set->WriteHeader(unopened, 2));
}

TEST(ResultExport, SetWithoutLevelWritesNoHeader) {
  resulttest::EnsureCatalogue();
  auto set = plx::MakeResultsetSTD(1, L"p");
  set->AddString(L"p.asc");
  // Code 0 points at the first added string, which is why the row below shows p.asc and not the
  // set's own name p.
  set->PutCode(3, 1, plx::metric::pLID, 0);
  set->PutCount(3, 1, plx::metric::pPID, 1);
  std::wostringstream patch, cls, land, adj;
  EXPECT_TRUE(set->WriteHeader(patch, 2));
  EXPECT_FALSE(set->WriteHeader(cls, 3));
  EXPECT_FALSE(set->WriteHeader(land, 4));
  set->WriteRows(adj, patch, cls, land);
  EXPECT_EQ(Narrow(patch), "LID , PID\r\np.asc ,            1\r\n");
  EXPECT_TRUE(cls.str().empty());
  EXPECT_TRUE(land.str().empty());
}

TEST(ResultExport, UnknownMetricIdHeadsAsBadId) {
  resulttest::EnsureCatalogue();
  auto set = plx::MakeResultsetSTD(1, L"p");
  // Class -1 and patch -1 make this a landscape value. The unknown ID still gets its column, so
  // the header keeps one name per value.
  set->PutReal(-1, -1, 10383, 1.0);
  std::wostringstream land;
  set->WriteHeader(land, 4);
  EXPECT_EQ(Narrow(land), "BAD_ID_VALUE\r\n");
}

TEST(ResultExport, OpenResultStreamsOpensRequestedLevelsOnly) {
  plxtest::TempDir dir;
  const COutputFileSet files(dir.File(L"run"));
  {
    // The flags stand for cell, patch, class, landscape and adjacency, in that order.
    auto streams = OpenResultStreams(files, true, true, false, true, false);
    EXPECT_FALSE(streams.AnyFailed());
    EXPECT_TRUE(streams.cell->is_open());
    EXPECT_TRUE(streams.patch->is_open());
    // A level not requested still has a stream object, unopened and in a good state, so it can be
    // dereferenced and passed on without counting as failed.
    ASSERT_NE(streams.classes, nullptr);
    EXPECT_FALSE(streams.classes->is_open());
    EXPECT_TRUE(streams.classes->good());
    EXPECT_FALSE(streams.adjacency->is_open());
    EXPECT_FALSE(streams.adjacencyRequested);

    auto set = MakeSampleSet(1, L"map.tif");
    set->SetAdjacency(plx::MakeAdjMatrix(1, L"adj"));
    EXPECT_TRUE(set->WriteToStreams(streams, true, true));
  }
  // The streams went out of scope with the block above, which closes the files; read earlier, they
  // could lack text still buffered.
  EXPECT_EQ(ReadBytes(dir.File(L"run.cell")), "");
  EXPECT_EQ(ReadBytes(dir.File(L"run.patch")), std::string(kPatchHeader) + kPatchRows);
  EXPECT_EQ(ReadBytes(dir.File(L"run.land")), std::string(kLandHeader) + kLandRow);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "run.class"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "run.adj"));
}

TEST(ResultExport, StreamThatCannotBeCreatedIsReportedFailed) {
  plxtest::TempDir dir;
  std::filesystem::create_directory(dir.path() / "run.class");  // a folder where a file should go
  const COutputFileSet files(dir.File(L"run"));
  const auto streams = OpenResultStreams(files, false, true, true, true, true);
  EXPECT_TRUE(streams.AnyFailed());
  EXPECT_TRUE(streams.adjacencyRequested);
  EXPECT_FALSE(streams.classes->is_open());
  // One file that cannot be opened does not keep the patch file from being opened.
  EXPECT_TRUE(streams.patch->is_open());
}

TEST(ResultExport, NamesBeyondAsciiAreWrittenAsUtf8) {
  plxtest::TempDir dir;
  auto set = plx::MakeResultsetSTD(1, L"for\u00eat.tif");
  set->AddString(L"for\u00eat \u6797.tif");
  set->PutCode(-1, -1, plx::metric::lLID, 0);
  set->PutReal(-1, -1, plx::metric::lTA, 2.0);
  resulttest::EnsureCatalogue();
  const COutputFileSet files(dir.File(L"u"));
  {
    auto streams = OpenResultStreams(files, false, false, false, true, false);
    EXPECT_TRUE(set->WriteToStreams(streams, false, true));
  }
  // U+00EA becomes the two bytes C3 AA and U+6797 the three bytes E6 9E 97. A hex escape swallows
  // all hex digits that follow it, so a name with a letter from a to f right after one would need
  // the literal split.
  EXPECT_EQ(ReadBytes(dir.File(L"u.land")),
            "LID , TA\r\nfor\xc3\xaat \xe6\x9e\x97.tif ,       2.0000\r\n");
}

TEST(ResultExport, WriteToStreamsReportsAFailedWrite) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  auto set = MakeSampleSet(1, L"map.tif");
  CResultStreamSet streams;
  streams.adjacency = std::make_shared<std::wofstream>();
  streams.cell = std::make_shared<std::wofstream>();
  streams.classes = std::make_shared<std::wofstream>();
  streams.landscape = std::make_shared<std::wofstream>();
  // On Linux this device opens normally but refuses written data as if the disk were full. Text
  // this short stays in the stream's buffer at first, so the error is only seen if WriteToStreams
  // flushes before it reports.
  streams.patch = OpenResultFile(L"/dev/full");
  ASSERT_TRUE(streams.patch->is_open());
  EXPECT_FALSE(set->WriteToStreams(streams, false, true));
  EXPECT_TRUE(streams.AnyFailed());
}

TEST(ResultExport, WriteTextFilesCreatesTheFilesOfTheBase) {
  plxtest::TempDir dir;
  auto set = MakeSampleSet(1, L"map.tif");
  plx::CPathMaker maker(dir.path().wstring(), L"out");
  EXPECT_TRUE(set->WriteTextFiles(maker, true, true));  // no table: no adj file
  EXPECT_EQ(ReadBytes(dir.File(L"out.patch")), std::string(kPatchHeader) + kPatchRows);
  EXPECT_EQ(ReadBytes(dir.File(L"out.class")), std::string(kClassHeader) + kClassRows);
  EXPECT_EQ(ReadBytes(dir.File(L"out.land")), std::string(kLandHeader) + kLandRow);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.adj"));
  // A save that succeeds logs nothing. The log is not cleared in this test, so it must be empty on
  // entry.
  EXPECT_TRUE(plxtest::TestLog().Records().empty());

  // Without headers, with the adjacency text; a file already under one of
  // the names is kept aside, not replaced.
  { std::ofstream((dir.path() / "again.land").string()) << "old"; }
  set->SetAdjacency(plx::MakeAdjMatrix(1, L"A\nB"));
  maker.SetPath(dir.path().wstring(), L"again");
  EXPECT_TRUE(set->WriteTextFiles(maker, true, false));
  EXPECT_EQ(ReadBytes(dir.File(L"again.patch")), kPatchRows);
  EXPECT_EQ(ReadBytes(dir.File(L"again.adj")), "A\nB");
  EXPECT_EQ(ReadBytes(dir.File(L"again.land")), kLandRow);
  EXPECT_EQ(ReadBytes(dir.File(L"again.land_bk1")), "old");
}

TEST(ResultExport, WriteTextFilesFailsWhenAFileCannotBeCreated) {
  plxtest::TempDir dir;
  auto set = MakeSampleSet(1, L"map.tif");
  plx::CPathMaker maker(dir.path().wstring(), L"out");
  // The class file's name is taken by a folder.
  std::filesystem::create_directory(dir.path() / "out.class");
  EXPECT_FALSE(set->WriteTextFiles(maker, true, true));
  const auto errors = plxtest::TestLog().Texts(2);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], L"Cannot create file: " + dir.File(L"out.class"));
  // No half set of files is left behind.
  for (const char* name : {"out.adj", "out.patch", "out.land"}) {
    EXPECT_FALSE(std::filesystem::exists(dir.path() / name)) << name;
  }

  // A folder that does not exist.
  plxtest::TestLog().Clear();
  // The log was cleared just before this; otherwise the error about out.class would make the count
  // below four instead of three.
  plx::CPathMaker missing(dir.File(L"nowhere"), L"out");
  EXPECT_FALSE(set->WriteTextFiles(missing, false, true));
  // One line for each file tried: patch, class and land (no adjacency asked).
  EXPECT_EQ(plxtest::TestLog().Texts(2).size(), 3u);
}

}  // namespace
