/*
 * Runs the moving-window engine over small test maps and keeps the float grids it saves in memory,
 * by file name, instead of writing them to disk. The fixture's setup makes the capturing IO, a
 * session on it and then a model; a test adds maps, selects metrics, and either calls the run
 * helper or plans on a prepared dataset. Loading, layer creation and integer saves still go
 * through the disk services. A reporter records the progress texts and can request a stop when a
 * given text appears.
 */
#include "analysis/engines/MovingWindowSupport.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "analysis/engines/EngineBuilders.h"
#include "bench/TableFreeMetrics.h"
#include "core/CIO_ServicesDISK.h"
#include "core/ILayer_FLT32.h"
#include "core/PlxConstants.h"
#include "model/IGrd_Batch.h"
#include "core/TextUtil.h"
#include "model/CModel_CAT.h"
#include "model/IMetrics.h"
#include "model/IParameter_Metric.h"
#include "model/IScenario.h"
#include "support/FakeUI.h"
#include "model/PlxIds.h"
#include "files/CreateModel.h"

namespace plxtest {

namespace {

// A square class table file over classes 1 to k: `value(i, j)` by class value.
template <typename Value>
std::wstring WriteTable(const TempDir& dir, const std::wstring& name, int k, Value value) {
  // Row i holds the values of class i against classes 1 to k. For k = 2 the list line ends in "(1,
  // 2)" and two rows of two values follow.
  std::ostringstream text;
  text << "KSQ_TABLE\r\nCLASS_LIST_NUMERIC(";
  for (int i = 1; i <= k; ++i) text << i << (i < k ? ", " : ")\r\n");
  for (int i = 1; i <= k; ++i)
    for (int j = 1; j <= k; ++j) text << value(i, j) << (j < k ? ", " : "\r\n");
  const std::wstring path = dir.File(name);
  WriteBytes(std::filesystem::path(NarrowString(path)), text.str());
  return path;
}

// Sets the engine's reporter at construction, so the texts and a stop request are in place before
// Run starts.
class TestEngine : public plx::CEngine_XMWA {
 public:
  TestEngine(std::shared_ptr<plx::IModel_CAT> m, std::int32_t* counter, std::shared_ptr<RecordingReporter> reporter)
      : CEngine_XMWA(std::move(m), counter) {
    progress = std::move(reporter);
  }
};

}  // namespace

CapturingIO::CapturingIO() : disk_(plx::CreateIOServicesDISK()) {}

std::wstring CapturingIO::MakeUniqueFileName(const std::wstring& path, const std::wstring& pattern,
                                             const plx::ILayer_INFO<int>* info) {
  return disk_->MakeUniqueFileName(path, pattern, info);
}
std::shared_ptr<plx::ILayer_INT32> CapturingIO::LoadLayer(std::shared_ptr<plx::ILayer_INFO<int>> info) {
  return disk_->LoadLayer(std::move(info));
}
int CapturingIO::SaveLayerINT32(std::shared_ptr<plx::ILayer_INT32> layer, const std::wstring& path) {
  return disk_->SaveLayerINT32(std::move(layer), path);
}
int CapturingIO::SaveLayerFLT32(std::shared_ptr<plx::ILayer_FLT32> layer, const std::wstring& path) {
  // With no slash, find_last_of gives npos, and npos + 1 wraps to 0, so a bare name is kept whole.
  const std::wstring name = path.substr(path.find_last_of(L'/') + 1);
  // The hook runs before the failure check, so it can still add this very name to the failing set.
  if (beforeSave) beforeSave(name);
  // A refused save leaves no trace in grids or saves.
  if (failing.count(name)) return plx::STATUS_FAILED;
  // Cells are stored row by row without gaps: in a grid of 6 columns, row 1, column 2, counted
  // from 0, is element 1 * 6 + 2 = 8.
  Grid cells;
  std::vector<float> row(static_cast<std::size_t>(layer->GetEndCol() - layer->GetFirstCol()));
  for (int r = layer->GetFirstRow(); r < layer->GetEndRow(); ++r) {
    layer->GetRow(r, row.data());
    cells.insert(cells.end(), row.begin(), row.end());
  }
  // A second save under the same name replaces the grid, while saves keeps both entries in order.
  grids[name] = cells;
  saves.push_back(name);
  return plx::STATUS_OK;
}
std::shared_ptr<plx::ILayer_INT32> CapturingIO::CreateLayerINT32(std::shared_ptr<plx::ILayer_INFO<int>> info) {
  return disk_->CreateLayerINT32(std::move(info));
}
std::shared_ptr<plx::ILayer_FLT32> CapturingIO::CreateLayerFLT32(std::shared_ptr<plx::ILayer_INFO<float>> info) {
  return disk_->CreateLayerFLT32(std::move(info));
}
std::shared_ptr<plx::ILayer_FLT32> CapturingIO::CreateLayerFLT32Like(const plx::ILayer_INFO<int>& info) {
  ++floatGridsMade;
  return disk_->CreateLayerFLT32Like(info);
}
// Forwards to the overload above instead of the disk services, so the grid is counted, and counted
// once.
std::shared_ptr<plx::ILayer_FLT32> CapturingIO::CreateLayerFLT32Like(std::shared_ptr<plx::ILayer_INFO<int>> info) {
  return CreateLayerFLT32Like(*info);
}
std::shared_ptr<plx_io::IInputPallette_INT32> CapturingIO::GetInputPalletteINT32() {
  return disk_->GetInputPalletteINT32();
}
std::shared_ptr<plx_io::IInputPallette_FLT32> CapturingIO::GetInputPalletteFLT32() {
  return disk_->GetInputPalletteFLT32();
}

bool RecordingReporter::SetText(const wchar_t* text) {
  {
    // The lock covers the list alone and is released before SetState and the base class are
    // called.
    std::lock_guard<std::mutex> lock(mutex_);
    texts_.emplace_back(text);
  }
  // An empty stopAt would be found in every text, so it has to be ruled out first.
  if (!stopAt.empty() && std::wstring(text).find(stopAt) != std::wstring::npos)
    SetState(plx::PROGRESS_CANCEL_REQUESTED);
  return CProgressReporter::SetText(text);
}

std::vector<std::wstring> RecordingReporter::Texts() {
  std::lock_guard<std::mutex> lock(mutex_);
  return texts_;
}

void MovingWindowFixture::SetUp() {
  // The order matters: the session takes io_, and NewModel puts its model into session_.
  EngineFixture::SetUp();
  io_ = std::make_shared<CapturingIO>();
  session_ = plx::CreateSession(std::make_shared<FakeUI>(), io_, plx::EngineBuilders());
  plx::SetSession(session_);
  NewModel();
}

void MovingWindowFixture::NewModel() {
  model_ = plx::CreateModel(1);
  session_->SetModel(model_);
  ASSERT_EQ(model_->SetAnalysisType(plx::ANALYSIS_XMWA), plx::STATUS_OK);
  // Zero marks the size as unset, so the next AddMap records its own.
  firstRows_ = firstCols_ = 0;
}

void MovingWindowFixture::TearDown() {
  // The memory source and PLX_THREADS outlive a test; clearing them here also covers a Run that
  // left by an exception before its own unsetenv.
  plx::SetMemoryStatusSource(nullptr);
  unsetenv("PLX_THREADS");
  EngineFixture::TearDown();
}

std::wstring MovingWindowFixture::AddMap(const std::string& name, int rows, int cols, const std::vector<int>& values) {
  std::ostringstream text;
  for (std::size_t i = 0; i < values.size(); ++i) text << values[i] << ((i + 1) % cols ? " " : "\n");
  // The first map alone sets the size that LimitMemoryToGrids calculates with.
  if (firstRows_ == 0) firstRows_ = rows, firstCols_ = cols;
  return AddGrid(name, text.str(), rows, cols);
}

void MovingWindowFixture::Select(const std::vector<std::wstring>& names) {
  auto metrics = model_->GetCurrentScenario()->GetMetrics();
  for (const auto& name : names) {
    const std::int32_t id = metrics->IdByName(name);
    // A failed assertion leaves this function but not the calling test, and the names after it
    // stay unselected.
    ASSERT_GE(id, 0) << NarrowString(name);
    ASSERT_EQ(model_->SetMetricSelected(id, true), plx::STATUS_OK);
    const int level = metrics->GetMetric(id)->GetLevel();
    // Selecting a metric also switches on the output of its level; nothing here switches a level
    // off again.
    if (level == plx::LEVEL_CLASS) model_->SetOption(plx::option::DO_XMWA_CLASS_LEVEL_STATS, true);
    if (level == plx::LEVEL_LANDSCAPE) model_->SetOption(plx::option::DO_XMWA_LANDS_LEVEL_STATS, true);
  }
}

void MovingWindowFixture::SelectAll(bool tables, int classes) {
  auto metrics = model_->GetCurrentScenario()->GetMetrics();
  for (std::int32_t id = metrics->FirstId(); id < metrics->EndId(); ++id) {
    auto entry = metrics->GetMetric(id);
    // Ids in the range may have no entry, hence the null check before the level is read.
    if (!entry || (entry->GetLevel() != plx::LEVEL_CLASS && entry->GetLevel() != plx::LEVEL_LANDSCAPE)) continue;
    if (plxbench::NeedsPropertyTable(id) && !tables) continue;
    model_->SetMetricSelected(id, true);
  }
  model_->SetOption(plx::option::DO_XMWA_CLASS_LEVEL_STATS, true);
  model_->SetOption(plx::option::DO_XMWA_LANDS_LEVEL_STATS, true);
  model_->SetNumeric(plx::numeric::clBGND_PART_EDGE_VAL, 25);
  model_->SetNumeric(plx::numeric::pclSEARCH_RADIUS, 25);      // 2.5 cells
  model_->SetNumeric(plx::numeric::clTHRESHOLD_DISTANCE, 20);  // 2 cells
  model_->SetNumeric(plx::numeric::lMAX_CLASS_NUMBER, 10);
  if (!tables) return;
  model_->SetOption(plx::option::pclEDGE_DEPTH_FIXED_USE, true);
  model_->SetNumeric(plx::numeric::pclEDGE_DEPTH_FIXED_VAL, 10);  // 1 cell
  // Contrast is 0 on the diagonal and 0.1 to 0.7 elsewhere, and not symmetric: (1, 2) gives 5 % 7
  // + 1 = 6, so 0.6, but (2, 1) gives 0.5.
  model_->SetString(plx::text::pclTABLE_PATH_EDGE_CONTRAST, WriteTable(dir_, L"contrast.ksq", classes, [](int i, int j) {
                      return i == j ? 0.0 : 0.1 * ((i + 2 * j) % 7 + 1);
                    }));
  model_->SetString(plx::text::pclTABLE_PATH_SIMILARITY, WriteTable(dir_, L"similarity.ksq", classes, [](int i, int j) {
                      return i == j ? 1.0 : 0.1 * ((3 * i + j) % 5);
                    }));
}

std::shared_ptr<plx::ILayer_INT32> MovingWindowFixture::PreparedDataset() {
  auto layer = session_->GetIOServices().LoadLayer(model_->GetBatch()->At(model_->GetBatch()->FirstIndex()));
  // The null check comes first, so PrepareDataset is not called with a layer that failed to load.
  EXPECT_TRUE(layer && model_->PrepareDataset(layer));
  return layer;
}

std::map<std::wstring, Grid> MovingWindowFixture::Run(plx::CEngine_XMWA::Sweep sweep, int threads,
                                                      const std::wstring& stopAt) {
  setenv("PLX_THREADS", std::to_string(threads).c_str(), 1);
  // Grids and saves start afresh with each run, but floatGridsMade, failing and beforeSave carry
  // over.
  io_->grids.clear();
  io_->saves.clear();
  reporter_ = std::make_shared<RecordingReporter>();
  reporter_->stopAt = stopAt;
  auto engine = std::make_shared<TestEngine>(model_, &counter_, reporter_);
  engine->SetSweep(sweep);
  engine->Run();
  outcome_ = engine->GetOutcome();
  unsetenv("PLX_THREADS");
  return io_->grids;
}

void MovingWindowFixture::LimitMemoryToGrids(int grids) {
  // Counts a border of one cell on each side at 4 bytes a cell: a 2 x 6 map gives 4 x 8 x 4 = 128
  // bytes. Needs a map added first.
  const std::uint64_t grid = static_cast<std::uint64_t>(firstRows_ + 2) * static_cast<std::uint64_t>(firstCols_ + 2) * 4;
  // Two grids' worth is added because the planner holds that much back; for two grids of 128
  // bytes, 512 are reported as available.
  const std::uint64_t available = (2 + static_cast<std::uint64_t>(grids)) * grid;
  plx::SetMemoryStatusSource([available] { return plx::MemoryStatus{available * 4, available}; });
}

::testing::AssertionResult SameGrids(const std::map<std::wstring, Grid>& a, const std::map<std::wstring, Grid>& b) {
  // With equal counts, finding each name of a in b proves that both hold the same names.
  if (a.size() != b.size()) return ::testing::AssertionFailure() << a.size() << " grids against " << b.size();
  for (const auto& [name, grid] : a) {
    auto other = b.find(name);
    if (other == b.end()) return ::testing::AssertionFailure() << NarrowString(name) << " missing";
    // Compares bits, not values: identical NaNs match, while 0.0 and -0.0 differ.
    if (grid.size() != other->second.size() ||
        std::memcmp(grid.data(), other->second.data(), grid.size() * sizeof(float)) != 0) {
      std::size_t i = 0;
      while (i < grid.size() && std::memcmp(&grid[i], &other->second[i], sizeof(float)) == 0) ++i;
      return ::testing::AssertionFailure() << NarrowString(name) << " differs at cell " << i << ": " << grid[i]
                                           << " against " << other->second[i];
    }
  }
  return ::testing::AssertionSuccess();
}

std::int64_t ValuedCells(const std::map<std::wstring, Grid>& grids) {
  std::int64_t n = 0;
  // Counts the cells that differ from the fill value -999; a NaN counts as valued too.
  for (const auto& g : grids)
    for (float v : g.second) n += v != -999.0f;
  return n;
}

}  // namespace plxtest
