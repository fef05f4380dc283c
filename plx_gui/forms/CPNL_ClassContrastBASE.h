#pragma once
// Layout of the class level's "Contrast" page: the controls, layout and
// event table of the page both levels share (ContrastStatisticsForm),
// under its own window name. It holds no model state; the panel that
// derives from it overrides the handlers.

#include "plx_gui/forms/ContrastStatisticsForm.h"

class CPNL_ClassContrastBASE : public ContrastStatisticsForm {
  wxDECLARE_DYNAMIC_CLASS(CPNL_ClassContrastBASE);

 public:
  CPNL_ClassContrastBASE() : ContrastStatisticsForm({"ID_CPNL_CLASS_CONTRAST", wxSize(400, 250)}) {}
};
