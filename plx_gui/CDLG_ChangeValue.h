#pragma once
// The one-value editor the settings panels open from their "..." buttons.
// It adds only the creation arguments: the value travels as text in
// m_value, which the caller fills before showing the dialog and reads after
// OK. Callers go through EditNumberInDialog (NumericEditor.h).

#include "plx_gui/forms/CDLG_ChangeValueBASE.h"

namespace plx {

class CDLG_ChangeValue : public CDLG_ChangeValueBASE {
 public:
  // Captioned "Change value " unless the caller gives its own; the dialog is
  // made wide enough for the whole caption.
  explicit CDLG_ChangeValue(wxWindow* parent, const wxString& caption = wxString());
};

}  // namespace plx
