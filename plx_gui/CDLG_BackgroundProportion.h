#pragma once
// Edits how much of the landscape's interface with the background or the
// boundary counts as edge, as a whole percentage: 0 none, 100 all, anything
// between that share. The ends are those of the setting's declared rule
// (clBGND_PART_EDGE_VAL, model/SettingDeclaration), which the consistency
// check and the run judge as well. The caller sets the value, shows the
// dialog and reads it back after OK; the dialog never touches the model.

#include "plx_gui/forms/CDLG_BackgroundProportionBASE.h"

namespace plx {

class CDLG_BackgroundProportion : public CDLG_BackgroundProportionBASE {
 public:
  explicit CDLG_BackgroundProportion(wxWindow* parent);

  // Selects "none" for 0, "all" for 100 and the percentage otherwise, shows
  // the value in the spin control and enables it only for the percentage.
  void SetProportion(int value);
  // 0 to 100: the spin control's value (held to the rule's range) when the
  // percentage is selected, otherwise 100 for "all" and 0 for "none".
  int GetProportion() const;

  void OnRadBgndEdgeSelected(wxCommandEvent& event) override;

 private:
  void EnableSpin();
  // The whole percentages the rule keeps.
  static int Lowest();
  static int Highest();
};

}  // namespace plx
