#include "plx_gui/forms/FormParts.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

wxStdDialogButtonSizer* CreateOkCancelButtons(wxWindow* dialog, wxButton** ok, wxButton** cancel) {
  auto* buttons = new wxStdDialogButtonSizer;
  auto* okButton = new wxButton(dialog, wxID_OK, wxGetTranslation("&OK"), wxDefaultPosition, wxDefaultSize, 0);
  okButton->SetName("wxID_OK");
  buttons->AddButton(okButton);
  auto* cancelButton =
      new wxButton(dialog, wxID_CANCEL, wxGetTranslation("&Cancel"), wxDefaultPosition, wxDefaultSize, 0);
  cancelButton->SetName("wxID_CANCEL");
  buttons->AddButton(cancelButton);
  buttons->Realize();
  if (ok != nullptr) *ok = okButton;
  if (cancel != nullptr) *cancel = cancelButton;
  return buttons;
}

int FlagsFor(const wxSizer& sizer, int flags) {
  const auto* box = dynamic_cast<const wxBoxSizer*>(&sizer);
  if (box == nullptr) return flags;
  constexpr int kHorizontal = wxALIGN_RIGHT | wxALIGN_CENTER_HORIZONTAL;
  constexpr int kVertical = wxALIGN_BOTTOM | wxALIGN_CENTER_VERTICAL;
  if (flags & wxEXPAND) return flags & ~(kHorizontal | kVertical);
  return flags & ~(box->GetOrientation() == wxHORIZONTAL ? kHorizontal : kVertical);
}

void StartAtBestSize(wxWindow* panel, const wxSize& requested) {
  if (requested == wxDefaultSize) panel->SetSize(panel->GetBestSize());
}

bool CreateDialogForm(wxDialog* dialog, wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                      const wxSize& size, long style, const char* name, const std::function<void()>& createControls) {
  dialog->SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  dialog->Create(parent, id, caption, pos, size, style, "dialog");
  createControls();
  dialog->SetName(name);
  if (dialog->GetSizer()) dialog->GetSizer()->SetSizeHints(dialog);
  dialog->Centre(wxBOTH);
  return true;
}

wxBoxSizer* CreateScrolledPage(wxPanel* panel, wxWindowID id, const char* name, wxScrolledWindow** scrolled) {
  auto* panelSizer = new wxBoxSizer(wxHORIZONTAL);
  panel->SetSizer(panelSizer);
  *scrolled = Named(
      new wxScrolledWindow(panel, id, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxBORDER_NONE), name);
  Place(panelSizer, *scrolled, 1, wxALL | wxEXPAND);
  (*scrolled)->SetScrollbars(1, 1, 0, 0);
  auto* page = new wxBoxSizer(wxVERTICAL);
  (*scrolled)->SetSizer(page);
  return page;
}
