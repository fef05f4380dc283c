#pragma once
// Layout of the class level's "Shape" page: the perimeter-area fractal
// dimension and the distribution statistics of the perimeter-area ratio,
// shape index, fractal dimension, related circumscribing circle and
// contiguity.
// It holds no model state: its handlers only skip the event, and the panel
// that derives from it overrides them.

#include <wx/panel.h>

#include "plx_gui/forms/MetricPageParts.h"

class wxCheckBox;

class CPNL_ClassShapeBASE : public wxPanel {
  wxDECLARE_DYNAMIC_CLASS(CPNL_ClassShapeBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  CPNL_ClassShapeBASE();
  ~CPNL_ClassShapeBASE() override;

  // Always true; the page keeps its controls' command events to itself.
  bool Create(wxWindow* parent, wxWindowID id = 10095, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
  void Init();
  void CreateControls();

  virtual void OnSelectAll(wxCommandEvent& event);
  virtual void OnDeselectAll(wxCommandEvent& event);
  virtual void OnInvertSelection(wxCommandEvent& event);
  virtual void OnMetricToggled(wxCommandEvent& event);

  wxCheckBox* m_CheckPafrac;
  StatisticChecks m_CheckPara;
  StatisticChecks m_CheckShape;
  StatisticChecks m_CheckFrac;
  StatisticChecks m_CheckCircle;
  StatisticChecks m_CheckContig;
};
