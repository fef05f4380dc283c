// The temporary patch-ID grid of the second map of a batch of three, changed
// by another program while the run goes on (the driver pauses right after it
// logs that grid's write): replaced by another file, written to in place
// (longer, or of the same size at another time), its header changed, or
// removed. The automatic save with "Generate patch ID file" puts the first
// and third maps' grids into "<base>.pid", the result tables whole, and not
// the second grid: the log names the map and the path, the end line counts
// the grid not written and the status says an output is missing. What the
// other program put under the name stays when the run ends.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessRunFixture.h"
#include "support/FolderNames.h"
#include "support/RunFolderName.h"

namespace fs = std::filesystem;

namespace {

using plxtest::DriverRun;
using plxtest::ReadBytes;
using plxtest::WriteBytes;

constexpr int kSide = 20;

struct ChangeCase {
  const char* name;
  const char* format;     // "asc" or "bil"
  const char* verb;       // what the log says: "replaced" or "removed"
  // Changes the grid, whose main file is `grid` (and header `header`).
  std::function<void(const fs::path& grid, const fs::path& header)> change;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class ReplacedPatchIdGrid : public plxtest::HeadlessRun, public ::testing::WithParamInterface<ChangeCase> {
 protected:
  // Three maps of four classes in blocks of different sizes, in the format.
  std::vector<std::string> WriteMaps(const std::string& format) {
    std::vector<std::string> lines;
    for (int k = 0; k < 3; ++k) {
      std::vector<int> values;
      for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) values.push_back(1 + (r / (2 + k) + c / (3 + k)) % 4);
      const std::string name = std::string(1, static_cast<char>('a' + k)) + "." + format;
      if (format == "asc") {
        lines.push_back(Line(WriteAscii(name, values, kSide), kSide, kSide, "IDF_ASCII"));
      } else {
        std::string args = "make-gdal EHdr " + P(in() / name) + " " + std::to_string(kSide) + " " +
                           std::to_string(kSide);
        for (int v : values) args += " " + std::to_string(v);
        plxtest::Python(args);
        lines.push_back(P(in() / name) + ", x, 999, x, x, 1, 9999, IDF_EHDR");
      }
    }
    return lines;
  }
};

TEST_P(ReplacedPatchIdGrid, IsNeitherSavedNorRemoved) {
  const ChangeCase& c = GetParam();
  const std::string format = c.format;
  const std::string batch = WriteBatch(WriteMaps(format));
  const std::string base = P(dir_.path() / "r");
  const plxtest::StartedDriver driver = plxtest::StartDriver(
      {"--batch", batch, "--type", "1", "--metrics", "lTA,pAREA", "--set", "GENERATE_PATCH_ID_FILE=1", "--set",
       "NEIGHBORHOOD_RULE=8", "--out", base, "--pause-at-line", "/~pid_tmp2v." + format},
      tmp(), dir_.path() / "stderr.txt");
  ASSERT_GT(driver.pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(driver.pid, &status, WUNTRACED), driver.pid);
  ASSERT_TRUE(WIFSTOPPED(status)) << "the driver never paused";
  // The run's folder, under the random name it took.
  const fs::path runFolder = plxtest::RunFolderIn(tmp());
  const fs::path grid = runFolder / ("~pid_tmp2v." + format);
  const fs::path header = runFolder / "~pid_tmp2v.hdr";
  c.change(grid, header);
  const std::string gridBytes = fs::exists(grid) ? ReadBytes(grid) : "";
  const std::string headerBytes = fs::exists(header) ? ReadBytes(header) : "";
  kill(driver.pid, SIGCONT);
  const DriverRun run = plxtest::FinishDriver(driver);

  const std::string mapB = P(in() / ("b." + format));
  const std::vector<std::string> log = plxtest::ExpectRunEnding(
      run, 4,
      "[3] Run ended in <time>: 3 of 3 rasters analysed; 1 patch ID grid for the .pid folder of the saved results "
      "was not written.",
      {"[2] The patch ID grid of " + mapB + " was " + c.verb + " by another program, so it is not saved into " + base +
           ".pid: " + P(grid),
       "[4] Results saved using base file name: " + base + "."});
  // The other maps' grids (with the files of their format), each the
  // connected components of its own map, and the tables of all three.
  for (const std::string& name : plxtest::FolderNames(base + ".pid"))
    EXPECT_TRUE(name.rfind("a_pid8.", 0) == 0 || name.rfind("c_pid8.", 0) == 0) << name;
  for (const char* map : {"a", "c"}) {
    const std::string fmt = format == "asc" ? "asc" : "gdal";
    EXPECT_EQ(plxtest::Python("check-pid " + P(in() / (std::string(map) + "." + format)) + " " + fmt + " " + base +
                              ".pid/" + map + "_pid8." + format + " " + fmt + " " + std::to_string(kSide) + " " +
                              std::to_string(kSide) + " 8 999 9999")
                  .substr(0, 3),
              "OK ");
  }
  EXPECT_EQ(plxtest::ResultRows(base + ".land").size(), 3u);
  // What the other program left is where it left it, and nothing else of
  // the run stays in the temporary folder.
  if (gridBytes.empty() && headerBytes.empty()) {
    EXPECT_TRUE(TmpIsEmpty()) << plxtest::FolderNames(tmp()).front();
  } else {
    if (!gridBytes.empty()) {
      EXPECT_EQ(ReadBytes(grid), gridBytes);
    }
    if (!headerBytes.empty()) {
      EXPECT_EQ(ReadBytes(header), headerBytes);
    }
    // They keep the run's folder, which no later run takes for a killed
    // run's: its mark is emptied.
    EXPECT_EQ(plxtest::FolderNames(tmp()), std::vector<std::string>{runFolder.filename().string()});
    for (const std::string& name : plxtest::FolderNames(runFolder)) {
      if (name == "~plx_unfinished") {
        EXPECT_EQ(ReadBytes(runFolder / name), "");
      } else {
        EXPECT_EQ(name.rfind("~pid_tmp2v.", 0), 0u) << name;
      }
    }
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "[3] The patch ID grid of " + mapB + " was replaced by another program, so it is left where "
                        "it is: " + P(grid)),
              log.end());
  }
}

// A file of other cells under the grid's name, or the grid's own file with
// other bytes.
void Rewrite(const fs::path& file, const std::string& bytes) { WriteBytes(file, bytes); }

INSTANTIATE_TEST_SUITE_P(
    EveryChange, ReplacedPatchIdGrid,
    ::testing::Values(
        ChangeCase{"ReplacedByAnotherFile", "asc", "replaced",
                   [](const fs::path& grid, const fs::path&) {
                     const std::string other = ReadBytes(grid);  // the same cells, another file
                     Rewrite(grid.string() + ".other", other);
                     fs::rename(grid.string() + ".other", grid);
                   }},
        ChangeCase{"WrittenToInPlaceLonger", "asc", "replaced",
                   [](const fs::path& grid, const fs::path&) { Rewrite(grid, ReadBytes(grid) + "7 \n"); }},
        ChangeCase{"WrittenToInPlaceOfTheSameSize", "asc", "replaced",
                   [](const fs::path& grid, const fs::path&) {
                     struct stat st {};
                     ASSERT_EQ(::stat(grid.c_str(), &st), 0);
                     std::string bytes = ReadBytes(grid);
                     std::replace(bytes.begin(), bytes.end(), '1', '2');
                     Rewrite(grid, bytes);
                     const timespec later[2] = {{st.st_mtim.tv_sec + 100, 0}, {st.st_mtim.tv_sec + 100, 0}};
                     ASSERT_EQ(::utimensat(AT_FDCWD, grid.c_str(), later, 0), 0);
                   }},
        ChangeCase{"Removed", "asc", "removed", [](const fs::path& grid, const fs::path&) { fs::remove(grid); }},
        ChangeCase{"HeaderWrittenToInPlace", "bil", "replaced",
                   [](const fs::path&, const fs::path& header) { Rewrite(header, ReadBytes(header) + "\n"); }}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

}  // namespace
