/*
 * Ties the check boxes of three core area metrics to their ids and tooltip texts. SetTooltips
 * takes its texts from the table that Bindings returns, so a new box needs one row there and no
 * second list.
 */
#include "plx_gui/CPNL_PatchCoreArea.h"

#include "model/PlxIds.h"

namespace plx {

// Fifteen rows, five for each metric. The plain NCORE and CAI boxes stand at the end, apart from
// their deviations, so look there before adding a row that seems to be absent; a second row would
// bind the same box twice.
MetricBindings CPNL_PatchCoreArea::Bindings() const {
  return {
      {m_CheckCore, metric::pCORE, "Core area"},
      {m_CoreDeviations[kCSD], metric::pCORE_CSD, "Core area, Class-level standard deviation"},
      {m_CoreDeviations[kCPS], metric::pCORE_CPS, "Core area, Class-level percentile"},
      {m_CoreDeviations[kLSD], metric::pCORE_LSD, "Core area, Landscape-level standard deviation"},
      {m_CoreDeviations[kLPS], metric::pCORE_LPS, "Core area, Landscape-level percentile"},
      {m_NcoreDeviations[kCSD], metric::pNCORE_CSD, "Number of core areas, Class-level standard deviation"},
      {m_NcoreDeviations[kCPS], metric::pNCORE_CPS, "Number of core areas, Class-level percentile"},
      {m_NcoreDeviations[kLSD], metric::pNCORE_LSD, "Number of core areas, Landscape-level standard deviation"},
      {m_NcoreDeviations[kLPS], metric::pNCORE_LPS, "Number of core areas, Landscape-level percentile"},
      {m_CaiDeviations[kCSD], metric::pCAI_CSD, "Core area index, Class-level standard deviation"},
      {m_CaiDeviations[kCPS], metric::pCAI_CPS, "Core area index, Class-level percentile"},
      {m_CaiDeviations[kLSD], metric::pCAI_LSD, "Core area index, Landscape-level standard deviation"},
      {m_CaiDeviations[kLPS], metric::pCAI_LPS, "Core area index, Landscape-level percentile"},
      {m_CheckNcore, metric::pNCORE, "Number of core areas"},
      {m_CheckCai, metric::pCAI, "Core area index"},
  };
}

// Needs the boxes to exist already, because the table is filled from the members at this moment.
void CPNL_PatchCoreArea::SetTooltips() { ApplyTooltips(Bindings()); }
}  // namespace plx
