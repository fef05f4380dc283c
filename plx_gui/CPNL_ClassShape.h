#pragma once
// The class level's "Shape" page.

#include "plx_gui/CMetricPanel.h"
#include "plx_gui/forms/CPNL_ClassShapeBASE.h"

namespace plx {

class CPNL_ClassShape : public CMetricPanel<CPNL_ClassShapeBASE> {
 public:
  MetricBindings Bindings() const override;
};

}  // namespace plx
