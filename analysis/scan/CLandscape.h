#pragma once
// The result of scanning one layer (or one sample cut from it) into patches:
// the patches, one record per class code met, and the landscape sums. Built by
// the scanner, completed by phase I (ProcessPatchLevel) and phases II and III
// (ProcessClassAndLandscapeLevels), then read by the metric writers.

#include <array>
#include <bitset>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/scan/CClass.h"
#include "analysis/scan/CLandscapeDATA.h"
#include "analysis/scan/CPatch.h"
#include "analysis/scan/PatchStatisticCache.h"
#include "core/RunMemoryBudget.h"
#include "model/RunSettings.h"

namespace plx {

class IModel_CAT;
class IClassDISTRO;
class EdgeCellGrid;
class ITable_SquarePLX;
struct AnalysisNeeds;
class IProgressReporter;
class ILayer_INT32;
class ITable_ClassDescriptors;
class IAdjMatrix;

class CLandscape {
 public:
  // `settings` are the run's, which the phases read: the model is asked only
  // for the selection and the property tables.
  CLandscape(std::shared_ptr<IModel_CAT> model, const RunSettings& settings, std::shared_ptr<IClassDISTRO> distro,
             std::shared_ptr<IProgressReporter> progress);
  CLandscape(const CLandscape&) = delete;
  CLandscape& operator=(const CLandscape&) = delete;
  virtual ~CLandscape();
  // The settings of the run that made the landscape.
  const RunSettings& GetRunSettings() const { return settings_; }

  // Adds a record for a new code (counting it in classesWithPatches when
  // hasPatches), or flags an existing record as having patches.
  void RegisterClass(std::int32_t code, bool hasPatches);
  // Appends the patch to patches and patchList and to its class record;
  // returns the number of patches.
  std::int32_t AddPatch(std::shared_ptr<CPatch> patch);
  // Gives every class record its descriptor.
  void AttachDescriptors(const ITable_ClassDescriptors& table);

  // Phase I: gyration, core areas, contrast-weighted edge, ENN, PROX, SIMI.
  std::int32_t ProcessPatchLevel(std::shared_ptr<ILayer_INT32> layer);
  // Phases II and III: class and landscape sums.
  void ProcessClassAndLandscapeLevels(std::shared_ptr<ILayer_INT32> layer);
  // The steps of phases II and III, for a caller that completes the class
  // records its own way (the moving-window sweep): BeginClassSums; for every
  // class in order its own sums (CClass::AccumulateSums or the same sums got
  // otherwise, with the circles and joins that the selected metrics ask for,
  // CircleNeeded and JoinsNeeded) and AddClass; FinishClassSums;
  // ProcessLandscapeLevel. The distribution must be set.
  void BeginClassSums(double cellSize);
  void AddClass(CClass& cls);
  void FinishClassSums(double cellSize);
  // Phase III: the landscape's sums over its classes (regression, deviations
  // from the means, contagion, interspersion, diversity, aggregation).
  void ProcessLandscapeLevel(double cellSize);
  double GetPatchStatistic(std::int32_t code) { return patchStatistic.Get(code); }
  // Entries of classes, minus the background record unless withBackground.
  std::int32_t GetClassCount(bool withBackground) const;
  std::int32_t GetClassWithPatchesCount() const { return classesWithPatches; }
  // Gives every patch its deviate and percentile slots (all 0) in columns of
  // the landscape's, one per slot in `wanted` (every slot without it), class
  // after class, unless it has some: done before threads fill different slots
  // of one patch at once. Slots not wanted stay with each patch, made on its
  // first write.
  void MakeDeviateSlots();
  void MakeDeviateSlots(const std::bitset<DeviateBlock::kSlots>& wanted);
  // Deviates (_LSD ids) and percentiles (_LPS ids) within the landscape.
  void ComputeDeviates(std::int32_t id);
  void ComputePercentiles(std::int32_t id);
  // The text of the class adjacency table (empty when no class row exists).
  std::wstring MakeAdjacencyText(const std::wstring& name) const;
  // The class code of every patch by patch id; entry 0, and ids no patch
  // has, hold 0.
  std::vector<std::int32_t> ClassByPatchId() const;
  // The class adjacency table of this landscape (after phase II).
  void MakeAdjacencyTable(std::shared_ptr<IAdjMatrix>& table, const std::wstring& name, int id) const;

  CLandscapeDATA data;
  double boundaryContrastEdge = 0;
  std::vector<std::shared_ptr<CPatch>> patches;
  std::vector<CPatch*> patchList;
  std::shared_ptr<IModel_CAT> model;
  PatchStatisticCache patchStatistic;
  std::shared_ptr<IClassDISTRO> distribution;
  std::shared_ptr<IProgressReporter> progress;
  std::int32_t classesWithPatches = 0;
  std::vector<std::shared_ptr<CClass>> classes;
  std::map<std::int32_t, std::shared_ptr<CClass>> classByCode;

 private:
  // Phase I: gyration, core areas and contrast-weighted edges of every patch.
  void ComputePatchAttributes(const ILayer_INT32& layer, const AnalysisNeeds& needs, std::int32_t rule,
                              double backgroundFraction, ITable_SquarePLX* contrastTable,
                              ITable_SquarePLX* depthTable);
  // The patches' edge cells on the layer's grid, built on first use and kept
  // from phase I to the end of phase II (ENN, PROX, SIMI and the joins).
  const EdgeCellGrid& EdgeGrid(const ILayer_INT32& layer);
  // Phase II: each class's sums, and the landscape's sums over its patches
  // and classes.
  void ProcessClassLevel(const ILayer_INT32& layer);

  RunSettings settings_;
  // What the landscape's own large allocations took from the run's memory
  // budget (its patch lists, the edge-cell grid, the deviate columns), given
  // back when it goes.
  RunMemoryCharge charged_;
  // The entries of the patch lists charged so far (AddPatch).
  std::size_t chargedEntries_ = 0;
  std::unique_ptr<EdgeCellGrid> edgeGrid_;
  // The patches' deviate slots (MakeDeviateSlots): at each call, a column per
  // wanted slot for the patches of patchList from deviatePatches_ on, zeroed
  // by the system (calloc), so that untouched pages cost nothing.
  struct FreeColumn {
    void operator()(double* column) const { std::free(column); }
  };
  struct DeviateColumns {
    std::array<double*, DeviateBlock::kSlots> columns{};
    std::vector<std::unique_ptr<double, FreeColumn>> storage;
  };
  std::vector<std::unique_ptr<DeviateColumns>> deviateSlots_;
  std::size_t deviatePatches_ = 0;
  // Every patch's CONNECT joins with the later patches of its class, counted
  // by phase I's proximity searches when they reach the threshold (made,
  // and for which threshold in cells), kept for phase II.
  std::vector<std::int32_t> joinsAfter_;
  bool joinsAfterMade_ = false;
  double joinsAfterThreshold_ = -1;
};

// Whether any selected metric needs the patches' related circles (CIRCLE),
// and the CONNECT joins.
bool CircleNeeded(IModel_CAT& model);
bool JoinsNeeded(IModel_CAT& model);

}  // namespace plx
