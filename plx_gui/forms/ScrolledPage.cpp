/*
 * Scrolls to a focused child only during a key press, and then only if wxScrolledWindow would do
 * so itself.
 */
#include "plx_gui/forms/ScrolledPage.h"

#include "plx_gui/forms/KeyboardFocus.h"

ScrolledPage::ScrolledPage(wxWindow* parent, wxWindowID id, const wxSize& size, long style)
    : wxScrolledWindow(parent, id, wxDefaultPosition, size, style) {}

bool ScrolledPage::ShouldScrollToChildOnFocus(wxWindow* child) {
  return HandlingKeyPress() && wxScrolledWindow::ShouldScrollToChildOnFocus(child);
}
