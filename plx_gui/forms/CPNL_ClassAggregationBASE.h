#pragma once
// Layout of the class level's "Aggregation" page: the "Isolation" box with
// the distribution statistics of nearest neighbour distance, proximity and
// similarity (the search radius they need beside them) and the connectance
// index with its threshold distance; under it the "Subdivision" and
// "Aggregation" boxes. The connectance and interspersion check boxes share
// the id 10000; the event table has an entry for each, and a click on
// either reaches the toggle handler once. It holds no model state: its
// handlers only skip the event, and the panel that derives from it
// overrides them.

#include <wx/panel.h>

#include "plx_gui/forms/MetricPageParts.h"

class wxButton;
class wxCheckBox;
class wxStaticText;

class CPNL_ClassAggregationBASE : public wxPanel {
  wxDECLARE_DYNAMIC_CLASS(CPNL_ClassAggregationBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  CPNL_ClassAggregationBASE();
  ~CPNL_ClassAggregationBASE() override;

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

  StatisticChecks m_CheckNne;  // the nearest neighbour distance row
  StatisticChecks m_CheckProx;
  wxStaticText* m_LblSearchRadius;
  wxButton* m_BtnSearchRadiusChange;
  StatisticChecks m_CheckSimi;
  wxCheckBox* m_CheckConnect;
  wxStaticText* m_ThresholdLabel;
  wxButton* m_BtnThresholdChange;
  wxCheckBox* m_CheckNp;
  wxCheckBox* m_CheckPd;
  wxCheckBox* m_CheckDivision;
  wxCheckBox* m_CheckSplit;
  wxCheckBox* m_CheckMesh;
  wxCheckBox* m_ChkIji;
  wxCheckBox* m_CheckPladj;
  wxCheckBox* m_CheckAi;
  wxCheckBox* m_CheckClumpy;
  wxCheckBox* m_CheckLsi;
  wxCheckBox* m_CheckNlsi;
  wxCheckBox* m_CheckCohesion;
};
