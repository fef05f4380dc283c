#pragma once
// Layout of the landscape level's "Contrast" page: the controls, layout and
// event table of the page both levels share (ContrastStatisticsForm),
// under its own window name. It holds no model state; the panel that
// derives from it overrides the handlers.

#include "plx_gui/forms/ContrastStatisticsForm.h"

class CPNL_LandscapeContrastBASE : public ContrastStatisticsForm {
  wxDECLARE_DYNAMIC_CLASS(CPNL_LandscapeContrastBASE);

 public:
  CPNL_LandscapeContrastBASE() : ContrastStatisticsForm({"ID_CPNL_LANDSCAPE_CONTRAST", wxSize(266, 153)}) {}
};
