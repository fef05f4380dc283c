#pragma once
// Layout of the class level's "Core area" page: the controls, layout and
// event table of the page both levels share (CoreAreaStatisticsForm),
// under its own window name. It holds no model state; the panel that
// derives from it overrides the handlers.

#include "plx_gui/forms/CoreAreaStatisticsForm.h"

class CPNL_ClassCoreAreaBASE : public CoreAreaStatisticsForm {
  wxDECLARE_DYNAMIC_CLASS(CPNL_ClassCoreAreaBASE);

 public:
  CPNL_ClassCoreAreaBASE() : CoreAreaStatisticsForm({"ID_CPNL_CLASS_CORE_AREA", wxSize(100, 100), false}) {}
};
