/*
 * Ties the class level's core area check boxes to their metric ids, four single metrics first and
 * then three families of statistics.
 */
#include "plx_gui/CPNL_ClassCoreArea.h"

#include "model/PlxIds.h"

namespace plx {

MetricBindings CPNL_ClassCoreArea::Bindings() const {
  MetricBindings b = {{m_CheckCpland, metric::cCPLAND},
                      {m_CheckTca, metric::cTCA},
                      {m_CheckNdca, metric::cNDCA},
                      {m_CheckDcad, metric::cDCAD}};
  AppendStatistics(
      b, m_CheckCore,
      {metric::cCORE_MN, metric::cCORE_AM, metric::cCORE_MD, metric::cCORE_RA, metric::cCORE_SD, metric::cCORE_CV});
  // The DCORE ids differ from the CORE ids above by one letter, and a mix-up would still compile,
  // so check the box and the ids together.
  AppendStatistics(b, m_CheckDcore,
                   {metric::cDCORE_MN, metric::cDCORE_AM, metric::cDCORE_MD, metric::cDCORE_RA, metric::cDCORE_SD,
                    metric::cDCORE_CV});
  AppendStatistics(
      b, m_CheckCai,
      {metric::cCAI_MN, metric::cCAI_AM, metric::cCAI_MD, metric::cCAI_RA, metric::cCAI_SD, metric::cCAI_CV});
  return b;
}

}  // namespace plx
