#pragma once
// Layout of the landscape level's "Area - Edge" page: total area, largest patch index, total edge and edge density, the
// row that shows (and whose "..." button changes) how much of the background / boundary interface counts as edge, and
// the distribution statistics of patch area and radius of gyration, with a note on the latter. It holds no model state:
// its handlers only skip the event, and the panel that derives from it overrides them.

#include <wx/panel.h>

#include "plx_gui/forms/MetricPageParts.h"

class wxButton;
class wxCheckBox;
class wxStaticText;

class CPNL_LandscapeAreaEdgeBASE : public wxPanel {
  wxDECLARE_DYNAMIC_CLASS(CPNL_LandscapeAreaEdgeBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  CPNL_LandscapeAreaEdgeBASE();
  ~CPNL_LandscapeAreaEdgeBASE() override;

  // Always true; the page keeps its controls' command events to itself.
  bool Create(wxWindow* parent, wxWindowID id = 10031, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
  void Init();
  void CreateControls();

  virtual void OnSelectAll(wxCommandEvent& event);
  virtual void OnDeselectAll(wxCommandEvent& event);
  virtual void OnInvertSelection(wxCommandEvent& event);
  virtual void OnMetricToggled(wxCommandEvent& event);
  virtual void OnChangeBackgroundEdge(wxCommandEvent& event);

  wxCheckBox* m_TotalArea;
  wxCheckBox* m_CheckLpi;
  wxCheckBox* m_CheckEdge;
  wxCheckBox* m_CheckEd;
  wxStaticText* m_BackgroundEdgeLabel;
  wxButton* m_BtnBkBgEdgeChange;
  StatisticChecks m_CheckPa;
  StatisticChecks m_CheckGyrate;
};
