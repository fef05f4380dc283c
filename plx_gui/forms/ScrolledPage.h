#pragma once
// The scrolled window that holds the controls of a settings or metric page.
//
// The GUI library scrolls such a window so that a child that takes the focus
// lies wholly inside it. That suits moving through the controls with Tab, but
// focus also moves when nobody asked the page to move: a notebook that shows
// the page focuses its checked radio button (on the analysis page the second
// neighbourhood rule, half outside a narrow pane, so the page opened
// scrolled sideways and came back to it, whatever the user had scrolled to,
// each time its tab was entered), and a click on a control that is partly
// hidden focused it and moved the page under the pointer before the click
// was over, so the click missed. This window scrolls to a focused child only
// when the keyboard moved the focus; otherwise the page stays where it is.

#include <wx/scrolwin.h>

class ScrolledPage : public wxScrolledWindow {
 public:
  ScrolledPage(wxWindow* parent, wxWindowID id, const wxSize& size, long style);

 protected:
  bool ShouldScrollToChildOnFocus(wxWindow* child) override;
};
