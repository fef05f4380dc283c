#pragma once
// Layout of the run dialog: a "Run properties" box summing up the run
// (analysis type, current file and the four levels), a progress text, a
// gauge, "Proceed" and "Cancel" side by side, and the timer that polls the
// run. The timer belongs to the dialog and is not started here.

#include <wx/dialog.h>
#include <wx/timer.h>

class wxButton;
class wxGauge;
class wxStaticText;

class CDLG_RunBASE : public wxDialog {
  wxDECLARE_DYNAMIC_CLASS(CDLG_RunBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  // Control ids of this form.
  static constexpr int ID_TRUNDLG = 10497;
  static constexpr int ID_GAUGE = 10498;
  static constexpr int ID_BTN_PROCEED = 10499;
  static constexpr int ID_TIMER = 44444;

  CDLG_RunBASE();
  CDLG_RunBASE(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
               long style);
  ~CDLG_RunBASE() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void Init();
  void CreateControls();

  virtual void OnBtnProceedClick(wxCommandEvent& event);
  virtual void OnCancelClick(wxCommandEvent& event);
  // Consumes the tick.
  virtual void OnTimer(wxTimerEvent& event);

  wxStaticText* m_AnalysisTypeText;
  wxStaticText* m_CurrentFileText;
  wxStaticText* m_CellLevelText;
  wxStaticText* m_PatchLevelText;
  wxStaticText* m_ClassLevelText;
  wxStaticText* m_LandscapeLevelText;
  wxStaticText* m_ProgressInformationText;
  wxGauge* m_Gauge;
  wxButton* m_BtnProceed;
  wxButton* m_Cancel;
  // Ticks arrive at the dialog's own event table under ID_TIMER.
  wxTimer m_Timer;
};
