#pragma once
// Layout of the class level's "Shape" page: the controls, layout and
// event table of the page both levels share (ShapeStatisticsForm),
// under its own window name. It holds no model state; the panel that
// derives from it overrides the handlers.

#include "plx_gui/forms/ShapeStatisticsForm.h"

class CPNL_ClassShapeBASE : public ShapeStatisticsForm {
  wxDECLARE_DYNAMIC_CLASS(CPNL_ClassShapeBASE);

 public:
  CPNL_ClassShapeBASE() : ShapeStatisticsForm({"ID_CPNL_CLASS_SHAPE"}) {}
};
