/*
 * Keeps the caller's text apart from the broken lines on display.
 */
#include "plx_gui/forms/WrappedLabel.h"

WrappedLabel::WrappedLabel(wxWindow* parent, wxWindowID id, const wxString& label, int width)
    : wxStaticText(parent, id, wxEmptyString), width_(width) {
  SetLabel(label);
}

void WrappedLabel::SetLabel(const wxString& label) {
  // Wrap sets the lines it made through SetLabel.
  if (wrapping_) {
    wxStaticText::SetLabel(label);
    return;
  }
  text_ = label;
  wxStaticText::SetLabel(label);
  // Without the flag, Wrap's call back into SetLabel would overwrite text_ and wrap again.
  wrapping_ = true;
  Wrap(width_);
  wrapping_ = false;
}
