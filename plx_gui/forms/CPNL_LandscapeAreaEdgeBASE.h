#pragma once
// Layout of the landscape level's "Area - Edge" page: the controls and
// layout of the page both levels share (AreaEdgeStatisticsForm) without a
// percentage of landscape, under its own window name, with its own event
// table. It holds no model state; the panel that derives from it overrides
// the handlers.

#include "plx_gui/forms/AreaEdgeStatisticsForm.h"

class CPNL_LandscapeAreaEdgeBASE : public AreaEdgeStatisticsForm {
  wxDECLARE_DYNAMIC_CLASS(CPNL_LandscapeAreaEdgeBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  CPNL_LandscapeAreaEdgeBASE()
      : AreaEdgeStatisticsForm({"ID_CPNL_LANDSCAPE_AREA_EDGE", wxSize(44, 37), wxSize(1, 0), nullptr}) {}
};
