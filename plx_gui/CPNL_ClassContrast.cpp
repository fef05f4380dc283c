/*
 * Ties the class level's contrast check boxes to metric ids: the ECON family through
 * AppendStatistics, CWED and TECI as single pairs.
 */
#include "plx_gui/CPNL_ClassContrast.h"

#include "model/PlxIds.h"

namespace plx {

MetricBindings CPNL_ClassContrast::Bindings() const {
  MetricBindings b;
  AppendStatistics(
      b, m_CheckEcon,
      {metric::cECON_MN, metric::cECON_AM, metric::cECON_MD, metric::cECON_RA, metric::cECON_SD, metric::cECON_CV});
  b.push_back({m_CheckCwed, metric::cCWED});
  b.push_back({m_CheckTeci, metric::cTECI});
  return b;
}

}  // namespace plx
