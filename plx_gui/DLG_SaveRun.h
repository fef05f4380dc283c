#pragma once
// The dialog in which the user saves the result sets of one run: an output
// folder, a base name, the sets to save (a check list, all checked at
// first) and whether the patch-ID grids and the adjacency file are written
// too. It writes nothing itself: it gathers the choices in a path maker,
// which the results browser hands to the store's save after "Save".
//
// The labels always name the files a save writes, the table of the samples
// (`.sample`) too whenever a checked set has a place (the base name as typed:
// earlier files of those names are moved aside by the save, as by the
// automatic one), and the maker's list always matches the checked lines:
// both are refreshed when the dialog opens and on every change of the
// folder, the base name, either check box and the check list.
//
// The patch-ID and adjacency choices are offered only when the run has
// them: a sampled run keeps no patch-ID grids and no adjacency table, so
// for it both stay unticked and cannot be ticked.
//
// The dialog opens at the folder the automatic save writes into (the
// model's output base, resolved as the run resolves it); when the model
// names none, at the folder chosen last, which is remembered for the next
// dialog until the program ends.
//
// "Save" (the button, or Enter in either field) with a folder that cannot
// take the files leaves the dialog open, the names typed kept, and a red
// line under the folder says why ("The folder '<folder>' does not
// exist."); another folder takes the line away.

#include <memory>
#include <string>

#include "plx_gui/forms/CDLG_SaveRunBASE.h"

class wxCheckBox;

namespace plx {

class CPathMaker;
class IResultStore;

class CDLG_SaveRun : public CDLG_SaveRunBASE {
 public:
  // What became of a save offered to the user.
  enum class Outcome { Cancelled, Saved, Failed };
  // The whole save of one run as the user meets it: the dialog shown
  // modally over parent; after "Save", "Saving: RUN-%03d" logged and the
  // store's save run with the choices. Cancelled when the dialog was
  // closed without saving, Failed when the store's save failed (its
  // reasons are in the log). The save ends with a log line that says what
  // is in place: "Results saved using base file name: <base>." (level 4),
  // with where earlier files of the names were moved (SavedLine);
  // with the patch-ID grids it left out counted (level 3); or that the
  // results were not saved (level 2). A save that fell short says the same
  // in a message box.
  static Outcome SaveRun(wxWindow* parent, const std::shared_ptr<IResultStore>& store, int runId);

  explicit CDLG_SaveRun(wxWindow* parent);
  ~CDLG_SaveRun() override;

  // Set before the dialog is shown.
  void SetRunId(int runId) { run_id_ = runId; }
  void SetResultStore(std::shared_ptr<IResultStore> store) { store_ = std::move(store); }
  // The choices; null until the dialog was initialised. Read after OK.
  std::shared_ptr<CPathMaker> GetPathMaker() const { return path_maker_; }

  void OnInitDialog(wxInitDialogEvent& event) override;
  void OnDirpickOutputFolderChanged(wxFileDirPickerEvent& event) override;
  void OnTxtBasenameUpdated(wxCommandEvent& event) override;
  void OnChkPidClick(wxCommandEvent& event) override;
  void OnChkAdjClick(wxCommandEvent& event) override;
  void OnOkClick(wxCommandEvent& event) override;
  void OnCancelClick(wxCommandEvent& event) override;
  void OnCheckListToggle(wxCommandEvent& event);

  // Reads the folder and the base name, remembers the folder, sets the
  // maker's base path, the six labels and the maker's switches and
  // rebuilds the maker's list from the checked lines; enables "Save" only
  // while a folder and a base name are given and a line is checked.
  void UpdateFileNames();

  // The folder the next dialog opens with.
  static std::wstring GetRememberedFolder();

 private:
  int CountChecked() const;
  // Where the dialog opens (see above).
  static std::wstring StartFolder();
  // The red line under the folder; empty hides it.
  void ShowFolderProblem(const std::wstring& text);
  // Grows the dialog to what its controls need; never shrinks it.
  void GrowToFit();
  // Offers a file choice only when the run has what it writes.
  void OfferChoice(wxCheckBox* box, bool available, const wxString& missing);

  int run_id_ = -1;
  std::shared_ptr<IResultStore> store_;
  std::wstring folder_;
  std::wstring base_name_;
  std::wstring refused_folder_;  // the folder "Save" was last refused for
  std::shared_ptr<CPathMaker> path_maker_;
};

}  // namespace plx
