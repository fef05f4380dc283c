#pragma once
// The class level's "Area - Edge" page, with the background / boundary edge
// row it shares with the landscape page.

#include "plx_gui/AreaEdgePanel.h"
#include "plx_gui/forms/CPNL_ClassAreaEdgeBASE.h"

namespace plx {

class CPNL_ClassAreaEdge : public CAreaEdgePanel<CPNL_ClassAreaEdgeBASE> {
 public:
  MetricBindings Bindings() const override;
};

}  // namespace plx
