// The scan and the three landscape phases with every attribute asked for, on
// generated class maps of 1, 4, 16 and 64 million cells (8 classes, mean
// patch size about 40 cells, a few very large patches), once with a short
// search radius and CONNECT threshold (5 and 3 cells: PROX, SIMI and the
// joins search the edge-cell grid) and once with long ones (25 and 15 cells:
// they search the k-d trees). Reports the processor time per cell of each
// phase (thread time of the fastest of three runs, so that other programs on
// the machine inflate it as little as possible) and the peak resident memory
// of the process while that map size ran (the map itself included).
//
//   build-*/bench/plx_bench_ScanPhases

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/XorShift64.h"
#include "analysis/scan/CLandscape.h"
#include "analysis/scan/CScanner.h"
#include "core/CLayer_INFO.h"
#include "core/CLayer_INT32MEM.h"
#include "files/CTable_ClassDescriptors.h"
#include "files/CTable_EdgeContrast.h"
#include "files/CTable_EdgeDepthFIXED.h"
#include "files/CTable_Similarity.h"
#include "model/PlxIds.h"
#include "tests/support/FakeModel.h"
#include "tests/support/TestRunSettings.h"

namespace {

constexpr double kCellSize = 30.0;

// Restarts the process's peak resident size at its current size, so that the
// peak read after a run belongs to that run's map size alone.
void ResetPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
}

double PeakMegabytes() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// Processor time of the calling thread: the figures stay meaningful while
// other programs share the machine.
struct ThreadClock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<ThreadClock, duration>;
  static time_point now() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return time_point(duration(static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec));
  }
};

struct Landscape {
  std::int64_t cells = 0;
  std::shared_ptr<plx::ILayer_INT32> layer;
  std::shared_ptr<plxtest::FakeModel> model;
  std::unique_ptr<plx::CTable_EdgeDepthFIXED> depth;
  std::unique_ptr<plx::CTable_EdgeContrast> contrast;
  std::unique_ptr<plx::CTable_Similarity> similarity;
};

// A clumped random map: each cell copies its left or upper neighbour or
// starts a new class; then a few large discs and a long band of one class.
std::unique_ptr<Landscape> MakeLandscape(std::int64_t cells) {
  const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(cells))));
  auto l = std::make_unique<Landscape>();
  l->cells = static_cast<std::int64_t>(side) * side;
  std::vector<std::int32_t> v(static_cast<std::size_t>(l->cells));
  plxbench::XorShift64 next;
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c) {
      const std::size_t i = static_cast<std::size_t>(r) * side + c;
      const std::uint64_t x = next() % 1000;
      if (x < 470 && c > 0)
        v[i] = v[i - 1];
      else if (x < 958 && r > 0)
        v[i] = v[i - static_cast<std::size_t>(side)];
      else if (x < 962)
        v[i] = 999;  // background
      else
        v[i] = 1 + static_cast<std::int32_t>(next() % 8);
    }
  // Very large patches: four discs and a band.
  const int radius = side / 12;
  const int centres[4][2] = {{side / 4, side / 4}, {side / 4, 3 * side / 4}, {3 * side / 4, side / 4},
                             {3 * side / 4, 3 * side / 4}};
  for (int k = 0; k < 4; ++k)
    for (int r = centres[k][0] - radius; r <= centres[k][0] + radius; ++r)
      for (int c = centres[k][1] - radius; c <= centres[k][1] + radius; ++c) {
        const int dr = r - centres[k][0], dc = c - centres[k][1];
        if (dr * dr + dc * dc <= radius * radius) v[static_cast<std::size_t>(r) * side + c] = 1 + k;
      }
  for (int r = side / 2 - 3; r <= side / 2 + 3; ++r)
    for (int c = 0; c < side; ++c) v[static_cast<std::size_t>(r) * side + c] = 5;

  auto info = plx::CopyLayerInfoINT32(nullptr, true);
  info->SetRowCount(side);
  info->SetColCount(side);
  info->SetCellSize(kCellSize);
  l->layer = plx::CreateLayerINT32MEM(info);
  for (int r = 0; r < side; ++r) l->layer->SetRow(1 + r, v.data() + static_cast<std::size_t>(r) * side);

  const std::int32_t end = static_cast<std::int32_t>(l->layer->GetCensus()->GetEndIndex());
  l->model = std::make_shared<plxtest::FakeModel>();
  l->model->NeedEverything();
  l->model->numerics[plx::numeric::NEIGHBORHOOD_RULE] = 8;
  l->model->numerics[plx::numeric::clBGND_PART_EDGE_VAL] = 50;
  l->model->descriptors = std::make_shared<plx::CTable_ClassDescriptors>(l->layer->GetCensus(), l->layer->GetInfo());
  l->depth = std::make_unique<plx::CTable_EdgeDepthFIXED>(2, end);
  l->depth->Set(0, 0, 2 * kCellSize);
  l->contrast = std::make_unique<plx::CTable_EdgeContrast>(2, end);
  l->similarity = std::make_unique<plx::CTable_Similarity>(2, end);
  for (int i = 2; i < end; ++i)
    for (int j = 2; j < end; ++j) {
      l->contrast->Set(i, j, i == j ? 0 : 0.25 * ((i + j) % 4));
      if (i != j) l->similarity->Set(i, j, 0.1 * ((i * j) % 10));
    }
  l->model->edgeDepth = l->depth.get();
  l->model->edgeContrast = l->contrast.get();
  l->model->similarity = l->similarity.get();
  return l;
}

std::unique_ptr<Landscape> g_current;

Landscape& Get(std::int64_t cells) {
  if (!g_current || g_current->cells != static_cast<std::int64_t>(std::pow(std::lround(std::sqrt(double(cells))), 2))) {
    g_current.reset();
    g_current = MakeLandscape(cells);
  }
  return *g_current;
}

// One map size with the search radius, the CONNECT threshold and the edge
// depth given in cells.
void ScanAndPhases(benchmark::State& state, double radiusCells, double thresholdCells, double depthCells = 2) {
  Landscape& l = Get(state.range(0));
  const double n = static_cast<double>(l.cells);
  l.model->numerics[plx::numeric::pclSEARCH_RADIUS] = radiusCells * kCellSize;
  l.model->numerics[plx::numeric::clTHRESHOLD_DISTANCE] = thresholdCells * kCellSize;
  l.depth->Set(0, 0, depthCells * kCellSize);
  const plx::RunSettings settings = plxtest::TestRunSettings(*l.model, kCellSize);
  ResetPeak();
  // Each phase's fastest iteration: the one least disturbed by other
  // programs sharing the machine's caches and memory bandwidth.
  double scan = 1e300, one = 1e300, two = 1e300, patches = 0, largest = 0;
  for (auto _ : state) {
    using clock = ThreadClock;
    plx::CScanner scanner(l.model, settings, nullptr);
    std::shared_ptr<plx::CLandscape> landscape;
    const auto t0 = clock::now();
    scanner.Scan(landscape, l.layer, nullptr);
    const auto t1 = clock::now();
    landscape->ProcessPatchLevel(l.layer);
    const auto t2 = clock::now();
    landscape->ProcessClassAndLandscapeLevels(l.layer);
    const auto t3 = clock::now();
    const double s = std::chrono::duration<double>(t1 - t0).count();
    const double p1 = std::chrono::duration<double>(t2 - t1).count();
    const double p2 = std::chrono::duration<double>(t3 - t2).count();
    scan = std::min(scan, s);
    one = std::min(one, p1);
    two = std::min(two, p2);
    patches = static_cast<double>(landscape->patches.size());
    largest = landscape->data.largestPatchArea;
    state.SetIterationTime(s + p1 + p2);
    benchmark::DoNotOptimize(landscape->data.aggregationIndex);
  }
  state.counters["scan_ns_per_cell"] = scan / n * 1e9;
  state.counters["phase1_ns_per_cell"] = one / n * 1e9;
  state.counters["phase23_ns_per_cell"] = two / n * 1e9;
  state.counters["patches"] = patches;
  state.counters["mean_patch_cells"] = n / patches;
  state.counters["largest_patch_cells"] = largest;
  state.counters["peak_MB"] = PeakMegabytes();
  state.counters["map_MB"] = n * sizeof(std::int32_t) / (1024.0 * 1024.0);
}

// Short radius and threshold: the edge-cell grid.
void BM_ScanAndPhases(benchmark::State& state) { ScanAndPhases(state, 5, 3); }

// Long radius and threshold: the k-d trees.
void BM_ScanAndPhasesLongRadius(benchmark::State& state) { ScanAndPhases(state, 25, 15); }

// An edge depth far beyond the map (1e20 m): every patch erodes whole.
void BM_ScanAndPhasesDepthBeyondMap(benchmark::State& state) { ScanAndPhases(state, 5, 3, 1e20 / kCellSize); }

// The runs of the benchmarks: maps of 1, 4, 16 and 64 mega cells, three
// iterations each, timed by the sum of the phases' own clocks.
void MapSizes(benchmark::internal::Benchmark* b) {
  for (int mega : {1, 4, 16, 64}) b->Arg(mega << 20);
  b->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_ScanAndPhases)->Apply(MapSizes);
BENCHMARK(BM_ScanAndPhasesLongRadius)->Apply(MapSizes);
BENCHMARK(BM_ScanAndPhasesDepthBeyondMap)->Apply(MapSizes);

BENCHMARK_MAIN();
