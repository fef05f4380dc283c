/*
 * Builds a small editor for choosing none, all or a percentage, as three radio buttons in a
 * two-column grid with a spin control in the last cell. Create passes CreateControls on as the
 * building step, and the member pointers are null until it has run. The three buttons report to
 * one virtual handler, which does nothing here but pass the event on. The choice and the number
 * are kept only in the controls, so they have to be read while the dialog still exists.
 */
#include "plx_gui/forms/CDLG_BackgroundProportionBASE.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>

#include "plx_gui/forms/FormParts.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDLG_BackgroundProportionBASE, wxDialog);

// One handler serves three ids; an override tells them apart by the event's id or by asking the
// buttons for their value.
wxBEGIN_EVENT_TABLE(CDLG_BackgroundProportionBASE, wxDialog)
  EVT_RADIOBUTTON(ID_RAD_BGND_NO_EDGE, CDLG_BackgroundProportionBASE::OnRadBgndEdgeSelected)
  EVT_RADIOBUTTON(ID_RAD_BGND_ALL_EDGE, CDLG_BackgroundProportionBASE::OnRadBgndEdgeSelected)
  EVT_RADIOBUTTON(ID_RAD_BGND_PART_EDGE, CDLG_BackgroundProportionBASE::OnRadBgndEdgeSelected)
wxEND_EVENT_TABLE()

CDLG_BackgroundProportionBASE::CDLG_BackgroundProportionBASE() { Init(); }

CDLG_BackgroundProportionBASE::CDLG_BackgroundProportionBASE(wxWindow* parent, wxWindowID id,
                                                             const wxString& caption, const wxPoint& pos,
                                                             const wxSize& size, long style) {
  // Clears the pointers before Create fills them; the reverse order would lose the controls.
  Init();
  Create(parent, id, caption, pos, size, style);
}

bool CDLG_BackgroundProportionBASE::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                           const wxPoint& pos, const wxSize& size, long style) {
  return CreateDialogForm(this, parent, id, caption, pos, size, style, "ID_TDLG_BACKGROUNDPROPORTION", [this] { CreateControls(); });
}

CDLG_BackgroundProportionBASE::~CDLG_BackgroundProportionBASE() = default;

void CDLG_BackgroundProportionBASE::Init() {
  m_RadBgndNoEdge = nullptr;
  m_RadBgndAllEdge = nullptr;
  m_RadBgndPartEdge = nullptr;
  m_SpinBgndPartEdgeVal = nullptr;
}

void CDLG_BackgroundProportionBASE::CreateControls() {
  SetName("ID_TDLG_BACKGROUNDPROPORTION");
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);

  // Zero rows means that the count follows from the cells added: six cells in two columns make
  // three rows.
  auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
  top->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  // None of the three starts a group of its own: they form one group.
  auto radio = [&](int id, const char* name, const char* label, bool selected) {
    // The style is 0, without wxRB_GROUP. A button given that flag would start a second group, and
    // two buttons could then be selected at once.
    auto* button = new wxRadioButton(this, id, wxGetTranslation(label), wxDefaultPosition, wxDefaultSize, 0);
    button->SetValue(selected);
    button->SetName(name);
    grid->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return button;
  };
  m_RadBgndNoEdge = radio(ID_RAD_BGND_NO_EDGE, "ID_RAD_BGND_NO_EDGE", "Do not count any as edge", true);
  // This spacer fills the second column. Without it the next radio button would land beside the
  // first one instead of below it, and the later cells would shift as well.
  grid->Add(5, 5, 0, wxALIGN_CENTER | wxALL, 5);
  m_RadBgndAllEdge = radio(ID_RAD_BGND_ALL_EDGE, "ID_RAD_BGND_ALL_EDGE", "Count all as edge", false);
  grid->Add(5, 5, 0, wxALIGN_CENTER | wxALL, 5);
  m_RadBgndPartEdge =
      radio(ID_RAD_BGND_PART_EDGE, "ID_RAD_BGND_PART_EDGE", "Specify the proportion to treat as edge", false);
  // The control holds whole numbers from 0 to 100 and starts at 0. It is enabled from the start,
  // whichever button is selected, as nothing in this class links the two.
  m_SpinBgndPartEdgeVal = new wxSpinCtrl(this, ID_SPIN_BGND_PART_EDGE_VAL, "0", wxDefaultPosition, wxSize(60, -1),
                                         wxSP_ARROW_KEYS, 0, 100, 0);
  m_SpinBgndPartEdgeVal->SetName("ID_SPIN_BGND_PART_EDGE_VAL");
  // GTK draws a spin control's two buttons beside its text: 60 pixels cut
  // them off, so it is never narrower than the toolkit needs.
  m_SpinBgndPartEdgeVal->SetMinSize(wxSize(std::max(60, m_SpinBgndPartEdgeVal->GetBestSize().x), -1));
  grid->Add(m_SpinBgndPartEdgeVal, 0, wxALIGN_CENTER | wxALL, 5);

  auto* line = new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
  line->SetName("wxID_STATIC");
  top->Add(line, 0, wxEXPAND | wxALL, 5);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  top->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  // The call gets the address of ok to hand back the OK button; SetDefault below relies on it
  // having been set.
  wxButton* ok = nullptr;
  row->Add(CreateOkCancelButtons(this, &ok), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  // Enter in the dialog confirms it, as in any small value editor.
  ok->SetDefault();
}

void CDLG_BackgroundProportionBASE::OnRadBgndEdgeSelected(wxCommandEvent& event) { event.Skip(); }
