#pragma once
// The landscape level's "Shape" page.

#include "plx_gui/CMetricPanel.h"
#include "plx_gui/forms/CPNL_LandscapeShapeBASE.h"

namespace plx {

class CPNL_LandscapeShape : public CMetricPanel<CPNL_LandscapeShapeBASE> {
 public:
  MetricBindings Bindings() const override;
};

}  // namespace plx
