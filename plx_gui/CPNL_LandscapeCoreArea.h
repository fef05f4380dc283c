#pragma once
// The landscape level's "Core area" page. Its core area percentage check box
// is never shown, yet bound like the others: a reload copies the model's
// selection into it and every write puts it back, so clicks on the visible
// boxes leave that metric as it was, and the selection buttons change it
// with the rest.

#include "plx_gui/CMetricPanel.h"
#include "plx_gui/forms/CPNL_LandscapeCoreAreaBASE.h"

namespace plx {

class CPNL_LandscapeCoreArea : public CMetricPanel<CPNL_LandscapeCoreAreaBASE> {
 public:
  MetricBindings Bindings() const override;
};

}  // namespace plx
