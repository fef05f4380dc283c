#pragma once
// Layout of the one-value editor: a "New value:" box with one text field,
// bound to m_value by a numeric text validator, and OK / Cancel. The library's
// dialog data transfer moves the text: m_value into the field when the
// dialog is shown, the field back into m_value when OK passes validation.

#include <wx/dialog.h>
#include <wx/string.h>

class wxTextCtrl;

class CDLG_ChangeValueBASE : public wxDialog {
  wxDECLARE_DYNAMIC_CLASS(CDLG_ChangeValueBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  static constexpr int ID_TEXTCTRL5 = 10254;

  CDLG_ChangeValueBASE();
  CDLG_ChangeValueBASE(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style);
  ~CDLG_ChangeValueBASE() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void Init();
  void CreateControls();

  wxTextCtrl* m_Textctrl5;
  // The edited text: what the field shows when the dialog opens and, after
  // OK, what the user left in it. Cancel leaves it as it was.
  wxString m_value;
};
