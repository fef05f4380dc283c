#pragma once
// Layout of the landscape level's "Core area" page: total core area, core
// area percentage of landscape (built, bound and never shown: the box
// holds three visible check boxes), number and density of disjunct core
// areas, and the distribution statistics of core area, disjunct core area
// and core area index, with a note on the last.
// It holds no model state: its handlers only skip the event, and the panel
// that derives from it overrides them.

#include <wx/panel.h>

#include "plx_gui/forms/MetricPageParts.h"

class wxCheckBox;

class CPNL_LandscapeCoreAreaBASE : public wxPanel {
  wxDECLARE_DYNAMIC_CLASS(CPNL_LandscapeCoreAreaBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  CPNL_LandscapeCoreAreaBASE();
  ~CPNL_LandscapeCoreAreaBASE() override;

  // Always true; the page keeps its controls' command events to itself.
  bool Create(wxWindow* parent, wxWindowID id = 10193, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
  void Init();
  void CreateControls();

  virtual void OnSelectAll(wxCommandEvent& event);
  virtual void OnDeselectAll(wxCommandEvent& event);
  virtual void OnInvertSelection(wxCommandEvent& event);
  virtual void OnMetricToggled(wxCommandEvent& event);

  wxCheckBox* m_CheckTca;
  wxCheckBox* m_CheckCpland;
  wxCheckBox* m_CheckNdca;
  wxCheckBox* m_CheckDcad;
  StatisticChecks m_CheckCore;
  StatisticChecks m_CheckDcore;
  StatisticChecks m_CheckCai;
};
