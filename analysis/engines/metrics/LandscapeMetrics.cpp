// The landscape metrics: area and edge, shape, core area, contrast,
// aggregation and diversity of the whole landscape, and the distribution
// statistics of fourteen patch attributes over all its patches. Each metric
// group has a writer of its own, which reads the landscape sums of phases II
// and III.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/engines/metrics/CPLX_Analyst.h"
#include "analysis/engines/results/IResultSink.h"
#include "analysis/engines/metrics/MetricRecord.h"
#include "analysis/scan/CLandscape.h"
#include "analysis/scan/CPatch.h"
#include "analysis/scan/IClassDISTRO.h"
#include "analysis/scan/PatchStatisticCache.h"
#include "core/Format.h"
#include "core/ILayer_INFO.h"
#include "core/ILayer_INT32.h"
#include "core/ILog.h"
#include "core/IModel_CAT.h"
#include "core/LogOncePerRun.h"
#include "model/PlxIds.h"
#include "model/SettingDeclaration.h"

namespace plx {

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// What every group of the landscape reads: the landscape, its sums and its
// size.
struct LandscapeInputs {
  LandscapeInputs(CLandscape& landscape, double cellSize, double backgroundEdgeShare)
      : ls(landscape),
        d(landscape.data),
        n(d.patchCount),
        h(d.hectaresPerCell),
        cs(cellSize),
        TC(landscape.distribution->GetTotalCells()),
        LC(landscape.distribution->GetLandscapeCells()),
        bg(backgroundEdgeShare),
        m(landscape.GetClassCount(false)),
        PR(landscape.GetClassWithPatchesCount()) {}

  CLandscape& ls;
  const CLandscapeDATA& d;
  const double n;   // patches
  const double h;   // hectares per cell
  const double cs;  // cell size, metres
  const double TC;  // cells, background included
  const double LC;  // cells without background
  const double bg;  // share of a background edge that counts as edge
  const double m;   // classes, background left out
  const double PR;  // classes with patches
};

// The root of a mean squared deviation; 0 for no deviation or no patch.
double RootOf(double devSq, double count) { return devSq > 0 && count > 0 ? std::sqrt(devSq / count) : 0.0; }

// SHAPE, FRAC, PARA: means of positive values.
void PutPositiveDistribution(MetricRecord& out, const LandscapeInputs& in, int first, double mean, double sumArea,
                             double devSq, std::int32_t code) {
  const double sd = std::sqrt(devSq / in.n);
  out.Put(first, mean);
  out.Put(first + 1, sumArea / in.LC);
  out.MedianRange(in.ls, first + 2, code, 1);
  out.Put(first + 4, sd);
  out.Put(first + 5, sd / mean * 100);
}

// CIRCLE and CONTIG: a map of one-cell patches has both sums 0, and the CV
// is then 0, as at class level.
void PutZeroableDistribution(MetricRecord& out, const LandscapeInputs& in, int first, double sum, double sumSq,
                             bool circle, std::int32_t code) {
  if (!out.AnySelected(first, first + 5)) return;
  const double n = in.n;
  const double var = (sumSq - sum * sum / n) / n;
  const double sd = var > 0 ? std::sqrt(var) : 0.0;
  out.Put(first, sum / n);
  if (out.Selected(first + 1)) {
    double weighted = 0;
    for (const auto& p : in.ls.patches) weighted += p->area / in.LC * (circle ? p->circle : p->contig);
    out.Put(first + 1, weighted);
  }
  out.MedianRange(in.ls, first + 2, code, 1);
  out.Put(first + 4, sd);
  out.Put(first + 5, sum == 0 ? 0.0 : sd / (sum / n) * 100);
}

// CORE, CAI, PROX, SIMI: means that may be 0.
void PutMeanGuardedDistribution(MetricRecord& out, const LandscapeInputs& in, int first, double mean, double am,
                                std::int32_t code, double scale, double devSq) {
  const double sd = RootOf(devSq, in.n);
  out.Put(first, mean);
  out.Put(first + 1, am);
  out.MedianRange(in.ls, first + 2, code, scale);
  out.Put(first + 4, sd);
  out.Put(first + 5, mean > 0 ? sd / mean * 100 : 0.0);
}

// LSI: every edge against the least edge a landscape of TC cells can have.
double LandscapeLSI(const LandscapeInputs& in) {
  const CLandscapeDATA& d = in.d;
  const double TC = in.TC;
  const double q = std::floor(std::sqrt(TC));
  double emin;
  if (TC == q * q)
    emin = 4 * q;
  else if (TC > q * (q + 1))
    emin = 4 * q + 4;
  else
    emin = 4 * q + 2;
  return (in.bg * d.sumEdgeBackgroundInside + d.sumEdgeOtherInside + d.sumEdgeOtherOutside +
          d.sumEdgeBackgroundOutside + d.sumEdgeSameOutside + d.backgroundBoundaryEdges) /
         emin;
}

// Area and edge: TA .. LSI and the AREA and GYRATE distributions.
void WriteLandscapeAreaEdge(MetricRecord& out, const LandscapeInputs& in) {
  const CLandscapeDATA& d = in.d;
  const double n = in.n, h = in.h, cs = in.cs, TC = in.TC, LC = in.LC, bg = in.bg;
  const double TE = cs * (bg * d.sumEdgeBackgroundInside + d.sumEdgeOtherInside + d.sumEdgeOtherOutside +
                          bg * d.sumEdgeBackgroundOutside + bg * d.backgroundBoundaryEdges);
  out.Put(metric::lTA, TC * h);
  out.Put(metric::lNP, static_cast<double>(static_cast<std::int64_t>(in.ls.patches.size())));
  out.Put(metric::lPD, n * 100 / (TC * h));
  out.Put(metric::lLPI, d.largestPatchArea / TC * 100);
  out.Put(metric::lTE, TE);
  out.Put(metric::lED, TE / (TC * h));
  if (out.Selected(metric::lLSI)) out.Put(metric::lLSI, LandscapeLSI(in));

  // AREA.
  {
    const double sd = RootOf(d.sumAreaDevSq, n);
    out.Put(metric::lAREA_MN, d.meanPatchArea);
    out.Put(metric::lAREA_AM, d.sumAreaSq / LC * h);
    out.MedianRange(in.ls, metric::lAREA_MD, ATTR_AREA, h);
    out.Put(metric::lAREA_SD, sd);
    out.Put(metric::lAREA_CV, sd / d.meanPatchArea * 100);
  }
  // GYRATE (metres).
  {
    const double sd = RootOf(d.sumGyrateDevSq, n);
    out.Put(metric::lGYRATE_MN, d.meanGyrate);
    out.Put(metric::lGYRATE_AM, d.sumGyrateArea / LC);
    out.MedianRange(in.ls, metric::lGYRATE_MD, ATTR_GYRATE, cs);
    out.Put(metric::lGYRATE_SD, sd);
    out.Put(metric::lGYRATE_CV, d.meanGyrate == 0 ? 0.0 : sd / d.meanGyrate * 100);
  }
}

// Shape: PAFRAC (from the regression sums of phase III) and the SHAPE, FRAC,
// PARA, CIRCLE and CONTIG distributions.
void WriteLandscapeShape(MetricRecord& out, const LandscapeInputs& in) {
  const CLandscapeDATA& d = in.d;
  const double n = in.n;
  if (out.Selected(metric::lPAFRAC)) {
    const double X = d.oneArea ? 0.0 : n * d.sumLogAreaLogPerimeter - d.sumLogPerimeter * d.sumLogArea;
    const double W = d.onePerimeter ? 0.0 : n * d.sumLogPerimeterSq - d.sumLogPerimeter * d.sumLogPerimeter;
    out.Put(metric::lPAFRAC, n > 9 && X > 0 && W > 0 ? 2 / (X / W) : kNone);
  }
  PutPositiveDistribution(out, in, metric::lSHAPE_MN, d.meanShape, d.sumShapeArea, d.sumShapeDevSq, ATTR_SHAPE);
  PutPositiveDistribution(out, in, metric::lFRAC_MN, d.meanFrac, d.sumFracArea, d.sumFracDevSq, ATTR_FRAC);
  PutPositiveDistribution(out, in, metric::lPARA_MN, d.meanPara, d.sumParaArea, d.sumParaDevSq, ATTR_PARA);
  PutZeroableDistribution(out, in, metric::lCIRCLE_MN, d.sumCircle, d.sumCircleSq, true, ATTR_CIRCLE);
  PutZeroableDistribution(out, in, metric::lCONTIG_MN, d.sumContig, d.sumContigSq, false, ATTR_CONTIG);
}

// Core area: TCA, NDCA, DCAD and the CORE and CAI distributions over the
// patches.
void WriteLandscapeCoreArea(MetricRecord& out, const LandscapeInputs& in) {
  const CLandscapeDATA& d = in.d;
  const double h = in.h, LC = in.LC;
  out.Put(metric::lTCA, h * d.sumCoreArea);
  out.Put(metric::lNDCA, d.sumCoreCount);
  out.Put(metric::lDCAD, d.sumCoreCount * 100 / (in.TC * h));
  PutMeanGuardedDistribution(out, in, metric::lCORE_MN, d.meanCoreArea, d.sumAreaCoreArea / LC * h, ATTR_CORE_AREA,
                             h, d.sumCoreAreaDevSq);
  PutMeanGuardedDistribution(out, in, metric::lCAI_MN, d.meanCoreAreaPercent, d.sumCoreArea / LC * 100,
                             ATTR_CORE_AREA_INDEX, 100, d.sumCoreAreaPercentDevSq);
}

// Core area: the distribution of the disjunct cores of all patches, listed in
// L (storage reused from record to record).
void WriteLandscapeDisjunctCores(MetricRecord& out, const LandscapeInputs& in, std::vector<double>& L) {
  const CLandscapeDATA& d = in.d;
  const double h = in.h;
  const double N = d.sumCoreCount;
  out.Put(metric::lDCORE_MN, N == 0 ? 0.0 : d.sumCoreArea / N * h);
  if (!out.AnySelected(metric::lDCORE_AM, metric::lDCORE_CV)) return;
  L.clear();
  for (const auto& p : in.ls.patches) L.insert(L.end(), p->cores.begin(), p->cores.end());
  if (out.Selected(metric::lDCORE_MD) || out.Selected(metric::lDCORE_RA)) std::sort(L.begin(), L.end());
  double sumSq = 0;
  for (double c : L) sumSq += c * c;
  out.Put(metric::lDCORE_AM, L.empty() ? 0.0 : h * sumSq / d.sumCoreArea);
  out.Put(metric::lDCORE_MD, metric::SortedMedian(L) * h);
  out.Put(metric::lDCORE_RA, L.empty() ? 0.0 : (L.back() - L.front()) * h);
  double sd = 0;
  if (N > 0) {
    const double mean = d.sumCoreArea / N;
    double Q = 0;
    for (double c : L) Q += ((c - mean) * h) * ((c - mean) * h);
    sd = Q == 0 ? 0.0 : std::sqrt(Q / N);
  }
  out.Put(metric::lDCORE_SD, sd);
  out.Put(metric::lDCORE_CV, N == 0 ? 0.0 : sd / (d.sumCoreArea / N * h) * 100);
}

// Contrast: CWED, TECI and the ECON distribution.
void WriteLandscapeContrast(MetricRecord& out, const LandscapeInputs& in) {
  const CLandscapeDATA& d = in.d;
  const double allEdges = d.sumEdgeOtherInside + d.sumEdgeBackgroundInside + d.sumEdgeOtherOutside +
                          d.sumEdgeBackgroundOutside + d.sumEdgeSameOutside + d.backgroundBoundaryEdges;
  out.Put(metric::lCWED, in.cs * d.totalContrastEdge / (in.TC * in.h));
  out.Put(metric::lTECI, d.totalContrastEdge / allEdges * 100);
  const double sd = std::sqrt(d.sumEdgeContrastPercentDevSq / in.n);
  out.Put(metric::lECON_MN, d.meanEdgeContrastPercent);
  out.Put(metric::lECON_AM, d.sumEdgeContrastArea / in.LC);
  out.MedianRange(in.ls, metric::lECON_MD, ATTR_CONTRAST, 100);
  out.Put(metric::lECON_SD, sd);
  out.Put(metric::lECON_CV, d.meanEdgeContrastPercent == 0 ? 0.0 : sd / d.meanEdgeContrastPercent * 100);
}

// Aggregation, isolation: the PROX and SIMI distributions, and ENN over the
// patches that have a neighbour of their class.
void WriteLandscapeIsolation(MetricRecord& out, const LandscapeInputs& in) {
  const CLandscapeDATA& d = in.d;
  const double LC = in.LC, cs = in.cs;
  PutMeanGuardedDistribution(out, in, metric::lPROX_MN, d.meanProx, d.sumProxArea / LC, ATTR_PROX, 1,
                             d.sumProxDevSq);
  PutMeanGuardedDistribution(out, in, metric::lSIMI_MN, d.meanSimi, d.sumSimiArea / LC, ATTR_SIMI, 1,
                             d.sumSimiDevSq);
  if (!out.AnySelected(metric::lENN_MN, metric::lENN_CV)) return;
  out.Put(metric::lENN_MN, d.meanEnn);
  if (out.Selected(metric::lENN_AM)) {
    // Weighted by the area of the patches that have a neighbour; with no
    // such patch the mean is 0 / 0.
    double area = 0;
    for (const auto& p : in.ls.patches)
      if (p->enn > 0) area += p->area;
    out.Put(metric::lENN_AM, area > 0 ? d.sumEnnArea / area * cs : kNone);
  }
  if (out.Selected(metric::lENN_MD) || out.Selected(metric::lENN_RA)) {
    CLandscape& ls = in.ls;
    const double med = ls.GetPatchStatistic(ATTR_ENN);
    out.Put(metric::lENN_MD, med * cs);
    out.Put(metric::lENN_RA,
            cs * (std::max(ls.patchStatistic.maximum, 0.0) - std::max(ls.patchStatistic.minimum, 0.0)));
  }
  const double sd = RootOf(d.sumEnnDevSq, d.ennPatchCount);
  out.Put(metric::lENN_SD, sd);
  out.Put(metric::lENN_CV, d.meanEnn == 0 ? 0.0 : sd / d.meanEnn * 100);
}

// Aggregation: CONTAG, PLADJ, IJI, CONNECT, COHESION, DIVISION, MESH, SPLIT
// and AI.
void WriteLandscapeAggregation(MetricRecord& out, const LandscapeInputs& in) {
  const CLandscapeDATA& d = in.d;
  const double h = in.h, TC = in.TC, LC = in.LC, m = in.m;
  out.Put(metric::lCONTAG, m > 1 ? (d.contagionSum / (2 * std::log(m)) + 1) * 100 : 0.0);
  out.Put(metric::lPLADJ, 4 * LC > 4 ? (d.sumEdgeSameOutside + d.sumLikeAdjacencies) / (4 * LC) * 100 : kNone);
  // Without a single side between two classes there is nothing to intersperse
  // (every term of the sum is 0 / 0).
  const double otherEdges = d.sumEdgeOtherInside + d.sumEdgeOtherOutside;
  out.Put(metric::lIJI, m > 2 && otherEdges > 0 ? -d.interspersionSum / std::log(m * 0.5 * (m - 1)) * 100 : kNone);
  out.Put(metric::lCONNECT, d.connectance);
  out.Put(metric::lCOHESION,
          LC == 1 ? 0.0 : (1 - d.sumEdgeCount / d.sumEdgeCountRootArea) / (1 - 1 / std::sqrt(LC)) * 100);
  out.Put(metric::lDIVISION, 1 - d.sumAreaSq / (TC * TC));
  out.Put(metric::lMESH, d.sumAreaSq / TC * h);
  out.Put(metric::lSPLIT, TC * TC / d.sumAreaSq);
  out.Put(metric::lAI, d.aggregationIndex == 0 && LC == in.PR ? kNone : d.aggregationIndex);
}

// Whether the landscape holds more classes with patches than the model's
// maximum number of classes: the maximum is then no maximum, and the
// relative patch richness, a share of it, has no value (it is not a share
// above 100 %).
bool RichnessAboveMaximum(const LandscapeInputs& in, double maxClassNumber) {
  return maxClassNumber > 0 && in.PR > maxClassNumber;
}

// Diversity: PR, PRD, RPR (against the model's maximum number of classes)
// and the Shannon and Simpson indices and evenness.
void WriteLandscapeDiversity(MetricRecord& out, const LandscapeInputs& in, double maxClassNumber) {
  const CLandscapeDATA& d = in.d;
  const double PR = in.PR;
  out.Put(metric::lPR, PR);
  out.Put(metric::lPRD, PR / (in.TC * in.h) * 100);
  if (out.Selected(metric::lRPR)) {
    const double M = maxClassNumber;
    out.Put(metric::lRPR, M == 0 ? 0.0 : RichnessAboveMaximum(in, M) ? kNone : PR / M * 100);
  }
  out.Put(metric::lSHDI, -d.shannonSum);
  out.Put(metric::lSIDI, 1 - d.simpsonSum);
  out.Put(metric::lMSIDI, d.simpsonSum == 0 ? 0.0 : -std::log(d.simpsonSum));
  out.Put(metric::lSHEI, PR > 1 ? -d.shannonSum / std::log(PR) : 0.0);
  out.Put(metric::lSIEI, PR > 1 ? (1 - d.simpsonSum) / (1 - 1 / PR) : 0.0);
  out.Put(metric::lMSIEI, d.simpsonSum != 0 && PR > 1 ? -std::log(d.simpsonSum) / std::log(PR) : 0.0);
}

}  // namespace

void CPLX_Analyst::WriteLandscapeMetrics(int layerCode) {
  sink_->PutCode(-1, -1, metric::lLID, layerCode);
  MetricRecord out(*sink_, -1, -1, [this](int id) { return IsSelected(id); });
  const LandscapeInputs in(*landscape_, layer_->GetCellSize(), backgroundEdgeShare_);
  WriteLandscapeAreaEdge(out, in);
  WriteLandscapeShape(out, in);
  WriteLandscapeCoreArea(out, in);
  WriteLandscapeDisjunctCores(out, in, coreScratch_);
  WriteLandscapeContrast(out, in);
  WriteLandscapeIsolation(out, in);
  WriteLandscapeAggregation(out, in);
  WriteLandscapeDiversity(out, in, maxClassNumber_);
  if (IsSelected(metric::lRPR) && RichnessAboveMaximum(in, maxClassNumber_)) {
    // Said once for each map, naming the map, however many of its samples
    // or windows hold more classes (a sample's layer bears the sample's
    // name, a window's none). Outside a run's map, the layer's own name.
    std::wstring map = ScopedMapName();
    if (map.empty()) {
      const std::shared_ptr<ILayer_INFO<int>> info = layer_ ? layer_->GetInfo() : nullptr;
      map = info ? std::wstring(info->GetNameExternal()) : name_;
    }
    const std::wstring text =
        FormatText(L"The maximum number of classes (lMAX_CLASS_NUMBER) is %s, fewer than the classes with patches in "
                   L"%s: the relative patch richness (lRPR) of a landscape or sample that holds more classes is "
                   L"written as N/A, not as a share above 100 %%.",
                   Shown(maxClassNumber_), map);
    if (!NoteOncePerMap(LOG_WARNING, text)) LogOncePerRun(LOG_WARNING, text);
  }
}

}  // namespace plx
