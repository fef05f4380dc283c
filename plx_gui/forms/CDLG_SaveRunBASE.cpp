/*
 * Builds the window for saving results: an output folder and a base name on the left with the file
 * names they lead to, a check list on the right, and Save and Cancel below. Create passes
 * CreateControls on as the building step, and the members are null before it. Each change of
 * folder, name or option reaches a virtual handler that only passes the event on, so keeping the
 * displayed names in step with the input is left to overrides. The check list starts empty and is
 * filled from outside as well.
 */
#include "plx_gui/forms/CDLG_SaveRunBASE.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/filepicker.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "plx_gui/forms/FormParts.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDLG_SaveRunBASE, wxDialog);

// The entries point to virtual methods, so overriding one is enough to receive its event. Ticks in
// the check list have no entry here; a class that needs them must bind them itself.
wxBEGIN_EVENT_TABLE(CDLG_SaveRunBASE, wxDialog)
  EVT_INIT_DIALOG(CDLG_SaveRunBASE::OnInitDialog)
  EVT_DIRPICKER_CHANGED(CDLG_SaveRunBASE::ID_DIRPICK_OUTPUT_FOLDER, CDLG_SaveRunBASE::OnDirpickOutputFolderChanged)
  EVT_TEXT(CDLG_SaveRunBASE::ID_TXT_BASENAME, CDLG_SaveRunBASE::OnTxtBasenameUpdated)
  EVT_CHECKBOX(CDLG_SaveRunBASE::ID_CHK_PID, CDLG_SaveRunBASE::OnChkPidClick)
  EVT_CHECKBOX(CDLG_SaveRunBASE::ID_CHK_ADJ, CDLG_SaveRunBASE::OnChkAdjClick)
  EVT_BUTTON(wxID_OK, CDLG_SaveRunBASE::OnOkClick)
  EVT_BUTTON(wxID_CANCEL, CDLG_SaveRunBASE::OnCancelClick)
wxEND_EVENT_TABLE()

CDLG_SaveRunBASE::CDLG_SaveRunBASE() { Init(); }

CDLG_SaveRunBASE::CDLG_SaveRunBASE(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                   const wxSize& size, long style) {
  // While this constructor runs, the derived part does not exist yet, and a virtual call would end
  // in this class. Setup that depends on overrides therefore fits OnInitDialog, which comes when
  // the dialog is shown.
  Init();
  Create(parent, id, caption, pos, size, style);
}

bool CDLG_SaveRunBASE::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                              const wxSize& size, long style) {
  return CreateDialogForm(this, parent, id, caption, pos, size, style, "ID_CDLG_SAVERUNBASE",
                          [this] { CreateControls(); });
}

CDLG_SaveRunBASE::~CDLG_SaveRunBASE() = default;

// Only resets pointers and deletes nothing, as the controls belong to the dialog window. Calling
// it after Create would cut off access to controls that still exist.
void CDLG_SaveRunBASE::Init() {
  m_DirpickOutputFolder = nullptr;
  m_StaticFolderProblem = nullptr;
  m_TxtBasename = nullptr;
  m_StaticPatch = nullptr;
  m_StaticClass = nullptr;
  m_StaticLand = nullptr;
  m_ChkPid = nullptr;
  m_Statictext = nullptr;
  m_ChkAdj = nullptr;
  m_StaticAdj = nullptr;
  m_StaticSample = nullptr;
  m_Checklistbox = nullptr;
  m_Ok = nullptr;
  m_Cancel = nullptr;
}

void CDLG_SaveRunBASE::CreateControls() {
  SetName("ID_CDLG_SAVERUNBASE");
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);

  auto* frame = new wxStaticBox(this, wxID_ANY, wxEmptyString);
  auto* frameSizer = new wxStaticBoxSizer(frame, wxHORIZONTAL);
  Place(top, frameSizer, 1, wxALL | wxEXPAND);
  // One row with two columns: the left column holds the inputs and file names, the right one the
  // check list.
  auto* split = new wxFlexGridSizer(1, 2, 0, 0);
  Place(frameSizer, split, 1, wxALL | wxALIGN_CENTER_VERTICAL);
  auto* left = new wxBoxSizer(wxVERTICAL);
  Place(split, left, 1, wxALL | wxEXPAND | wxALIGN_CENTER_VERTICAL);

  // Captions are not stored in members and share one id and name, so they are meant to stay as
  // they are after creation.
  auto caption = [this](const char* text) {
    return Named(new wxStaticText(this, wxID_STATIC, wxGetTranslation(text), wxDefaultPosition, wxDefaultSize, 0),
                 "wxID_STATIC");
  };
  // A file name in blue: what the save will write.
  auto fileName = [this](int id, const char* text, const char* name) {
    auto* label = Named(new wxStaticText(this, id, wxGetTranslation(text), wxDefaultPosition, wxDefaultSize, 0), name);
    label->SetForegroundColour(wxColour(0, 0, 255, 255));
    return label;
  };
  // Both options start unticked, so each optional output has to be asked for.
  auto checkBox = [this](int id, const char* text, const char* name) {
    auto* box = new wxCheckBox(this, id, wxGetTranslation(text), wxDefaultPosition, wxDefaultSize, 0);
    box->SetValue(false);
    box->SetName(name);
    return box;
  };

  auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
  Place(left, folderRow, 1, wxALL | wxEXPAND);
  Place(folderRow, caption("Out folder"), 0, wxALL | wxALIGN_CENTER_VERTICAL);
  // wxDIRP_DIR_MUST_EXIST limits only the folder chooser. The text field that comes with
  // wxDIRP_USE_TEXTCTRL still accepts a folder that does not exist, so the path needs its own
  // check before it is used.
  m_DirpickOutputFolder =
      Named(new wxDirPickerCtrl(this, ID_DIRPICK_OUTPUT_FOLDER, wxEmptyString, wxEmptyString, wxDefaultPosition,
                                wxSize(200, -1), wxDIRP_USE_TEXTCTRL | wxDIRP_DIR_MUST_EXIST | wxDIRP_SMALL),
            "ID_DIRPICK_OUTPUT_FOLDER");
  Place(folderRow, m_DirpickOutputFolder, 1, wxALL | wxALIGN_CENTER_VERTICAL);
  // The message line starts hidden, and a sizer gives hidden windows no space. Code that shows it
  // must also lay the dialog out again, or the line will not get a place of its own.
  m_StaticFolderProblem =
      Named(new wxStaticText(this, ID_STATIC_FOLDER_PROBLEM, wxEmptyString), "ID_STATIC_FOLDER_PROBLEM");
  m_StaticFolderProblem->SetForegroundColour(wxColour(192, 0, 0));
  m_StaticFolderProblem->Hide();
  Place(left, m_StaticFolderProblem, 0, wxLEFT | wxRIGHT | wxEXPAND);

  auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
  Place(left, nameRow, 1, wxALL | wxEXPAND);
  Place(nameRow, caption("Base name"), 0, wxALL | wxALIGN_CENTER_VERTICAL);
  // The starting name matches the labels below: "out" goes with "out.patch", "out.class" and so
  // on. Those labels are fixed texts, and editing this field does not change them by itself.
  m_TxtBasename = Named(new wxTextCtrl(this, ID_TXT_BASENAME, wxGetTranslation("out"), wxDefaultPosition,
                                       wxSize(150, -1), 0),
                        "ID_TXT_BASENAME");
  Place(nameRow, m_TxtBasename, 1, wxALL | wxALIGN_CENTER_VERTICAL);

  // Cells fill from left to right, so each caption or check box must be followed directly by its
  // file name. One item left out would pair all later captions with the wrong names.
  auto* files = new wxFlexGridSizer(0, 2, 0, 0);
  Place(left, files, 0, wxALL | wxEXPAND);
  Place(files, caption("Patch results file:"), 0, wxALL | wxEXPAND | wxALIGN_CENTER_VERTICAL);
  m_StaticPatch = fileName(wxID_STATIC_PATCH, "out.patch", "wxID_STATIC_PATCH");
  Place(files, m_StaticPatch, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  Place(files, caption("Class result file:"), 0, wxALL | wxALIGN_CENTER_VERTICAL);
  m_StaticClass = fileName(wxID_STATIC_CLASS, "out.class", "wxID_STATIC_CLASS");
  Place(files, m_StaticClass, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  Place(files, caption("Landscape results file:"), 0, wxALL | wxALIGN_CENTER_VERTICAL);
  m_StaticLand = fileName(wxID_STATIC_LAND, "out.land", "wxID_STATIC_LAND");
  Place(files, m_StaticLand, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  // The patch ID and adjacency outputs have a check box where the other rows have a plain caption,
  // as only these two can be switched on and off here.
  m_ChkPid = checkBox(ID_CHK_PID, "Patch IDs folder:", "ID_CHK_PID");
  Place(files, m_ChkPid, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  m_Statictext = fileName(ID_STATICTEXT, "out.pid", "ID_STATICTEXT");
  Place(files, m_Statictext, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  m_ChkAdj = checkBox(ID_CHK_ADJ, "Adjacency file:", "ID_CHK_ADJ");
  Place(files, m_ChkAdj, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  m_StaticAdj = fileName(wxID_STATIC_ADJ, "out.adj", "wxID_STATIC_ADJ");
  Place(files, m_StaticAdj, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  Place(files, caption("Samples table file:"), 0, wxALL | wxALIGN_CENTER_VERTICAL);
  m_StaticSample = fileName(wxID_STATIC_SAMPLE, "out.sample", "wxID_STATIC_SAMPLE");
  Place(files, m_StaticSample, 0, wxALL | wxALIGN_CENTER_VERTICAL);

  // The sets are named by their paths: a long one scrolls rather than
  // being cut off.
  m_Checklistbox = Named(new wxCheckListBox(this, ID_CHECKLISTBOX, wxDefaultPosition, wxSize(250, -1), 0, nullptr,
                                            wxLB_SINGLE | wxLB_HSCROLL),
                         "ID_CHECKLISTBOX");
  Place(split, m_Checklistbox, 1, wxALL | wxEXPAND);
  // Both columns may grow, and since each has proportion 0 they share extra width equally: 100
  // spare pixels give 50 to each.
  split->AddGrowableCol(0, 0);
  split->AddGrowableCol(1, 0);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  Place(top, buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL);
  // The button reads "Save" but carries wxID_OK, so the library's standard OK handling applies to
  // it.
  m_Ok = Named(new wxButton(this, wxID_OK, wxGetTranslation("Save"), wxDefaultPosition, wxDefaultSize, 0), "wxID_OK");
  Place(buttons, m_Ok, 0, wxALL | wxALIGN_CENTER_VERTICAL);
  m_Cancel = Named(new wxButton(this, wxID_CANCEL, wxGetTranslation("Cancel"), wxDefaultPosition, wxDefaultSize, 0),
                   "wxID_CANCEL");
  Place(buttons, m_Cancel, 0, wxALL | wxALIGN_CENTER_VERTICAL);
}

void CDLG_SaveRunBASE::OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }

// Arrives for a folder picked in the chooser as well as for edits in the text field, so an
// override may see half-typed paths.
void CDLG_SaveRunBASE::OnDirpickOutputFolderChanged(wxFileDirPickerEvent& event) { event.Skip(); }

// Also runs when code calls SetValue on the field, which sends a text event; ChangeValue does not
// send one.
void CDLG_SaveRunBASE::OnTxtBasenameUpdated(wxCommandEvent& event) { event.Skip(); }

void CDLG_SaveRunBASE::OnChkPidClick(wxCommandEvent& event) { event.Skip(); }

void CDLG_SaveRunBASE::OnChkAdjClick(wxCommandEvent& event) { event.Skip(); }

// Skipping hands the click to wxDialog, which validates, transfers data and closes with wxID_OK.
// An override that finds the input unusable can return without Skip to keep the dialog open.
void CDLG_SaveRunBASE::OnOkClick(wxCommandEvent& event) { event.Skip(); }

// Here Skip leads to wxDialog's cancel handling, which closes the dialog without validating or
// transferring anything.
void CDLG_SaveRunBASE::OnCancelClick(wxCommandEvent& event) { event.Skip(); }
