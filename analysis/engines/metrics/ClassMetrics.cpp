// The class metrics: area and edge, shape, core area, contrast and
// aggregation of one class, and the distribution statistics of fourteen patch
// attributes over the class's patches. Each metric group has a writer of its
// own, which reads the class sums of phase II and, where a metric needs them,
// sums over the class's patches made once on first use.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "analysis/engines/metrics/CPLX_Analyst.h"
#include "analysis/engines/results/IResultSink.h"
#include "analysis/engines/metrics/MetricRecord.h"
#include "analysis/scan/CClass.h"
#include "analysis/scan/CLandscape.h"
#include "analysis/scan/CPatch.h"
#include "analysis/scan/IClassDISTRO.h"
#include "analysis/scan/PatchStatisticCache.h"
#include "core/ILayer_INT32.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"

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

// What every group of a class reads: the class, its sums and the landscape's
// totals. The sums over the class's patches are made on first use only.
struct ClassInputs {
  ClassInputs(CClass& c, const CLandscapeDATA& landscape, double cellSize, double totalCells, double landscapeCells,
              double backgroundEdgeShare)
      : cls(c),
        d(c.data),
        land(landscape),
        n(d.patchCount),
        A(d.sumArea),
        h(d.hectaresPerCell),
        cs(cellSize),
        TC(totalCells),
        LC(landscapeCells),
        bg(backgroundEdgeShare),
        E(d.sumEdgeOtherInside + d.sumEdgeBackgroundInside + d.sumEdgeOtherOutside + d.sumEdgeSameOutside +
          d.sumEdgeBackgroundOutside) {}

  CClass& cls;
  CClassDATA& d;
  const CLandscapeDATA& land;
  const double n;   // patches
  const double A;   // cells of the class
  const double h;   // hectares per cell
  const double cs;  // cell size, metres
  const double TC;  // cells of the landscape, background included
  const double LC;  // cells of the landscape without background
  const double bg;  // share of a background edge that counts as edge
  const double E;   // every edge side of the class

  // Population standard deviation from a sum and a sum of squares.
  double SD(double s, double q) const {
    const double var = (q - s * s / n) / n;
    return var > 0 ? std::sqrt(var) : 0.0;
  }
  const ClassPatchSums& PatchSums() const {
    if (!patchSums_) patchSums_ = SumPatches(cls.patches);
    return *patchSums_;
  }

 private:
  mutable std::optional<ClassPatchSums> patchSums_;
};

// Mean, area-weighted mean, median, range, standard deviation and
// coefficient of variation of a patch attribute, ids first .. first + 5.
// SHAPE, FRAC and PARA: their sums are positive for a class with patches.
void PutPositiveDistribution(MetricRecord& out, const ClassInputs& in, int first, double sum, double sumSq,
                             double sumArea, std::int32_t code) {
  const double sd = in.SD(sum, sumSq);
  out.Put(first, sum / in.n);
  out.Put(first + 1, sumArea / in.A);
  out.MedianRange(in.cls, first + 2, code, 1);
  out.Put(first + 4, sd);
  out.Put(first + 5, sd / (sum / in.n) * 100);
}

// CIRCLE and CONTIG: a class of one-cell patches has both sums 0.
void PutZeroableDistribution(MetricRecord& out, const ClassInputs& in, int first, double sum, double sumSq,
                             double weighted, std::int32_t code) {
  const double sd = in.SD(sum, sumSq);
  out.Put(first, sum / in.n);
  if (out.Selected(first + 1)) out.Put(first + 1, weighted / in.A);
  out.MedianRange(in.cls, first + 2, code, 1);
  out.Put(first + 4, sd);
  out.Put(first + 5, sum == 0 ? 0.0 : sd / (sum / in.n) * 100);
}

// PROX and SIMI: the squares come from the patches, and may all be 0.
void PutPatchSummedDistribution(MetricRecord& out, const ClassInputs& in, int first, double sum, double sumArea,
                                double sumSq, std::int32_t code) {
  const double sd = sumSq == 0 ? 0.0 : in.SD(sum, sumSq);
  out.Put(first, sum / in.n);
  out.Put(first + 1, sumArea / in.A);
  out.MedianRange(in.cls, first + 2, code, 1);
  out.Put(first + 4, sd);
  out.Put(first + 5, sum == 0 ? 0.0 : sd / (sum / in.n) * 100);
}

// Area and edge: CA .. LSI, and the AREA and GYRATE distributions.
void WriteClassAreaEdge(MetricRecord& out, const ClassInputs& in) {
  const CClassDATA& d = in.d;
  const double n = in.n, A = in.A, h = in.h, cs = in.cs, TC = in.TC;
  const double TE = cs * (d.sumEdgeOtherInside + d.sumEdgeOtherOutside +
                          in.bg * (d.sumEdgeBackgroundInside + d.sumEdgeBackgroundOutside));
  out.Put(metric::cCA, A * h);
  out.Put(metric::cPLAND, A / TC * 100);
  out.Put(metric::cNP, static_cast<double>(static_cast<std::int64_t>(n)));
  out.Put(metric::cPD, 100 / TC * n / h);
  out.Put(metric::cLPI, in.cls.maxPatchArea / TC * 100);
  out.Put(metric::cTE, TE);
  out.Put(metric::cED, TE * 10000 / (TC * cs * cs));
  out.Put(metric::cLSI, in.E / d.minPerimeter);

  // AREA.
  {
    const double mean = A / n * h;
    const double var = (h * h * d.sumAreaSq - (A * h) * (A * h) / n) / n;
    const double sd = var > 0 ? std::sqrt(var) : 0.0;
    out.Put(metric::cAREA_MN, mean);
    out.Put(metric::cAREA_AM, d.sumAreaSq / A * h);
    out.MedianRange(in.cls, metric::cAREA_MD, ATTR_AREA, h);
    out.Put(metric::cAREA_SD, sd);
    out.Put(metric::cAREA_CV, sd / mean * 100);
  }
  // GYRATE (the class sums hold metres).
  {
    const double sd = d.sumGyrateSq == 0 ? 0.0 : in.SD(d.sumGyrate, d.sumGyrateSq);
    out.Put(metric::cGYRATE_MN, d.sumGyrate / n);
    out.Put(metric::cGYRATE_AM, d.sumGyrateArea / A);
    out.MedianRange(in.cls, metric::cGYRATE_MD, ATTR_GYRATE, cs);
    out.Put(metric::cGYRATE_SD, sd);
    out.Put(metric::cGYRATE_CV, d.sumGyrate == 0 ? 0.0 : sd / (d.sumGyrate / n) * 100);
  }
}

// PAFRAC: twice the inverse slope of the regression of log area on log
// perimeter over the class's patches; no value below ten patches or for a
// slope that is not positive. Fills the class's regression sums.
double ClassPafrac(const ClassInputs& in) {
  CClassDATA& d = in.d;
  const CClass& cls = in.cls;
  const double n = in.n, cs = in.cs;
  if (n < 10) return kNone;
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
    if (v > 0) return v;
  }
  return kNone;
}

// Shape: PAFRAC and the SHAPE, FRAC, PARA, CIRCLE and CONTIG distributions.
void WriteClassShape(MetricRecord& out, const ClassInputs& in) {
  const CClassDATA& d = in.d;
  if (out.Selected(metric::cPAFRAC)) out.Put(metric::cPAFRAC, ClassPafrac(in));
  PutPositiveDistribution(out, in, metric::cSHAPE_MN, d.sumShape, d.sumShapeSq, d.sumShapeArea, ATTR_SHAPE);
  PutPositiveDistribution(out, in, metric::cFRAC_MN, d.sumFrac, d.sumFracSq, d.sumFracArea, ATTR_FRAC);
  PutPositiveDistribution(out, in, metric::cPARA_MN, d.sumPara, d.sumParaSq, d.sumParaArea, ATTR_PARA);
  PutZeroableDistribution(out, in, metric::cCIRCLE_MN, d.sumCircle, d.sumCircleSq,
                          out.Selected(metric::cCIRCLE_AM) ? in.PatchSums().circleArea : 0, ATTR_CIRCLE);
  PutZeroableDistribution(out, in, metric::cCONTIG_MN, d.sumContig, d.sumContigSq,
                          out.Selected(metric::cCONTIG_AM) ? in.PatchSums().contigArea : 0, ATTR_CONTIG);
}

// Core area: the CORE and CAI distributions over the patches.
void WriteClassCoreDistributions(MetricRecord& out, const ClassInputs& in) {
  const CClassDATA& d = in.d;
  const double n = in.n, A = in.A, h = in.h;
  if (out.AnySelected(metric::cCORE_MN, metric::cCORE_CV)) {
    const double T = d.sumCoreArea * h;
    const double Q = out.AnySelected(metric::cCORE_SD, metric::cCORE_CV) ? in.PatchSums().coreAreaSq * h * h : 0;
    const double var = (Q - T * T / n) / n;
    const double sd = var > 0 ? std::sqrt(var) : 0.0;
    out.Put(metric::cCORE_MN, d.sumCoreArea / n * h);
    if (out.Selected(metric::cCORE_AM)) out.Put(metric::cCORE_AM, in.PatchSums().coreAreaArea / A * h);
    out.MedianRange(in.cls, metric::cCORE_MD, ATTR_CORE_AREA, h);
    out.Put(metric::cCORE_SD, sd);
    out.Put(metric::cCORE_CV, d.sumCoreArea == 0 ? 0.0 : sd / (T / n) * 100);
  }
  if (out.AnySelected(metric::cCAI_MN, metric::cCAI_CV)) {
    const double Q = out.AnySelected(metric::cCAI_SD, metric::cCAI_CV) ? in.PatchSums().caiSq : 0;
    const double sd = Q == 0 ? 0.0 : in.SD(d.sumCoreAreaPercent, Q);
    out.Put(metric::cCAI_MN, d.sumCoreAreaPercent / n);
    out.Put(metric::cCAI_AM, d.sumCoreArea / A * 100);
    out.MedianRange(in.cls, metric::cCAI_MD, ATTR_CORE_AREA_INDEX, 100);
    out.Put(metric::cCAI_SD, sd);
    out.Put(metric::cCAI_CV, d.sumCoreAreaPercent == 0 ? 0.0 : sd / (d.sumCoreAreaPercent / n) * 100);
  }
}

// Core area: TCA, CPLAND, NDCA, DCAD and the distribution of the disjunct
// cores of all the class's patches, listed in L (storage reused from record
// to record).
void WriteClassDisjunctCores(MetricRecord& out, const ClassInputs& in, std::vector<double>& L) {
  const CClassDATA& d = in.d;
  const double h = in.h, cs = in.cs, TC = in.TC;
  const double N = d.sumCoreCount;
  out.Put(metric::cTCA, d.sumCoreArea * h);
  out.Put(metric::cCPLAND, d.sumCoreArea / TC * 100);
  out.Put(metric::cNDCA, N);
  out.Put(metric::cDCAD, N * 100 / TC * (100 / cs) * (100 / cs));
  out.Put(metric::cDCORE_MN, N == 0 ? 0.0 : d.sumCoreArea / N * h);
  if (!out.AnySelected(metric::cDCORE_AM, metric::cDCORE_CV)) return;
  L.clear();
  for (const CPatch* p : in.cls.patches) L.insert(L.end(), p->cores.begin(), p->cores.end());
  if (out.Selected(metric::cDCORE_MD) || out.Selected(metric::cDCORE_RA)) std::sort(L.begin(), L.end());
  double sumSq = 0;
  for (double c : L) sumSq += c * c;
  out.Put(metric::cDCORE_AM, L.empty() ? 0.0 : h * sumSq / d.sumCoreArea);
  out.Put(metric::cDCORE_MD, metric::SortedMedian(L) * h);
  out.Put(metric::cDCORE_RA, L.empty() ? 0.0 : (L.back() - L.front()) * h);
  const double T = d.sumCoreArea * h;
  double sd = 0;
  if (N != 0) {
    const double var = (sumSq * h * h - T * T / N) / N;
    sd = var > 0 ? std::sqrt(var) : 0.0;
  }
  out.Put(metric::cDCORE_SD, sd);
  out.Put(metric::cDCORE_CV, N == 0 ? 0.0 : sd / (T / N) * 100);
}

// Contrast: CWED, TECI and the ECON distribution.
void WriteClassContrast(MetricRecord& out, const ClassInputs& in) {
  const CClassDATA& d = in.d;
  const double n = in.n;
  out.Put(metric::cCWED, in.cs * d.sumContrastEdge / (in.TC * in.h));
  out.Put(metric::cTECI, d.sumContrastEdge / d.sumEdgeCount * 100);
  if (!out.AnySelected(metric::cECON_MN, metric::cECON_CV)) return;
  const ClassPatchSums& s = in.PatchSums();
  const double S = d.sumEdgeContrastPercent;
  double sd = 0;
  if (s.econSq != 0) {
    const double var = (n * s.econSq - S * S) / (n * n);
    sd = var > 0 ? std::sqrt(var) : 0.0;
  }
  out.Put(metric::cECON_MN, S / n);
  out.Put(metric::cECON_AM, s.econArea / in.A);
  out.MedianRange(in.cls, metric::cECON_MD, ATTR_CONTRAST, 100);
  out.Put(metric::cECON_SD, sd);
  out.Put(metric::cECON_CV, S == 0 ? 0.0 : sd / (S / n) * 100);
}

// Aggregation, isolation: the PROX, SIMI and ENN distributions.
void WriteClassIsolation(MetricRecord& out, const ClassInputs& in) {
  const CClassDATA& d = in.d;
  const double n = in.n, cs = in.cs;
  if (out.AnySelected(metric::cPROX_MN, metric::cPROX_CV)) {
    const ClassPatchSums& s = in.PatchSums();
    PutPatchSummedDistribution(out, in, metric::cPROX_MN, d.sumProx, s.proxArea, s.proxSq, ATTR_PROX);
  }
  if (out.AnySelected(metric::cSIMI_MN, metric::cSIMI_CV)) {
    const ClassPatchSums& s = in.PatchSums();
    PutPatchSummedDistribution(out, in, metric::cSIMI_MN, d.sumSimi, s.simiArea, s.simiSq, ATTR_SIMI);
  }
  // ENN: undefined for a class of one patch.
  if (!out.AnySelected(metric::cENN_MN, metric::cENN_CV)) return;
  if (n <= 1) {
    for (int id = metric::cENN_MN; id <= metric::cENN_CV; ++id) out.None(id);
    return;
  }
  const ClassPatchSums& s = in.PatchSums();
  out.Put(metric::cENN_MN, cs * std::max(0.0, d.sumEnn) / n);
  out.Put(metric::cENN_AM, cs * s.ennArea / in.A);
  out.MedianRange(in.cls, metric::cENN_MD, ATTR_ENN, cs);
  double sd = 0;
  const double Q = s.ennSq * cs * cs;
  if (Q != 0) {
    const double var = (Q - cs * cs * d.sumEnn * d.sumEnn / n) / n;
    sd = var > 0 ? std::sqrt(var) : 0.0;
  }
  out.Put(metric::cENN_SD, sd);
  out.Put(metric::cENN_CV, d.sumEnn == 0 ? 0.0 : sd / (cs * d.sumEnn / n) * 100);
}

// nLSI: the class's edge between its least and its greatest possible edge;
// no value when the two are equal.
void PutNormalisedLSI(MetricRecord& out, const ClassInputs& in) {
  const CClassDATA& d = in.d;
  const CLandscapeDATA& land = in.land;
  const double A = in.A, TC = in.TC;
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
    out.None(metric::cNLSI);
  else
    out.Put(metric::cNLSI, (in.E - emin) / (emax - emin));
}

// CLUMPY: like adjacencies against those of a random map, from -1 to 1.
double ClassClumpy(const ClassInputs& in, double G) {
  const CClassDATA& d = in.d;
  const double A = in.A, TC = in.TC;
  const double P = A / TC;
  // G - minPerimeter is 0 only for a one-cell class, which is excluded
  // here too; the test keeps a 0/0 out should the sums ever disagree.
  if (P == 1 || A == 1 || TC - A == 1 || !(G - d.minPerimeter > 0)) return kNone;
  const double Gc = d.sumLikeAdjacencies / (G - d.minPerimeter);
  const double value = (P > Gc && P < 0.5) ? (Gc - P) / P : (Gc - P) / (1 - P);
  return std::min(1.0, std::max(-1.0, value));
}

// IJI: how evenly the class borders each other class.
void PutInterspersion(MetricRecord& out, const ClassInputs& in, double m) {
  const CClassDATA& d = in.d;
  const double T = d.sumEdgeOtherOutside + d.sumEdgeOtherInside;
  // A class whose patches touch no other class (only background or outside
  // cells) has no interspersion: 0 / 0 in every term.
  if (d.adjacency.empty() || m <= 2 || T <= 0) {
    out.None(metric::cIJI);
    return;
  }
  double S = 0;
  for (const AdjacencyCount& a : d.adjacency) {
    const double g = static_cast<double>(a.inside) + a.outside;
    if (g != 0) S += (g / T) * std::log(g / T);
  }
  out.Put(metric::cIJI, -(S / std::log(m - 1)) * 100);
}

// Aggregation: CLUMPY, PLADJ, IJI, CONNECT, COHESION, DIVISION, MESH,
// SPLIT, AI and nLSI. `classCount` counts the landscape's classes.
void WriteClassAggregation(MetricRecord& out, const ClassInputs& in, double classCount) {
  const CClassDATA& d = in.d;
  const double n = in.n, h = in.h, TC = in.TC, LC = in.LC;
  const double G = d.sumEdgeOtherInside + d.sumLikeAdjacencies + d.sumEdgeOtherOutside + d.sumEdgeSameOutside +
                   d.sumEdgeBackgroundInside + d.sumEdgeBackgroundOutside;
  if (out.Selected(metric::cCLUMPY)) out.Put(metric::cCLUMPY, ClassClumpy(in, G));
  if (out.Selected(metric::cPLADJ))
    out.Put(metric::cPLADJ, G > 4 ? (d.sumEdgeSameOutside + d.sumLikeAdjacencies) / G * 100 : kNone);
  if (out.Selected(metric::cIJI)) PutInterspersion(out, in, classCount);
  const double pairs = n * (n - 1) * 0.5;
  out.Put(metric::cCONNECT, pairs == 0 ? 0.0 : d.joins / pairs * 100);
  out.Put(metric::cCOHESION,
          std::sqrt(LC) == 1 ? 0.0 : (1 - d.sumEdgeCount / d.sumEdgeCountRootArea) / (1 - 1 / std::sqrt(LC)) * 100);
  out.Put(metric::cDIVISION, 1 - d.sumAreaSq / (TC * TC));
  out.Put(metric::cMESH, d.sumAreaSq / TC * h);
  out.Put(metric::cSPLIT, TC * TC / d.sumAreaSq);
  out.Put(metric::cAI, d.aggregationIndex == 0 && n == 1 ? kNone : d.aggregationIndex);
  if (out.Selected(metric::cNLSI)) PutNormalisedLSI(out, in);
}

}  // namespace

void CPLX_Analyst::WriteClassMetrics(const std::shared_ptr<CClass>& cls, int layerCode, int classNameCode) {
  WriteClassValues(*sink_, *cls, layerCode, classNameCode);
}

void CPLX_Analyst::WriteClassValues(IResultSink& sink, CClass& cls, int layerCode, int classNameCode) const {
  const int scope = cls.classCode;
  sink.PutCode(scope, -1, metric::cLID, layerCode);
  sink.PutCode(scope, -1, metric::cTYPE, classNameCode);
  MetricRecord out(sink, scope, -1, [this](int id) { return IsSelected(id); });
  const ClassInputs in(cls, landscape_->data, layer_->GetCellSize(), landscape_->distribution->GetTotalCells(),
                       landscape_->distribution->GetLandscapeCells(), backgroundEdgeShare_);
  WriteClassAreaEdge(out, in);
  WriteClassShape(out, in);
  WriteClassCoreDistributions(out, in);
  // Classes are written on several threads at once: each thread lists the
  // disjunct cores in storage of its own, kept from class to class.
  thread_local std::vector<double> cores;
  WriteClassDisjunctCores(out, in, cores);
  WriteClassContrast(out, in);
  WriteClassIsolation(out, in);
  WriteClassAggregation(out, in, landscape_->GetClassCount(false));
}

}  // namespace plx
