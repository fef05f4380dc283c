#include "plx_gui/GridVis_SelectSetricSurfaceFileDLG.h"

#include <wx/button.h>
#include <wx/filepicker.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

GridVis_SelectSetricSurfaceFileDLG::GridVis_SelectSetricSurfaceFileDLG(wxWindow* parent, const wxString& title,
                                                                       const wxString& wildcard,
                                                                       const wxString& defaultFile)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
               "dialog") {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(this, wxID_ANY, "Please select a file:", wxDefaultPosition, wxDefaultSize, 0,
                              "staticText"),
             0, wxEXPAND | wxALL, 5);
  picker_ = new wxFilePickerCtrl(this, wxID_ANY, wxEmptyString, "Select a file", wildcard, wxDefaultPosition,
                                 wxDefaultSize, wxFLP_SAVE | wxFLP_USE_TEXTCTRL, wxDefaultValidator, "filepicker");
  picker_->SetPath(defaultFile);
  sizer->Add(picker_, 0, wxEXPAND | wxALL, 5);
  auto* buttons = new wxStdDialogButtonSizer();
  buttons->AddButton(new wxButton(this, wxID_OK, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, "button"));
  buttons->AddButton(new wxButton(this, wxID_CANCEL, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, "button"));
  buttons->Realize();
  sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
  SetSizerAndFit(sizer);
  SetSize(400, GetSize().y);
  SetMinSize(wxSize(400, -1));
  CentreOnParent(wxBOTH);
}

GridVis_SelectSetricSurfaceFileDLG::~GridVis_SelectSetricSurfaceFileDLG() = default;

wxString GridVis_SelectSetricSurfaceFileDLG::GetPath() const { return picker_->GetPath(); }
