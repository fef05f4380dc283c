#pragma once
// Layout of the class level's "Contrast" page: contrast-weighted edge
// density, total edge contrast index and the distribution statistics of
// the edge contrast index.
// It holds no model state: its handlers only skip the event, and the panel
// that derives from it overrides them.

#include <wx/panel.h>

#include "plx_gui/forms/MetricPageParts.h"

class wxCheckBox;

class CPNL_ClassContrastBASE : public wxPanel {
  wxDECLARE_DYNAMIC_CLASS(CPNL_ClassContrastBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  CPNL_ClassContrastBASE();
  ~CPNL_ClassContrastBASE() override;

  // Always true; the page keeps its controls' command events to itself.
  bool Create(wxWindow* parent, wxWindowID id = 10310, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
  void Init();
  void CreateControls();

  virtual void OnSelectAll(wxCommandEvent& event);
  virtual void OnDeselectAll(wxCommandEvent& event);
  virtual void OnInvertSelection(wxCommandEvent& event);
  virtual void OnMetricToggled(wxCommandEvent& event);

  wxCheckBox* m_CheckCwed;
  wxCheckBox* m_CheckTeci;
  StatisticChecks m_CheckEcon;
};
