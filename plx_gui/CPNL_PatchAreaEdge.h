#pragma once
// The patch level's "Area - Edge" page: patch area, perimeter and radius of
// gyration with their deviations, each check box a metric of its own.

#include "plx_gui/CMetricPanel.h"
#include "plx_gui/forms/CPNL_PatchAreaEdgeBASE.h"

namespace plx {

class CPNL_PatchAreaEdge : public CMetricPanel<CPNL_PatchAreaEdgeBASE> {
 public:
  // Gives every check box its tooltip, once, while the page is created.
  void SetTooltips() override;
  MetricBindings Bindings() const override;
};

}  // namespace plx
