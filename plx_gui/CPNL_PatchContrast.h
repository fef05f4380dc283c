#pragma once
// The patch level's "Contrast" page: the edge contrast index with its
// deviations, each check box a metric of its own.

#include "plx_gui/CMetricPanel.h"
#include "plx_gui/forms/CPNL_PatchContrastBASE.h"

namespace plx {

class CPNL_PatchContrast : public CMetricPanel<CPNL_PatchContrastBASE> {
 public:
  // Gives every check box its tooltip, once, while the page is created.
  void SetTooltips() override;
  MetricBindings Bindings() const override;
};

}  // namespace plx
