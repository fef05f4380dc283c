#pragma once
// GTK 3 draws scroll bars as thin overlays that appear only while the
// pointer moves over a window: a settings page longer or wider than its
// pane then shows no sign that more of it lies beyond the edge. The program
// asks for scroll bars that are always shown and take their own room,
// unless the user's environment already says how GTK should draw them.

// Call before the GUI library starts (it reads the setting once).
void KeepScrollbarsShown();
