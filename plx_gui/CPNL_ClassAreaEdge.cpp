/*
 * Ties the class level's area and edge check boxes to their metric ids; some control names differ
 * from the metric, as m_CheckEdge for cTE and m_CheckPa for the AREA family.
 */
#include "plx_gui/CPNL_ClassAreaEdge.h"

#include "model/PlxIds.h"

namespace plx {

MetricBindings CPNL_ClassAreaEdge::Bindings() const {
  MetricBindings b = {
      {m_CheckPland, metric::cPLAND}, {m_CheckLpi, metric::cLPI}, {m_CheckEdge, metric::cTE}, {m_CheckEd, metric::cED}};
  AppendStatistics(
      b, m_CheckPa,
      {metric::cAREA_MN, metric::cAREA_AM, metric::cAREA_MD, metric::cAREA_RA, metric::cAREA_SD, metric::cAREA_CV});
  // m_TotalArea stands for the single metric cCA.
  b.push_back({m_TotalArea, metric::cCA});
  AppendStatistics(b, m_CheckGyrate,
                   {metric::cGYRATE_MN, metric::cGYRATE_AM, metric::cGYRATE_MD, metric::cGYRATE_RA, metric::cGYRATE_SD,
                    metric::cGYRATE_CV});
  return b;
}

}  // namespace plx
