#pragma once
// Editing one number through the change-value dialog, the way every "..."
// editor of the settings panels does it.
//
// The dialog shows the value as text, rounded for display ("%.2f" mostly).
// OK on that text untouched means the user changed nothing: the caller keeps
// the stored value exactly, rather than writing back the rounded text (which
// would turn a stored 100.004 into 100.0 and mark the document modified).

#include <cstdint>

#include <wx/string.h>

class wxWindow;

namespace plx {

enum class NumberEdit {
  Cancelled,  // Cancel or the close box
  Unchanged,  // OK on the text as it was shown
  Refused,    // OK on a text that is no number, or on a number the setting's
              // declared rule refuses; the error box was shown
  Entered,    // OK on another text that is a number
};

struct EditedNumber {
  NumberEdit outcome = NumberEdit::Cancelled;
  double value = 0.0;  // only for Entered
};

// Reads a typed number as the C library does in its own locale (a "." as
// decimal separator, leading blanks allowed), requiring the whole text to be
// the number and the number to be finite and within the range of a double.
// False otherwise: an empty text, a lone "-", a decimal comma, 1e999.
bool ParseTypedNumber(const wxString& text, double& value);

// Reads a typed whole number in base 10: leading blanks and a sign allowed,
// nothing after the digits, within the range of a 32-bit int. False
// otherwise: an empty text, "1.5", "15a", 2147483648.
bool ParseTypedInteger(const wxString& text, double& value);

// The message box of a refused entry: errorText, captioned "Message", no
// parent, centred.
void ShowEntryError(const wxString& errorText);

// Shows the change-value dialog over parent with the text shown, under
// title (an empty title keeps the dialog's own "Change value "). A text
// that parse refuses shows errorText with ShowEntryError, and the dialog is
// not shown again. So does a number that the declared rule of the setting
// `settingId` refuses (model/SettingDeclaration, EntryRefusal), with the
// rule's line under errorText saying why; 0 judges no rule.
EditedNumber EditNumberInDialog(wxWindow* parent, const wxString& title, const wxString& shown,
                                const wxString& errorText, bool (*parse)(const wxString&, double&) = ParseTypedNumber,
                                std::int32_t settingId = 0);

}  // namespace plx
