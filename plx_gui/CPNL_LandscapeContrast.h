#pragma once
// The landscape level's "Contrast" page.

#include "plx_gui/CMetricPanel.h"
#include "plx_gui/forms/CPNL_LandscapeContrastBASE.h"

namespace plx {

class CPNL_LandscapeContrast : public CMetricPanel<CPNL_LandscapeContrastBASE> {
 public:
  MetricBindings Bindings() const override;
};

}  // namespace plx
