// Whole runs of plx_headless_run within the limits of the machine it really
// has: a whole-landscape raster whose grids do not fit the memory is refused
// with a message before it is loaded while the rasters that fit are
// analysed; random windows under a data-segment limit (ulimit -d), an
// address-space limit (ulimit -v) and in a memory group stop their drawing
// for memory and save the windows drawn, whole, saying how many (exit 7);
// a GeoTIFF ID grid is written where a limit leaves no room for threads;
// and a save past a file-size limit (ulimit -f) fails with its message and
// leaves the earlier results as they were, the program not ended by SIGXFSZ.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessRunFixture.h"
#include "core/Format.h"
#include "core/TextUtil.h"
#include "support/MemoryGroup.h"
#include "support/Sanitizers.h"
#include "support/ThreadsVariable.h"

namespace fs = std::filesystem;
using plxtest::DriverRun;
using plxtest::ReadBytes;
using plxtest::WriteBytes;

namespace {

// Classes 1 to 5 drawn at random, the same every time.
std::vector<int> RandomClasses(int cells, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> pick(1, 5);
  std::vector<int> values(static_cast<std::size_t>(cells));
  for (int& v : values) v = pick(rng);
  return values;
}

bool Logged(const DriverRun& run, const std::string& line) {
  return std::find(run.log.begin(), run.log.end(), line) != run.log.end();
}

// The lines of a text file.
std::size_t LineCount(const fs::path& path) {
  const std::string text = ReadBytes(path);
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

using plxtest::MemoryGroup;

// A map of classes 1 to 5 in clusters: blocks of 6 x 8 cells, each of a class
// drawn at random, with a cell in ten of another class.
std::vector<int> ClusteredMap(int rows, int cols) {
  const std::vector<int> blocks = RandomClasses((rows / 6 + 1) * (cols / 8 + 1), 21);
  const std::vector<int> noise = RandomClasses(rows * cols, 22);
  std::vector<int> values(static_cast<std::size_t>(rows * cols));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const int i = r * cols + c;
      values[i] = i % 10 == 3 ? noise[i] : blocks[(r / 6) * (cols / 8 + 1) + c / 8];
    }
  return values;
}

// A map of classes 1 to 5 drawn at random in every cell, patches of a cell or
// two under the 4-neighbour rule: its patch records take many times its grids.
std::vector<int> FragmentedMap(int rows, int cols) { return RandomClasses(rows * cols, 11); }

class MachineLimitsRun : public plxtest::HeadlessRun {
 protected:
  // Runs the driver as a member of the control group whose cgroup.procs file
  // is `procs`: the child joins it before it starts the driver, so the run
  // reads the group's limit from its first figure on.
  DriverRun RunInGroup(const std::string& procs, const std::vector<std::string>& args) {
    std::vector<std::string> argStore{PLX_HEADLESS_RUN};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore{"TMPDIR=" + tmp().string()};
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "TMPDIR=", 7) != 0) envStore.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    const fs::path err = dir_.path() / "stderr.txt";
    plxtest::StartedDriver started;
    started.errFile = err;
    started.pid = fork();
    if (started.pid == 0) {
      // Only calls that are safe between fork and exec.
      const int group = open(procs.c_str(), O_WRONLY);
      if (group < 0 || write(group, "0", 1) != 1) _exit(120);
      close(group);
      const int log = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (log < 0 || dup2(log, 2) < 0) _exit(121);
      execve(argv[0], argv.data(), envp.data());
      _exit(122);
    }
    return plxtest::FinishDriver(started);
  }

  // Calls `test` with a memory group of 160 MB of each cgroup version and a
  // base name of its own for the results; says which versions this machine
  // (or a run without root) cannot make, and skips those.
  void InEachMemoryGroup(const std::function<void(const MemoryGroup&, const std::string&)>& test) {
    // The address sanitizer's shadow memory and the freed blocks it keeps
    // aside are memory the run cannot count, so a group's limit tells
    // nothing of the run's own plan there.
    if (plxtest::kAddressSanitizer) GTEST_SKIP() << "the address sanitizer takes memory the run does not count";
    for (const int version : {1, 2}) {
      SCOPED_TRACE("cgroup version " + std::to_string(version));
      const MemoryGroup group(version, 160000000);
      if (!group.Made()) {
        std::cout << "[ SKIPPED  ] cgroup version " << version << ": " << group.Why() << "\n";
        continue;
      }
      test(group, P(dir_.path() / ("res" + std::to_string(version))));
    }
  }

  // A batch of a small raster, the fragmented map of rows x cols cells and
  // another small raster, and the args of a whole-landscape run of it with
  // patch, class and landscape metrics, saved under `out`.
  std::vector<std::string> FragmentedBatchRun(int rows, int cols, const std::string& out) {
    const std::string first = WriteAscii("first.asc", RandomClasses(30 * 40, 1), 40);
    const std::string fragmented = WriteAscii("fragmented.asc", FragmentedMap(rows, cols), cols);
    const std::string last = WriteAscii("last.asc", RandomClasses(20 * 25, 2), 25);
    fragmented_ = fragmented;
    return {"--batch",
            WriteBatch({Line(first, 30, 40, "IDF_ASCII"), Line(fragmented, rows, cols, "IDF_ASCII"),
                        Line(last, 20, 25, "IDF_ASCII")}),
            "--type", "1", "--metrics", "pAREA,pPERIM,pSHAPE,pCONTIG,cCA,cNP,lTA,lNP,lSHDI", "--set",
            "NEIGHBORHOOD_RULE=4", "--out", out};
  }

  // The run of the fragmented batch ended as it should: the fragmented map
  // stopped with the memory message, the other two analysed and saved, their
  // rows those of a run without it; never killed nor aborted.
  void ExpectFragmentedMapLeftOut(const DriverRun& run, const std::string& out) {
    EXPECT_EQ(run.signal, 0) << "the driver was killed";
    EXPECT_NE(run.status, -1);
    ASSERT_FALSE(run.log.empty());
    std::string lines;
    for (const std::string& line : run.log)
      if (line.rfind("[4] temp pid", 0) != 0) lines += line + "\n";
    SCOPED_TRACE(lines);
    EXPECT_NE(run.status, 0);  // not every raster was analysed
    EXPECT_TRUE(Logged(run, "[2] Patchlens cannot allocate memory for analysis. The dataset is left out; the run "
                            "goes on."));
    EXPECT_TRUE(Logged(run, "[4] Analysis failed for file: " + fragmented_));
    EXPECT_EQ(plxtest::TimesHidden(run.log).back(),
              "[3] Run ended in <time>: 2 of 3 rasters analysed; 1 left out for lack of memory.");
    EXPECT_TRUE(Logged(run, "[4] Results saved using base file name: " + out + "."));
    // The two small rasters' rows, as a run of them alone writes them.
    const std::string alone = P(dir_.path() / "alone");
    const std::vector<std::string> args = {
        "--batch",
        WriteBatch({Line(P(in() / "first.asc"), 30, 40, "IDF_ASCII"), Line(P(in() / "last.asc"), 20, 25, "IDF_ASCII")}),
        "--type", "1", "--metrics", "pAREA,pPERIM,pSHAPE,pCONTIG,cCA,cNP,lTA,lNP,lSHDI", "--set",
        "NEIGHBORHOOD_RULE=4", "--out", alone};
    ASSERT_EQ(Run(args).status, 0);
    for (const std::string level : {".patch", ".class", ".land", ".adj"})
      EXPECT_EQ(ReadBytes(out + level), ReadBytes(alone + level)) << level;
  }

  // A random-window run asking for 10^9 circles of 50 m (11 cells across) on
  // a clustered map of 150 x 200 cells, saved under `out`; the map is
  // written once.
  std::vector<std::string> ClusteredSamplesRun(const std::string& out) {
    if (clustered_.empty()) clustered_ = WriteAscii("clustered.asc", ClusteredMap(150, 200), 200);
    return {"--batch", WriteBatch({Line(clustered_, 150, 200, "IDF_ASCII")}), "--type", "6", "--metrics",
            "pAREA,pPERIM,pSHAPE,cCA,cNP,lTA,lNP,lSHDI", "--set", "KERNEL_SHAPE_RWOV=1", "--set",
            "KERNEL_CIRCLE_RADIUS_RWOV=50", "--set", "SAMPLE_COUNT_RWOV=1000000000", "--set", "BORDER_PERCENT_RWOV=0",
            "--out", out, "--random-seed", "6"};
  }
  std::string clustered_;

  // The runs of ClusteredSamplesRun on one thread and on several under one
  // limit, each given by `run` (the thread count and the base name): each
  // saves the windows it drew, whole, with the ID grid of those windows; the
  // windows drawn from one seed are the same, so the rows of the run that
  // drew fewer are the first rows of the other's, to the byte.
  void ExpectClusteredWindowsSavedOnOneThreadAndOnSeveral(
      const std::function<DriverRun(const std::string&, const std::string&)>& run) {
    std::vector<std::pair<std::size_t, std::string>> runs;
    for (const std::string threads : {"1", "4"}) {
      SCOPED_TRACE(threads + " threads");
      const std::string out = P(dir_.path() / ("clustered" + threads));
      const std::size_t drawn = ExpectWindowsDrawnSaved(run(threads, out), out);
      ExpectIdGridOfTheWindowsDrawn(clustered_, drawn);
      runs.emplace_back(drawn, out);
    }
    std::sort(runs.begin(), runs.end());
    for (const std::string level : {".land", ".patch"}) {
      const std::string fewer = ReadBytes(runs[0].second + level), more = ReadBytes(runs[1].second + level);
      EXPECT_EQ(more.compare(0, fewer.size(), fewer), 0) << level << ": not the first rows of the other run's";
    }
  }

  // A random-window run asking for 10^9 samples of windows of 5 x 5 cells.
  std::vector<std::string> BillionSamplesRun(const std::string& out) {
    const std::string map = WriteAscii("map.asc", RandomClasses(200 * 200, 5), 200);
    return {"--batch", WriteBatch({Line(map, 200, 200, "IDF_ASCII")}), "--type", "6", "--metrics",
            "pAREA,pPERIM,pSHAPE,cCA,cNP,lTA,lNP,lSHDI", "--set", "KERNEL_SHAPE_RWOV=0", "--set",
            "KERNEL_SQUARE_SIDE_RWOV=50", "--set", "SAMPLE_COUNT_RWOV=1000000000", "--set", "BORDER_PERCENT_RWOV=0",
            "--out", out, "--random-seed", "4"};
  }

  // The sampled run stopped its drawing for memory (its sets filled their
  // share, or a sample in flight found no memory) and saved every set it
  // kept, whole: its end line counts the samples drawn of `asked`, the
  // landscape file holds a row for each, the patch and class files rows of
  // those samples and no other, the sample ID grid their centres only; exit
  // 7, never killed nor aborted. Returns the samples drawn.
  std::size_t ExpectWindowsDrawnSaved(const DriverRun& run, const std::string& out,
                                      const std::string& asked = "1000000000") {
    EXPECT_EQ(run.signal, 0) << "the driver was killed";
    EXPECT_EQ(run.status, 7);
    std::string lines;
    for (const std::string& line : run.log)
      if (line.rfind("[4] Processing", 0) != 0) lines += line + "\n";
    SCOPED_TRACE(lines);
    if (run.log.empty()) {
      ADD_FAILURE() << "no log";
      return 0;
    }
    const bool cut = std::any_of(run.log.begin(), run.log.end(), [](const std::string& l) {
      return l.rfind("[2] Not enough memory to keep more result sets: the drawing of samples stopped after ", 0) == 0 ||
             l.rfind("[2] Not enough memory to analyse more samples: ", 0) == 0;
    });
    EXPECT_TRUE(cut) << "no line says why the drawing stopped";
    EXPECT_TRUE(Logged(run, "[4] Results saved using base file name: " + out + "."));
    std::smatch end;
    const std::string last = plxtest::TimesHidden(run.log).back();
    const std::regex ended(R"(\[3\] Run ended in <time>: 1 of 1 rasters analysed; the drawing of samples stopped )"
                           R"(for lack of memory in 1 raster \(([0-9]+) of )" +
                           asked + R"( samples drawn\)\.)");
    if (!std::regex_match(last, end, ended)) {
      ADD_FAILURE() << "end line: " << last;
      return 0;
    }
    const std::size_t drawn = std::stoul(end[1]);
    EXPECT_GT(drawn, 10u);
    EXPECT_EQ(LineCount(out + ".land"), drawn + 1);  // the header and a row a sample
    for (const std::string level : {".land", ".class", ".patch"}) {
      std::set<std::string> names;
      std::istringstream rows(ReadBytes(out + level));
      std::string row;
      std::getline(rows, row);  // the header
      while (std::getline(rows, row)) names.insert(row.substr(0, row.find(' ')));
      EXPECT_EQ(names.size(), drawn) << level;
      EXPECT_EQ(names.count(NarrowString(plx::FormatText(L"point_%04d", drawn))), 1u) << level;
      EXPECT_EQ(names.count(NarrowString(plx::FormatText(L"point_%04d", drawn + 1))), 0u) << level;
    }
    return drawn;
  }

  // The sample ID grid beside `map` (one run's) shows the windows drawn and
  // no window beyond them: numbers up to `drawn`, the last one's among them
  // (windows that overlap may share a centre: the later number stands). The
  // windows in flight when the drawing stopped showed there once.
  void ExpectIdGridOfTheWindowsDrawn(const std::string& map, std::size_t drawn) {
    const fs::path grid = fs::path(map).parent_path() / "points00001.asc";
    std::istringstream cells(ReadBytes(grid));
    std::set<long> ids;
    for (long v; cells >> v;)
      if (v > 0) ids.insert(v);
    EXPECT_GT(ids.size(), drawn / 2);
    EXPECT_EQ(ids.empty() ? 0 : *ids.rbegin(), static_cast<long>(drawn));
    fs::remove(grid);
  }

  std::string fragmented_;

  // The address space the driver maps before it plans (its code, libraries and
  // threads, the worker threads' room counted as the plans count it), read from
  // the available memory a moving-window run logs under a generous limit.
  // `limit` names the prlimit option of the limit ("--as", "--data").
  std::uint64_t DriverAddressSpace(const std::string& threads, const std::string& limit = "--as") {
    const std::string map = WriteAscii("tiny.asc", {1, 2, 1, 2, 1, 1, 3, 3, 3}, 3);
    const std::uint64_t generous = 1000000000;
    const DriverRun run = Run({"--batch", WriteBatch({Line(map, 3, 3, "IDF_ASCII")}), "--type", "2", "--metrics",
                               "lTA", "--set", "KERNEL_SQUARE_SIDE_XMWA=30"},
                              {"PLX_THREADS=" + threads}, {limit + "=" + std::to_string(generous)});
    const std::regex figures(R"(\[4\] Physical memory: ([0-9]+)k, available: ([0-9]+)k)");
    for (const std::string& line : run.log) {
      std::smatch m;
      // The limit, not the machine's memory, must be what holds the figures.
      if (std::regex_match(line, m, figures) && std::stoull(m[1]) == generous / 1024)
        return generous - std::stoull(m[2]) * 1024;
    }
    ADD_FAILURE() << "no figures held to the address-space limit in the log";
    return generous;
  }

  // The peak resident memory of a run of the driver with `args`, without a
  // limit (its libraries' pages counted, which a memory group the driver
  // joins later does not charge to it); 0 when it did not end well.
  std::uint64_t PeakResidentMemory(const std::vector<std::string>& args) {
    const plxtest::StartedDriver started = plxtest::StartDriver(args, tmp(), dir_.path() / "peak.txt");
    int status = 0;
    rusage usage{};
    if (started.pid <= 0 || wait4(started.pid, &status, 0, &usage) != started.pid) return 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
  }
};

// The whole-landscape analysis of a raster of 60 x 80 cells holds its class
// map and patch-ID grid, and keeps twice one grid in reserve: 4 grids of
// 62 x 82 cells (the border included) of 4 bytes, 81344 bytes (79.4 k). One
// byte less is refused before the raster is loaded; with those bytes it is
// loaded, and its analysis stops for lack of memory once its patch records
// do not fit. Either way it is left out for memory, said and counted alike,
// and the small raster beside it is analysed.
TEST_F(MachineLimitsRun, AWholeLandscapeThatDoesNotFitIsRefusedBeforeItIsLoaded) {
  const std::string big = WriteAscii("big.asc", RandomClasses(60 * 80, 3), 80);
  const std::string small = WriteAscii("small.asc", {1, 1, 2, 2, 1, 3, 3, 2, 999, 3, 1, 1}, 4);
  const std::string batch = WriteBatch({Line(big, 60, 80, "IDF_ASCII"), Line(small, 3, 4, "IDF_ASCII")});
  const std::uint64_t need = 4 * 62 * 82 * 4;
  for (const std::uint64_t memory : {need - 1, need}) {
    SCOPED_TRACE(memory);
    const std::string out = P(dir_.path() / ("res" + std::to_string(memory)));
    const DriverRun run = Run({"--batch", batch, "--type", "1", "--metrics", "pAREA,lTA", "--set",
                               "GENERATE_PATCH_ID_FILE=1", "--out", out, "--available-memory", std::to_string(memory)});
    EXPECT_EQ(run.status, 7);  // one raster analysed of two
    if (memory < need) {
      const auto at = std::find(run.log.begin(), run.log.end(), "[4] Analyzing file: " + big);
      ASSERT_GE(std::distance(at, run.log.end()), 6);
      EXPECT_EQ(std::vector<std::string>(at, at + 6),
                (std::vector<std::string>{"[4] Analyzing file: " + big, "[4] Physical memory: 79k, available: 79k",
                                          "[4] Memory the analysis of the dataset needs: at least 80k",
                                          "[2] Patchlens cannot allocate memory for analysis. The dataset is left "
                                          "out; the run goes on.",
                                          "[4] Analysis failed for file: " + big, "[4] Analyzing file: " + small}));
      EXPECT_EQ(plxtest::TimesHidden(run.log).back(),
                "[3] Run ended in <time>: 1 of 2 rasters analysed; 1 left out for lack of memory.");
      EXPECT_FALSE(fs::exists(in() / "big_id8.asc"));
      EXPECT_EQ(LineCount(out + ".land"), 2u);  // the header and the small raster
    } else {
      // Loaded, but its patch records do not fit beside its grids: its
      // analysis stops there, and the small raster is analysed all the same.
      EXPECT_FALSE(Logged(run, "[2] Cannot allocate memory for the input dataset."));
      EXPECT_TRUE(Logged(run, "[2] Patchlens cannot allocate memory for analysis. The dataset is left out; the run "
                              "goes on."));
      EXPECT_EQ(plxtest::TimesHidden(run.log).back(),
                "[3] Run ended in <time>: 1 of 2 rasters analysed; 1 left out for lack of memory.");
      EXPECT_FALSE(fs::exists(in() / "big_id8.asc"));
      EXPECT_EQ(LineCount(out + ".land"), 2u);
    }
  }
}

// Under an address-space limit the run plans by the space left, not by the
// machine's free memory: the drawing of random windows stops once their sets
// fill it but for the reserve of the samples in flight, with its message, and
// the sets kept are saved. Planned by
// the free memory alone, the sets filled the address space until the run
// halted and the save could not start its threads: nothing was saved. The
// save made a task arena for each set; unbound, the scheduler started new
// worker threads over them, each with a stack and an allocator arena, beyond
// the room planned for a run's threads, until one could not start: on a busy
// machine the save failed nearly every time. (The save now makes one arena
// for all its sets.)
TEST_F(MachineLimitsRun, RandomWindowsUnderAnAddressSpaceLimitStopTheirDrawingAndKeepTheirSets) {
  if (plxtest::kAddressSanitizer)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not run under an address-space limit";
  const std::string map = WriteAscii("map.asc", RandomClasses(300 * 300, 5), 300);
  for (const std::string threads : {"2", "4"}) {
    SCOPED_TRACE(threads + " threads");
    // 150 MB beyond what the driver maps: the allowance and the reserve of
    // the samples in flight out of it, room for some tens of sets.
    const std::uint64_t limit = DriverAddressSpace(threads) + 150000000;
    const std::string out = P(dir_.path() / ("res" + threads));
    // Windows of 100 x 100 cells and many patch metrics: each set takes about
    // a megabyte and a third.
    const DriverRun run = Run(
        {"--batch", WriteBatch({Line(map, 300, 300, "IDF_ASCII")}), "--type", "6", "--metrics",
         "pAREA,pPERIM,pGYRATE,pSHAPE,pFRAC,pPARA,pCIRCLE,pCONTIG,pCORE,pNCORE,pCAI,lTA,lPD", "--set",
         "NEIGHBORHOOD_RULE=4", "--set", "pclEDGE_DEPTH_FIXED_USE=1", "--set", "pclEDGE_DEPTH_FIXED_VAL=10", "--set",
         "KERNEL_SHAPE_RWOV=0", "--set", "KERNEL_SQUARE_SIDE_RWOV=1000", "--set", "SAMPLE_COUNT_RWOV=100000", "--set",
         "BORDER_PERCENT_RWOV=0", "--out", out, "--random-seed", "3"},
        {"PLX_THREADS=" + threads}, {"--as=" + std::to_string(limit)});
    // Analysed, with fewer samples than asked: not a run that did it all.
    EXPECT_EQ(run.status, 7);
    std::smatch stop;
    const std::regex stopped(
        R"(\[2\] Not enough memory to keep more result sets: the drawing of samples stopped after ([0-9]+) samples\. )"
        R"(Ask for fewer samples, or select fewer metrics or levels\.)");
    const auto line = std::find_if(run.log.begin(), run.log.end(),
                                   [&](const std::string& l) { return std::regex_match(l, stop, stopped); });
    ASSERT_NE(line, run.log.end());
    const std::size_t kept = std::stoul(stop[1]);
    EXPECT_GT(kept, 10u);
    EXPECT_LT(kept, 200u);
    EXPECT_TRUE(Logged(run, "[4] " + std::to_string(kept) + " points analysed."));
    EXPECT_TRUE(Logged(run, "[4] Results saved using base file name: " + out + "."));
    EXPECT_EQ(plxtest::TimesHidden(run.log).back(),
              "[3] Run ended in <time>: 1 of 1 rasters analysed; the drawing of samples stopped for lack of memory "
              "in 1 raster (" + std::to_string(kept) + " of 100000 samples drawn).");
    EXPECT_EQ(LineCount(out + ".land"), kept + 1);  // the header and a row a sample
  }
}

// Past a file-size limit the save's write fails (the program ignores the
// signal that would end it): the save says so, the earlier results are back
// in place byte for byte and no new result file is left.
TEST_F(MachineLimitsRun, ASavePastAFileSizeLimitFailsWithItsMessageAndKeepsTheEarlierResults) {
  const std::string map = WriteAscii("map.asc", RandomClasses(40 * 50, 7), 50);
  const fs::path base = dir_.path() / "res";
  const std::vector<std::string> levels = {"patch", "class", "land", "adj"};
  for (const std::string& level : levels) WriteBytes(base.string() + "." + level, "earlier " + level + "\r\n");
  // A patch file of hundreds of patches is far beyond 4096 bytes.
  const DriverRun run = Run({"--batch", WriteBatch({Line(map, 40, 50, "IDF_ASCII")}), "--type", "1", "--metrics",
                             "pAREA,pPERIM,cCA,lTA", "--out", base.string()},
                            {}, {"--fsize=4096"});
  EXPECT_EQ(run.status, 4);
  EXPECT_TRUE(Logged(run, "[2] Error writing output files on disk"));
  for (const std::string& level : levels)
    EXPECT_EQ(ReadBytes(base.string() + "." + level), "earlier " + level + "\r\n") << level;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_.path()))
    if (entry.path().filename().string().rfind("res", 0) == 0) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"res.adj", "res.class", "res.land", "res.patch"}));
}

// The fragmented map's records far exceed what the machine lends the run
// here (the figure stands in for its available memory): it stops, the run
// goes on, the others are saved. Runs on every build, sanitizers included.
TEST_F(MachineLimitsRun, AFragmentedMapBeyondTheAvailableMemoryStopsAndTheRunGoesOn) {
  const std::string out = P(dir_.path() / "res");
  std::vector<std::string> args = FragmentedBatchRun(400, 400, out);
  args.insert(args.end(), {"--available-memory", "6000000"});
  const DriverRun run = Run(args);
  EXPECT_TRUE(std::any_of(run.log.begin(), run.log.end(), [](const std::string& l) {
    return std::regex_match(
        l, std::regex(R"(\[4\] Memory the run may still take: [0-9]+k; the analysis of the dataset asked for [0-9]+k more\.)"));
  }));
  ExpectFragmentedMapLeftOut(run, out);
}

// In a memory control group an allocation past the limit does not fail: the
// kernel kills the process. The run counts what it takes against the group's
// limit and stops the fragmented map before the kernel would.
TEST_F(MachineLimitsRun, AFragmentedMapBeyondAControlGroupsLimitStopsAndTheRunGoesOn) {
  InEachMemoryGroup([this](const MemoryGroup& group, const std::string& out) {
    ExpectFragmentedMapLeftOut(RunInGroup(group.Procs(), FragmentedBatchRun(1200, 1200, out)), out);
  });
}

TEST_F(MachineLimitsRun, ABillionSamplesInAControlGroupSaveTheSetsDrawn) {
  InEachMemoryGroup([this](const MemoryGroup& group, const std::string& out) {
    ExpectWindowsDrawnSaved(RunInGroup(group.Procs(), BillionSamplesRun(out)), out);
  });
}

// Where a sampled run's drawing stops for memory depends on the memory
// figures and the machine, never on the run's thread count: under the same
// figure a run cut for memory keeps the same sets, to the byte, on one thread
// and on several, and says so alike.
TEST_F(MachineLimitsRun, ARunCutForMemoryKeepsTheSameSetsOnOneThreadAndOnSeveral) {
  std::string first;
  std::vector<std::string> firstFiles;
  for (const std::string threads : {"1", "4"}) {
    SCOPED_TRACE(threads + " threads");
    const std::string out = P(dir_.path() / ("res" + threads));
    std::vector<std::string> args = BillionSamplesRun(out);
    args.insert(args.end(), {"--available-memory", "12000000"});
    const DriverRun run = Run(args, {"PLX_THREADS=" + threads});
    EXPECT_EQ(run.status, 7);
    const auto stop = std::find_if(run.log.begin(), run.log.end(), [](const std::string& l) {
      return l.rfind("[2] Not enough memory to keep more result sets", 0) == 0;
    });
    ASSERT_NE(stop, run.log.end());
    EXPECT_EQ(plxtest::TimesHidden(run.log).back(),
              "[3] Run ended in <time>: 1 of 1 rasters analysed; the drawing of samples stopped for lack of memory "
              "in 1 raster (" + std::to_string(LineCount(out + ".land") - 1) + " of 1000000000 samples drawn).");
    std::vector<std::string> files;
    for (const std::string level : {".patch", ".class", ".land"}) files.push_back(ReadBytes(out + level));
    EXPECT_GT(LineCount(out + ".land"), 100u);
    if (first.empty()) {
      first = *stop;
      firstFiles = files;
    } else {
      EXPECT_EQ(*stop, first);
      EXPECT_TRUE(files == firstFiles) << "the sets kept differ";
    }
  }
}

// The budget refuses only what would not fit: the fragmented map of the
// groups above, which a group of 160 MB cannot hold, runs whole in a group
// 8 % above the peak the driver takes without a limit (the libraries' pages
// in that peak are not charged to the group), on each cgroup version this
// machine offers. (Its budget once asked 1.1 to 1.4 times what such a map
// needs and left it out after most of its work; here it needed 9 to 11 %
// more than its own, larger, peak.)
TEST_F(MachineLimitsRun, AFragmentedMapRunsInAGroupLittleAboveItsPeak) {
  if (plxtest::kAddressSanitizer) GTEST_SKIP() << "the address sanitizer takes memory the run does not count";
  const std::string map = WriteAscii("fragmented.asc", FragmentedMap(1200, 1200), 1200);
  auto args = [&](const std::string& out) {
    return std::vector<std::string>{"--batch", WriteBatch({Line(map, 1200, 1200, "IDF_ASCII")}), "--type", "1",
                                    "--metrics", "pAREA,pPERIM,pSHAPE,pCONTIG,cCA,cNP,lTA,lNP,lSHDI", "--set",
                                    "NEIGHBORHOOD_RULE=4", "--out", out};
  };
  const std::uint64_t peak = PeakResidentMemory(args(P(dir_.path() / "free")));
  ASSERT_GT(peak, 100000000u);  // far more than a group of 160 MB holds beside the libraries
  for (const int version : {1, 2}) {
    SCOPED_TRACE("cgroup version " + std::to_string(version));
    const MemoryGroup group(version, peak + peak * 8 / 100);
    if (!group.Made()) {
      std::cout << "[ SKIPPED  ] cgroup version " << version << ": " << group.Why() << "\n";
      continue;
    }
    const std::string out = P(dir_.path() / ("res" + std::to_string(version)));
    const DriverRun run = RunInGroup(group.Procs(), args(out));
    EXPECT_EQ(run.signal, 0) << "the driver was killed";
    EXPECT_EQ(run.status, 0);
    ASSERT_FALSE(run.log.empty());
    EXPECT_EQ(plxtest::TimesHidden(run.log).back(), plxtest::kCompleted);
    EXPECT_EQ(ReadBytes(out + ".land"), ReadBytes(P(dir_.path() / "free.land")));
  }
}

// Worker threads are counted as they really map: under a data-segment limit
// (ulimit -d, prlimit --data) by their stacks, an allocator heap's
// reservation being no data; under an address-space limit (ulimit -v) by
// their stacks too, the allocator keeping to its main arena there. A run on 8
// threads with 150 MB beyond what the driver itself maps runs whole: the
// whole landscape under the data limit, a moving window of two grids under
// the address-space limit. Counted as if each worker filled a heap of 64 MiB
// (540 MB on 8 threads), both were refused.
TEST_F(MachineLimitsRun, EightThreadsUnderADataOrAddressSpaceLimitCountTheirStacks) {
  if (plxtest::kAddressSanitizer)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not run under an address-space limit";
  // What the driver maps on its own, each measure on a batch of its own.
  const std::uint64_t data = DriverAddressSpace("1", "--data"), space = DriverAddressSpace("1", "--as");
  const std::string map = WriteAscii("fragmented.asc", FragmentedMap(400, 400), 400);
  const std::string batch = WriteBatch({Line(map, 400, 400, "IDF_ASCII")});
  const struct {
    const char* limit;
    std::uint64_t mapped;
    std::vector<std::string> args;
  } cases[] = {
      {"--data", data,
       {"--batch", batch, "--type", "1", "--metrics", "pAREA,pPERIM,pSHAPE,pCONTIG,cCA,cNP,lTA,lNP,lSHDI", "--set",
        "NEIGHBORHOOD_RULE=4", "--out", P(dir_.path() / "res")}},
      {"--as", space,
       {"--batch", batch, "--type", "2", "--metrics", "lNP,lSHDI", "--set", "KERNEL_SQUARE_SIDE_XMWA=50"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    const std::uint64_t room = c.mapped + 150000000;
    const DriverRun run = Run(c.args, {"PLX_THREADS=8"}, {std::string(c.limit) + "=" + std::to_string(room)});
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 0);
    ASSERT_FALSE(run.log.empty());
    EXPECT_EQ(plxtest::TimesHidden(run.log).back(), plxtest::kCompleted);
  }
}

// Under an address-space limit (ulimit -v) an allocation fails instead: the
// run plans by the space left and stops the fragmented map, or catches the
// failed allocation, and goes on; the sampled run keeps and saves its sets,
// on one thread and on several. (The batch runs on one thread: the room the
// plans keep for worker threads is counted again once they have started,
// which leaves a later raster of a batch no room on several.)
TEST_F(MachineLimitsRun, UnderAnAddressSpaceLimitTheFragmentedMapStopsAndTheSampledSetsAreSaved) {
  if (plxtest::kAddressSanitizer)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not run under an address-space limit";
  const std::string out = P(dir_.path() / "res");
  const std::uint64_t limit = DriverAddressSpace("1") + 60000000;
  ExpectFragmentedMapLeftOut(
      Run(FragmentedBatchRun(1200, 1200, out), {"PLX_THREADS=1"}, {"--as=" + std::to_string(limit)}), out);
  for (const std::string threads : {"1", "3"}) {
    SCOPED_TRACE(threads + " threads");
    const std::string sampled = P(dir_.path() / ("sampled" + threads));
    const std::uint64_t room = DriverAddressSpace(threads) + 60000000;
    ExpectWindowsDrawnSaved(
        Run(BillionSamplesRun(sampled), {"PLX_THREADS=" + threads}, {"--as=" + std::to_string(room)}), sampled);
  }
}

// A sampled run that meets a real memory limit keeps the windows it drew and
// saves them whole, says so, and ends 7: under a data-segment limit (ulimit
// -d), an address-space limit (ulimit -v) and in a memory control group, on
// one thread and on several. Under such limits the windows once drew until a
// scan or the save found no memory: the raster was left out or the files
// were lost, or written whole and said lost.
TEST_F(MachineLimitsRun, ASampledRunUnderADataLimitSavesTheWindowsItDrew) {
  if (plxtest::kAddressSanitizer)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not run under a data-segment limit";
  ExpectClusteredWindowsSavedOnOneThreadAndOnSeveral([this](const std::string& threads, const std::string& out) {
    const std::uint64_t limit = DriverAddressSpace(threads, "--data") + 60000000;
    return Run(ClusteredSamplesRun(out), {"PLX_THREADS=" + threads}, {"--data=" + std::to_string(limit)});
  });
}

TEST_F(MachineLimitsRun, ASampledRunUnderAnAddressSpaceLimitSavesTheWindowsItDrew) {
  if (plxtest::kAddressSanitizer)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not run under an address-space limit";
  ExpectClusteredWindowsSavedOnOneThreadAndOnSeveral([this](const std::string& threads, const std::string& out) {
    const std::uint64_t limit = DriverAddressSpace(threads, "--as") + 60000000;
    return Run(ClusteredSamplesRun(out), {"PLX_THREADS=" + threads}, {"--as=" + std::to_string(limit)});
  });
}

TEST_F(MachineLimitsRun, ASampledRunInAMemoryGroupSavesTheWindowsItDrew) {
  if (plxtest::kAddressSanitizer) GTEST_SKIP() << "the address sanitizer takes memory the run does not count";
  for (const int version : {1, 2}) {
    SCOPED_TRACE("cgroup version " + std::to_string(version));
    const MemoryGroup group(version, 100000000);
    if (!group.Made()) {
      std::cout << "[ SKIPPED  ] cgroup version " << version << ": " << group.Why() << "\n";
      continue;
    }
    ExpectClusteredWindowsSavedOnOneThreadAndOnSeveral([&](const std::string& threads, const std::string& out) {
      // The group's limit holds whatever thread count the run is given.
      const plxtest::ThreadsVariable variable(threads.c_str());
      return RunInGroup(group.Procs(), ClusteredSamplesRun(out));
    });
    EXPECT_EQ(group.OomKills(), 0);
  }
}

// A GeoTIFF grid of many cells is compressed on several threads; under a
// data-segment limit that the drawing of a sampled run has filled, those
// threads cannot start, and the pool they were to join once waited for them
// for ever: the run hung while it wrote the tile ID grid of the tiles it had
// kept. Where the limit leaves no room for their stacks the grid is now
// compressed on the run's own thread. (A CPU-time limit ends a run that
// spins instead.)
TEST_F(MachineLimitsRun, AGeoTiffIdGridIsWrittenWhenADataLimitLeavesNoRoomForThreads) {
  if (plxtest::kAddressSanitizer)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not run under a data-segment limit";
  plxtest::Python("make-map " + P(in()) + " g 300 300 5", "headless/e2e_samples.py");
  const std::string out = P(dir_.path() / "tiles");
  const std::uint64_t limit = DriverAddressSpace("4", "--data") + 40000000;
  const DriverRun run = Run({"--batch", WriteBatch({P(in() / "g.tif") + ", x, 999, x, x, 1, x, IDF_GeoTIFF"}), "--type",
                             "4", "--metrics", "pAREA,pPERIM,cCA,cNP,lTA,lNP", "--set", "TILE_SIZE_XUNI=30", "--out",
                             out},
                            {"PLX_THREADS=4"}, {"--data=" + std::to_string(limit), "--cpu=120"});
  EXPECT_EQ(run.signal, 0) << "the driver was killed";
  EXPECT_EQ(run.status, 7);
  EXPECT_TRUE(Logged(run, "[4] Tile ID file saved as: " + P(in() / "tiles00001.tif")));
  ASSERT_FALSE(run.log.empty());
  // The count is the tiles saved, a row each; the tiles drawn and passed
  // over (refused at the border, without a landscape) come apart.
  std::smatch end;
  const std::string last = plxtest::TimesHidden(run.log).back();
  EXPECT_TRUE(std::regex_match(last, end,
                               std::regex(R"(\[3\] Run ended in <time>: 1 of 1 rasters analysed; the drawing of )"
                                          R"(samples stopped for lack of memory in 1 raster \(([0-9]+) of 10000 )"
                                          R"(samples (drawn|saved; [0-9]+ more drawn and passed over: [^)]+)\)\.)")))
      << last;
  if (!end.empty()) {
    EXPECT_EQ(LineCount(out + ".land"), std::stoul(end[1]) + 1);
  }
}

}  // namespace
