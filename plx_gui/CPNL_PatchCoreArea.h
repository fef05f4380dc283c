#pragma once
// The patch level's "Core area" page: core area, number of core areas and
// core area index with their deviations, each check box a metric of its own.

#include "plx_gui/CMetricPanel.h"
#include "plx_gui/forms/CPNL_PatchCoreAreaBASE.h"

namespace plx {

class CPNL_PatchCoreArea : public CMetricPanel<CPNL_PatchCoreAreaBASE> {
 public:
  // Gives every check box its tooltip, once, while the page is created.
  void SetTooltips() override;
  MetricBindings Bindings() const override;
};

}  // namespace plx
