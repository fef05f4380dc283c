#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "analysis/engines/results/CPathMaker.h"
#include "analysis/engines/results/IResultsetSTD.h"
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

// The files of a save carry the name the user typed, whatever already lies
// there: earlier files are moved aside by the save (see the store's tests).
TEST(OutputFileSetPathMaker, NamesTheFilesOfTheSaveFromTheTypedName) {
  plxtest::TempDir dir;
  const std::wstring folder = dir.path().wstring();
  plx::CPathMaker maker(folder, L"out");
  EXPECT_TRUE(maker.GetSaveAdjacency());
  EXPECT_TRUE(maker.GetSavePatchIds());
  EXPECT_EQ(maker.GetBasePath(), folder + L"/out");
  EXPECT_EQ(maker.GetPidPath(), folder + L"/out.pid");

  Touch(dir.path() / "out.class");
  fs::create_directory(dir.path() / "out.pid");
  maker.SetPath(folder, L"out");
  EXPECT_EQ(maker.GetBasePath(), folder + L"/out");
  EXPECT_EQ(maker.GetPidPath(), folder + L"/out.pid");

  // The part of a base name from its dot on is an extension.
  maker.SetPath(folder, L"run.a");
  EXPECT_EQ(maker.GetBasePath(), folder + L"/run.a");
  EXPECT_EQ(maker.GetPidPath(), folder + L"/run.pid");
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
