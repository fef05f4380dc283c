#include "plx_gui/DefaultSash.h"

#include <memory>

#include <wx/splitter.h>

void KeepDefaultSash(wxSplitterWindow* splitter, int position) {
  auto moved = std::make_shared<bool>(false);
  splitter->SetSashPosition(position);
  // Runs before the splitter's own size handler, which then lays the panes
  // out at the new size with the position asked for here.
  splitter->Bind(wxEVT_SIZE, [splitter, position, moved](wxSizeEvent& event) {
    if (!*moved) splitter->SetSashPosition(position, false);
    event.Skip();
  });
  // Only a drag of the user's sends this; a nested splitter's drag passes
  // by on its way up.
  splitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, [splitter, moved](wxSplitterEvent& event) {
    if (event.GetEventObject() == splitter) *moved = true;
    event.Skip();
  });
}
