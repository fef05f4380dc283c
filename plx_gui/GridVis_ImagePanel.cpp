/*
 * Draws a patch map at the current zoom in a scrolled window and turns mouse and key input into
 * zooming, scrolling, cell clicks and copying. A new zoom is bounded first, then
 * UpdateScaledBitmap derives map_size_ and the scroll range from it; centring, scrolling and
 * painting read map_size_, so they must come after. Painting and copying both go through
 * GetVisiblePart, which samples the pixels inside the window from the model's image and keeps them
 * in part_. A changed picture must raise revision_, or the kept pixels would be shown again.
 */
#include "plx_gui/GridVis_ImagePanel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/dcbuffer.h>
#include <wx/menu.h>

#include "plx_gui/GridVis_RasterModel.h"
#include "plx_gui/GridVis_RightPanel.h"

namespace {

constexpr int kScrollRate = 20;  // pixels per scroll unit, both directions

// The screen pixels of `cells` cells at `zoom`, whole ones; at least 1.
int ScaledLength(int cells, double zoom) { return std::max(1, static_cast<int>(cells * zoom)); }

// The cell shown at each pixel of a run of `count` pixels whose first lies
// `first` pixels into the zoomed map.
std::vector<int> CellsAlong(int first, int count, double zoom, int cells) {
  std::vector<int> index(static_cast<std::size_t>(count));
  // Pixel to cell by division: at zoom 2.5 the pixels 3 and 4 give 1.2 and 1.6, both cell 1, and
  // pixel 5 gives cell 2. The cap keeps the index inside the map whatever the rounding does.
  for (int i = 0; i < count; ++i) index[i] = std::min(cells - 1, static_cast<int>((first + i) / zoom));
  return index;
}

}  // namespace

GridVis_ImagePanel::GridVis_ImagePanel(wxWindow* parent, GridVis_RasterModel* model)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxWANTS_CHARS,
                       "panel"),
      model_(model) {
  // wxAutoBufferedPaintDC in OnPaint requires this style; the background is then not erased
  // beforehand, so OnPaint clears it itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &GridVis_ImagePanel::OnPaint, this);
  Bind(wxEVT_SIZE, &GridVis_ImagePanel::OnSize, this);
  Bind(wxEVT_LEFT_DOWN, &GridVis_ImagePanel::OnLeftDown, this);
  // The toolkit turns the second press of a quick pair into a double click
  // alone: it is a press all the same, or the second of two clicks is lost.
  Bind(wxEVT_LEFT_DCLICK, &GridVis_ImagePanel::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &GridVis_ImagePanel::OnLeftUp, this);
  Bind(wxEVT_MOTION, &GridVis_ImagePanel::OnMotion, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &GridVis_ImagePanel::OnCaptureLost, this);
  Bind(wxEVT_MOUSEWHEEL, &GridVis_ImagePanel::OnMouseWheel, this);
  Bind(wxEVT_KEY_DOWN, &GridVis_ImagePanel::OnKeyDown, this);
  Bind(wxEVT_CONTEXT_MENU, &GridVis_ImagePanel::OnContextMenu, this);
  SetFocus();
  SetScrollRate(kScrollRate, kScrollRate);
}

GridVis_ImagePanel::~GridVis_ImagePanel() {
  // A window must not be destroyed while it holds the mouse capture, which it does if it is closed
  // in mid-drag.
  if (HasCapture()) ReleaseMouse();
}

void GridVis_ImagePanel::OnModelNew() {
  // Cleared first, because FitWholeMap does nothing while the flag is set.
  user_zoomed_ = false;
  ++revision_;
  FitWholeMap();
  // FitWholeMap returns early when the model or window is empty; this call still brings map_size_
  // in line with the new model.
  UpdateScaledBitmap();
  CenterView();
  Refresh();
}

void GridVis_ImagePanel::OnModelUpdate() {
  // Zoom, scroll position and window size stay the same here, so the revision alone tells
  // GetVisiblePart that its kept bitmap is out of date.
  ++revision_;
  UpdateScaledBitmap();
  Refresh(true);
}

double GridVis_ImagePanel::WholeMapZoom() const {
  // The window's own size: the map that fits needs no scroll bars, whether
  // or not the previous zoom had them shown.
  const wxSize room = GetSize();
  if (model_->GetWidth() == 0 || model_->GetHeight() == 0 || room.x <= 0 || room.y <= 0) return 0.0;
  // The tighter direction decides: 2000 x 500 cells in a 400 x 200 window give 0.2 and 0.4, so
  // 0.2.
  return std::min(static_cast<double>(room.x) / model_->GetWidth(), static_cast<double>(room.y) / model_->GetHeight());
}

double GridVis_ImagePanel::Bounded(double zoom) const {
  const double whole = WholeMapZoom();
  // A map 10,000 cells wide in a window 500 pixels wide needs zoom 0.05, so the lower bound drops
  // from 0.1 to 0.05 for it. A small map keeps 0.1.
  const double lowest = whole > 0.0 ? std::min(MIN_ZOOM, whole) : MIN_ZOOM;
  return std::clamp(zoom, lowest, MAX_ZOOM);
}

void GridVis_ImagePanel::FitWholeMap() {
  const double whole = WholeMapZoom();
  if (user_zoomed_ || whole <= 0.0) return;
  zoom_ = Bounded(whole);
  UpdateScaledBitmap();
}

// Makes no bitmap: it records the zoomed size and passes it on as the scroll range. While the
// model has a size but no valid image, the previous map size is kept.
void GridVis_ImagePanel::UpdateScaledBitmap() {
  if (model_->GetWidth() == 0 || model_->GetHeight() == 0) {
    map_size_ = wxSize(0, 0);
  } else if (model_->GetImage().IsOk()) {
    map_size_ = wxSize(ScaledLength(model_->GetWidth(), zoom_), ScaledLength(model_->GetHeight(), zoom_));
  } else {
    return;
  }
  SetVirtualSize(map_size_);
}

// Shows the middle of the map horizontally and its top vertically. Scroll takes units, not pixels:
// a map of 1000 pixels in a window of 600 has 400 in excess, so it starts at pixel 200, which is
// unit 10 at 20 pixels per unit.
void GridVis_ImagePanel::CenterView() {
  const int excess = map_size_.x - GetClientSize().x;
  int x = excess > 0 ? excess / 2 : 0;
  int ppx = 0, ppy = 0;
  GetScrollPixelsPerUnit(&ppx, &ppy);
  if (ppx > 0) x /= ppx;
  Scroll(x, 0);
}

wxPoint GridVis_ImagePanel::CentringOffsets() const {
  const wxSize client = GetClientSize();
  return wxPoint(map_size_.x < client.x ? (client.x - map_size_.x) / 2 : 0,
                 map_size_.y < client.y ? (client.y - map_size_.y) / 2 : 0);
}

wxBitmap GridVis_ImagePanel::GetVisiblePart(wxPoint& at) {
  const wxImage& image = model_->GetImage();
  if (!image.IsOk() || map_size_.x <= 0 || map_size_.y <= 0) return wxBitmap();
  const wxSize client = GetClientSize();
  // Where the map's top left corner lies in the window.
  const wxPoint origin = CentringOffsets() - CalcUnscrolledPosition(wxPoint(0, 0));
  // The map's rectangle cut to the window. Scrolled by 200 pixels, origin.x is -200, so x0 is 0
  // and sampling starts at x0 - origin.x = 200 pixels into the zoomed map.
  const int x0 = std::max(0, origin.x), x1 = std::min(client.x, origin.x + map_size_.x);
  const int y0 = std::max(0, origin.y), y1 = std::min(client.y, origin.y + map_size_.y);
  if (x1 <= x0 || y1 <= y0) return wxBitmap();
  at = wxPoint(x0, y0);
  if (part_.bitmap.IsOk() && part_.zoom == zoom_ && part_.origin == origin && part_.client == client &&
      part_.revision == revision_)
    return part_.bitmap;

  const int w = x1 - x0, h = y1 - y0;
  const std::vector<int> columns = CellsAlong(x0 - origin.x, w, zoom_, model_->GetWidth());
  const std::vector<int> rows = CellsAlong(y0 - origin.y, h, zoom_, model_->GetHeight());
  // Left uncleared, since the loops below write every pixel.
  wxImage part(w, h, false);
  const unsigned char* source = image.GetData();
  unsigned char* target = part.GetData();
  // wxImage keeps three bytes per pixel, row after row without padding, so a row's offset is its
  // number times this.
  const std::size_t sourceRow = static_cast<std::size_t>(model_->GetWidth()) * 3;
  for (int y = 0; y < h; ++y) {
    const unsigned char* from = source + static_cast<std::size_t>(rows[y]) * sourceRow;
    unsigned char* to = target + static_cast<std::size_t>(y) * w * 3;
    for (int x = 0; x < w; ++x) std::memcpy(to + 3 * x, from + 3 * static_cast<std::size_t>(columns[x]), 3);
  }
  part_ = Part{wxBitmap(part), at, zoom_, origin, client, revision_};
  return part_.bitmap;
}

void GridVis_ImagePanel::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  wxPoint at;
  const wxBitmap part = GetVisiblePart(at);
  if (part.IsOk()) dc.DrawBitmap(part, at, false);
}

void GridVis_ImagePanel::OnSize(wxSizeEvent& event) {
  FitWholeMap();
  CenterView();
  Refresh(true);
  event.Skip();  // the scrolled window sets its scroll bars for the new size
}

void GridVis_ImagePanel::OnLeftDown(wxMouseEvent& event) {
  SetFocus();
  // Both starts are kept for the whole drag: OnMotion scrolls relative to them and OnLeftUp
  // measures the distance moved to tell a click from a drag.
  drag_start_ = event.GetPosition();
  drag_view_start_ = GetViewStart();
  dragging_ = true;
  // With the capture, motion and the release still arrive when the pointer leaves the window.
  if (!HasCapture()) CaptureMouse();
  event.Skip();
}

void GridVis_ImagePanel::OnMotion(wxMouseEvent& event) {
  if (dragging_ && event.Dragging()) {
    int ppx = 0, ppy = 0;
    GetScrollPixelsPerUnit(&ppx, &ppy);
    if (ppx > 0 && ppy > 0) {
      const wxPoint p = event.GetPosition();
      // Measured from the start of the drag rather than the last event, so the remainders lost in
      // the division do not add up. Pulling 50 pixels to the left adds 50 / 20 = 2 units. Negative
      // targets are raised to 0, as Scroll reads -1 as "leave this direction alone".
      Scroll(std::max(0, (drag_start_.x - p.x) / ppx + drag_view_start_.x),
             std::max(0, (drag_start_.y - p.y) / ppy + drag_view_start_.y));
    }
  }
  event.Skip();
}

void GridVis_ImagePanel::OnLeftUp(wxMouseEvent& event) {
  if (!dragging_) {
    event.Skip();
    return;
  }
  const wxPoint p = event.GetPosition();
  // Under 3 pixels in both directions counts as a click; such a movement is also too short to
  // scroll by a unit of 20.
  if (std::abs(drag_start_.x - p.x) < 3 && std::abs(drag_start_.y - p.y) < 3) {
    const wxPoint u = CalcUnscrolledPosition(p);
    const wxPoint offsets = CentringOffsets();
    // Truncation toward zero: less than a cell into the margin left of (or
    // above) the map still counts as column (row) 0.
    const int column = static_cast<int>((u.x - offsets.x) / zoom_);
    const int row = static_cast<int>((u.y - offsets.y) / zoom_);
    if (column >= 0 && column < model_->GetWidth() && row >= 0 && row < model_->GetHeight() &&
        right_panel_ != nullptr)
      right_panel_->ShowCell(model_->GetPatchId(column, row), model_->GetClassId(column, row));
  }
  EndDrag();
  event.Skip();
}

// The capture is already gone here, so it must not be released again as EndDrag would.
void GridVis_ImagePanel::OnCaptureLost(wxMouseCaptureLostEvent&) { dragging_ = false; }

void GridVis_ImagePanel::EndDrag() {
  dragging_ = false;
  if (HasCapture()) ReleaseMouse();
}

void GridVis_ImagePanel::OnMouseWheel(wxMouseEvent& event) {
  user_zoomed_ = true;
  const wxPoint p = event.GetPosition();
  const wxPoint u = CalcUnscrolledPosition(p);
  const wxPoint before = CentringOffsets();
  // The pointer's place in the zoomed map, free of scrolling and of the centring margin. It has to
  // be taken before zoom_ and map_size_ change.
  const int ix = u.x - before.x, iy = u.y - before.y;

  const double old = zoom_;
  zoom_ = Bounded(event.GetWheelRotation() > 0 ? old * 1.1 : old * 0.9);
  UpdateScaledBitmap();

  // The map point under the pointer stays under it.
  const double ratio = zoom_ / old;
  const int nx = static_cast<int>(ix * ratio), ny = static_cast<int>(iy * ratio);
  const wxPoint after = CentringOffsets();
  const wxSize client = GetClientSize();
  // Pointer at 300 with the view scrolled by 200 gives ix = 500; going from zoom 2 to 2.2 makes nx
  // 550, so the view should start at 250. Whole units of 20 allow 12, or 240 pixels, so the point
  // can be off by less than one unit. The limits keep the view inside the map.
  const int sx = std::max(0, std::min(nx - p.x + after.x, map_size_.x - client.x));
  const int sy = std::max(0, std::min(ny - p.y + after.y, map_size_.y - client.y));
  int ppx = 0, ppy = 0;
  GetScrollPixelsPerUnit(&ppx, &ppy);
  if (ppx > 0 && ppy > 0) Scroll(sx / ppx, sy / ppy);
  Refresh(true);
}

void GridVis_ImagePanel::ZoomByKey(bool in) {
  user_zoomed_ = true;
  // Dividing by the same factor lets '-' undo '+' as long as no bound was met. The keys have no
  // pointer position to hold, so the view is centred again.
  zoom_ = Bounded(in ? zoom_ * 1.1 : zoom_ / 1.1);
  UpdateScaledBitmap();
  CenterView();
  Refresh(true);
}

void GridVis_ImagePanel::OnKeyDown(wxKeyEvent& event) {
  int ppx = 0, ppy = 0;
  GetScrollPixelsPerUnit(&ppx, &ppy);
  const wxPoint start = GetViewStart();
  auto scrollBy = [&](int dx, int dy) {
    if (ppx > 0 && ppy > 0) Scroll(std::max(0, start.x + dx / ppx), std::max(0, start.y + dy / ppy));
  };
  switch (event.GetKeyCode()) {
    case WXK_LEFT: scrollBy(-kScrollRate, 0); break;
    case WXK_RIGHT: scrollBy(kScrollRate, 0); break;
    case WXK_UP: scrollBy(0, -kScrollRate); break;
    case WXK_DOWN: scrollBy(0, kScrollRate); break;
    case '+':
    case WXK_NUMPAD_ADD: ZoomByKey(true); break;
    case '-':
    case WXK_NUMPAD_SUBTRACT: ZoomByKey(false); break;
    default: event.Skip(); break;
  }
}

void GridVis_ImagePanel::OnContextMenu(wxContextMenuEvent& event) {
  wxMenu menu;
  menu.Append(wxID_COPY, "Copy");
  wxPoint where = event.GetPosition();
  // A menu opened from the keyboard has no position; the default is passed on unconverted, and the
  // toolkit then uses the mouse position.
  if (where != wxDefaultPosition) where = ScreenToClient(where);
  if (GetPopupMenuSelectionFromUser(menu, where) == wxID_COPY) CopyToClipboard();
}

void GridVis_ImagePanel::CopyToClipboard() {
  wxPoint at;
  const wxBitmap part = GetVisiblePart(at);
  if (!part.IsOk() || part.GetWidth() < 1 || part.GetHeight() < 1) return;
  if (!wxTheClipboard->Open()) return;
  // The clipboard takes ownership of the data object, so it must not be deleted here.
  wxTheClipboard->SetData(new wxBitmapDataObject(part));
  wxTheClipboard->Close();
}
