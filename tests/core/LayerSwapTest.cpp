/*
 * Checks how a grid layer saves its cells to a swap file beside its dataset, reads them back and
 * deletes the file. The fixture builds small layers whose dataset path points into a temporary
 * folder, and that path decides where the swap file goes. Tests swap a layer out, change its cells
 * in memory, swap it in and compare the whole buffer with an earlier copy. Others cover numbering,
 * clean-up on destruction, failures to create or write the file, and folder names outside ASCII.
 */
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/engines/EngineBuilders.h"
#include "core/CIO_ServicesDISK.h"
#include "core/CLayer_INFO.h"
#include "core/CLayer_INT32MEM.h"
#include "core/CSession.h"
#include "core/ISession.h"
#include "core/TextUtil.h"
#include "support/FakeUI.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The swap names are made here without a session (the session's own naming is
// tested with the I/O services); the tests make sure none is installed.
class LayerSwap : public ::testing::Test {
 protected:
  // SetSession hands back the session it replaces, which is kept so that TearDown can reinstall it
  // even after a test has installed its own or stopped at a failed ASSERT.
  void SetUp() override { saved_ = plx::SetSession(nullptr); }
  void TearDown() override { plx::SetSession(saved_); }

  // Fills the rows from a running counter, so no two cells set here are equal. The test reads v
  // before the increment and the cell takes it after: the default 3 by 4 grid gets 2, 3, -4, 5, 6,
  // -7 and so on to -13, covering both signs.
  std::shared_ptr<plx::CLayer_INT32MEM> Make(const std::wstring& dataset, int rows = 3, int cols = 4) {
    auto info = plx::CreateLayerInfoINT32(L"IDF_TEST", L"Test grid");
    info->SetRowCount(rows);
    info->SetColCount(cols);
    info->SetNameExternal(dataset.c_str());
    auto layer = std::dynamic_pointer_cast<plx::CLayer_INT32MEM>(plx::CreateLayerINT32MEM(info));
    EXPECT_TRUE(layer);
    int v = 1;
    for (int r = layer->GetFirstRow(); r < layer->GetEndRow(); ++r) {
      std::vector<int> row(cols);
      for (int& x : row) x = (v++ % 3 == 0) ? -v : v;
      layer->SetRow(r, row.data());
    }
    return layer;
  }

  // Copies the buffer by its total dimensions, not the row and column counts given to Make, so
  // border cells are compared too.
  static std::vector<int> Cells(const plx::ILayer_INT32& layer) {
    return std::vector<int>(layer.GetCells(),
                            layer.GetCells() + static_cast<std::size_t>(layer.GetTotalRows()) * layer.GetTotalCols());
  }

  plxtest::TempDir dir_;
  std::shared_ptr<plx::ISession> saved_;
};

}  // namespace

TEST_F(LayerSwap, SwapInWithoutSwapFileFailsAndRemovingNothingSucceeds) {
  auto layer = Make(dir_.File(L"map.asc"));
  EXPECT_FALSE(layer->SwapIn());
  EXPECT_TRUE(layer->RemoveSwapFile());
}

TEST_F(LayerSwap, RoundTripRestoresEveryCellBorderIncluded) {
  // The dataset has to exist as a file here: a path that does not exist is taken as the folder
  // itself, as AFileThatCannotBeCreatedIsAFailure shows.
  std::ofstream(dir_.path() / L"map.asc") << "x";
  auto layer = Make(dir_.File(L"map.asc"));
  const std::vector<int> before = Cells(*layer);
  ASSERT_TRUE(layer->SwapOut());
  const fs::path swap = dir_.path() / L"~plx_tmp1B";
  EXPECT_EQ(fs::path(layer->GetSwapFilePath()), swap);
  // The file holds the bare 32-bit cells, with no header.
  EXPECT_EQ(fs::file_size(swap), before.size() * sizeof(std::int32_t));

  layer->SetCode(0, 0, 77);
  layer->SetCode(2, 2, -9);
  std::fill(layer->GetCells(), layer->GetCells() + 5, 3);
  ASSERT_TRUE(layer->SwapIn());
  EXPECT_EQ(Cells(*layer), before);

  // a second SwapOut overwrites the same file from the start
  layer->SetCode(1, 1, 42);
  const std::vector<int> changed = Cells(*layer);
  ASSERT_TRUE(layer->SwapOut());
  EXPECT_EQ(fs::path(layer->GetSwapFilePath()), swap);
  // Memory must differ from the file before SwapIn: with 5 here and 42 on disk, a SwapIn that read
  // nothing would be noticed.
  layer->SetCode(1, 1, 5);
  ASSERT_TRUE(layer->SwapIn());
  EXPECT_EQ(Cells(*layer), changed);

  EXPECT_TRUE(layer->RemoveSwapFile());
  EXPECT_FALSE(fs::exists(swap));
  EXPECT_FALSE(layer->SwapIn());
}

TEST_F(LayerSwap, TwoLayersOfOneInputGetTheNumbersOneAndTwo) {
  std::ofstream(dir_.path() / L"map.asc") << "x";
  auto a = Make(dir_.File(L"map.asc"));
  auto b = Make(dir_.File(L"map.asc"));
  ASSERT_TRUE(a->SwapOut());
  ASSERT_TRUE(b->SwapOut());
  EXPECT_EQ(fs::path(a->GetSwapFilePath()), dir_.path() / L"~plx_tmp1B");
  EXPECT_EQ(fs::path(b->GetSwapFilePath()), dir_.path() / L"~plx_tmp2B");
}

TEST_F(LayerSwap, DestructionRemovesTheSwapFile) {
  fs::path swap;
  {
    auto layer = Make(dir_.path().wstring());  // a folder names its own folder
    ASSERT_TRUE(layer->SwapOut());
    swap = layer->GetSwapFilePath();
    EXPECT_EQ(swap, dir_.path() / L"~plx_tmp1B");
  }
  // An empty path does not exist either, so without this check the next one could pass for no
  // reason.
  EXPECT_FALSE(swap.empty());
  EXPECT_FALSE(fs::exists(swap));
}

TEST_F(LayerSwap, AFileThatCannotBeCreatedIsAFailure) {
  // the dataset's folder does not exist, so the swap file cannot be made
  auto layer = Make((dir_.path() / L"missing" / L"deeper").wstring());
  EXPECT_FALSE(layer->SwapOut());
  const auto errors = plxtest::TestLog().Texts(plx::LOG_ERROR);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], L"Cannot create file: " + (dir_.path() / L"missing" / L"deeper" / L"~plx_tmp1B").wstring());
  EXPECT_FALSE(layer->SwapIn());
  EXPECT_TRUE(layer->RemoveSwapFile());
}

TEST_F(LayerSwap, AFileThatCannotBeWrittenIsAFailureAndIsNeverReadBack) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  auto layer = Make(dir_.path().wstring());
  ASSERT_TRUE(layer->SwapOut());
  // The layer keeps its swap path between calls, so the next SwapOut opens this same name and
  // follows the link put there.
  const fs::path swap = layer->GetSwapFilePath();
  // The swap file now leads to a device on which every write fails (a full disk).
  fs::remove(swap);
  fs::create_symlink("/dev/full", swap);
  EXPECT_FALSE(layer->SwapOut());
  // A failed write is logged with the same text as a failed creation, and only once.
  EXPECT_EQ(plxtest::TestLog().Texts(plx::LOG_ERROR),
            std::vector<std::wstring>{L"Cannot create file: " + swap.wstring()});
  // the partial copy is gone and cannot be restored from
  EXPECT_FALSE(fs::is_symlink(swap));
  EXPECT_FALSE(layer->SwapIn());
  EXPECT_TRUE(layer->RemoveSwapFile());
}

// Folders named in other scripts are common; the swap file must work there,
// named by the session's I/O services as well as without a session.
TEST_F(LayerSwap, FoldersWithNonAsciiNamesWork) {
  const std::wstring folderName = L"Donn\u00e9es_\u5730\u56f3";
  const std::wstring folder = dir_.File(folderName);
  fs::create_directory(fs::u8path(NarrowString(folder)));
  const std::wstring dataset = folder + L"/map.asc";
  std::ofstream(fs::u8path(NarrowString(dataset))) << "x";

  for (bool withSession : {false, true}) {
    SCOPED_TRACE(withSession);
    std::shared_ptr<plx::ISession> session;
    if (withSession) session = plx::CreateSession(std::make_shared<plxtest::FakeUI>(), plx::CreateIOServicesDISK(), plx::EngineBuilders());
    plx::SetSession(session);
    auto layer = Make(dataset);
    const std::vector<int> before = Cells(*layer);
    ASSERT_TRUE(layer->SwapOut());
    EXPECT_EQ(folder + L"/~plx_tmp1B", layer->GetSwapFilePath());
    const fs::path swap = fs::u8path(NarrowString(layer->GetSwapFilePath()));
    EXPECT_EQ(fs::file_size(swap), before.size() * sizeof(std::int32_t));
    layer->SetCode(1, 1, 12345);
    ASSERT_TRUE(layer->SwapIn());
    EXPECT_EQ(Cells(*layer), before);
    EXPECT_TRUE(layer->RemoveSwapFile());
    EXPECT_FALSE(fs::exists(swap));
    EXPECT_TRUE(plxtest::TestLog().Texts(plx::LOG_ERROR).empty());
    // Uninstalled before the pass ends, so the layer is destroyed with no session installed, and
    // the local session after it.
    plx::SetSession(nullptr);
  }
}
