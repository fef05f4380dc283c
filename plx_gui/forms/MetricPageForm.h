#pragma once
// What every metric page form but the cell page is: a panel whose selection
// buttons and check boxes reach the four handlers below. The forms hold no
// model state, so each handler only skips the event; the panel that derives
// from a form overrides them. The forms' event tables name these handlers.

#include <wx/panel.h>

class MetricPageForm : public wxPanel {
  wxDECLARE_ABSTRACT_CLASS(MetricPageForm);

 public:
  virtual void OnSelectAll(wxCommandEvent& event);
  virtual void OnDeselectAll(wxCommandEvent& event);
  virtual void OnInvertSelection(wxCommandEvent& event);
  virtual void OnMetricToggled(wxCommandEvent& event);
};
