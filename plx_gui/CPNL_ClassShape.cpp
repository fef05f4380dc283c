/*
 * Ties the class level's shape check boxes to their metric ids, five families of statistics and
 * one single metric.
 */
#include "plx_gui/CPNL_ClassShape.h"

#include "model/PlxIds.h"

namespace plx {

MetricBindings CPNL_ClassShape::Bindings() const {
  MetricBindings b;
  // Each family lists its ids in the order MN, AM, MD, RA, SD, CV; a new family should follow it.
  AppendStatistics(
      b, m_CheckPara,
      {metric::cPARA_MN, metric::cPARA_AM, metric::cPARA_MD, metric::cPARA_RA, metric::cPARA_SD, metric::cPARA_CV});
  AppendStatistics(b, m_CheckShape,
                   {metric::cSHAPE_MN, metric::cSHAPE_AM, metric::cSHAPE_MD, metric::cSHAPE_RA, metric::cSHAPE_SD,
                    metric::cSHAPE_CV});
  AppendStatistics(
      b, m_CheckFrac,
      {metric::cFRAC_MN, metric::cFRAC_AM, metric::cFRAC_MD, metric::cFRAC_RA, metric::cFRAC_SD, metric::cFRAC_CV});
  AppendStatistics(b, m_CheckCircle,
                   {metric::cCIRCLE_MN, metric::cCIRCLE_AM, metric::cCIRCLE_MD, metric::cCIRCLE_RA, metric::cCIRCLE_SD,
                    metric::cCIRCLE_CV});
  AppendStatistics(b, m_CheckContig,
                   {metric::cCONTIG_MN, metric::cCONTIG_AM, metric::cCONTIG_MD, metric::cCONTIG_RA, metric::cCONTIG_SD,
                    metric::cCONTIG_CV});
  // PAFRAC has one id and no statistics, so it is added as a plain pair and not through
  // AppendStatistics.
  b.push_back({m_CheckPafrac, metric::cPAFRAC});
  return b;
}

}  // namespace plx
