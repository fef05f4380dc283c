/*
 * Ties this page's check boxes to the landscape metric ids they stand for. Bindings builds the
 * table anew on each call: a metric with one box gets a row written out here, a metric with a set
 * of statistics goes through AppendStatistics.
 */
#include "plx_gui/CPNL_LandscapeAggregation.h"

#include "model/PlxIds.h"

namespace plx {

MetricBindings CPNL_LandscapeAggregation::Bindings() const {
  MetricBindings b = {{m_CheckContag, metric::lCONTAG}, {m_CheckPladj, metric::lPLADJ}, {m_CheckAi, metric::lAI}};
  // No id is labelled with its statistic, so the lists here all keep one order: MN, AM, MD, RA,
  // SD, CV.
  AppendStatistics(
      b, m_CheckProx,
      {metric::lPROX_MN, metric::lPROX_AM, metric::lPROX_MD, metric::lPROX_RA, metric::lPROX_SD, metric::lPROX_CV});
  AppendStatistics(
      b, m_CheckSimi,
      {metric::lSIMI_MN, metric::lSIMI_AM, metric::lSIMI_MD, metric::lSIMI_RA, metric::lSIMI_SD, metric::lSIMI_CV});
  AppendStatistics(
      b, m_CheckNne,
      {metric::lENN_MN, metric::lENN_AM, metric::lENN_MD, metric::lENN_RA, metric::lENN_SD, metric::lENN_CV});
  b.insert(b.end(), {{m_ChkIji, metric::lIJI},
                     {m_CheckPd, metric::lPD},
                     {m_CheckDivision, metric::lDIVISION},
                     {m_CheckMesh, metric::lMESH},
                     {m_CheckNp, metric::lNP},
                     {m_CheckSplit, metric::lSPLIT},
                     {m_CheckCohesion, metric::lCOHESION},
                     {m_CheckConnect, metric::lCONNECT},
                     {m_CheckLsi, metric::lLSI}});
  return b;
}

}  // namespace plx
