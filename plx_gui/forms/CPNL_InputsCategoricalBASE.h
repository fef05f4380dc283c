#pragma once
// Layout of the "Input layers" page: inside one scrolled window, the group
// "Batch management" (the list of input layers, seven facts of the selected
// layer and the six batch buttons) above the group "Common tables" (the four
// class property table pickers, each with its "X" button, and the fixed edge
// depth row). It reads and writes no model data: its handlers only skip the
// event, and command events pass on to the parent (no block-events style).

#include <wx/panel.h>

struct FormControls;
class wxButton;
class wxCheckBox;
class wxFileDirPickerEvent;
class wxFilePickerCtrl;
class wxListCtrl;
class wxListEvent;
class wxSizer;
class wxStaticText;
class wxTextCtrl;

class CPNL_InputsCategoricalBASE : public wxPanel {
  wxDECLARE_DYNAMIC_CLASS(CPNL_InputsCategoricalBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  static constexpr int ID_BTN_REMOVE_ALL_INPUT = 10000;
  static constexpr int ID_PICK_FILE_EDGE_DEPTH = 10013;
  static constexpr int ID_PICK_FILE_CLASS_DESCRIPTORS = 10030;
  static constexpr int ID_PICK_FILE_EDGE_CONTRAST = 10032;
  static constexpr int ID_FILE_TYPE_NAME = 10077;
  static constexpr int ID_FILE_ROW_COUNT = 10079;
  static constexpr int ID_FILE_COL_COUNT = 10080;
  static constexpr int ID_FILE_CELL_SIZE = 10081;
  static constexpr int ID_FILE_BACKGROUND_VALUE = 10082;
  static constexpr int ID_PICK_FILE_SIMILARITY = 10083;
  static constexpr int ID_BTN_BATCH_SAVE = 10087;
  static constexpr int ID_BTN_BATCH_LOAD = 10088;
  static constexpr int ID_LIST_INPUTS = 10093;
  static constexpr int ID_BTN_FIXED_EDGE_DEPTH_CHANGE = 10255;
  static constexpr int ID_BAND_ID = 10338;
  static constexpr int ID_BTN_ADD_INPUT = 10345;
  static constexpr int ID_BTN_EDIT_INPUT = 10358;
  static constexpr int ID_BTN_REMOVE_INPUT = 10364;
  static constexpr int ID_CHK_USE_FIXED_DEPTH_VALUE = 10494;
  static constexpr int ID_TXT_FIXED_DEPTH_VALUE = 10495;
  static constexpr int ID_NO_DATA_VALUE = 10548;
  static constexpr int ID_SCROLLEDWINDOW2 = 10549;
  static constexpr int ID_BTN_CLEAR_CLASS_DESCRIPTORS_TABLE = 10550;
  static constexpr int ID_BTN_CLEAR_EDGE_DEPTH_TABLE = 10551;
  static constexpr int ID_BTN_CLEAR_EDGE_CONTRAST_TABLE = 10552;
  static constexpr int ID_BTN_CLEAR_SIMILARITY_TABLE = 10553;
  static constexpr int ID_TXT_LAYER_REFUSAL = 10554;
  // The image the list marks a layer with that a run would refuse.
  static constexpr int kRefusedLayerImage = 0;

  CPNL_InputsCategoricalBASE();
  ~CPNL_InputsCategoricalBASE() override;

  // Always true. Sets no extra style: the page's command events reach the
  // notebook when no handler consumes them.
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
  void Init();
  void CreateControls();

  virtual void OnListInputsSelected(wxListEvent& event);
  virtual void OnBtnAddInputClick(wxCommandEvent& event);
  virtual void OnBtnEditInputClick(wxCommandEvent& event);
  virtual void OnBtnRemoveInputClick(wxCommandEvent& event);
  virtual void OnBtnRemoveAllInputClick(wxCommandEvent& event);
  virtual void OnBtnBatchSaveClick(wxCommandEvent& event);
  virtual void OnBtnBatchLoadClick(wxCommandEvent& event);
  virtual void OnPickFileClassDescriptorsChanged(wxFileDirPickerEvent& event);
  virtual void OnBtnClearClassDescriptorsTableClick(wxCommandEvent& event);
  virtual void OnPickFileEdgeDepthChanged(wxFileDirPickerEvent& event);
  virtual void OnBtnClearEdgeDepthTableClick(wxCommandEvent& event);
  virtual void OnChkUseFixedDepthValueClick(wxCommandEvent& event);
  virtual void OnBtnFixedEdgeDepthChangeClick(wxCommandEvent& event);
  virtual void OnPickFileEdgeContrastChanged(wxFileDirPickerEvent& event);
  virtual void OnBtnClearEdgeContrastTableClick(wxCommandEvent& event);
  virtual void OnPickFileSimilarityChanged(wxFileDirPickerEvent& event);
  virtual void OnBtnClearSimilarityTableClick(wxCommandEvent& event);

  wxListCtrl* m_ListInputs;
  wxStaticText* m_FileTypeName;
  wxStaticText* m_FileRowCount;
  wxStaticText* m_FileColCount;
  wxStaticText* m_FileCellSize;
  wxStaticText* m_FileBackgroundValue;
  wxStaticText* m_BandId;
  wxStaticText* m_NoDataValue;
  wxButton* m_BtnAddInput;
  wxButton* m_BtnEditInput;
  wxButton* m_BtnRemoveInput;
  wxButton* m_BtnRemoveAllInput;
  wxButton* m_BtnBatchSave;
  wxButton* m_BtnBatchLoad;
  wxFilePickerCtrl* m_PickFileClassDescriptors;
  wxButton* m_BtnClearClassDescriptorsTable;
  wxFilePickerCtrl* m_PickFileEdgeDepth;
  wxButton* m_BtnClearEdgeDepthTable;
  wxCheckBox* m_ChkUseFixedDepthValue;
  wxTextCtrl* m_TxtFixedDepthValue;
  wxButton* m_BtnFixedEdgeDepthChange;
  wxFilePickerCtrl* m_PickFileEdgeContrast;
  wxButton* m_BtnClearEdgeContrastTable;
  wxFilePickerCtrl* m_PickFileSimilarity;
  wxButton* m_BtnClearSimilarityTable;
  // Why a run would refuse the selected layer; hidden while it would not.
  wxTextCtrl* m_TxtLayerRefusal;

 private:
  // The page's groups and their rows, in the order they are made.
  void CreateBatchManagement(const FormControls& c, wxSizer* page);
  void CreateLayerDetails(const FormControls& c, wxSizer* side);
  void CreateBatchCommands(const FormControls& c, wxSizer* side);
  void CreateCommonTables(const FormControls& c, wxSizer* page);
  void CreateFixedDepthRow(const FormControls& c, wxSizer* tables);
};
