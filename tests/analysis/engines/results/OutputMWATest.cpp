// The output grid of one moving-window metric: its file name, its fill, the
// values it takes only while a grid is lent, and a save that fails is reported
// and does not count as saved.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "analysis/engines/results/IOutputMWA.h"
#include "core/ILayer_FLT32.h"
#include "core/io/RasterTestUtil.h"
#include "files/CClassDescriptor.h"
#include "support/RecordingLog.h"

namespace fs = std::filesystem;

namespace {

// A float grid of 2 x 3 landscape cells, like a text grid dataset whose
// background value is 999.
std::shared_ptr<plx::ILayer_FLT32> TextGrid(plxtest::SessionScope& scope) {
  auto registry = scope.session->GetRegistry();
  std::shared_ptr<plx_io::IIODrv> text;
  for (std::uint64_t i = 0; i < registry->Count(); ++i)
    if (registry->GetByIndex(static_cast<std::int32_t>(i))->GetFormatId() == L"IDF_ASCII")
      text = registry->GetByIndex(static_cast<std::int32_t>(i));
  auto info = text->NewLayerInfoINT32();
  info->SetRowCount(2);
  info->SetColCount(3);
  info->SetCellSize(10);
  info->SetBackgroundValue(999);
  return scope.io->CreateLayerFLT32Like(*info);
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(OutputMWA, FileNameIsTheLoweredAcronymWithTheClassValueInTheFoldersOwnCase) {
  plxtest::SessionScope scope;
  const struct {
    std::shared_ptr<plx::IClassDescriptor> descriptor;
    const wchar_t* acronym;
    const wchar_t* name;
  } cases[] = {
      {plx::CreateClassDescriptor(12, 3, L"Forest", false), L"CA", L"ca_12.asc"},
      {nullptr, L"SHDI", L"shdi.asc"},
      {plx::CreateClassDescriptor(-1, 4, L"", false), L"AREA_MN", L"area_mn.asc"},
  };
  for (const auto& c : cases) {
    auto output = plx::MakeOutputMWA(c.descriptor, 101, c.acronym);
    EXPECT_EQ(output->GetPath(), L"");
    output->Prepare(TextGrid(scope), L"/Data/Maps/Forest.tif_mw1");
    EXPECT_EQ(output->GetPath(), std::wstring(L"/Data/Maps/Forest.tif_mw1/") + c.name);
    EXPECT_EQ(output->GetName(), c.acronym);
    EXPECT_EQ(output->GetMetricId(), 101);
  }
}

TEST(OutputMWA, ValuesReachTheGridOnlyWhileOneIsLentAndAPrepareRefillsIt) {
  plxtest::SessionScope scope;
  auto output = plx::MakeOutputMWA(nullptr, 368, L"SHDI");
  output->SetValue(1, 1, 5.0f);  // nothing lent: dropped
  auto grid = TextGrid(scope);
  grid->Fill(7.0f);
  output->Prepare(grid, L"/out");
  EXPECT_EQ(grid->Get(1, 1), -999.0f);  // every cell, border included, takes the fill
  EXPECT_EQ(grid->Get(0, 0), -999.0f);
  output->SetValue(1, 2, 0.25f);
  EXPECT_EQ(grid->Get(1, 2), 0.25f);
  EXPECT_EQ(output->GetAttachedLayer(), grid.get());
  auto taken = output->TakeLayer();
  EXPECT_EQ(taken, grid);
  EXPECT_EQ(output->GetAttachedLayer(), nullptr);
  output->SetValue(1, 3, 9.0f);
  EXPECT_EQ(grid->Get(1, 3), -999.0f);
  // Handed to the output of the next pass, the grid keeps nothing of this one.
  auto next = plx::MakeOutputMWA(nullptr, 369, L"SIDI");
  next->Prepare(taken, L"/out");
  EXPECT_EQ(grid->Get(1, 2), -999.0f);
}

TEST(OutputMWA, SaveWritesTheGridAndAFailedSaveIsLoggedAndLeavesItUnsaved) {
  plxtest::SessionScope scope;
  plxtest::TempDir dir;
  auto output = plx::MakeOutputMWA(plx::CreateClassDescriptor(2, 3, L"", false), 101, L"CA");
  EXPECT_FALSE(output->Save());  // no grid lent
  EXPECT_EQ(output->IsSaved(), 0);

  output->Prepare(TextGrid(scope), dir.path().wstring());
  output->SetValue(1, 1, 3.0f);
  ASSERT_TRUE(output->Save());
  EXPECT_EQ(output->IsSaved(), 1);
  EXPECT_EQ(ReadText(dir.path() / "ca_2.asc"), "3 -999 -999 \n-999 -999 -999 \n");

  // A folder where the file should go: the save fails.
  auto blocked = plx::MakeOutputMWA(nullptr, 368, L"SHDI");
  blocked->Prepare(TextGrid(scope), dir.path().wstring());
  fs::create_directory(dir.path() / "shdi.asc");
  plxtest::TestLog().Clear();
  EXPECT_FALSE(blocked->Save());
  EXPECT_EQ(blocked->IsSaved(), 0);
  EXPECT_TRUE(plxtest::TestLog().Contains(L"Failed to save moving window output file: " +
                                          (dir.path() / "shdi.asc").wstring()))
      << plxtest::TestLog().Texts().size();
  EXPECT_TRUE(fs::is_directory(dir.path() / "shdi.asc"));
}

}  // namespace
