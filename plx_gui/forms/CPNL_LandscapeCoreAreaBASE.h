#pragma once
// Layout of the landscape level's "Core area" page: the controls, layout and
// event table of the page both levels share (CoreAreaStatisticsForm),
// under its own window name, with its core area percentage check box built
// and bound but never shown (the box holds three visible ones). It holds no
// model state; the panel that derives from it overrides the handlers.

#include "plx_gui/forms/CoreAreaStatisticsForm.h"

class CPNL_LandscapeCoreAreaBASE : public CoreAreaStatisticsForm {
  wxDECLARE_DYNAMIC_CLASS(CPNL_LandscapeCoreAreaBASE);

 public:
  CPNL_LandscapeCoreAreaBASE() : CoreAreaStatisticsForm({"ID_CPNL_LANDSCAPE_CORE_AREA", wxSize(66, 61), true}) {}
};
