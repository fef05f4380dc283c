#pragma once
// The landscape level's "Area - Edge" page, with the background / boundary
// edge row it shares with the class page. The landscape level has no
// percentage of landscape.

#include "plx_gui/AreaEdgePanel.h"
#include "plx_gui/forms/CPNL_LandscapeAreaEdgeBASE.h"

namespace plx {

class CPNL_LandscapeAreaEdge : public CAreaEdgePanel<CPNL_LandscapeAreaEdgeBASE> {
 public:
  MetricBindings Bindings() const override;
};

}  // namespace plx
