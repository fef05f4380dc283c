#pragma once
// A radio button that can be cleared. GTK cannot uncheck a radio button: a
// group always has one member checked, and GTK checks the first button of
// every new group. Several groups of the settings forms must show nothing
// checked (a strategy not chosen, a parameter holding none of the values its
// buttons stand for). Each such group ends with a hidden companion button of
// the same group: clearing a member checks the companion instead, so no
// visible member is checked. The rest of the code simply calls SetValue.
// (A button of style wxRB_SINGLE cannot be cleared either: under GTK 3 its
// SetValue(false) leaves it checked, as for a grouped one.)

#include <initializer_list>

#include <wx/radiobut.h>

class ClearableRadioButton : public wxRadioButton {
 public:
  ClearableRadioButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                       const wxSize& size, long style);

  // true checks this button; false leaves nothing of the group checked once
  // the group has its companion (before that, as GTK does, nothing happens).
  void SetValue(bool value) override;

  // Ends the group the members form, which must be the radio buttons created
  // last under their parent: creates the hidden companion right after them
  // and hands it to each. With nothingChecked the companion starts checked,
  // so the group shows no checked button; otherwise GTK's choice stands.
  // Returns the companion (owned by the members' parent).
  static wxRadioButton* EndGroup(std::initializer_list<ClearableRadioButton*> members, bool nothingChecked);

 private:
  wxRadioButton* companion_ = nullptr;
};
