/*
 * Ties the class level's aggregation check boxes to the ids of the metrics they switch, as one
 * table handed to the base panel.
 */
#include "plx_gui/CPNL_ClassAggregation.h"

#include "model/PlxIds.h"

namespace plx {

MetricBindings CPNL_ClassAggregation::Bindings() const {
  MetricBindings b = {{m_CheckClumpy, metric::cCLUMPY}, {m_CheckPladj, metric::cPLADJ}, {m_CheckAi, metric::cAI}};
  // The ids of a family go in one order, MN, AM, MD, RA, SD, CV, the same in all three calls here;
  // keep to it when adding a family.
  AppendStatistics(
      b, m_CheckProx,
      {metric::cPROX_MN, metric::cPROX_AM, metric::cPROX_MD, metric::cPROX_RA, metric::cPROX_SD, metric::cPROX_CV});
  AppendStatistics(
      b, m_CheckSimi,
      {metric::cSIMI_MN, metric::cSIMI_AM, metric::cSIMI_MD, metric::cSIMI_RA, metric::cSIMI_SD, metric::cSIMI_CV});
  AppendStatistics(
      b, m_CheckNne,
      {metric::cENN_MN, metric::cENN_AM, metric::cENN_MD, metric::cENN_RA, metric::cENN_SD, metric::cENN_CV});
  // The remaining ten boxes stand for one metric each, so they are plain pairs.
  b.insert(b.end(), {{m_ChkIji, metric::cIJI},
                     {m_CheckNp, metric::cNP},
                     {m_CheckPd, metric::cPD},
                     {m_CheckDivision, metric::cDIVISION},
                     {m_CheckMesh, metric::cMESH},
                     {m_CheckSplit, metric::cSPLIT},
                     {m_CheckCohesion, metric::cCOHESION},
                     {m_CheckConnect, metric::cCONNECT},
                     {m_CheckLsi, metric::cLSI},
                     {m_CheckNlsi, metric::cNLSI}});
  return b;
}

}  // namespace plx
