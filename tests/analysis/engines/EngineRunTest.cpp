// The engine frame (run loop, log lines, error handling, level queries), the
// worker-thread runner and the whole-landscape engine, run in-process with a
// real session, real model and small text grids (and GDAL grids with a header
// file beside the data).

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <sstream>
#include <future>
#include <thread>
#include <stdexcept>
#include <system_error>
#include <iostream>
#include <vector>

#include <gdal.h>
#include <gtest/gtest.h>
#include <wx/init.h>

#include "analysis/engines/CEngineRunner.h"
#include "analysis/engines/CEngine_BASE.h"
#include "analysis/engines/CEngine_NSTD.h"
#include "analysis/engines/kernels/CEngine_UNIK.h"
#include "analysis/engines/CEngine_XMWA.h"
#include "analysis/engines/kernels/CEngine_XMWK.h"
#include "analysis/engines/results/CPathMaker.h"
#include "analysis/engines/EngineBuilders.h"
#include "analysis/engines/TEngineBuilder.h"
#include "analysis/engines/results/IResultStore.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "analysis/engines/results/PatchIdGrid.h"
#include "analysis/scan/IAdjMatrix.h"
#include "core/CCheckPointHistory.h"
#include "core/CIO_ServicesDISK.h"
#include "core/CProgressReporter.h"
#include "core/CSession.h"
#include "core/ILayer_INT32.h"
#include "core/IProgressReporter.h"
#include "core/TempFileHold.h"
#include "core/plx_exception.h"
#include "model/IGrd_Batch.h"
#include "model/CModel_CAT.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"
#include "support/FakeUI.h"
#include "support/FileSizeLimit.h"
#include "support/MemoryLimits.h"
#include "core/RunMemoryBudget.h"
#include "support/RecordingLog.h"
#include "support/StepKill.h"
#include "support/TempDir.h"
#include "analysis/engines/EngineTestFixture.h"
#include "files/CreateModel.h"

namespace fs = std::filesystem;
using plxtest::EngineFixture;
using plxtest::LogRecord;
using plxtest::ReadBytes;
using plxtest::WriteBytes;

namespace {

// An engine whose dataset analysis is a scripted step.
class ScriptedEngine : public plx::CEngine_BASE {
 public:
  using Step = std::function<std::int32_t(ScriptedEngine&, std::shared_ptr<plx::ILayer_INT32>)>;
  ScriptedEngine(std::shared_ptr<plx::IModel_CAT> m, std::int32_t* counter, Step step)
      : CEngine_BASE(std::move(m), counter, plx::ANALYSIS_NSTD), step_(std::move(step)) {
    progress = plx::CreateProgressReporter(false);
  }
  std::int32_t AnalyseDataset(std::shared_ptr<plx::ILayer_INT32> layer) override {
    ++calls;
    return step_ ? step_(*this, layer) : plx::STATUS_OK;
  }
  // Appends a set named after the layer, as an engine does.
  void AddSet(const std::shared_ptr<plx::ILayer_INT32>& layer) {
    results.push_back(plx::MakeResultsetSTD(GetRunId(), layer->GetInfo()->GetNameExternal(), 8));
  }
  plx::IModel_CAT& Model() { return *model; }
  int calls = 0;

 private:
  Step step_;
};

const std::string kGrid = "1 1 2\n1 2 2\n3 3 2\n";

// {total, analysed, failed, cancelled, out of memory, not reached}
std::vector<int> Counts(const plx::RunOutcome& o) {
  return {o.total, o.analysed, o.failed, o.cancelled, o.outOfMemory, o.notReached};
}

std::vector<LogRecord> Info(const std::vector<std::wstring>& texts) {
  std::vector<LogRecord> out;
  for (const auto& t : texts) out.push_back({4, t});
  return out;
}

}  // namespace

// ---------------------------------------------------------------- run loop

TEST_F(EngineFixture, EmptyBatchLogsStartAndEndAndFinishes) {
  ScriptedEngine engine(model_, &counter_, nullptr);
  EXPECT_TRUE(engine.Run().empty());
  EXPECT_EQ(plxtest::TestLog().Records(), Info({L"Starting run 1.", L"Run 1 ended."}));
  EXPECT_EQ(engine.GetProgressReporter()->GetState(), plx::PROGRESS_FINISHED);

  // A second engine of the same session takes the next id.
  plxtest::TestLog().Clear();
  ScriptedEngine second(model_, &counter_, nullptr);
  second.Run();
  EXPECT_EQ(plxtest::TestLog().Records(), Info({L"Starting run 2.", L"Run 2 ended."}));
  EXPECT_EQ(counter_, 2);
}

TEST_F(EngineFixture, RasterThatFailsToLoadIsLoggedAndTheOthersRun) {
  EnablePatchLevel();
  const std::wstring a = AddGrid("a.asc", kGrid, 3, 3);
  const std::wstring missing = AddEntry((dir_.path() / "missing.asc").wstring(), 3, 3);
  const std::wstring c = AddGrid("c.asc", kGrid, 3, 3);
  ScriptedEngine engine(model_, &counter_, [](ScriptedEngine& e, std::shared_ptr<plx::ILayer_INT32> layer) {
    e.AddSet(layer);
    return plx::STATUS_OK;
  });
  const auto sets = engine.Run();
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0]->GetName(), a);
  EXPECT_EQ(sets[1]->GetName(), c);
  EXPECT_EQ(sets[0]->GetRunId(), 1);
  EXPECT_EQ(engine.calls, 2);
  const auto info = plxtest::TestLog().Texts(4);
  EXPECT_EQ(info, (std::vector<std::wstring>{L"Starting run 1.", L"Analyzing file: " + a,
                                             L"Analyzing file: " + missing, L"Analysis failed for file: " + missing,
                                             L"Analyzing file: " + c, L"Run 1 ended."}));
  EXPECT_EQ(plxtest::TestLog().Texts(2), (std::vector<std::wstring>{L"File does not exist: " + missing}));
  EXPECT_EQ(Counts(engine.GetOutcome()), (std::vector<int>{3, 2, 1, 0, 0, 0}));
}

TEST_F(EngineFixture, DatasetNotAnalysedIsReportedAndTheLoopGoesOn) {
  EnablePatchLevel();
  const std::wstring a = AddGrid("a.asc", kGrid, 3, 3);
  const std::wstring b = AddGrid("b.asc", kGrid, 3, 3);
  ScriptedEngine engine(model_, &counter_, [](ScriptedEngine& e, std::shared_ptr<plx::ILayer_INT32>) {
    return e.calls == 1 ? plx::STATUS_FAILED : plx::STATUS_OK;
  });
  engine.Run();
  EXPECT_EQ(engine.calls, 2);
  EXPECT_TRUE(plxtest::TestLog().Contains(L"Analysis failed for file: " + a));
  EXPECT_FALSE(plxtest::TestLog().Contains(L"Analysis failed for file: " + b));
  EXPECT_TRUE(plxtest::TestLog().Contains(L"Run 1 ended."));
  EXPECT_EQ(Counts(engine.GetOutcome()), (std::vector<int>{2, 1, 1, 0, 0, 0}));
}

// Every raster failing is a run that analysed nothing, not a completed one;
// a second run of the same engine counts afresh.
TEST_F(EngineFixture, OutcomeCountsEveryRasterOfEachRun) {
  EnablePatchLevel();
  AddGrid("a.asc", kGrid, 3, 3);
  AddGrid("b.asc", kGrid, 3, 3);
  bool fail = true;
  ScriptedEngine engine(model_, &counter_, [&fail](ScriptedEngine&, std::shared_ptr<plx::ILayer_INT32>) {
    return fail ? plx::STATUS_FAILED : plx::STATUS_OK;
  });
  engine.Run();
  EXPECT_EQ(Counts(engine.GetOutcome()), (std::vector<int>{2, 0, 2, 0, 0, 0}));
  EXPECT_FALSE(engine.GetOutcome().AllAnalysed());
  fail = false;
  engine.Run();
  EXPECT_EQ(Counts(engine.GetOutcome()), (std::vector<int>{2, 2, 0, 0, 0, 0}));
  EXPECT_TRUE(engine.GetOutcome().AllAnalysed());
}

struct ThrowCase {
  const char* label;
  std::function<void()> thrower;
  LogRecord expected;
  std::vector<int> outcome;  // as Counts gives it
};

class EngineThrows : public EngineFixture, public ::testing::WithParamInterface<ThrowCase> {};

// The first entry yields a set, the second throws: the run ends there, logs one
// line for the failure, keeps the first set, restores the entry's path,
// releases the dataset and finishes its reporter.
TEST_P(EngineThrows, EndsTheRunWithOneLineAndKeepsFinishedSets) {
  EnablePatchLevel();
  AddGrid("a.asc", kGrid, 3, 3);
  const std::wstring b = AddGrid("b.asc", kGrid, 3, 3);
  const std::wstring c = AddGrid("c.asc", kGrid, 3, 3);
  auto info = model_->GetBatch()->At(1);
  ScriptedEngine engine(model_, &counter_, [&](ScriptedEngine& e, std::shared_ptr<plx::ILayer_INT32> layer) {
    if (e.calls == 1) {
      e.AddSet(layer);
      return plx::STATUS_OK;
    }
    info->SetNameExternal(L"renamed by the engine");
    GetParam().thrower();
    return plx::STATUS_OK;
  });
  const auto sets = engine.Run();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(engine.calls, 2);
  const auto records = plxtest::TestLog().Records();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back(), GetParam().expected);
  EXPECT_FALSE(plxtest::TestLog().Contains(L"Run 1 ended."));
  EXPECT_FALSE(plxtest::TestLog().Contains(L"Analyzing file: " + c));
  EXPECT_EQ(std::wstring(info->GetNameExternal()), b);
  std::shared_ptr<plx::ILayer_INT32> dataset;
  model_->GetDataset(dataset);
  EXPECT_FALSE(dataset);
  EXPECT_EQ(engine.GetProgressReporter()->GetState(), plx::PROGRESS_FINISHED);
  // The first raster analysed, the second ended by the exception, the third
  // never reached.
  EXPECT_EQ(Counts(engine.GetOutcome()), GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, EngineThrows,
    ::testing::Values(
        ThrowCase{"interruption", [] { throw user_interruption(); }, {4, L"Model execution cancelled by user."},
                  {3, 1, 0, 2, 0, 0}},
        ThrowCase{"plx_exception", [] { throw plx_exception(L"Model error: ", L"no table"); },
                  {2, L"[Model error: no table]. Model execution halted."}, {3, 1, 1, 0, 0, 1}},
        // Any other system error is no shortage of memory.
        ThrowCase{"system_error",
                  [] { throw std::system_error(std::make_error_code(std::errc::permission_denied), "open"); },
                  {2, L"Unexpected error encountered: [open: Permission denied]. Model execution halted."},
                  {3, 1, 1, 0, 0, 1}},
        ThrowCase{"std_exception", [] { throw std::runtime_error("disk \xe9"); },
                  {2, L"Unexpected error encountered: [disk \u00e9]. Model execution halted."}, {3, 1, 1, 0, 0, 1}},
        // A file system error names its path in UTF-8.
        ThrowCase{"std_exception_utf8", [] { throw std::runtime_error("/maps/caf\xc3\xa9.tif: denied"); },
                  {2, L"Unexpected error encountered: [/maps/caf\u00e9.tif: denied]. Model execution halted."},
                  {3, 1, 1, 0, 0, 1}},
        ThrowCase{"other", [] { throw 42; }, {2, L"Unknown error encountered. Model execution halted."},
                  {3, 1, 1, 0, 0, 1}}),
    [](const ::testing::TestParamInfo<ThrowCase>& info) { return std::string(info.param.label); });

// A dataset whose analysis runs out of memory (a failed allocation, the
// run's memory budget used up, a worker thread that cannot start) is left
// out with the memory message: what it held is given back as the exception
// leaves it, so the run goes on with the next raster and keeps every set.
TEST_F(EngineFixture, ADatasetThatRunsOutOfMemoryIsLeftOutAndTheRunGoesOn) {
  const std::wstring kFigures =
      L"Memory the run may still take: 4k; the analysis of the dataset asked for 1024k more.";
  const struct {
    std::function<void()> thrower;
    bool figures;  // the budget's figures logged: what the run could still take, what was asked
  } cases[] = {
      {[] { throw std::bad_alloc(); }, false},
      {[] { throw plx::run_memory_exhausted(1 << 20, 4096); }, true},
      // oneTBB's report of a worker thread whose stack found no room.
      {[] { throw std::runtime_error("pthread_create has failed: Resource temporarily unavailable"); }, false},
      // The standard library's report of a std::thread it could not start.
      {[] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); }, false},
  };
  EnablePatchLevel();
  AddGrid("a.asc", kGrid, 3, 3);
  const std::wstring b = AddGrid("b.asc", kGrid, 3, 3);
  const std::wstring c = AddGrid("c.asc", kGrid, 3, 3);
  for (const auto& k : cases) {
    plxtest::TestLog().Clear();
    ScriptedEngine engine(model_, &counter_, [&](ScriptedEngine& e, std::shared_ptr<plx::ILayer_INT32> layer) {
      if (e.calls == 2) k.thrower();
      e.AddSet(layer);
      return plx::STATUS_OK;
    });
    EXPECT_EQ(engine.Run().size(), 2u);
    EXPECT_EQ(engine.calls, 3);
    EXPECT_EQ(plxtest::TestLog().Texts(plx::LOG_ERROR),
              std::vector<std::wstring>{
                  L"Patchlens cannot allocate memory for analysis. The dataset is left out; the run goes on."});
    EXPECT_EQ(plxtest::TestLog().Contains(kFigures), k.figures);
    EXPECT_TRUE(plxtest::TestLog().Contains(L"Analysis failed for file: " + b));
    EXPECT_FALSE(plxtest::TestLog().Contains(L"Analysis failed for file: " + c));
    EXPECT_TRUE(plxtest::TestLog().Contains(L"Run " + std::to_wstring(counter_) + L" ended."));
    EXPECT_EQ(Counts(engine.GetOutcome()), (std::vector<int>{3, 2, 0, 0, 1, 0}));
  }
}

// A stop requested while the first raster is analysed, after its last
// progress call. With a second raster the stop surfaces between the entries
// and the second counts as cancelled; with none left (the last raster done,
// while its last samples end or its ID grid is written) it is seen as the
// run finishes. Either way the run ends stopped, never completed.
TEST_F(EngineFixture, StopRequestedDuringAnEntrySkipsTheRest) {
  EnablePatchLevel();
  const struct {
    int rasters;
    std::vector<int> counts;
    std::wstring endLine;
  } cases[] = {
      {2, {2, 1, 0, 1, 0, 0}, L"Run ended in  1.00s: 1 of 2 rasters analysed; 1 cancelled."},
      {1, {1, 1, 0, 0, 0, 0}, L"Run ended in  1.00s: 1 of 1 rasters analysed, then stopped by the user."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rasters);
    model_->GetBatch()->Clear();
    plxtest::TestLog().Clear();
    const std::wstring a = AddGrid("a.asc", kGrid, 3, 3);
    if (c.rasters == 2) AddGrid("b.asc", kGrid, 3, 3);
    ScriptedEngine engine(model_, &counter_, [](ScriptedEngine& e, std::shared_ptr<plx::ILayer_INT32> layer) {
      e.AddSet(layer);
      // As the run dialog does; the next progress call of the loop throws.
      e.GetProgressReporter()->SetState(plx::PROGRESS_CANCEL_REQUESTED);
      return plx::STATUS_OK;
    });
    const auto sets = engine.Run();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]->GetName(), a);
    EXPECT_EQ(engine.calls, 1);
    EXPECT_EQ(plxtest::TestLog().Texts(4),
              (std::vector<std::wstring>{L"Starting run " + std::to_wstring(engine.GetRunId()) + L".",
                                         L"Analyzing file: " + a, L"Model execution cancelled by user."}));
    EXPECT_EQ(engine.GetProgressReporter()->GetState(), plx::PROGRESS_FINISHED);
    const plx::RunOutcome outcome = engine.GetOutcome();
    EXPECT_EQ(Counts(outcome), c.counts);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(plx::RunEndMessage(outcome, L" 1.00s"), c.endLine);
  }
}

// The sets of a run go to the caller alone: an engine kept after its run
// (the document keeps the last one) holds none of them, so a set the caller
// drops goes, with the temporary patch-ID grid it keeps.
TEST_F(EngineFixture, AnEngineKeepsNoSetOfItsRun) {
  EnablePatchLevel();
  AddGrid("a.asc", kGrid, 3, 3);
  AddGrid("b.asc", kGrid, 3, 3);
  ScriptedEngine engine(model_, &counter_, [](ScriptedEngine& e, std::shared_ptr<plx::ILayer_INT32> layer) {
    e.AddSet(layer);
    return plx::STATUS_OK;
  });
  auto sets = engine.Run();
  ASSERT_EQ(sets.size(), 2u);
  std::vector<std::weak_ptr<plx::IResultsetSTD>> held(sets.begin(), sets.end());
  sets.clear();
  for (const auto& set : held) EXPECT_TRUE(set.expired());
}

TEST_F(EngineFixture, LevelNeedsItsOptionAndASelectedMetric) {
  ScriptedEngine engine(model_, &counter_, nullptr);
  model_->SetMetricSelected(plx::metric::pAREA_CSD, false);
  // Nothing selected, nothing switched on.
  EXPECT_FALSE(engine.IsPatchLevel());
  model_->SetOption(plx::option::DO_NSTD_PATCH_LEVEL_STATS, true);
  EXPECT_FALSE(engine.IsPatchLevel());  // option on, no patch metric
  auto metrics = model_->GetCurrentScenario();
  ASSERT_TRUE(metrics);
  const std::int32_t pArea = plx::metric::pAREA;
  ASSERT_EQ(model_->SetMetricSelected(pArea, true), plx::STATUS_OK);
  EXPECT_TRUE(engine.IsPatchLevel());
  EXPECT_FALSE(engine.IsClassLevel());  // a patch metric does not switch the class level
  model_->SetOption(plx::option::DO_NSTD_PATCH_LEVEL_STATS, false);
  EXPECT_FALSE(engine.IsPatchLevel());  // metric, option off
}

namespace {

// An engine over a batch of one grid that makes one set once `gate` is
// released (at once without one).
class RunnerFixture : public EngineFixture {
 protected:
  std::shared_ptr<ScriptedEngine> OneSetEngine(std::shared_future<void> gate = {}) {
    EnablePatchLevel();
    AddGrid("a.asc", kGrid, 3, 3);
    return std::make_shared<ScriptedEngine>(
        model_, &counter_, [gate](ScriptedEngine& e, std::shared_ptr<plx::ILayer_INT32> layer) {
          if (gate.valid()) gate.wait();
          e.AddSet(layer);
          return plx::STATUS_OK;
        });
  }
};

}  // namespace

TEST_F(RunnerFixture, RunnerHandsTheSetsToTheCallersVector) {
  wxInitializer init;
  ASSERT_TRUE(init.IsOk());
  auto engine = OneSetEngine();
  std::vector<std::shared_ptr<plx::IResultsetSTD>> destination{plx::MakeResultsetSTD(9, L"old", 8)};
  plx::CEngineRunner runner(engine, &destination);
  ASSERT_EQ(runner.Create(), wxTHREAD_NO_ERROR);
  ASSERT_EQ(runner.Run(), wxTHREAD_NO_ERROR);
  EXPECT_EQ(runner.Wait(), static_cast<wxThread::ExitCode>(0));
  ASSERT_EQ(destination.size(), 1u);  // replaced, not appended
  EXPECT_EQ(destination[0]->GetRunId(), 1);
  EXPECT_EQ(engine->GetProgressReporter()->GetState(), plx::PROGRESS_FINISHED);
}

// A runner that goes while its thread still works waits for it: the thread
// never writes into a vector, or runs an engine, that is gone. Join is
// harmless before Start and after an earlier Join.
TEST_F(RunnerFixture, RunnerWaitsForItsThreadBeforeItGoes) {
  wxInitializer init;
  ASSERT_TRUE(init.IsOk());
  // Held until the runner is going, so it goes while its thread still works.
  std::promise<void> release;
  auto engine = OneSetEngine(release.get_future().share());
  std::vector<std::shared_ptr<plx::IResultsetSTD>> destination;
  {
    plx::CEngineRunner idle(engine, &destination);
    idle.Join();
    EXPECT_FALSE(idle.WasStarted());
  }
  {
    plx::CEngineRunner runner(engine, &destination);
    ASSERT_TRUE(runner.Start());
    EXPECT_TRUE(runner.WasStarted());
    EXPECT_TRUE(destination.empty());
    release.set_value();
  }
  ASSERT_EQ(destination.size(), 1u);
  EXPECT_EQ(engine->GetProgressReporter()->GetState(), plx::PROGRESS_FINISHED);

  plx::CEngineRunner again(engine, &destination);
  ASSERT_TRUE(again.Start());
  again.Join();
  again.Join();
  EXPECT_FALSE(again.IsAlive());
}

namespace {

// An engine whose Run itself fails, as copying the result vector could.
class FailingRunEngine : public plx::IPLX_Engine {
 public:
  bool IsCellLevel() override { return false; }
  bool IsPatchLevel() override { return false; }
  bool IsClassLevel() override { return false; }
  bool IsLandscapeLevel() override { return false; }
  std::shared_ptr<plx::IProgressReporter> GetProgressReporter() override { return nullptr; }
  std::vector<std::shared_ptr<plx::IResultsetSTD>> Run() override {
    throw std::runtime_error("copy failed: caf\xc3\xa9");
  }
  plx::RunOutcome GetOutcome() override { return {}; }
};

}  // namespace

// What escapes the engine's own handlers is logged once by the thread, with the
// last checkpoints of the raster code; the caller's vector keeps its contents
// and the thread still ends normally.
TEST_F(EngineFixture, RunnerLogsWhatEscapesTheRunAndKeepsTheCallersVector) {
  wxInitializer init;
  ASSERT_TRUE(init.IsOk());
  plx::PushCheckPoint(4242);
  const auto old = plx::MakeResultsetSTD(9, L"old", 8);
  std::vector<std::shared_ptr<plx::IResultsetSTD>> destination{old};
  plx::CEngineRunner runner(std::make_shared<FailingRunEngine>(), &destination);
  ASSERT_EQ(runner.Create(), wxTHREAD_NO_ERROR);
  ASSERT_EQ(runner.Run(), wxTHREAD_NO_ERROR);
  EXPECT_EQ(runner.Wait(), static_cast<wxThread::ExitCode>(0));
  ASSERT_EQ(destination.size(), 1u);
  EXPECT_EQ(destination[0], old);
  const auto records = plxtest::TestLog().Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].level, 2u);
  const std::wstring& text = records[0].text;
  // The message runs straight into the history, newest checkpoint last.
  // A UTF-8 path in the message reads as itself.
  EXPECT_EQ(text.rfind(L"copy failed: caf\u00e9CPH: ", 0), 0u) << text;
  const std::wstring newest = L"[4242]\n";
  ASSERT_GE(text.size(), newest.size());
  EXPECT_EQ(text.substr(text.size() - newest.size()), newest) << text;
}

// ------------------------------------------------------- whole-landscape engine

TEST(EngineNSTDPaths, PatchIdPathPutsTheRuleBeforeTheExtension) {
  struct Case {
    const wchar_t* source;
    int rule;
    const wchar_t* expected;
  } cases[] = {
      {L"D:\\maps\\forest.tif", 8, L"D:\\maps\\forest_id8.tif"},
      {L"D:\\maps\\forest", 8, L"D:\\maps\\forest_id8"},
      {L"/in/map.asc", 4, L"/in/map_id4.asc"},
      {L"/in/a.b.tif", 8, L"/in/a.b_id8.tif"},
      {L"/in.dir/map", 4, L"/in.dir/map_id4"},  // a dot of the folder is no extension
      {L"C:map.x", 4, L"C:map_id4.x"},
      {L"/in/..", 8, L"/in/.._id8"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(plx::CEngine_NSTD::MakePatchIdPath(c.source, c.rule), c.expected) << c.source;
}

class EngineNSTD : public EngineFixture {
 protected:
  void Select(std::initializer_list<std::int32_t> ids) {
    for (auto id : ids) ASSERT_EQ(model_->SetMetricSelected(id, true), plx::STATUS_OK);
  }
  // Lists "board.raw", a raw 8-bit 16 x 16 checkerboard: 256 single-cell
  // patches under rule 4, more ids than an 8-bit cell holds.
  fs::path AddRaw8Checkerboard() {
    std::string board;
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c) board.push_back(static_cast<char>((r + c) % 2 + 1));
    const fs::path raw = dir_.path() / "board.raw";
    WriteBytes(raw, board);
    std::wstringstream line;
    line << raw.wstring() << L", 10.0000, 999, 16, 16, 1, 99, IDF_8BIT";
    EXPECT_EQ(model_->GetBatch()->AddLine(line.str(), true), plx::STATUS_OK);
    return raw;
  }
};

TEST_F(EngineNSTD, WritesPatchIdFileAndTemporaryGridOwnedByTheSet) {
  model_->SetNumeric(plx::numeric::NEIGHBORHOOD_RULE, 4);
  model_->SetOption(plx::option::GENERATE_PATCH_ID_FILE, true);
  model_->SetOption(plx::option::DO_NSTD_PATCH_LEVEL_STATS, true);
  Select({plx::metric::pAREA});
  // Class 2 is one patch under rule 8 but two under rule 4.
  const std::wstring input = AddGrid("map.asc", "1 2 1\n2 1 1\n3 3 3\n", 3, 3);
  const fs::path pid = dir_.path() / "map_id4.asc";
  fs::path temp;
  {
    plx::CEngine_NSTD engine(model_, &counter_);
    auto sets = engine.Run();
    temp = LoggedRunFolder() / "~pid_tmp1v.asc";
    ASSERT_EQ(sets.size(), 1u);
    // Ids in scan order, row by row; the 1 at (0,0) is alone under rule 4.
    EXPECT_EQ(ReadBytes(pid), "1 2 3 \n4 3 3 \n5 5 5 \n");
    EXPECT_TRUE(plxtest::TestLog().Contains(L"Patch ID file saved as: " + pid.wstring()));
    EXPECT_TRUE(plxtest::TestLog().Contains(L"temp pid file saved as: " + temp.wstring()));
    EXPECT_EQ(ReadBytes(temp), ReadBytes(pid));
    ASSERT_TRUE(sets[0]->GetPatchIdInfo());
    EXPECT_EQ(std::wstring(sets[0]->GetPatchIdInfo()->GetNameExternal()), temp.wstring());
    EXPECT_EQ(sets[0]->GetNeighbourRule(), 4);
    EXPECT_EQ(sets[0]->GetName(), input);
    ASSERT_TRUE(sets[0]->GetAdjacency());
    EXPECT_EQ(sets[0]->GetAdjacency()->GetId(), 1);
    // Scopes are census codes: class values get 3, 4, 5 in the order first
    // met, so class 1 is scope 3 and class 2 scope 4.
    // Patch 4 is the single cell of class 2 at (1,0): 10 m x 10 m = 0.01 ha.
    EXPECT_EQ(sets[0]->FormatValue(4, 4, plx::metric::pAREA), L"      0.0100");
    // Patch 3: the three cells of class 1 joined through sides (0,2),(1,2),(1,1).
    EXPECT_EQ(sets[0]->FormatValue(3, 3, plx::metric::pAREA), L"      0.0300");
    EXPECT_TRUE(sets[0]->HasLevel(2));
    EXPECT_FALSE(sets[0]->HasLevel(3));
    EXPECT_FALSE(sets[0]->HasLevel(4));
  }
  // The temporary grid goes with the last holder of the set, and the run's
  // folder with it; the user's grid stays.
  EXPECT_FALSE(fs::exists(temp));
  EXPECT_TRUE(fs::is_empty(dir_.path() / "tmp"));
  EXPECT_TRUE(fs::exists(pid));
}

// Rules 5 to 7 pass the parameter's range but are no neighbour rule: the run
// halts on the first raster with the rule named, writing no grid.
TEST_F(EngineNSTD, NeighbourRuleOtherThanFourOrEightHaltsTheRunWithNothingWritten) {
  ASSERT_EQ(model_->SetNumeric(plx::numeric::NEIGHBORHOOD_RULE, 6), plx::STATUS_OK);
  model_->SetOption(plx::option::GENERATE_PATCH_ID_FILE, true);
  model_->SetOption(plx::option::DO_NSTD_PATCH_LEVEL_STATS, true);
  Select({plx::metric::pAREA});
  AddGrid("map.asc", "1 2 1\n2 1 1\n3 3 3\n", 3, 3);
  AddGrid("second.asc", "1 1 1\n2 2 2\n3 3 3\n", 3, 3);
  plx::CEngine_NSTD engine(model_, &counter_);
  EXPECT_TRUE(engine.Run().empty());
  EXPECT_TRUE(plxtest::TestLog().Contains(
      L"[Bad parameter: the neighbour rule (NEIGHBORHOOD_RULE) is 6; it must be 4 or 8.]. Model execution halted."));
  EXPECT_EQ(Counts(engine.GetOutcome()), (std::vector<int>{2, 0, 1, 0, 0, 1}));
  EXPECT_FALSE(fs::exists(dir_.path() / "map_id6.asc"));
  EXPECT_EQ(TempFiles(), std::vector<fs::path>{});
}

TEST_F(EngineNSTD, WithoutPatchIdOptionOnlyTheTemporaryGridIsWritten) {
  model_->SetOption(plx::option::DO_NSTD_PATCH_LEVEL_STATS, true);
  Select({plx::metric::pAREA});
  AddGrid("map.asc", kGrid, 3, 3);
  plx::CEngine_NSTD engine(model_, &counter_);
  auto sets = engine.Run();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_FALSE(fs::exists(dir_.path() / "map_id8.asc"));
  for (const auto& t : plxtest::TestLog().Texts()) EXPECT_EQ(t.find(L"Patch ID file"), std::wstring::npos) << t;
  ASSERT_TRUE(sets[0]->GetPatchIdInfo());
  EXPECT_TRUE(fs::exists(fs::path(sets[0]->GetPatchIdInfo()->GetNameExternal())));
  EXPECT_EQ(sets[0]->GetNeighbourRule(), 8);
  // Rule 8: the 1s form one patch, the 2s another, the 3s a third.
  EXPECT_EQ(ReadBytes(sets[0]->GetPatchIdInfo()->GetNameExternal()), "1 1 2 \n1 2 2 \n3 3 2 \n");
}

TEST_F(EngineNSTD, DatasetWithoutLandscapeYieldsNoSetAndLeavesNoTemporaryFile) {
  model_->SetOption(plx::option::GENERATE_PATCH_ID_FILE, true);
  model_->SetOption(plx::option::DO_NSTD_PATCH_LEVEL_STATS, true);
  Select({plx::metric::pAREA});
  // A raster of background and nodata only has no enabled class, which the
  // model's preparation refuses; a class that lies wholly outside the
  // landscape (negative values) passes it and still leaves no landscape.
  const std::wstring empty = AddGrid("empty.asc", "-1 -1\n9999 -1\n", 2, 2);
  const std::wstring good = AddGrid("good.asc", kGrid, 3, 3);
  plx::CEngine_NSTD engine(model_, &counter_);
  auto sets = engine.Run();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0]->GetName(), good);
  EXPECT_EQ(plxtest::TestLog().Texts(2),
            (std::vector<std::wstring>{L"This dataset does not contain a landscape, please review the file content."}));
  EXPECT_TRUE(plxtest::TestLog().Contains(L"Analysis failed for file: " + empty));
  // The user's patch-ID file is still written (no ids in it); the temporary
  // grid of the dropped set is gone, only the good raster's remains.
  EXPECT_TRUE(fs::exists(dir_.path() / "empty_id8.asc"));
  const auto temps = TempFiles();
  ASSERT_EQ(temps.size(), 1u);
  EXPECT_EQ(temps[0].wstring(), std::wstring(sets[0]->GetPatchIdInfo()->GetNameExternal()));
}

TEST_F(EngineNSTD, AllLevelsOffStillMakesTheSetWithAdjacencyAndGrid) {
  // Only the cell level is on (the preparation needs one level); this engine
  // does not analyse cells, so no level is written.
  model_->SetOption(plx::option::DO_NSTD_CELL_LEVEL_STATS, true);
  Select({plx::metric::xTRAVERSABILITY});
  AddGrid("map.asc", kGrid, 3, 3);
  plx::CEngine_NSTD engine(model_, &counter_);
  EXPECT_TRUE(engine.IsCellLevel());
  EXPECT_FALSE(engine.IsPatchLevel() || engine.IsClassLevel() || engine.IsLandscapeLevel());
  auto sets = engine.Run();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_TRUE(sets[0]->GetAdjacency());
  EXPECT_TRUE(sets[0]->GetPatchIdInfo());
  for (int level = 1; level <= 4; ++level) EXPECT_FALSE(sets[0]->HasLevel(level)) << level;
}

namespace {

// The real reporter, which while the scanner reports its first row of the
// raster named `target` requests a stop as the run dialog would, so the stop
// arrives in the middle of that raster's scan.
class StopInScanReporter : public plx::CProgressReporter {
 public:
  explicit StopInScanReporter(std::wstring target) : target_(std::move(target)) {}
  bool SetPos(std::int32_t p) override {
    if (GetSubText() == target_ && GetText() == L"Scanning landscape for patches." && p > 1) {
      SetState(plx::PROGRESS_CANCEL_REQUESTED);
      stopRow = p;
    }
    return CProgressReporter::SetPos(p);
  }
  int stopRow = 0;

 private:
  std::wstring target_;
};

class StoppableNSTD : public plx::CEngine_NSTD {
 public:
  StoppableNSTD(std::shared_ptr<plx::IModel_CAT> m, std::int32_t* counter, std::shared_ptr<StopInScanReporter> r)
      : CEngine_NSTD(std::move(m), counter) {
    progress = std::move(r);
  }
};

}  // namespace

TEST_F(EngineNSTD, StopDuringTheScanOfTheSecondRasterReturnsTheFirstRastersSet) {
  EnablePatchLevel();
  std::string rows;
  for (int r = 0; r < 20; ++r) rows += r % 2 ? "1 2 1 2 1\n" : "2 2 1 1 3\n";
  const std::wstring first = AddGrid("first.asc", rows, 20, 5);
  const std::wstring second = AddGrid("second.asc", rows, 20, 5);
  const std::wstring third = AddGrid("third.asc", rows, 20, 5);
  auto reporter = std::make_shared<StopInScanReporter>(second);
  StoppableNSTD engine(model_, &counter_, reporter);
  const auto sets = engine.Run();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0]->GetName(), first);
  EXPECT_GT(reporter->stopRow, 1);  // the scan had begun
  const auto temp = (LoggedRunFolder() / "~pid_tmp1v.asc").wstring();
  EXPECT_EQ(plxtest::TestLog().Texts(4),
            (std::vector<std::wstring>{L"Starting run 1.", L"Analyzing file: " + first, L"temp pid file saved as: " + temp,
                                       L"Analyzing file: " + second, L"Model execution cancelled by user."}));
  EXPECT_TRUE(plxtest::TestLog().Texts(2).empty());
  EXPECT_EQ(engine.GetProgressReporter()->GetState(), plx::PROGRESS_FINISHED);
  // Only the first raster's temporary grid exists, held by its set.
  ASSERT_EQ(TempFiles().size(), 1u);
  EXPECT_EQ(TempFiles()[0].wstring(), temp);
  std::shared_ptr<plx::ILayer_INT32> dataset;
  model_->GetDataset(dataset);
  EXPECT_FALSE(dataset);
}

// A patch-ID grid that cannot be written (no room left: a file-size limit
// stands in for a full disk) is logged as not saved and counted, the set has
// no patch-ID grid, no broken temporary file stays, and the run goes on with
// the next raster, whose small grids fit.
TEST_F(EngineNSTD, APatchIdGridThatCannotBeWrittenDoesNotStopTheRun) {
  model_->SetNumeric(plx::numeric::NEIGHBORHOOD_RULE, 4);
  model_->SetOption(plx::option::GENERATE_PATCH_ID_FILE, true);
  EnablePatchLevel();
  const fs::path raw = AddRaw8Checkerboard();
  const std::wstring good = AddGrid("good.asc", kGrid, 3, 3);

  plx::CEngine_NSTD engine(model_, &counter_);
  std::vector<std::shared_ptr<plx::IResultsetSTD>> sets;
  {
    plxtest::FileSizeLimit limit(480);  // the board's grids take 512 bytes each, a save's record less
    ASSERT_TRUE(limit.active());
    sets = engine.Run();
  }
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0]->GetName(), raw.wstring());
  EXPECT_FALSE(sets[0]->GetPatchIdInfo());
  // The last patch, at (15,15), is of class 1 (census code 3) and still measured.
  EXPECT_EQ(sets[0]->FormatValue(3, 256, plx::metric::pAREA), L"      0.0100");
  EXPECT_TRUE(sets[1]->GetPatchIdInfo());
  const auto temp = (LoggedRunFolder() / "~pid_tmp1v.raw").wstring();
  EXPECT_TRUE(plxtest::TestLog().Contains(L"Failed to save Patch ID file as: " + (dir_.path() / "board_id4.raw").wstring()));
  EXPECT_TRUE(plxtest::TestLog().Contains(L"Failed to write temp pid file as: " + temp));
  EXPECT_TRUE(plxtest::TestLog().Contains(L"Run 1 ended."));
  // Both rasters were analysed; the grid asked for and not written is
  // counted for the run's end line, and so is the temporary one, without
  // which the set shows no patch map and saves no `.pid` grid.
  EXPECT_EQ(engine.GetOutcome().analysed, 2);
  EXPECT_EQ(engine.GetOutcome().gridsNotWritten[plx::RunOutcome::kPatchIdGrid], 1);
  EXPECT_EQ(engine.GetOutcome().gridsNotWritten[plx::RunOutcome::kResultsPatchIdGrid], 1);
  EXPECT_FALSE(fs::exists(temp));
  EXPECT_FALSE(fs::exists(dir_.path() / "board_id4.raw"));
  ASSERT_EQ(TempFiles().size(), 1u);  // the good raster's grid only
}

// A raw 8-bit map with more patches than a signed byte holds: its patch-ID
// grids are written as raw 16-bit grids, and the log says so once. The grid
// beside the map, the one the results view reads through the set's
// description and the copy a save puts in "<base>.pid" all hold the patch
// numbers: under rule 4 every cell of the checkerboard is a patch of its own,
// numbered in scan order, so cell (r, c) holds 16 r + c + 1.
TEST_F(EngineNSTD, ARaw8BitMapsPatchIdGridIsWrittenWideEnoughAndReadsBack) {
  model_->SetNumeric(plx::numeric::NEIGHBORHOOD_RULE, 4);
  model_->SetOption(plx::option::GENERATE_PATCH_ID_FILE, true);
  EnablePatchLevel();
  const fs::path raw = AddRaw8Checkerboard();
  std::vector<std::int32_t> numbers(256);
  for (int i = 0; i < 256; ++i) numbers[static_cast<std::size_t>(i)] = i + 1;
  const auto decode16 = [](const std::string& bytes) {
    std::vector<std::int32_t> values;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
      values.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(
          static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8))));
    return values;
  };

  auto store = plx::CreateResultStore();
  {
    plx::CEngine_NSTD engine(model_, &counter_);
    store->AddAll(engine.Run());
    EXPECT_TRUE(engine.GetOutcome().AllWritten());
  }
  const std::wstring widened = L"The patch ID grid of " + raw.wstring() +
                               L" holds values from 1 to 256, more than a raw 8-bit grid holds: it is written as a "
                               L"raw 16-bit grid.";
  EXPECT_EQ(plxtest::TestLog().Texts(plx::LOG_WARNING), std::vector<std::wstring>{widened});
  const fs::path beside = dir_.path() / "board_id4.raw";
  EXPECT_EQ(fs::file_size(beside), 512u);
  EXPECT_EQ(decode16(ReadBytes(beside)), numbers);

  ASSERT_EQ(store->GetByRun(1).size(), 1u);
  plx::PatchIdGrid grid;
  ASSERT_TRUE(plx::LoadPatchIdGrid(*store->GetByRun(1)[0], grid));
  EXPECT_EQ(grid.rows, 16);
  EXPECT_EQ(grid.cols, 16);
  EXPECT_EQ(grid.ids, numbers);

  plx::CPathMaker maker(dir_.path().wstring(), L"run");
  maker.AddItem(store->GetByRun(1)[0].get());
  ASSERT_TRUE(store->ExportPatchIdFiles(maker));
  EXPECT_EQ(ReadBytes(dir_.path() / "run.pid" / "board_pid4.raw"), ReadBytes(beside));
}

// A raster whose class map, patch-ID grid and twice one grid in reserve do
// not fit in the memory the run may have (the room below a control group's
// limit here, the machine having plenty) is refused before it is loaded,
// with the figures, and the rasters that fit are analysed. With just that
// room it is loaded, and its analysis stops once its records do not fit.
TEST_F(EngineNSTD, ARasterThatDoesNotFitTheGroupsLimitIsRefusedBeforeItIsLoaded) {
  model_->SetOption(plx::option::GENERATE_PATCH_ID_FILE, true);
  EnablePatchLevel();
  std::string map;
  for (int r = 0; r < 60; ++r) {
    for (int c = 0; c < 80; ++c) map += (c % 7 == 0 ? "2 " : "1 ");
    map += "\n";
  }
  const std::wstring big = AddGrid("big.asc", map, 60, 80);
  const std::wstring small = AddGrid("small.asc", kGrid, 3, 3);
  // Four grids of (60 + 2) x (80 + 2) cells of 4 bytes.
  const std::uint64_t need = 4 * 62 * 82 * 4;
  for (const std::uint64_t room : {need - 1, need}) {
    SCOPED_TRACE(room);
    plxtest::TestLog().Clear();
    plxtest::CgroupTree tree("0::/job\n");
    tree.Group("sys/fs/cgroup/job", {{"memory.max", "1048576\n"}, {"memory.current", std::to_string(1048576 - room)}});
    const plxtest::MemoryLimits limits(8ull << 30, 16ull << 30, tree.Root());
    plx::CEngine_NSTD engine(model_, &counter_);
    const auto sets = engine.Run();
    if (room < need) {
      ASSERT_EQ(sets.size(), 1u);
      EXPECT_EQ(sets[0]->GetName(), small);
      // Left out for memory as one whose analysis runs out of it: one
      // message, one count.
      EXPECT_EQ(Counts(engine.GetOutcome()), (std::vector<int>{2, 1, 0, 0, 1, 0}));
      const std::vector<std::wstring> texts = plxtest::TestLog().Texts();
      const auto refused = std::find(texts.begin(), texts.end(), L"Analyzing file: " + big);
      ASSERT_GE(std::distance(refused, texts.end()), 5);
      EXPECT_EQ(std::vector<std::wstring>(refused, refused + 5),
                (std::vector<std::wstring>{
                    L"Analyzing file: " + big,
                    L"Physical memory: 1024k, available: " + std::to_wstring(room / 1024) + L"k",
                    L"Memory the analysis of the dataset needs: at least 80k",
                    L"Patchlens cannot allocate memory for analysis. The dataset is left out; the run goes on.",
                    L"Analysis failed for file: " + big}));
      EXPECT_FALSE(fs::exists(dir_.path() / "big_id8.asc"));
    } else {
      // Loaded, but its patch records do not fit beside its grids in what is
      // left of the room: it is left out with the memory message, and the
      // small raster is analysed.
      ASSERT_EQ(sets.size(), 1u);
      EXPECT_EQ(sets[0]->GetName(), small);
      EXPECT_EQ(Counts(engine.GetOutcome()), (std::vector<int>{2, 1, 0, 0, 1, 0}));
      EXPECT_TRUE(plxtest::TestLog().Contains(
          L"Patchlens cannot allocate memory for analysis. The dataset is left out; the run goes on."));
      EXPECT_FALSE(plxtest::TestLog().Contains(L"Cannot allocate memory for the input dataset."));
      EXPECT_FALSE(fs::exists(dir_.path() / "big_id8.asc"));
    }
  }
}

// A grid of another format under the first temporary number in the
// temporary folder itself (an earlier version's grid, claimed by its set)
// keeps its name and its bytes: the run's grid goes into the run's own
// folder, and when its save fails (no room: a file-size limit below the
// grid's 512 bytes), nothing of it stays, and the other grid stays whole.
TEST_F(EngineNSTD, AFailedTemporaryGridLeavesAGridOfAnotherFormatUnderItsName) {
  model_->SetNumeric(plx::numeric::NEIGHBORHOOD_RULE, 4);
  EnablePatchLevel();
  AddRaw8Checkerboard();
  const fs::path other = dir_.path() / "tmp" / "~pid_tmp1v.asc";
  WriteBytes(other, "1 2\n3 4\n");
  bool unusable = false;
  const auto held = plx::TempFileHold::Claim(dir_.path() / "tmp", "~pid_tmp1v", unusable);  // as its set holds it
  ASSERT_TRUE(held);
  ASSERT_TRUE(held->Note(other));

  plx::CEngine_NSTD engine(model_, &counter_);
  std::vector<std::shared_ptr<plx::IResultsetSTD>> sets;
  {
    plxtest::FileSizeLimit limit(256);
    ASSERT_TRUE(limit.active());
    sets = engine.Run();
  }
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_FALSE(sets[0]->GetPatchIdInfo());
  EXPECT_TRUE(plxtest::TestLog().Contains(L"Failed to write temp pid file as: " +
                                          (LoggedRunFolder() / "~pid_tmp1v.raw").wstring()));
  EXPECT_EQ(ReadBytes(other), "1 2\n3 4\n");
  EXPECT_EQ(TempFiles(), std::vector<fs::path>{other});
}

// Formats that keep a header file beside the data.
struct HeaderFormat {
  const char* name;       // the test's name
  const char* gdal;       // GDAL's short name of the format
  const char* ext;        // the data file's extension
  const char* companion;  // the header file's extension
  const wchar_t* format;  // the batch line's format id
};

void PrintTo(const HeaderFormat& f, std::ostream* os) { *os << f.name; }

class EngineNSTDHeaderFormat : public EngineNSTD, public ::testing::WithParamInterface<HeaderFormat> {
 protected:
  // Writes a 16-bit grid of 10 m cells through GDAL itself.
  void WriteGdalGrid(const fs::path& path, const std::vector<std::int16_t>& values, int rows, int cols) {
    GDALDriverH driver = GDALGetDriverByName(GetParam().gdal);
    ASSERT_TRUE(driver);
    GDALDatasetH ds = GDALCreate(driver, path.c_str(), cols, rows, 1, GDT_Int16, nullptr);
    ASSERT_TRUE(ds);
    double transform[6] = {500000.0, 10.0, 0.0, 4000000.0, 0.0, -10.0};
    GDALSetGeoTransform(ds, transform);
    std::vector<std::int16_t> copy = values;
    EXPECT_EQ(GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, 0, cols, rows, copy.data(), cols, rows, GDT_Int16,
                           0, 0),
              CE_None);
    GDALClose(ds);
  }
  // The first band of a grid as GDAL reads it; empty when GDAL cannot open it.
  static std::vector<int> ReadGdalGrid(const fs::path& path) {
    GDALDatasetH ds = GDALOpen(path.c_str(), GA_ReadOnly);
    if (!ds) return {};
    const int cols = GDALGetRasterXSize(ds), rows = GDALGetRasterYSize(ds);
    std::vector<int> values(static_cast<std::size_t>(rows) * cols);
    if (GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Read, 0, 0, cols, rows, values.data(), cols, rows, GDT_Int32, 0,
                     0) != CE_None)
      values.clear();
    GDALClose(ds);
    return values;
  }
  // Lists "map<ext>", a 3 x 3 map in the format; under rule 4 its patch ids
  // in scan order are kHandIds: the 1 at (0,0) is alone, the 2s at (0,1) and
  // (1,0) touch only at a corner.
  void AddHandMap() {
    const fs::path input = dir_.path() / (std::string("map") + GetParam().ext);
    WriteGdalGrid(input, {1, 2, 1, 2, 1, 1, 3, 3, 3}, 3, 3);
    EXPECT_EQ(model_->GetBatch()->AddLine(input.wstring() + L", x, 999, x, x, 1, x, " + GetParam().format, true),
              plx::STATUS_OK);
  }
  const std::vector<int> kHandIds = {1, 2, 3, 4, 3, 3, 5, 5, 5};
  static std::vector<std::string> Names(const std::vector<fs::path>& paths) {
    std::vector<std::string> names;
    for (const auto& p : paths) names.push_back(p.filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The temporary patch-ID grid of a format with a header file is written with
// its header; saving the run copies both under the saved name, so the saved
// grid opens and holds the patch ids; and the last holder of the set removes
// every file of the temporary grid.
TEST_P(EngineNSTDHeaderFormat, SavedGridOpensAndTheTemporaryGridLeavesNoFileBehind) {
  const HeaderFormat& f = GetParam();
  model_->SetNumeric(plx::numeric::NEIGHBORHOOD_RULE, 4);
  EnablePatchLevel();
  AddHandMap();
  const std::vector<int>& ids = kHandIds;

  auto store = plx::CreateResultStore();
  {
    plx::CEngine_NSTD engine(model_, &counter_);
    store->AddAll(engine.Run());
  }
  ASSERT_EQ(store->GetByRun(1).size(), 1u);
  const std::string temp = std::string("~pid_tmp1v") + f.ext;
  const std::string tempHeader = std::string("~pid_tmp1v") + f.companion;
  std::vector<std::string> tempNames = Names(TempFiles());
  EXPECT_NE(std::find(tempNames.begin(), tempNames.end(), temp), tempNames.end());
  EXPECT_NE(std::find(tempNames.begin(), tempNames.end(), tempHeader), tempNames.end());
  EXPECT_EQ(ReadGdalGrid(LoggedRunFolder() / temp), ids);

  plx::CPathMaker maker(dir_.path().wstring(), L"run");
  maker.AddItem(store->GetByRun(1)[0].get());
  store->ExportPatchIdFiles(maker);
  EXPECT_TRUE(plxtest::TestLog().Texts(2).empty());
  const fs::path saved = dir_.path() / "run.pid" / (std::string("map_pid4") + f.ext);
  EXPECT_TRUE(fs::exists(dir_.path() / "run.pid" / (std::string("map_pid4") + f.companion)));
  EXPECT_EQ(ReadGdalGrid(saved), ids);
  // Every file of the saved grid carries the saved name.
  for (const auto& e : fs::directory_iterator(dir_.path() / "run.pid"))
    EXPECT_EQ(e.path().filename().string().rfind("map_pid4.", 0), 0u) << e.path();
  EXPECT_EQ(Names(TempFiles()), tempNames);  // the copy leaves the temporary grid as it was

  store->Clear();
  EXPECT_EQ(Names(TempFiles()), std::vector<std::string>{});
  EXPECT_EQ(ReadGdalGrid(saved), ids);
}

// A file an earlier version's run made under its claim in the temporary
// folder itself (the header of a grid of a run still open) is not this
// run's: the temporary grid goes into the run's own folder, and neither its
// save nor its removal touches the file. Once the run that made it under
// its claim is gone (killed outright), the next run removes it.
TEST_P(EngineNSTDHeaderFormat, AFileLeftUnderTheTemporaryNameIsTakenOnlyOnceItsClaimIsAbandoned) {
  const HeaderFormat& f = GetParam();
  model_->SetNumeric(plx::numeric::NEIGHBORHOOD_RULE, 4);
  EnablePatchLevel();
  AddHandMap();
  const fs::path tmp = dir_.path() / "tmp";
  const fs::path leftover = tmp / (std::string("~pid_tmp1v") + f.companion);
  WriteBytes(leftover, "left over\n");
  bool unusable = false;
  auto held = plx::TempFileHold::Claim(tmp, "~pid_tmp1v", unusable);
  ASSERT_TRUE(held);
  ASSERT_TRUE(held->Note(leftover));

  const auto runOnce = [this] {
    auto store = plx::CreateResultStore();
    plx::CEngine_NSTD engine(model_, &counter_);
    store->AddAll(engine.Run());
    return store;
  };
  auto store = runOnce();
  ASSERT_EQ(store->GetByRun(1).size(), 1u);
  const auto info = store->GetByRun(1)[0]->GetPatchIdInfo();
  ASSERT_TRUE(info);
  const fs::path temp = info->GetNameExternal();
  EXPECT_EQ(temp, plxtest::RunFolderIn(tmp) / (std::string("~pid_tmp1v") + f.ext));
  EXPECT_EQ(ReadGdalGrid(temp), kHandIds);
  EXPECT_EQ(ReadBytes(leftover), "left over\n");

  store->Clear();
  EXPECT_EQ(Names(TempFiles()), std::vector<std::string>{leftover.filename().string()});
  EXPECT_EQ(ReadBytes(leftover), "left over\n");

  // The run that made it, killed outright while it held its claim.
  held.reset();
  ASSERT_TRUE(plxtest::RunInChildKilledAt(plxtest::Step::kRename, 0, [&] {
                bool none = false;
                auto claim = plx::TempFileHold::Claim(tmp, "~pid_tmp1v", none);
                if (!claim || !claim->Note(leftover)) return 2;
                ::raise(SIGKILL);
                return 3;
              }).killed);
  store = runOnce();
  ASSERT_EQ(store->GetByRun(2).size(), 1u);
  EXPECT_EQ(fs::path(store->GetByRun(2)[0]->GetPatchIdInfo()->GetNameExternal()),
            plxtest::RunFolderIn(tmp) / (std::string("~pid_tmp1v") + f.ext));
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_TRUE(plxtest::TestLog().Contains(L"Removed " + leftover.wstring() + L", left by a run that was cut short."));
  store->Clear();
  EXPECT_EQ(Names(TempFiles()), std::vector<std::string>{});
  EXPECT_TRUE(fs::is_empty(tmp));
}

INSTANTIATE_TEST_SUITE_P(Formats, EngineNSTDHeaderFormat,
                         ::testing::Values(HeaderFormat{"EsriHeaderLabelled", "EHdr", ".bil", ".hdr", L"IDF_EHDR"},
                                           HeaderFormat{"Saga", "SAGA", ".sdat", ".sgrd", L"IDF_SagaGIS"}),
                         [](const ::testing::TestParamInfo<HeaderFormat>& info) { return info.param.name; });

// ------------------------------------------------------------------ builders

TEST(EngineBuilders, NstdBuilderAnswersOnlyItsTypeAndSharesTheCounter) {
  TEngineBuilder<plx::CEngine_NSTD> builder;
  auto model = plx::CreateModel(1);
  std::int32_t counter = 0;
  EXPECT_FALSE(builder.Build(3, model, &counter));
  EXPECT_FALSE(builder.Build(10, model, &counter));
  auto first = builder.Build(1, model, &counter);
  auto second = builder.Build(1, model, &counter);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_TRUE(dynamic_cast<plx::CEngine_NSTD*>(first.get()));
  first->Run();
  second->Run();
  EXPECT_EQ(counter, 2);  // one counter, two runs
  EXPECT_EQ(static_cast<plx::CEngine_BASE*>(second.get())->GetRunId(), 2);
}

TEST_F(EngineFixture, SessionFactoryGivesTheEngineOfTheModelsTypeOrNone) {
  EXPECT_TRUE(dynamic_cast<plx::CEngine_NSTD*>(session_->GetEngineFactory().CreateEngine().get()));
  ASSERT_EQ(model_->SetAnalysisType(2), plx::STATUS_OK);
  EXPECT_TRUE(dynamic_cast<plx::CEngine_XMWA*>(session_->GetEngineFactory().CreateEngine().get()));
  ASSERT_EQ(model_->SetAnalysisType(8), plx::STATUS_OK);
  auto unik = session_->GetEngineFactory().CreateEngine();
  EXPECT_TRUE(dynamic_cast<plx::CEngine_UNIK*>(unik.get()));
  EXPECT_FALSE(dynamic_cast<plx::CEngine_XMWK*>(unik.get()));
  ASSERT_EQ(model_->SetAnalysisType(9), plx::STATUS_OK);
  EXPECT_TRUE(dynamic_cast<plx::CEngine_XMWK*>(session_->GetEngineFactory().CreateEngine().get()));
  // The parameter's upper limit 10, and types beyond, get none.
  for (int type : {10, 11}) {
    ASSERT_EQ(model_->SetAnalysisType(type), plx::STATUS_OK) << type;
    EXPECT_FALSE(session_->GetEngineFactory().CreateEngine()) << type;
  }
}

// The analysis type each registered builder answers, probing 0 to 11; 0 for
// a builder that answers none, -1 for one that answers several.
static std::vector<int> AnsweredTypes(const plx::EngineBuilderList& builders) {
  auto model = plx::CreateModel(1);
  std::int32_t counter = 0;
  std::vector<int> types;
  for (const auto& builder : builders) {
    int answered = 0;
    for (int type = 0; type <= 11; ++type)
      if (builder->Build(type, model, &counter)) answered = answered == 0 ? type : -1;
    types.push_back(answered);
  }
  return types;
}

// Nine builders, NSTD, XMWA, XUPT, XUNI, PUPP, RWOV, RNOV, UNIK, XMWK: each
// answers exactly one analysis type (a builder answering none or several
// shows as 0 or -1), in type order.
TEST_F(EngineFixture, NineBuildersOneForEachTypeInTypeOrder) {
  EXPECT_EQ(AnsweredTypes(session_->GetEngineBuilders()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}
