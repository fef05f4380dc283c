/*
 * Lays out two labelled colour pickers above a row of OK and Cancel buttons. The colours live in
 * the pickers alone: the constructor's arguments are their starting values, and the getters read
 * them back, so a caller must ask before the dialog is destroyed, and only after OK if Cancel is
 * to discard the choice.
 */
#include "plx_vis/ColorRampDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

ColorRampDialog::ColorRampDialog(wxWindow* parent, const wxColour& low, const wxColour& high)
    : wxDialog(parent, wxID_ANY, wxT("Set Color Ramp"), wxDefaultPosition, wxSize(300, 150)) {
  auto* top = new wxBoxSizer(wxVERTICAL);

  auto* lowRow = new wxBoxSizer(wxHORIZONTAL);
  lowRow->Add(new wxStaticText(this, wxID_ANY, wxT("Low color:")), 0,
              wxALL | wxALIGN_CENTER_VERTICAL, 5);
  // The dialog, as parent, deletes the picker; the member is only a way to reach it.
  m_lowPicker = new wxColourPickerCtrl(this, wxID_ANY, low, wxDefaultPosition, wxDefaultSize,
                                       wxCLRP_DEFAULT_STYLE, wxDefaultValidator,
                                       wxT("low_colour_picker"));
  lowRow->Add(m_lowPicker, 1, wxALL, 5);
  top->Add(lowRow, 0, wxEXPAND);

  auto* highRow = new wxBoxSizer(wxHORIZONTAL);
  highRow->Add(new wxStaticText(this, wxID_ANY, wxT("High color:")), 0,
               wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_highPicker = new wxColourPickerCtrl(this, wxID_ANY, high, wxDefaultPosition, wxDefaultSize,
                                        wxCLRP_DEFAULT_STYLE, wxDefaultValidator,
                                        wxT("high_colour_picker"));
  highRow->Add(m_highPicker, 1, wxALL, 5);
  top->Add(highRow, 0, wxEXPAND);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  // The standard ids let wxDialog close itself and return the pressed id from ShowModal, so no
  // handler is bound here.
  buttons->Add(new wxButton(this, wxID_OK, wxT("OK")), 0, wxALL, 5);
  buttons->Add(new wxButton(this, wxID_CANCEL, wxT("Cancel")), 0, wxALL, 5);
  top->Add(buttons, 0, wxALIGN_CENTER);

  // The dialog keeps its fixed size; the sizer only places the rows.
  SetSizer(top);
}
