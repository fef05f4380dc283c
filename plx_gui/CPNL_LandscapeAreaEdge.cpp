/*
 * Ties this page's check boxes to landscape metric ids, writing out the single ones and leaving
 * two groups of statistics to AppendStatistics.
 */
#include "plx_gui/CPNL_LandscapeAreaEdge.h"

#include "model/PlxIds.h"

namespace plx {

MetricBindings CPNL_LandscapeAreaEdge::Bindings() const {
  MetricBindings b = {{m_CheckLpi, metric::lLPI}, {m_CheckEdge, metric::lTE}, {m_CheckEd, metric::lED}};
  AppendStatistics(
      b, m_CheckPa,
      {metric::lAREA_MN, metric::lAREA_AM, metric::lAREA_MD, metric::lAREA_RA, metric::lAREA_SD, metric::lAREA_CV});
  // Total area has one box and no statistics, so it is added directly.
  b.push_back({m_TotalArea, metric::lTA});
  AppendStatistics(b, m_CheckGyrate,
                   {metric::lGYRATE_MN, metric::lGYRATE_AM, metric::lGYRATE_MD, metric::lGYRATE_RA, metric::lGYRATE_SD,
                    metric::lGYRATE_CV});
  return b;
}

}  // namespace plx
