#include "analysis/scan/CLandscape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>

#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>

#include "analysis/scan/EdgeCellGrid.h"
#include "analysis/scan/EdgeCellTree.h"
#include "analysis/scan/EdgeSides.h"
#include "analysis/scan/PatchCircle.h"
#include "analysis/scan/PatchPairs.h"
#include "analysis/scan/IAdjMatrix.h"
#include "analysis/scan/IClassDISTRO.h"
#include "analysis/scan/MinimumPerimeter.h"
#include "analysis/scan/PatchDeviates.h"
#include "analysis/scan/PatchRoutines.h"
#include "analysis/scan/PatchWorkspace.h"
#include "core/Format.h"
#include "core/ILayer_INT32.h"
#include "core/IProgressReporter.h"
#include "core/ParallelProgress.h"
#include "core/plx_exception.h"
#include "model/IClassDescriptor.h"
#include "model/ITable_ClassDescriptors.h"
#include "model/ITable_SquarePLX.h"
#include "model/AnalysisNeeds.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"

namespace plx {

CLandscape::CLandscape(std::shared_ptr<IModel_CAT> m, const RunSettings& settings,
                       std::shared_ptr<IClassDISTRO> distro, std::shared_ptr<IProgressReporter> reporter)
    : model(std::move(m)),
      patchStatistic(&patchList),
      distribution(std::move(distro)),
      progress(std::move(reporter)),
      settings_(settings) {}

CLandscape::~CLandscape() = default;

void CLandscape::RegisterClass(std::int32_t code, bool hasPatches) {
  auto it = classByCode.find(code);
  if (it != classByCode.end()) {
    if (hasPatches && !it->second->hasPatches) {
      it->second->hasPatches = true;
      ++classesWithPatches;
    }
    return;
  }
  if (hasPatches) ++classesWithPatches;
  auto record = MakeClass(code, distribution);
  record->hasPatches = hasPatches;
  classes.push_back(record);
  classByCode[code] = record;
}

std::int32_t CLandscape::AddPatch(std::shared_ptr<CPatch> patch) {
  if (patches.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw std::overflow_error("numeric positive overflow: too many patches");
  CPatch* raw = patch.get();
  // The lists of a map of millions of patches are memory of their own (both
  // lists, and the class's): charged as they are filled, a block of entries
  // at a time. What a list reserves beyond its entries is never touched and
  // takes no memory; while it grows, its entries are copied, and the old
  // entries and the new stand side by side for that moment.
  constexpr std::size_t kEntryBytes = sizeof(std::shared_ptr<CPatch>) + 2 * sizeof(CPatch*);
  constexpr std::size_t kMostEntriesCharged = 16384;
  if (patches.size() == patches.capacity()) {
    const std::size_t grown = std::max<std::size_t>(2 * patches.size(), 16);
    const RunMemoryCharge copy(patches.size() * kEntryBytes);
    patches.reserve(grown);
    patchList.reserve(grown);
  }
  if (patches.size() == chargedEntries_) {
    const std::size_t more = std::clamp<std::size_t>(chargedEntries_ / 8, 16, kMostEntriesCharged);
    charged_.Add(more * kEntryBytes);
    chargedEntries_ += more;
  }
  patches.push_back(std::move(patch));
  patchList.push_back(raw);
  auto it = classByCode.find(raw->classCode);
  if (it != classByCode.end()) it->second->AddPatch(raw);
  return static_cast<std::int32_t>(patches.size());
}

void CLandscape::AttachDescriptors(const ITable_ClassDescriptors& table) {
  for (auto& c : classes) {
    const std::int64_t m = c->classCode < 0 ? -static_cast<std::int64_t>(c->classCode) : c->classCode;
    c->descriptor = m < table.EndIndex() ? table.At(c->classCode) : nullptr;
  }
}

std::int32_t CLandscape::GetClassCount(bool withBackground) const {
  const std::int32_t n = static_cast<std::int32_t>(classes.size());
  return withBackground ? n : n - 1;
}

// ---------------------------------------------------------------------------
// Phase I

namespace {

// Patches per block of the per-patch pass (see PatchPairs.cpp).
constexpr std::size_t kPatchBlock = 256;

}  // namespace

const EdgeCellGrid& CLandscape::EdgeGrid(const ILayer_INT32& layer) {
  if (!edgeGrid_) {
    charged_.Add(static_cast<std::uint64_t>(layer.GetTotalRows()) * static_cast<std::uint64_t>(layer.GetTotalCols()) *
                 sizeof(std::int32_t));
    edgeGrid_.reset(new EdgeCellGrid(layer.GetTotalRows(), layer.GetTotalCols(), patches));
  }
  return *edgeGrid_;
}

void CLandscape::ComputePatchAttributes(const ILayer_INT32& layer, const AnalysisNeeds& needs, std::int32_t rule,
                                        double backgroundFraction, ITable_SquarePLX* contrastTable,
                                        ITable_SquarePLX* depthTable) {
  ParallelProgress pass(progress.get());
  const bool perPatch = needs.needsGyration || needs.needsCoreArea || needs.needsEdgeContrast;
  if (!perPatch) {
    pass.Advance(static_cast<std::int64_t>(patches.size()));
    return;
  }
  const double cellSize = layer.GetCellSize();
  // Every thread works in a workspace of its own; a patch writes only its
  // own record, and its share of the boundary's contrast-weighted edge into
  // its own slot, summed in patch order afterwards.
  tbb::enumerable_thread_specific<PatchWorkspace> spaces([&layer] { return PatchWorkspace(layer); });
  std::vector<std::uint8_t> background(static_cast<std::size_t>(std::max(spaces.local().endIndex, 3)), 0);
  for (std::size_t k = 0; k < background.size(); ++k)
    background[k] = distribution && distribution->IsBackground(static_cast<std::int32_t>(k)) ? 1 : 0;
  std::vector<double> boundaryParts(needs.needsEdgeContrast ? patches.size() : 0, 0.0);
  const bool cellsNeeded = needs.needsGyration || needs.needsCoreArea;
  ForEachBlock(patches.size(), BlockFor(patches.size(), kPatchBlock), &pass, [&](std::size_t first, std::size_t last) {
    PatchWorkspace& ws = spaces.local();
    for (std::size_t i = first; i < last; ++i) {
      CPatch& m = *patches[i];
      // One fill serves both routines; when gyration is asked for, it is the
      // gyration's fill that runs first.
      if (cellsNeeded)
        ws.CollectCells(m, rule, needs.needsGyration ? PatchWorkspace::kGyrationFill : PatchWorkspace::kCoreFill);
      if (needs.needsGyration) m.gyrate = PatchGyration(m, rule, ws, false);
      if (needs.needsCoreArea)
        PatchCoreArea(m, rule, depthTable, cellSize, ws);
      else if (cellsNeeded)
        ws.ClearMarks();
      if (needs.needsEdgeContrast)
        boundaryParts[i] = PatchContrastEdge(m, contrastTable, backgroundFraction, background, ws);
    }
  });
  for (double part : boundaryParts) boundaryContrastEdge += part;
}

std::int32_t CLandscape::ProcessPatchLevel(std::shared_ptr<ILayer_INT32> layer) {
  if (!layer || !model) throw plx_exception(L"Model error: ", L"phase I needs the scanned layer and its model");
  const std::int32_t rule = settings_.neighbourRule;
  const double backgroundFraction = settings_.backgroundEdgeShare;
  ITable_SquarePLX* contrastTable = model->GetEdgeContrastTable();
  ITable_SquarePLX* similarityTable = model->GetSimilarityTable();
  ITable_SquarePLX* depthTable = model->GetEdgeDepthTable(0);
  const AnalysisNeeds needs = GetAnalysisNeeds(*model);
  const double cellSize = layer->GetCellSize();
  const double R = settings_.searchRadius / cellSize;

  boundaryContrastEdge = 0;
  joinsAfterMade_ = false;
  if (progress) {
    progress->SetRange(0, static_cast<std::int32_t>(patches.size()));
    progress->SetText(L"Processing landscape: phase I (patch level analysis).");
  }
  if (needs.needsEdgeContrast && !contrastTable)
    throw plx_exception(L"Model error: ", L"The edge contrast table that contrast-weighted edges need is missing.");
  if (needs.needsCoreArea && !depthTable)
    throw plx_exception(L"Model error: ", L"The edge depth table that core areas need is missing.");
  if (needs.needsSimilarity && !similarityTable)
    throw plx_exception(L"Model error: ", L"The similarity table that similarity sums need is missing.");

  if (needs.needsEdgeContrast) data.backgroundEdgeContrast = contrastTable->Get(2, 2);
  ComputePatchAttributes(*layer, needs, rule, backgroundFraction, contrastTable, depthTable);
  if (needs.needsNearestNeighbour) {
    ParallelProgress pass(progress.get());
    NearestNeighbours(patches, *layer, EdgeGrid(*layer), pass);
  }
  if ((needs.needsProximity || needs.needsSimilarity) && R >= 1) {
    ParallelProgress pass(progress.get());
    const bool onGrid = EdgeCellTree::WholeSquaredDistance(R * R + 1) <= EdgeCellGrid::kMaxGridSq;
    // Phase II's CONNECT joins on the grid look for the same partners within
    // the threshold: counted here from these searches when they reach it.
    const double t = settings_.thresholdDistance / cellSize;
    const bool countJoins = JoinsNeeded(*model) && t >= 0 && t * t <= EdgeCellGrid::kMaxGridSq;
    joinsAfterMade_ = ProximitySums(patches, *layer, onGrid ? &EdgeGrid(*layer) : nullptr, R, needs.needsProximity,
                                    needs.needsSimilarity, similarityTable,
                                    distribution ? distribution->GetEndIndex() : 0, pass,
                                    countJoins ? &joinsAfter_ : nullptr,
                                    static_cast<std::int64_t>(std::floor(t * t)));
    joinsAfterThreshold_ = t;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Phases II and III

namespace {

// CONNECT joins of every class within the threshold distance: through the
// landscape's edge-cell grid when the threshold is short enough for it,
// otherwise by each class's own search.
class JoinCounter {
 public:
  // `counted`, when not null, holds every patch's joins with the patches of
  // its class later in the list, counted in phase I for this threshold.
  JoinCounter(const ILayer_INT32& layer, const std::vector<std::shared_ptr<CPatch>>& patches,
              const EdgeCellGrid* grid, double threshold, const std::vector<std::int32_t>* counted)
      : layer_(layer), threshold_(threshold), grid_(grid), counted_(counted) {
    if (!grid_ && !counted_) return;
    positionOf_.reserve(patches.size());
    for (std::size_t i = 0; i < patches.size(); ++i)
      positionOf_.emplace_back(patches[i].get(), static_cast<std::int32_t>(i));
    std::sort(positionOf_.begin(), positionOf_.end());
  }
  // Whether the grid serves a threshold.
  static bool OnGrid(double threshold) {
    return threshold >= 0 && threshold * threshold <= EdgeCellGrid::kMaxGridSq;
  }
  void AddJoins(CClass& cls) const {
    if (!grid_ && !counted_) {
      cls.CountJoins(threshold_);
      return;
    }
    std::vector<std::int32_t> positions(cls.patches.size());
    for (std::size_t k = 0; k < positions.size(); ++k) {
      const auto it = std::lower_bound(positionOf_.begin(), positionOf_.end(),
                                       std::make_pair(static_cast<const CPatch*>(cls.patches[k]), std::int32_t{-1}));
      positions[k] = it->second;
    }
    if (counted_) {
      // Whole numbers: their sum does not depend on its order.
      std::int64_t joins = 0;
      for (std::int32_t pos : positions) joins += (*counted_)[static_cast<std::size_t>(pos)];
      cls.data.joins += static_cast<double>(joins);
      return;
    }
    cls.data.joins += JoinsOnGrid(cls, threshold_, *grid_, positions, layer_);
  }

 private:
  const ILayer_INT32& layer_;
  double threshold_;
  const EdgeCellGrid* grid_;
  const std::vector<std::int32_t>* counted_;
  std::vector<std::pair<const CPatch*, std::int32_t>> positionOf_;
};

// Phase II, per patch of a class: the landscape's sums over single patches.
void AddPatchSums(CLandscapeDATA& L, const CClass& cls) {
  for (const CPatch* p : cls.patches) {
    const double dev = p->area * L.hectaresPerCell - L.meanPatchArea;
    L.sumAreaDevSq += dev * dev;
    L.largestPatchArea = std::max(L.largestPatchArea, p->area);
    L.sumAreaCoreArea += p->area * p->coreArea;
    L.sumProxArea += p->area * p->prox;
    L.sumSimiArea += p->area * p->simi;
    if (p->enn > 0) {
      L.ennPatchCount += 1;
      L.meanEnn += p->enn;
      L.sumEnnArea += p->area * p->enn;
    }
    L.sumEdgeContrastArea += p->contrastEdge / p->edgeCount * 100 * p->area;
  }
}

// Phase II, per class: the class sums the landscape adds up (the mean fields
// hold sums until FinishLandscapeMeans).
void AddClassSums(CLandscapeDATA& L, const CClassDATA& c) {
  L.sumAreaSq += c.sumAreaSq;
  L.sumEdgeCount += c.sumEdgeCount;
  L.sumEdgeCountRootArea += c.sumEdgeCountRootArea;
  L.meanFrac += c.sumFrac;
  L.sumFracArea += c.sumFracArea;
  L.sumCoreArea += c.sumCoreArea;
  L.sumCoreCount += c.sumCoreCount;
  L.meanCoreAreaPercent += c.sumCoreAreaPercent;
  L.meanProx += c.sumProx;
  L.meanSimi += c.sumSimi;
  L.totalContrastEdge += c.sumContrastEdge;
  L.meanEdgeContrastPercent += c.sumEdgeContrastPercent;
  L.meanShape += c.sumShape;
  L.sumShapeArea += c.sumShapeArea;
  L.meanGyrate += c.sumGyrate;
  L.sumGyrateArea += c.sumGyrateArea;
  L.meanPara += c.sumPara;
  L.sumParaArea += c.sumParaArea;
  L.sumCircle += c.sumCircle;
  L.sumCircleSq += c.sumCircleSq;
  L.sumContig += c.sumContig;
  L.sumContigSq += c.sumContigSq;
  L.sumLikeAdjacencies += c.sumLikeAdjacencies;
  L.sumEdgeOtherInside += c.sumEdgeOtherInside;
  L.sumEdgeBackgroundInside += c.sumEdgeBackgroundInside;
  L.sumEdgeSameOutside += c.sumEdgeSameOutside;
  L.sumEdgeOtherOutside += c.sumEdgeOtherOutside;
  L.sumEdgeBackgroundOutside += c.sumEdgeBackgroundOutside;
}

// End of phase II: the summed attributes become means over the patches (ENN
// over the patches that have a neighbour), and the contrast-weighted edge
// takes in the landscape's boundary.
void FinishLandscapeMeans(CLandscapeDATA& L, double cellSize, double boundaryContrastEdge) {
  const double n = L.patchCount;
  L.meanGyrate /= n;
  L.meanShape /= n;
  L.meanFrac /= n;
  L.meanPara /= n;
  L.meanCoreAreaPercent /= n;
  L.meanProx /= n;
  L.meanSimi /= n;
  L.meanEdgeContrastPercent /= n;
  L.meanCoreArea = L.sumCoreArea / n * L.hectaresPerCell;
  if (L.ennPatchCount > 0) L.meanEnn /= L.ennPatchCount;
  L.meanEnn *= cellSize;
  L.totalContrastEdge =
      L.backgroundEdgeContrast * L.backgroundBoundaryEdges + (L.totalContrastEdge + boundaryContrastEdge) * 0.5;
}

// The landscape sums of phase III that selected metrics ask for.
struct PhaseThreeNeeds {
  bool contagion, interspersion, shannon, simpson, aggregation;
};

PhaseThreeNeeds ReadPhaseThreeNeeds(IModel_CAT& model) {
  auto selected = [&model](std::int32_t id, int level) { return model.IsMetricSelected(id, level); };
  PhaseThreeNeeds needs;
  needs.contagion = selected(metric::lCONTAG, 4);
  needs.interspersion = selected(metric::lIJI, 4);
  needs.shannon = selected(metric::lSHDI, 4) || selected(metric::lSHEI, 4);
  needs.simpson = selected(metric::lSIDI, 4) || selected(metric::lSIEI, 4) || selected(metric::lMSIDI, 4) ||
                  selected(metric::lMSIEI, 4);
  needs.aggregation = selected(metric::cAI, 3) || selected(metric::lAI, 4) || selected(metric::cCLUMPY, 3) ||
                      selected(metric::cLSI, 3) || selected(metric::cNLSI, 3);
  return needs;
}

// Phase III, per patch: the sums of the perimeter-area regression (PAFRAC)
// and the squared deviations from the landscape means. `first` holds the
// logarithms of the landscape's first patch, to tell whether all patches
// share one perimeter or one area.
struct FirstLogs {
  bool none = true;
  double perimeter = 0, area = 0;
};

void AddRegressionAndDeviations(CLandscapeDATA& L, const CClass& cls, double cellSize, FirstLogs& first) {
  auto sq = [](double x) { return x * x; };
  for (const CPatch* p : cls.patches) {
    const double perimeter = cellSize * p->edgeCount;
    const double areaM = cellSize * cellSize * p->area;
    const double lp = std::log(perimeter), la = std::log(areaM);
    if (first.none) {
      first.perimeter = lp;
      first.area = la;
      first.none = false;
    }
    L.onePerimeter = L.onePerimeter && lp == first.perimeter;
    L.oneArea = L.oneArea && la == first.area;
    L.sumLogPerimeter += lp;
    L.sumLogArea += la;
    L.sumLogAreaLogPerimeter += la * lp;
    L.sumLogPerimeterSq += lp * lp;
    L.sumGyrateDevSq += sq(cellSize * p->gyrate - L.meanGyrate);
    L.sumShapeDevSq += sq(p->shape - L.meanShape);
    L.sumFracDevSq += sq(p->frac - L.meanFrac);
    L.sumParaDevSq += sq(p->para - L.meanPara);
    L.sumCoreAreaDevSq += sq(p->coreArea * L.hectaresPerCell - L.meanCoreArea);
    L.sumCoreAreaPercentDevSq += sq(p->coreArea / p->area * 100 - L.meanCoreAreaPercent);
    L.sumProxDevSq += sq(p->prox - L.meanProx);
    L.sumEnnDevSq += p->enn < 0 ? 0 : sq(cellSize * p->enn - L.meanEnn);
    L.sumSimiDevSq += sq(p->simi - L.meanSimi);
    L.sumEdgeContrastPercentDevSq += sq(p->contrastEdge / p->edgeCount * 100 - L.meanEdgeContrastPercent);
  }
}

// Phase III, per class of share P of the landscape: its terms of the
// contagion sum (CONTAG).
void AddContagion(CLandscapeDATA& L, const CClassDATA& c, double P) {
  if (c.adjacency.empty()) return;
  const double E = c.sumLikeAdjacencies + c.sumEdgeOtherInside + c.sumEdgeOtherOutside + c.sumEdgeSameOutside;
  if (E == 0) return;
  double x = (c.sumEdgeSameOutside + c.sumLikeAdjacencies) / E * P;
  if (x != 0) L.contagionSum += x * std::log(x);
  for (const AdjacencyCount& a : c.adjacency) {
    const double g = static_cast<double>(a.inside) + a.outside;
    if (g != 0) {
      x = g / E * P;
      if (x != 0) L.contagionSum += x * std::log(x);
    }
  }
}

// Phase III: the interspersion terms (IJI) of the class at `ci` with every
// class after it.
void AddInterspersion(CLandscapeDATA& L, const std::vector<std::shared_ptr<CClass>>& classes, std::size_t ci) {
  const CClass& cls = *classes[ci];
  const CClassDATA& c = cls.data;
  if (c.adjacency.empty()) return;
  const double T = L.sumEdgeOtherInside * 0.5 + L.sumEdgeOtherOutside;
  if (T <= 0) return;
  for (std::size_t kj = ci + 1; kj < classes.size(); ++kj) {
    const CClass& k = *classes[kj];
    const std::size_t kc = static_cast<std::size_t>(k.classCode);
    const std::size_t tc = static_cast<std::size_t>(cls.classCode);
    double e = 0;
    if (kc < c.adjacency.size()) e += static_cast<double>(c.adjacency[kc].inside) + c.adjacency[kc].outside;
    if (tc < k.data.adjacency.size()) e += k.data.adjacency[tc].outside;
    if (e > 0) {
      const double x = e / T;
      L.interspersionSum += x * std::log(x);
    }
  }
}

// Phase III: the class's minimum perimeter and aggregation index (AI), and
// its area-weighted share of the landscape's index.
void AddAggregationIndex(CLandscapeDATA& L, CClassDATA& c, double landscapeCells) {
  const double A = c.sumArea;
  const double nn = std::floor(std::sqrt(A));
  const double mm = A - nn * nn;
  c.minPerimeter = MinimumPerimeter(A);
  if (A == 1) return;
  double G;
  if (mm == 0)
    G = 2 * nn * (nn - 1);
  else if (mm <= nn)
    G = 2 * nn * (nn - 1) + 2 * mm - 1;
  else
    G = 2 * nn * (nn - 1) + 2 * mm - 2;
  c.aggregationIndex += c.sumLikeAdjacencies * 0.5 / G * 100;
  L.aggregationIndex += A / landscapeCells * c.aggregationIndex;
}

// CONNECT of the landscape: joins over pairs of patches of one class.
double Connectance(const std::vector<std::shared_ptr<CClass>>& classes) {
  double joins = 0, pairs = 0;
  for (const auto& cls : classes) {
    joins += cls->data.joins;
    pairs += cls->data.patchCount * (cls->data.patchCount - 1) * 0.5;
  }
  return pairs != 0 ? joins / pairs * 100 : 0;
}

}  // namespace

bool CircleNeeded(IModel_CAT& model) {
  bool needed = model.IsMetricSelected(metric::pCIRCLE, 2);
  for (std::int32_t id = metric::cCIRCLE_MN; id <= metric::cCIRCLE_CV; ++id)
    needed = needed || model.IsMetricSelected(id, 3);
  for (std::int32_t id = metric::lCIRCLE_MN; id <= metric::lCIRCLE_CV; ++id)
    needed = needed || model.IsMetricSelected(id, 4);
  return needed;
}

bool JoinsNeeded(IModel_CAT& model) {
  return model.IsMetricSelected(metric::cCONNECT, 3) || model.IsMetricSelected(metric::lCONNECT, 4);
}

void CLandscape::ProcessClassAndLandscapeLevels(std::shared_ptr<ILayer_INT32> layer) {
  if (!layer || !model || !distribution)
    throw plx_exception(L"Model error: ", L"phases II and III need the scanned layer, its model and distribution");
  const double cellSize = layer->GetCellSize();
  BeginClassSums(cellSize);
  ProcessClassLevel(*layer);
  FinishClassSums(cellSize);
  ProcessLandscapeLevel(cellSize);
}

void CLandscape::BeginClassSums(double cellSize) {
  CLandscapeDATA& L = data;
  L.Reset(false);
  L.hectaresPerCell = (cellSize / 100) * (cellSize / 100);
  L.patchCount = static_cast<double>(patches.size());
  L.meanPatchArea = distribution->GetLandscapeCells() / L.patchCount * L.hectaresPerCell;
}

void CLandscape::AddClass(CClass& cls) {
  cls.data.hectaresPerCell = data.hectaresPerCell;
  AddPatchSums(data, cls);
  AddClassSums(data, cls.data);
}

void CLandscape::FinishClassSums(double cellSize) { FinishLandscapeMeans(data, cellSize, boundaryContrastEdge); }

void CLandscape::ProcessClassLevel(const ILayer_INT32& layer) {
  const bool joinsNeeded = JoinsNeeded(*model);
  const bool circleNeeded = CircleNeeded(*model);
  if (progress) {
    progress->SetRange(0, static_cast<std::int32_t>(classes.size()));
    progress->SetText(L"Processing landscape: phase II (class level analysis).");
  }
  const double threshold = settings_.thresholdDistance / layer.GetCellSize();
  std::unique_ptr<JoinCounter> joins;
  const bool counted =
      joinsAfterMade_ && joinsAfterThreshold_ == threshold && joinsAfter_.size() == patches.size();
  if (joinsNeeded)
    joins.reset(new JoinCounter(layer, patches,
                                !counted && JoinCounter::OnGrid(threshold) ? &EdgeGrid(layer) : nullptr, threshold,
                                counted ? &joinsAfter_ : nullptr));
  ParallelProgress pass(progress.get());
  // Each patch's circle, then each class's own sums and joins, on the worker
  // threads: every step writes only its patch's or its class's record.
  if (circleNeeded) {
    tbb::enumerable_thread_specific<PatchCircleScratch> scratch;
    ForEachBlock(patches.size(), BlockFor(patches.size(), kPatchBlock), nullptr, [&](std::size_t first, std::size_t last) {
      PatchCircleScratch& s = scratch.local();
      for (std::size_t i = first; i < last; ++i) ComputePatchCircle(*patches[i], s);
      pass.Check();
    });
  }
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, classes.size(), 1),
                    [&](const tbb::blocked_range<std::size_t>& r) {
                      for (std::size_t k = r.begin(); k != r.end(); ++k) {
                        CClass& cls = *classes[k];
                        cls.AccumulateSums(layer);
                        cls.data.hectaresPerCell = data.hectaresPerCell;
                        if (joins && !cls.patches.empty()) joins->AddJoins(cls);
                        pass.Advance(1);
                      }
                    });
  // The landscape's sums, class by class in list order as always.
  for (auto& cls : classes) {
    AddClass(*cls);
  }
  edgeGrid_.reset();
  joinsAfter_ = std::vector<std::int32_t>();
  joinsAfterMade_ = false;
}

void CLandscape::ProcessLandscapeLevel(double cellSize) {
  CLandscapeDATA& L = data;
  const double landscapeCells = distribution->GetLandscapeCells();
  if (progress) {
    progress->SetRange(0, static_cast<std::int32_t>(classes.size()));
    progress->SetText(L"Processing landscape: phase III (landscape level analysis).");
  }
  const PhaseThreeNeeds needs = ReadPhaseThreeNeeds(*model);
  std::int32_t position = 0;
  FirstLogs first;
  for (std::size_t ci = 0; ci < classes.size(); ++ci) {
    CClass& cls = *classes[ci];
    if (cls.hasPatches) {
      CClassDATA& c = cls.data;
      const double P = c.sumArea / landscapeCells;
      AddRegressionAndDeviations(L, cls, cellSize, first);
      if (needs.contagion) AddContagion(L, c, P);
      if (needs.interspersion) AddInterspersion(L, classes, ci);
      if (needs.shannon) L.shannonSum += P * std::log(P);
      if (needs.simpson) L.simpsonSum += P * P;
      if (needs.aggregation) AddAggregationIndex(L, c, landscapeCells);
    }
    if (progress) progress->SetPos(++position);
  }
  L.sumEdgeOtherInside *= 0.5;
  if (model->IsMetricSelected(metric::lCONNECT, 4)) L.connectance = Connectance(classes);
}

// ---------------------------------------------------------------------------
// Deviates and percentiles within the landscape

void CLandscape::MakeDeviateSlots() { MakeDeviateSlots(std::bitset<DeviateBlock::kSlots>().set()); }

void CLandscape::MakeDeviateSlots(const std::bitset<DeviateBlock::kSlots>& wanted) {
  const std::size_t from = deviatePatches_;
  if (patchList.size() == from) return;
  // A column's entries: the patches of the class lists, class after class in
  // list order, as the derived values and the writers go through them; then
  // one for each patch of patchList from `from` on, for a patch no class lists.
  // The entries of patches that have slots already are never touched.
  std::vector<std::size_t> classStart(classes.size() + 1, 0);
  for (std::size_t c = 0; c < classes.size(); ++c) classStart[c + 1] = classStart[c] + classes[c]->patches.size();
  const std::size_t entries = classStart.back() + (patchList.size() - from);
  if (entries > std::numeric_limits<std::uint32_t>::max())
    throw std::overflow_error("numeric positive overflow: too many patches");
  charged_.Add(wanted.count() * entries * sizeof(double));
  auto block = std::make_unique<DeviateColumns>();
  for (std::size_t i = 0; i < DeviateBlock::kSlots; ++i) {
    if (!wanted.test(i)) continue;
    double* column = static_cast<double*>(std::calloc(entries, sizeof(double)));
    if (!column) throw std::bad_alloc();
    block->storage.emplace_back(column);
    block->columns[i] = column;
  }
  double* const* columns = block->columns.data();
  deviateSlots_.push_back(std::move(block));
  for (std::size_t c = 0; c < classes.size(); ++c) {
    const std::vector<CPatch*>& members = classes[c]->patches;
    const std::size_t start = classStart[c];
    ForEachBlock(members.size(), 4096, nullptr, [&](std::size_t first, std::size_t last) {
      for (std::size_t k = first; k < last; ++k)
        members[k]->deviates.Attach(columns, static_cast<std::uint32_t>(start + k));
    });
  }
  const std::size_t rest = classStart.back();
  ForEachBlock(patchList.size() - from, 4096, nullptr, [&](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i)
      patchList[from + i]->deviates.Attach(columns, static_cast<std::uint32_t>(rest + i));
  });
  deviatePatches_ = patchList.size();
}

void CLandscape::ComputeDeviates(std::int32_t id) {
  const DeviateTarget t = FindDeviateTarget(id);
  if (t.block != BLOCK_LAND_DEVIATE) return;
  const std::size_t slot = t.Index();
  const bool enn = t.slot == kEnnSlot;
  double n = static_cast<double>(patches.size());
  double s1 = 0, s2 = 0;
  for (const auto& cls : classes) {
    if (enn && cls->patches.size() <= 1) continue;
    for (const CPatch* p : cls->patches) {
      const double v = DeviateValue(*p, t.slot, false);
      s1 += v;
      s2 += v * v;
    }
  }
  if (enn) n = data.ennPatchCount;
  // A variance that rounding drives below zero is a zero variance.
  const double var = n > 0 ? (n * s2 - s1 * s1) / (n * n) : 0;
  const double sd = var > 0 ? std::sqrt(var) : 1;
  const double mean = n > 0 ? s1 / n : 0;
  for (const auto& cls : classes) {
    for (CPatch* p : cls->patches) {
      double dev = (DeviateValue(*p, t.slot, false) - mean) / sd;
      if (n < 1 || (enn && cls->patches.size() == 1)) dev = kNoDeviate;
      p->deviates.Set(slot, dev);
    }
  }
}

void CLandscape::ComputePercentiles(std::int32_t id) {
  const DeviateTarget t = FindDeviateTarget(id);
  if (t.block != BLOCK_LAND_PERCENTILE) return;
  const std::size_t slot = t.Index();
  const bool enn = t.slot == kEnnSlot;
  const double n = enn ? static_cast<double>(static_cast<std::int64_t>(data.ennPatchCount))
                       : static_cast<double>(patches.size());
  std::vector<double> values, query;
  std::vector<CPatch*> order;
  for (const auto& cls : classes) {
    for (CPatch* p : cls->patches) {
      const double v = DeviateValue(*p, t.slot, true);
      if (!enn || cls->patches.size() > 1) values.push_back(v);
      query.push_back(v);
      order.push_back(p);
    }
  }
  std::vector<double> ranks;
  if (n >= 2) RankPercentiles(values, n, query, ranks);
  std::size_t k = 0;
  for (const auto& cls : classes) {
    for (CPatch* p : cls->patches) {
      double r;
      if (enn && cls->patches.size() == 1)
        r = kNoPercentile;
      else if (n < 1)
        r = kNoPercentile;
      else if (n == 1)
        r = 0;
      else
        r = ranks[k];
      p->deviates.Set(slot, r);
      ++k;
    }
  }
}

// ---------------------------------------------------------------------------
// Class adjacency table

std::wstring CLandscape::MakeAdjacencyText(const std::wstring& name) const {
  std::wstring header = FormatText(L"%s \nClass ID / ID", name);
  std::wstring rows;
  bool any = false;
  auto shown = [](const CClass& c) { return c.descriptor && !c.descriptor->IsBackground(); };
  for (const auto& r : classes) {
    if (!shown(*r)) continue;
    any = true;
    const std::wstring cell = FormatText(L", %d", r->descriptor->GetId());
    header += cell;
    std::wstring row = cell;
    for (const auto& k : classes) {
      if (!shown(*k)) continue;
      if (k == r) {
        row += FormatText(L", %6.0f", r->data.sumEdgeSameOutside + r->data.sumLikeAdjacencies);
      } else {
        const std::size_t kc = static_cast<std::size_t>(k->classCode);
        std::int64_t count = 0;
        if (kc < r->data.adjacency.size())
          count = static_cast<std::int64_t>(r->data.adjacency[kc].outside) + r->data.adjacency[kc].inside;
        row += FormatText(L", %d", count);
      }
    }
    row += FormatText(L", %6.0f", r->data.sumEdgeBackgroundInside + r->data.sumEdgeBackgroundOutside);
    rows += row + L"\n";
  }
  header += L", background";
  return any ? header + L"\n" + rows : std::wstring();
}

std::vector<std::int32_t> CLandscape::ClassByPatchId() const {
  std::int32_t largest = 0;
  for (const auto& patch : patches) largest = std::max(largest, patch->id);
  std::vector<std::int32_t> classes(static_cast<std::size_t>(largest) + 1, 0);
  for (const auto& patch : patches) classes[static_cast<std::size_t>(patch->id)] = patch->classCode;
  return classes;
}

void CLandscape::MakeAdjacencyTable(std::shared_ptr<IAdjMatrix>& table, const std::wstring& name, int id) const {
  table = MakeAdjMatrix(id, MakeAdjacencyText(name));
}

}  // namespace plx
