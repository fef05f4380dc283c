// A grid of two files written into a shared folder, then changed by another
// program in each way one can change it: the grid is read, copied and removed
// only while every file under its names is the one written; otherwise it is
// neither copied nor removed, whatever came under the names.

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/engines/results/WrittenGrid.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using plx::WrittenGrid;
using plxtest::ReadBytes;
using plxtest::WriteBytes;

// Sets a file's modification time to `seconds` after the epoch.
void SetModified(const fs::path& file, time_t seconds) {
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

struct Change {
  const char* what;
  WrittenGrid::State state;
  // Changes the grid in `folder`; the other program's bytes under each name
  // (empty: nothing there) come back.
  std::function<void(const fs::path& folder)> apply;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

class WrittenGridChange : public ::testing::TestWithParam<Change> {
 protected:
  void SetUp() override {
    folder_ = dir_.path() / "tmp";
    fs::create_directory(folder_);
    WriteBytes(Main(), "cells");
    WriteBytes(Header(), "header");
    // A time of its own, so that a change of the time alone is a change.
    SetModified(Main(), 1000000000);
    grid_ = WrittenGrid(Main().wstring(), {Main().wstring(), Header().wstring()});
  }
  fs::path Main() const { return folder_ / "~pid_tmp1v.bil"; }
  fs::path Header() const { return folder_ / "~pid_tmp1v.hdr"; }
  std::string BytesOr(const fs::path& file) const { return fs::exists(file) ? ReadBytes(file) : std::string("-"); }

  plxtest::TempDir dir_;
  fs::path folder_;
  WrittenGrid grid_;
};

TEST_P(WrittenGridChange, IsNeitherCopiedNorRemoved) {
  const Change& c = GetParam();
  c.apply(folder_);
  const std::string mainBytes = BytesOr(Main()), headerBytes = BytesOr(Header());

  EXPECT_EQ(grid_.Check(), c.state);
  fs::create_directory(dir_.path() / "copy");
  const std::vector<std::pair<std::wstring, std::wstring>> plan = {
      {Main().wstring(), (dir_.path() / "copy" / "map_pid8.bil").wstring()},
      {Header().wstring(), (dir_.path() / "copy" / "map_pid8.hdr").wstring()}};
  EXPECT_EQ(grid_.CopyTo(plan), c.state);
  EXPECT_TRUE(fs::is_empty(dir_.path() / "copy"));
  EXPECT_EQ(grid_.Remove(), c.state);
  EXPECT_EQ(BytesOr(Main()), mainBytes);
  EXPECT_EQ(BytesOr(Header()), headerBytes);
}

INSTANTIATE_TEST_SUITE_P(
    EveryChange, WrittenGridChange,
    ::testing::Values(
        Change{"MainFileReplacedByAnother", WrittenGrid::State::kReplaced,
               [](const fs::path& folder) {
                 // Of the same bytes and time, but another file.
                 WriteBytes(folder / "other", "cells");
                 SetModified(folder / "other", 1000000000);
                 fs::rename(folder / "other", folder / "~pid_tmp1v.bil");
               }},
        Change{"MainFileRewrittenInPlaceLonger", WrittenGrid::State::kReplaced,
               [](const fs::path& folder) {
                 WriteBytes(folder / "~pid_tmp1v.bil", "other cells");
                 SetModified(folder / "~pid_tmp1v.bil", 1000000000);
               }},
        Change{"MainFileRewrittenInPlaceOfTheSameSize", WrittenGrid::State::kReplaced,
               [](const fs::path& folder) {
                 WriteBytes(folder / "~pid_tmp1v.bil", "CELLS");
                 SetModified(folder / "~pid_tmp1v.bil", 1000000100);
               }},
        Change{"HeaderReplaced", WrittenGrid::State::kReplaced,
               [](const fs::path& folder) {
                 fs::remove(folder / "~pid_tmp1v.hdr");
                 WriteBytes(folder / "~pid_tmp1v.hdr", "another header");
               }},
        Change{"MainFileRemoved", WrittenGrid::State::kReplaced,
               [](const fs::path& folder) { fs::remove(folder / "~pid_tmp1v.bil"); }},
        Change{"Removed", WrittenGrid::State::kRemoved,
               [](const fs::path& folder) {
                 fs::remove(folder / "~pid_tmp1v.bil");
                 fs::remove(folder / "~pid_tmp1v.hdr");
               }},
        // The folder's path now leads to another folder that holds files of
        // the grid's names and bytes, one of them a hard link to the grid's own
        // main file: none of it is taken for the grid.
        Change{"FolderSwappedForAnother", WrittenGrid::State::kReplaced,
               [](const fs::path& folder) {
                 const fs::path moved = folder.parent_path() / "moved";
                 fs::rename(folder, moved);
                 fs::create_directory(folder);
                 fs::create_hard_link(moved / "~pid_tmp1v.bil", folder / "~pid_tmp1v.bil");
                 fs::copy_file(moved / "~pid_tmp1v.hdr", folder / "~pid_tmp1v.hdr");
               }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.what); });

// Untouched, the grid is copied file by file, each to its target, and then
// removed, every file of it, and nothing else of the folder.
TEST_F(WrittenGridChange, AnUntouchedGridIsCopiedAndRemoved) {
  WriteBytes(folder_ / "~pid_tmp1v.bil.notes", "not the grid's");
  EXPECT_EQ(grid_.Check(), WrittenGrid::State::kIntact);
  fs::create_directory(dir_.path() / "copy");
  const fs::path main = dir_.path() / "copy" / "map_pid8.bil", header = dir_.path() / "copy" / "map_pid8.hdr";
  EXPECT_EQ(grid_.CopyTo({{Main().wstring(), main.wstring()}, {Header().wstring(), header.wstring()}}),
            WrittenGrid::State::kIntact);
  EXPECT_EQ(ReadBytes(main), "cells");
  EXPECT_EQ(ReadBytes(header), "header");
  EXPECT_EQ(fs::status(main).permissions(), fs::status(Main()).permissions());
  // A target that exists is never written over: the copy fails and leaves
  // no part of the grid it made.
  fs::remove(main);
  EXPECT_THROW(grid_.CopyTo({{Main().wstring(), main.wstring()}, {Header().wstring(), header.wstring()}}),
               fs::filesystem_error);
  EXPECT_FALSE(fs::exists(main));
  EXPECT_EQ(ReadBytes(header), "header");

  EXPECT_EQ(grid_.Remove(), WrittenGrid::State::kIntact);
  EXPECT_FALSE(fs::exists(Main()));
  EXPECT_FALSE(fs::exists(Header()));
  EXPECT_EQ(ReadBytes(folder_ / "~pid_tmp1v.bil.notes"), "not the grid's");
  // Gone, it is found removed, and nothing more is removed.
  EXPECT_EQ(grid_.Remove(), WrittenGrid::State::kRemoved);
}

}  // namespace
