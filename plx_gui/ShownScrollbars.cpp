#include "plx_gui/ShownScrollbars.h"

#include <cstdlib>

void KeepScrollbarsShown() {
  // The last argument 0 keeps a value the user has set.
  setenv("GTK_OVERLAY_SCROLLING", "0", 0);
}
