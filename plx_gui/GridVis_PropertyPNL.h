#pragma once
// One metric list of a grid visualiser's side panel: the patch list (level
// 2) or the class list (level 3) of the last clicked cell, a row per metric
// with its acronym, its value as text and its metric id. A right click on a
// metric row offers "Export metric surface for <acronym>": the metric over
// the set's patch-ID grid as a GeoTIFF surface (see ExportMetricSurface),
// which the metric surface viewer then shows.
//
// The export asks for a destination file (a name without a folder goes into
// the folder of the model's result files), keeps the dialog open while the
// destination's folder does not exist (or cannot take the file), refuses a
// file the analysis reads (the patch-ID grid, an input), asks before it
// replaces another file, and
// confirms and starts the viewer only when the surface was written; a
// failure shows an error and starts nothing. The identity rows ("PID",
// "TYPE") and the "NO METRIC" row of a cell without values offer no export.

#include <wx/panel.h>

class wxListCtrl;

namespace plx {
class IResultsetSTD;
}

class GridVis_PropertyPNL : public wxPanel {
 public:
  // level: 2 patch list, 3 class list. The set is not owned; it outlives the
  // panel.
  GridVis_PropertyPNL(wxWindow* parent, int level, const plx::IResultsetSTD* set, wxWindowID id = wxID_ANY,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  ~GridVis_PropertyPNL() override;

  void AddRow(const wxString& name, const wxString& value, int metricId);
  void Clear();
  // The first selected row's index and metric id; false when none is selected.
  bool GetSelected(long& index, int& metricId) const;

  void OnItemRightClick(wxMouseEvent& event);
  void OnMenuSaveSurface(wxCommandEvent& event);

  wxListCtrl* GetList() const { return list_; }
  int GetLevel() const { return level_; }

  // The command id of the export in the row's menu.
  static constexpr int ID_EXPORT_SURFACE = 1001;

 private:
  // The destination the user chose (Destination), or empty when the export
  // is abandoned.
  wxString AskDestination(const wxString& name);
  // The file a typed path names: absolute, with the ".tif" the writer would
  // add; a name without a folder, as the dialog offers one, is taken in
  // SurfaceFolder(). Empty stays empty.
  static wxString Destination(const wxString& typed);
  // Empty when the destination's folder can take the surface, else the
  // problem as the user is told it ("The folder '...' does not exist.").
  static wxString FolderProblem(const wxString& destination);
  // Where a surface named without a folder goes: beside the results it comes
  // from, in the folder of the active model's output base path as the run's
  // result files resolve it (a bare base lies beside the model file), when
  // that folder exists; else the user's home folder. Never the folder the
  // program happens to be working in (the last file dialog's).
  static wxString SurfaceFolder();
  void ExportSurface(const wxString& name, int metricId);

  wxListCtrl* list_ = nullptr;
  int level_;
  const plx::IResultsetSTD* set_;
};
