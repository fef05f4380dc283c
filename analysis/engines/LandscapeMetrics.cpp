// The landscape metrics: area and edge, shape, core area, contrast,
// aggregation and diversity of the whole landscape, and the distribution
// statistics of fourteen patch attributes over all its patches.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/engines/CPLX_Analyst.h"
#include "analysis/engines/IResultSink.h"
#include "analysis/scan/CLandscape.h"
#include "analysis/scan/CPatch.h"
#include "analysis/scan/IClassDISTRO.h"
#include "analysis/scan/PatchStatisticCache.h"
#include "core/ILayer_INT32.h"
#include "model/IModel_CAT.h"

namespace plx {

namespace {

// Stands for a result without a defined value. It goes through the same put as a number, so such a
// case needs no writing path of its own.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// Turns the totals already gathered in ls.data, together with the patches' own values, into
// results stored under scope and record -1. The totals must be complete before the call. Where a
// total is still in cells or cell sides, h brings it to hectares and cs to map length; means put
// without a factor are taken as they stand.
void CPLX_Analyst::WriteLandscapeMetrics(int layerCode) {
  CLandscape& ls = *landscape_;
  const CLandscapeDATA& d = ls.data;
  IResultSink& sink = *sink_;
  const int scope = -1;
  const int record = -1;
  sink.PutCode(scope, record, 10233, layerCode);

  auto selected = [this](int id) { return IsSelected(id); };
  // Drops an id that is not selected, but its argument has been computed by then. That is why the
  // values that need a pass over the patches or a sort are guarded separately.
  auto put = [&](int id, double value) {
    if (selected(id)) metric::PutRealOrNone(sink, scope, record, id, value);
  };
  auto anySelected = [&](int first, int last) {
    for (int id = first; id <= last; ++id)
      if (selected(id)) return true;
    return false;
  };

  const double n = d.patchCount;
  const double h = d.hectaresPerCell;
  const double cs = layer_->GetCellSize();
  const double TC = ls.distribution->GetTotalCells();
  const double LC = ls.distribution->GetLandscapeCells();
  // A percentage becomes the weight of background and boundary sides in TE: 100 counts them in
  // full, 0 leaves them out.
  const double bg = model_->GetNumericValue(30000, 0) / 100;
  const double m = ls.GetClassCount(false);
  // Kept as a double, like n and m, so that 1 / PR further down is a real division.
  const double PR = ls.GetClassWithPatchesCount();
  auto medianRange = [&](int mdId, std::int32_t code, double scale) {
    if (!selected(mdId) && !selected(mdId + 1)) return;
    // This call also leaves the minimum and maximum in ls.patchStatistic, so the range must be
    // read before a statistic of another attribute is asked for.
    const double med = ls.GetPatchStatistic(code);
    put(mdId, med * scale);
    put(mdId + 1, (ls.patchStatistic.maximum - ls.patchStatistic.minimum) * scale);
  };
  // A zero count, or a sum that is not positive, gives 0 instead of a NaN.
  auto rootOf = [](double devSq, double count) { return devSq > 0 && count > 0 ? std::sqrt(devSq / count) : 0.0; };

  // Area, edge, shape and core of the landscape.
  const double TE = cs * (bg * d.sumEdgeBackgroundInside + d.sumEdgeOtherInside + d.sumEdgeOtherOutside +
                          bg * d.sumEdgeBackgroundOutside + bg * d.backgroundBoundaryEdges);
  put(10234, TC * h);
  put(10235, static_cast<double>(static_cast<std::int64_t>(ls.patches.size())));
  put(10236, n * 100 / (TC * h));
  put(10237, d.largestPatchArea / TC * 100);
  put(10238, TE);
  put(10239, TE / (TC * h));
  if (selected(10240)) {
    // emin is the smallest number of cell sides that can enclose TC cells, built from the largest
    // square that fits. With q = 3, 9 cells need 12 sides, 10 to 12 cells need 14, and 13 to 15
    // need 16.
    const double q = std::floor(std::sqrt(TC));
    double emin;
    if (TC == q * q)
      emin = 4 * q;
    else if (TC > q * (q + 1))
      emin = 4 * q + 4;
    else
      emin = 4 * q + 2;
    // Both parts are counted in cell sides, so cs cancels out. Unlike in TE, bg weights only the
    // inner background sides here; the outer boundary counts in full.
    put(10240, (bg * d.sumEdgeBackgroundInside + d.sumEdgeOtherInside + d.sumEdgeOtherOutside +
                d.sumEdgeBackgroundOutside + d.sumEdgeSameOutside + d.backgroundBoundaryEdges) /
                   emin);
  }
  if (selected(10289)) {
    // X / W is the least-squares slope of log area on log perimeter. When all areas or all
    // perimeters are equal the difference is set to exactly 0, so that a rounding remainder cannot
    // pass for a slope.
    const double X = d.oneArea ? 0.0 : n * d.sumLogAreaLogPerimeter - d.sumLogPerimeter * d.sumLogArea;
    const double W = d.onePerimeter ? 0.0 : n * d.sumLogPerimeterSq - d.sumLogPerimeter * d.sumLogPerimeter;
    // Needs ten patches or more and a positive slope; a slope of 1.6 gives 1.25.
    put(10289, n > 9 && X > 0 && W > 0 ? 2 / (X / W) : kNone);
  }
  put(10290, h * d.sumCoreArea);
  put(10292, d.sumCoreCount);
  put(10293, d.sumCoreCount * 100 / (TC * h));

  // AREA.
  {
    const double sd = rootOf(d.sumAreaDevSq, n);
    put(10241, d.meanPatchArea);
    // Weighting each area by itself gives the squares: patches of 1 and 3 cells with LC 4 give 10
    // / 4 = 2.5 cells, then h converts.
    put(10242, d.sumAreaSq / LC * h);
    medianRange(10243, ATTR_AREA, h);
    put(10245, sd);
    put(10246, sd / d.meanPatchArea * 100);
  }
  // GYRATE (metres).
  {
    const double sd = rootOf(d.sumGyrateDevSq, n);
    put(10247, d.meanGyrate);
    put(10248, d.sumGyrateArea / LC);
    medianRange(10249, ATTR_GYRATE, cs);
    put(10251, sd);
    put(10252, d.meanGyrate == 0 ? 0.0 : sd / d.meanGyrate * 100);
  }
  // SHAPE, FRAC, PARA: means of positive values.
  auto plain = [&](int first, double mean, double sumArea, double devSq, std::int32_t code) {
    // The six ids from first on are mean, area-weighted mean, median, range, standard deviation
    // and coefficient of variation; sumBased and meanGuarded keep the same layout.
    const double sd = std::sqrt(devSq / n);
    put(first, mean);
    put(first + 1, sumArea / LC);
    medianRange(first + 2, code, 1);
    put(first + 4, sd);
    put(first + 5, sd / mean * 100);
  };
  plain(10253, d.meanShape, d.sumShapeArea, d.sumShapeDevSq, ATTR_SHAPE);
  plain(10259, d.meanFrac, d.sumFracArea, d.sumFracDevSq, ATTR_FRAC);
  plain(10265, d.meanPara, d.sumParaArea, d.sumParaDevSq, ATTR_PARA);
  // CIRCLE and CONTIG: a map of one-cell patches has both sums 0, and the CV
  // is then 0, as at class level.
  auto sumBased = [&](int first, double sum, double sumSq, bool circle, std::int32_t code) {
    if (!anySelected(first, first + 5)) return;
    // For values 0.2 and 0.6 this is (0.4 - 0.64 / 2) / 2 = 0.04, so sd is 0.2. With equal values
    // rounding can leave it slightly negative, hence the test before the root.
    const double var = (sumSq - sum * sum / n) / n;
    const double sd = var > 0 ? std::sqrt(var) : 0.0;
    put(first, sum / n);
    if (selected(first + 1)) {
      double weighted = 0;
      for (const auto& p : ls.patches) weighted += p->area / LC * (circle ? p->circle : p->contig);
      put(first + 1, weighted);
    }
    medianRange(first + 2, code, 1);
    put(first + 4, sd);
    put(first + 5, sum == 0 ? 0.0 : sd / (sum / n) * 100);
  };
  sumBased(10277, d.sumCircle, d.sumCircleSq, true, ATTR_CIRCLE);
  sumBased(10283, d.sumContig, d.sumContigSq, false, ATTR_CONTIG);

  // CORE, CAI, PROX, SIMI: means that may be 0.
  auto meanGuarded = [&](int first, double mean, double am, std::int32_t code, double scale, double devSq) {
    const double sd = rootOf(devSq, n);
    put(first, mean);
    put(first + 1, am);
    medianRange(first + 2, code, scale);
    put(first + 4, sd);
    put(first + 5, mean > 0 ? sd / mean * 100 : 0.0);
  };
  meanGuarded(10294, d.meanCoreArea, d.sumAreaCoreArea / LC * h, ATTR_CORE_AREA, h, d.sumCoreAreaDevSq);
  // The patch area cancels out of the weighted percentage, so the plain core sum is enough: cores
  // of 1 and 3 cells in patches of 4 and 6 give 4 / 10 = 40 percent.
  meanGuarded(10306, d.meanCoreAreaPercent, d.sumCoreArea / LC * 100, ATTR_CORE_AREA_INDEX, 100,
              d.sumCoreAreaPercentDevSq);
  meanGuarded(10324, d.meanProx, d.sumProxArea / LC, ATTR_PROX, 1, d.sumProxDevSq);
  meanGuarded(10330, d.meanSimi, d.sumSimiArea / LC, ATTR_SIMI, 1, d.sumSimiDevSq);

  // ENN over the patches that have a neighbour of their class.
  if (anySelected(10336, 10341)) {
    put(10336, d.meanEnn);
    if (selected(10337)) {
      // Weighted by the area of the patches that have a neighbour; with no
      // such patch the mean is 0 / 0.
      double area = 0;
      for (const auto& p : ls.patches)
        if (p->enn > 0) area += p->area;
      put(10337, area > 0 ? d.sumEnnArea / area * cs : kNone);
    }
    if (selected(10338) || selected(10339)) {
      const double med = ls.GetPatchStatistic(ATTR_ENN);
      put(10338, med * cs);
      // Clamping both ends at 0 keeps a negative enn, which means no neighbour, from widening the
      // range.
      put(10339, cs * (std::max(ls.patchStatistic.maximum, 0.0) - std::max(ls.patchStatistic.minimum, 0.0)));
    }
    // Divides by the patches that have a distance, not by n.
    const double sd = rootOf(d.sumEnnDevSq, d.ennPatchCount);
    put(10340, sd);
    put(10341, d.meanEnn == 0 ? 0.0 : sd / d.meanEnn * 100);
  }
  // ECON.
  {
    const double sd = std::sqrt(d.sumEdgeContrastPercentDevSq / n);
    put(10350, d.meanEdgeContrastPercent);
    put(10351, d.sumEdgeContrastArea / LC);
    medianRange(10352, ATTR_CONTRAST, 100);
    put(10354, sd);
    put(10355, d.meanEdgeContrastPercent == 0 ? 0.0 : sd / d.meanEdgeContrastPercent * 100);
  }

  // Disjunct cores.
  {
    const double N = d.sumCoreCount;
    put(10300, N == 0 ? 0.0 : d.sumCoreArea / N * h);
    if (anySelected(10301, 10305)) {
      // A member list reused between calls, so it must be emptied before it is filled.
      std::vector<double>& L = coreScratch_;
      L.clear();
      for (const auto& p : ls.patches) L.insert(L.end(), p->cores.begin(), p->cores.end());
      // Only the median and the range depend on the order. Without the sort their values below are
      // meaningless, but put then drops them.
      if (selected(10302) || selected(10303)) std::sort(L.begin(), L.end());
      double sumSq = 0;
      for (double c : L) sumSq += c * c;
      put(10301, L.empty() ? 0.0 : h * sumSq / d.sumCoreArea);
      put(10302, metric::SortedMedian(L) * h);
      put(10303, L.empty() ? 0.0 : (L.back() - L.front()) * h);
      double sd = 0;
      if (N > 0) {
        const double mean = d.sumCoreArea / N;
        double Q = 0;
        // Scaled by h before squaring, so the deviation comes out in hectares.
        for (double c : L) Q += ((c - mean) * h) * ((c - mean) * h);
        sd = Q == 0 ? 0.0 : std::sqrt(Q / N);
      }
      put(10304, sd);
      put(10305, N == 0 ? 0.0 : sd / (d.sumCoreArea / N * h) * 100);
    }
  }

  // Contrast, aggregation and diversity.
  const double allEdges = d.sumEdgeOtherInside + d.sumEdgeBackgroundInside + d.sumEdgeOtherOutside +
                          d.sumEdgeBackgroundOutside + d.sumEdgeSameOutside + d.backgroundBoundaryEdges;
  put(10348, cs * d.totalContrastEdge / (TC * h));
  put(10349, d.totalContrastEdge / allEdges * 100);
  // A sum of 0 gives 100 and a sum of -2 ln m gives 0. With one class ln m is 0, so the division
  // is skipped.
  put(10356, m > 1 ? (d.contagionSum / (2 * std::log(m)) + 1) * 100 : 0.0);
  // Each cell has four sides, hence 4 * LC. A single cell has no like neighbour to count and gets
  // no value.
  put(10357, 4 * LC > 4 ? (d.sumEdgeSameOutside + d.sumLikeAdjacencies) / (4 * LC) * 100 : kNone);
  // Without a single side between two classes there is nothing to intersperse
  // (every term of the sum is 0 / 0).
  const double otherEdges = d.sumEdgeOtherInside + d.sumEdgeOtherOutside;
  // m classes form m(m - 1) / 2 pairs: three classes give ln 3, while two give ln 1 = 0, which
  // cannot divide.
  put(10358, m > 2 && otherEdges > 0 ? -d.interspersionSum / std::log(m * 0.5 * (m - 1)) * 100 : kNone);
  put(10359, d.connectance);
  // For a single cell the divisor 1 - 1 / sqrt(LC) would be 0.
  put(10360, LC == 1 ? 0.0 : (1 - d.sumEdgeCount / d.sumEdgeCountRootArea) / (1 - 1 / std::sqrt(LC)) * 100);
  // Patches of 1 and 3 cells filling TC = 4 have sumAreaSq 10: this gives 1 - 10 / 16 = 0.375, and
  // the next two give 2.5 cells (times h) and 1.6.
  put(10362, 1 - d.sumAreaSq / (TC * TC));
  put(10363, d.sumAreaSq / TC * h);
  put(10364, TC * TC / d.sumAreaSq);
  put(10365, PR);
  put(10366, PR / (TC * h) * 100);
  if (selected(10367)) {
    const double M = model_->GetNumericValue(30009, 0);
    put(10367, M == 0 ? 0.0 : PR / M * 100);
  }
  put(10368, -d.shannonSum);
  put(10369, 1 - d.simpsonSum);
  put(10370, d.simpsonSum == 0 ? 0.0 : -std::log(d.simpsonSum));
  put(10371, PR > 1 ? -d.shannonSum / std::log(PR) : 0.0);
  // Evenness, the diversity over its largest value for PR classes: a simpsonSum of 0.5 with two
  // classes gives 1 here and in 10373. One class would divide by 0.
  put(10372, PR > 1 ? (1 - d.simpsonSum) / (1 - 1 / PR) : 0.0);
  put(10373, d.simpsonSum != 0 && PR > 1 ? -std::log(d.simpsonSum) / std::log(PR) : 0.0);
  // With as many cells as classes no two cells can be alike, so an index of 0 is written as no
  // value.
  put(10375, d.aggregationIndex == 0 && LC == PR ? kNone : d.aggregationIndex);
}

}  // namespace plx
