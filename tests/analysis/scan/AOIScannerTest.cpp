// The user tile scanner: regions of one tile value under the 8-neighbour
// rule, several regions of one value, which cells make tiles, the fill order
// in which a region's cells come back, and the cell file that no run shares
// and none leaves behind.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ScanTestUtil.h"
#include "analysis/scan/CAOI_Scanner.h"
#include "analysis/scan/CCell_Visitor.h"
#include "core/TempFolder.h"
#include "core/plx_exception.h"
#include "support/TempDir.h"

using plxtest::BG;
using plxtest::MakeLayer;
using plxtest::ND;

namespace {

struct Cells : plx::CCell_Visitor {
  void Visit(std::int32_t row, std::int32_t col) override { cells.emplace_back(row, col); }
  std::vector<std::pair<int, int>> cells;
};

std::vector<std::pair<int, int>> CellsOf(plx::IAOI_Patch& patch) {
  Cells v;
  patch.Visit(v);
  return v.cells;
}

// The system's temporary folder is a folder of the test's own.
class AOIScanner : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    if (tmp) old_ = tmp;
    hadTmp_ = tmp != nullptr;
    setenv("TMPDIR", dir_.path().c_str(), 1);
  }
  void TearDown() override {
    if (hadTmp_)
      setenv("TMPDIR", old_.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  std::shared_ptr<plx::IAOI_Group> Scan(int rows, int cols, const std::vector<int>& values) {
    std::shared_ptr<plx::IAOI_Group> group;
    plx::CAOI_Scanner().Scan(group, MakeLayer(rows, cols, values));
    return group;
  }
  plxtest::TempDir dir_;
  std::string old_;
  bool hadTmp_ = false;
};

// Total-grid coordinates (the border is 1):
//   5 1 5      (1,1) (1,2) (1,3)
//   1 5 1      (2,1) (2,2) (2,3)
//   5 1 1      (3,1) (3,2) (3,3)
// The 5s touch only at corners: one region under the 8-neighbour rule. The
// fill starts at (1,1), pushes (2,2), which pushes its unvisited 5s in the
// order N, E, S, W, NE, SE, SW, NW (NE (1,3), SW (3,1)) and pops the last
// pushed first.
TEST_F(AOIScanner, CellsTouchingAtACornerAreOneRegionVisitedInFillOrder) {
  auto group = Scan(3, 3, {5, 1, 5, 1, 5, 1, 5, 1, 1});
  const auto& ids = group->GetIdMap();
  ASSERT_EQ(ids.size(), 2u);
  ASSERT_EQ(ids.at(5).size(), 1u);
  EXPECT_EQ(CellsOf(*ids.at(5)[0]), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 1}, {1, 3}}));
  // The 1s: (1,2) touches (2,1) and (2,3) at corners, and (2,3) the pair below.
  ASSERT_EQ(ids.at(1).size(), 1u);
  EXPECT_EQ(CellsOf(*ids.at(1)[0]).size(), 5u);
  EXPECT_EQ(group->GetCount(), 2);
  EXPECT_EQ(group->GetGroupId(), 0);
  EXPECT_EQ(group->GetPatch(0)->GetId(), 5);  // met first
}

// Two regions of 5 apart: two patches under 5, in scan order. Background
// cells make a tile of the background value; nodata and outside cells make
// none. An L of three cells comes back as its three cells.
TEST_F(AOIScanner, SeparateRegionsOfOneValueAreSeveralPatchesAndOnlyLandscapeCellsAreTiles) {
  const std::vector<int> values = {5, 5, ND, 7, 7, 5, BG, ND, 7, 5, -3, BG, BG, -7, 5};
  auto group = Scan(3, 5, values);
  const auto& ids = group->GetIdMap();
  std::vector<int> keys;
  for (const auto& entry : ids) keys.push_back(entry.first);
  EXPECT_EQ(keys, (std::vector<int>{5, 7, BG}));
  ASSERT_EQ(ids.at(5).size(), 2u);
  EXPECT_EQ(CellsOf(*ids.at(5)[0]), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 2}}));
  EXPECT_EQ(CellsOf(*ids.at(5)[1]), (std::vector<std::pair<int, int>>{{2, 5}, {3, 5}}));
  EXPECT_EQ(CellsOf(*ids.at(7)[0]).size(), 3u);  // the outside -7 is not part of it
  EXPECT_EQ(CellsOf(*ids.at(BG)[0]).size(), 3u);
  // Visiting again gives the same cells: they stay in the file.
  EXPECT_EQ(CellsOf(*ids.at(5)[1]), (std::vector<std::pair<int, int>>{{2, 5}, {3, 5}}));
}

TEST_F(AOIScanner, TheCellFileIsNeverLeftInTheTemporaryFolderAndTwoGroupsKeepTheirCells) {
  auto a = Scan(2, 2, {1, 1, 2, 2});
  auto b = Scan(2, 2, {3, 4, 3, 4});
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
  EXPECT_EQ(CellsOf(*a->GetIdMap().at(2)[0]), (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}}));
  EXPECT_EQ(CellsOf(*b->GetIdMap().at(4)[0]), (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
}

// A TMPDIR that names no folder gives way to the system's temporary folder;
// with that unusable too, no cell file can be made.
TEST_F(AOIScanner, ACellFileThatCannotBeMadeIsAnIOError) {
  setenv("TMPDIR", (dir_.path() / "missing").c_str(), 1);
  const std::filesystem::path system = dir_.path() / "system";
  std::filesystem::create_directory(system);
  plx::SetSystemTempFolder(system);
  std::shared_ptr<plx::IAOI_Group> group;
  plx::CAOI_Scanner().Scan(group, MakeLayer(1, 1, {1}));
  EXPECT_NE(group, nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(system)) << "the cell file is never left";
  std::filesystem::remove(system);
  group.reset();
  try {
    plx::CAOI_Scanner().Scan(group, MakeLayer(1, 1, {1}));
    FAIL() << "no error";
  } catch (const plx_exception& e) {
    EXPECT_EQ(e.wtext().rfind(L"IO error: Cannot create the temporary tile cell file", 0), 0u)
        << std::string(e.wtext().begin(), e.wtext().end());
  }
  plx::SetSystemTempFolder({});
  EXPECT_EQ(group, nullptr);
}

}  // namespace
