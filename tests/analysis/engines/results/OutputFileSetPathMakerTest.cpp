#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "analysis/engines/results/CPathMaker.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "core/TextUtil.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& p) { std::ofstream(p.string()) << ""; }

TEST(OutputFileSetPathMaker, JoinsFolderAndBaseName) {
  EXPECT_EQ(plx::JoinPathText(L"/res", L"out"), L"/res/out");
  EXPECT_EQ(plx::JoinPathText(L"/res/", L"out"), L"/res/out");
  EXPECT_EQ(plx::JoinPathText(L"", L"out"), L"out");
  EXPECT_EQ(plx::JoinPathText(L"/res", L"/abs/out"), L"/abs/out");
  EXPECT_EQ(plx::JoinPathText(L"C:\\res", L"out"), L"C:/res/out");
}

TEST(OutputFileSetPathMaker, FreeBaseSkipsTakenNames) {
  plxtest::TempDir dir;
  const std::wstring folder = dir.path().wstring();
  plx::CPathMaker maker(folder, L"out");
  EXPECT_TRUE(maker.GetSaveAdjacency());
  EXPECT_TRUE(maker.GetSavePatchIds());
  EXPECT_EQ(maker.GetJoinedPath(), folder + L"/out");
  EXPECT_EQ(maker.GetFreeBasePath(), folder + L"/out");
  EXPECT_EQ(maker.GetPidPath(), folder + L"/out.pid");

  Touch(dir.path() / "out.cell");  // not one of the five
  maker.SetPath(folder, L"out");
  EXPECT_EQ(maker.GetFreeBasePath(), folder + L"/out");

  Touch(dir.path() / "out.class");
  maker.SetPath(folder, L"out");
  EXPECT_EQ(maker.GetFreeBasePath(), folder + L"/out_1");
  fs::create_directory(dir.path() / "out_1.pid");  // a saved run's patch-ID folder
  maker.SetPath(folder, L"out");
  EXPECT_EQ(maker.GetFreeBasePath(), folder + L"/out_2");
  EXPECT_EQ(maker.GetPidPath(), folder + L"/out_2.pid");
}

TEST(OutputFileSetPathMaker, NumberGoesBeforeAnExtensionOfTheBaseName) {
  plxtest::TempDir dir;
  const std::wstring folder = dir.path().wstring();
  plx::CPathMaker maker(folder, L"run.a");
  EXPECT_EQ(maker.GetFreeBasePath(), folder + L"/run.a");  // its files are run.patch and so on
  Touch(dir.path() / "run.patch");
  Touch(dir.path() / "run_1.adj");
  maker.SetPath(folder, L"run.a");
  EXPECT_EQ(maker.GetFreeBasePath(), folder + L"/run_2.a");
  EXPECT_EQ(maker.GetPidPath(), folder + L"/run_2.pid");
  EXPECT_EQ(plx::CPathMaker::NumberedBase(L"d.x/.hidden", 3), L"d.x/.hidden_3");
  EXPECT_EQ(plx::CPathMaker::NumberedBase(L"d.x/run", 0), L"d.x/run");
}

TEST(OutputFileSetPathMaker, SearchEndsWithAnErrorWhenNoNameIsFree) {
  plxtest::TempDir dir;
  const std::wstring folder = dir.path().wstring();
  Touch(dir.path() / "r.land");
  for (int i = 1; i <= plx::CPathMaker::kMaxFreeNameTries; ++i) Touch(dir.path() / ("r_" + std::to_string(i) + ".adj"));
  plx::CPathMaker maker(folder, L"r");
  EXPECT_EQ(maker.GetFreeBasePath(), L"");
  EXPECT_EQ(plxtest::TestLog().Texts(2),
            (std::vector<std::wstring>{L"No free base name for '" + folder + L"/r' after 10000 tries."}));
}

TEST(OutputFileSetPathMaker, ItemsKeepOrderAndNames) {
  auto a = plx::MakeResultsetSTD(1, L"first.tif");
  auto b = plx::MakeResultsetSTD(1, L"second.tif");
  plx::CPathMaker maker(L"", L"out");
  maker.AddItem(a.get());
  maker.AddItem(b.get());
  ASSERT_EQ(maker.GetItems().size(), 2u);
  EXPECT_EQ(maker.GetItems()[0].name, L"first.tif");
  EXPECT_EQ(maker.GetItems()[0].set, a.get());
  EXPECT_EQ(maker.GetItems()[1].name, L"second.tif");
  maker.ClearItems();
  EXPECT_TRUE(maker.GetItems().empty());
  maker.SetSavePatchIds(false);
  EXPECT_FALSE(maker.GetSavePatchIds());
}

}  // namespace
