#include "plx_gui/CDLG_About.h"

#include <algorithm>

#include <wx/intl.h>
#include <wx/stattext.h>

#include "core/IPLX_Version.h"

namespace plx {

CDLG_About::CDLG_About(wxWindow* parent)
    : CDLG_AboutBASE(parent, ID_CDLG_ABOUTBASE, wxGetTranslation("About Patchlens"), wxDefaultPosition,
                     wxSize(500, 300), wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL) {}

void CDLG_About::OnInitDialog(wxInitDialogEvent&) {
  auto version = GetVersionInfo();
  m_Version->SetLabel(version->GetBanner());
  m_Copyright->SetLabel(version->GetCopyright());
  // The real lines are longer than the placeholders the dialog was sized for:
  // grow it where they would otherwise be cut off.
  const wxSize needed = GetBestSize();
  const wxSize now = GetSize();
  if (needed.x > now.x || needed.y > now.y) {
    SetMinSize(wxDefaultSize);
    SetSize(wxSize(std::max(needed.x, now.x), std::max(needed.y, now.y)));
    SetMinSize(GetSize());
  }
  // The toolkit may also have grown the window to its children's real sizes
  // since the form centred it at creation: centre it for the size it has now.
  CentreOnParent(wxBOTH);
  Layout();
}

}  // namespace plx
