#pragma once
// Layout of the landscape level's "Aggregation" page: the "Distribution
// Statistics" box with proximity, similarity (the search radius they need
// beside them) and nearest neighbour distance, and the connectance index
// with its threshold distance; under it the "Subdivision" and "Contagion /
// Interspersion" boxes. The connectance and interspersion check boxes share
// the id 10000; the event table has an entry for each, and a click on
// either reaches the toggle handler once. It holds no model state: its
// handlers only skip the event, and the panel that derives from it
// overrides them.

#include <wx/panel.h>

#include "plx_gui/forms/MetricPageParts.h"

class wxButton;
class wxCheckBox;
class wxStaticText;

class CPNL_LandscapeAggregationBASE : public wxPanel {
  wxDECLARE_DYNAMIC_CLASS(CPNL_LandscapeAggregationBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  CPNL_LandscapeAggregationBASE();
  ~CPNL_LandscapeAggregationBASE() override;

  // Always true; the page keeps its controls' command events to itself.
  bool Create(wxWindow* parent, wxWindowID id = 10257, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
  void Init();
  void CreateControls();

  virtual void OnSelectAll(wxCommandEvent& event);
  virtual void OnDeselectAll(wxCommandEvent& event);
  virtual void OnInvertSelection(wxCommandEvent& event);
  virtual void OnMetricToggled(wxCommandEvent& event);
  virtual void OnChangeSearchRadius(wxCommandEvent& event);
  virtual void OnChangeThresholdDistance(wxCommandEvent& event);

  StatisticChecks m_CheckProx;
  StatisticChecks m_CheckSimi;
  wxStaticText* m_LblSearchRadius;
  wxButton* m_BtnSearchRadiusChange;
  StatisticChecks m_CheckNne;  // the nearest neighbour distance row
  wxCheckBox* m_CheckConnect;
  wxStaticText* m_ThresholdLabel;
  wxButton* m_BtnThresholdChange;
  wxCheckBox* m_CheckNp;
  wxCheckBox* m_CheckPd;
  wxCheckBox* m_CheckDivision;
  wxCheckBox* m_CheckSplit;
  wxCheckBox* m_CheckMesh;
  wxCheckBox* m_CheckContag;
  wxCheckBox* m_ChkIji;
  wxCheckBox* m_CheckPladj;
  wxCheckBox* m_CheckAi;
  wxCheckBox* m_CheckLsi;
  wxCheckBox* m_CheckCohesion;
};
