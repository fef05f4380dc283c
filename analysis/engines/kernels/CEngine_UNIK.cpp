/*
 * Drives the cell-level kernel metrics of one dataset. ComputeCellMetrics runs the selected
 * metrics from a table of member functions; they get their providers and sample cells from
 * PrepareKernels and hand their grids to SaveGrid. BeginDataset has to run first, because it sets
 * the sampling rule and clears the folder that SaveGrid makes on first use. The metrics share that
 * folder and the count of written grids, which a stopped run reports. Unusable settings end in a
 * plx_exception, while a grid that cannot be saved comes back as an empty path.
 */
#include "analysis/engines/kernels/CEngine_UNIK.h"

#include <cmath>
#include <cerrno>
#include <system_error>
#include <cstdlib>

#include "analysis/engines/kernels/CProvider_ProbabilityGRID.h"
#include "analysis/engines/kernels/CProvider_ProbabilityNONE.h"
#include "analysis/engines/kernels/CProvider_ProbabilityTABLE.h"
#include "analysis/engines/kernels/CProvider_ResistanceGRID.h"
#include "analysis/engines/kernels/CProvider_ResistanceONE.h"
#include "analysis/engines/kernels/CProvider_ResistanceTABLE.h"
#include "analysis/engines/kernels/CellOutputFolder.h"
#include "analysis/engines/kernels/KernelFunctions.h"
#include "model/PlxIds.h"
#include "model/SettingDeclaration.h"
#include "core/Format.h"
#include "core/IIO_Services.h"
#include "core/ILayer_FLT32.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/IProgressReporter.h"
#include "core/ISession.h"
#include "core/PlxConstants.h"
#include "core/SaveLayerCatching.h"
#include "core/plx_exception.h"
#include "core/TextUtil.h"
#include "core/IModel_CAT.h"

namespace plx {

namespace {

// The metrics in the order they run, with the names their failures give and
// the number of grids each writes.
struct CellMetric {
  std::int32_t id;
  std::int32_t (CEngine_UNIK::*compute)(std::shared_ptr<ILayer_INT32>);
  const wchar_t* name;
  // Must equal the number of SaveGrid calls the metric makes, or a stopped run reports a wrong
  // planned total.
  std::int32_t grids;
};
const CellMetric kCellMetrics[] = {
    {metric::xCONDUCTANCE, &CEngine_UNIK::ComputeConductance, L"Conductance index", 3},
    {metric::xKSIMI, &CEngine_UNIK::ComputeKernelSimilarity, L"Kernel Similarity index", 1},
    {metric::xKDIVI, &CEngine_UNIK::ComputeKernelDiversity, L"KernelDiversity index", 1},
    {metric::xKEDI, &CEngine_UNIK::ComputeKernelEdgeDensity, L"KernelEdgeDensity index", 1},
    {metric::xKCWEDI, &CEngine_UNIK::ComputeKernelContrastEdgeDensity, L"KernelContrastWeightedEdgeDensity index",
     1},
};

// An option that must be readable; the name is the one its failure gives.
bool ReadOption(IModel_CAT& model, std::int32_t id, const wchar_t* name) {
  bool value = false;
  // Throwing keeps an unreadable option from passing as false, which would let the provider choice
  // move on to the next option.
  if (model.GetOption(id, value) != STATUS_OK)
    throw plx_exception(L"Model error: ", FormatText(L"cannot retrieve option (%s)", std::wstring(name)));
  return value;
}

// The lattice step of a uniform-point analysis, in cells (at least 1).
std::int64_t LatticeStep(std::int32_t mode, double percent, std::int64_t insideCells, double distance,
                         double cellSize, std::int64_t extent) {
  if (mode == 1) {
    RequireAccepted(kIntensityPercentRule, percent);
    // Example: 10000 cells at 4 % give k = 400, the quotient is 25 and the step 5. Quotient and
    // root both round down, so the lattice can be denser than asked: at 30 %, k = 3000, the
    // quotient is 3, its root 1.73 and the step 1, which takes every cell.
    const double k = static_cast<double>(insideCells) * percent / 100.0;
    // Stops a k below 1, which would become 0 in the integer division below. 50 cells at 1 % give
    // 0.5 and throw, as does a landscape without positive codes. The negated test also catches
    // NaN.
    if (!(k >= 1.0))
      throw plx_exception(L"Bad parameter: ", FormatText(L"a sampling intensity of %s %% of %d cells gives no sample "
                                                         L"cell.",
                                                         percent, insideCells));
    return static_cast<std::int64_t>(std::sqrt(static_cast<double>(insideCells / static_cast<std::int64_t>(k))));
  }
  RequireCoversACell(kCellDistanceRule, distance, cellSize);
  // A distance of 100 with cells of 30 gives 3.33, cut to 3 cells. The cap is applied while the
  // value is still a double, because casting one too large for the integer type is undefined.
  const double step = distance / cellSize;
  // Any step beyond the landscape leaves one row and column, in its middle.
  return static_cast<std::int64_t>(std::min(step, static_cast<double>(extent + 1)));
}

}  // namespace

CEngine_UNIK::CEngine_UNIK(std::shared_ptr<IModel_CAT> m, std::int32_t* counter)
    : CEngine_UNIK(std::move(m), counter, kType) {}

CEngine_UNIK::CEngine_UNIK(std::shared_ptr<IModel_CAT> m, std::int32_t* counter, std::int32_t analysisType)
    : CEngine_BASE(std::move(m), counter, analysisType) {
  progress = CreateProgressReporter(false);
}

// Defaulted here because openFolder is a unique_ptr to a class the header only declares, and
// deleting it needs the full type.
CEngine_UNIK::~CEngine_UNIK() = default;

void CEngine_UNIK::BeginDataset(bool everyCellRule, const std::wstring& folderPattern, const std::wstring& logPrefix) {
  everyCell = everyCellRule;
  openFolder.reset();
  // An empty name tells SaveGrid to make a new folder; without this the grids of the next dataset
  // would land in the previous one.
  folder.clear();
  folderPattern_ = folderPattern;
  logPrefix_ = logPrefix;
  gridsWritten_ = 0;
}

std::int32_t CEngine_UNIK::AnalyseDataset(std::shared_ptr<ILayer_INT32> layer) {
  BeginDataset(false, L"uniform_%d", L"Uniform points analysis -");
  return ComputeCellMetrics(layer);
}

std::int32_t CEngine_UNIK::ComputeCellMetrics(std::shared_ptr<ILayer_INT32> layer) {
  std::int32_t planned = 0;
  // Counts grids, not metrics: conductance with similarity plans 3 + 1 = 4. A total of 0 therefore
  // also means that no metric is selected.
  for (const CellMetric& m : kCellMetrics) planned += model->IsMetricSelected(m.id, 0) ? m.grids : 0;
  if (planned == 0) throw plx_exception(L"Cell metrics: ", L"none selected.");
  try {
    for (const CellMetric& m : kCellMetrics) {
      if (!model->IsMetricSelected(m.id, 0)) continue;
      if ((this->*m.compute)(layer) != STATUS_OK) throw plx_exception(L"Metric algorithm failed: ", m.name);
    }
  } catch (const user_interruption&) {
    // The grids written before the stop stay, in a folder marked unfinished
    // (one left empty goes), and the run's end line names them.
    const bool kept = openFolder && openFolder->Abandon();
    // Comes after Abandon, which needs the open folder object. The path in `folder` outlives that
    // object and can still be reported.
    openFolder.reset();
    CountStoppedGrids(gridsWritten_, planned, kept ? folder : std::wstring());
    throw;
  }
  // A failure before here closes the folder with the engine or the next
  // dataset: the grids written stay, on disk.
  errno = 0;
  // errno was cleared just before, so the message cannot carry the error of an earlier call. No
  // open folder means no grid was saved and there is nothing to finish.
  if (openFolder && !openFolder->Finish())
    throw plx_exception(L"Filesystem error: ", FormatText(L"the output grids in %s could not be put on disk: %s", folder,
                                                          WidenString(std::error_code(errno, std::generic_category())
                                                                          .message())));
  openFolder.reset();
  return STATUS_OK;
}

std::vector<SampleCell> CEngine_UNIK::SelectSamplePoints(const ILayer_INT32& dataset, double cellSize) {
  return SelectSamplePoints(dataset, cellSize, DatasetSettings(cellSize).kernel);
}

std::vector<SampleCell> CEngine_UNIK::SelectSamplePoints(const ILayer_INT32& dataset, double cellSize,
                                                         const PointKernelSettings& kernel) {
  const std::int32_t top = dataset.GetFirstRow(), bottom = dataset.GetEndRow();
  const std::int32_t left = dataset.GetFirstCol(), right = dataset.GetEndCol();
  std::vector<SampleCell> samples;
  if (everyCell) {
    for (std::int32_t r = top; r < bottom; ++r) {
      const std::int32_t* codes = dataset.GetRowPtr(r);
      for (std::int32_t c = left; c < right; ++c)
        if (std::abs(codes[c]) > 2) samples.push_back({0.0, r, c});
    }
    return samples;
  }

  std::int32_t mode = kernel.intensityType;
  double percent = kernel.percentage;
  // With mode 1 and 100 %, k equals the number of inside cells, so the step is 1 and every cell of
  // positive code is a sample. The model's own intensity type is not checked in this case. The
  // note is logged once per metric, since each one prepares its kernels anew.
  if (!model->IsMetricSelected(metric::xCONDUCTANCE, 0)) {
    mode = 1;
    percent = 100.0;
    Log(LOG_INFO, FormatText(L"Sampling intensity for all cell metrics except conductance is always elevated to "
                             L"100%%."));
  } else {
    // Only conductance lays a lattice, of a share of the landscape or of a
    // distance: any other code would be taken for a distance.
    RequireAccepted(kIntensityTypeRule, mode);
  }
  // Counts with the same test (code > 0) the lattice loop applies, so the percentage refers to
  // cells that can become samples.
  std::int64_t inside = 0;
  for (std::int32_t r = top; r < bottom; ++r) {
    const std::int32_t* codes = dataset.GetRowPtr(r);
    for (std::int32_t c = left; c < right; ++c) inside += codes[c] > 0;
  }
  const std::int64_t extent = std::max(bottom - top, right - left);
  const std::int64_t step =
      LatticeStep(mode, percent, inside, kernel.cellDistance, cellSize, extent);
  // Half of the rows left over goes before the first lattice row. 103 rows with step 10 leave 3,
  // so the offset is 1 and the rows are 1, 11, up to 101. With the capped step of 104 the
  // remainder is 103 and the only row is 51, the middle. The step is at least 1, which the modulo
  // needs.
  const std::int32_t rowOffset = static_cast<std::int32_t>(((bottom - top) % step) / 2);
  const std::int32_t colOffset = static_cast<std::int32_t>(((right - left) % step) / 2);
  // The 64-bit counters keep r + step from overflowing near the end of the range.
  for (std::int64_t r = top + rowOffset; r < bottom; r += step) {
    const std::int32_t* codes = dataset.GetRowPtr(static_cast<std::int32_t>(r));
    for (std::int64_t c = left + colOffset; c < right; c += step)
      if (codes[c] > 0) samples.push_back({0.0, static_cast<std::int32_t>(r), static_cast<std::int32_t>(c)});
  }
  return samples;
}

std::shared_ptr<IProvider_Probability> CEngine_UNIK::MakeProbabilityProvider(std::shared_ptr<ILayer_INT32> dataset) {
  // The first option that is set wins and the later ones are not read, so several set at once
  // raise no error.
  if (ReadOption(*model, option::xUSE_SOURCE_PROBABILITY_TABLE, L"xUSE_SOURCE_PROBABILITY_TABLE"))
    return std::make_shared<CProvider_ProbabilityTABLE>(*model, dataset);
  if (ReadOption(*model, option::xUSE_SOURCE_PROBABILITY_GRID, L"xUSE_SOURCE_PROBABILITY_GRID"))
    return std::make_shared<CProvider_ProbabilityGRID>(*model, *dataset);
  if (ReadOption(*model, option::xUSE_SOURCE_PROBABILITY_NONE, L"xUSE_SOURCE_PROBABILITY_NONE"))
    return std::make_shared<CProvider_ProbabilityNONE>();
  throw plx_exception(L"Model error: ", L"no source probability option selected.");
}

std::shared_ptr<IProvider_Resistance> CEngine_UNIK::MakeResistanceProvider(std::shared_ptr<ILayer_INT32> dataset) {
  const std::int32_t kernelType = DatasetSettings(dataset->GetCellSize()).kernel.kernelType;
  RequireAccepted(kKernelTypeRule, kernelType);
  // Type 0 needs no resistance input, so the table and grid options are not even read.
  if (kernelType == 0)
    return std::make_shared<CProvider_ResistanceONE>();
  if (ReadOption(*model, option::xUSE_RESISTANCE_TABLE, L"xUSE_RESISTANCE_TABLE"))
    return std::make_shared<CProvider_ResistanceTABLE>(*model, dataset);
  if (ReadOption(*model, option::xUSE_RESISTANCE_GRID, L"xUSE_SOURCE_RESISTANCE_GRID"))
    return std::make_shared<CProvider_ResistanceGRID>(*model, *dataset);
  throw plx_exception(L"Model error: ", L"no resistance option selected.");
}

CEngine_UNIK::KernelRun CEngine_UNIK::PrepareKernels(const std::shared_ptr<ILayer_INT32>& dataset,
                                                     std::shared_ptr<IProvider_Probability>* probability) {
  KernelRun run;
  const PointKernelSettings& kernel = DatasetSettings(dataset->GetCellSize()).kernel;
  run.kernel.function = kernel.function;
  run.kernel.bandwidth = kernel.bandwidth;
  // Only conductance passes a pointer here. The other metrics pass null, so bad source probability
  // settings cannot make them fail.
  if (probability) *probability = MakeProbabilityProvider(dataset);
  run.resistance = MakeResistanceProvider(dataset);
  run.kernel.cellSize = dataset->GetCellSize();
  run.samples = SelectSamplePoints(*dataset, run.kernel.cellSize, kernel);
  // Fills the radius and the cell list from the function, bandwidth and cell size set above.
  // FillUnset needs that list, and the surface is taken only after FillUnset has run.
  GetBandwidthCells(run.kernel.function, run.kernel.bandwidth, run.kernel.cellSize, run.kernel.radius,
                    run.kernel.cells);
  run.resistance->FillUnset(run.kernel.cells);
  run.surface = run.resistance->GetSurface();
  return run;
}

std::wstring CEngine_UNIK::SaveGrid(const std::shared_ptr<ILayer_FLT32>& grid, ILayer_INT32& dataset,
                                    const std::wstring& name) {
  // Writing a grid sets no progress: a stop requested meanwhile is looked
  // for before each grid.
  ThrowIfStopRequested(progress.get());
  // Reached only after the stop check, so a stop before the first grid creates no folder.
  if (folder.empty()) {
    openFolder = MakeCellOutputFolder(dataset.GetInfo()->GetNameExternal(), folderPattern_);
    folder = WidenString(openFolder->Path().u8string());
  }
  const std::wstring extension = grid->GetInfo()->GetExtension();
  std::wstring path = folder + L"/" + name;
  // With an extension of ".tif", "ksim" becomes "ksim.tif", while a name that already ends in it
  // stays as it is.
  if (!EndsWith(path, extension)) path += extension;
  std::wstring reason;
  std::shared_ptr<ISession> session = GetSession();
  // Without a session the save counts as failed with no reason, and only the general line below is
  // logged.
  const int status = session ? SaveLayerCatching(session->GetIOServices(), grid, path, reason) : STATUS_FAILED;
  if (status == STATUS_OK) {
    ++gridsWritten_;
    return path;
  }
  if (!reason.empty()) LogError(reason);
  LogError(FormatText(L"%s output file could not be written: %s", logPrefix_, path));
  // The metrics turn an empty path into STATUS_FAILED, which ComputeCellMetrics raises as an
  // exception naming the metric.
  return std::wstring();
}

}  // namespace plx
