#pragma once
// The dialog that asks where a metric surface goes: a save picker with a
// text field, so the user may type a new file name or pick one in the file
// chooser. Whether an existing file may be replaced the export decides once
// the dialog has closed (a typed name never passes through the chooser's own
// question); a destination its check refuses (a folder that does not exist)
// is said in an error box over the dialog, which stays open with what was
// typed. Enter confirms it.

#include <functional>

#include <wx/dialog.h>

class wxFilePickerCtrl;

class GridVis_SelectSetricSurfaceFileDLG : public wxDialog {
 public:
  // Titled `title`, the picker filtered by `wildcard` and holding
  // `defaultFile` at first.
  GridVis_SelectSetricSurfaceFileDLG(wxWindow* parent, const wxString& title, const wxString& wildcard,
                                     const wxString& defaultFile);
  ~GridVis_SelectSetricSurfaceFileDLG() override;

  // The path in the picker as it stands (possibly empty or relative).
  wxString GetPath() const;
  wxFilePickerCtrl* GetPicker() const { return picker_; }
  // Asked with the picker's path when the user confirms: empty lets the
  // dialog close with OK, any other text is the problem shown instead.
  void SetCheck(std::function<wxString(const wxString& path)> check) { check_ = std::move(check); }

  // Refuses OK while the check finds a problem, after saying it.
  bool TransferDataFromWindow() override;

 private:
  wxFilePickerCtrl* picker_ = nullptr;
  std::function<wxString(const wxString&)> check_;
};
