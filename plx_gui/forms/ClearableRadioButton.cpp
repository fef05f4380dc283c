#include "plx_gui/forms/ClearableRadioButton.h"

ClearableRadioButton::ClearableRadioButton(wxWindow* parent, wxWindowID id, const wxString& label,
                                           const wxPoint& pos, const wxSize& size, long style)
    : wxRadioButton(parent, id, label, pos, size, style) {}

void ClearableRadioButton::SetValue(bool value) {
  if (value || companion_ == nullptr) {
    wxRadioButton::SetValue(value);
    return;
  }
  // Checking the companion unchecks whichever member was checked; neither
  // change sends an event.
  if (GetValue()) companion_->SetValue(true);
}

wxRadioButton* ClearableRadioButton::EndGroup(std::initializer_list<ClearableRadioButton*> members,
                                              bool nothingChecked) {
  if (members.size() == 0) return nullptr;
  wxWindow* parent = (*members.begin())->GetParent();
  // Created without wxRB_GROUP right after the members, so GTK puts it into
  // their group. Hidden, it takes no room, no focus and no click.
  auto* companion = new wxRadioButton(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                      wxDefaultValidator, "radio_group_blank");
  companion->Hide();
  companion->Disable();
  for (ClearableRadioButton* member : members) member->companion_ = companion;
  if (nothingChecked) companion->SetValue(true);
  return companion;
}
