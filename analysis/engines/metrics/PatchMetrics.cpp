// The patch metrics: the attribute values of one patch in map units, and the
// deviates and percentiles of fifteen attributes within its class and within
// the landscape.

#include <limits>

#include "analysis/engines/metrics/CPLX_Analyst.h"
#include "analysis/engines/results/IResultSink.h"
#include "analysis/scan/CLandscape.h"
#include "analysis/scan/CPatch.h"
#include "analysis/scan/PatchDeviates.h"
#include "core/ILayer_INT32.h"
#include "core/IModel_CAT.h"
#include "model/PlxIds.h"

namespace plx {

void CPLX_Analyst::WritePatchMetrics(const CPatch& p, int layerCode, int classNameCode) {
  WritePatchValues(*sink_, p, layerCode, classNameCode);
}

void CPLX_Analyst::WritePatchValues(IResultSink& sink, const CPatch& p, int layerCode, int classNameCode) const {
  const int scope = p.classCode;
  const int record = p.id;
  sink.PutCode(scope, record, metric::pLID, layerCode);
  sink.PutCount(scope, record, metric::pPID, p.id);
  sink.PutCode(scope, record, metric::pTYPE, classNameCode);

  const double cs = layer_->GetCellSize();
  const double h = landscape_->data.hectaresPerCell;
  auto selected = [this](int id) { return IsSelected(id); };
  auto put = [&](int id, double value) {
    if (selected(id)) metric::PutRealOrNone(sink, scope, record, id, value);
  };

  put(metric::pAREA, p.area * h);
  put(metric::pPERIM, cs * (p.edgeBackgroundInside + p.edgeOtherInside + p.edgeOtherOutside + p.edgeBackgroundOutside +
                            p.edgeSameOutside));
  put(metric::pGYRATE, cs * p.gyrate);
  put(metric::pPARA, p.para);
  put(metric::pSHAPE, p.shape);
  put(metric::pFRAC, p.frac);
  put(metric::pCIRCLE, p.circle);
  put(metric::pCONTIG, p.contig);
  put(metric::pCORE, p.coreArea * h);
  put(metric::pNCORE, static_cast<double>(p.cores.size()));
  put(metric::pCAI, p.coreArea / p.area * 100);
  put(metric::pPROX, p.prox);
  if (selected(metric::pENN)) {
    if (p.enn >= 0)
      metric::PutRealOrNone(sink, scope, record, metric::pENN, cs * p.enn);
    else
      sink.PutNoValue(scope, record, metric::pENN);
  }
  put(metric::pSIMI, p.simi);
  // A patch always has boundary sides (the grid's border at least); a zero
  // edge count would be 0/0 and is written as no value.
  put(metric::pECON, p.edgeCount != 0 ? p.contrastEdge / p.edgeCount * 100 : std::numeric_limits<double>::quiet_NaN());

  // Derived metrics: all _CSD, then all _CPS, then all _LSD, then all _LPS.
  for (int block = 0; block < 4; ++block) {
    const bool isDeviate = block == BLOCK_CLASS_DEVIATE || block == BLOCK_LAND_DEVIATE;
    for (int base : kDerivedBase) {
      const int id = base + block;
      if (!selected(id)) continue;
      const DeviateTarget target = FindDeviateTarget(id);
      const double v = p.deviates[target.Index()];
      const bool defined = isDeviate ? v > kNoDeviate : v >= 0;
      if (defined)
        metric::PutRealOrNone(sink, scope, record, id, v);
      else
        sink.PutNoValue(scope, record, id);
    }
  }
}

}  // namespace plx
