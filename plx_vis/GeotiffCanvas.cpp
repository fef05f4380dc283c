/*
 * Shows a metric surface as a coloured picture that can be zoomed, dragged and read cell by cell.
 * The surface is coloured into m_base, m_base is resized into m_scaled, and painting copies
 * m_scaled to the window; a change at one stage must rebuild the stages after it. When the zoomed
 * picture is too large, m_scaled holds just the part around the view and m_scaledOrigin says where
 * that part lies. Zooming and fitting both end in ApplyZoom, while m_follow remembers which fit to
 * repeat when the canvas changes size.
 */
#include "plx_vis/GeotiffCanvas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/dcbuffer.h>
#include <wx/imagpng.h>
#include <wx/utils.h>

// Lowers the zoom limit for large surfaces so that the longer side stays within kMaxZoomedSide.
// The result never drops below kMinZoom, even if that exceeds the side limit; ZoomedSide then caps
// the pixels.
double MaxZoomFor(std::uint64_t width, std::uint64_t height) {
  const std::uint64_t side = std::max(width, height);
  if (side == 0) return kMaxZoom;
  const double limit = static_cast<double>(kMaxZoomedSide) / static_cast<double>(side);
  return std::max(kMinZoom, std::min(kMaxZoom, limit));
}

// Fractions are cut off and at least one pixel remains: 3 cells at zoom 0.5 give 1.5, so 1 pixel,
// and at 0.1 they give 0.3, also 1.
int ZoomedSide(std::uint64_t cells, double zoom) {
  const double p = static_cast<double>(cells) * zoom;
  // Written as a negation so that NaN also ends here instead of reaching the int cast.
  if (!(p >= 1.0)) return 1;
  if (p >= static_cast<double>(kMaxZoomedSide)) return static_cast<int>(kMaxZoomedSide);
  return static_cast<int>(p);
}

namespace {

constexpr int kPartMargin = 256;  // pixels built beyond each side of the view

// Casting a double outside the int range is undefined, so such values stop at the limits; NaN
// fails the first comparison and becomes the minimum.
int ClampInt(double v) {
  if (!(v > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (v >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

}  // namespace

// Enlarges without blending, so a cell keeps its exact colour. At zoom 2.5, pixels 0 to 2 show
// cell 0, pixels 3 and 4 cell 1, and pixel 5 starts cell 2. The rectangle is in zoomed pixels and
// must not start left of or above the picture, as indices are limited only at the far end.
wxImage ExpandCells(const wxImage& base, double zoom, const wxRect& pixels) {
  if (!base.IsOk() || pixels.width <= 0 || pixels.height <= 0 || !(zoom > 0)) return wxImage();
  const int cols = base.GetWidth();
  const int rows = base.GetHeight();
  // The cell under each pixel column and row, decided as the read-out decides it.
  std::vector<int> col_of(static_cast<size_t>(pixels.width));
  std::vector<int> row_of(static_cast<size_t>(pixels.height));
  for (int x = 0; x < pixels.width; ++x)
    col_of[x] = std::min(cols - 1, static_cast<int>(std::floor((pixels.x + x) / zoom)));
  for (int y = 0; y < pixels.height; ++y)
    row_of[y] = std::min(rows - 1, static_cast<int>(std::floor((pixels.y + y) / zoom)));

  // The buffer is left uncleared because the loops below write every pixel.
  wxImage out(pixels.width, pixels.height, false);
  if (!out.IsOk()) return wxImage();
  const bool alpha = base.HasAlpha();
  if (alpha) out.InitAlpha();
  const unsigned char* src = base.GetData();
  const unsigned char* src_alpha = alpha ? base.GetAlpha() : nullptr;
  unsigned char* dst = out.GetData();
  unsigned char* dst_alpha = alpha ? out.GetAlpha() : nullptr;
  for (int y = 0; y < pixels.height; ++y) {
    // Widened before multiplying, since a cell count can exceed the int range.
    const std::size_t src_row = static_cast<std::size_t>(row_of[y]) * cols;
    const std::size_t dst_row = static_cast<std::size_t>(y) * pixels.width;
    for (int x = 0; x < pixels.width; ++x) {
      const std::size_t s = src_row + col_of[x];
      const std::size_t d = dst_row + x;
      dst[3 * d] = src[3 * s];
      dst[3 * d + 1] = src[3 * s + 1];
      dst[3 * d + 2] = src[3 * s + 2];
      if (alpha) dst_alpha[d] = src_alpha[s];
    }
  }
  return out;
}

GeotiffCanvas::GeotiffCanvas(wxWindow* parent)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL, wxASCII_STR(wxPanelNameStr)) {
  // wxAutoBufferedPaintDC requires this style, and it stops the system from erasing the background
  // before a paint.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // One scroll unit is one pixel, so GetViewStart can be used directly as a pixel offset
  // throughout this class.
  SetScrollRate(1, 1);
  SetBackgroundColour(wxColour(200, 200, 200));
  Bind(wxEVT_PAINT, &GeotiffCanvas::OnPaint, this);
  Bind(wxEVT_MOUSEWHEEL, &GeotiffCanvas::OnMouseWheel, this);
  Bind(wxEVT_LEFT_DOWN, &GeotiffCanvas::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &GeotiffCanvas::OnLeftUp, this);
  Bind(wxEVT_MOTION, &GeotiffCanvas::OnMotion, this);
  Bind(wxEVT_ENTER_WINDOW, &GeotiffCanvas::OnEnterWindow, this);
  Bind(wxEVT_LEAVE_WINDOW, &GeotiffCanvas::OnLeaveWindow, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &GeotiffCanvas::OnCaptureLost, this);
  Bind(wxEVT_SIZE, &GeotiffCanvas::OnSize, this);
}

GeotiffCanvas::~GeotiffCanvas() {
  // wxWidgets does not allow a window to be destroyed while it holds the mouse, which could happen
  // in the middle of a drag.
  if (HasCapture()) ReleaseMouse();
}

// The surface is kept by pointer and not deleted here, so it must outlive its use by the canvas;
// passing null lets go of it and empties the picture.
void GeotiffCanvas::SetSurface(const MetricSurface* surface) {
  m_surface = surface;
  if (m_surface) {
    m_rampLow = m_surface->minimum;
    m_rampHigh = m_surface->maximum;
    // Runs after the ramp limits are set, because the colours are computed from them.
    RebuildBaseImage();
    // Until the canvas is on screen with its real size a fit would use a
    // provisional width; the size and paint handlers fit once it has it.
    m_fitPending = true;
    m_follow = Follow::kWhole;
    if (IsShownOnScreen() && GetClientSize().x > 0 && GetClientSize().y > 0) {
      FitWhole();
    } else {
      // Never leave the previous surface's picture behind: rebuild it for
      // the new surface at the current zoom.
      ApplyZoom(m_zoom);
    }
  } else {
    m_fitPending = false;
    m_follow = Follow::kNothing;
    m_base = wxImage();
    m_scaled = wxBitmap();
    m_scaledIsPart = false;
    m_scaledOrigin = wxPoint(0, 0);
    SetScrollbars(1, 1, 0, 0);
  }
  Refresh(true);
}

void GeotiffCanvas::SetZoom(double zoom) {
  // A zoom of the user's own: the picture no longer follows the width.
  m_fitPending = false;
  m_follow = Follow::kNothing;
  ApplyZoom(zoom);
}

// Applies a zoom without touching m_follow, which lets the fits share it with SetZoom. With no
// surface the zoom is still stored.
void GeotiffCanvas::ApplyZoom(double zoom) {
  wxBusyCursor busy;
  // std::clamp would let NaN through and it would spoil the sizes that follow.
  if (std::isnan(zoom)) return;
  zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  if (m_surface) zoom = std::min(zoom, MaxZoomFor(m_surface->width, m_surface->height));
  m_zoom = zoom;
  if (!m_surface) return;

  const int w = ZoomedSide(m_surface->width, m_zoom);
  const int h = ZoomedSide(m_surface->height, m_zoom);
  // Read before SetScrollbars, which resets the position to 0, 0. The offset is kept in pixels,
  // not in cells, so the view may show other cells after a zoom.
  const wxPoint view = GetViewStart();
  SetScrollbars(1, 1, w, h, 0, 0, true);
  const wxSize client = GetClientSize();
  // With a picture 1000 pixels wide and a client width of 400, the furthest start is 600; a view
  // at 700 moves back to 600.
  const int x = std::clamp(view.x, 0, std::max(0, w - client.x));
  const int y = std::clamp(view.y, 0, std::max(0, h - client.y));
  Scroll(x, y);
  // Comes after Scroll, since a partial bitmap is built for the current view position.
  RebuildScaledBitmap();
  Refresh(true);
}

void GeotiffCanvas::FitWidth() {
  const int cw = GetClientSize().x;
  if (!m_surface || m_surface->width == 0 || cw <= 0) return;
  m_fitPending = false;
  m_follow = Follow::kWidth;
  // Recorded before ApplyZoom, whose scroll bar changes can raise a size event; OnSize then finds
  // the same size and asks for no new fit.
  m_fittedSize = GetSize();
  ApplyZoom(static_cast<double>(cw) / static_cast<double>(m_surface->width));
}

// Takes the smaller ratio so that both sides fit: a client area of 800 by 600 and a surface of
// 1600 by 2400 give 0.5 and 0.25, so the zoom is 0.25 and the picture 400 by 600.
void GeotiffCanvas::FitWhole() {
  const wxSize client = GetClientSize();
  if (!m_surface || m_surface->width == 0 || m_surface->height == 0 || client.x <= 0 || client.y <= 0) return;
  m_fitPending = false;
  m_follow = Follow::kWhole;
  m_fittedSize = GetSize();
  ApplyZoom(std::min(static_cast<double>(client.x) / static_cast<double>(m_surface->width),
                     static_cast<double>(client.y) / static_cast<double>(m_surface->height)));
}

void GeotiffCanvas::FitAsFollowed() {
  if (m_follow == Follow::kWidth)
    FitWidth();
  else if (m_follow == Follow::kWhole)
    FitWhole();
}

// Zoom and scroll position stay as they are; only the two picture stages are rebuilt, the base
// first because the bitmap is made from it.
void GeotiffCanvas::SetRampColours(const wxColour& low, const wxColour& high) {
  m_lowColour = low;
  m_highColour = high;
  if (!m_surface) return;
  RebuildBaseImage();
  RebuildScaledBitmap();
  Refresh(true);
}

wxSize GeotiffCanvas::GetZoomedSize() const {
  if (!m_surface) return wxSize(0, 0);
  return wxSize(ZoomedSide(m_surface->width, m_zoom), ZoomedSide(m_surface->height, m_zoom));
}

void GeotiffCanvas::RebuildBaseImage() {
  if (!m_surface) {
    m_base = wxImage();
    return;
  }
  m_base = RenderSurfaceImage(*m_surface, m_rampLow, m_rampHigh, m_lowColour, m_highColour);
}

void GeotiffCanvas::RebuildScaledBitmap() {
  // Cleared first, so a failed build leaves nothing to draw rather than an outdated picture.
  m_scaled = wxBitmap();
  m_scaledIsPart = false;
  m_scaledOrigin = wxPoint(0, 0);
  if (!m_surface || !m_base.IsOk()) return;
  const wxSize zs = GetZoomedSize();
  // The product is taken in 64 bits: 50000 by 50000 is 2.5 billion, beyond an int.
  const bool whole = static_cast<std::int64_t>(zs.x) * zs.y <= kMaxScaledPixels &&
                     zs.x <= kMaxScaledSide && zs.y <= kMaxScaledSide;
  if (!whole) {
    // A whole zoomed picture could need gigabytes: build what is seen.
    m_scaledIsPart = true;
    BuildVisiblePart();
    return;
  }
  // Enlarged cells keep sharp edges that agree with the read-out; a reduction blends neighbouring
  // cells instead.
  const wxImage scaled = Enlarging() ? ExpandCells(m_base, m_zoom, wxRect(wxPoint(0, 0), zs))
                                     : m_base.Scale(zs.x, zs.y, wxIMAGE_QUALITY_HIGH);
  if (scaled.IsOk()) m_scaled = wxBitmap(scaled);
  if (!m_scaled.IsOk()) m_scaled = wxBitmap();
}

// Compares pixel sizes, not the zoom: 100 cells at zoom 1 give 100 pixels and count as enlarging,
// at 0.99 they give 99 and do not.
bool GeotiffCanvas::Enlarging() const {
  const wxSize zs = GetZoomedSize();
  return m_base.IsOk() && zs.x >= m_base.GetWidth() && zs.y >= m_base.GetHeight();
}

// In zoomed picture pixels. The intersection drops the grey area where the canvas is larger than
// the picture.
wxRect GeotiffCanvas::VisibleRect() const {
  const wxPoint view = GetViewStart();
  const wxSize client = GetClientSize();
  const wxRect visible(std::max(0, view.x), std::max(0, view.y), client.x, client.y);
  return visible.Intersect(wxRect(wxPoint(0, 0), GetZoomedSize()));
}

// A whole bitmap counts as covering even if its creation failed, so painting does not retry it; a
// failed part is tried again at the next paint.
bool GeotiffCanvas::ScaledCoversView() const {
  if (!m_scaledIsPart) return true;
  const wxRect visible = VisibleRect();
  if (visible.IsEmpty()) return true;
  if (!m_scaled.IsOk()) return false;
  return wxRect(m_scaledOrigin, m_scaled.GetSize()).Contains(visible);
}

void GeotiffCanvas::BuildVisiblePart() {
  m_scaled = wxBitmap();
  m_scaledOrigin = wxPoint(0, 0);
  if (!m_surface || !m_base.IsOk()) return;
  const wxSize zs = GetZoomedSize();
  // The view plus a band around it, so small scroll steps reuse the part.
  wxRect visible = VisibleRect();
  if (visible.IsEmpty()) return;
  // An 800 by 600 view grows to 1312 by 1112 before the picture's edges cut it.
  visible.Inflate(kPartMargin);
  visible.Intersect(wxRect(wxPoint(0, 0), zs));
  if (Enlarging()) {
    const wxImage cells = ExpandCells(m_base, m_zoom, visible);
    if (!cells.IsOk()) return;
    m_scaled = wxBitmap(cells);
    if (!m_scaled.IsOk()) {
      m_scaled = wxBitmap();
      return;
    }
    m_scaledOrigin = visible.GetTopLeft();
    return;
  }
  const double cols = static_cast<double>(m_base.GetWidth());
  const double rows = static_cast<double>(m_base.GetHeight());
  // Taken from the rounded picture size instead of m_zoom, so that the last cell ends exactly at
  // the picture's edge.
  const double sx = zs.x / cols;
  const double sy = zs.y / rows;
  // The cells under the view plus one on every side, so the resampling has
  // its neighbours at the edges of the part.
  const double c0 = std::max(0.0, std::floor(visible.x / sx) - 1.0);
  const double c1 = std::min(cols, std::ceil(visible.GetRight() / sx) + 2.0);
  const double r0 = std::max(0.0, std::floor(visible.y / sy) - 1.0);
  const double r1 = std::min(rows, std::ceil(visible.GetBottom() / sy) + 2.0);
  // At a scale of 0.5, a visible span of pixels 100 to 299 gives c0 = 199 and c1 = 600. The part
  // then starts at floor(99.5) = 99 and is 300 - 99 = 201 pixels wide, reaching pixel 299.
  // Rounding the start down and the end up keeps the span inside the part.
  const int ox = static_cast<int>(std::floor(c0 * sx));
  const int oy = static_cast<int>(std::floor(r0 * sy));
  const int tw = std::min<int>(zs.x, static_cast<int>(std::ceil(c1 * sx))) - ox;
  const int th = std::min<int>(zs.y, static_cast<int>(std::ceil(r1 * sy))) - oy;
  if (tw <= 0 || th <= 0) return;
  const wxImage cells = m_base.GetSubImage(wxRect(static_cast<int>(c0), static_cast<int>(r0),
                                                  static_cast<int>(c1 - c0),
                                                  static_cast<int>(r1 - r0)));
  if (!cells.IsOk()) return;
  const wxImage scaled = cells.Scale(tw, th, wxIMAGE_QUALITY_HIGH);
  if (!scaled.IsOk()) return;
  m_scaled = wxBitmap(scaled);
  if (!m_scaled.IsOk()) {
    m_scaled = wxBitmap();
    return;
  }
  m_scaledOrigin = wxPoint(ox, oy);
}

void GeotiffCanvas::DrawView(wxDC& dc) {
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  if (!m_surface) return;
  // Scrolling alone does not rebuild the part; it is replaced here once the view has left it.
  if (!ScaledCoversView()) BuildVisiblePart();
  if (!m_scaled.IsOk()) return;
  const wxPoint view = GetViewStart();
  // With the part starting at 744 and the view at 1000, the bitmap is drawn at -256, which puts
  // its margin outside the window.
  dc.DrawBitmap(m_scaled, m_scaledOrigin.x - view.x, m_scaledOrigin.y - view.y, true);
}

wxBitmap GeotiffCanvas::GetVisibleBitmap() {
  if (!m_surface) return wxBitmap();
  if (!ScaledCoversView()) BuildVisiblePart();
  if (!m_scaled.IsOk()) return wxBitmap();
  const wxRect visible = VisibleRect();
  if (visible.width <= 0 || visible.height <= 0) return wxBitmap();
  // Moves the rectangle from picture coordinates to those of the bitmap, which may begin further
  // in.
  const wxRect part(visible.x - m_scaledOrigin.x, visible.y - m_scaledOrigin.y, visible.width,
                    visible.height);
  // GetSubBitmap demands a rectangle within the bitmap.
  if (!wxRect(m_scaled.GetSize()).Contains(part)) return wxBitmap();
  return m_scaled.GetSubBitmap(part);
}

void GeotiffCanvas::CopyVisibleToClipboard() {
  const wxBitmap part = GetVisibleBitmap();
  if (!part.IsOk()) return;
  // The GTK clipboard hands bitmaps over as PNG and cannot without the
  // PNG handler.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  if (wxTheClipboard->Open()) {
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    wxTheClipboard->SetData(new wxBitmapDataObject(part));
    wxTheClipboard->Close();
  }
}

void GeotiffCanvas::Report(float value, int row, int col, bool inside) {
  if (m_hover) m_hover(value, row, col, inside);
}

void GeotiffCanvas::QueuePendingFit() {
  if (!m_fitPending || m_fitQueued || !m_surface) return;
  if (!IsShownOnScreen() || GetClientSize().x <= 0 || GetClientSize().y <= 0) return;
  m_fitQueued = true;
  // Put off until the current event is finished, because a fit scrolls, rebuilds and refreshes,
  // which does not belong inside a paint. m_fitQueued keeps repeated paints from queuing a second
  // one.
  CallAfter([this] {
    m_fitQueued = false;
    // Checked again because SetZoom may have cancelled the fit in the meantime.
    if (m_fitPending) FitAsFollowed();
  });
}

void GeotiffCanvas::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  DrawView(dc);
  QueuePendingFit();
}

void GeotiffCanvas::OnMouseWheel(wxMouseEvent& event) {
  // A step in and a step out cancel each other, except where a zoom limit cut one of them short.
  if (event.GetWheelRotation() > 0)
    SetZoom(m_zoom * 1.25);
  else
    SetZoom(m_zoom / 1.25);
}

void GeotiffCanvas::OnLeftDown(wxMouseEvent& event) {
  // The drag is measured from these two starting points and not from the previous event, so
  // rounding or clamping cannot add up.
  m_dragStartMouse = event.GetPosition();
  m_dragStartView = GetViewStart();
  // Capturing twice would need two releases; a held capture stays as it is.
  if (!HasCapture()) CaptureMouse();
}

void GeotiffCanvas::OnLeftUp(wxMouseEvent&) {
  if (HasCapture()) ReleaseMouse();
}

// wxWidgets expects a window that captures the mouse to handle this event.
void GeotiffCanvas::OnCaptureLost(wxMouseCaptureLostEvent&) {
  // The capture is already gone; motion turns back into read-out.
}

void GeotiffCanvas::OnMotion(wxMouseEvent& event) {
  const wxPoint pos = event.GetPosition();
  // Both conditions are needed: a button pressed elsewhere and moved over the canvas gives a
  // read-out, not a drag.
  if (event.LeftIsDown() && HasCapture()) {
    const wxSize virt = GetVirtualSize();
    const wxSize client = GetClientSize();
    // The picture follows the pointer: moving the mouse 30 pixels left scrolls the view 30 pixels
    // right, up to the last full view.
    const int x = std::clamp(m_dragStartView.x + (m_dragStartMouse.x - pos.x), 0,
                             std::max(0, virt.x - client.x));
    const int y = std::clamp(m_dragStartView.y + (m_dragStartMouse.y - pos.y), 0,
                             std::max(0, virt.y - client.y));
    Scroll(x, y);
    return;
  }
  if (!m_surface) {
    Report(0.0f, 0, 0, false);
    return;
  }
  const wxPoint view = GetViewStart();
  // Cell indices are decided in floating point: a far zoom-out would
  // overflow an int, and a pointer left of the picture is no cell 0.
  const double col = std::floor((static_cast<double>(pos.x) + view.x) / m_zoom);
  const double row = std::floor((static_cast<double>(pos.y) + view.y) / m_zoom);
  const bool inside = col >= 0 && row >= 0 && col < static_cast<double>(m_surface->width) &&
                      row < static_cast<double>(m_surface->height);
  float value = 0.0f;
  if (inside) {
    // Cells are stored row after row. In 64 bits, row 40000 of a surface 60000 wide starts at 2.4
    // billion, which an int could not hold.
    const std::uint64_t index =
        static_cast<std::uint64_t>(row) * m_surface->width + static_cast<std::uint64_t>(col);
    value = m_surface->values[index];
  }
  // Outside the picture the row and column are still passed on, with value 0 and inside false, so
  // a listener must look at inside first.
  Report(value, ClampInt(row), ClampInt(col), inside);
}

void GeotiffCanvas::OnEnterWindow(wxMouseEvent& event) {
  // On some platforms wheel events go to the focused window, so pointing at the canvas is enough
  // to zoom it.
  SetFocus();
  event.Skip();
}

void GeotiffCanvas::OnLeaveWindow(wxMouseEvent& event) {
  // Tells the listener that the pointer is over no cell, so the last reading does not linger.
  Report(0.0f, 0, 0, false);
  event.Skip();
}

void GeotiffCanvas::OnSize(wxSizeEvent& event) {
  event.Skip();
  // The first fit may run on a provisional size (a window manager gives the
  // window its real one later): until the user zooms, every new size of the
  // canvas fits again. The window's own size is compared, not the client
  // size, so a scroll bar coming or going never starts a fit.
  if (m_follow != Follow::kNothing && m_surface && GetSize() != m_fittedSize) m_fitPending = true;
  // Called even when the size is unchanged, since a fit may still be waiting from a time when the
  // canvas was hidden.
  QueuePendingFit();
}
