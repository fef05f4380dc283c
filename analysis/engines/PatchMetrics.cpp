// The patch metrics: the attribute values of one patch in map units, and the
// deviates and percentiles of fifteen attributes within its class and within
// the landscape.

#include <limits>

#include "analysis/engines/CPLX_Analyst.h"
#include "analysis/engines/IResultSink.h"
#include "analysis/scan/CLandscape.h"
#include "analysis/scan/CPatch.h"
#include "analysis/scan/PatchDeviates.h"
#include "core/ILayer_INT32.h"
#include "model/IModel_CAT.h"

namespace plx {

void CPLX_Analyst::WritePatchMetrics(const CPatch& p, int layerCode, int classNameCode) {
  const int scope = p.classCode;
  const int record = p.id;
  IResultSink& sink = *sink_;
  sink.PutCode(scope, record, 10001, layerCode);
  sink.PutCount(scope, record, 10002, p.id);
  sink.PutCode(scope, record, 10003, classNameCode);

  const double cs = layer_->GetCellSize();
  const double h = landscape_->data.hectaresPerCell;
  auto selected = [this](int id) { return IsSelected(id); };
  auto put = [&](int id, double value) {
    if (selected(id)) metric::PutRealOrNone(sink, scope, record, id, value);
  };

  put(10004, p.area * h);
  put(10009, cs * (p.edgeBackgroundInside + p.edgeOtherInside + p.edgeOtherOutside + p.edgeBackgroundOutside +
                   p.edgeSameOutside));
  put(10014, cs * p.gyrate);
  put(10019, p.para);
  put(10024, p.shape);
  put(10029, p.frac);
  put(10039, p.circle);
  put(10044, p.contig);
  put(10049, p.coreArea * h);
  put(10054, static_cast<double>(p.cores.size()));
  put(10059, p.coreArea / p.area * 100);
  put(10074, p.prox);
  if (selected(10084)) {
    if (p.enn >= 0)
      metric::PutRealOrNone(sink, scope, record, 10084, cs * p.enn);
    else
      sink.PutNoValue(scope, record, 10084);
  }
  put(10079, p.simi);
  // A patch always has boundary sides (the grid's border at least); a zero
  // edge count would be 0/0 and is written as no value.
  put(10094, p.edgeCount != 0 ? p.contrastEdge / p.edgeCount * 100 : std::numeric_limits<double>::quiet_NaN());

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
