#pragma once
// Layout of the results browser page: on the left a "Run list:" group with
// the tree of runs and result sets, a one-line hint and "Drop all"; on the
// right a notebook with the patch, class and landscape grids. A check box
// and two buttons of the left column are made hidden and stay hidden.
//
// Every size and border is given in dialog units and converted with the
// window's font, so the page grows with a larger system font.

#include <wx/panel.h>
#include <wx/treebase.h>

class wxButton;
class wxCheckBox;
class wxGrid;
class wxTreeCtrl;
class wxTreeEvent;

class CPNL_ResultsTreeCategoricalBASE : public wxPanel {
  wxDECLARE_DYNAMIC_CLASS(CPNL_ResultsTreeCategoricalBASE);
  wxDECLARE_EVENT_TABLE();

 public:
  // Control ids of this form.
  static constexpr int ID_PNL_NEW_RESULTS = 10303;
  static constexpr int ID_GRD_LAND_RESULTS = 10272;
  static constexpr int ID_GRD_PATCH_RESULTS = 10306;
  static constexpr int ID_GRD_CLASS_RESULTS = 10314;
  static constexpr int IDC_TABS = 10336;
  static constexpr int ID_SAVE_SELECTED_RUN = 10360;
  static constexpr int ID_DROP_ALL = 10361;
  static constexpr int ID_DROP_SELECTED_RUN = 10362;
  static constexpr int IDC_RUN_LIST = 10368;
  static constexpr int IDC_SAVE_ADJ_CHK = 10379;
  // The run list's least width, in dialog units.
  static constexpr int kRunListDialogWidth = 80;

  CPNL_ResultsTreeCategoricalBASE();
  CPNL_ResultsTreeCategoricalBASE(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                  long style);
  ~CPNL_ResultsTreeCategoricalBASE() override;

  void Init();
  void CreateControls();

  virtual void OnRunListSelChanged(wxTreeEvent& event);
  virtual void OnSaveSelectedRunClick(wxCommandEvent& event);
  virtual void OnDropSelectedRunClick(wxCommandEvent& event);
  virtual void OnDropAllClick(wxCommandEvent& event);

  wxTreeCtrl* m_RunList;
  wxCheckBox* m_SaveAdjChk;
  wxButton* m_SaveSelectedRun;
  wxButton* m_DropSelectedRun;
  wxButton* m_DropAll;
  wxGrid* m_GrdPatchResults;
  wxGrid* m_GrdClassResults;
  wxGrid* m_GrdLandResults;
};
