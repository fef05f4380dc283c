/*
 * Ties the check boxes of three patch metrics to their ids and tooltip texts. One table serves
 * both purposes: Bindings returns it, and SetTooltips passes the same rows to ApplyTooltips, so
 * box, id and text are changed in one place.
 */
#include "plx_gui/CPNL_PatchAreaEdge.h"

#include "model/PlxIds.h"

namespace plx {

// Fifteen rows: three metrics, each with a plain value and four deviations. The index, the id
// suffix and the end of the text must agree; kCPS, for example, goes with pAREA_CPS and
// "Class-level percentile".
MetricBindings CPNL_PatchAreaEdge::Bindings() const {
  return {
      {m_CheckArea, metric::pAREA, "Patch area"},
      {m_AreaDeviations[kCSD], metric::pAREA_CSD, "Patch area, Class-level standard deviation"},
      {m_AreaDeviations[kCPS], metric::pAREA_CPS, "Patch area, Class-level percentile"},
      {m_AreaDeviations[kLSD], metric::pAREA_LSD, "Patch area, Landscape-level standard deviation"},
      {m_AreaDeviations[kLPS], metric::pAREA_LPS, "Patch area, Landscape-level percentile"},
      {m_CheckPerim, metric::pPERIM, "Perimeter"},
      {m_PerimDeviations[kCSD], metric::pPERIM_CSD, "Perimeter, Class-level standard deviation"},
      {m_PerimDeviations[kCPS], metric::pPERIM_CPS, "Perimeter, Class-level percentile"},
      {m_PerimDeviations[kLSD], metric::pPERIM_LSD, "Perimeter, Landscape-level standard deviation"},
      {m_PerimDeviations[kLPS], metric::pPERIM_LPS, "Perimeter, Landscape-level percentile"},
      {m_GyrateDeviations[kCSD], metric::pGYRATE_CSD, "Radius of gyration, Class-level standard deviation"},
      {m_GyrateDeviations[kCPS], metric::pGYRATE_CPS, "Radius of gyration, Class-level percentile"},
      {m_GyrateDeviations[kLSD], metric::pGYRATE_LSD, "Radius of gyration, Landscape-level standard deviation"},
      {m_GyrateDeviations[kLPS], metric::pGYRATE_LPS, "Radius of gyration, Landscape-level percentile"},
      {m_CheckGyrate, metric::pGYRATE, "Radius of gyration"},
  };
}

// Bindings reads the box members when it is called, so the form must have created its boxes by
// then.
void CPNL_PatchAreaEdge::SetTooltips() { ApplyTooltips(Bindings()); }
}  // namespace plx
