// The class metrics: area and edge, shape, core area, contrast and
// aggregation of one class, and the distribution statistics of fourteen patch
// attributes over the class's patches.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/engines/CPLX_Analyst.h"
#include "analysis/engines/IResultSink.h"
#include "analysis/scan/CClass.h"
#include "analysis/scan/CLandscape.h"
#include "analysis/scan/CPatch.h"
#include "analysis/scan/IClassDISTRO.h"
#include "analysis/scan/PatchStatisticCache.h"
#include "core/ILayer_INT32.h"
#include "model/IModel_CAT.h"

namespace plx {

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Sums over the class's patches that the class sums do not hold.
struct ClassPatchSums {
  double circleArea = 0;       // sum of a_i x circle_i
  double contigArea = 0;       // sum of a_i x contig_i
  double coreAreaArea = 0;     // sum of a_i x coreArea_i (cells squared)
  double coreAreaSq = 0;       // sum of coreArea_i squared (cells squared)
  double caiSq = 0;            // sum of (coreArea_i / area_i x 100) squared
  double proxArea = 0, proxSq = 0;
  double simiArea = 0, simiSq = 0;
  double ennArea = 0;          // over patches with enn > 0: a_i x enn_i
  double ennSq = 0;            // over patches with enn > 0: enn_i squared (cell widths)
  double econArea = 0;         // sum of a_i x contrastEdge_i / edgeCount_i x 100
  double econSq = 0;           // sum of (contrastEdge_i / edgeCount_i x 100) squared
};

ClassPatchSums SumPatches(const std::vector<CPatch*>& patches) {
  ClassPatchSums s;
  for (const CPatch* p : patches) {
    const double a = p->area;
    s.circleArea += a * p->circle;
    s.contigArea += a * p->contig;
    s.coreAreaArea += a * p->coreArea;
    s.coreAreaSq += p->coreArea * p->coreArea;
    const double cai = p->coreArea / p->area * 100;
    s.caiSq += cai * cai;
    s.proxArea += a * p->prox;
    s.proxSq += p->prox * p->prox;
    s.simiArea += a * p->simi;
    s.simiSq += p->simi * p->simi;
    if (p->enn > 0) {
      s.ennArea += a * p->enn;
      s.ennSq += p->enn * p->enn;
    }
    const double econ = p->contrastEdge / p->edgeCount * 100;
    s.econArea += a * econ;
    s.econSq += econ * econ;
  }
  return s;
}

}  // namespace

void CPLX_Analyst::WriteClassMetrics(const std::shared_ptr<CClass>& clsPtr, int layerCode, int classNameCode) {
  CClass& cls = *clsPtr;
  CClassDATA& d = cls.data;
  const CLandscapeDATA& land = landscape_->data;
  IResultSink& sink = *sink_;
  const int scope = cls.classCode;
  const int record = -1;
  sink.PutCode(scope, record, 10099, layerCode);
  sink.PutCode(scope, record, 10100, classNameCode);

  auto selected = [this](int id) { return IsSelected(id); };
  auto put = [&](int id, double value) {
    if (selected(id)) metric::PutRealOrNone(sink, scope, record, id, value);
  };
  auto none = [&](int id) {
    if (selected(id)) sink.PutNoValue(scope, record, id);
  };
  auto anySelected = [&](int first, int last) {
    for (int id = first; id <= last; ++id)
      if (selected(id)) return true;
    return false;
  };

  const double n = d.patchCount;
  const double A = d.sumArea;
  const double h = d.hectaresPerCell;
  const double cs = layer_->GetCellSize();
  const double TC = landscape_->distribution->GetTotalCells();
  const double LC = landscape_->distribution->GetLandscapeCells();
  const double bg = model_->GetNumericValue(30000, 0) / 100;
  const double E = d.sumEdgeOtherInside + d.sumEdgeBackgroundInside + d.sumEdgeOtherOutside + d.sumEdgeSameOutside +
                   d.sumEdgeBackgroundOutside;
  // Population standard deviation from a sum and a sum of squares.
  auto SD = [n](double s, double q) {
    const double var = (q - s * s / n) / n;
    return var > 0 ? std::sqrt(var) : 0.0;
  };
  // Median and range of a patch attribute, asked once for both.
  auto medianRange = [&](int mdId, std::int32_t code, double scale) {
    if (!selected(mdId) && !selected(mdId + 1)) return;
    const double med = cls.GetPatchStatistic(code);
    put(mdId, med * scale);
    put(mdId + 1, (cls.patchStatistic.maximum - cls.patchStatistic.minimum) * scale);
  };
  bool summed = false;
  ClassPatchSums ps;
  auto patchSums = [&]() -> const ClassPatchSums& {
    if (!summed) ps = SumPatches(cls.patches), summed = true;
    return ps;
  };

  // Area, edge and shape.
  const double TE = cs * (d.sumEdgeOtherInside + d.sumEdgeOtherOutside +
                          bg * (d.sumEdgeBackgroundInside + d.sumEdgeBackgroundOutside));
  put(10101, A * h);
  put(10102, A / TC * 100);
  put(10103, static_cast<double>(static_cast<std::int64_t>(n)));
  put(10104, 100 / TC * n / h);
  put(10105, cls.maxPatchArea / TC * 100);
  put(10106, TE);
  put(10107, TE * 10000 / (TC * cs * cs));
  put(10108, E / d.minPerimeter);
  if (selected(10376)) {
    const double emin = d.minPerimeter;
    const double P = A / TC;
    double emax;
    if (P <= 0.5)
      emax = 4 * A;
    else if (P > (TC * 0.5 + land.boundaryClassCells * 0.5) / TC)
      emax = land.sumEdgeSameOutside + land.sumEdgeBackgroundOutside + land.sumEdgeOtherOutside +
             land.backgroundBoundaryEdges + 4 * (TC - A);
    else
      emax = 3 * TC - 2 * A + (static_cast<std::int64_t>(TC) % 2 != 0 ? 3 : 0);
    if (emax - emin == 0)
      none(10376);
    else
      put(10376, (E - emin) / (emax - emin));
  }
  if (selected(10157)) {
    double value = kNone;
    if (n >= 10) {
      d.ClearRegressionSums();
      // Whether every patch has the same perimeter, or the same area: then
      // W, or X, is 0, though the differences of sums below keep a
      // rounding residue that would give the slope of noise.
      bool onePerimeter = true, oneArea = true;
      const double lp0 = std::log(cs * cls.patches.front()->edgeCount);
      const double la0 = std::log(cs * cs * cls.patches.front()->area);
      for (const CPatch* p : cls.patches) {
        const double lp = std::log(cs * p->edgeCount);
        const double la = std::log(cs * cs * p->area);
        onePerimeter = onePerimeter && lp == lp0;
        oneArea = oneArea && la == la0;
        d.sumLogPerimeter += lp;
        d.sumLogArea += la;
        d.sumLogAreaLogPerimeter += la * lp;
        d.sumLogPerimeterSq += lp * lp;
      }
      const double X = oneArea ? 0.0 : n * d.sumLogAreaLogPerimeter - d.sumLogPerimeter * d.sumLogArea;
      const double W = onePerimeter ? 0.0 : n * d.sumLogPerimeterSq - d.sumLogPerimeter * d.sumLogPerimeter;
      if (X != 0 && W != 0) {
        const double v = 2 / (X / W);
        if (v > 0) value = v;
      }
    }
    put(10157, value);
  }

  // AREA.
  {
    const double mean = A / n * h;
    const double var = (h * h * d.sumAreaSq - (A * h) * (A * h) / n) / n;
    const double sd = var > 0 ? std::sqrt(var) : 0.0;
    put(10109, mean);
    put(10110, d.sumAreaSq / A * h);
    medianRange(10111, ATTR_AREA, h);
    put(10113, sd);
    put(10114, sd / mean * 100);
  }
  // GYRATE (the class sums hold metres).
  {
    const double sd = d.sumGyrateSq == 0 ? 0.0 : SD(d.sumGyrate, d.sumGyrateSq);
    put(10115, d.sumGyrate / n);
    put(10116, d.sumGyrateArea / A);
    medianRange(10117, ATTR_GYRATE, cs);
    put(10119, sd);
    put(10120, d.sumGyrate == 0 ? 0.0 : sd / (d.sumGyrate / n) * 100);
  }
  // SHAPE, FRAC and PARA: their sums are positive for a class with patches.
  auto plain = [&](int first, double sum, double sumSq, double sumArea, std::int32_t code) {
    const double sd = SD(sum, sumSq);
    put(first, sum / n);
    put(first + 1, sumArea / A);
    medianRange(first + 2, code, 1);
    put(first + 4, sd);
    put(first + 5, sd / (sum / n) * 100);
  };
  plain(10121, d.sumShape, d.sumShapeSq, d.sumShapeArea, ATTR_SHAPE);
  plain(10127, d.sumFrac, d.sumFracSq, d.sumFracArea, ATTR_FRAC);
  plain(10133, d.sumPara, d.sumParaSq, d.sumParaArea, ATTR_PARA);
  // CIRCLE and CONTIG: a class of one-cell patches has both sums 0.
  auto guarded = [&](int first, double sum, double sumSq, double weighted, std::int32_t code) {
    const double sd = SD(sum, sumSq);
    put(first, sum / n);
    if (selected(first + 1)) put(first + 1, weighted / A);
    medianRange(first + 2, code, 1);
    put(first + 4, sd);
    put(first + 5, sum == 0 ? 0.0 : sd / (sum / n) * 100);
  };
  guarded(10145, d.sumCircle, d.sumCircleSq, anySelected(10146, 10146) ? patchSums().circleArea : 0, ATTR_CIRCLE);
  guarded(10151, d.sumContig, d.sumContigSq, anySelected(10152, 10152) ? patchSums().contigArea : 0, ATTR_CONTIG);

  // CORE.
  if (anySelected(10162, 10167)) {
    const double T = d.sumCoreArea * h;
    const double Q = anySelected(10166, 10167) ? patchSums().coreAreaSq * h * h : 0;
    const double var = (Q - T * T / n) / n;
    const double sd = var > 0 ? std::sqrt(var) : 0.0;
    put(10162, d.sumCoreArea / n * h);
    if (selected(10163)) put(10163, patchSums().coreAreaArea / A * h);
    medianRange(10164, ATTR_CORE_AREA, h);
    put(10166, sd);
    put(10167, d.sumCoreArea == 0 ? 0.0 : sd / (T / n) * 100);
  }
  // CAI.
  if (anySelected(10174, 10179)) {
    const double Q = anySelected(10178, 10179) ? patchSums().caiSq : 0;
    const double sd = Q == 0 ? 0.0 : SD(d.sumCoreAreaPercent, Q);
    put(10174, d.sumCoreAreaPercent / n);
    put(10175, d.sumCoreArea / A * 100);
    medianRange(10176, ATTR_CORE_AREA_INDEX, 100);
    put(10178, sd);
    put(10179, d.sumCoreAreaPercent == 0 ? 0.0 : sd / (d.sumCoreAreaPercent / n) * 100);
  }
  // PROX and SIMI.
  auto sumGuarded = [&](int first, double sum, std::int32_t code, bool prox) {
    if (!anySelected(first, first + 5)) return;
    const ClassPatchSums& s = patchSums();
    const double Q = prox ? s.proxSq : s.simiSq;
    const double sd = Q == 0 ? 0.0 : SD(sum, Q);
    put(first, sum / n);
    put(first + 1, (prox ? s.proxArea : s.simiArea) / A);
    medianRange(first + 2, code, 1);
    put(first + 4, sd);
    put(first + 5, sum == 0 ? 0.0 : sd / (sum / n) * 100);
  };
  sumGuarded(10192, d.sumProx, ATTR_PROX, true);
  sumGuarded(10198, d.sumSimi, ATTR_SIMI, false);

  // ENN: undefined for a class of one patch.
  if (anySelected(10204, 10209)) {
    if (n <= 1) {
      for (int id = 10204; id <= 10209; ++id) none(id);
    } else {
      const ClassPatchSums& s = patchSums();
      put(10204, cs * std::max(0.0, d.sumEnn) / n);
      put(10205, cs * s.ennArea / A);
      medianRange(10206, ATTR_ENN, cs);
      double sd = 0;
      const double Q = s.ennSq * cs * cs;
      if (Q != 0) {
        const double var = (Q - cs * cs * d.sumEnn * d.sumEnn / n) / n;
        sd = var > 0 ? std::sqrt(var) : 0.0;
      }
      put(10208, sd);
      put(10209, d.sumEnn == 0 ? 0.0 : sd / (cs * d.sumEnn / n) * 100);
    }
  }

  // Core areas of the class and its disjunct cores.
  const double N = d.sumCoreCount;
  put(10158, d.sumCoreArea * h);
  put(10159, d.sumCoreArea / TC * 100);
  put(10160, N);
  put(10161, N * 100 / TC * (100 / cs) * (100 / cs));
  put(10168, N == 0 ? 0.0 : d.sumCoreArea / N * h);
  if (anySelected(10169, 10173)) {
    std::vector<double>& L = coreScratch_;
    L.clear();
    for (const CPatch* p : cls.patches) L.insert(L.end(), p->cores.begin(), p->cores.end());
    if (selected(10170) || selected(10171)) std::sort(L.begin(), L.end());
    double sumSq = 0;
    for (double c : L) sumSq += c * c;
    put(10169, L.empty() ? 0.0 : h * sumSq / d.sumCoreArea);
    put(10170, metric::SortedMedian(L) * h);
    put(10171, L.empty() ? 0.0 : (L.back() - L.front()) * h);
    const double T = d.sumCoreArea * h;
    double sd = 0;
    if (N != 0) {
      const double var = (sumSq * h * h - T * T / N) / N;
      sd = var > 0 ? std::sqrt(var) : 0.0;
    }
    put(10172, sd);
    put(10173, N == 0 ? 0.0 : sd / (T / N) * 100);
  }

  // Contrast.
  put(10216, cs * d.sumContrastEdge / (TC * h));
  put(10217, d.sumContrastEdge / d.sumEdgeCount * 100);
  if (anySelected(10218, 10223)) {
    const ClassPatchSums& s = patchSums();
    const double S = d.sumEdgeContrastPercent;
    double sd = 0;
    if (s.econSq != 0) {
      const double var = (n * s.econSq - S * S) / (n * n);
      sd = var > 0 ? std::sqrt(var) : 0.0;
    }
    put(10218, S / n);
    put(10219, s.econArea / A);
    medianRange(10220, ATTR_CONTRAST, 100);
    put(10222, sd);
    put(10223, S == 0 ? 0.0 : sd / (S / n) * 100);
  }

  // Aggregation.
  const double G = d.sumEdgeOtherInside + d.sumLikeAdjacencies + d.sumEdgeOtherOutside + d.sumEdgeSameOutside +
                   d.sumEdgeBackgroundInside + d.sumEdgeBackgroundOutside;
  if (selected(10224)) {
    const double P = A / TC;
    double value = kNone;
    // G - minPerimeter is 0 only for a one-cell class, which is excluded
    // above; the test keeps a 0/0 out should the sums ever disagree.
    if (P != 1 && A != 1 && TC - A != 1 && G - d.minPerimeter > 0) {
      const double Gc = d.sumLikeAdjacencies / (G - d.minPerimeter);
      value = (P > Gc && P < 0.5) ? (Gc - P) / P : (Gc - P) / (1 - P);
      value = std::min(1.0, std::max(-1.0, value));
    }
    put(10224, value);
  }
  if (selected(10225)) put(10225, G > 4 ? (d.sumEdgeSameOutside + d.sumLikeAdjacencies) / G * 100 : kNone);
  if (selected(10226)) {
    const double m = landscape_->GetClassCount(false);
    const double T = d.sumEdgeOtherOutside + d.sumEdgeOtherInside;
    // A class whose patches touch no other class (only background or outside
    // cells) has no interspersion: 0 / 0 in every term.
    if (d.adjacency.empty() || m <= 2 || T <= 0) {
      none(10226);
    } else {
      double S = 0;
      for (const AdjacencyCount& a : d.adjacency) {
        const double g = static_cast<double>(a.inside) + a.outside;
        if (g != 0) S += (g / T) * std::log(g / T);
      }
      put(10226, -(S / std::log(m - 1)) * 100);
    }
  }
  {
    const double pairs = n * (n - 1) * 0.5;
    put(10227, pairs == 0 ? 0.0 : d.joins / pairs * 100);
  }
  put(10228, std::sqrt(LC) == 1 ? 0.0
                                 : (1 - d.sumEdgeCount / d.sumEdgeCountRootArea) / (1 - 1 / std::sqrt(LC)) * 100);
  put(10230, 1 - d.sumAreaSq / (TC * TC));
  put(10231, d.sumAreaSq / TC * h);
  put(10232, TC * TC / d.sumAreaSq);
  put(10374, d.aggregationIndex == 0 && n == 1 ? kNone : d.aggregationIndex);
}

}  // namespace plx
