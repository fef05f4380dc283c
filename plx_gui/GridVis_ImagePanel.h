#pragma once
// The zoomable, scrollable view of a grid visualiser's patch map. The zoom is
// screen pixels per cell, within [0.1, 20], or down to the zoom that shows
// a map larger than that allows whole; the panel's virtual size is the map
// at that zoom, and a map smaller than the window is centred in it. The map
// opens whole in the window and follows the window's size (a window manager
// gives a new window its size late) until the user zooms.
// The mouse wheel and the '+' and '-' keys zoom, dragging and the arrow keys
// scroll, a click reports the patch and class of the cell under the pointer
// to the side panel, and the context menu copies the picture to the
// clipboard.
//
// Only the part of the map inside the window is ever scaled: a map enlarged
// as a whole would need a bitmap of its full zoomed size (a 2,000-cell-wide
// map at zoom 20 is 40,000 pixels wide), beyond what memory and the toolkit
// hold. The visible part is kept as long as zoom, scroll position, window
// size and colours stay, so repainting only copies it.

#include <wx/bitmap.h>
#include <wx/scrolwin.h>

class GridVis_RasterModel;
class GridVis_RightPanel;

class GridVis_ImagePanel : public wxScrolledWindow {
 public:
  GridVis_ImagePanel(wxWindow* parent, GridVis_RasterModel* model);
  ~GridVis_ImagePanel() override;

  // Where clicks are reported; none at first.
  void SetRightPanel(GridVis_RightPanel* panel) { right_panel_ = panel; }
  // New data: the whole map in the window again.
  void OnModelNew();
  // New colours: repaint.
  void OnModelUpdate();

  double GetZoom() const { return zoom_; }
  bool IsUserZoomed() const { return user_zoomed_; }
  // The map at the zoom: (0, 0) while the model is empty, else at least 1 x 1.
  wxSize GetMapSize() const { return map_size_; }
  // The part of the map shown in the window, as painted, and where its top
  // left corner lies in the window; an invalid bitmap when nothing shows.
  wxBitmap GetVisiblePart(wxPoint& at);
  // Puts the visible part of the map on the clipboard as a bitmap; nothing
  // when nothing shows or the clipboard cannot be opened.
  void CopyToClipboard();

  static constexpr double MIN_ZOOM = 0.1;
  static constexpr double MAX_ZOOM = 20.0;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);

  // Unless the user zoomed: the largest zoom (up to MAX_ZOOM) that shows
  // the whole map in the window.
  void FitWholeMap();
  // The zoom that shows the whole map in the window; 0 while either is empty.
  double WholeMapZoom() const;
  // The zoom within the bounds: MAX_ZOOM at most, and at least MIN_ZOOM or
  // the whole map's zoom, whichever is less.
  double Bounded(double zoom) const;
  // The map size at the zoom becomes the virtual size.
  void UpdateScaledBitmap();
  void CenterView();
  void ZoomByKey(bool in);
  // Where the map starts in the window when it is narrower (lower) than it:
  // (client - map) / 2 per direction, else 0.
  wxPoint CentringOffsets() const;
  void EndDrag();

  GridVis_RasterModel* model_;
  GridVis_RightPanel* right_panel_ = nullptr;
  double zoom_ = 1.0;
  bool user_zoomed_ = false;
  bool dragging_ = false;
  wxPoint drag_start_;
  wxPoint drag_view_start_;  // scroll units
  wxSize map_size_;

  // The visible part and what it was made for.
  struct Part {
    wxBitmap bitmap;
    wxPoint at;
    double zoom = 0;
    wxPoint origin;
    wxSize client;
    unsigned long revision = 0;
  } part_;
  unsigned long revision_ = 1;  // raised with every change of the model's picture
};
