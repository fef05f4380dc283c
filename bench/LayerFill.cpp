// Fills a class map of 10^8 cells (10000 x 10000) row by row, as every raster
// loader does, and reports the time and the memory per cell.
//   plx_bench_LayerFill
// Counters: ns_per_cell (SetRow only, wall clock; the layer is made outside
// the timing)
// and bytes_per_cell (cells, border and row table of the layer over its
// landscape cells).

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/CLayer_INFO.h"
#include "core/CLayer_INT32MEM.h"

namespace {

constexpr int kRows = 10000;
constexpr int kCols = 10000;

// One row of class values: runs of a handful of classes, a few negative
// (outside) cells and nodata cells, offset by `base` (large bases exercise
// the census's lookup of values beyond its direct table).
std::vector<std::int32_t> MakeRow(int k, std::int32_t base) {
  std::vector<std::int32_t> row(kCols);
  for (int c = 0; c < kCols; ++c) {
    const int cls = ((c / 37) + (k / 23)) % 12;
    std::int32_t v = base + cls;
    if ((c + k) % 101 == 0) v = -v;
    if ((c * 7 + k) % 211 == 0) v = -9999;
    row[c] = v;
  }
  return row;
}

void FillLayer(benchmark::State& state) {
  const std::int32_t base = static_cast<std::int32_t>(state.range(0));
  auto info = plx::CreateLayerInfoINT32(L"IDF_BENCH", L"Bench grid");
  info->SetRowCount(kRows);
  info->SetColCount(kCols);
  info->SetNoDataValue(-9999);
  info->SetBackgroundValue(999);
  std::vector<std::vector<std::int32_t>> rows;
  for (int k = 0; k < 64; ++k) rows.push_back(MakeRow(k, base));

  double bytesPerCell = 0.0;
  double seconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    auto layer = plx::CreateLayerINT32MEM(info);
    if (!layer) {
      state.SkipWithError("layer not made");
      return;
    }
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const int first = layer->GetFirstRow();
    for (int k = 0; k < kRows; ++k) {
      if (!layer->SetRow(first + k, rows[k % rows.size()].data())) {
        state.SkipWithError("SetRow failed");
        return;
      }
    }
    benchmark::DoNotOptimize(layer->GetCells());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    const double total = static_cast<double>(layer->GetTotalRows()) * layer->GetTotalCols();
    bytesPerCell = (total * sizeof(std::int32_t) + layer->GetTotalRows() * sizeof(std::int32_t*)) /
                   (static_cast<double>(kRows) * kCols);
    layer.reset();
    state.ResumeTiming();
  }
  const double cells = static_cast<double>(kRows) * kCols;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * cells));
  state.counters["ns_per_cell"] = seconds * 1e9 / (cells * static_cast<double>(state.iterations()));
  state.counters["bytes_per_cell"] = bytesPerCell;
}

}  // namespace

// Small class values (the direct table) and values past 2^20 (the hash table).
BENCHMARK(FillLayer)->Arg(1)->Arg(5000000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
