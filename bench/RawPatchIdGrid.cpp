// The patch-ID grid of a raw 8-bit map of 5000 x 5000 cells with more patches
// than a byte holds: the look through the grid that finds its least and
// greatest number (WidenRawGridToHold, which every raw 8- or 16-bit map's
// whole-landscape run makes once before its patch-ID grids are saved), beside
// the save of the grid at the width found (32 bits here) that follows it.
//   plx_bench_RawPatchIdGrid
// Counters: ns_per_cell (wall clock; the grid is made and filled outside the
// timing).

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchFolder.h"
#include "core/CLayer_PIDMEM.h"
#include "core/io/CIODrv_Raw.h"

namespace {

constexpr int kSide = 5000;

plxbench::BenchFolder& Folder() {
  static plxbench::BenchFolder folder("RawPatchIdGrid");
  return folder;
}

// Patches of 3 x 3 cells numbered in scan order, every seventh cell outside
// them (the negated background, -200): about 2.8 million patch numbers, more
// than 16 bits hold.
std::shared_ptr<plx::ILayer_INT32> MakeGrid(plx_io::IIODrv& driver) {
  auto info = driver.NewLayerInfoINT32();
  info->SetRowCount(kSide);
  info->SetColCount(kSide);
  info->SetCellSize(10.0);
  info->SetBackgroundValue(200);
  info->SetNameExternal((Folder().path() / "map_id8.raw").wstring().c_str());
  auto grid = plx::CreateLayerPIDMEM(info);
  std::vector<std::int32_t> row(kSide);
  for (int r = 0; r < kSide; ++r) {
    for (int c = 0; c < kSide; ++c) row[c] = (r * kSide + c) % 7 == 0 ? -200 : (r / 3) * (kSide / 3 + 1) + c / 3 + 1;
    grid->SetRow(grid->GetFirstRow() + r, row.data());
  }
  return grid;
}

void Report(benchmark::State& state, double seconds) {
  const double cells = static_cast<double>(kSide) * kSide * static_cast<double>(state.iterations());
  state.SetItemsProcessed(static_cast<std::int64_t>(cells));
  state.counters["ns_per_cell"] = seconds * 1e9 / cells;
}

void FindWidth(benchmark::State& state) {
  plx_io::CIODrv_Raw08BIT raw8;
  auto grid = MakeGrid(raw8);
  double seconds = 0.0;
  for (auto _ : state) {
    grid->GetInfo()->SetDriverId(raw8.GetGUID().c_str());
    const auto start = std::chrono::steady_clock::now();
    const plx_io::RawWidening widening = plx_io::WidenRawGridToHold(*grid);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (widening.after != 32) state.SkipWithError("not widened to 32 bits");
  }
  Report(state, seconds);
}

void SaveWide(benchmark::State& state) {
  plx_io::CIODrv_Raw32BIT raw32;
  auto grid = MakeGrid(raw32);
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!raw32.SaveINT32(grid, std::wstring(), 0)) state.SkipWithError("not saved");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  Report(state, seconds);
}

}  // namespace

BENCHMARK(FindWidth)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SaveWide)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  plxbench::RunBenchmarks(argc, argv);
  return 0;
}
