#pragma once
// Layout of the save-run dialog: inside one frame the output folder, the
// base name and the five file names a save writes (patch, class and
// landscape results, the patch-ID folder and the adjacency file, the last
// two behind check boxes) on the left, a check list of the run's result sets
// on the right; "Save" and "Cancel" below the frame. Under the folder row a
// red line, hidden at first, tells why the folder cannot take the files.

#include <wx/dialog.h>

class wxButton;
class wxCheckBox;
class wxCheckListBox;
class wxDirPickerCtrl;
class wxFileDirPickerEvent;
class wxStaticText;
class wxTextCtrl;

class CDLG_SaveRunBASE : public wxDialog {
  wxDECLARE_DYNAMIC_CLASS(CDLG_SaveRunBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  // Control ids of this form.
  static constexpr int ID_CDLG_SAVERUNBASE = 10000;
  static constexpr int ID_CHECKLISTBOX = 10001;
  static constexpr int ID_STATICTEXT = 10002;
  static constexpr int ID_TXT_BASENAME = 10003;
  static constexpr int ID_DIRPICK_OUTPUT_FOLDER = 10004;
  static constexpr int ID_CHK_ADJ = 10005;
  static constexpr int ID_STATIC_FOLDER_PROBLEM = 10006;
  static constexpr int wxID_STATIC_PATCH = 10559;
  static constexpr int wxID_STATIC_CLASS = 10560;
  static constexpr int wxID_STATIC_LAND = 10561;
  static constexpr int wxID_STATIC_ADJ = 10562;
  static constexpr int ID_CHK_PID = 10563;
  static constexpr int wxID_STATIC_SAMPLE = 10564;

  CDLG_SaveRunBASE();
  CDLG_SaveRunBASE(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                   long style);
  ~CDLG_SaveRunBASE() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void Init();
  void CreateControls();

  virtual void OnInitDialog(wxInitDialogEvent& event);
  virtual void OnDirpickOutputFolderChanged(wxFileDirPickerEvent& event);
  virtual void OnTxtBasenameUpdated(wxCommandEvent& event);
  virtual void OnChkPidClick(wxCommandEvent& event);
  virtual void OnChkAdjClick(wxCommandEvent& event);
  virtual void OnOkClick(wxCommandEvent& event);
  virtual void OnCancelClick(wxCommandEvent& event);

  wxDirPickerCtrl* m_DirpickOutputFolder;
  wxStaticText* m_StaticFolderProblem;
  wxTextCtrl* m_TxtBasename;
  wxStaticText* m_StaticPatch;
  wxStaticText* m_StaticClass;
  wxStaticText* m_StaticLand;
  wxCheckBox* m_ChkPid;
  wxStaticText* m_Statictext;
  wxCheckBox* m_ChkAdj;
  wxStaticText* m_StaticAdj;
  wxStaticText* m_StaticSample;
  wxCheckListBox* m_Checklistbox;
  wxButton* m_Ok;
  wxButton* m_Cancel;
};
