/*
 * Writes the maps and class tables of the kernel tests as text files under a temporary folder,
 * sets up a model that points at them, runs the engine on it and hands back what it logged or
 * wrote. A test usually takes a model from KernelRunModel, changes its settings, then calls
 * RunEngine and inspects the output folder. Map files carry no header, so their size travels in
 * the batch line instead.
 */
#include "analysis/engines/kernels/KernelTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "analysis/engines/IPLX_Engine.h"
#include "model/PlxIds.h"
#include "core/CIO_ServicesDISK.h"
#include "core/IBatchLiner.h"
#include "core/IIO_Services.h"
#include "core/IEngineFactory.h"
#include "core/PlxConstants.h"
#include "core/plx_exception.h"
#include "core/CBatchEntry.h"
#include "model/IGrd_Batch.h"
#include "model/CModel_CAT.h"
#include "core/IModel_CAT.h"
#include "support/RecordingLog.h"
#include "support/FakeUI.h"

namespace fs = std::filesystem;

namespace plxtest {

KernelModel::KernelModel() {
  namespace option = plx::option;
  for (std::int32_t id : {option::xUSE_SOURCE_PROBABILITY_TABLE, option::xUSE_SOURCE_PROBABILITY_GRID,
                          option::xUSE_SOURCE_PROBABILITY_NONE, option::xUSE_RESISTANCE_TABLE,
                          option::xUSE_RESISTANCE_GRID})
    options[id] = false;
}

// An id that was not set reads as an empty string; the second argument is ignored.
std::wstring KernelModel::GetStringValue(std::int32_t id, std::int32_t) {
  const auto it = texts.find(id);
  return it == texts.end() ? std::wstring() : it->second;
}

int KernelModel::GetString(std::int32_t id, std::wstring& value) {
  value = GetStringValue(id, 0);
  return 1;
}

// The name may hold a subfolder, as in "in/map.asc", which is created first.
fs::path KernelFixture::WriteGrid(const std::string& name, const std::vector<int>& values, int cols) const {
  const fs::path path = dir_.path() / name;
  fs::create_directories(path.parent_path());
  std::ofstream out(path);
  // A row ends where i + 1 is a multiple of cols: with 3 columns, after indices 2, 5 and 8. cols
  // must not be 0.
  for (std::size_t i = 0; i < values.size(); ++i)
    out << values[i] << ((i + 1) % static_cast<std::size_t>(cols) ? " " : "\n");
  return path;
}

// Returns null, with a test failure recorded, when the batch line gives no layer info.
std::shared_ptr<plx::ILayer_INT32> KernelFixture::LoadMap(const std::string& name, const std::vector<int>& values,
                                                          int rows, int cols, double cellSize) const {
  const fs::path path = WriteGrid(name, values, cols);
  const plx::CBatchEntry entry(TextGridLine(path.wstring(), rows, cols, cellSize).c_str());
  auto info = session_->GetBatchLiner().LayerInfoFromLine(entry);
  EXPECT_TRUE(info);
  return info ? session_->GetIOServices().LoadLayer(info) : nullptr;
}

// Returns the fixture's own model, not a copy, so a second call adds to the same batch.
std::shared_ptr<plx::IModel_CAT> KernelFixture::KernelRunModel(int type, const std::wstring& line,
                                                               const std::vector<std::int32_t>& metrics) {
  std::shared_ptr<plx::IModel_CAT> model = model_;
  EXPECT_EQ(model->GetBatch()->AddLine(line, true), plx::STATUS_OK);
  EXPECT_EQ(model->SetAnalysisType(type), plx::STATUS_OK);
  for (std::int32_t id : metrics) EXPECT_EQ(model->SetMetricSelected(id, true), plx::STATUS_OK);
  model->SetOption(type == 8 ? plx::option::DO_UNIK_CELL_LEVEL_STATS : plx::option::DO_XMWK_CELL_LEVEL_STATS, true);
  // The default provider; a test that uses a probability table or grid has to switch it off again.
  model->SetOption(plx::option::xUSE_SOURCE_PROBABILITY_NONE, true);
  return model;
}

std::vector<std::wstring> KernelFixture::RunEngine() {
  std::shared_ptr<plx::IPLX_Engine> engine = session_->GetEngineFactory().CreateEngine();
  EXPECT_TRUE(engine);
  // Records logged before this run are skipped, so a second run does not report the errors of the
  // first.
  const std::size_t before = TestLog().Records().size();
  if (engine) engine->Run();
  std::vector<std::wstring> errors;
  const auto records = TestLog().Records();
  for (std::size_t k = before; k < records.size(); ++k)
    if (records[k].level <= plx::LOG_ERROR) errors.push_back(records[k].text);
  return errors;
}

// Writes one line per row of values, in the order of the class list; the sizes are not checked
// against each other.
fs::path WriteSquareTable(const fs::path& path, const std::vector<int>& classes,
                          const std::vector<std::vector<double>>& values) {
  std::ofstream out(path);
  out << "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(";
  for (std::size_t k = 0; k < classes.size(); ++k) out << (k ? ", " : "") << classes[k];
  out << ")\r\n";
  for (const auto& row : values) {
    for (std::size_t k = 0; k < row.size(); ++k) out << (k ? ", " : "") << row[k];
    out << "\r\n";
  }
  return path;
}

fs::path WriteLinearTable(const fs::path& path, const std::vector<int>& classes, const std::vector<double>& values) {
  std::ofstream out(path);
  out << "KLN_TABLE\r\nCLASS_LIST_NUMERIC(";
  for (std::size_t k = 0; k < classes.size(); ++k) out << (k ? ", " : "") << classes[k];
  out << ")\r\n";
  for (std::size_t k = 0; k < values.size(); ++k) out << (k ? ", " : "") << values[k];
  out << "\r\n";
  return path;
}

// Other exception types pass through to the caller.
std::wstring ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const plx_exception& e) {
    return e.wtext();
  }
  return L"(no exception)";
}

// Reading ends at the first token that is not a number; a file that cannot be opened gives an
// empty vector.
std::vector<double> ReadFloatGrid(const fs::path& path) {
  std::ifstream in(path);
  return std::vector<double>(std::istream_iterator<double>(in), std::istream_iterator<double>());
}

std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // Directory order is unspecified, so sorting makes lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

ThreadCount::ThreadCount(int threads) {
  // The old value is copied before setenv, which may invalidate the pointer from getenv.
  if (const char* old = std::getenv("PLX_THREADS")) had_ = true, old_ = old;
  setenv("PLX_THREADS", std::to_string(threads).c_str(), 1);
}

// A variable that was absent is removed again, not left empty.
ThreadCount::~ThreadCount() {
  if (had_) setenv("PLX_THREADS", old_.c_str(), 1);
  else unsetenv("PLX_THREADS");
}

}  // namespace plxtest
