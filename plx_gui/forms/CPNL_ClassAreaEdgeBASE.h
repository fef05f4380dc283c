#pragma once
// Layout of the class level's "Area - Edge" page: the controls and layout
// of the page both levels share (AreaEdgeStatisticsForm) with its percentage
// of landscape, under its own window name, with its own event table. It holds no model state; the panel
// that derives from it overrides the handlers.

#include "plx_gui/forms/AreaEdgeStatisticsForm.h"

class CPNL_ClassAreaEdgeBASE : public AreaEdgeStatisticsForm {
  wxDECLARE_DYNAMIC_CLASS(CPNL_ClassAreaEdgeBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  CPNL_ClassAreaEdgeBASE()
      : AreaEdgeStatisticsForm({"ID_CPNL_CLASS_AREA_EDGE", wxSize(100, 100), wxSize(4, 4), &m_CheckPland}) {}

  wxCheckBox* m_CheckPland = nullptr;
};
