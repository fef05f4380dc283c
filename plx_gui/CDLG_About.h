#pragma once
// The About box: the version banner and copyright line of the version object.

#include "plx_gui/forms/CDLG_AboutBASE.h"

namespace plx {

class CDLG_About : public CDLG_AboutBASE {
 public:
  explicit CDLG_About(wxWindow* parent);

  void OnInitDialog(wxInitDialogEvent& event) override;
};

}  // namespace plx
