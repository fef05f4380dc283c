#pragma once
// The cell-level kernel engine of analysis type 8 (UNIK): around sample cells
// on a regular lattice a kernel spreads through the resistance surface within
// the kernel bandwidth, and the five cell-level kernel metrics turn the cells
// it covers into grid values:
//
//   xCONDUCTANCE  conductance: the mean, over the kernels that cover a class
//                 cell, of the sample's source probability times the cell's
//                 weight ("conductance", with "raw_conductance" the sum and
//                 "hit_conductance" the number of kernels)
//   xKSIMI        kernel similarity: weighted mean similarity of the kernel's
//                 cells to the sample's class ("ksim")
//   xKDIVI        kernel diversity: 1 - sum of squared class shares of the
//                 kernel's weight ("kdi")
//   xKEDI         kernel edge density: weighted share of differing neighbours
//                 ("kedi")
//   xKCWEDI       the same, each edge weighed by the edge contrast table
//                 ("kwedi")
//
// The grids go into a new numbered folder beside the input
// ("_out/uniform_N"), made when the first grid of the dataset is saved, so a
// refused or failed analysis leaves nothing behind. The engine makes no
// result sets. The type 9 engine (CEngine_XMWK) differs only in taking every
// class cell as a sample cell and in its folder and log prefix.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/engines/CEngine_BASE.h"
#include "analysis/engines/kernels/CKernelSweep.h"
#include "analysis/engines/kernels/IProvider_Probability.h"
#include "analysis/engines/kernels/IProvider_Resistance.h"
#include "analysis/engines/kernels/SampleCell.h"
#include "core/PlxConstants.h"

namespace plx {

class FreshOutputFolder;
class ILayer_FLT32;

class CEngine_UNIK : public CEngine_BASE {
 public:
  static constexpr std::int32_t kType = ANALYSIS_UNIK;  // the analysis type this engine runs
  CEngine_UNIK(std::shared_ptr<IModel_CAT> model, std::int32_t* runCounter);
  ~CEngine_UNIK() override;

  // 1, or throws (see ComputeCellMetrics).
  std::int32_t AnalyseDataset(std::shared_ptr<ILayer_INT32> layer) override;

  // Runs the selected metrics in the order conductance, similarity,
  // diversity, edge density, contrast-weighted edge density; 1 when all ran
  // and their grids are on disk. Throws plx_exception "Cell metrics: none
  // selected." without a selected metric, "Metric algorithm failed: " with
  // the metric's name when one returns anything but 1 (later ones do not
  // run; the grids of earlier ones stay on disk), and "Filesystem error: "
  // when the grids could not be put on disk. The metrics' own failures pass
  // through; after a stop the grids written stay in the folder, marked
  // unfinished (FreshOutputFolder::Abandon), and are counted for the run's
  // end line.
  virtual std::int32_t ComputeCellMetrics(std::shared_ptr<ILayer_INT32> layer);

  // The sample cells, row by row. Type 9: every landscape cell whose code's
  // magnitude exceeds 2. Type 8: the landscape cells with a positive code on
  // a lattice of step e, centred in the landscape; e is sqrt(n / k) with n
  // the landscape cells of positive code and k = n x UNIPOINTS_PERCENTAGE /
  // 100 (intensity type 1), or UNIPOINTS_CELL_DISTANCE / cell size (any other
  // type). Without conductance the intensity is 100 % of the cells, with a
  // note in the log. Throws plx_exception "Bad parameter: " naming the cause
  // when conductance is selected with a percentage of 0, when the lattice
  // would hold less than one sample cell, when the percentage exceeds 100, or
  // when the distance is below the cell size.
  // This form takes the lattice settings the model holds now; a run takes
  // those of its settings.
  std::vector<SampleCell> SelectSamplePoints(const ILayer_INT32& dataset, double cellSize);
  std::vector<SampleCell> SelectSamplePoints(const ILayer_INT32& dataset, double cellSize,
                                             const PointKernelSettings& kernel);

  // The providers the model's options choose (table before grid before
  // none); a read option failing, no option set, or the providers' own
  // failures throw plx_exception.
  std::shared_ptr<IProvider_Probability> MakeProbabilityProvider(std::shared_ptr<ILayer_INT32> dataset);
  std::shared_ptr<IProvider_Resistance> MakeResistanceProvider(std::shared_ptr<ILayer_INT32> dataset);

  // The five metrics: 1 after their grids were saved, 10 when a grid could
  // not be saved (logged at level 2). Failures of the settings throw
  // plx_exception; a stop request passes through and saves nothing.
  std::int32_t ComputeConductance(std::shared_ptr<ILayer_INT32> dataset);
  std::int32_t ComputeKernelSimilarity(std::shared_ptr<ILayer_INT32> dataset);
  std::int32_t ComputeKernelDiversity(std::shared_ptr<ILayer_INT32> dataset);
  std::int32_t ComputeKernelEdgeDensity(std::shared_ptr<ILayer_INT32> dataset);
  std::int32_t ComputeKernelContrastEdgeDensity(std::shared_ptr<ILayer_INT32> dataset);

 protected:
  // For an engine of another type that computes these metrics.
  CEngine_UNIK(std::shared_ptr<IModel_CAT> model, std::int32_t* runCounter, std::int32_t analysisType);
  // What every metric reads and makes before its kernels: the kernel
  // settings, the resistance provider (its table prepared for the bandwidth)
  // and the sample cells.
  struct KernelRun {
    KernelSettings kernel;
    std::shared_ptr<IProvider_Resistance> resistance;
    ResistanceSurface surface;
    std::vector<SampleCell> samples;
  };
  KernelRun PrepareKernels(const std::shared_ptr<ILayer_INT32>& dataset,
                           std::shared_ptr<IProvider_Probability>* probability);

  // Starts the analysis of one dataset: the sampling rule, and the folder
  // pattern and log prefix of its grids.
  void BeginDataset(bool everyCellRule, const std::wstring& folderPattern, const std::wstring& logPrefix);

  // Saves a grid under `name` in the dataset's output folder (made on first
  // use) with the format's extension; the path, or empty after logging the
  // failure at level 2. A stop pending before the save throws
  // user_interruption.
  std::wstring SaveGrid(const std::shared_ptr<ILayer_FLT32>& grid, ILayer_INT32& dataset, const std::wstring& name);

  bool everyCell = false;
  // The dataset's output folder, empty until its first grid is saved.
  std::wstring folder;
  // That folder while its grids are written (see FreshOutputFolder).
  std::unique_ptr<FreshOutputFolder> openFolder;

 private:
  // Writes -999 on every landscape cell, the metric's value on each sample
  // cell, saves the grid and logs its line; 1 or 10.
  template <typename Value>
  std::int32_t ComputePerSample(const std::shared_ptr<ILayer_INT32>& dataset, const KernelRun& run,
                                const wchar_t* progressText, const wchar_t* fileName, const wchar_t* logText,
                                Value&& value);
  // The two edge-density metrics; contrast null for the unweighted one.
  std::int32_t ComputeEdgeDensity(const std::shared_ptr<ILayer_INT32>& dataset, const std::vector<double>* contrast,
                                  const wchar_t* progressText, const wchar_t* fileName, const wchar_t* logText,
                                  const KernelRun& run);

  std::wstring folderPattern_ = L"uniform_%d";
  std::int32_t gridsWritten_ = 0;  // of the dataset in hand
  std::wstring logPrefix_ = L"Uniform points analysis -";
};

}  // namespace plx
