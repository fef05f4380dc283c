#pragma once
// The side panel of a grid visualiser window, 300 pixels wide: a notebook
// with the metric values of the last clicked patch ("Patch info") and of its
// class ("Class info"), and "Colors" with the read-out of the click and the
// legend, one row per class with its code, a swatch of its colour and a
// "Change" button. The legend is rebuilt when the model has new data and
// its swatches repainted when a colour changes.

#include <wx/panel.h>

class wxFlexGridSizer;
class wxNotebook;
class wxScrolledWindow;
class wxStaticBitmap;
class wxTextCtrl;
class GridVis_PropertyPNL;
class GridVis_RasterModel;

class GridVis_RightPanel : public wxPanel {
 public:
  // Builds the three pages; the legend starts with its empty-state text.
  GridVis_RightPanel(wxWindow* parent, GridVis_RasterModel* model);
  ~GridVis_RightPanel() override;

  // The legend from the model's classes.
  void RebuildLegend();
  // Every swatch from the model's class colours.
  void RefreshSwatches();
  // The read-out "Patch ID: %d - Class ID: %d" and both lists for a click.
  void ShowCell(int patchId, int classCode);
  // Asks for a new colour of the class in the colour dialog.
  void OnChangeColour(int classCode);

  wxNotebook* GetNotebook() const { return notebook_; }
  GridVis_PropertyPNL* GetPatchList() const { return patch_list_; }
  GridVis_PropertyPNL* GetClassList() const { return class_list_; }
  wxTextCtrl* GetReadout() const { return readout_; }
  wxScrolledWindow* GetLegend() const { return legend_; }

 private:
  wxPanel* BuildColorsPage();

  GridVis_RasterModel* model_;
  wxNotebook* notebook_ = nullptr;
  GridVis_PropertyPNL* patch_list_ = nullptr;
  GridVis_PropertyPNL* class_list_ = nullptr;
  wxPanel* colors_page_ = nullptr;
  wxTextCtrl* readout_ = nullptr;
  wxScrolledWindow* legend_ = nullptr;
  wxFlexGridSizer* legend_sizer_ = nullptr;
};
