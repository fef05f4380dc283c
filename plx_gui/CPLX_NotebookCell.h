#pragma once
// The "Cell metrics" page of the view's metrics toolbook: one settings
// panel per metric group of the cell level, whose check boxes select
// the group's metrics.

#include "plx_gui/CPLX_SettingsNotebook.h"

class CPLX_NotebookCell : public CPLX_SettingsNotebook {
  wxDECLARE_CLASS(CPLX_NotebookCell);
  wxDECLARE_EVENT_TABLE();

 public:
  CPLX_NotebookCell();

  // The cell level's metric pages, in page order.
  static const std::vector<SettingsPage>& Pages();
};
