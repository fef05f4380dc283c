#pragma once
// The viewer's application object: GDAL set-up, command-line checks and the
// main window.

#include <wx/app.h>

#include "plx_vis/GeotiffFrame.h"

// Runs the start-up of the viewer for args (args[0] is the program): checks
// the command line, reports a refusal in a message box and returns nullptr,
// or creates and shows the main frame (loading the -f file) and returns it.
// A valid -c value goes to *custom.
GeotiffFrame* StartViewer(const wxArrayString& args, wxString* custom);

class GeotiffApp : public wxApp {
 public:
  ~GeotiffApp() override;
  bool OnInit() override;

  const wxString& GetCustomParameter() const { return m_customParameter; }

 private:
  wxString m_customParameter;
};
