#pragma once
// The one-value editor the settings panels open from their "..." buttons.
// It adds only the creation arguments: the value travels as text in
// m_value, which the caller fills before showing the dialog and reads after
// OK. Callers go through EditNumberInDialog (NumericEditor.h).

#include "plx_gui/forms/CDLG_ChangeValueBASE.h"

namespace plx {

class CDLG_ChangeValue : public CDLG_ChangeValueBASE {
 public:
  // Caption "Change value ", which callers replace with their own.
  explicit CDLG_ChangeValue(wxWindow* parent);
};

}  // namespace plx
