#pragma once
// Helpers of the cell-level kernel tests: class maps written as text grids and loaded as a run
// loads them (so their grids can be saved), a test model whose texts can be
// set, class table files, float grids read back, and the thread count of a
// run.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/engines/EngineTestFixture.h"
#include "core/ILayer_INT32.h"
#include "support/FakeModel.h"

namespace plxtest {

// Map values of the kernel tests: 999 background, 9999 nodata.
constexpr int KBG = 999;
constexpr int KND = 9999;

// A test model that keeps texts (the provider tables and grids) and answers
// every provider option (all off at first), so that reading one succeeds.
class KernelModel : public FakeModel {
 public:
  KernelModel();
  std::map<std::int32_t, std::wstring> texts;
  std::wstring GetStringValue(std::int32_t id, std::int32_t) override;
  int GetString(std::int32_t id, std::wstring& value) override;
};

// The engine tests' session, model and folder (EngineFixture), with class
// maps written and loaded as a run loads them.
class KernelFixture : public EngineFixture {
 protected:
  // Writes the values as a whitespace-separated text grid in the folder.
  std::filesystem::path WriteGrid(const std::string& name, const std::vector<int>& values, int cols) const;
  // Writes the map and loads it through the session, as a run does.
  std::shared_ptr<plx::ILayer_INT32> LoadMap(const std::string& name, const std::vector<int>& values, int rows,
                                             int cols, double cellSize = 10.0) const;

  // The fixture's model set up for a kernel analysis (type 8 or 9) of one
  // raster: the batch line, the metrics and the cell level; probability none
  // and standard kernels unless the test changes them.
  std::shared_ptr<plx::IModel_CAT> KernelRunModel(int type, const std::wstring& line,
                                                  const std::vector<std::int32_t>& metrics);
  // Runs the engine the session's factory makes for the model; the level-2
  // log lines of the run.
  std::vector<std::wstring> RunEngine();
};

// A square class table file: the classes by value, then one row per class.
std::filesystem::path WriteSquareTable(const std::filesystem::path& path, const std::vector<int>& classes,
                                       const std::vector<std::vector<double>>& values);
// A linear class table file: the classes by value and one value each.
std::filesystem::path WriteLinearTable(const std::filesystem::path& path, const std::vector<int>& classes,
                                       const std::vector<double>& values);

// The text of the plx_exception that f throws; "(no exception)" when it
// throws none.
std::wstring ErrorOf(const std::function<void()>& f);

// The values of a text float grid, row after row.
std::vector<double> ReadFloatGrid(const std::filesystem::path& path);

// The file names of a folder, sorted.
std::vector<std::string> FileNames(const std::filesystem::path& folder);

// Sets PLX_THREADS while it lives, then puts the old value back.
class ThreadCount {
 public:
  explicit ThreadCount(int threads);
  ~ThreadCount();
  ThreadCount(const ThreadCount&) = delete;
  ThreadCount& operator=(const ThreadCount&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

}  // namespace plxtest
