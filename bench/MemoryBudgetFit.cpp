// The run's memory budget measured against the memory the run really needs,
// for every analysis type that keeps result sets (1 and 3 to 7), on the
// fragmented and the clustered generated map (FragmentedMap.h,
// ClusteredMap.h) under the 4-cell rule, with patch, class and landscape
// metrics (pAREA, pPERIM, pSHAPE, pCONTIG, cCA, cNP, lTA, lNP, lSHDI).
//
// Each run is a child process of this program that runs the engine as the
// programs do. Reported per type and map, in MB of 10^6 bytes:
//   peak_rss    the child's peak resident memory in a run without a limit;
//   charged     the most the run's budget held charged at once in that run,
//               and charged/rss;
//   need        the smallest memory control group in which the run, unguarded
//               (the budget given no figures to hold it), ends without being
//               killed, by bisection;
//   fits        the smallest group in which the budget lets the run analyse
//               its raster in full (every sample asked for), by bisection;
//   ratio       fits / need (the goal: at most 1.1);
//   kills       guarded runs the kernel killed in any group tried (the goal: 0);
//   outs        guarded runs left out for memory in any group tried: for a
//               sampled type, a run whose samples in flight found no room
//               before its drawing stopped (the first samples of every
//               thread are under way before the first set's size is known);
//               for the whole landscape, the budget's refusal.
// The groups are version 1 or 2 groups made below this program's own, which
// needs root and a memory controller; where none can be made, need, fits and
// ratio are left out with the reason.
//
//   build/bench/plx_bench_MemoryBudgetFit [--side N] [--threads N] [--types 1,3,4,5,6,7]
//                                         [--maps fragmented,clustered] [--tile N]
// (defaults: a side of 1000 cells, 2 threads, every type and map, tiles and
// random windows of 100 cells). A map of
// 4.4 million cells (--side 2107) takes a few minutes a type.
//
//   build/bench/plx_bench_MemoryBudgetFit --sampled-limits [--side N] [--tile N]
// runs instead the sampled types 3 to 7, each asked for far more samples than
// fit (tiles and point windows of --tile cells, 6 by default, random windows
// 10^9 of them), on 1, 2 and 8 threads, in a memory group of 60 MB, under a
// data-segment limit of 150 MB and under an address-space limit of 1000 MB,
// on the clustered map of 1000 x 1000 cells, each run saving its results as
// the programs do. Reported per run: how it ended, the windows kept of those
// asked, whether the save placed its files, the peak resident memory beside
// the limit (MB of 10^6 bytes) and the kernel's kills.
//
//   build/bench/plx_bench_MemoryBudgetFit --limit-cases [--side N]
// runs instead the limits users have, each passed or failed (LimitCases),
// on the fragmented map of 4.4 million cells by default; its status is 1
// when a case failed. Run it beside other work (stress-ng --cpu 6 --io 2).

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/engines/CEngine_BASE.h"
#include "analysis/engines/EngineBuilders.h"
#include "analysis/engines/results/IResultStore.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "analysis/engines/results/RunResultFiles.h"
#include "analysis/scan/RandomInt.h"
#include "bench/BenchFolder.h"
#include "bench/ClusteredMap.h"
#include "bench/FragmentedMap.h"
#include "bench/NoUI.h"
#include "bench/TiledGeoTiff.h"
#include "bench/XorShift64.h"
#include "core/AddressSpace.h"
#include "core/CIO_ServicesDISK.h"
#include "core/CSession.h"
#include "core/CgroupMemory.h"
#include "core/ILog.h"
#include "core/IModel_CAT.h"
#include "core/MemoryStatus.h"
#include "core/PlxConstants.h"
#include "core/WorkerThreadsBound.h"
#include "files/CreateModel.h"
#include "model/IGrd_Batch.h"
#include "model/IMetrics.h"
#include "model/IScenario.h"
#include "model/PlxIds.h"
#include "tests/support/MemoryGroup.h"

namespace {

namespace fs = std::filesystem;
using namespace plx;  // the parameter ids: option::, numeric::, text::

constexpr double kCell = 30;  // metres, as the maps are written
constexpr int kPoints = 400;
// The points of the point windows, and whether the child asks for far more
// samples than fit and saves what it kept (--sampled-limits).
int g_points = kPoints;
bool g_sampledLimits = false;
// The side of a tile and a random window in cells (--tile; the windows
// without overlap half of it), and the radius of a point window.
int g_tile = 100;
int PointRadius() { return std::max(1, g_tile / 4); }

// Errors only, to standard error.
class ErrorLog : public ILog {
 public:
  void Add(std::uint32_t level, std::wstring text) override {
    if (level <= LOG_ERROR) std::fprintf(stderr, "error: %ls\n", text.c_str());
  }
};

struct TypeSetup {
  int type;
  const char* name;
  int patch, klass, land;  // the level options
  std::function<void(IModel_CAT&, const fs::path& dir, int side)> configure;
};

// A tile grid of g_tile-cell tiles over the map.
void WriteTileGrid(const fs::path& path, int side) {
  const int across = (side + g_tile - 1) / g_tile;
  plxbench::WriteTiledInt16GeoTiff(path, side, [across](int r, std::vector<std::int16_t>& row) {
    for (std::size_t c = 0; c < row.size(); ++c)
      row[c] = static_cast<std::int16_t>((r / g_tile) * across + static_cast<int>(c) / g_tile + 1);
  });
}

// kPoints points at distinct random places whose windows lie within the map.
void WritePointTable(const fs::path& path, int side) {
  plxbench::XorShift64 next;
  std::set<std::pair<int, int>> places;
  const int span = side - 2 * PointRadius();
  std::ofstream out(path, std::ios::binary);
  out << "KPT_TABLE\r\n\r\n";
  for (int id = 0; id < g_points && span > 0;) {
    const int r = PointRadius() + static_cast<int>(next() % static_cast<std::uint64_t>(span));
    const int c = PointRadius() + static_cast<int>(next() % static_cast<std::uint64_t>(span));
    if (!places.insert({r, c}).second) continue;
    out << '[' << ++id << " : " << r << " : " << c << ']';
    if (id % 7 == 0) out << "\r\n";
  }
}

const std::vector<TypeSetup>& Types() {
  static const std::vector<TypeSetup> types = {
      {ANALYSIS_NSTD, "whole landscape", option::DO_NSTD_PATCH_LEVEL_STATS, option::DO_NSTD_CLASS_LEVEL_STATS,
       option::DO_NSTD_LANDS_LEVEL_STATS, [](IModel_CAT&, const fs::path&, int) {}},
      {ANALYSIS_XUPT, "user tiles", option::DO_XUPT_PATCH_LEVEL_STATS, option::DO_XUPT_CLASS_LEVEL_STATS,
       option::DO_XUPT_LANDS_LEVEL_STATS,
       [](IModel_CAT& m, const fs::path& dir, int side) {
         WriteTileGrid(dir / "tiles.tif", side);
         m.SetString(text::XUPT_GRID_INFO, (dir / "tiles.tif").wstring() + L", x, 999, x, x, 1, x, IDF_GeoTIFF");
       }},
      {ANALYSIS_XUNI, "uniform tiles", option::DO_XUNI_PATCH_LEVEL_STATS, option::DO_XUNI_CLASS_LEVEL_STATS,
       option::DO_XUNI_LANDS_LEVEL_STATS,
       [](IModel_CAT& m, const fs::path&, int) { m.SetNumeric(numeric::TILE_SIZE_XUNI, g_tile * kCell); }},
      {ANALYSIS_PUPP, "point windows", option::DO_PUPP_PATCH_LEVEL_STATS, option::DO_PUPP_CLASS_LEVEL_STATS,
       option::DO_PUPP_LANDS_LEVEL_STATS,
       [](IModel_CAT& m, const fs::path& dir, int side) {
         WritePointTable(dir / "points.kpt", side);
         m.SetNumeric(numeric::KERNEL_SHAPE_PUPP, 1);  // a circle
         m.SetNumeric(numeric::KERNEL_CIRCLE_RADIUS_PUPP, PointRadius() * kCell);
         m.SetString(text::PUPP_TABLE_PATH, (dir / "points.kpt").wstring());
       }},
      {ANALYSIS_RWOV, "random windows with overlap", option::DO_RWOV_PATCH_LEVEL_STATS,
       option::DO_RWOV_CLASS_LEVEL_STATS, option::DO_RWOV_LANDS_LEVEL_STATS,
       [](IModel_CAT& m, const fs::path&, int) {
         m.SetNumeric(numeric::KERNEL_SHAPE_RWOV, 0);  // a square
         m.SetNumeric(numeric::KERNEL_SQUARE_SIDE_RWOV, g_tile * kCell);
         m.SetNumeric(numeric::SAMPLE_COUNT_RWOV, kPoints);
         m.SetNumeric(numeric::BORDER_PERCENT_RWOV, 0);
       }},
      {ANALYSIS_XMWA, "moving window", option::UNAVAILABLE_LEVEL_STATS, option::UNAVAILABLE_LEVEL_STATS,
       option::DO_XMWA_LANDS_LEVEL_STATS,
       [](IModel_CAT& m, const fs::path&, int) {
         m.SetNumeric(numeric::KERNEL_SHAPE_XMWA, 0);  // a square
         m.SetNumeric(numeric::KERNEL_SQUARE_SIDE_XMWA, 10 * kCell);
       }},
      {ANALYSIS_RNOV, "random windows without overlap", option::DO_RNOV_PATCH_LEVEL_STATS,
       option::DO_RNOV_CLASS_LEVEL_STATS, option::DO_RNOV_LANDS_LEVEL_STATS,
       [](IModel_CAT& m, const fs::path&, int) {
         m.SetNumeric(numeric::KERNEL_SHAPE_RNOV, 0);
         m.SetNumeric(numeric::KERNEL_SQUARE_SIDE_RNOV, g_tile / 2 * kCell);
         m.SetNumeric(numeric::SAMPLE_COUNT_RNOV, kPoints / 4);
       }},
  };
  return types;
}

// The child: one run of `type` over the map, guarded by the budget or not;
// prints "analysed A charged C". The folder holds the type's inputs.
int Child(int type, const fs::path& map, bool guarded, const fs::path& dir, int side, int tile) {
  g_tile = tile;
  const WorkerThreadsBound bound;
  SetLog(std::make_shared<ErrorLog>());
  if (!guarded) {
    // As the driver's stand-in figure does: plenty, whatever the group holds.
    SetMemoryStatusSource([] { return MemoryStatus{UINT64_MAX / 2, UINT64_MAX / 2}; });
    SetCgroupFilesRoot(std::string());
    SetAddressSpaceSource([] { return AddressSpace{}; });
  }
  auto session = CreateSession(std::make_shared<plxbench::NoUI>(), CreateIOServicesDISK(), EngineBuilders());
  SetSession(session);
  std::shared_ptr<IModel_CAT> model = CreateModel(1);
  session->SetModel(model);
  const auto setup = std::find_if(Types().begin(), Types().end(), [type](const TypeSetup& t) { return t.type == type; });
  if (setup == Types().end() || model->SetAnalysisType(type) != STATUS_OK) return 2;
  std::shared_ptr<IMetrics> metrics = model->GetCurrentScenario()->GetMetrics();
  // The moving window maps two landscape metrics, a grid each.
  const std::vector<const wchar_t*> selected =
      type == ANALYSIS_XMWA ? std::vector<const wchar_t*>{L"lNP", L"lSHDI"}
                            : std::vector<const wchar_t*>{L"pAREA", L"pPERIM", L"pSHAPE", L"pCONTIG", L"cCA",
                                                          L"cNP", L"lTA", L"lNP", L"lSHDI"};
  for (const wchar_t* name : selected) model->SetMetricSelected(metrics->IdByName(name), true);
  for (const int level : {setup->patch, setup->klass, setup->land})
    if (level != option::UNAVAILABLE_LEVEL_STATS) model->SetOption(level, true);
  model->SetNumeric(numeric::NEIGHBORHOOD_RULE, 4);
  setup->configure(*model, dir, side);
  if (g_sampledLimits) {
    // Far more random windows than fit, saved as the programs save them.
    model->SetNumeric(numeric::SAMPLE_COUNT_RWOV, 1e9);
    model->SetNumeric(numeric::SAMPLE_COUNT_RNOV, 1e9);
    model->SetNumeric(numeric::KERNEL_SQUARE_SIDE_RNOV, g_tile * kCell);
    model->SetOption(option::AUTO_SAVE_RESULTS, true);
    model->SetString(text::OUTPUT_FOLDER_PATH, (dir / ("saved" + std::to_string(getpid()))).wstring());
  }
  SeedRandomInt(7);
  if (model->GetBatch()->AddLine(map.wstring() + L", x, 999, x, x, 1, x, IDF_GeoTIFF", true) != STATUS_OK) return 2;
  std::uint64_t charged = 0;
  RunOutcome outcome;
  std::size_t kept = 0;
  int saved = 0;
  {
    std::shared_ptr<IPLX_Engine> engine = session->GetEngineFactory().CreateEngine();
    auto* base = dynamic_cast<CEngine_BASE*>(engine.get());
    if (!base) return 2;
    std::vector<std::shared_ptr<IResultsetSTD>> results = engine->Run();
    outcome = engine->GetOutcome();
    charged = base->GetMemoryChargedAtMost();
    kept = results.size();
    if (g_sampledLimits) {
      try {
        auto store = CreateResultStore();
        store->AddAll(results);
        saved = SaveRunAutomatically(*model, *store, results) == AutoSave::kSaved ? 1 : 0;
      } catch (const std::bad_alloc&) {
        saved = 0;
      }
    }
  }
  // Analysed in full: a sampled raster whose drawing stopped for memory did
  // less than asked.
  std::printf("analysed %d left_out %d cut %d charged %llu kept %zu asked %lld saved %d\n",
              outcome.WholeBatchAnalysed() ? 1 : 0, outcome.outOfMemory, outcome.samplesCut,
              static_cast<unsigned long long>(charged), kept, static_cast<long long>(outcome.samplesAsked), saved);
  std::fflush(stdout);
  SetSession(nullptr);
  return 0;
}

struct ChildRun {
  bool killed = false;  // ended by a signal (the kernel's kill past a group's limit)
  bool analysed = false;
  bool leftOut = false;  // left out for lack of memory, as a refusal says
  bool cut = false;      // a sampled raster whose drawing stopped for memory
  std::uint64_t charged = 0;
  std::uint64_t peakRss = 0;  // bytes
  std::uint64_t kept = 0;     // result sets kept
  long long asked = 0;        // samples asked, when the drawing was cut
  bool saved = false;         // the save placed its files (--sampled-limits)
};

std::string g_self;
fs::path g_dir;
int g_side = 1000;

// A limit of the child's own (setrlimit), as ulimit -v or prlimit --data set it.
struct ChildLimit {
  int resource = -1;  // none
  rlim_t bytes = 0;
};

// Runs the child for `type` over `map`, in the group whose cgroup.procs is
// `procs` (none when empty), under `limit`.
ChildRun RunChild(int type, const fs::path& map, bool guarded, const std::string& procs, ChildLimit limit = {}) {
  const fs::path out = g_dir / "child.out";
  std::vector<std::string> args = {g_self,         "--child",
                                   std::to_string(type), map.string(),
                                   guarded ? "1" : "0",  g_dir.string(),
                                   std::to_string(g_side), std::to_string(g_tile),
                                   g_sampledLimits ? "sampled" : "full"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (!procs.empty()) {
      const int group = open(procs.c_str(), O_WRONLY);
      if (group < 0 || write(group, "0", 1) != 1) _exit(120);
      close(group);
    }
    const int file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0 || dup2(file, 1) < 0) _exit(121);
    if (limit.resource >= 0) {
      const rlimit value{limit.bytes, limit.bytes};
      if (setrlimit(limit.resource, &value) != 0) _exit(123);
    }
    execv(argv[0], argv.data());
    _exit(122);
  }
  ChildRun run;
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return run;
  run.killed = WIFSIGNALED(status);
  run.peakRss = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
  std::ifstream in(out);
  std::string word;
  int analysed = 0, leftOut = 0, cut = 0, saved = 0;
  unsigned long long charged = 0, kept = 0;
  long long asked = 0;
  if (in >> word >> analysed >> word >> leftOut >> word >> cut >> word >> charged >> word >> kept >> word >> asked >>
      word >> saved) {
    run.analysed = analysed > 0;
    run.leftOut = leftOut > 0;
    run.cut = cut > 0;
    run.charged = charged;
    run.kept = kept;
    run.asked = asked;
    run.saved = saved > 0;
  }
  return run;
}

double MB(std::uint64_t bytes) { return static_cast<double>(bytes) / 1e6; }

// The smallest group (bytes, to within `step`) in which `passes` holds for
// the child's run, searched from `start` up; kills of guarded runs counted.
std::uint64_t SmallestGroup(int version, std::uint64_t start, std::uint64_t step,
                            const std::function<bool(const ChildRun&)>& passes,
                            const std::function<ChildRun(const std::string&)>& run, int& kills, int& outs,
                            bool guarded) {
  auto tryGroup = [&](std::uint64_t limit) {
    plxtest::MemoryGroup group(version, limit);
    const ChildRun r = run(group.Procs());
    if (guarded && r.killed) {
      ++kills;
      std::fprintf(stderr, "killed in a group of %.1f MB\n", MB(limit));
    }
    if (guarded && r.leftOut) ++outs;
    return passes(r);
  };
  std::uint64_t hi = start;
  while (!tryGroup(hi)) hi *= 2;
  std::uint64_t lo = hi / 2;
  while (lo > 0 && tryGroup(lo)) {
    hi = lo;
    lo /= 2;
  }
  while (hi - lo > step) {
    const std::uint64_t mid = lo + (hi - lo) / 2;
    (tryGroup(mid) ? hi : lo) = mid;
  }
  return hi;
}

// The machine limits a user has, each as a case that passes or fails: the
// whole landscape of the fragmented map runs in a group little above its need
// on 2 threads and under a data-segment limit on 8; a moving window of two
// grids runs under an address-space limit on 8 threads; a group far too small
// leaves the raster out for memory, never killed, and a sampled run in one
// stops its drawing with the message, on 1 thread and on 8.
int LimitCases(const fs::path& fragmented, const fs::path& small, int version, const std::string& why) {
  struct Case {
    const char* label;
    int type;
    const fs::path& map;
    const char* threads;
    std::uint64_t group;  // bytes; 0: none
    ChildLimit limit;
    enum Outcome { kAnalysed, kLeftOut, kCut } expected;
  };
  const std::vector<Case> cases = {
      {"whole landscape, 2 threads, a group of 620 MB", ANALYSIS_NSTD, fragmented, "2", 620000000, {}, Case::kAnalysed},
      {"whole landscape, 8 threads, a data segment of 1000 MB", ANALYSIS_NSTD, fragmented, "8", 0,
       {RLIMIT_DATA, 1000000000}, Case::kAnalysed},
      {"moving window of two grids, 8 threads, an address space of 700000 kB", ANALYSIS_XMWA, small, "8", 0,
       {RLIMIT_AS, 700000 * 1024}, Case::kAnalysed},
      {"whole landscape, 2 threads, a group of 160 MB", ANALYSIS_NSTD, fragmented, "2", 160000000, {}, Case::kLeftOut},
      // Random windows of the 1000 x 1000 map need about 145 MB.
      {"random windows, 1 thread, a group of 60 MB", ANALYSIS_RWOV, small, "1", 60000000, {}, Case::kCut},
      {"random windows, 8 threads, a group of 60 MB", ANALYSIS_RWOV, small, "8", 60000000, {}, Case::kCut},
  };
  int failed = 0;
  for (const Case& c : cases) {
    if (c.group && !version) {
      std::printf("skipped  %s: %s\n", c.label, why.c_str());
      continue;
    }
    setenv("PLX_THREADS", c.threads, 1);
    std::unique_ptr<plxtest::MemoryGroup> group;
    if (c.group) group = std::make_unique<plxtest::MemoryGroup>(version, c.group);
    const ChildRun run = RunChild(c.type, c.map, true, group ? group->Procs() : std::string(), c.limit);
    const bool passed = !run.killed && (c.expected == Case::kAnalysed ? run.analysed
                                        : c.expected == Case::kLeftOut ? run.leftOut
                                                                       : run.cut && !run.leftOut);
    failed += passed ? 0 : 1;
    std::printf("%s  %s: %s, peak RSS %.1f MB, charged %.1f MB\n", passed ? "passed " : "FAILED ", c.label,
                run.killed     ? "killed"
                : run.analysed ? "analysed"
                : run.leftOut  ? "left out for memory"
                : run.cut      ? "drawing stopped for memory"
                               : "failed",
                MB(run.peakRss), MB(run.charged));
    std::fflush(stdout);
  }
  return failed == 0 ? 0 : 1;
}

// The sampled types under the limits a user has, on 1, 2 and 8 threads: the
// windows each run kept, whether it saved them, and its peak resident memory
// beside the limit. Every run must end with its drawing cut (or whole), its
// sets saved, never killed nor left out; the status is 1 otherwise.
int SampledLimits(const fs::path& map, int version, const std::string& why) {
  struct Limit {
    const char* label;
    std::uint64_t group;  // bytes; 0: none
    ChildLimit limit;
    std::uint64_t bytes;
  };
  const std::vector<Limit> limits = {
      {"group", 60000000, {}, 60000000},
      {"data", 0, {RLIMIT_DATA, 150000000}, 150000000},
      {"as", 0, {RLIMIT_AS, 1000000000}, 1000000000},
  };
  std::printf("%-5s %-31s %7s %-6s %-27s %9s %10s %6s %9s %8s\n", "type", "", "threads", "limit", "ended", "kept",
              "asked", "saved", "peak_rss", "limit_MB");
  int failed = 0;
  for (const int type : {ANALYSIS_XUPT, ANALYSIS_XUNI, ANALYSIS_PUPP, ANALYSIS_RWOV, ANALYSIS_RNOV}) {
    const auto setup =
        std::find_if(Types().begin(), Types().end(), [type](const TypeSetup& t) { return t.type == type; });
    for (const char* threads : {"1", "2", "8"}) {
      setenv("PLX_THREADS", threads, 1);
      for (const Limit& l : limits) {
        if (l.group && !version) {
          std::printf("%-5d %-31s %7s %-6s skipped: %s\n", type, setup->name, threads, l.label, why.c_str());
          continue;
        }
        std::unique_ptr<plxtest::MemoryGroup> group;
        if (l.group) group = std::make_unique<plxtest::MemoryGroup>(version, l.group);
        const ChildRun run = RunChild(type, map, true, group ? group->Procs() : std::string(), l.limit);
        const bool passed = !run.killed && !run.leftOut && (run.cut || run.analysed) && run.saved;
        failed += passed ? 0 : 1;
        const char* ended = run.killed ? "killed" : run.leftOut ? "left out for memory" : run.cut ? "drawing stopped for memory" : run.analysed ? "analysed in full" : "failed";
        std::printf("%-5d %-31s %7s %-6s %-27s %9llu %10lld %6s %9.1f %8.1f%s\n", type, setup->name, threads, l.label,
                    ended, static_cast<unsigned long long>(run.kept), run.asked, run.saved ? "yes" : "no",
                    MB(run.peakRss), MB(l.bytes), passed ? "" : "  FAILED");
        std::fflush(stdout);
      }
    }
  }
  return failed == 0 ? 0 : 1;
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
  return parts;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 9 && std::strcmp(argv[1], "--child") == 0) {
    g_sampledLimits = std::strcmp(argv[8], "sampled") == 0;
    if (g_sampledLimits) g_points = 30000;
    return Child(std::atoi(argv[2]), argv[3], std::strcmp(argv[4], "1") == 0, argv[5], std::atoi(argv[6]),
                 std::atoi(argv[7]));
  }

  std::string threads = "2", types = "1,3,4,5,6,7", maps = "fragmented,clustered";
  bool limitCases = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--limit-cases") == 0) {
      limitCases = true;
      g_side = 2107;  // 4.4 million cells, as a map of 1500 x 2960
    }
    if (std::strcmp(argv[i], "--sampled-limits") == 0) {
      g_sampledLimits = true;
      g_tile = 6;  // 27889 tiles of the map of 1000 x 1000 cells, within a 16-bit tile grid
      g_points = 30000;
    }
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--limit-cases" || flag == "--sampled-limits") {
      --i;
      continue;
    }
    if (flag == "--side") g_side = std::atoi(argv[i + 1]);
    else if (flag == "--threads") threads = argv[i + 1];
    else if (flag == "--types") types = argv[i + 1];
    else if (flag == "--maps") maps = argv[i + 1];
    else if (flag == "--tile") g_tile = std::max(4, std::atoi(argv[i + 1]));
  }
  setenv("PLX_THREADS", threads.c_str(), 1);
  g_self = fs::canonical("/proc/self/exe").string();
  plxbench::BenchFolder folder("memory_budget");
  g_dir = folder.path();

  int version = 0;
  std::string why;
  for (const int v : {1, 2}) {
    const plxtest::MemoryGroup probe(v, 1ull << 30);
    if (probe.Made()) {
      version = v;
      break;
    }
    why += (why.empty() ? "" : "; ") + probe.Why();
  }
  std::printf("side %d cells, windows of %d cells, %s threads; memory groups: %s\n", g_side, g_tile,
              g_sampledLimits ? "1, 2 and 8" : limitCases ? "2 or 8" : threads.c_str(),
              version ? ("cgroup version " + std::to_string(version)).c_str() : ("none (" + why + ")").c_str());
  if (g_sampledLimits) {
    plxbench::MakeClusteredRaster(g_dir / "clustered.tif", g_side, 50);
    return SampledLimits(g_dir / "clustered.tif", version, why);
  }
  if (limitCases) {
    plxbench::MakeFragmentedRaster(g_dir / "fragmented.tif", g_side);
    plxbench::MakeFragmentedRaster(g_dir / "small.tif", 1000);
    return LimitCases(g_dir / "fragmented.tif", g_dir / "small.tif", version, why);
  }
  std::printf("%-7s %-11s %-31s %9s %9s %7s %8s %8s %6s %5s %5s\n", "type", "map", "", "peak_rss", "charged", "ch/rss",
              "need", "fits", "ratio", "kills", "outs");
  for (const std::string& mapName : Split(maps)) {
    const fs::path map = g_dir / (mapName + ".tif");
    if (mapName == "fragmented") plxbench::MakeFragmentedRaster(map, g_side);
    else plxbench::MakeClusteredRaster(map, g_side, 50);
    for (const std::string& typeText : Split(types)) {
      const int type = std::atoi(typeText.c_str());
      const auto setup =
          std::find_if(Types().begin(), Types().end(), [type](const TypeSetup& t) { return t.type == type; });
      if (setup == Types().end()) continue;
      const ChildRun free = RunChild(type, map, true, std::string());
      std::printf("%-7d %-11s %-31s %9.1f %9.1f %7.3f", type, mapName.c_str(), setup->name, MB(free.peakRss),
                  MB(free.charged), free.peakRss ? static_cast<double>(free.charged) / free.peakRss : 0.0);
      if (!version || !free.analysed) {
        std::printf("  %s\n", free.analysed ? "(no memory group)" : "(not analysed without a limit)");
        std::fflush(stdout);
        continue;
      }
      const std::uint64_t step = std::max<std::uint64_t>(2000000, free.peakRss / 200);
      int kills = 0, outs = 0;
      const std::uint64_t need = SmallestGroup(
          version, free.peakRss, step, [](const ChildRun& r) { return !r.killed && r.analysed; },
          [&](const std::string& procs) { return RunChild(type, map, false, procs); }, kills, outs, false);
      const std::uint64_t fits = SmallestGroup(
          version, need, step, [](const ChildRun& r) { return !r.killed && r.analysed; },
          [&](const std::string& procs) { return RunChild(type, map, true, procs); }, kills, outs, true);
      std::printf(" %8.1f %8.1f %6.3f %5d %5d\n", MB(need), MB(fits), static_cast<double>(fits) / need, kills, outs);
      std::fflush(stdout);
    }
  }
  return 0;
}
