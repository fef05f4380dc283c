#pragma once
// The grid visualiser: a window of its own that draws the patch map of one
// result set, every cell in the colour of its patch's class, with the zoomable
// map on the left and the side panel (metric lists, legend, metric-surface
// export) on the right. The results tree's "Visualize ..." command opens one
// per chosen set, as a child of the results page; several may be open.
//
// The frame holds its set through a shared pointer: deleting the set's run,
// or dropping all runs, while the window is open leaves the set (and its
// patch-ID grid on disk) alive until the window goes.

#include <memory>

#include <wx/frame.h>

namespace plx {
class IResultsetSTD;
}

class GridVis_ImagePanel;
class GridVis_RasterModel;
class GridVis_RightPanel;

class CPLX_VisualizerFrame : public wxFrame {
 public:
  // Titled with the set's name, 900 by 700 pixels, window name "frame";
  // builds the window and loads the model, whose "new" event waits in the
  // queue. Neither maximised nor shown (the caller does both, after checking
  // IsLoaded). set is not null.
  CPLX_VisualizerFrame(wxWindow* parent, std::shared_ptr<plx::IResultsetSTD> set);
  ~CPLX_VisualizerFrame() override;

  // The visualiser of the set, maximised and shown. When the set's patch map
  // cannot be read, the frame goes again, an "Error" box says so (the reason
  // is in the log) and the result is null.
  static CPLX_VisualizerFrame* Open(wxWindow* parent, std::shared_ptr<plx::IResultsetSTD> set);

  // Whether the model holds the set's patch map.
  bool IsLoaded() const { return loaded_; }
  const std::shared_ptr<plx::IResultsetSTD>& GetResultset() const { return set_; }
  GridVis_RasterModel& GetModel() const { return *model_; }
  GridVis_ImagePanel* GetImagePanel() const { return image_panel_; }
  GridVis_RightPanel* GetRightPanel() const { return right_panel_; }

  // The model's news: "new" and "update" go to the image and side panels.
  void OnModelEvent(wxCommandEvent& event);
  void OnExit(wxCommandEvent& event);

 private:
  std::shared_ptr<plx::IResultsetSTD> set_;
  std::unique_ptr<GridVis_RasterModel> model_;
  GridVis_ImagePanel* image_panel_ = nullptr;
  GridVis_RightPanel* right_panel_ = nullptr;
  bool loaded_ = false;
};
