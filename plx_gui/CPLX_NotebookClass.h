#pragma once
// The "Class metrics" page of the view's metrics toolbook: one settings
// panel per metric group of the class level, whose check boxes select
// the group's metrics.

#include "plx_gui/CPLX_SettingsNotebook.h"

class CPLX_NotebookClass : public CPLX_SettingsNotebook {
  wxDECLARE_CLASS(CPLX_NotebookClass);
  wxDECLARE_EVENT_TABLE();

 public:
  CPLX_NotebookClass();

  // The class level's metric pages, in page order.
  static const std::vector<SettingsPage>& Pages();
};
