#pragma once
// Pieces that several layout classes build the same way.

#include <functional>
#include <string>

#include <wx/sizer.h>

class ClearableRadioButton;
class wxButton;
class wxCheckBox;
class wxDialog;
class wxPanel;
class wxScrolledWindow;
class wxStaticBoxSizer;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

// Gives a new control its window name and returns it.
template <typename Control>
Control* Named(Control* control, const char* name) {
  control->SetName(name);
  return control;
}

// Creates a form's controls under one parent (a page's scrolled window),
// each with its window name and its label passed through the translation
// lookup; a "&" in a label shows as itself. Check boxes start unchecked.
struct FormControls {
  wxWindow* parent;

  ClearableRadioButton* Radio(wxWindowID id, const char* name, const char* label, long style = 0,
                              const wxSize& size = wxDefaultSize) const;
  wxCheckBox* Check(wxWindowID id, const std::string& name, const char* label) const;
  // An exact-fit "..." button.
  wxButton* Dots(wxWindowID id, const char* name) const;
  wxStaticText* Text(wxWindowID id, const std::string& name, const char* label, long style = 0) const;
  // A static text of the library's static id, named "wxID_STATIC".
  wxStaticText* Caption(const char* label) const;
  // A horizontal line of the library's static id, named "wxID_STATIC".
  wxStaticLine* Line() const;
  wxTextCtrl* Field(wxWindowID id, const char* name, long style) const;
  wxStaticBoxSizer* Box(wxWindowID id, const char* label, int orient = wxVERTICAL) const;
};

// OK ("&OK", wxID_OK) and Cancel ("&Cancel", wxID_CANCEL), named after their
// ids, in a realised standard dialog button sizer, so they stand in the
// platform's order. The buttons are returned through ok and cancel when given.
wxStdDialogButtonSizer* CreateOkCancelButtons(wxWindow* dialog, wxButton** ok = nullptr, wxButton** cancel = nullptr);

// The flags a sizer acts on: a box sizer ignores alignment along its own
// direction, and every alignment when wxEXPAND is given, and the library
// asserts on such flags; those are dropped. Other sizers take all flags.
int FlagsFor(const wxSizer& sizer, int flags);

// Adds a window, a sizer or a 5 by 5 spacer with the flags the sizer acts on
// and a border of 5 (the border every form item has).
inline wxSizerItem* Place(wxSizer* sizer, wxWindow* item, int proportion, int flags) {
  return sizer->Add(item, proportion, FlagsFor(*sizer, flags), 5);
}
inline wxSizerItem* Place(wxSizer* sizer, wxSizer* item, int proportion, int flags) {
  return sizer->Add(item, proportion, FlagsFor(*sizer, flags), 5);
}
inline wxSizerItem* PlaceSpacer(wxSizer* sizer, int flags) { return sizer->Add(5, 5, 0, FlagsFor(*sizer, flags), 5); }

// A panel created without a size would be laid out at the library's 20 by
// 20 pixels until its holder sizes it, squeezing its controls below their
// minimum (GTK complains about every one). Without a requested size it
// starts at its best size instead; its holder sizes it from then on.
void StartAtBestSize(wxWindow* panel, const wxSize& requested);

// Creates a dialog form the way every one is made: its command events kept
// from its parent, created with the window name "dialog", its controls
// built, its own window name, the size (and minimum) of its sizer whatever
// size was asked, but at least wide enough for its whole caption in the
// title bar (TitleBarWidth), centred. Always true.
bool CreateDialogForm(wxDialog* dialog, wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                      const wxSize& size, long style, const char* name, const std::function<void()>& createControls);

// The width a window needs to show its whole title in the window manager's
// title bar: the title in the bold face title bars mostly use, and room for
// the icon and the minimise, maximise and close buttons beside it. A dialog
// sized by its controls alone can be narrower, and the manager then cuts the
// title in the middle ("Changin...ide size").
int TitleBarWidth(wxWindow* window, const wxString& title);

// Makes a scroll unit one line of text (a character wide sideways), so that
// the mouse wheel and the arrows of the bars move by lines; no virtual size
// is set.
void ScrollByLines(wxScrolledWindow* scrolled);

// The frame of a page form: a horizontal sizer of the panel holding one
// borderless scrolled page (ScrolledPage.h: scrolling by lines of text, no
// virtual size set, moved to a focused control only by the keyboard) with
// the vertical sizer that the page's groups go into.
wxBoxSizer* CreateScrolledPage(wxPanel* panel, wxWindowID id, const char* name, wxScrolledWindow** scrolled);
