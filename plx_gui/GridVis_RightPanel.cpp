/*
 * Shows what the model knows about a clicked cell and lets the user recolour classes. ShowCell
 * fills the read-out and the two metric lists from the result set, while the legend is built from
 * the model's classes and colours. A colour change goes from a legend button through the colour
 * dialog into the model, and the swatch follows only when RefreshSwatches is called. RebuildLegend
 * and RefreshSwatches share one layout rule: three sizer items per class, in the order of the
 * class list.
 */
#include "plx_gui/GridVis_RightPanel.h"

#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/dcmemory.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "analysis/engines/results/IResultsetSTD.h"
#include "core/PlxConstants.h"
#include "plx_gui/GridVis_PropertyPNL.h"
#include "plx_gui/GridVis_RasterModel.h"

namespace {

// A class as the user knows it: its value in the map, and its name in
// brackets when the model names it ("50 (Forest)").
wxString ClassText(const plx::IResultsetSTD* set, int classCode) {
  if (set == nullptr) return wxString::Format("%d", classCode);
  const plx::ClassLabel label = set->GetClassLabel(classCode);
  if (label.name.empty()) return wxString::Format("%d", label.value);
  return wxString::Format("%d (%s)", label.value, wxString(label.name));
}

wxBitmap Swatch(const wxColour& colour) {
  wxBitmap bitmap(20, 20);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(wxBrush(colour, wxBRUSHSTYLE_SOLID));
  dc.Clear();
  // Takes the bitmap out of the drawing context before it is returned, since a bitmap still
  // selected into one must not be used elsewhere.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

}  // namespace

GridVis_RightPanel::GridVis_RightPanel(wxWindow* parent, GridVis_RasterModel* model)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      model_(model) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  notebook_ = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
  const plx::IResultsetSTD* set = model_->GetResultset();
  patch_list_ = new GridVis_PropertyPNL(notebook_, plx::LEVEL_PATCH, set);
  class_list_ = new GridVis_PropertyPNL(notebook_, plx::LEVEL_CLASS, set);
  notebook_->AddPage(patch_list_, "Patch info", false);
  notebook_->AddPage(class_list_, "Class info", false);
  notebook_->AddPage(BuildColorsPage(), "Colors", false);
  notebook_->SetSelection(0);
  sizer->Add(notebook_, 1, wxEXPAND, 0);
  SetSizer(sizer);
  // Has to follow BuildColorsPage, which creates the legend window and sizer that this fills.
  RebuildLegend();
}

GridVis_RightPanel::~GridVis_RightPanel() = default;

wxPanel* GridVis_RightPanel::BuildColorsPage() {
  colors_page_ = new wxPanel(notebook_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                             "panel");
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(colors_page_, wxID_ANY, "Patch ID:", wxDefaultPosition, wxDefaultSize, 0, "staticText"),
             0, wxALL, 5);
  readout_ = new wxTextCtrl(colors_page_, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY,
                            wxDefaultValidator, "text");
  sizer->Add(readout_, 0, wxEXPAND | wxALL, 5);
  // Made at a size its scroll bar fits in: the toolkit complains about a
  // scrolled window allocated smaller than its bar before the page is laid
  // out.
  legend_ = new wxScrolledWindow(colors_page_, wxID_ANY, wxDefaultPosition, wxSize(100, 100), wxVSCROLL, "panel");
  // Scrolls vertically in steps of 20 pixels and not at all horizontally.
  legend_->SetScrollRate(0, 20);
  legend_sizer_ = new wxFlexGridSizer(3, 5, 5);
  // Spare width goes to the swatch column, so the buttons line up at the right.
  legend_sizer_->AddGrowableCol(1);
  legend_->SetSizer(legend_sizer_);
  sizer->Add(legend_, 1, wxEXPAND | wxALL, 5);
  colors_page_->SetSizer(sizer);
  return colors_page_;
}

void GridVis_RightPanel::RebuildLegend() {
  // Passing true also destroys the old labels, swatches and buttons; without it they would stay on
  // the window as children with no place in the layout.
  legend_sizer_->Clear(true);
  const std::vector<int>& classes = model_->GetClasses();
  if (classes.empty()) {
    legend_sizer_->Add(new wxStaticText(legend_, wxID_ANY, "No raster loaded.\nOpen a GeoTIFF file.", wxDefaultPosition,
                                        wxDefaultSize, 0, "staticText"),
                       0, wxALL, 5);
  }
  // Adds exactly three items per class: text, swatch, button. RefreshSwatches finds a swatch by
  // its position, so another item in a row, or another order, means changing its arithmetic too.
  for (int code : classes) {
    legend_sizer_->Add(new wxStaticText(legend_, wxID_ANY, ClassText(model_->GetResultset(), code), wxDefaultPosition,
                                        wxDefaultSize, 0, "staticText"),
                       0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    legend_sizer_->Add(new wxStaticBitmap(legend_, wxID_ANY, Swatch(model_->GetClassColour(code)), wxDefaultPosition,
                                          wxDefaultSize, 0, "staticBitmap"),
                       0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    auto* change = new wxButton(legend_, wxID_ANY, "Change", wxDefaultPosition, wxSize(70, -1), 0,
                                wxDefaultValidator, "button");
    // The class code is captured by value, so each button keeps its own class after the loop has
    // moved on.
    change->Bind(wxEVT_BUTTON, [this, code](wxCommandEvent&) { OnChangeColour(code); });
    legend_sizer_->Add(change, 0, wxALIGN_CENTER_VERTICAL, 0);
  }
  // Recomputes the scrollable area from the new rows, so that the scroll bar matches the number of
  // classes.
  legend_->FitInside();
  Layout();
}

// Replaces only the bitmaps and keeps the controls, so the buttons and the scroll position survive
// a colour change. With no classes the sizer holds just the hint text, and there is nothing to do.
void GridVis_RightPanel::RefreshSwatches() {
  const std::vector<int>& classes = model_->GetClasses();
  if (classes.empty()) return;
  const wxSizerItemList& items = legend_sizer_->GetChildren();
  std::size_t k = 0;
  for (wxSizerItem* item : items) {
    // Item k belongs to class k / 3 and is a swatch when k % 3 is 1: item 4 is the swatch of the
    // second class. The cast and the range check skip whatever does not fit this pattern.
    auto* swatch = k % 3 == 1 ? wxDynamicCast(item->GetWindow(), wxStaticBitmap) : nullptr;
    if (swatch != nullptr && k / 3 < classes.size()) swatch->SetBitmap(Swatch(model_->GetClassColour(classes[k / 3])));
    ++k;
  }
  Layout();
}

// The dialog opens on the class's present colour, and cancelling changes nothing. The model
// repaints its picture and posts its event; no swatch is touched here.
void GridVis_RightPanel::OnChangeColour(int classCode) {
  wxColourData data;
  data.SetColour(model_->GetClassColour(classCode));
  wxColourDialog dialog(this, &data);
  if (dialog.ShowModal() == wxID_OK) model_->SetClassColour(classCode, dialog.GetColourData().GetColour());
}

void GridVis_RightPanel::ShowCell(int patchId, int classCode) {
  const plx::IResultsetSTD* set = model_->GetResultset();
  if (readout_ != nullptr)
    readout_->SetValue(wxString::Format("Patch ID: %d - Class ID: %s", patchId, ClassText(set, classCode)));
  // Each list is emptied before it is filled, so rows of the previous click do not pile up. The
  // metric id goes along with each row because the list's surface export needs it.
  patch_list_->Clear();
  for (const plx::ResultItem& item : set->GetPatchItems(patchId))
    patch_list_->AddRow(item.acronym, item.value, item.metricId);
  class_list_->Clear();
  for (const plx::ResultItem& item : set->GetClassItems(classCode))
    class_list_->AddRow(item.acronym, item.value, item.metricId);
}
