#include "plx_gui/GridVis_SelectSetricSurfaceFileDLG.h"

#include <wx/button.h>
#include <wx/filepicker.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "plx_gui/forms/FormParts.h"

namespace {
constexpr int kWidth = 400;
}  // namespace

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
  auto* ok = new wxButton(this, wxID_OK, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                          "button");
  // Enter in the name field confirms the dialog, as in any file dialog.
  ok->SetDefault();
  buttons->AddButton(ok);
  buttons->AddButton(new wxButton(this, wxID_CANCEL, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, "button"));
  buttons->Realize();
  sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
  // 400 pixels wide, or as wide as the title needs, and as high as the
  // controls: set as the sizer's least size before the dialog takes its own,
  // so that the window manager's frame, whenever its size becomes known,
  // is added around the controls rather than taken from them.
  sizer->SetMinSize(wxSize(std::max(kWidth, TitleBarWidth(this, title)), -1));
  SetSizer(sizer);
  sizer->SetSizeHints(this);
  CentreOnParent(wxBOTH);
}

GridVis_SelectSetricSurfaceFileDLG::~GridVis_SelectSetricSurfaceFileDLG() = default;

wxString GridVis_SelectSetricSurfaceFileDLG::GetPath() const { return picker_->GetPath(); }

bool GridVis_SelectSetricSurfaceFileDLG::TransferDataFromWindow() {
  if (!wxDialog::TransferDataFromWindow()) return false;
  const wxString problem = check_ ? check_(GetPath()) : wxString();
  if (problem.empty()) return true;
  // Said over the dialog, which the user sees, rather than in a log behind
  // the visualiser; the dialog stays open with the typed name to mend.
  wxMessageBox(problem, "Error", wxOK | wxCENTRE | wxICON_ERROR, this);
  return false;
}
