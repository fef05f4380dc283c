/*
 * Builds the dialog where a user chooses a raster data type, picks a dataset and reads or fills in
 * its rows, columns, cell size, band and no-data value. Construction has two steps: Init sets the
 * control pointers to null, then Create hands CreateControls to the shared form helper as a
 * callback that fills them in. Events from the list and the buttons go through the event table to
 * virtual handlers that do nothing but skip, so a derived class adds behaviour by overriding them.
 */
#include "plx_gui/forms/CDLG_SelectInputLayerBASE.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "plx_gui/forms/FormParts.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDLG_SelectInputLayerBASE, wxDialog);

// Cancel has no entry, so its click goes straight to wxDialog's own handling. The table names
// virtual functions, so an override in a derived class is called without a table of its own.
wxBEGIN_EVENT_TABLE(CDLG_SelectInputLayerBASE, wxDialog)
  EVT_INIT_DIALOG(CDLG_SelectInputLayerBASE::OnInitDialog)
  EVT_LIST_ITEM_SELECTED(ID_LISTCTRL_DATA_TYPE, CDLG_SelectInputLayerBASE::OnListctrlDataTypeSelected)
  EVT_BUTTON(ID_BTN_SELECT_DATASET, CDLG_SelectInputLayerBASE::OnBtnSelectDatasetClick)
  EVT_BUTTON(wxID_OK, CDLG_SelectInputLayerBASE::OnOkClick)
wxEND_EVENT_TABLE()

CDLG_SelectInputLayerBASE::CDLG_SelectInputLayerBASE() { Init(); }

CDLG_SelectInputLayerBASE::CDLG_SelectInputLayerBASE(wxWindow* parent, wxWindowID id, const wxString& caption,
                                                     const wxPoint& pos, const wxSize& size, long style) {
  // Must come before Create: run afterwards it would wipe the pointers CreateControls has just
  // stored.
  Init();
  Create(parent, id, caption, pos, size, style);
}

bool CDLG_SelectInputLayerBASE::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                       const wxPoint& pos, const wxSize& size, long style) {
  return CreateDialogForm(this, parent, id, caption, pos, size, style, "ID_TDLG_SELECTINPUTDATASET", [this] { CreateControls(); });
}

// The controls are child windows that wxWidgets destroys with the dialog, so nothing is deleted
// through the pointers.
CDLG_SelectInputLayerBASE::~CDLG_SelectInputLayerBASE() = default;

void CDLG_SelectInputLayerBASE::Init() {
  m_ListctrlDataType = nullptr;
  m_DatasetSelectionBox = nullptr;
  m_TxtDatasetName = nullptr;
  m_TxtRowCount = nullptr;
  m_Textctrl3 = nullptr;
  m_Textctrl2 = nullptr;
  m_Textctrl1 = nullptr;
  m_Choice = nullptr;
  m_Textctrl = nullptr;
  m_Ok = nullptr;
  m_Cancel = nullptr;
}

void CDLG_SelectInputLayerBASE::CreateControls() {
  SetName("ID_TDLG_SELECTINPUTDATASET");
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  SetSizer(top);

  auto* typesBox = new wxStaticBox(this, wxID_ANY, wxGetTranslation("Data type selection"));
  auto* types = new wxStaticBoxSizer(typesBox, wxVERTICAL);
  Place(top, types, 1, wxEXPAND | wxALL);
  // Report mode shows items only under columns, and none is inserted here; whatever fills the list
  // must add the columns first.
  m_ListctrlDataType = new wxListCtrl(this, ID_LISTCTRL_DATA_TYPE, wxDefaultPosition, wxSize(200, 100),
                                      wxLC_REPORT | wxLC_SINGLE_SEL);
  m_ListctrlDataType->SetName("ID_LISTCTRL_DATA_TYPE");
  Place(types, m_ListctrlDataType, 1, wxEXPAND | wxALL);

  auto* right = new wxBoxSizer(wxVERTICAL);
  Place(top, right, 0, wxLEFT | wxRIGHT);
  m_DatasetSelectionBox = new wxStaticBox(this, wxID_ANY, wxGetTranslation("Dataset selection"));
  auto* dataset = new wxStaticBoxSizer(m_DatasetSelectionBox, wxVERTICAL);
  Place(right, dataset, 0, wxALL);

  auto* pathRow = new wxFlexGridSizer(2, 3, 0, 0);
  Place(dataset, pathRow, 0, wxEXPAND);
  auto* nameLabel = new wxStaticText(this, wxID_STATIC, wxGetTranslation("Dataset name:"));
  nameLabel->SetName("wxID_STATIC");
  Place(pathRow, nameLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL);
  // Read-only, so the path changes through the "..." button's handler and not by typing.
  m_TxtDatasetName = new wxTextCtrl(this, ID_TXT_DATASET_NAME, wxEmptyString, wxDefaultPosition, wxSize(250, -1),
                                    wxTE_READONLY);
  m_TxtDatasetName->SetName("ID_TXT_DATASET_NAME");
  Place(pathRow, m_TxtDatasetName, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL);
  auto* browse = new wxButton(this, ID_BTN_SELECT_DATASET, wxGetTranslation("..."), wxDefaultPosition,
                              wxDefaultSize, wxBU_EXACTFIT);
  browse->SetName("ID_BTN_SELECT_DATASET");
  Place(pathRow, browse, 0, wxALIGN_CENTER | wxALL);

  auto* rule = new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL);
  rule->SetName("wxID_STATIC");
  Place(dataset, rule, 0, wxEXPAND | wxALL);

  auto* fields = new wxFlexGridSizer(0, 4, 0, 0);
  Place(dataset, fields, 1, wxEXPAND | wxALL);
  // Adds a caption and an editable text field as the next two cells of the four-column grid, so
  // each call fills half a row. The order of the calls sets both the place on screen and the Tab
  // order.
  auto field = [&](int labelId, const char* labelName, const char* label, int id, const char* name) {
    auto* caption = new wxStaticText(this, labelId, wxGetTranslation(label));
    caption->SetName(labelName);
    Place(fields, caption, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL);
    auto* text = new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxSize(75, -1), 0);
    text->SetName(name);
    Place(fields, text, 0, wxALIGN_CENTER_VERTICAL | wxALL);
    return text;
  };
  // Two calls make one row: row count beside background value, then column count beside cell size.
  m_TxtRowCount = field(ID_LBL_ROW_COUNT, "ID_LBL_ROW_COUNT", "Row count (y) :", ID_TXT_ROW_COUNT, "ID_TXT_ROW_COUNT");
  m_Textctrl3 = field(ID_LBL_BACKGROUND_VALUE, "ID_LBL_BACKGROUND_VALUE", "Background value :", ID_TEXTCTRL3,
                      "ID_TEXTCTRL3");
  m_Textctrl2 = field(ID_LBL_COL_COUNT, "ID_LBL_COL_COUNT", "Column count (x) :", ID_TEXTCTRL2, "ID_TEXTCTRL2");
  m_Textctrl1 = field(ID_LBL_CELL_SIZE, "ID_LBL_CELL_SIZE", "Cell size :", ID_TEXTCTRL1, "ID_TEXTCTRL1");
  m_Textctrl1->SetToolTip(wxGetTranslation("Cell size in meters"));

  auto* bandLabel = new wxStaticText(this, wxID_STATIC, wxGetTranslation("Band :"));
  bandLabel->SetName("wxID_STATIC");
  Place(fields, bandLabel, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL);
  // The band list holds only "0" at creation, and no entry is selected here.
  const wxString firstBand[] = {wxGetTranslation("0")};
  m_Choice = new wxChoice(this, ID_CHOICE, wxDefaultPosition, wxSize(75, -1), 1, firstBand);
  m_Choice->SetName("ID_CHOICE");
  Place(fields, m_Choice, 0, wxALIGN_CENTER_VERTICAL | wxALL);

  auto* noDataLabel = new wxStaticText(this, wxID_STATIC, wxGetTranslation("No data value :"));
  noDataLabel->SetName("wxID_STATIC");
  Place(fields, noDataLabel, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL);
  m_Textctrl = new wxTextCtrl(this, ID_TEXTCTRL, wxEmptyString, wxDefaultPosition, wxSize(75, -1), 0);
  m_Textctrl->SetName("ID_TEXTCTRL");
  Place(fields, m_Textctrl, 0, wxALIGN_CENTER_VERTICAL | wxALL);

  Place(right, CreateOkCancelButtons(this, &m_Ok, &m_Cancel), 0, wxALIGN_CENTER_HORIZONTAL | wxALL);
}

void CDLG_SelectInputLayerBASE::OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }
void CDLG_SelectInputLayerBASE::OnListctrlDataTypeSelected(wxListEvent& event) { event.Skip(); }
void CDLG_SelectInputLayerBASE::OnBtnSelectDatasetClick(wxCommandEvent& event) { event.Skip(); }
// Skipping matters here: wxDialog's own OK handling, which validates, transfers data and closes
// the dialog, runs only if the event is skipped. An override that wants to keep the dialog open
// leaves Skip out.
void CDLG_SelectInputLayerBASE::OnOkClick(wxCommandEvent& event) { event.Skip(); }
