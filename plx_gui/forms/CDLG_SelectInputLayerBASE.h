#pragma once
// Layout of the input dataset dialog: the list of data types (raster
// drivers) on the left; on the right the dataset box with the file path, its
// "..." button and the attribute fields (rows, background, columns, cell
// size, band, no-data value), and under it OK and Cancel. The behaviour
// class fills the list, the fields and the box's label.

#include <wx/dialog.h>

class wxButton;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxStaticBox;
class wxTextCtrl;

class CDLG_SelectInputLayerBASE : public wxDialog {
  wxDECLARE_DYNAMIC_CLASS(CDLG_SelectInputLayerBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  static constexpr int ID_TXT_DATASET_NAME = 10014;
  static constexpr int ID_BTN_SELECT_DATASET = 10015;
  static constexpr int ID_LBL_CELL_SIZE = 10016;
  static constexpr int ID_TEXTCTRL1 = 10023;
  static constexpr int ID_LBL_COL_COUNT = 10024;
  static constexpr int ID_TEXTCTRL2 = 10025;
  static constexpr int ID_LBL_BACKGROUND_VALUE = 10026;
  static constexpr int ID_TEXTCTRL3 = 10027;
  static constexpr int ID_LBL_ROW_COUNT = 10028;
  static constexpr int ID_TXT_ROW_COUNT = 10029;
  static constexpr int ID_CHOICE = 10337;
  static constexpr int ID_LISTCTRL_DATA_TYPE = 10341;
  static constexpr int ID_TEXTCTRL = 10547;

  CDLG_SelectInputLayerBASE();
  CDLG_SelectInputLayerBASE(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                            const wxSize& size, long style);
  ~CDLG_SelectInputLayerBASE() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void Init();
  void CreateControls();

  virtual void OnInitDialog(wxInitDialogEvent& event);
  virtual void OnListctrlDataTypeSelected(wxListEvent& event);
  virtual void OnBtnSelectDatasetClick(wxCommandEvent& event);
  virtual void OnOkClick(wxCommandEvent& event);

  wxListCtrl* m_ListctrlDataType;
  wxStaticBox* m_DatasetSelectionBox;
  wxTextCtrl* m_TxtDatasetName;
  wxTextCtrl* m_TxtRowCount;
  wxTextCtrl* m_Textctrl3;  // background value
  wxTextCtrl* m_Textctrl2;  // column count
  wxTextCtrl* m_Textctrl1;  // cell size
  wxChoice* m_Choice;       // band
  wxTextCtrl* m_Textctrl;   // no-data value
  wxButton* m_Ok;
  wxButton* m_Cancel;
};
