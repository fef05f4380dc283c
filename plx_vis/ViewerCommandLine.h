#pragma once
// The viewer's command line: -h/--help, -f/--file PATH, -c/--cparam VALUE.
// No positional words: a stray word (half of an unquoted path) is an error.

#include <wx/arrstr.h>
#include <wx/string.h>

struct CommandLineCheck {
  bool start = false;   // true: open the viewer
  wxString message;     // otherwise the message box to show
  wxString caption;
  long style = 0;       // wxOK with wxICON_INFORMATION or wxICON_ERROR
  wxString file;        // the -f value, empty when not given
  wxString custom;      // the -c value when given and well formed
};

// One program argument as text. File names on this system are UTF-8 bytes,
// and plx_gui passes surface paths that way: an argument that is valid UTF-8
// is read as UTF-8 whatever the locale (the C locale would turn "\xc3\xa9"
// into two Latin letters and the file would not be found); any other bytes
// are read as the locale reads them, or byte by byte, never dropped.
wxString ArgumentText(const char* arg);

// True for exactly five digits 1-9, a "-" and five digits 1-9.
bool IsValidCustomParameter(const wxString& value);

// Parses args (args[0] is the program) and runs the checks in their order:
// help, parse errors, -f naming an existing regular file, then -c.
CommandLineCheck CheckCommandLine(const wxArrayString& args);
