#pragma once
// A splitter whose sash stands where the program puts it until the user
// moves it. The view of a document may be made while the window manager is
// still giving the main frame its size (a model named on the command line
// opens at once): a sash placed once, for that passing size, would stay
// there on the real one, an options pane squeezed narrow or a metrics pane
// cut short. So the default position holds at every size the splitter
// takes, until the user drags the sash; from then on the user's position
// stands, as the splitter's gravity keeps it.

class wxSplitterWindow;

// position: pixels from the left (top) of the splitter, or from its right
// (bottom) when negative, as wxSplitterWindow::SetSashPosition takes it.
void KeepDefaultSash(wxSplitterWindow* splitter, int position);
