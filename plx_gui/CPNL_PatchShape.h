#pragma once
// The patch level's "Shape" page: perimeter-area ratio, shape index, fractal
// dimension, related circumscribing circle and contiguity with their
// deviations, each check box a metric of its own.

#include "plx_gui/CMetricPanel.h"
#include "plx_gui/forms/CPNL_PatchShapeBASE.h"

namespace plx {

class CPNL_PatchShape : public CMetricPanel<CPNL_PatchShapeBASE> {
 public:
  // Gives every check box its tooltip, once, while the page is created.
  void SetTooltips() override;
  MetricBindings Bindings() const override;
};

}  // namespace plx
