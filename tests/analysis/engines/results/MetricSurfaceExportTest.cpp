// The metric surface of a result set from a real whole-landscape run on a
// small GeoTIFF, read back with GDAL through Python: one Float32 band of the
// patch-ID grid's size and georeferencing, each patch cell holding its
// patch's or class's value and -999 everywhere else. Failed exports report
// failure and write nothing.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/engines/EngineTestFixture.h"
#include "analysis/engines/CEngine_NSTD.h"
#include "analysis/engines/results/ExportMetricSurface.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "core/FilePath.h"
#include "core/PlxConstants.h"
#include "support/RecordingLog.h"
#include "support/SurfaceFile.h"

namespace fs = std::filesystem;
using plxtest::ReadBytes;
using plxtest::WriteBytes;

namespace {

constexpr float kNone = -999.0f;
constexpr int kRows = 4;
constexpr int kCols = 5;
constexpr int B = 999;  // background

// The map: classes 1, 2 and 3, background 999 and one nodata cell (ND).
// Patches under rule 8, numbered in the order their first cell is met row by
// row: 1 = class 1 top left (3 cells), 2 = class 2 (4 cells), 3 = class 3
// (5 cells), 4 = class 1 bottom (4 cells).
std::vector<int> MapValues(int nodata) {
  return {1, 1, 2, 2, 2,  //
          1, 3, 3, 2, B,  //
          3, 3, 1, B, B,  //
          3, 1, 1, 1, nodata};
}
// The patch of each cell; 0 where there is none.
const std::vector<int> kPatchOf = {1, 1, 2, 2, 2,  //
                                   1, 3, 3, 2, 0,  //
                                   3, 3, 4, 0, 0,  //
                                   3, 4, 4, 4, 0};

// 10 m cells: one cell is 0.01 ha.
constexpr double kCellHa = 10.0 * 10.0 / 10000.0;

std::vector<float> Spread(const std::map<int, double>& byPatch) {
  std::vector<float> cells;
  for (int patch : kPatchOf) {
    const auto v = byPatch.find(patch);
    cells.push_back(v == byPatch.end() ? kNone : static_cast<float>(v->second));
  }
  return cells;
}

class MetricSurfaceExport : public plxtest::EngineFixture {
 protected:
  // Runs the whole-landscape engine over the map (nodata value `nodata`) with
  // pAREA, cCA and lTA selected; the set of the one input.
  std::shared_ptr<plx::IResultsetSTD> Run(int nodata) {
    input_ = dir_.path() / "map.tif";
    std::string args = "make-tif '" + input_.string() + "' 4 5";
    for (int v : MapValues(nodata)) args += " " + std::to_string(v);
    std::string output;
    EXPECT_EQ(plxtest::RunPython("headless/e2e_grids.py", args, &output), 0) << output;
    std::wstringstream line;
    line << input_.wstring() << L", 10, 999, 4, 5, 1, " << nodata << L", IDF_GeoTIFF";
    EXPECT_EQ(model_->GetBatch()->AddLine(line.str(), true), plx::STATUS_OK);
    model_->SetNumeric(plx::numeric::NEIGHBORHOOD_RULE, 8);
    model_->SetOption(plx::option::DO_NSTD_PATCH_LEVEL_STATS, true);
    model_->SetOption(plx::option::DO_NSTD_CLASS_LEVEL_STATS, true);
    model_->SetOption(plx::option::DO_NSTD_LANDS_LEVEL_STATS, true);
    for (int id : {plx::metric::pAREA, plx::metric::cCA, plx::metric::lTA})
      EXPECT_EQ(model_->SetMetricSelected(id, true), plx::STATUS_OK);
    plx::CEngine_NSTD engine(model_, &counter_);
    auto sets = engine.Run();
    EXPECT_EQ(sets.size(), 1u);
    return sets.empty() ? nullptr : sets[0];
  }

  // The input's georeferencing, passed on through the patch-ID grid.
  void ExpectSurface(const fs::path& path, const std::vector<float>& expected) {
    plxtest::ExpectSurfaceFile(path, kRows, kCols, {500000.0, 10.0, 0.0, 4000000.0, 0.0, -10.0}, expected);
  }

  fs::path input_;
};

// The nodata value 4 is also the number of the fourth patch: the patch must
// survive the reading of the patch-ID grid.
TEST_F(MetricSurfaceExport, PatchClassAndLandscapeMetricsOverTheMap) {
  for (int nodata : {9999, 4}) {
    SCOPED_TRACE(nodata);
    TearDown();
    SetUp();
    auto set = Run(nodata);
    ASSERT_TRUE(set);
    const fs::path patch = dir_.path() / "area surface.tif";
    ASSERT_TRUE(plx::ExportMetricSurface(false, *set, plx::metric::pAREA, L"AREA", patch.wstring()));
    ExpectSurface(patch, Spread({{1, 3 * kCellHa}, {2, 4 * kCellHa}, {3, 5 * kCellHa}, {4, 4 * kCellHa}}));
    EXPECT_TRUE(plxtest::TestLog().Contains(L"Metric surface for AREA exported to file: " + patch.wstring()));

    // Class 1 is patches 1 and 4: 7 cells.
    const fs::path cls = dir_.path() / "ca.tif";
    ASSERT_TRUE(plx::ExportMetricSurface(true, *set, plx::metric::cCA, L"CA", cls.wstring()));
    ExpectSurface(cls, Spread({{1, 7 * kCellHa}, {2, 4 * kCellHa}, {3, 5 * kCellHa}, {4, 7 * kCellHa}}));

    // A landscape value belongs to no patch or class: no cell has one.
    const fs::path land = dir_.path() / "ta.tif";
    ASSERT_TRUE(plx::ExportMetricSurface(false, *set, plx::metric::lTA, L"TA", land.wstring()));
    ExpectSurface(land, Spread({}));
  }
}

// A class without a value of the metric gives its patches no value, not 0.
TEST_F(MetricSurfaceExport, PatchesOfAClassWithoutValueHaveNone) {
  auto run = Run(9999);
  ASSERT_TRUE(run);
  // A set over a copy of the run's grid whose class of patch 3 lacks CA.
  auto set = plx::MakeResultsetSTD(1, input_.wstring(), 8);
  set->PutReal(3, -1, plx::metric::cCA, 0.07);
  set->PutReal(3, 1, plx::metric::pAREA, 0.03);
  set->PutReal(3, 4, plx::metric::pAREA, 0.04);
  set->PutReal(4, -1, plx::metric::cCA, 0.04);
  set->PutReal(4, 2, plx::metric::pAREA, 0.04);
  set->PutNoValue(5, -1, plx::metric::cPLAND);
  set->PutReal(5, 3, plx::metric::pAREA, 0.05);
  const fs::path grid = dir_.path() / "copy_of_pid.tif";
  fs::copy_file(plx_io::FsPath(run->GetPatchIdInfo()->GetNameExternal()), grid);
  set->SetPatchIdFile(grid.wstring(), session_->GetIOServices().LoadLayer(run->GetPatchIdInfo()));

  const fs::path cls = dir_.path() / "ca.tif";
  ASSERT_TRUE(plx::ExportMetricSurface(true, *set, plx::metric::cCA, L"CA", cls.wstring()));
  ExpectSurface(cls, Spread({{1, 0.07}, {2, 0.04}, {4, 0.07}}));
}

// A failed export returns false, says why at level 2 and writes nothing: no
// new file, and a file already at the target stays as it was.
TEST_F(MetricSurfaceExport, FailuresReportFailureAndWriteNothing) {
  auto run = Run(9999);
  ASSERT_TRUE(run);
  const fs::path pid = plx_io::FsPath(run->GetPatchIdInfo()->GetNameExternal());
  auto noGrid = plx::MakeResultsetSTD(1, L"values only", 8);
  noGrid->PutReal(3, 1, plx::metric::pAREA, 0.03);
  // A set whose grid has been deleted since.
  auto lostGrid = plx::MakeResultsetSTD(1, L"lost", 8);
  lostGrid->PutReal(3, 1, plx::metric::pAREA, 0.03);
  const fs::path lost = dir_.path() / "lost_pid.tif";
  fs::copy_file(pid, lost);
  lostGrid->SetPatchIdFile(lost.wstring(), session_->GetIOServices().LoadLayer(run->GetPatchIdInfo()));
  fs::remove(lost);
  WriteBytes(dir_.path() / "kept.tif", "an earlier surface");

  struct Case {
    const char* what;
    const plx::IResultsetSTD& set;
    fs::path target;
    fs::path unchanged;  // a file that must keep its bytes; empty: the target must not exist
  };
  const Case cases[] = {
      {"set without a patch-ID grid", *noGrid, dir_.path() / "a.tif", {}},
      {"patch-ID grid no longer there", *lostGrid, dir_.path() / "kept.tif", dir_.path() / "kept.tif"},
      {"folder of the target missing", *run, dir_.path() / "missing" / "b.tif", {}},
      {"the set's own patch-ID grid", *run, pid, pid},
      {"the analysed input", *run, input_, input_},
      {"the input named without the extension the writer adds", *run, dir_.path() / "map", input_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = c.unchanged.empty() ? std::string() : ReadBytes(c.unchanged);
    plxtest::TestLog().Clear();
    EXPECT_FALSE(plx::ExportMetricSurface(false, c.set, plx::metric::pAREA, L"AREA", c.target.wstring()));
    EXPECT_FALSE(plxtest::TestLog().Texts(plx::LOG_ERROR).empty());
    EXPECT_FALSE(plxtest::TestLog().Contains(L"Metric surface for AREA exported to file: " + c.target.wstring()));
    if (c.unchanged.empty()) {
      EXPECT_FALSE(fs::exists(c.target));
    } else {
      EXPECT_EQ(ReadBytes(c.unchanged), before);
    }
  }
  EXPECT_FALSE(fs::exists(dir_.path() / "map.tif.tif"));
  // Only the failed writes' scratch files could be left: none is.
  std::vector<fs::path> left;
  for (const auto& e : fs::directory_iterator(dir_.path())) left.push_back(e.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<fs::path>{"kept.tif", "map.tif", "tmp"}));
}

}  // namespace
