/*
 * Parses typed numbers and runs the change-value dialog once, reporting how it ended. The entry
 * passes three checks in order: whether the text changed, whether it parses, and whether the
 * setting's rule accepts the number.
 */
#include "plx_gui/NumericEditor.h"

#include <wx/msgdlg.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "model/SettingDeclaration.h"
#include "plx_gui/CDLG_ChangeValue.h"

namespace plx {

bool ParseTypedNumber(const wxString& text, double& value) {
  // The C locale's conversion: a decimal point whatever the user's locale,
  // the whole text converted and a range error refused.
  double parsed = 0.0;
  // The conversion can accept "inf" and "nan", which the finite check then refuses; value is left
  // untouched.
  if (!text.ToCDouble(&parsed) || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool ParseTypedInteger(const wxString& text, double& value) {
  long parsed = 0;
  if (!text.ToLong(&parsed, 10)) return false;
  // Where long has 64 bits, 2147483648 converts and is stopped only here.
  if (parsed < std::numeric_limits<std::int32_t>::min() || parsed > std::numeric_limits<std::int32_t>::max())
    return false;
  value = static_cast<double>(parsed);
  return true;
}

void ShowEntryError(const wxString& errorText) { wxMessageBox(errorText, "Message", wxOK | wxCENTRE, nullptr); }

EditedNumber EditNumberInDialog(wxWindow* parent, const wxString& title, const wxString& shown,
                                const wxString& errorText, bool (*parse)(const wxString&, double&),
                                std::int32_t settingId) {
  CDLG_ChangeValue dialog(parent, title);
  dialog.m_value = shown;
  EditedNumber edit;
  if (dialog.ShowModal() != wxID_OK) return edit;
  // Compared before parsing, so an untouched empty text comes back as Unchanged with no error
  // shown; callers that need a number must check for that.
  if (dialog.m_value == shown) {
    edit.outcome = NumberEdit::Unchanged;
    return edit;
  }
  if (!parse(dialog.m_value, edit.value)) {
    ShowEntryError(errorText);
    edit.outcome = NumberEdit::Refused;
    return edit;
  }
  const std::wstring why = EntryRefusal(settingId, edit.value);
  if (!why.empty()) {
    ShowEntryError(errorText + "\n\n" + why);
    // The value already holds the refused number here, so callers must look at the outcome first.
    edit.outcome = NumberEdit::Refused;
    return edit;
  }
  edit.outcome = NumberEdit::Entered;
  return edit;
}

}  // namespace plx
