#pragma once
// The "Patch metrics" page of the view's metrics toolbook: one settings
// panel per metric group of the patch level, whose check boxes select
// the group's metrics.

#include "plx_gui/CPLX_SettingsNotebook.h"

class CPLX_NotebookPatch : public CPLX_SettingsNotebook {
  wxDECLARE_CLASS(CPLX_NotebookPatch);
  wxDECLARE_EVENT_TABLE();

 public:
  CPLX_NotebookPatch();

  // The patch level's metric pages, in page order.
  static const std::vector<SettingsPage>& Pages();
};
