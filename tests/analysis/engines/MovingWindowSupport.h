#pragma once
// Helpers of the moving-window tests: the engine fixture's session with I/O
// services that keep every saved float grid in memory (by file name, in the
// order of the saves) instead of writing it, so that runs compare grid for
// grid without the disk; a real model of analysis type 2; text-grid maps of
// 10 m cells (999 background, 9999 nodata) listed in its batch; and a
// reporter that records the main texts and can ask for a stop as one of them
// appears.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/engines/CEngine_XMWA.h"
#include "analysis/engines/RunOutcome.h"
#include "core/CProgressReporter.h"
#include "core/CSession.h"
#include "core/IIO_Services.h"
#include "core/ILayer_INT32.h"
#include "core/MemoryStatus.h"
#include "core/IModel_CAT.h"
#include "analysis/engines/EngineTestFixture.h"
#include "support/TempDir.h"

namespace plxtest {

// A saved grid: its landscape cells, row after row.
using Grid = std::vector<float>;

class CapturingIO : public plx::IIO_Services {
 public:
  CapturingIO();
  std::wstring MakeUniqueFileName(const std::wstring& path, const std::wstring& pattern,
                                  const plx::ILayer_INFO<int>* info) override;
  std::shared_ptr<plx::ILayer_INT32> LoadLayer(std::shared_ptr<plx::ILayer_INFO<int>> info) override;
  MessageList LayerRefusals(const plx::ILayer_INFO<int>& info) override { return disk_->LayerRefusals(info); }
  std::wstring GridMapMismatch(const plx::ILayer_INFO<int>& grid, const plx::ILayer_INFO<int>& map) override {
    return disk_->GridMapMismatch(grid, map);
  }
  int SaveLayerINT32(std::shared_ptr<plx::ILayer_INT32> layer, const std::wstring& path) override;
  // Keeps the grid under its file name; 10 for a name in `failing`.
  int SaveLayerFLT32(std::shared_ptr<plx::ILayer_FLT32> layer, const std::wstring& path) override;
  std::shared_ptr<plx::ILayer_INT32> CreateLayerINT32(std::shared_ptr<plx::ILayer_INFO<int>> info) override;
  std::shared_ptr<plx::ILayer_FLT32> CreateLayerFLT32(std::shared_ptr<plx::ILayer_INFO<float>> info) override;
  std::shared_ptr<plx::ILayer_FLT32> CreateLayerFLT32Like(const plx::ILayer_INFO<int>& info) override;
  std::shared_ptr<plx::ILayer_FLT32> CreateLayerFLT32Like(std::shared_ptr<plx::ILayer_INFO<int>> info) override;
  std::shared_ptr<plx_io::IInputPallette_INT32> GetInputPalletteINT32() override;
  std::shared_ptr<plx_io::IInputPallette_FLT32> GetInputPalletteFLT32() override;

  std::map<std::wstring, Grid> grids;  // by file name
  std::vector<std::wstring> saves;     // file names in the order saved
  std::set<std::wstring> failing;      // file names whose save fails
  std::function<void(const std::wstring&)> beforeSave;  // called with each file name first
  int floatGridsMade = 0;

 private:
  std::shared_ptr<plx::IIO_Services> disk_;
};

// The engine's reporter, recording main texts; asks for a stop when a text
// containing `stopAt` appears.
class RecordingReporter : public plx::CProgressReporter {
 public:
  bool SetText(const wchar_t* text) override;
  std::vector<std::wstring> Texts();
  std::wstring stopAt;

 private:
  std::mutex mutex_;
  std::vector<std::wstring> texts_;
};

// The engine fixture with the capturing services in the session.
class MovingWindowFixture : public EngineFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the map (class values, rows x cols) as a text grid and lists it in
  // the batch; returns its path.
  std::wstring AddMap(const std::string& name, int rows, int cols, const std::vector<int>& values);
  // Selects metrics by internal name and switches on the levels they need.
  void Select(const std::vector<std::wstring>& names);
  // Every class and landscape metric; with `tables`, those that need the
  // edge depth (fixed), contrast and similarity tables too, with tables
  // written for classes 1 to `classes`.
  void SelectAll(bool tables, int classes);
  // The model's first batch entry loaded and prepared.
  std::shared_ptr<plx::ILayer_INT32> PreparedDataset();
  // A new model of analysis type 2 with an empty batch, in place of the last.
  void NewModel();
  // Runs a new engine with the sweep and PLX_THREADS, asking for a stop as a
  // text containing `stopAt` appears; returns the grids saved by this run.
  std::map<std::wstring, Grid> Run(plx::CEngine_XMWA::Sweep sweep, int threads = 1, const std::wstring& stopAt = L"");
  // Memory figures that hold exactly `grids` grids of the first map beside
  // the reserve.
  void LimitMemoryToGrids(int grids);

  std::shared_ptr<CapturingIO> io_;
  std::shared_ptr<RecordingReporter> reporter_;  // the last run's
  plx::RunOutcome outcome_;                       // the last run's
  int firstRows_ = 0, firstCols_ = 0;
};

// Whether two sets of grids hold the same files and the same floats, bit for
// bit; names the first difference.
::testing::AssertionResult SameGrids(const std::map<std::wstring, Grid>& a, const std::map<std::wstring, Grid>& b);
// The number of cells of the grids that hold a value (not the fill -999).
std::int64_t ValuedCells(const std::map<std::wstring, Grid>& grids);

}  // namespace plxtest
