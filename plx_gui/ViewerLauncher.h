#pragma once
// Starting the metric surface viewer, plx_vis, which is installed beside
// plx_gui: the program file "plx_vis" in the folder of the running
// executable. It is started from an argument vector, never through a shell,
// so a path with blanks or quotes stays one argument, and it is not waited
// for: the viewer runs on its own and nothing comes back from it.

#include <wx/string.h>

namespace plx {

// The viewer's program file.
wxString ViewerProgramPath();

// Starts the viewer with "-f" and the surface's path. Returns the viewer's
// process id; 0 when it could not be started, after logging why at level 2.
long StartViewer(const wxString& surfacePath);

// The folder the viewer is looked for in instead of the executable's (the
// test programs lie elsewhere); an empty folder restores the executable's.
void SetViewerFolder(const wxString& folder);

}  // namespace plx
