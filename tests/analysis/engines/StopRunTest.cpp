// A stop requested while the whole-landscape engine works on the second of
// three rasters, in each of its phases (the scan, phases I, II and III, the
// metric writers), on one thread and on several: the phase ends at its next
// look at the reporter, before its work is done, and the run ends as a
// stopped run does. The first raster's set is kept, the second raster yields
// none and leaves no temporary file, the third is never read.

#include <gtest/gtest.h>

#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/engines/EngineTestFixture.h"
#include "analysis/engines/metrics/MetricTestSupport.h"
#include "analysis/engines/CEngine_NSTD.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "core/CProgressReporter.h"
#include "core/IProgressReporter.h"
#include "core/TextUtil.h"
#include "support/RecordingLog.h"
#include "support/ThreadsVariable.h"

namespace {

const wchar_t* const kScan = L"Scanning landscape for patches.";
const wchar_t* const kPhaseOne = L"Processing landscape: phase I (patch level analysis).";
const wchar_t* const kPhaseTwo = L"Processing landscape: phase II (class level analysis).";
const wchar_t* const kPhaseThree = L"Processing landscape: phase III (landscape level analysis).";

// The real reporter, which requests a stop as the run dialog would: right
// after a position of the watched phase on the watched raster that shows
// some of the phase's work done (or, for the metric writers, after the last
// position of phase III, when they are about to start). It notes every
// progress text set after the request.
class StopInPhase : public plx::CProgressReporter {
 public:
  StopInPhase(std::wstring raster, std::wstring phase, bool atEnd)
      : raster_(std::move(raster)), phase_(std::move(phase)), atEnd_(atEnd) {}

  bool SetRange(std::int32_t minimum, std::int32_t maximum) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      min_ = minimum;
      max_ = maximum;
    }
    return CProgressReporter::SetRange(minimum, maximum);
  }
  bool SetText(const wchar_t* text) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (requested_) textsAfterStop.emplace_back(text);
      text_ = text;
    }
    return CProgressReporter::SetText(text);
  }
  bool SetPos(std::int32_t position) override {
    const bool result = CProgressReporter::SetPos(position);
    std::lock_guard<std::mutex> lock(mutex_);
    const bool due = atEnd_ ? position == max_ : position >= min_ + 2;
    if (!requested_ && text_ == phase_ && due && GetSubText() == raster_) {
      requested_ = true;
      SetState(plx::PROGRESS_CANCEL_REQUESTED);
    }
    return result;
  }
  bool Requested() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requested_;
  }

  std::vector<std::wstring> textsAfterStop;

 private:
  std::mutex mutex_;
  const std::wstring raster_, phase_;
  const bool atEnd_;
  std::wstring text_;
  std::int32_t min_ = 0, max_ = 0;
  bool requested_ = false;
};

class ReportingNSTD : public plx::CEngine_NSTD {
 public:
  ReportingNSTD(std::shared_ptr<plx::IModel_CAT> m, std::int32_t* counter, std::shared_ptr<StopInPhase> r)
      : CEngine_NSTD(std::move(m), counter) {
    progress = std::move(r);
  }
};

struct StopCase {
  const char* name;
  const wchar_t* phase;
  bool atEnd;  // the metric writers: the stop comes as phase III ends
  const char* threads;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name << " on " << c.threads << " threads"; }

class StopInEachPhase : public plxtest::EngineFixture, public ::testing::WithParamInterface<StopCase> {
 protected:
  // A random clumpy map as a text grid: thousands of patches, so that every
  // phase reports its progress many times.
  std::wstring AddRandomGrid(const std::string& name, int rows, int cols, unsigned seed) {
    std::mt19937 rng(seed);
    const std::vector<int> values = plxtest::RandomMap(rng, rows, cols, 5, 0.05, 0.0);
    std::ostringstream text;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) text << values[static_cast<std::size_t>(r) * cols + c] << ' ';
      text << '\n';
    }
    return AddGrid(name, text.str(), rows, cols);
  }
};

TEST_P(StopInEachPhase, EndsThePhaseAndKeepsTheEarlierSet) {
  const StopCase& c = GetParam();
  plxtest::ThreadsVariable threads(c.threads);
  // Work in every phase: gyration, core areas, nearest neighbours and
  // proximity (phase I), joins (phase II), diversity (phase III), and metrics
  // of all three levels.
  for (int id : {plx::metric::pAREA, plx::metric::pGYRATE, plx::metric::cCORE_MN, plx::metric::cENN_MN,
                 plx::metric::cPROX_MN, plx::metric::cCONNECT, plx::metric::lSHDI})
    ASSERT_EQ(model_->SetMetricSelected(id, true), plx::STATUS_OK);
  for (int option : {plx::option::DO_NSTD_PATCH_LEVEL_STATS, plx::option::DO_NSTD_CLASS_LEVEL_STATS,
                     plx::option::DO_NSTD_LANDS_LEVEL_STATS, plx::option::pclEDGE_DEPTH_FIXED_USE})
    model_->SetOption(option, true);
  model_->SetNumeric(plx::numeric::pclEDGE_DEPTH_FIXED_VAL, 10);
  model_->SetNumeric(plx::numeric::pclSEARCH_RADIUS, 50);
  model_->SetNumeric(plx::numeric::clTHRESHOLD_DISTANCE, 30);
  const std::wstring first = AddRandomGrid("first.asc", 12, 10, 1);
  const std::wstring second = AddRandomGrid("second.asc", 220, 200, 2);
  const std::wstring third = AddRandomGrid("third.asc", 12, 10, 3);
  auto reporter = std::make_shared<StopInPhase>(second, c.phase, c.atEnd);
  ReportingNSTD engine(model_, &counter_, reporter);
  const auto sets = engine.Run();

  ASSERT_TRUE(reporter->Requested());
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0]->GetName(), first);
  // The phase ended before its work was done: no later phase began.
  EXPECT_TRUE(reporter->textsAfterStop.empty())
      << "set after the stop: " << NarrowString(reporter->textsAfterStop.empty() ? L"" : reporter->textsAfterStop[0]);
  const auto temp = (LoggedRunFolder() / "~pid_tmp1v.asc").wstring();
  std::vector<std::wstring> expected = {L"Starting run 1.", L"Analyzing file: " + first,
                                        L"temp pid file saved as: " + temp, L"Analyzing file: " + second};
  // Past the scan the second raster's temporary grid was written, and went
  // again with the set that was never finished.
  if (std::wstring(c.phase) != kScan)
    expected.push_back(L"temp pid file saved as: " + (LoggedRunFolder() / "~pid_tmp2v.asc").wstring());
  expected.push_back(L"Model execution cancelled by user.");
  EXPECT_EQ(plxtest::TestLog().Texts(4), expected);
  EXPECT_TRUE(plxtest::TestLog().Texts(2).empty());
  EXPECT_EQ(engine.GetProgressReporter()->GetState(), plx::PROGRESS_FINISHED);
  ASSERT_EQ(TempFiles().size(), 1u);
  EXPECT_EQ(TempFiles()[0].wstring(), temp);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, StopInEachPhase,
    ::testing::Values(StopCase{"Scan", kScan, false, "1"}, StopCase{"Scan", kScan, false, "3"},
                      StopCase{"PhaseOne", kPhaseOne, false, "1"}, StopCase{"PhaseOne", kPhaseOne, false, "3"},
                      StopCase{"PhaseTwo", kPhaseTwo, false, "1"}, StopCase{"PhaseTwo", kPhaseTwo, false, "3"},
                      StopCase{"PhaseThree", kPhaseThree, false, "1"},
                      StopCase{"PhaseThree", kPhaseThree, false, "3"},
                      StopCase{"MetricWriters", kPhaseThree, true, "1"},
                      StopCase{"MetricWriters", kPhaseThree, true, "3"}),
    [](const ::testing::TestParamInfo<StopCase>& info) {
      return std::string(info.param.name) + "OnThreads" + info.param.threads;
    });

}  // namespace
