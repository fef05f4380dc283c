#include "plx_gui/NumericEditor.h"

#include <cmath>

#include <wx/msgdlg.h>

#include "plx_gui/CDLG_ChangeValue.h"

namespace plx {

bool ParseTypedNumber(const wxString& text, double& value) {
  // The C locale's conversion: a decimal point whatever the user's locale,
  // the whole text converted and a range error refused.
  double parsed = 0.0;
  if (!text.ToCDouble(&parsed) || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

EditedNumber EditNumberInDialog(wxWindow* parent, const wxString& title, const wxString& shown,
                                const wxString& errorText) {
  CDLG_ChangeValue dialog(parent);
  if (!title.empty()) dialog.SetTitle(title);
  dialog.m_value = shown;
  EditedNumber edit;
  if (dialog.ShowModal() != wxID_OK) return edit;
  if (dialog.m_value == shown) {
    edit.outcome = NumberEdit::Unchanged;
    return edit;
  }
  if (!ParseTypedNumber(dialog.m_value, edit.value)) {
    wxMessageBox(errorText, "Message", wxOK | wxCENTRE, nullptr);
    edit.outcome = NumberEdit::Refused;
    return edit;
  }
  edit.outcome = NumberEdit::Entered;
  return edit;
}

}  // namespace plx
