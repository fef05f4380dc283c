/*
 * Ties the core area check boxes to landscape metric ids, four written out singly and three groups
 * of statistics appended after them.
 */
#include "plx_gui/CPNL_LandscapeCoreArea.h"

#include "model/PlxIds.h"

namespace plx {

MetricBindings CPNL_LandscapeCoreArea::Bindings() const {
  MetricBindings b = {{m_CheckCpland, metric::lCPLAND},
                      {m_CheckTca, metric::lTCA},
                      {m_CheckNdca, metric::lNDCA},
                      {m_CheckDcad, metric::lDCAD}};
  AppendStatistics(
      b, m_CheckCore,
      {metric::lCORE_MN, metric::lCORE_AM, metric::lCORE_MD, metric::lCORE_RA, metric::lCORE_SD, metric::lCORE_CV});
  // The DCORE ids differ from the CORE ids above by one letter, and a mix-up would still compile.
  AppendStatistics(b, m_CheckDcore,
                   {metric::lDCORE_MN, metric::lDCORE_AM, metric::lDCORE_MD, metric::lDCORE_RA, metric::lDCORE_SD,
                    metric::lDCORE_CV});
  AppendStatistics(
      b, m_CheckCai,
      {metric::lCAI_MN, metric::lCAI_AM, metric::lCAI_MD, metric::lCAI_RA, metric::lCAI_SD, metric::lCAI_CV});
  return b;
}

}  // namespace plx
