#pragma once
// The class level's "Contrast" page.

#include "plx_gui/CMetricPanel.h"
#include "plx_gui/forms/CPNL_ClassContrastBASE.h"

namespace plx {

class CPNL_ClassContrast : public CMetricPanel<CPNL_ClassContrastBASE> {
 public:
  MetricBindings Bindings() const override;
};

}  // namespace plx
