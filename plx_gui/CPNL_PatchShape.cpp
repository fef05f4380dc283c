/*
 * Ties the check boxes of five patch shape metrics to their ids and tooltip texts. Bindings is the
 * single source: it builds the table on each call, and SetTooltips hands a fresh copy to
 * ApplyTooltips. Nothing is cached between the two, so an edited row shows up in both uses.
 */
#include "plx_gui/CPNL_PatchShape.h"

#include "model/PlxIds.h"

namespace plx {

// The table has 25 rows: five metrics, each with its plain value followed by CSD, CPS, LSD and
// LPS. A row names its deviation three times, and the three must agree: m_FracDeviations[kLPS]
// goes with pFRAC_LPS and the text "Fractal dimension index, Landscape-level percentile". The
// compiler does not notice a row that mixes two metrics or two deviations, so check all three
// parts after copying one.
MetricBindings CPNL_PatchShape::Bindings() const {
  return {
      {m_CheckPara, metric::pPARA, "Perimeter/Area ratio"},
      {m_ParaDeviations[kCSD], metric::pPARA_CSD, "Perimeter/Area ratio, Class-level standard deviation"},
      {m_ParaDeviations[kCPS], metric::pPARA_CPS, "Perimeter/Area ratio, Class-level percentile"},
      {m_ParaDeviations[kLSD], metric::pPARA_LSD, "Perimeter/Area ratio, Landscape-level standard deviation"},
      {m_ParaDeviations[kLPS], metric::pPARA_LPS, "Perimeter/Area ratio, Landscape-level percentile"},
      {m_CheckShape, metric::pSHAPE, "Shape index"},
      {m_ShapeDeviations[kCSD], metric::pSHAPE_CSD, "Shape index, Class-level standard deviation"},
      {m_ShapeDeviations[kCPS], metric::pSHAPE_CPS, "Shape index, Class-level percentile"},
      {m_ShapeDeviations[kLSD], metric::pSHAPE_LSD, "Shape index, Landscape-level standard deviation"},
      {m_ShapeDeviations[kLPS], metric::pSHAPE_LPS, "Shape index, Landscape-level percentile"},
      {m_CheckFrac, metric::pFRAC, "Fractal dimension index"},
      {m_FracDeviations[kCSD], metric::pFRAC_CSD, "Fractal dimension index, Class-level standard deviation"},
      {m_FracDeviations[kCPS], metric::pFRAC_CPS, "Fractal dimension index, Class-level percentile"},
      {m_FracDeviations[kLSD], metric::pFRAC_LSD, "Fractal dimension index, Landscape-level standard deviation"},
      {m_FracDeviations[kLPS], metric::pFRAC_LPS, "Fractal dimension index, Landscape-level percentile"},
      {m_CheckCircle, metric::pCIRCLE, "Circumscribing circle"},
      {m_CircleDeviations[kCSD], metric::pCIRCLE_CSD, "Circumscribing circle, Class-level standard deviation"},
      {m_CircleDeviations[kCPS], metric::pCIRCLE_CPS, "Circumscribing circle, Class-level percentile"},
      {m_CircleDeviations[kLSD], metric::pCIRCLE_LSD, "Circumscribing circle, Landscape-level standard deviation"},
      {m_CircleDeviations[kLPS], metric::pCIRCLE_LPS, "Circumscribing circle, Landscape-level percentile"},
      {m_CheckContig, metric::pCONTIG, "Contiguity index"},
      {m_ContigDeviations[kCSD], metric::pCONTIG_CSD, "Contiguity index, Class-level standard deviation"},
      {m_ContigDeviations[kCPS], metric::pCONTIG_CPS, "Contiguity index, Class-level percentile"},
      {m_ContigDeviations[kLSD], metric::pCONTIG_LSD, "Contiguity index, Landscape-level standard deviation"},
      {m_ContigDeviations[kLPS], metric::pCONTIG_LPS, "Contiguity index, Landscape-level percentile"},
  };
}

// Called before the form has made its boxes, this would build the table from members that are not
// set yet.
void CPNL_PatchShape::SetTooltips() { ApplyTooltips(Bindings()); }
}  // namespace plx
