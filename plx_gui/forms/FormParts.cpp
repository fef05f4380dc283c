/*
 * Creates the controls, button rows, dialogs and scrolled pages that the layout classes have in
 * common. FormControls makes single controls under one parent, with labels going through
 * Translated, and leaves it to the caller to put them into a sizer. The free functions work on
 * whole forms: CreateDialogForm creates the dialog, runs the caller's callback to fill it and then
 * sizes it with TitleBarWidth, while CreateScrolledPage returns the sizer that the caller fills.
 * FlagsFor stands behind the Place helpers and drops the flags a box sizer would assert on.
 */
#include "plx_gui/forms/FormParts.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/control.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "plx_gui/forms/ClearableRadioButton.h"
#include "plx_gui/forms/ScrolledPage.h"

namespace {

// A label through the translation lookup; the empty label stays empty (a
// catalogue maps the empty text to its header). A "&" in a label is shown
// as itself, not taken as the mark of a keyboard mnemonic and dropped.
wxString Translated(const char* label) {
  // The lookup comes first, so catalogues hold the plain label; escaping then turns "A & B" into
  // "A && B", which is displayed as "A & B".
  return *label == '\0' ? wxString() : wxControl::EscapeMnemonics(wxGetTranslation(label));
}

}  // namespace

// Radio buttons are grouped by creation order: wxRB_GROUP in style starts a group, and the buttons
// created next under the same parent join it.
ClearableRadioButton* FormControls::Radio(wxWindowID id, const char* name, const char* label, long style,
                                          const wxSize& size) const {
  return Named(new ClearableRadioButton(parent, id, Translated(label), wxDefaultPosition, size, style), name);
}

wxCheckBox* FormControls::Check(wxWindowID id, const std::string& name, const char* label) const {
  auto* check = new wxCheckBox(parent, id, Translated(label), wxDefaultPosition, wxDefaultSize, 0);
  check->SetValue(false);
  return Named(check, name.c_str());
}

wxButton* FormControls::Dots(wxWindowID id, const char* name) const {
  return Named(new wxButton(parent, id, wxGetTranslation("..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT),
               name);
}

wxStaticText* FormControls::Text(wxWindowID id, const std::string& name, const char* label, long style) const {
  return Named(new wxStaticText(parent, id, Translated(label), wxDefaultPosition, wxDefaultSize, style),
               name.c_str());
}

// All captions share one id and name, so a single caption can be reached only through the returned
// pointer.
wxStaticText* FormControls::Caption(const char* label) const { return Text(wxID_STATIC, "wxID_STATIC", label); }

wxStaticLine* FormControls::Line() const {
  return Named(new wxStaticLine(parent, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL),
               "wxID_STATIC");
}

wxTextCtrl* FormControls::Field(wxWindowID id, const char* name, long style) const {
  return Named(new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, style), name);
}

// Call it before creating the controls that go inside, as they are siblings of the box under the
// same parent.
wxStaticBoxSizer* FormControls::Box(wxWindowID id, const char* label, int orient) const {
  return new wxStaticBoxSizer(new wxStaticBox(parent, id, Translated(label)), orient);
}

// The returned sizer belongs to no window yet; the caller has to add it to the dialog's layout.
wxStdDialogButtonSizer* CreateOkCancelButtons(wxWindow* dialog, wxButton** ok, wxButton** cancel) {
  auto* buttons = new wxStdDialogButtonSizer;
  auto* okButton = new wxButton(dialog, wxID_OK, wxGetTranslation("&OK"), wxDefaultPosition, wxDefaultSize, 0);
  okButton->SetName("wxID_OK");
  buttons->AddButton(okButton);
  auto* cancelButton =
      new wxButton(dialog, wxID_CANCEL, wxGetTranslation("&Cancel"), wxDefaultPosition, wxDefaultSize, 0);
  cancelButton->SetName("wxID_CANCEL");
  buttons->AddButton(cancelButton);
  // Arranges the buttons added so far, so it has to follow both AddButton calls.
  buttons->Realize();
  if (ok != nullptr) *ok = okButton;
  if (cancel != nullptr) *cancel = cancelButton;
  return buttons;
}

// In a horizontal box, wxALL | wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL becomes wxALL |
// wxALIGN_CENTER_VERTICAL. A static box sizer derives from wxBoxSizer and is treated alike; a grid
// sizer fails the cast and keeps its flags.
int FlagsFor(const wxSizer& sizer, int flags) {
  const auto* box = dynamic_cast<const wxBoxSizer*>(&sizer);
  if (box == nullptr) return flags;
  constexpr int kHorizontal = wxALIGN_RIGHT | wxALIGN_CENTER_HORIZONTAL;
  constexpr int kVertical = wxALIGN_BOTTOM | wxALIGN_CENTER_VERTICAL;
  if (flags & wxEXPAND) return flags & ~(kHorizontal | kVertical);
  return flags & ~(box->GetOrientation() == wxHORIZONTAL ? kHorizontal : kVertical);
}

// Call it after the controls are built, since the best size comes from them. A size with only one
// side given differs from wxDefaultSize and is left alone.
void StartAtBestSize(wxWindow* panel, const wxSize& requested) {
  if (requested == wxDefaultSize) panel->SetSize(panel->GetBestSize());
}

bool CreateDialogForm(wxDialog* dialog, wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                      const wxSize& size, long style, const char* name, const std::function<void()>& createControls) {
  // Set before Create so that it holds from the start; it replaces any extra style the dialog had.
  dialog->SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  dialog->Create(parent, id, caption, pos, size, style, "dialog");
  createControls();
  dialog->SetName(name);
  if (wxSizer* sizer = dialog->GetSizer()) {
    // Has to precede SetSizeHints, which reads this minimum. The -1 leaves the height to the
    // controls.
    sizer->SetMinSize(wxSize(TitleBarWidth(dialog, caption), -1));
    sizer->SetSizeHints(dialog);
  }
  dialog->Centre(wxBOTH);
  return true;
}

// With a title 300 pixels wide in bold and a character height of 20, the result is 300 + 6 * 20 =
// 420 pixels. The bold font is used for measuring only; the window keeps its own.
int TitleBarWidth(wxWindow* window, const wxString& title) {
  // The icon and three buttons with the gaps between them: about as wide as
  // six lines of text are high.
  constexpr int kButtonRoomInLines = 6;
  wxFont bold = window->GetFont();
  bold.MakeBold();
  int width = 0;
  window->GetTextExtent(title, &width, nullptr, nullptr, nullptr, &bold);
  return width + kButtonRoomInLines * window->GetCharHeight();
}

void ScrollByLines(wxScrolledWindow* scrolled) {
  // A wheel notch scrolls three units: a unit of one pixel made a long page
  // crawl by 3 pixels a notch.
  scrolled->SetScrollbars(scrolled->GetCharWidth(), scrolled->GetCharHeight(), 0, 0);
}

// The scrolled argument is written without a test and must not be null. The virtual size is left
// unset, as the page is still empty when it is returned.
wxBoxSizer* CreateScrolledPage(wxPanel* panel, wxWindowID id, const char* name, wxScrolledWindow** scrolled) {
  auto* panelSizer = new wxBoxSizer(wxHORIZONTAL);
  panel->SetSizer(panelSizer);
  *scrolled = Named(new ScrolledPage(panel, id, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxBORDER_NONE), name);
  Place(panelSizer, *scrolled, 1, wxALL | wxEXPAND);
  ScrollByLines(*scrolled);
  auto* page = new wxBoxSizer(wxVERTICAL);
  (*scrolled)->SetSizer(page);
  return page;
}
