// SIGINT and SIGTERM as a stop: a run ended so by a shell, a batch system or
// `timeout` ends as a stopped run, status 3, its end line naming the signal;
// a save under way is finished whole; the output folder holds the earlier
// set or the whole new one, nothing named "~plx"; the temporary folder holds
// no run folder. A signal that comes once the run has ended stops nothing:
// the save is finished and the status is the run's (0). A second signal ends
// the program at once, and the next run clears what it left.
//
// The moments are certain, not timed: the driver stops itself after a log
// line (--pause-at-line) and names the thread that stopped; the signal is
// sent to that thread, so its handler has run, and the driver waits for the
// stop to be requested, before the thread goes on. Amid the save the signal
// is sent by the preloaded step library at each step of the save, from the
// thread that takes it.

#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessRunFixture.h"

namespace fs = std::filesystem;

namespace {

using plxtest::DriverRun;

constexpr int kSide = 30;
using Snapshot = std::map<std::string, std::string>;  // path in the folder -> bytes

// Every file under `folder` with its bytes.
Snapshot Take(const fs::path& folder) {
  Snapshot files;
  if (!fs::exists(folder)) return files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = plxtest::ReadBytes(e.path());
  return files;
}

// The names under `folder` that are the program's temporary ones.
std::vector<std::string> PlxNames(const fs::path& folder) {
  std::vector<std::string> names;
  if (!fs::exists(folder)) return names;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.path().filename().string().find("~plx") != std::string::npos) names.push_back(e.path().string());
  return names;
}

bool Logged(const DriverRun& run, const std::string& part) {
  return std::any_of(run.log.begin(), run.log.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

struct Type {
  const char* name;
  std::vector<std::string> args;  // the analysis, without the batch and the output base
};

const Type kWhole = {"whole landscape", {"--type", "1", "--metrics", "lTA,pAREA", "--set", "GENERATE_PATCH_ID_FILE=1"}};
const Type kWindows = {"random windows",
                       {"--type", "6", "--metrics", "lTA,lNP", "--set", "SAMPLE_COUNT_RWOV=20", "--set",
                        "KERNEL_SQUARE_SIDE_RWOV=50", "--random-seed", "3"}};

class StopSignalRun : public plxtest::HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    std::vector<int> map, old;
    for (int r = 0; r < kSide; ++r) {
      for (int c = 0; c < kSide; ++c) {
        map.push_back(1 + ((r / 5) * 3 + c / 4 + (r * c) % 3) % 4);
        old.push_back(1 + (r / 10 + c / 10) % 2);
      }
    }
    batch_ = WriteBatch({Line(WriteAscii("map.asc", map, kSide), kSide, kSide, "IDF_ASCII")});
    const std::string oldBatch = Line(WriteAscii("old.asc", old, kSide), kSide, kSide, "IDF_ASCII");
    plxtest::WriteBytes(dir_.path() / "old.kbt", oldBatch + "\r\n");
    fs::create_directory(out());
  }
  fs::path out() const { return dir_.path() / "out"; }
  std::string Base() const { return P(out() / "r"); }
  std::vector<std::string> Args(const Type& type, const std::string& batch) const {
    std::vector<std::string> args = {"--batch", batch, "--out", Base()};
    args.insert(args.end(), type.args.begin(), type.args.end());
    return args;
  }
  // The output folder emptied and filled with the set of the other map: a
  // run's the first time for the type, a copy of it after.
  void PutEarlierSet(const Type& type) {
    const fs::path stash = dir_.path() / (std::string("earlier ") + type.name);
    fs::remove_all(out());
    if (fs::exists(stash)) {
      fs::copy(stash, out(), fs::copy_options::recursive);
      return;
    }
    fs::create_directory(out());
    ASSERT_EQ(Run(Args(type, P(dir_.path() / "old.kbt"))).status, 0);
    earlier_ = Take(out());
    ASSERT_FALSE(earlier_.empty());
    fs::copy(out(), stash, fs::copy_options::recursive);
  }
  // What a run of the map leaves over the earlier set when nothing stops
  // it: its own set, the earlier one kept aside as the save keeps it.
  void TakeNewSet(const Type& type) {
    PutEarlierSet(type);
    ASSERT_EQ(Run(Args(type, batch_)).status, 0);
    new_ = Take(out());
    ASSERT_NE(Names(new_), Names(earlier_));
  }
  static std::vector<std::string> Names(const Snapshot& files) {
    std::vector<std::string> names;
    for (const auto& f : files) names.push_back(f.first);
    return names;
  }
  // Whether the output folder holds `files` exactly; says what differs.
  ::testing::AssertionResult Holds(const Snapshot& files) {
    const Snapshot now = Take(out());
    if (now == files) return ::testing::AssertionSuccess();
    std::string names;
    for (const std::string& n : Names(now)) names += " " + n + (files.count(n) && files.at(n) == now.at(n) ? "" : "*");
    return ::testing::AssertionFailure() << "the output folder holds (* differs):" << names;
  }
  // Starts the run and waits for it to stop after the first line holding
  // `line`; the thread that stopped is `tid`.
  plxtest::StartedDriver StartPaused(std::vector<std::string> args, const std::string& line, long& tid) {
    args.push_back("--pause-at-line");
    args.push_back(line);
    const plxtest::StartedDriver driver = plxtest::StartDriver(args, tmp(), dir_.path() / "stderr.txt");
    int status = 0;
    EXPECT_EQ(waitpid(driver.pid, &status, WUNTRACED), driver.pid);
    EXPECT_TRUE(WIFSTOPPED(status)) << "the driver never paused at " << line;
    std::istringstream err(plxtest::ReadBytes(driver.errFile));
    tid = -1;
    const std::string key = "paused in thread ";
    for (std::string l; std::getline(err, l);)
      if (l.rfind(key, 0) == 0) tid = std::stol(l.substr(key.size()));
    EXPECT_GT(tid, 0);
    return driver;
  }
  static void SignalThread(pid_t pid, long tid, int signal) {
    ASSERT_EQ(::syscall(SYS_tgkill, pid, tid, signal), 0);
  }
  // What every ending leaves: the earlier set or the whole new one, no
  // temporary name in the output folder, nothing in the temporary folder.
  void ExpectWholeSetsAndNoLeftovers(const std::string& what) {
    EXPECT_TRUE(Holds(earlier_) || Holds(new_)) << what << ": a set cut or mixed; " << Holds(new_).message();
    EXPECT_EQ(PlxNames(out()), std::vector<std::string>()) << what;
    EXPECT_TRUE(TmpIsEmpty()) << what << ": " << plxtest::FolderNames(tmp()).front();
  }
  // A stopped ending: 3, the end line naming the signal, never completed.
  void ExpectStoppedBy(const DriverRun& run, int signal, const std::string& what) {
    const std::string name = signal == SIGINT ? "SIGINT" : "SIGTERM";
    EXPECT_EQ(run.status, 3) << what;
    EXPECT_EQ(run.signal, 0) << what;
    ASSERT_FALSE(run.log.empty()) << what;
    EXPECT_NE(run.log.back().find("stopped by " + name), std::string::npos) << what << ": " << run.log.back();
    EXPECT_FALSE(Logged(run, "Run completed")) << what;
    EXPECT_TRUE(Logged(run, "[3] " + name + " received: ")) << what;
  }
  // A signal after the run: the status is the run's, the save finished whole.
  void ExpectCompletedDespite(const DriverRun& run, int signal, const std::string& what) {
    const std::string name = signal == SIGINT ? "SIGINT" : "SIGTERM";
    EXPECT_EQ(run.status, 0) << what;
    ASSERT_FALSE(run.log.empty()) << what;
    EXPECT_EQ(plxtest::TimesHidden(run.log).back(), plxtest::kCompleted) << what;
    EXPECT_TRUE(Logged(run, "[3] " + name + " came after the run had ended: it stopped nothing")) << what;
    EXPECT_TRUE(Holds(new_)) << what;
  }

  std::string batch_;
  Snapshot earlier_, new_;
};

// A signal at each moment a log line marks, before, during and after the
// run and after the save, both signals, both kinds of run: stopped (3) while
// the run goes, the run's own status once it has ended.
TEST_F(StopSignalRun, ASignalAtEachMomentStopsTheRunOrLetsItsSaveFinish) {
  const struct {
    const Type& type;
    const char* line;  // the moment: just after the first line holding this
    bool stops;        // the run is under way (or not yet begun) then
  } moments[] = {
      {kWhole, "Checking model consistency", true},
      {kWhole, "Analyzing file: ", true},
      {kWhole, "temp pid file saved as: ", true},
      {kWhole, "Run 1 ended.", false},
      {kWhole, "Results saved using base file name", false},
      {kWindows, "Checking model consistency", true},
      {kWindows, "Analyzing file: ", true},
      {kWindows, " points analysed.", true},
      {kWindows, "Sample ID file saved as: ", true},
      {kWindows, "Run 1 ended.", false},
      {kWindows, "Results saved using base file name", false},
  };
  const Type* taken = nullptr;
  for (const auto& m : moments) {
    for (int signal : {SIGINT, SIGTERM}) {
      const std::string what = std::string(m.type.name) + ", " + m.line + ", signal " + std::to_string(signal);
      SCOPED_TRACE(what);
      if (taken != &m.type) {
        TakeNewSet(m.type);
        taken = &m.type;
      }
      PutEarlierSet(m.type);
      long tid = -1;
      const plxtest::StartedDriver driver = StartPaused(Args(m.type, batch_), m.line, tid);
      SignalThread(driver.pid, tid, signal);
      kill(driver.pid, SIGCONT);
      const DriverRun run = plxtest::FinishDriver(driver);
      if (m.stops)
        ExpectStoppedBy(run, signal, what);
      else
        ExpectCompletedDespite(run, signal, what);
      ExpectWholeSetsAndNoLeftovers(what);
    }
  }
}

// A signal at every step of the save (each move, flush, removal and file
// made, from a traced run of it over an earlier set): the save goes on to
// its end, the new set is placed whole and the status is 0. Steps of the run
// itself (its temporary grid) stop it or come too late to, each a whole
// ending.
TEST_F(StopSignalRun, ASignalAtEveryStepOfTheSaveLetsItFinishWhole) {
  for (const Type* type : {&kWhole, &kWindows}) {
    SCOPED_TRACE(type->name);
    TakeNewSet(*type);
    PutEarlierSet(*type);
    const fs::path trace = dir_.path() / "trace.txt";
    fs::remove(trace);
    ASSERT_EQ(Run(Args(*type, batch_), {"LD_PRELOAD=" PLX_KILL_AT_STEP, "PLX_STEP_TRACE=" + P(trace)}).status, 0);
    std::istringstream lines(plxtest::ReadBytes(trace));
    std::map<std::string, int> counts;
    int saveSteps = 0;
    int n = 0;
    for (std::string line; std::getline(lines, line); ++n) {
      const std::string kind = line.substr(0, line.find(' '));
      const std::string path = line.substr(line.find(' ') + 1);
      const int step = ++counts[kind];
      const bool inSave = path.rfind(P(out()), 0) == 0;
      saveSteps += inSave;
      if (!inSave && path.rfind(P(tmp()), 0) != 0) continue;  // the inputs' side: not this test's
      std::string variable = kind;
      std::transform(variable.begin(), variable.end(), variable.begin(), ::toupper);
      const int signal = n % 2 ? SIGINT : SIGTERM;
      const std::string what = line + " (" + kind + " " + std::to_string(step) + ")";
      PutEarlierSet(*type);
      const DriverRun run =
          Run(Args(*type, batch_), {"LD_PRELOAD=" PLX_KILL_AT_STEP, "PLX_KILL_AT_" + variable + "=" + std::to_string(step),
                                    "PLX_SIGNAL_AT_STEP=" + std::to_string(signal)});
      if (inSave) {
        ExpectCompletedDespite(run, signal, what);
      } else if (run.status == 3) {
        ExpectStoppedBy(run, signal, what);
      } else {
        ExpectCompletedDespite(run, signal, what);
      }
      ExpectWholeSetsAndNoLeftovers(what);
    }
    EXPECT_GT(saveSteps, 3);
  }
}

// Two signals: the second ends the program at once, as a kill does (it was
// stopped amid its run, its temporary grid written); the next run clears
// what it left and saves its set whole.
TEST_F(StopSignalRun, ASecondSignalEndsTheProgramAtOnce) {
  TakeNewSet(kWhole);
  PutEarlierSet(kWhole);
  long tid = -1;
  const plxtest::StartedDriver driver = StartPaused(Args(kWhole, batch_), "temp pid file saved as: ", tid);
  SignalThread(driver.pid, tid, SIGTERM);
  SignalThread(driver.pid, tid, SIGINT);
  kill(driver.pid, SIGCONT);
  const DriverRun ended = plxtest::FinishDriver(driver);
  EXPECT_EQ(ended.status, -1);
  EXPECT_TRUE(ended.signal == SIGINT || ended.signal == SIGTERM) << ended.signal;
  EXPECT_TRUE(Holds(earlier_));
  ASSERT_FALSE(TmpIsEmpty());  // what a kill leaves

  const DriverRun next = Run(Args(kWhole, batch_));
  EXPECT_EQ(next.status, 0);
  EXPECT_TRUE(Holds(new_));
  EXPECT_TRUE(TmpIsEmpty()) << plxtest::FolderNames(tmp()).front();
}

}  // namespace
