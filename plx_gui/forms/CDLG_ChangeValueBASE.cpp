/*
 * Builds an editor for a single value, whose text travels between the field and m_value through a
 * validator. Construction empties m_value, so a caller sets it after constructing the dialog and
 * before showing it.
 */
#include "plx_gui/forms/CDLG_ChangeValueBASE.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "plx_gui/forms/FormParts.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDLG_ChangeValueBASE, wxDialog);

// The table has no entries but must still be defined, because the header declares it.
wxBEGIN_EVENT_TABLE(CDLG_ChangeValueBASE, wxDialog)
wxEND_EVENT_TABLE()

CDLG_ChangeValueBASE::CDLG_ChangeValueBASE() { Init(); }

CDLG_ChangeValueBASE::CDLG_ChangeValueBASE(wxWindow* parent, wxWindowID id, const wxString& caption,
                                           const wxPoint& pos, const wxSize& size, long style) {
  Init();
  Create(parent, id, caption, pos, size, style);
}

bool CDLG_ChangeValueBASE::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                  const wxSize& size, long style) {
  return CreateDialogForm(this, parent, id, caption, pos, size, style, "ID_TDLG_CHANGEVALUE", [this] { CreateControls(); });
}

CDLG_ChangeValueBASE::~CDLG_ChangeValueBASE() = default;

void CDLG_ChangeValueBASE::Init() {
  m_Textctrl5 = nullptr;
  m_value.clear();
}

void CDLG_ChangeValueBASE::CreateControls() {
  SetName("ID_TDLG_CHANGEVALUE");
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);

  // The static box is created before the field it surrounds, the order wxWidgets asks for when
  // both are children of the same window.
  auto* box = new wxStaticBox(this, wxID_ANY, wxGetTranslation("New value:"));
  auto* boxSizer = new wxStaticBoxSizer(box, wxHORIZONTAL);
  top->Add(boxSizer, 0, wxEXPAND | wxALL, 5);

  m_Textctrl5 = new wxTextCtrl(this, ID_TEXTCTRL5, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
  m_Textctrl5->SetName("ID_TEXTCTRL5");
  boxSizer->Add(m_Textctrl5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  top->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  wxButton* ok = nullptr;
  row->Add(CreateOkCancelButtons(this, &ok), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  // Enter in the dialog confirms it, as in any small value editor.
  ok->SetDefault();

  // The validator keeps the address of m_value, not a copy of its text. The numeric filter only
  // restricts characters and lets an empty field through, so code that reads m_value still has to
  // handle empty text, conversion and range.
  m_Textctrl5->SetValidator(wxTextValidator(wxFILTER_NUMERIC, &m_value));
}
