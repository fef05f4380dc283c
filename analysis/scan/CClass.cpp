/*
 * Gathers the patches of one class and derives the class's figures from them. AddPatch fills the
 * list that the other methods walk, so it comes first; the patch attributes must be final before
 * AccumulatePatchSums, ComputeDeviates or ComputePercentiles read them. Sums and joins go into
 * data, while circles, deviates and percentiles are written back into the patches. CountJoins
 * alone runs in parallel, over an index of the edge cells that its tasks only read.
 */
#include "analysis/scan/CClass.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_reduce.h>

#include "analysis/scan/CPatch.h"
#include "analysis/scan/EdgeCellTree.h"
#include "analysis/scan/IClassDISTRO.h"
#include "analysis/scan/PatchCircle.h"
#include "analysis/scan/PatchDeviates.h"
#include "core/ILayer_INT32.h"
#include "core/ParallelProgress.h"

namespace plx {

// The statistic cache keeps the address of this object's own patch list, which is one reason the
// class cannot be copied.
CClass::CClass(std::int32_t code, std::shared_ptr<IClassDISTRO> distro)
    : classCode(code), distribution(std::move(distro)), patchStatistic(&patches) {}

std::shared_ptr<CClass> MakeClass(std::int32_t code, std::shared_ptr<IClassDISTRO> distro) {
  return std::make_shared<CClass>(code, std::move(distro));
}

void CClass::AddPatch(CPatch* patch) {
  const std::int32_t a = static_cast<std::int32_t>(patch->area);
  // The first patch sets both bounds; otherwise the initial 0 would stay the smallest area for
  // good.
  if (patches.empty()) {
    minPatchArea = maxPatchArea = a;
  } else {
    if (a < minPatchArea) minPatchArea = a;
    if (a > maxPatchArea) maxPatchArea = a;
  }
  patches.push_back(patch);
}

void CClass::AccumulateSums(const ILayer_INT32& layer) {
  CClassDATA& d = data;
  const std::int32_t end = distribution ? distribution->GetEndIndex() : 0;
  // Resizing keeps counts already there, and the sums below are added to as well, so a second call
  // on the same record would count everything twice.
  d.adjacency.resize(static_cast<std::size_t>(end > 0 ? end : 0));
  AccumulatePatchSums(layer.GetCellSize());
  // Adjacency: the sides between the class's edge cells and cells of other
  // non-background codes, inside and outside the landscape.
  const std::int32_t* codes = layer.GetCells();
  const std::int64_t stride = layer.GetTotalCols();
  const std::int64_t rows = layer.GetTotalRows();
  // The background flags are looked up once per index here, not once per cell side in the loops
  // below.
  std::vector<std::uint8_t> background(d.adjacency.size(), 0);
  for (std::size_t k = 0; k < background.size(); ++k)
    background[k] = distribution && distribution->IsBackground(static_cast<std::int32_t>(k)) ? 1 : 0;
  static const int dRow[4] = {-1, 0, 1, 0};
  static const int dCol[4] = {0, 1, 0, -1};
  for (const CPatch* p : patches) {
    for (const EdgeCell& e : p->edgeCells) {
      for (int k = 0; k < 4; ++k) {
        const std::int64_t r = static_cast<std::int64_t>(e.row) + dRow[k];
        const std::int64_t c = static_cast<std::int64_t>(e.col) + dCol[k];
        if (r < 0 || c < 0 || r >= rows || c >= stride) continue;
        const std::int32_t code = codes[r * stride + c];
        // The sign only tells inside from outside, so the class index is the magnitude. For class
        // 5, a neighbour of -7 adds one to adjacency[7].outside, while 5 and -5 are both skipped
        // as the class itself. Widening first keeps the lowest 32-bit value from overflowing.
        const std::size_t m = static_cast<std::size_t>(std::llabs(static_cast<std::int64_t>(code)));
        if (static_cast<std::int64_t>(m) == classCode || m >= background.size() || background[m]) continue;
        if (code >= 0)
          d.adjacency[m].inside += 1;
        else
          d.adjacency[m].outside += 1;
      }
    }
  }
}

void CClass::AccumulatePatchSums(double cellSize) {
  CClassDATA& d = data;
  // Clears only the four regression sums; the others run on from what data holds. The Sq sums
  // serve variances and the Area sums area-weighted means.
  d.ClearRegressionSums();
  for (const CPatch* p : patches) {
    d.sumEdgeCount += p->edgeCount;
    d.sumEdgeCountRootArea += p->edgeCount * std::sqrt(p->area);
    d.patchCount += 1;
    d.sumLikeAdjacencies += p->likeAdjacencies;
    d.sumEdgeOtherInside += p->edgeOtherInside;
    d.sumEdgeBackgroundInside += p->edgeBackgroundInside;
    d.sumEdgeSameOutside += p->edgeSameOutside;
    d.sumEdgeOtherOutside += p->edgeOtherOutside;
    d.sumEdgeBackgroundOutside += p->edgeBackgroundOutside;
    d.sumContig += p->contig;
    d.sumContigSq += p->contig * p->contig;
    d.sumCircle += p->circle;
    d.sumCircleSq += p->circle * p->circle;
    const double g = cellSize * p->gyrate;
    d.sumGyrate += g;
    d.sumGyrateSq += g * g;
    d.sumGyrateArea += g * p->area;
    d.sumShape += p->shape;
    d.sumShapeSq += p->shape * p->shape;
    d.sumShapeArea += p->area * p->shape;
    d.sumCoreCount += static_cast<double>(p->cores.size());
    d.sumArea += p->area;
    d.sumAreaSq += p->area * p->area;
    d.sumFrac += p->frac;
    d.sumFracSq += p->frac * p->frac;
    d.sumFracArea += p->area * p->frac;
    d.sumPara += p->para;
    d.sumParaSq += p->para * p->para;
    d.sumParaArea += p->area * p->para;
    d.sumProx += p->prox;
    d.sumContrastEdge += p->contrastEdge;
    d.sumCoreArea += p->coreArea;
    d.sumSimi += p->simi;
    // A mean of per-patch percentages needs each patch's own quotient: a contrast edge of 3 on 12
    // sides adds 25, whatever the patch's size.
    d.sumEdgeContrastPercent += p->contrastEdge / p->edgeCount * 100;
    d.sumCoreAreaPercent += p->coreArea / p->area * 100;
    d.sumEnn += p->enn;
  }
}

void CClass::ComputeCircle() {
  PatchCircleScratch scratch;
  ComputeCircle(scratch);
}

void CClass::ComputeCircle(PatchCircleScratch& scratch) {
  for (CPatch* p : patches) ComputePatchCircle(*p, scratch);
}

void CClass::CountJoins(double t) {
  // Written as a negation so that a NaN threshold also returns here, leaving joins unchanged.
  if (patches.size() < 2 || !(t >= 0)) return;
  std::vector<IndexedCell> cells;
  std::size_t total = 0;
  for (const CPatch* p : patches) total += p->edgeCells.size();
  cells.reserve(total);
  for (std::size_t i = 0; i < patches.size(); ++i)
    for (const EdgeCell& e : patches[i]->edgeCells) cells.push_back({e.row, e.col, static_cast<std::int32_t>(i)});
  EdgeCellTree tree;
  tree.Build(std::move(cells));
  const std::int64_t maxSq = EdgeCellTree::WholeSquaredDistance(t * t);
  tbb::enumerable_thread_specific<std::vector<std::int32_t>> partners;
  // Every patch counts its partners later in the list: each pair once. The
  // counts are whole numbers, so their sum does not depend on its order.
  const std::int64_t joins = tbb::parallel_reduce(
      tbb::blocked_range<std::size_t>(0, patches.size(), BlockFor(patches.size(), 256)), std::int64_t{0},
      [&](const tbb::blocked_range<std::size_t>& r, std::int64_t sum) {
        // Each thread reuses its own list, so tasks share no writable state and memory is not
        // allocated anew for every patch.
        std::vector<std::int32_t>& found = partners.local();
        for (std::size_t i = r.begin(); i != r.end(); ++i) {
          const std::int32_t self = static_cast<std::int32_t>(i);
          found.clear();
          for (const EdgeCell& e : patches[i]->edgeCells)
            tree.ForEachWithin(e.row, e.col, maxSq, self, [&](std::int32_t pos, std::int64_t, std::int64_t) {
              // Two patches often meet through many edge cells. This check drops only immediate
              // repeats to keep the list short; sorting and unique remove the rest. Hits 4, 4, 7,
              // 4 are stored as 4, 7, 4 and count as 2 partners.
              if (found.empty() || found.back() != pos) found.push_back(pos);
            });
          std::sort(found.begin(), found.end());
          sum += std::unique(found.begin(), found.end()) - found.begin();
        }
        return sum;
      },
      [](std::int64_t a, std::int64_t b) { return a + b; });
  data.joins += static_cast<double>(joins);
}

void CClass::ComputeDeviates(std::int32_t id) {
  const DeviateTarget t = FindDeviateTarget(id);
  if (t.block != BLOCK_CLASS_DEVIATE) return;
  // Two different numbers: t.slot picks the attribute to read, t.Index() the place where the
  // result is stored.
  const std::size_t slot = t.Index();
  const double n = static_cast<double>(patches.size());
  double s1 = 0, s2 = 0;
  for (const CPatch* p : patches) {
    const double v = DeviateValue(*p, t.slot, false);
    s1 += v;
    s2 += v * v;
  }
  // The population variance from running sums: values 2 and 4 give s1 = 6, s2 = 20 and (2 * 20 -
  // 36) / 4 = 1, so the deviates are -1 and 1. Equal values, or a difference that rounding pushes
  // below 0, fall back to a divisor of 1 instead of dividing by 0.
  const double var = n > 0 ? (n * s2 - s1 * s1) / (n * n) : 0;
  const double sd = var > 0 ? std::sqrt(var) : 1;
  const double mean = n > 0 ? s1 / n : 0;
  for (CPatch* p : patches) {
    double dev = (DeviateValue(*p, t.slot, false) - mean) / sd;
    // A lone patch has no neighbour in its class to measure a distance to, so that slot gets the
    // marker value; its other deviates come out as 0.
    if (n < 1 || (t.slot == kEnnSlot && n == 1)) dev = kNoDeviate;
    p->deviates.Set(slot, dev);
  }
}

void CClass::ComputePercentiles(std::int32_t id) {
  const DeviateTarget t = FindDeviateTarget(id);
  if (t.block != BLOCK_CLASS_PERCENTILE) return;
  const std::size_t slot = t.Index();
  const double n = static_cast<double>(patches.size());
  // A lone patch is not ranked: it gets 0, or the marker in the nearest-neighbour slot. An empty
  // class passes on and writes nothing.
  if (n == 1) {
    patches.front()->deviates.Set(slot, t.slot == kEnnSlot ? kNoPercentile : 0.0);
    return;
  }
  std::vector<double> values;
  values.reserve(patches.size());
  for (const CPatch* p : patches) values.push_back(DeviateValue(*p, t.slot, true));
  std::vector<double> ranks;
  RankPercentiles(values, n, values, ranks);
  for (std::size_t i = 0; i < patches.size(); ++i) patches[i]->deviates.Set(slot, ranks[i]);
}

}  // namespace plx
