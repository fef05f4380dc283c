// The five cell-level kernel metrics of CEngine_UNIK. Each reads its
// settings and makes its providers and sample list anew (PrepareKernels),
// then lets the kernel sweep spread every sample's kernel on all cores and
// folds the weighted kernel into its grid:
//   conductance    adds probability x weight and a hit into every covered
//                  cell (kernels in a fixed order per cell, see CKernelSweep)
//   the other four one value per sample cell; a kernel whose weights sum to
//                  0 (a sample no class cell around it is reached from) has
//                  no value and keeps -999, like every cell that is no sample

#include <cmath>
#include <cstdlib>
#include <vector>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "analysis/engines/kernels/CEngine_UNIK.h"
#include "analysis/engines/kernels/CHoodGROUP.h"
#include "analysis/engines/kernels/ClassTableArray.h"
#include "core/Format.h"
#include "core/ICensus.h"
#include "core/IIO_Services.h"
#include "core/ILayer_FLT32.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/ISession.h"
#include "core/PlxConstants.h"
#include "core/plx_exception.h"
#include "model/ITable_SquarePLX.h"
#include "core/IModel_CAT.h"

namespace plx {

namespace {

constexpr float kNoValue = -999.0f;

std::shared_ptr<ILayer_FLT32> CreateGrid(ILayer_INT32& dataset) {
  std::shared_ptr<ISession> session = GetSession();
  if (!session) throw plx_exception(L"Model error: ", L"no session to create the output grids through");
  std::shared_ptr<ILayer_FLT32> grid = session->GetIOServices().CreateLayerFLT32Like(dataset.GetInfo());
  // -999 marks the cells without a value, as the grid's nodata value.
  if (grid && grid->GetInfo()) grid->GetInfo()->SetNoDataValue(kNoValue);
  return grid;
}

// Calls f(code, output cell) for every landscape cell.
template <typename F>
void ForLandscape(const ILayer_INT32& dataset, ILayer_FLT32& grid, F&& f) {
  for (std::int32_t r = dataset.GetFirstRow(); r < dataset.GetEndRow(); ++r) {
    const std::int32_t* codes = dataset.GetRowPtr(r);
    float* out = grid.GetCellPtr(r, 0);
    for (std::int32_t c = dataset.GetFirstCol(); c < dataset.GetEndCol(); ++c) f(codes[c], out[c]);
  }
}

std::int32_t CensusSize(ILayer_INT32& dataset) { return static_cast<std::int32_t>(dataset.GetCensus()->GetEndIndex()); }

// The dataset's codes by total-grid position, read without a call per cell.
struct Codes {
  explicit Codes(const ILayer_INT32& dataset)
      : cells(dataset.GetCells()), stride(static_cast<std::size_t>(dataset.GetTotalCols())) {}
  std::size_t Index(std::int32_t row, std::int32_t col) const {
    return static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(col);
  }
  std::int32_t At(std::int32_t row, std::int32_t col) const { return cells[Index(row, col)]; }
  const std::int32_t* cells;
  std::size_t stride;
};

}  // namespace

template <typename Value>
std::int32_t CEngine_UNIK::ComputePerSample(const std::shared_ptr<ILayer_INT32>& dataset, const KernelRun& run,
                                            const wchar_t* progressText, const wchar_t* fileName,
                                            const wchar_t* logText, Value&& value) {
  std::shared_ptr<ILayer_FLT32> grid = CreateGrid(*dataset);
  ForLandscape(*dataset, *grid, [](std::int32_t, float& out) { out = kNoValue; });
  CKernelSweep sweep(*dataset, run.surface, run.kernel, run.samples, progress.get());
  sweep.Start(FormatText(progressText, run.samples.size()));
  sweep.EachSample([&](std::size_t k, CKernelSweep::Worker& w) {
    const SampleCell& s = run.samples[k];
    grid->GetCellPtr(s.row, 0)[s.col] = value(s, w);
  });
  const std::wstring path = SaveGrid(grid, *dataset, fileName);
  if (path.empty()) return STATUS_FAILED;
  Log(LOG_INFO, FormatText(logText, logPrefix_, path));
  return STATUS_OK;
}

std::int32_t CEngine_UNIK::ComputeConductance(std::shared_ptr<ILayer_INT32> dataset) {
  std::shared_ptr<IProvider_Probability> probability;
  const KernelRun run = PrepareKernels(dataset, &probability);
  std::shared_ptr<ILayer_FLT32> sums = CreateGrid(*dataset);
  std::shared_ptr<ILayer_FLT32> raw = CreateGrid(*dataset);
  std::shared_ptr<ILayer_FLT32> hits = CreateGrid(*dataset);
  // Class cells inside the landscape start at 0; every other landscape cell
  // holds -2 and is never covered (no kernel lists it).
  ForLandscape(*dataset, *sums, [](std::int32_t code, float& out) { out = code > 2 ? 0.0f : -2.0f; });
  ForLandscape(*dataset, *hits, [](std::int32_t code, float& out) { out = code > 2 ? 0.0f : -2.0f; });
  float* sum = sums->GetCellPtr(0, 0);
  float* hit = hits->GetCellPtr(0, 0);
  const Codes codes(*dataset);

  CKernelSweep sweep(*dataset, run.surface, run.kernel, run.samples, progress.get());
  sweep.Start(FormatText(L"Processing %d cells [conductance].", run.samples.size()));
  sweep.EachSampleOrdered([&](std::size_t k, CKernelSweep::Worker& w) {
    const double p = probability->GetValue(run.samples[k].row, run.samples[k].col);
    for (KernelCell& r : w.records) {
      r.weightedValue = p * r.weight;
      const std::size_t i = codes.Index(r.row, r.column);
      // A sample outside the landscape lists itself; its cell keeps the -2
      // that marks such cells instead of counting from it.
      if (codes.cells[i] < 0) continue;
      hit[i] += 1.0f;
      sum[i] = static_cast<float>(static_cast<double>(sum[i]) + r.weightedValue);
    }
  });

  // The mean over the kernels that cover a cell; background, nodata and the
  // border's code hold no value.
  for (std::int32_t row = dataset->GetFirstRow(); row < dataset->GetEndRow(); ++row) {
    const std::int32_t* codes = dataset->GetRowPtr(row);
    float* s = sums->GetCellPtr(row, 0);
    float* w = raw->GetCellPtr(row, 0);
    float* h = hits->GetCellPtr(row, 0);
    for (std::int32_t c = dataset->GetFirstCol(); c < dataset->GetEndCol(); ++c) {
      if (std::abs(codes[c]) <= 2) {
        s[c] = w[c] = h[c] = kNoValue;
        continue;
      }
      w[c] = s[c];
      if (s[c] > 0 && h[c] > 0) s[c] = s[c] / h[c];
    }
  }
  const std::wstring path = SaveGrid(sums, *dataset, L"conductance");
  if (path.empty()) return STATUS_FAILED;
  Log(LOG_INFO, FormatText(L"%s conductance output file is: %s", logPrefix_, path));
  if (SaveGrid(raw, *dataset, L"raw_conductance").empty()) return STATUS_FAILED;
  if (SaveGrid(hits, *dataset, L"hit_conductance").empty()) return STATUS_FAILED;
  return STATUS_OK;
}

std::int32_t CEngine_UNIK::ComputeKernelSimilarity(std::shared_ptr<ILayer_INT32> dataset) {
  const KernelRun run = PrepareKernels(dataset, nullptr);
  const ITable_SquarePLX* table = model->GetSimilarityTable();
  if (!table) throw plx_exception(L"Fatal error encountered: ", L"missing similarity table.");
  const std::int32_t size = CensusSize(*dataset);
  const std::vector<double> similarity = ClassTableArray(*table, size);
  const Codes codes(*dataset);
  return ComputePerSample(dataset, run, L"Processing %d cells [ksim].", L"ksim",
                          L"%s kernel similarity index output file is: %s",
                          [&](const SampleCell& s, CKernelSweep::Worker& w) {
                            const double* row =
                                similarity.data() + static_cast<std::size_t>(std::abs(codes.At(s.row, s.col))) * size;
                            double weighted = 0.0, total = 0.0;
                            for (const KernelCell& r : w.records) {
                              weighted += r.weight * row[std::abs(codes.At(r.row, r.column))];
                              total += r.weight;
                            }
                            return total > 0 ? static_cast<float>(weighted / total) : kNoValue;
                          });
}

std::int32_t CEngine_UNIK::ComputeKernelDiversity(std::shared_ptr<ILayer_INT32> dataset) {
  const KernelRun run = PrepareKernels(dataset, nullptr);
  const std::int32_t size = CensusSize(*dataset);
  const Codes codes(*dataset);
  return ComputePerSample(dataset, run, L"Processing %d cells [kdi].", L"kdi",
                          L"%s kernel diversity index output file is: %s",
                          [&](const SampleCell&, CKernelSweep::Worker& w) {
                            // Weight per code, codes as stored (signed), in
                            // the order the kernel first meets them.
                            w.sums.resize(2 * static_cast<std::size_t>(size) + 1, 0.0);
                            w.keys.clear();
                            double total = 0.0;
                            for (const KernelCell& r : w.records) {
                              const std::size_t key = static_cast<std::size_t>(codes.At(r.row, r.column) + size);
                              if (w.sums[key] == 0.0 && r.weight != 0.0)
                                w.keys.push_back(static_cast<std::int32_t>(key));
                              w.sums[key] += r.weight;
                              total += r.weight;
                            }
                            double squares = 0.0;
                            for (std::int32_t key : w.keys) {
                              const double share = w.sums[static_cast<std::size_t>(key)] / total;
                              squares += share * share;
                              w.sums[static_cast<std::size_t>(key)] = 0.0;
                            }
                            return total > 0 ? static_cast<float>(1.0 - squares) : kNoValue;
                          });
}

std::int32_t CEngine_UNIK::ComputeEdgeDensity(const std::shared_ptr<ILayer_INT32>& dataset,
                                              const std::vector<double>* contrast, const wchar_t* progressText,
                                              const wchar_t* fileName, const wchar_t* logText, const KernelRun& run) {
  const std::int32_t rule = DatasetSettings(dataset->GetCellSize()).neighbourRule;
  const double corner = rule == 8 ? 1.0 / std::sqrt(2.0) : 0.0;
  const std::int32_t size = CensusSize(*dataset);
  // The neighbours' steps in the groups' order, as steps in the total grid.
  const std::int64_t stride = dataset->GetTotalCols();
  std::vector<std::int64_t> steps;
  std::vector<double> stepWeights;
  auto take = [&](const CHoodGROUP& g) {
    std::int32_t i = 0;
    for (auto it = g.Begin(); it != g.End(); ++it, ++i) {
      steps.push_back(it->first * stride + it->second);
      stepWeights.push_back(i < 4 ? 1.0 : corner);
    }
  };
  if (rule == 4) take(CHoodGroupFOUR(0, 0));
  else take(CHoodGroupEIGHT(0, 0));
  const double perCell = 4.0 + 4.0 * corner;
  // A cell's edges do not depend on the sample whose kernel holds it: each
  // landscape cell's sum of step weight x contrast (1 without a table) over
  // the neighbours of another code is found once, and a kernel weighs it.
  const Codes codes(*dataset);
  std::vector<float> edgeOf(static_cast<std::size_t>(dataset->GetTotalRows()) * codes.stride, 0.0f);
  tbb::parallel_for(tbb::blocked_range<std::int32_t>(dataset->GetFirstRow(), dataset->GetEndRow()),
                    [&](const tbb::blocked_range<std::int32_t>& rows) {
                      for (std::int32_t row = rows.begin(); row != rows.end(); ++row) {
                        for (std::int32_t col = dataset->GetFirstCol(); col < dataset->GetEndCol(); ++col) {
                          const std::size_t i = codes.Index(row, col);
                          const std::int32_t q = codes.cells[i];
                          const double* contrastRow =
                              contrast ? contrast->data() + static_cast<std::size_t>(std::abs(q)) * size : nullptr;
                          double edges = 0.0;
                          for (std::size_t n = 0; n < steps.size(); ++n) {
                            const std::int32_t other = codes.cells[static_cast<std::int64_t>(i) + steps[n]];
                            if (other == q) continue;
                            edges += stepWeights[n] * (contrastRow ? contrastRow[std::abs(other)] : 1.0);
                          }
                          edgeOf[i] = static_cast<float>(edges);
                        }
                      }
                    });
  return ComputePerSample(dataset, run, progressText, fileName, logText,
                          [&](const SampleCell&, CKernelSweep::Worker& w) {
                            double edges = 0.0, total = 0.0;
                            for (const KernelCell& r : w.records) {
                              edges += r.weight * edgeOf[codes.Index(r.row, r.column)];
                              total += perCell * r.weight;
                            }
                            return total > 0 ? static_cast<float>(edges / total) : kNoValue;
                          });
}

std::int32_t CEngine_UNIK::ComputeKernelEdgeDensity(std::shared_ptr<ILayer_INT32> dataset) {
  const KernelRun run = PrepareKernels(dataset, nullptr);
  return ComputeEdgeDensity(dataset, nullptr, L"Processing %d cells [kedi].", L"kedi",
                            L"%s kernel edge density index output file is: %s", run);
}

std::int32_t CEngine_UNIK::ComputeKernelContrastEdgeDensity(std::shared_ptr<ILayer_INT32> dataset) {
  const KernelRun run = PrepareKernels(dataset, nullptr);
  // The model's preparation does not ask for this table for a cell metric.
  const ITable_SquarePLX* table = model->GetEdgeContrastTable();
  if (!table) throw plx_exception(L"Fatal error encountered: ", L"missing edge contrast table.");
  const std::vector<double> contrast = ClassTableArray(*table, CensusSize(*dataset));
  return ComputeEdgeDensity(dataset, &contrast, L"Processing %d cells [kwedi].", L"kwedi",
                            L"%s kernel weighted edge density index output file is: %s", run);
}

}  // namespace plx
