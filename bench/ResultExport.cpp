// Filling a standard result set and writing it as result text: the cost per
// stored value of the puts, the formatting and the row writer.

#include <benchmark/benchmark.h>

#include <memory>

#include "analysis/engines/results/CResultStreamSet.h"
#include "analysis/engines/results/IResultsetSTD.h"
#include "model/CMetrics.h"
#include "model/PlxIds.h"

namespace {

// Three values identify the patch and the rest are reals; Fill takes its count of reals from this
// number, so the item counts below stay right when it changes.
constexpr int kMetricsPerPatch = 10;

// Both strings are added once, before the loop, and each patch stores only the codes returned for
// them.
std::shared_ptr<plx::IResultsetSTD> Fill(int patches) {
  auto set = plx::MakeResultsetSTD(1, L"map.tif", 8);
  const int name = set->AddString(L"map.tif");
  const int type = set->AddString(L"forest");
  for (int p = 1; p <= patches; ++p) {
    // Spreads the patches over scopes 3 to 9: patch 6 goes to 9, patch 7 back to 3.
    const int scope = 3 + p % 7;
    set->PutCode(scope, p, plx::metric::pLID, name);
    set->PutCount(scope, p, plx::metric::pPID, p);
    set->PutCode(scope, p, plx::metric::pTYPE, type);
    // Seven reals under ids 10004 to 10010; patch 2 stores 3.74 for m = 3.
    for (int m = 0; m < kMetricsPerPatch - 3; ++m) set->PutReal(scope, p, 10004 + m, p * 0.37 + m);
  }
  return set;
}

void BM_FillResultset(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Fill(static_cast<int>(state.range(0))));
  state.SetItemsProcessed(state.iterations() * state.range(0) * kMetricsPerPatch);
}
BENCHMARK(BM_FillResultset)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WriteRowsToFile(benchmark::State& state) {
  static plx::CMetrics catalogue;
  // Filled once before the timed loop, so each iteration writes the same set.
  auto set = Fill(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto out = OpenResultFile(L"/dev/null");
    // Never opened, so text sent to it is dropped.
    std::wofstream none;
    set->WriteHeader(*out, 2);
    set->WriteRows(none, *out, none, none);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * kMetricsPerPatch);
}
BENCHMARK(BM_WriteRowsToFile)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
