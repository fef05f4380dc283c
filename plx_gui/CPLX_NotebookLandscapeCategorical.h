#pragma once
// The "Landscape metrics" page of the view's metrics toolbook: one settings
// panel per metric group of the landscape level, whose check boxes select
// the group's metrics.

#include "plx_gui/CPLX_SettingsNotebook.h"

class CPLX_NotebookLandscapeCategorical : public CPLX_SettingsNotebook {
  wxDECLARE_CLASS(CPLX_NotebookLandscapeCategorical);
  wxDECLARE_EVENT_TABLE();

 public:
  CPLX_NotebookLandscapeCategorical();

  // The landscape level's metric pages, in page order.
  static const std::vector<SettingsPage>& Pages();
};
