#include "analysis/scan/CLandscape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "analysis/scan/AnalysisNeeds.h"
#include "analysis/scan/EdgeCellGrid.h"
#include "analysis/scan/EdgeCellTree.h"
#include "analysis/scan/EdgeSides.h"
#include "analysis/scan/IAdjMatrix.h"
#include "analysis/scan/IClassDISTRO.h"
#include "analysis/scan/MinimumPerimeter.h"
#include "analysis/scan/NeighbourRule.h"
#include "analysis/scan/PatchDeviates.h"
#include "analysis/scan/PatchRoutines.h"
#include "analysis/scan/PatchWorkspace.h"
#include "core/Format.h"
#include "core/ILayer_INT32.h"
#include "core/IProgressReporter.h"
#include "core/plx_exception.h"
#include "files/IClassDescriptor.h"
#include "files/ITable_ClassDescriptors.h"
#include "files/ITable_SquarePLX.h"
#include "model/IModel_CAT.h"
#include "model/PlxIds.h"

namespace plx {

CLandscape::CLandscape(std::shared_ptr<IModel_CAT> m, std::shared_ptr<IClassDISTRO> distro,
                       std::shared_ptr<IProgressReporter> reporter)
    : model(std::move(m)), patchStatistic(&patchList), distribution(std::move(distro)), progress(std::move(reporter)) {}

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

// Similarity of two class codes, read once per pair of codes.
class SimilarityCache {
 public:
  SimilarityCache(ITable_SquarePLX* table, std::int32_t end) : table_(table), end_(end > 0 ? end : 0) {
    if (static_cast<std::int64_t>(end_) * end_ <= (1 << 22)) {
      values_.assign(static_cast<std::size_t>(end_) * static_cast<std::size_t>(end_), 0.0);
      known_.assign(values_.size(), 0);
    }
  }
  double Get(std::int32_t a, std::int32_t b) {
    const std::int64_t i = std::llabs(static_cast<std::int64_t>(a)), j = std::llabs(static_cast<std::int64_t>(b));
    if (values_.empty() || i >= end_ || j >= end_) return table_->Get(a, b);
    const std::size_t k = static_cast<std::size_t>(i * end_ + j);
    if (!known_[k]) {
      values_[k] = table_->Get(a, b);
      known_[k] = 1;
    }
    return values_[k];
  }

 private:
  ITable_SquarePLX* table_;
  std::int32_t end_;
  std::vector<double> values_;
  std::vector<std::uint8_t> known_;
};

// The pair passes of phase I walk the patches again after the per-patch
// pass; every so many patches they set the progress position to the patch
// they have reached, so that a stop request surfaces during those passes too
// and not only at the next phase.
constexpr std::size_t kProgressEvery = 1024;

void ReportPatch(IProgressReporter* progress, std::size_t position) {
  if (progress && position % kProgressEvery == 0) progress->SetPos(static_cast<std::int32_t>(position + 1));
}

// Patch positions grouped by class code, each group ascending.
std::map<std::int32_t, std::vector<std::int32_t>> GroupByClass(const std::vector<std::shared_ptr<CPatch>>& patches) {
  std::map<std::int32_t, std::vector<std::int32_t>> groups;
  for (std::size_t i = 0; i < patches.size(); ++i) groups[patches[i]->classCode].push_back(static_cast<std::int32_t>(i));
  return groups;
}

EdgeCellTree BuildTree(const std::vector<std::shared_ptr<CPatch>>& patches, const std::vector<std::int32_t>& members) {
  std::size_t total = 0;
  for (std::int32_t i : members) total += patches[static_cast<std::size_t>(i)]->edgeCells.size();
  std::vector<IndexedCell> cells;
  cells.reserve(total);
  for (std::int32_t i : members)
    for (const EdgeCell& e : patches[static_cast<std::size_t>(i)]->edgeCells) cells.push_back({e.row, e.col, i});
  EdgeCellTree tree;
  tree.Build(std::move(cells));
  return tree;
}

// ENN: the distance from each patch to the nearest edge cell of another patch
// of its class, between edge-cell centres. Near partners are found in the
// edge-cell grid (around every edge cell, the part of a disc of radius 10 that
// its open sides face, shrinking as the best distance falls); a patch with no
// partner that close asks its class's tree. With the search limited to the
// open sides the disc costs little, and so few patches reach the tree that
// most classes never build one.
constexpr std::int64_t kEnnProbeSq = 100;

void NearestNeighbours(std::vector<std::shared_ptr<CPatch>>& patches, const ILayer_INT32& layer,
                       IProgressReporter* progress) {
  const EdgeCellGrid grid(layer.GetTotalRows(), layer.GetTotalCols(), patches);
  const std::int32_t* codes = layer.GetCells();
  const std::int64_t rows = layer.GetTotalRows(), cols = layer.GetTotalCols();
  std::map<std::int32_t, std::vector<std::int32_t>> groups = GroupByClass(patches);
  // The patches are sorted by class: one class's tree at a time is enough.
  EdgeCellTree tree;
  std::int32_t treeClass = 0;
  bool haveTree = false;
  for (std::size_t i = 0; i < patches.size(); ++i) {
    ReportPatch(progress, i);
    CPatch& m = *patches[i];
    const std::vector<std::int32_t>& members = groups[m.classCode];
    if (members.size() < 2) continue;
    const std::int32_t self = static_cast<std::int32_t>(i);
    // A disc around every edge cell settles, exactly, every patch whose
    // partner lies within the disc; the others ask the tree.
    std::int64_t best = EdgeCellTree::kNone;
    for (const EdgeCell& e : m.edgeCells) {
      grid.NearestOther(e.row, e.col, self, m.classCode, codes, kEnnProbeSq, best,
                        OpenSides(codes, rows, cols, e.row, e.col, m.classCode));
      if (best <= 1) break;
    }
    if (best == EdgeCellTree::kNone) {
      if (!haveTree || treeClass != m.classCode) {
        tree = EdgeCellTree();  // free the last class's tree before building the next
        tree = BuildTree(patches, members);
        treeClass = m.classCode;
        haveTree = true;
      }
      for (const EdgeCell& e : m.edgeCells) {
        tree.NearestOther(e.row, e.col, self, best, OpenSides(codes, rows, cols, e.row, e.col, m.classCode));
        if (best <= 1) break;
      }
    }
    if (best == EdgeCellTree::kNone) continue;
    const double k = std::sqrt(static_cast<double>(best));
    if (m.enn < 0 || m.enn > k) m.enn = k;
  }
}

// PROX and SIMI: for every pair of patches (the earlier one m, the later one
// H) whose nearest edge cells lie within R, K being that distance, m.prox +=
// H.area / K^2 and H.prox += m.area / K^2 (same class), and likewise the
// similarity-weighted sums (any classes). Pairs are applied in the order
// (m, then H) ascending, so every sum adds its terms in pair order.
void ProximitySums(std::vector<std::shared_ptr<CPatch>>& patches, const ILayer_INT32& layer, double R,
                   bool proximity, bool similarity, SimilarityCache* sim, IProgressReporter* progress) {
  const std::int64_t maxSq = EdgeCellTree::WholeSquaredDistance(R * R + 1);
  std::vector<std::int64_t> minSq(patches.size(), EdgeCellTree::kNone);
  std::vector<std::int32_t> touched;
  // The pairs of m (at position i) with the later patches that come within
  // the radius, applied in the order of those patches.
  auto apply = [&](std::int32_t i) {
    CPatch& m = *patches[static_cast<std::size_t>(i)];
    std::sort(touched.begin(), touched.end());
    for (std::int32_t pos : touched) {
      CPatch& h = *patches[static_cast<std::size_t>(pos)];
      const double k = std::sqrt(static_cast<double>(minSq[static_cast<std::size_t>(pos)]));
      minSq[static_cast<std::size_t>(pos)] = EdgeCellTree::kNone;
      if (!(k <= R)) continue;
      const double k2 = k * k;
      if (proximity && m.classCode == h.classCode) {
        m.prox += h.area / k2;
        h.prox += m.area / k2;
      }
      if (similarity) {
        const double s = sim->Get(m.classCode, h.classCode);
        m.simi += h.area * s / k2;
        h.simi += m.area * s / k2;
      }
    }
    touched.clear();
  };
  const std::int32_t* codes = layer.GetCells();
  const std::int64_t rows = layer.GetTotalRows(), cols = layer.GetTotalCols();
  auto visit = [&](std::int32_t classCode) {
    return [&, classCode](std::int32_t pos, std::int64_t d2, std::int64_t cell) {
      // An edge cell holds its patch's class code: the layer tells the class
      // without a visit to the patch record.
      if (!similarity && (cell >= 0 ? codes[cell] : patches[static_cast<std::size_t>(pos)]->classCode) != classCode)
        return;
      std::int64_t& slot = minSq[static_cast<std::size_t>(pos)];
      if (slot == EdgeCellTree::kNone) touched.push_back(pos);
      if (d2 < slot) slot = d2;
    };
  };
  if (maxSq <= EdgeCellGrid::kMaxGridSq) {
    // Short radius: look at the disc around every edge cell in the grid.
    const EdgeCellGrid grid(layer.GetTotalRows(), layer.GetTotalCols(), patches);
    for (std::size_t i = 0; i < patches.size(); ++i) {
      ReportPatch(progress, i);
      const std::int32_t self = static_cast<std::int32_t>(i);
      auto f = visit(patches[i]->classCode);
      const std::int32_t code = patches[i]->classCode;
      for (const EdgeCell& e : patches[i]->edgeCells)
        grid.ForEachWithin(e.row, e.col, maxSq, self, f, OpenSides(codes, rows, cols, e.row, e.col, code));
      apply(self);
    }
    return;
  }
  std::vector<std::vector<std::int32_t>> groups;
  if (similarity) {
    std::vector<std::int32_t> all(patches.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::int32_t>(i);
    groups.push_back(std::move(all));
  } else {
    for (auto& g : GroupByClass(patches)) groups.push_back(std::move(g.second));
  }
  for (const auto& members : groups) {
    if (members.size() < 2) continue;
    const EdgeCellTree tree = BuildTree(patches, members);
    for (std::int32_t i : members) {
      ReportPatch(progress, static_cast<std::size_t>(i));
      const std::int32_t code = patches[static_cast<std::size_t>(i)]->classCode;
      auto f = visit(code);
      for (const EdgeCell& e : patches[static_cast<std::size_t>(i)]->edgeCells)
        tree.ForEachWithin(e.row, e.col, maxSq, i, f, OpenSides(codes, rows, cols, e.row, e.col, code));
      apply(i);
    }
  }
}

// CONNECT joins of one class for a short threshold, through the edge-cell
// grid; `position` gives the landscape position of each of the class's
// patches, `stamp` (one entry per patch of the landscape, -1 at first) the last
// patch that counted a join with each patch.
double JoinsOnGrid(const CClass& cls, double t, const EdgeCellGrid& grid,
                   const std::vector<std::pair<const CPatch*, std::int32_t>>& position,
                   std::vector<std::int32_t>& stamp, const std::int32_t* codes, std::int64_t rows,
                   std::int64_t cols) {
  const std::int64_t maxSq = static_cast<std::int64_t>(std::floor(t * t));
  double joins = 0;
  for (const CPatch* p : cls.patches) {
    const auto it = std::lower_bound(position.begin(), position.end(), std::make_pair(p, std::int32_t{-1}));
    const std::int32_t self = it->second;
    for (const EdgeCell& e : p->edgeCells)
      grid.ForEachWithin(
          e.row, e.col, maxSq, self,
          [&](std::int32_t pos, std::int64_t, std::int64_t cell) {
            std::int32_t& mark = stamp[static_cast<std::size_t>(pos)];
            if (mark != self && codes[cell] == cls.classCode) {
              mark = self;
              joins += 1;
            }
          },
          OpenSides(codes, rows, cols, e.row, e.col, cls.classCode));
  }
  return joins;
}

}  // namespace

std::int32_t CLandscape::ProcessPatchLevel(std::shared_ptr<ILayer_INT32> layer) {
  if (!layer || !model) throw plx_exception(L"Model error: ", L"phase I needs the scanned layer and its model");
  const std::int32_t rule = ReadNeighbourRule(*model);
  const double backgroundFraction = model->GetNumericValue(numeric::clBGND_PART_EDGE_VAL, 0) / 100;
  ITable_SquarePLX* contrastTable = model->GetEdgeContrastTable();
  ITable_SquarePLX* similarityTable = model->GetSimilarityTable();
  ITable_SquarePLX* depthTable = model->GetEdgeDepthTable(0);
  const AnalysisNeeds needs = GetAnalysisNeeds(*model);
  const double cellSize = layer->GetCellSize();
  const double R = model->GetNumericValue(numeric::pclSEARCH_RADIUS, 0) / cellSize;

  boundaryContrastEdge = 0;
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

  const bool perPatch = needs.needsGyration || needs.needsCoreArea || needs.needsEdgeContrast;
  std::unique_ptr<PatchWorkspace> ws;
  std::vector<std::uint8_t> background;
  if (perPatch) {
    ws.reset(new PatchWorkspace(*layer));
    background.assign(static_cast<std::size_t>(std::max(ws->endIndex, 3)), 0);
    for (std::size_t k = 0; k < background.size(); ++k)
      background[k] = distribution && distribution->IsBackground(static_cast<std::int32_t>(k)) ? 1 : 0;
  }
  const bool cellsNeeded = needs.needsGyration || needs.needsCoreArea;
  if (needs.needsEdgeContrast) data.backgroundEdgeContrast = contrastTable->Get(2, 2);
  for (std::size_t i = 0; i < patches.size(); ++i) {
    if (progress) progress->SetPos(static_cast<std::int32_t>(i + 1));
    if (!perPatch) continue;
    CPatch& m = *patches[i];
    // One fill serves both routines; when gyration is asked for, it is the
    // gyration's fill that runs first.
    if (cellsNeeded)
      ws->CollectCells(m, rule, needs.needsGyration ? PatchWorkspace::kGyrationFill : PatchWorkspace::kCoreFill);
    if (needs.needsGyration) m.gyrate = PatchGyration(m, rule, *ws, false);
    if (needs.needsCoreArea)
      PatchCoreArea(m, rule, depthTable, cellSize, *ws);
    else if (cellsNeeded)
      ws->ClearMarks();
    if (needs.needsEdgeContrast)
      boundaryContrastEdge += PatchContrastEdge(m, contrastTable, backgroundFraction, background, *ws);
  }
  if (needs.needsNearestNeighbour) NearestNeighbours(patches, *layer, progress.get());
  if ((needs.needsProximity || needs.needsSimilarity) && R >= 1) {
    std::unique_ptr<SimilarityCache> sim;
    if (needs.needsSimilarity)
      sim.reset(new SimilarityCache(similarityTable, distribution ? distribution->GetEndIndex() : 0));
    ProximitySums(patches, *layer, R, needs.needsProximity, needs.needsSimilarity, sim.get(), progress.get());
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Phases II and III

namespace {

// CONNECT joins of every class within the threshold distance: through the
// edge-cell grid when the threshold is short enough for it, otherwise by each
// class's own search.
class JoinCounter {
 public:
  JoinCounter(const ILayer_INT32& layer, const std::vector<std::shared_ptr<CPatch>>& patches, double threshold)
      : layer_(layer), threshold_(threshold) {
    if (threshold < 0 || threshold * threshold > EdgeCellGrid::kMaxGridSq) return;
    grid_.reset(new EdgeCellGrid(layer.GetTotalRows(), layer.GetTotalCols(), patches));
    positionOf_.reserve(patches.size());
    for (std::size_t i = 0; i < patches.size(); ++i)
      positionOf_.emplace_back(patches[i].get(), static_cast<std::int32_t>(i));
    std::sort(positionOf_.begin(), positionOf_.end());
    stamp_.assign(patches.size(), -1);
  }
  void AddJoins(CClass& cls) {
    if (grid_)
      cls.data.joins += JoinsOnGrid(cls, threshold_, *grid_, positionOf_, stamp_, layer_.GetCells(),
                                    layer_.GetTotalRows(), layer_.GetTotalCols());
    else
      cls.CountJoins(threshold_);
  }

 private:
  const ILayer_INT32& layer_;
  double threshold_;
  std::unique_ptr<EdgeCellGrid> grid_;
  std::vector<std::pair<const CPatch*, std::int32_t>> positionOf_;
  std::vector<std::int32_t> stamp_;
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
  const double threshold = model->GetNumericValue(numeric::clTHRESHOLD_DISTANCE, 0) / layer.GetCellSize();
  std::unique_ptr<JoinCounter> joins;
  if (joinsNeeded) joins.reset(new JoinCounter(layer, patches, threshold));
  std::int32_t position = 0;
  for (auto& cls : classes) {
    if (circleNeeded) cls->ComputeCircle();
    cls->AccumulateSums(layer);
    AddClass(*cls);
    if (joins && !cls->patches.empty()) joins->AddJoins(*cls);
    if (progress) progress->SetPos(++position);
  }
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

void CLandscape::MakeAdjacencyTable(std::shared_ptr<IAdjMatrix>& table, const std::wstring& name, int id) const {
  table = MakeAdjMatrix(id, MakeAdjacencyText(name));
}

}  // namespace plx
