/*
 * Builds the input page: the list of layers with the facts and commands for the selected one, and
 * below it the tables that analyses share. Create makes the panel and calls CreateControls, which
 * sets up a scrolled page and passes one set of control helpers down to the methods that fill the
 * two groups. Each of those stores its controls in members, which Init has nulled beforehand. The
 * event table leads to virtual handlers that skip the event, so the behaviour comes from a derived
 * panel.
 */
#include "plx_gui/forms/CPNL_InputsCategoricalBASE.h"

#include <cstdint>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filepicker.h>
#include <wx/imaglist.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "model/PlxIds.h"
#include "model/SettingFile.h"
#include "plx_gui/forms/FormParts.h"
#include "plx_gui/forms/WrappedLabel.h"

namespace {
// The widest a fact of the selected layer is shown.
constexpr int kDetailWidth = 160;
// The list's width before it takes the page's.
constexpr int kListWidth = 200;
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CPNL_InputsCategoricalBASE, wxPanel);

// Three event types are in use: wxListEvent for the list, wxFileDirPickerEvent for the file
// pickers and wxCommandEvent for the buttons and the check box. An override must keep the
// parameter type of its handler; with another type it would be a separate function, and the
// skipping handler here would still run.
wxBEGIN_EVENT_TABLE(CPNL_InputsCategoricalBASE, wxPanel)
  EVT_LIST_ITEM_SELECTED(ID_LIST_INPUTS, CPNL_InputsCategoricalBASE::OnListInputsSelected)
  EVT_BUTTON(ID_BTN_ADD_INPUT, CPNL_InputsCategoricalBASE::OnBtnAddInputClick)
  EVT_BUTTON(ID_BTN_EDIT_INPUT, CPNL_InputsCategoricalBASE::OnBtnEditInputClick)
  EVT_BUTTON(ID_BTN_REMOVE_INPUT, CPNL_InputsCategoricalBASE::OnBtnRemoveInputClick)
  EVT_BUTTON(ID_BTN_REMOVE_ALL_INPUT, CPNL_InputsCategoricalBASE::OnBtnRemoveAllInputClick)
  EVT_BUTTON(ID_BTN_BATCH_SAVE, CPNL_InputsCategoricalBASE::OnBtnBatchSaveClick)
  EVT_BUTTON(ID_BTN_BATCH_LOAD, CPNL_InputsCategoricalBASE::OnBtnBatchLoadClick)
  EVT_FILEPICKER_CHANGED(ID_PICK_FILE_CLASS_DESCRIPTORS, CPNL_InputsCategoricalBASE::OnPickFileClassDescriptorsChanged)
  EVT_BUTTON(ID_BTN_CLEAR_CLASS_DESCRIPTORS_TABLE, CPNL_InputsCategoricalBASE::OnBtnClearClassDescriptorsTableClick)
  EVT_FILEPICKER_CHANGED(ID_PICK_FILE_EDGE_DEPTH, CPNL_InputsCategoricalBASE::OnPickFileEdgeDepthChanged)
  EVT_BUTTON(ID_BTN_CLEAR_EDGE_DEPTH_TABLE, CPNL_InputsCategoricalBASE::OnBtnClearEdgeDepthTableClick)
  EVT_CHECKBOX(ID_CHK_USE_FIXED_DEPTH_VALUE, CPNL_InputsCategoricalBASE::OnChkUseFixedDepthValueClick)
  EVT_BUTTON(ID_BTN_FIXED_EDGE_DEPTH_CHANGE, CPNL_InputsCategoricalBASE::OnBtnFixedEdgeDepthChangeClick)
  EVT_FILEPICKER_CHANGED(ID_PICK_FILE_EDGE_CONTRAST, CPNL_InputsCategoricalBASE::OnPickFileEdgeContrastChanged)
  EVT_BUTTON(ID_BTN_CLEAR_EDGE_CONTRAST_TABLE, CPNL_InputsCategoricalBASE::OnBtnClearEdgeContrastTableClick)
  EVT_FILEPICKER_CHANGED(ID_PICK_FILE_SIMILARITY, CPNL_InputsCategoricalBASE::OnPickFileSimilarityChanged)
  EVT_BUTTON(ID_BTN_CLEAR_SIMILARITY_TABLE, CPNL_InputsCategoricalBASE::OnBtnClearSimilarityTableClick)
wxEND_EVENT_TABLE()

namespace {

// The controls of a table's row.
struct TableSlots {
  const char* caption;
  // Held untranslated; TableRow looks it up with wxGetTranslation when it creates the picker.
  const char* title;  // of the picker's file dialog
  wxWindowID pickerId;
  const char* pickerName;
  std::int32_t setting;  // the text setting of the table, whose declared kind gives the dialog's wildcard
  wxWindowID clearId;
  const char* clearName;
};

// A table's row: its caption, its file picker (whose file dialog is titled
// with what it asks for) and the button that clears it.
wxFilePickerCtrl* TableRow(const FormControls& c, wxSizer* tables, const TableSlots& row, wxButton** clear) {
  // Adds three items in column order: caption, picker, clear button. The sizer has three columns
  // and fills them from left to right, so one item more or less here would shift the rows that
  // follow.
  Place(tables, c.Caption(row.caption), 0, wxALL | wxALIGN_CENTER_VERTICAL);
  const plx::SettingDeclaration* setting = plx::FindSetting(row.setting);
  // A setting that is not found, or that has no rule, falls back to kNone, so the picker is built
  // in that case too.
  const wxString wildcard(plx::FileWildcard(setting && setting->rule ? setting->rule->file : plx::SettingFile::kNone));
  // The text control lets a path be typed as well as picked. wxFLP_FILE_MUST_EXIST goes together
  // with wxFLP_OPEN, not with a picker for saving.
  auto* picker = Named(new wxFilePickerCtrl(c.parent, row.pickerId, wxEmptyString, wxGetTranslation(row.title),
                                            wildcard, wxDefaultPosition, wxDefaultSize,
                                            wxFLP_OPEN | wxFLP_FILE_MUST_EXIST | wxFLP_USE_TEXTCTRL),
                       row.pickerName);
  Place(tables, picker, 0, wxALL | wxEXPAND | wxALIGN_CENTER_VERTICAL);
  *clear = Named(new wxButton(c.parent, row.clearId, wxGetTranslation("X"), wxDefaultPosition, wxDefaultSize,
                              wxBU_EXACTFIT),
                 row.clearName);
  Place(tables, *clear, 0, wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
  // The picker is returned and the clear button goes out through clear, so the caller can store
  // both in members with one call.
  return picker;
}

}  // namespace

CPNL_InputsCategoricalBASE::CPNL_InputsCategoricalBASE() { Init(); }

CPNL_InputsCategoricalBASE::~CPNL_InputsCategoricalBASE() = default;

bool CPNL_InputsCategoricalBASE::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                        long style) {
  // The panel window must exist before CreateControls can give it children. The name "panel" is
  // temporary: CreateControls sets the page's own.
  wxPanel::Create(parent, id, pos, size, style, "panel");
  CreateControls();
  // Follows CreateControls, because a best size can be worked out once the controls and their
  // sizers are in place.
  StartAtBestSize(this, size);
  SetName("ID_CPNL_INPUTS");
  Centre(wxBOTH);
  return true;
}

// Gives the control pointers a known null value for the time between construction and
// CreateControls. It does not touch windows, so it belongs before the page is built and not after.
void CPNL_InputsCategoricalBASE::Init() {
  m_ListInputs = nullptr;
  m_FileTypeName = nullptr;
  m_FileRowCount = nullptr;
  m_FileColCount = nullptr;
  m_FileCellSize = nullptr;
  m_FileBackgroundValue = nullptr;
  m_BandId = nullptr;
  m_NoDataValue = nullptr;
  m_BtnAddInput = nullptr;
  m_BtnEditInput = nullptr;
  m_BtnRemoveInput = nullptr;
  m_BtnRemoveAllInput = nullptr;
  m_BtnBatchSave = nullptr;
  m_BtnBatchLoad = nullptr;
  m_PickFileClassDescriptors = nullptr;
  m_BtnClearClassDescriptorsTable = nullptr;
  m_PickFileEdgeDepth = nullptr;
  m_BtnClearEdgeDepthTable = nullptr;
  m_ChkUseFixedDepthValue = nullptr;
  m_TxtFixedDepthValue = nullptr;
  m_BtnFixedEdgeDepthChange = nullptr;
  m_PickFileEdgeContrast = nullptr;
  m_BtnClearEdgeContrastTable = nullptr;
  m_PickFileSimilarity = nullptr;
  m_BtnClearSimilarityTable = nullptr;
  m_TxtLayerRefusal = nullptr;
}

void CPNL_InputsCategoricalBASE::CreateControls() {
  SetName("ID_CPNL_INPUTS");
  wxScrolledWindow* scrolled = nullptr;
  // Returns the sizer to fill and hands the scrolled window back through the last argument. The
  // control helpers are made after this call because they need that window as the parent of what
  // they create.
  wxBoxSizer* page = CreateScrolledPage(this, ID_SCROLLEDWINDOW2, "ID_SCROLLEDWINDOW2", &scrolled);
  const FormControls c{scrolled};
  CreateBatchManagement(c, page);
  CreateCommonTables(c, page);
  // Gives the scrolled window a floor of 380 by 600 pixels. It is set before Create goes on to
  // StartAtBestSize.
  scrolled->SetMinSize(wxSize(380, 600));
}

// The list of layers, the facts of the selected one and the commands under
// it (beside it they made the page wider than the pane it opens in), then
// why a run would refuse the selected layer.
void CPNL_InputsCategoricalBASE::CreateBatchManagement(const FormControls& c, wxSizer* page) {
  wxStaticBoxSizer* batch = c.Box(wxID_ANY, "Batch management");
  Place(page, batch, 0, wxALL | wxEXPAND);
  auto* listRow = new wxBoxSizer(wxVERTICAL);
  Place(batch, listRow, 0, wxALL | wxEXPAND);
  // Single selection means that a selection event concerns one layer. No column is inserted here,
  // and a list in report mode shows no rows until it has one.
  m_ListInputs = Named(new wxListCtrl(c.parent, ID_LIST_INPUTS, wxDefaultPosition, wxSize(-1, 300),
                                      wxLC_REPORT | wxLC_ALIGN_LEFT | wxLC_SINGLE_SEL),
                       "ID_LIST_INPUTS");
  // Long paths scroll inside the list: its column would widen it, and the
  // page with it, past the pane.
  m_ListInputs->SetMinSize(wxSize(kListWidth, 300));
  Place(listRow, m_ListInputs, 0, wxALL | wxEXPAND);
  auto* marks = new wxImageList(16, 16, true, 1);
  // The first image added gets index 0, so a list item with image 0 carries the warning mark. The
  // bitmap is requested at 16 by 16 to match the size of the image list.
  marks->Add(wxArtProvider::GetBitmap(wxART_WARNING, wxART_LIST, wxSize(16, 16)));
  // AssignImageList makes the list control the owner, which deletes the images with itself. With
  // SetImageList they would stay this class's to delete.
  m_ListInputs->AssignImageList(marks, wxIMAGE_LIST_SMALL);
  auto* side = new wxBoxSizer(wxVERTICAL);
  Place(listRow, side, 0, wxALL);
  CreateLayerDetails(c, side);
  CreateBatchCommands(c, side);

  // Under the commands, across the group: why a run would refuse the layer.
  // A reason names whole paths, which no label breaks: the field breaks them
  // where it must, and scrolls a long reason.
  m_TxtLayerRefusal = c.Field(ID_TXT_LAYER_REFUSAL, "ID_TXT_LAYER_REFUSAL",
                              wxTE_MULTILINE | wxTE_READONLY | wxTE_BESTWRAP);
  // A dark red, so that the refusal stands out from the facts above it.
  m_TxtLayerRefusal->SetForegroundColour(wxColour(176, 0, 0));
  // Room for five lines of text and 10 pixels more: with a character height of 16 the field is at
  // least 5 * 16 + 10 = 90 pixels high. The small minimum width leaves the real width to wxEXPAND.
  m_TxtLayerRefusal->SetMinSize(wxSize(100, 5 * m_TxtLayerRefusal->GetCharHeight() + 10));
  // While hidden, the field takes no room in the sizer. Code that shows or hides it later has to
  // lay the page out again for the space to open or close.
  m_TxtLayerRefusal->Hide();
  Place(batch, m_TxtLayerRefusal, 0, wxALL | wxEXPAND);
}

// The facts of the selected layer, a caption, a colon and the value a row.
void CPNL_InputsCategoricalBASE::CreateLayerDetails(const FormControls& c, wxSizer* side) {
  // Three columns, with rows added as needed: the seven facts below put in 21 items and so make
  // seven rows.
  auto* details = new wxFlexGridSizer(0, 3, 0, 0);
  Place(side, details, 1, wxALL | wxEXPAND);
  // Adds one row and returns its value label for the caller to keep. The label shows "- - -" until
  // code sets a value and is given kDetailWidth, 160, as its width limit. The rows appear in the
  // order of the calls.
  auto detail = [&](const char* caption, wxWindowID id, const char* name) {
    Place(details, c.Caption(caption), 0, wxALL | wxALIGN_CENTER_VERTICAL);
    Place(details, c.Caption(":"), 0, wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
    // A format's name ("SAGA GIS binary format grid (.sdat)") in lines.
    wxStaticText* value = Named(new WrappedLabel(c.parent, id, wxGetTranslation("- - -"), kDetailWidth), name);
    Place(details, value, 0, wxALL | wxEXPAND | wxALIGN_CENTER_VERTICAL);
    return value;
  };
  // The window names of these labels begin with "wx", which the id constants do not, so a search
  // by name must use that spelling.
  m_FileTypeName = detail("File type", ID_FILE_TYPE_NAME, "wxID_FILE_TYPE_NAME");
  m_FileRowCount = detail("Row count", ID_FILE_ROW_COUNT, "wxID_FILE_ROW_COUNT");
  m_FileColCount = detail("Column count", ID_FILE_COL_COUNT, "wxID_FILE_COL_COUNT");
  m_FileCellSize = detail("Cell size", ID_FILE_CELL_SIZE, "wxID_FILE_CELL_SIZE");
  m_FileBackgroundValue = detail("Background value", ID_FILE_BACKGROUND_VALUE, "wxID_FILE_BACKGROUND_VALUE");
  m_BandId = detail("Band", ID_BAND_ID, "wxID_BAND_ID");
  m_NoDataValue = detail("No data value", ID_NO_DATA_VALUE, "wxID_NO_DATA_VALUE");
}

// The commands on the list, one under the other.
void CPNL_InputsCategoricalBASE::CreateBatchCommands(const FormControls& c, wxSizer* side) {
  auto* commands = new wxBoxSizer(wxVERTICAL);
  Place(side, commands, 0, wxALL | wxEXPAND);
  // Makes a button with a translated label, adds it below the ones before it and returns it.
  // wxEXPAND stretches the buttons to the width of the column, so they come out equally wide
  // whatever their labels.
  auto command = [&](wxWindowID id, const char* name, const char* label) {
    wxButton* b = Named(new wxButton(c.parent, id, wxGetTranslation(label)), name);
    Place(commands, b, 0, wxALL | wxEXPAND);
    return b;
  };
  m_BtnAddInput = command(ID_BTN_ADD_INPUT, "ID_BTN_ADD_INPUT", "Add layer...");
  m_BtnEditInput = command(ID_BTN_EDIT_INPUT, "ID_BTN_EDIT_INPUT", "Edit layer info...");
  m_BtnRemoveInput = command(ID_BTN_REMOVE_INPUT, "ID_BTN_REMOVE_INPUT", "Remove layer");
  m_BtnRemoveAllInput = command(ID_BTN_REMOVE_ALL_INPUT, "ID_BTN_REMOVE_ALL_INPUT", "Remove all layers");
  m_BtnBatchSave = command(ID_BTN_BATCH_SAVE, "ID_BTN_BATCH_SAVE", "Export batch");
  m_BtnBatchLoad = command(ID_BTN_BATCH_LOAD, "ID_BTN_BATCH_LOAD", "Import batch");
}

// The tables every analysis may read, a caption, a file picker and a clear
// button a row; the fixed edge depth stands under the edge depth table it
// replaces.
void CPNL_InputsCategoricalBASE::CreateCommonTables(const FormControls& c, wxSizer* page) {
  wxStaticBoxSizer* common = c.Box(wxID_ANY, "Common tables");
  Place(page, common, 0, wxALL | wxEXPAND);
  // Five rows of three items go in here: four tables and the fixed depth.
  auto* tables = new wxFlexGridSizer(0, 3, 0, 0);
  Place(common, tables, 1, wxALL | wxEXPAND);
  // The text setting in the braces supplies the file dialog's wildcard, so the picker offers the
  // kind of file that the setting declares.
  m_PickFileClassDescriptors =
      TableRow(c, tables, {"Class descriptors", "Pick a class descriptors table", ID_PICK_FILE_CLASS_DESCRIPTORS,
                           "ID_PICK_FILE_CLASS_DESCRIPTORS", plx::text::pclTABLE_PATH_CLASS_DESCRIPTORS,
                           ID_BTN_CLEAR_CLASS_DESCRIPTORS_TABLE, "ID_BTN_CLEAR_CLASS_DESCRIPTORS_TABLE"},
               &m_BtnClearClassDescriptorsTable);
  m_PickFileEdgeDepth =
      TableRow(c, tables, {"Edge depth", "Pick an edge depth table", ID_PICK_FILE_EDGE_DEPTH,
                           "ID_PICK_FILE_EDGE_DEPTH", plx::text::pclTABLE_PATH_EDGE_DEPTH,
                           ID_BTN_CLEAR_EDGE_DEPTH_TABLE, "ID_BTN_CLEAR_EDGE_DEPTH_TABLE"},
               &m_BtnClearEdgeDepthTable);
  // Must stay directly after the edge depth row: the sizer places items in the order they are
  // added, so the position of this call puts the fixed depth under its table.
  CreateFixedDepthRow(c, tables);
  m_PickFileEdgeContrast =
      TableRow(c, tables, {"Edge contrast", "Pick an edge contrast table", ID_PICK_FILE_EDGE_CONTRAST,
                           "ID_PICK_FILE_EDGE_CONTRAST", plx::text::pclTABLE_PATH_EDGE_CONTRAST,
                           ID_BTN_CLEAR_EDGE_CONTRAST_TABLE, "ID_BTN_CLEAR_EDGE_CONTRAST_TABLE"},
               &m_BtnClearEdgeContrastTable);
  m_PickFileSimilarity =
      TableRow(c, tables, {"Similarity", "Pick a similarity table", ID_PICK_FILE_SIMILARITY,
                           "ID_PICK_FILE_SIMILARITY", plx::text::pclTABLE_PATH_SIMILARITY,
                           ID_BTN_CLEAR_SIMILARITY_TABLE, "ID_BTN_CLEAR_SIMILARITY_TABLE"},
               &m_BtnClearSimilarityTable);
  // Columns count from 0, so the pickers and the clear buttons grow, not the captions. With
  // proportion 0 for both, spare width is shared equally: 100 pixels give 50 to each. A clear
  // button is centred in its column without being stretched.
  tables->AddGrowableCol(1, 0);
  tables->AddGrowableCol(2, 0);
}

// The fixed depth replaces the edge depth table: its row stands under it,
// in the middle column.
void CPNL_InputsCategoricalBASE::CreateFixedDepthRow(const FormControls& c, wxSizer* tables) {
  // Fills the caption column. With the box in the middle and the spacer at the end, the row has
  // the three items the sizer expects; without either spacer the edge contrast row would start in
  // the wrong column.
  PlaceSpacer(tables, wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
  auto* fixed = new wxBoxSizer(wxHORIZONTAL);
  Place(tables, fixed, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  m_ChkUseFixedDepthValue = c.Check(ID_CHK_USE_FIXED_DEPTH_VALUE, "ID_CHK_USE_FIXED_DEPTH_VALUE", "Use fixed depth");
  Place(fixed, m_ChkUseFixedDepthValue, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  // Read-only, so the depth is not typed here; the "..." button beside it raises the event for
  // changing it. The field is 60 pixels wide, and -1 leaves the height to the platform.
  m_TxtFixedDepthValue = Named(new wxTextCtrl(c.parent, ID_TXT_FIXED_DEPTH_VALUE, wxEmptyString, wxDefaultPosition,
                                              wxSize(60, -1), wxTE_READONLY),
                               "ID_TXT_FIXED_DEPTH_VALUE");
  Place(fixed, m_TxtFixedDepthValue, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  m_BtnFixedEdgeDepthChange = c.Dots(ID_BTN_FIXED_EDGE_DEPTH_CHANGE, "ID_BTN_FIXED_EDGE_DEPTH_CHANGE");
  Place(fixed, m_BtnFixedEdgeDepthChange, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  // Fills the column where the table rows have their clear button, so that the next caption starts
  // a new row.
  PlaceSpacer(tables, wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
}


// A list event is a command event in wxWidgets, so once skipped it travels up to the parent
// windows as the button clicks do.
void CPNL_InputsCategoricalBASE::OnListInputsSelected(wxListEvent& event) { event.Skip(); }
void CPNL_InputsCategoricalBASE::OnBtnAddInputClick(wxCommandEvent& event) { event.Skip(); }
void CPNL_InputsCategoricalBASE::OnBtnEditInputClick(wxCommandEvent& event) { event.Skip(); }
void CPNL_InputsCategoricalBASE::OnBtnRemoveInputClick(wxCommandEvent& event) { event.Skip(); }
void CPNL_InputsCategoricalBASE::OnBtnRemoveAllInputClick(wxCommandEvent& event) { event.Skip(); }
void CPNL_InputsCategoricalBASE::OnBtnBatchSaveClick(wxCommandEvent& event) { event.Skip(); }
void CPNL_InputsCategoricalBASE::OnBtnBatchLoadClick(wxCommandEvent& event) { event.Skip(); }
// Picker events go up to the parents in the same way. An override can read the new path from the
// event or from the picker member.
void CPNL_InputsCategoricalBASE::OnPickFileClassDescriptorsChanged(wxFileDirPickerEvent& event) { event.Skip(); }
void CPNL_InputsCategoricalBASE::OnBtnClearClassDescriptorsTableClick(wxCommandEvent& event) { event.Skip(); }
void CPNL_InputsCategoricalBASE::OnPickFileEdgeDepthChanged(wxFileDirPickerEvent& event) { event.Skip(); }
void CPNL_InputsCategoricalBASE::OnBtnClearEdgeDepthTableClick(wxCommandEvent& event) { event.Skip(); }
// The check box and the "..." button next to the depth have separate handlers, so switching the
// fixed depth on and changing its value can be handled apart.
void CPNL_InputsCategoricalBASE::OnChkUseFixedDepthValueClick(wxCommandEvent& event) { event.Skip(); }
void CPNL_InputsCategoricalBASE::OnBtnFixedEdgeDepthChangeClick(wxCommandEvent& event) { event.Skip(); }
void CPNL_InputsCategoricalBASE::OnPickFileEdgeContrastChanged(wxFileDirPickerEvent& event) { event.Skip(); }
void CPNL_InputsCategoricalBASE::OnBtnClearEdgeContrastTableClick(wxCommandEvent& event) { event.Skip(); }
void CPNL_InputsCategoricalBASE::OnPickFileSimilarityChanged(wxFileDirPickerEvent& event) { event.Skip(); }
void CPNL_InputsCategoricalBASE::OnBtnClearSimilarityTableClick(wxCommandEvent& event) { event.Skip(); }
