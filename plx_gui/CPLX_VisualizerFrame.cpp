/*
 * Ties one result set to a window. The constructor builds the raster model and both panels and
 * then loads the map; the model's later news arrives as command events, which OnModelEvent passes
 * to the panels. Open wraps this: it shows a frame that loaded and discards one that did not.
 */
#include "plx_gui/CPLX_VisualizerFrame.h"

#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "analysis/engines/results/IResultsetSTD.h"
#include "plx_gui/GridVis_ImagePanel.h"
#include "plx_gui/GridVis_RasterModel.h"
#include "plx_gui/GridVis_RightPanel.h"

// The title is read from set in the base initialiser, before set is moved into set_. The model
// takes a raw pointer from set_, so set_ must stay declared ahead of model_.
CPLX_VisualizerFrame::CPLX_VisualizerFrame(wxWindow* parent, std::shared_ptr<plx::IResultsetSTD> set)
    : wxFrame(parent, wxID_ANY, wxString(set->GetName()), wxDefaultPosition, wxSize(900, 700), wxDEFAULT_FRAME_STYLE,
              "frame"),
      set_(std::move(set)),
      model_(std::make_unique<GridVis_RasterModel>(set_.get())) {
  Bind(EVT_GRIDVIS_MODEL, &CPLX_VisualizerFrame::OnModelEvent, this);
  Bind(wxEVT_MENU, &CPLX_VisualizerFrame::OnExit, this, wxID_EXIT);

  auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  model_->SetOwner(this);
  image_panel_ = new GridVis_ImagePanel(panel, model_.get());
  right_panel_ = new GridVis_RightPanel(panel, model_.get());
  image_panel_->SetRightPanel(right_panel_);
  right_panel_->SetMinSize(wxSize(300, -1));
  right_panel_->SetMaxSize(wxSize(300, -1));
  row->Add(image_panel_, 1, wxEXPAND, 0);
  row->Add(right_panel_, 0, wxEXPAND, 0);
  panel->SetSizer(row);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(panel, 1, wxEXPAND, 0);
  SetSizer(column);

  loaded_ = model_->Load();
}

// Without this call the base class would delete the panels only after model_ is gone.
CPLX_VisualizerFrame::~CPLX_VisualizerFrame() {
  // The panels point to the model: they go first.
  DestroyChildren();
}

CPLX_VisualizerFrame* CPLX_VisualizerFrame::Open(wxWindow* parent, std::shared_ptr<plx::IResultsetSTD> set) {
  auto* frame = new CPLX_VisualizerFrame(parent, std::move(set));
  if (!frame->IsLoaded()) {
    // Destroy deletes a top-level window later, from the event loop, so the box is given no
    // parent.
    frame->Destroy();
    wxMessageBox("The patch map of this result set cannot be shown, see the log window for more info.", "Error",
                 wxOK | wxCENTRE, nullptr);
    return nullptr;
  }
  frame->Maximize(true);
  frame->Show(true);
  return frame;
}

// An event with any other string is ignored.
void CPLX_VisualizerFrame::OnModelEvent(wxCommandEvent& event) {
  if (event.GetString() == "new") {
    image_panel_->OnModelNew();
    right_panel_->RebuildLegend();
  } else if (event.GetString() == "update") {
    image_panel_->OnModelUpdate();
    right_panel_->RefreshSwatches();
  }
}

// The true argument keeps a close handler from vetoing.
void CPLX_VisualizerFrame::OnExit(wxCommandEvent&) { Close(true); }
