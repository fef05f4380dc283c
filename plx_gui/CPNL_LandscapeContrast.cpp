/*
 * Builds the table that ties two single contrast check boxes and one group of six statistics to
 * their landscape metric ids.
 */
#include "plx_gui/CPNL_LandscapeContrast.h"

#include "model/PlxIds.h"

namespace plx {

MetricBindings CPNL_LandscapeContrast::Bindings() const {
  MetricBindings b = {{m_CheckCwed, metric::lCWED}, {m_CheckTeci, metric::lTECI}};
  AppendStatistics(
      b, m_CheckEcon,
      {metric::lECON_MN, metric::lECON_AM, metric::lECON_MD, metric::lECON_RA, metric::lECON_SD, metric::lECON_CV});
  return b;
}

}  // namespace plx
