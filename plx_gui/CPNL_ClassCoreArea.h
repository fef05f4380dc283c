#pragma once
// The class level's "Core area" page.

#include "plx_gui/CMetricPanel.h"
#include "plx_gui/forms/CPNL_ClassCoreAreaBASE.h"

namespace plx {

class CPNL_ClassCoreArea : public CMetricPanel<CPNL_ClassCoreAreaBASE> {
 public:
  MetricBindings Bindings() const override;
};

}  // namespace plx
