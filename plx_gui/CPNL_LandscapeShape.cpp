/*
 * Ties the shape check boxes to landscape metric ids in one literal table, where each box of a row
 * is picked by its statistic's index.
 */
#include "plx_gui/CPNL_LandscapeShape.h"

#include "model/PlxIds.h"

namespace plx {

// The table has 31 rows: five metrics with six statistics each, plus PAFRAC, which has a single
// box. Index and id suffix must agree in every row, as in m_CheckFrac[kAM] with lFRAC_AM; the
// pairing does not depend on a row's place, so the scattered kAM rows are still matched correctly.
MetricBindings CPNL_LandscapeShape::Bindings() const {
  // The area-weighted means of four rows come after the other statistics.
  return {
      {m_CheckShape[kMN], metric::lSHAPE_MN},   {m_CheckShape[kMD], metric::lSHAPE_MD},
      {m_CheckShape[kRA], metric::lSHAPE_RA},   {m_CheckShape[kSD], metric::lSHAPE_SD},
      {m_CheckShape[kCV], metric::lSHAPE_CV},   {m_CheckFrac[kMN], metric::lFRAC_MN},
      {m_CheckFrac[kMD], metric::lFRAC_MD},     {m_CheckFrac[kRA], metric::lFRAC_RA},
      {m_CheckFrac[kSD], metric::lFRAC_SD},     {m_CheckFrac[kCV], metric::lFRAC_CV},
      {m_CheckCircle[kMN], metric::lCIRCLE_MN}, {m_CheckCircle[kMD], metric::lCIRCLE_MD},
      {m_CheckCircle[kRA], metric::lCIRCLE_RA}, {m_CheckCircle[kSD], metric::lCIRCLE_SD},
      {m_CheckCircle[kCV], metric::lCIRCLE_CV}, {m_CheckContig[kMN], metric::lCONTIG_MN},
      {m_CheckContig[kMD], metric::lCONTIG_MD}, {m_CheckContig[kRA], metric::lCONTIG_RA},
      {m_CheckContig[kSD], metric::lCONTIG_SD}, {m_CheckContig[kCV], metric::lCONTIG_CV},
      {m_CheckPafrac, metric::lPAFRAC},         {m_CheckShape[kAM], metric::lSHAPE_AM},
      {m_CheckFrac[kAM], metric::lFRAC_AM},     {m_CheckPara[kMN], metric::lPARA_MN},
      {m_CheckPara[kAM], metric::lPARA_AM},     {m_CheckPara[kMD], metric::lPARA_MD},
      {m_CheckPara[kRA], metric::lPARA_RA},     {m_CheckPara[kSD], metric::lPARA_SD},
      {m_CheckPara[kCV], metric::lPARA_CV},     {m_CheckCircle[kAM], metric::lCIRCLE_AM},
      {m_CheckContig[kAM], metric::lCONTIG_AM},
  };
}

}  // namespace plx
