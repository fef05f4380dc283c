#pragma once
// Small modal dialog choosing the two colours of the ramp.

#include <wx/clrpicker.h>
#include <wx/dialog.h>

class ColorRampDialog : public wxDialog {
 public:
  ColorRampDialog(wxWindow* parent, const wxColour& low, const wxColour& high);

  wxColour GetLowColour() const { return m_lowPicker->GetColour(); }
  wxColour GetHighColour() const { return m_highPicker->GetColour(); }

 private:
  wxColourPickerCtrl* m_lowPicker = nullptr;
  wxColourPickerCtrl* m_highPicker = nullptr;
};
