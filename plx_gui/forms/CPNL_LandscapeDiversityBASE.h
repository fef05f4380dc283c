#pragma once
// Layout of the landscape level's "Diversity" page: patch richness, its
// density and the relative patch richness with the row that shows (and
// whose "..." button changes) the maximum number of classes it is relative
// to; beside them the Shannon and Simpson diversity and evenness indices.
// It holds no model state: its handlers only skip the event, and the panel
// that derives from it overrides them.

#include "plx_gui/forms/MetricPageForm.h"

class wxButton;
class wxCheckBox;
class wxStaticText;

class CPNL_LandscapeDiversityBASE : public MetricPageForm {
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

  // Always true; the page keeps its controls' command events to itself.
  bool Create(wxWindow* parent, wxWindowID id = 10103, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
  void CreateControls();

  virtual void OnChangeMaxClassNumber(wxCommandEvent& event);

  wxCheckBox* m_CheckPrich = nullptr;
  wxCheckBox* m_CheckPrd = nullptr;
  wxCheckBox* m_CheckRpr = nullptr;
  wxStaticText* m_StaticNclasses = nullptr;
  wxButton* m_BtnMaxClassNumberChange = nullptr;
  wxCheckBox* m_CheckShandiv = nullptr;
  wxCheckBox* m_CheckSimpdiv = nullptr;
  wxCheckBox* m_CheckMsimpdiv = nullptr;
  wxCheckBox* m_CheckShanev = nullptr;
  wxCheckBox* m_CheckSimpev = nullptr;
  wxCheckBox* m_CheckMsimpev = nullptr;
};
