#pragma once
// The "Input layers" page: the model's batch list of input rasters (add,
// edit, remove, remove all, export and import as a batch file, the facts of
// the selected layer) and the common class property tables (class
// descriptors, edge depth or one fixed edge depth, edge contrast,
// similarity). Every change goes into the model at once and marks the
// document modified; WriteToModel has nothing left to write. Any reload
// rebuilds the whole page from the model. A layer a run would refuse (its
// file missing, not in metres, rotated, of a size it cannot have) is marked
// in the list, and the reason shown under it while it is selected.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plx_gui/IUpdateableWND.h"
#include "plx_gui/forms/CPNL_InputsCategoricalBASE.h"

namespace plx {

class IModel_CAT;

class CPNL_InputsCategorical : public CPNL_InputsCategoricalBASE, public IUpdateableWND {
 public:
  CPNL_InputsCategorical() = default;
  ~CPNL_InputsCategorical() override;

  void OnListInputsSelected(wxListEvent& event) override;
  void OnBtnAddInputClick(wxCommandEvent& event) override;
  void OnBtnEditInputClick(wxCommandEvent& event) override;
  void OnBtnRemoveInputClick(wxCommandEvent& event) override;
  void OnBtnRemoveAllInputClick(wxCommandEvent& event) override;
  void OnBtnBatchSaveClick(wxCommandEvent& event) override;
  void OnBtnBatchLoadClick(wxCommandEvent& event) override;
  void OnPickFileClassDescriptorsChanged(wxFileDirPickerEvent& event) override;
  void OnBtnClearClassDescriptorsTableClick(wxCommandEvent& event) override;
  void OnPickFileEdgeDepthChanged(wxFileDirPickerEvent& event) override;
  void OnBtnClearEdgeDepthTableClick(wxCommandEvent& event) override;
  void OnChkUseFixedDepthValueClick(wxCommandEvent& event) override;
  void OnBtnFixedEdgeDepthChangeClick(wxCommandEvent& event) override;
  void OnPickFileEdgeContrastChanged(wxFileDirPickerEvent& event) override;
  void OnBtnClearEdgeContrastTableClick(wxCommandEvent& event) override;
  void OnPickFileSimilarityChanged(wxFileDirPickerEvent& event) override;
  void OnBtnClearSimilarityTableClick(wxCommandEvent& event) override;

  // Reloads the whole page whatever the hint; keeps no root.
  void UpdateFromModel(IUpdateableWND* root, std::int32_t hint) override;
  void WriteToModel() override;
  void SetModel(std::shared_ptr<IModel_CAT> model) override;

  // One row per batch entry, in batch order, a layer a run would refuse
  // marked; clears the selection.
  void RefreshLayerList();
  // Buttons, details and the fixed-depth controls for the current selection.
  void UpdateControlStates();
  void ShowLayerDetails();

 private:
  // The selected row, or -1.
  long SelectedRow() const;
  // Stores a table path and reloads the page.
  void SetTablePath(std::int32_t textId, const wxString& path);
  // Stores the path the picker holds for the text setting, when the
  // setting's declaration takes its file (model/SettingFile: its kind, its
  // values); otherwise shows why in a message box and puts the path the
  // model holds back in the picker, so that the table chosen before stays.
  void PickTable(std::int32_t textId, wxFilePickerCtrl* picker);
  // Shows why a run would refuse the selected layer; hides the text when it
  // would not.
  void ShowRefusal(const std::wstring& reason);
  // Asks whether an imported batch file of `count` layers replaces or
  // extends the list: wxID_YES replace, wxID_NO append, wxID_CANCEL neither.
  int AskReplaceOrAppend(const wxString& file, std::int32_t count) const;
  // Asks whether every layer of the list is to be removed: true for "Remove
  // all", false for "Cancel".
  bool AskRemoveAll() const;

  std::shared_ptr<IModel_CAT> model_;
  // Why a run would refuse the layer of each row (empty: it would not).
  std::vector<std::wstring> refusals_;
};

}  // namespace plx
