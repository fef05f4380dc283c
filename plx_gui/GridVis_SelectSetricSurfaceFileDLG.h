#pragma once
// The dialog that asks where a metric surface goes: a save picker with a
// text field, so the user may type a new file name or pick one in the file
// chooser. Whether the file may be written, and whether an existing one may
// be replaced, the export decides once the dialog has closed (a typed name
// never passes through the chooser's own question). Enter confirms it.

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

 private:
  wxFilePickerCtrl* picker_ = nullptr;
};
