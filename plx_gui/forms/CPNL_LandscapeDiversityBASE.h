#pragma once
// Layout of the landscape level's "Diversity" page: patch richness, its
// density and the relative patch richness with the row that shows (and
// whose "..." button changes) the maximum number of classes it is relative
// to; beside them the Shannon and Simpson diversity and evenness indices.
// It holds no model state: its handlers only skip the event, and the panel
// that derives from it overrides them.

#include <wx/panel.h>

class wxButton;
class wxCheckBox;
class wxStaticText;

class CPNL_LandscapeDiversityBASE : public wxPanel {
  wxDECLARE_DYNAMIC_CLASS(CPNL_LandscapeDiversityBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  static constexpr wxWindowID IDC_CHECK_PRICH = 10177;
  static constexpr wxWindowID IDC_CHECK_PRD = 10178;
  static constexpr wxWindowID IDC_CHECK_RPR = 10199;
  static constexpr wxWindowID IDC_STATIC_NCLASSES = 10228;
  static constexpr wxWindowID IDC_CHECK_SHANDIV = 10229;
  static constexpr wxWindowID IDC_CHECK_SIMPDIV = 10230;
  static constexpr wxWindowID IDC_CHECK_MSIMPDIV = 10240;
  static constexpr wxWindowID ID_BTN_MAX_CLASS_NUMBER_CHANGE = 10255;
  static constexpr wxWindowID IDC_CHECK_SHANEV = 10262;
  static constexpr wxWindowID IDC_CHECK_SIMPEV = 10263;
  static constexpr wxWindowID IDC_CHECK_MSIMPEV = 10302;
  static constexpr wxWindowID ID_SCROLLEDWINDOW16 = 10488;

  CPNL_LandscapeDiversityBASE();
  ~CPNL_LandscapeDiversityBASE() override;

  // Always true; the page keeps its controls' command events to itself.
  bool Create(wxWindow* parent, wxWindowID id = 10103, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
  void Init();
  void CreateControls();

  virtual void OnSelectAll(wxCommandEvent& event);
  virtual void OnDeselectAll(wxCommandEvent& event);
  virtual void OnInvertSelection(wxCommandEvent& event);
  virtual void OnMetricToggled(wxCommandEvent& event);
  virtual void OnChangeMaxClassNumber(wxCommandEvent& event);

  wxCheckBox* m_CheckPrich;
  wxCheckBox* m_CheckPrd;
  wxCheckBox* m_CheckRpr;
  wxStaticText* m_StaticNclasses;
  wxButton* m_BtnMaxClassNumberChange;
  wxCheckBox* m_CheckShandiv;
  wxCheckBox* m_CheckSimpdiv;
  wxCheckBox* m_CheckMsimpdiv;
  wxCheckBox* m_CheckShanev;
  wxCheckBox* m_CheckSimpev;
  wxCheckBox* m_CheckMsimpev;
};
