/*
 * Starts the viewer: the command line is checked first, and a window is created only when the
 * check allows it.
 */
#include "plx_vis/GeotiffApp.h"

#include <gdal.h>
#include <wx/msgdlg.h>

#include "plx_vis/ViewerCommandLine.h"

GeotiffFrame* StartViewer(const wxArrayString& args, wxString* custom) {
  // GDAL finds no format driver until this has run, so it comes before the frame loads its file.
  GDALAllRegister();
  const CommandLineCheck check = CheckCommandLine(args);
  if (!check.start) {
    wxMessageBox(check.message, check.caption, check.style, nullptr);
    return nullptr;
  }
  if (custom) *custom = check.custom;
  auto* frame = new GeotiffFrame(nullptr, wxID_ANY,
                                 wxT("Patchlens metric surface viewer (GeoTiff only)"), check.file);
  frame->Show(true);
  return frame;
}

GeotiffApp::~GeotiffApp() = default;

bool GeotiffApp::OnInit() {
  wxArrayString args;
  for (int i = 0; i < argc; ++i) args.Add(argv[i]);
  // False makes wxWidgets quit without entering the event loop.
  return StartViewer(args, &m_customParameter) != nullptr;
}
