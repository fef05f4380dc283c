#pragma once
// Layout of the About box: product name, web link, version line, rule and
// copyright line. The behaviour class fills the two text lines.

#include <wx/dialog.h>

class wxStaticText;

class CDLG_AboutBASE : public wxDialog {
  wxDECLARE_DYNAMIC_CLASS(CDLG_AboutBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  // Control ids of this form.
  static constexpr int ID_CDLG_ABOUTBASE = 10330;
  static constexpr int ID_HYPERLINKCTRL = 10331;
  static constexpr int ID_COPYRIGHT = 10554;
  static constexpr int ID_VERSION = 10555;

  CDLG_AboutBASE();
  CDLG_AboutBASE(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                 const wxSize& size, long style);
  ~CDLG_AboutBASE() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
              const wxSize& size, long style);
  void Init();
  void CreateControls();

  virtual void OnInitDialog(wxInitDialogEvent& event);

  wxStaticText* m_Version;
  wxStaticText* m_Copyright;
};
