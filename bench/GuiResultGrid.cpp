// The results browser's patch grid over a large result set: building the
// table (its row keys copied once), reading one screenful of cells, and
// showing the set in a real grid, with the one-line row height found from
// the first row against fitting every row to its cells.
//
// The grid benchmarks need a display: run under xvfb-run, for instance
//   xvfb-run -a build/bench/plx_bench_GuiResultGrid
// Without one only the table benchmarks run.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/init.h>

#include "analysis/engines/results/IResultsetSTD.h"
#include "core/IChangeTracker.h"
#include "model/CModel_CAT.h"
#include "model/PlxIds.h"
#include "plx_gui/wxGTable_Resultset.h"
#include "files/CreateModel.h"

namespace {

constexpr int kMetricsPerPatch = 8;
constexpr int kScreenRows = 40;

std::shared_ptr<plx::IResultsetSTD> Fill(int patches) {
  auto set = plx::MakeResultsetSTD(1, L"map.tif", 8);
  const int name = set->AddString(L"map.tif");
  for (int p = 1; p <= patches; ++p) {
    const int scope = 3 + p % 7;
    set->PutCode(scope, p, plx::metric::pLID, name);
    set->PutCount(scope, p, plx::metric::pPID, p);
    for (int m = 0; m < kMetricsPerPatch - 2; ++m) set->PutReal(scope, p, plx::metric::pAREA + m, p * 0.37 + m);
  }
  return set;
}

const std::shared_ptr<plx::IResultsetSTD>& SetOf(int patches) {
  static std::map<int, std::shared_ptr<plx::IResultsetSTD>> sets;
  auto& set = sets[patches];
  if (!set) set = Fill(patches);
  return set;
}

void BM_PatchTableBuild(benchmark::State& state) {
  const auto& set = SetOf(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(std::make_unique<plx::wxGTable_ResultsetPATCH>(set));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PatchTableBuild)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_PatchTableScreenful(benchmark::State& state) {
  plx::wxGTable_ResultsetPATCH table(SetOf(static_cast<int>(state.range(0))));
  const int middle = table.GetNumberRows() / 2;
  for (auto _ : state) {
    for (int r = middle; r < middle + kScreenRows; ++r)
      for (int c = 0; c < table.GetNumberCols(); ++c) benchmark::DoNotOptimize(table.GetValue(r, c));
  }
  state.SetItemsProcessed(state.iterations() * kScreenRows * table.GetNumberCols());
}
BENCHMARK(BM_PatchTableScreenful)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Shows the set in a grid of a frame; range(1) 1 fits every row, 0 fits
// the first row and gives all rows its height.
void BM_GridShowSet(benchmark::State& state) {
  if (!wxTheApp || !wxTheApp->IsGUI()) {
    state.SkipWithError("no display");
    return;
  }
  const auto& set = SetOf(static_cast<int>(state.range(0)));
  auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(800, 600));
  auto* grid = new wxGrid(frame, wxID_ANY);
  for (auto _ : state) {
    grid->SetTable(new plx::wxGTable_ResultsetPATCH(set), true, wxGrid::wxGridSelectCells);
    if (state.range(1) != 0) {
      grid->AutoSizeRows();
    } else {
      grid->AutoSizeRow(0, true);
      grid->SetDefaultRowSize(grid->GetRowSize(0), true);
    }
  }
  frame->Destroy();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GridShowSet)->Args({10000, 1})->Args({10000, 0})->Args({1000000, 0})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The grid's column headers read the acronym map, which a model fills.
  auto previous = plx::SetChangeTracker(std::make_shared<CChangeTracker_NULL>());
  plx::CreateModel(1);
  plx::SetChangeTracker(previous);
  wxApp::SetInstance(new wxApp);
  const bool gui = wxEntryStart(argc, argv);
  if (gui) wxTheApp->CallOnInit();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gui) wxEntryCleanup();
  return 0;
}
