/*
 * Builds the window that accompanies a run: summary rows, a progress line, a gauge and two
 * buttons, all showing placeholder values at first. The value texts, the gauge and the buttons are
 * kept in members, through which derived code updates them. Button clicks and timer ticks arrive
 * through the event table at virtual handlers, so the work of a run belongs in overrides. The
 * timer is tied to the dialog at construction, before any window exists, and ticks only after
 * someone starts it.
 */
#include "plx_gui/forms/CDLG_RunBASE.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "plx_gui/forms/FormParts.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDLG_RunBASE, wxDialog);

wxBEGIN_EVENT_TABLE(CDLG_RunBASE, wxDialog)
  EVT_BUTTON(CDLG_RunBASE::ID_BTN_PROCEED, CDLG_RunBASE::OnBtnProceedClick)
  EVT_BUTTON(wxID_CANCEL, CDLG_RunBASE::OnCancelClick)
  EVT_TIMER(CDLG_RunBASE::ID_TIMER, CDLG_RunBASE::OnTimer)
wxEND_EVENT_TABLE()

CDLG_RunBASE::CDLG_RunBASE() : m_Timer(this, ID_TIMER) { Init(); }

// The timer is bound to its owner and id in the initialiser list, in both constructors; Init
// leaves it alone. Without the matching ID_TIMER, its ticks would miss the EVT_TIMER entry.
CDLG_RunBASE::CDLG_RunBASE(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
    : m_Timer(this, ID_TIMER) {
  Init();
  Create(parent, id, caption, pos, size, style);
}

bool CDLG_RunBASE::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                          const wxSize& size, long style) {
  return CreateDialogForm(this, parent, id, caption, pos, size, style, "ID_TRUNDLG", [this] { CreateControls(); });
}

// The timer member goes before the window, which the library's destructor
// takes down afterwards.
CDLG_RunBASE::~CDLG_RunBASE() = default;

void CDLG_RunBASE::Init() {
  m_AnalysisTypeText = nullptr;
  m_CurrentFileText = nullptr;
  m_CellLevelText = nullptr;
  m_PatchLevelText = nullptr;
  m_ClassLevelText = nullptr;
  m_LandscapeLevelText = nullptr;
  m_ProgressInformationText = nullptr;
  m_Gauge = nullptr;
  m_BtnProceed = nullptr;
  m_Cancel = nullptr;
}

void CDLG_RunBASE::CreateControls() {
  SetName("ID_TRUNDLG");
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);

  auto* box = new wxStaticBox(this, wxID_ANY, wxGetTranslation("Run properties"));
  auto* boxSizer = new wxStaticBoxSizer(box, wxVERTICAL);
  Place(top, boxSizer, 0, wxALL | wxEXPAND);
  // Two columns and as many rows as needed: the six calls of row below add twelve cells, giving
  // six rows.
  auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
  Place(boxSizer, grid, 0, wxALL | wxEXPAND);

  // One summary row: a caption and the value the behaviour class fills.
  auto row = [&](const char* caption, const char* value) {
    // The caption is not kept, and all these texts share one id and name, so the returned value
    // text can be reached only through the member it is assigned to.
    auto* label = Named(new wxStaticText(this, wxID_STATIC, wxGetTranslation(caption), wxDefaultPosition,
                                         wxDefaultSize, 0),
                        "wxID_STATIC");
    Place(grid, label, 0, wxALL | wxALIGN_CENTER_VERTICAL);
    auto* text = Named(new wxStaticText(this, wxID_STATIC, wxGetTranslation(value), wxDefaultPosition,
                                        wxDefaultSize, 0),
                       "wxID_STATIC");
    Place(grid, text, 0, wxALL | wxALIGN_CENTER_VERTICAL);
    return text;
  };
  // The colon belongs to the value and not to the caption, so text that replaces a placeholder has
  // to bring its own colon to keep the look of the rows.
  m_AnalysisTypeText = row("Analysis type", ": to be announced");
  m_CurrentFileText = row("Current file", ":    - - -");
  m_CellLevelText = row("Cell level", ": to be completed");
  m_PatchLevelText = row("Patch level", ": to be completed");
  m_ClassLevelText = row("Class level", ": to be completed");
  m_LandscapeLevelText = row("Landscape level", ": to be completed");

  m_ProgressInformationText = Named(new wxStaticText(this, wxID_STATIC, wxGetTranslation("Progress information"),
                                                     wxDefaultPosition, wxDefaultSize, 0),
                                    "wxID_STATIC");
  Place(top, m_ProgressInformationText, 0, wxALL | wxEXPAND);

  // With a range of 100 the position reads as a percentage: 50 fills half of the bar.
  m_Gauge = Named(new wxGauge(this, ID_GAUGE, 100, wxDefaultPosition, wxSize(500, -1), wxGA_HORIZONTAL | wxGA_SMOOTH),
                  "ID_GAUGE");
  m_Gauge->SetValue(0);
  Place(top, m_Gauge, 0, wxALL | wxEXPAND);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  Place(top, buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL);
  m_BtnProceed = Named(new wxButton(this, ID_BTN_PROCEED, wxGetTranslation("Proceed"), wxDefaultPosition,
                                    wxDefaultSize, 0),
                       "ID_BTN_PROCEED");
  Place(buttons, m_BtnProceed, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  // The standard id makes wxDialog treat this button as its cancel button, so the Escape key
  // triggers it too.
  m_Cancel = Named(new wxButton(this, wxID_CANCEL, wxGetTranslation("Cancel"), wxDefaultPosition, wxDefaultSize, 0),
                   "wxID_CANCEL");
  Place(buttons, m_Cancel, 0, wxALL | wxALIGN_CENTER_VERTICAL);
}

void CDLG_RunBASE::OnBtnProceedClick(wxCommandEvent& event) { event.Skip(); }

// Skip lets wxDialog's own cancel handling close the window. An override that does not skip keeps
// the dialog open, for instance while a run is still winding down.
void CDLG_RunBASE::OnCancelClick(wxCommandEvent& event) { event.Skip(); }

void CDLG_RunBASE::OnTimer(wxTimerEvent&) {}
