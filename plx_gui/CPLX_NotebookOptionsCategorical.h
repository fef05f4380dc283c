#pragma once
// The options notebook on the left of the main frame: the "Input layers"
// and "Analysis parameters" pages. Whenever the user switches between them,
// both reload from the model, so a value changed elsewhere since the last
// reload is shown on arrival.

#include "plx_gui/CPLX_SettingsNotebook.h"

class wxBookCtrlEvent;

class CPLX_NotebookOptionsCategorical : public CPLX_SettingsNotebook {
  wxDECLARE_CLASS(CPLX_NotebookOptionsCategorical);
  wxDECLARE_EVENT_TABLE();

 public:
  CPLX_NotebookOptionsCategorical();

  static const std::vector<SettingsPage>& Pages();

  // Reloads both pages; never vetoes the change and passes the event no further.
  void OnPageChanging(wxBookCtrlEvent& event);
};
