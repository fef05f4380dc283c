/*
 * Ties the edge contrast check boxes to their ids and tooltip texts, with one table serving
 * Bindings and SetTooltips alike.
 */
#include "plx_gui/CPNL_PatchContrast.h"

#include "model/PlxIds.h"

namespace plx {

// Percentiles come before standard deviations here; the named index in each row keeps box and id
// matched.
MetricBindings CPNL_PatchContrast::Bindings() const {
  return {
      {m_CheckEcon, metric::pECON, "Edge contrast index"},
      {m_EconDeviations[kCPS], metric::pECON_CPS, "Edge contrast index, Class-level percentile"},
      {m_EconDeviations[kCSD], metric::pECON_CSD, "Edge contrast index, Class-level standard deviation"},
      {m_EconDeviations[kLPS], metric::pECON_LPS, "Edge contrast index, Landscape-level percentile"},
      {m_EconDeviations[kLSD], metric::pECON_LSD, "Edge contrast index, Landscape-level standard deviation"},
  };
}

void CPNL_PatchContrast::SetTooltips() { ApplyTooltips(Bindings()); }
}  // namespace plx
