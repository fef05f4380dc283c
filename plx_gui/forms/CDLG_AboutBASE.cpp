#include "plx_gui/forms/CDLG_AboutBASE.h"

#include <wx/font.h>
#include <wx/hyperlink.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "plx_gui/forms/FormParts.h"
#include "plx_gui/forms/WebPages.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDLG_AboutBASE, wxDialog);

// The table stores a pointer to a virtual method, so an override in a derived class receives the
// event without a table entry of its own.
wxBEGIN_EVENT_TABLE(CDLG_AboutBASE, wxDialog)
  EVT_INIT_DIALOG(CDLG_AboutBASE::OnInitDialog)
wxEND_EVENT_TABLE()

CDLG_AboutBASE::CDLG_AboutBASE() { Init(); }

CDLG_AboutBASE::CDLG_AboutBASE(wxWindow* parent, wxWindowID id, const wxString& caption,
                               const wxPoint& pos, const wxSize& size, long style) {
  // Init has to run before Create: afterwards it would wipe the pointers that CreateControls has
  // just stored.
  Init();
  Create(parent, id, caption, pos, size, style);
}

bool CDLG_AboutBASE::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                            const wxPoint& pos, const wxSize& size, long style) {
  return CreateDialogForm(this, parent, id, caption, pos, size, style, "ID_CDLG_ABOUTBASE", [this] { CreateControls(); });
}

CDLG_AboutBASE::~CDLG_AboutBASE() = default;

void CDLG_AboutBASE::Init() {
  m_Version = nullptr;
  m_Copyright = nullptr;
}

void CDLG_AboutBASE::CreateControls() {
  SetName("ID_CDLG_ABOUTBASE");
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);

  // The title and the rule below share the id wxID_STATIC and the same window name, so neither can
  // be looked up unambiguously.
  auto* title = new wxStaticText(this, wxID_STATIC, wxGetTranslation("PATCHLENS"), wxDefaultPosition,
                                 wxDefaultSize, 0);
  title->SetName("wxID_STATIC");
  title->SetForegroundColour(wxColour(255, 0, 0, 255));
  title->SetFont(wxFont(48, wxFONTFAMILY_SWISS, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, false, "Tahoma"));
  top->Add(title, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  auto* link_row = new wxBoxSizer(wxHORIZONTAL);
  top->Add(link_row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  const wxString url(plx::WEB_SITE_URL);
  auto* link = new wxHyperlinkCtrl(this, ID_HYPERLINKCTRL,
                                   wxGetTranslation("Landscape metrics for categorical maps"), url,
                                   wxDefaultPosition, wxDefaultSize, wxHL_DEFAULT_STYLE);
  // The address itself serves as the catalogue key; without an entry, wxGetTranslation returns it
  // unchanged and the tooltip shows the plain address.
  link->SetToolTip(wxGetTranslation(url));
  link->SetName("ID_HYPERLINKCTRL");
  link->SetFont(wxFont(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Courier New"));
  link_row->Add(link, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  m_Version = new wxStaticText(this, ID_VERSION, wxGetTranslation("Version and build numbers"),
                               wxDefaultPosition, wxDefaultSize, 0);
  m_Version->SetName("wxID_VERSION");
  top->Add(m_Version, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  auto* rule = new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
  rule->SetName("wxID_STATIC");
  top->Add(rule, 0, wxEXPAND | wxALL, 5);

  m_Copyright = new wxStaticText(this, ID_COPYRIGHT, wxGetTranslation("Copyright notice"),
                                 wxDefaultPosition, wxDefaultSize, 0);
  m_Copyright->SetName("wxID_COPYRIGHT");
  m_Copyright->SetFont(
      wxFont(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Courier New"));
  top->Add(m_Copyright, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

// Skip passes the event on to the library's own handler, which transfers data into the controls;
// an override should keep doing so.
void CDLG_AboutBASE::OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }
