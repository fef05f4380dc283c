#pragma once
// The drawing area of the viewer: shows one metric surface with the
// two-colour ramp, zoomed between 0.01 and 100 screen pixels per cell; wheel
// zoom, drag to pan, hover read-out and copy of the visible part.

#include <cstdint>
#include <functional>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/scrolwin.h>

#include "plx_vis/MetricSurface.h"

// Receives the read-out: value, row, column and whether a cell is under the
// pointer at all.
using HoverCallback = std::function<void(float value, int row, int col, bool inside)>;

constexpr double kMinZoom = 0.01;
constexpr double kMaxZoom = 100.0;
// Largest zoomed picture side in pixels; keeps every scroll position and
// pixel coordinate far inside a 32-bit int.
constexpr std::int64_t kMaxZoomedSide = std::int64_t(1) << 30;
// A zoomed picture up to this many pixels (and this side length, the
// graphics back end's own bound) is built whole; beyond it only the visible
// part is built.
constexpr std::int64_t kMaxScaledPixels = std::int64_t(1) << 24;
constexpr int kMaxScaledSide = 16384;

// The highest zoom a surface of this size may use: 100, or less where the
// zoomed picture would pass kMaxZoomedSide.
double MaxZoomFor(std::uint64_t width, std::uint64_t height);

// Zoomed size of one side: max(1, trunc(cells x zoom)).
int ZoomedSide(std::uint64_t cells, double zoom);

// The part `pixels` (in coordinates of the whole zoomed picture) of an
// enlargement of base by zoom (zoom >= 1): every pixel takes
// the cell under it, decided as the read-out decides it, so each cell is a
// solid block in its own colour and a left-out (transparent) cell stays
// wholly background, never tinted by its neighbours as interpolation would.
wxImage ExpandCells(const wxImage& base, double zoom, const wxRect& pixels);

class GeotiffCanvas : public wxScrolledWindow {
 public:
  explicit GeotiffCanvas(wxWindow* parent);
  ~GeotiffCanvas() override;

  // Attaches a surface (or detaches with nullptr), takes its range, renders
  // it and fits it whole (FitWhole) as soon as the canvas has its real size;
  // it is fitted again whenever the canvas changes size, until SetZoom or
  // FitWidth.
  void SetSurface(const MetricSurface* surface);
  // The user's zoom: kept whatever the canvas's size does afterwards.
  void SetZoom(double zoom);
  // Zooms so that the width fills the client width, and again at every
  // change of the canvas's size until SetZoom.
  void FitWidth();
  // Zooms so that the whole surface is seen: the smaller of the scales that
  // fit the width and the height, so a tall surface is not cut at the bottom;
  // again at every change of the canvas's size until SetZoom or FitWidth.
  void FitWhole();
  void SetRampColours(const wxColour& low, const wxColour& high);
  void CopyVisibleToClipboard();

  double GetZoom() const { return m_zoom; }
  const MetricSurface* GetSurface() const { return m_surface; }
  const wxColour& GetLowColour() const { return m_lowColour; }
  const wxColour& GetHighColour() const { return m_highColour; }
  void SetHoverCallback(HoverCallback cb) { m_hover = std::move(cb); }

  // The zoomed picture's size (0 x 0 without a surface).
  wxSize GetZoomedSize() const;
  // The built part of the zoomed picture and where it sits in the virtual
  // area: the whole picture at (0, 0), or the part covering the view.
  const wxBitmap& GetScaledBitmap() const { return m_scaled; }
  wxPoint GetScaledOrigin() const { return m_scaledOrigin; }
  // The visible part of the picture, as copied to the clipboard; invalid when
  // nothing of the picture is visible.
  wxBitmap GetVisibleBitmap();
  // Draws the view (background and picture) into dc as the paint handler
  // does; dc's origin is the top-left of the client area.
  void DrawView(wxDC& dc);
  // True while a requested fit waits for the canvas's real size.
  bool IsFitPending() const { return m_fitPending; }
  // True while the zoom follows the canvas's width (after FitWidth, no zoom
  // of the user's since).
  bool IsFollowingWidth() const { return m_follow == Follow::kWidth; }
  // True while the zoom keeps the whole surface in view (after opening or
  // FitWhole, no zoom of the user's since).
  bool IsFollowingWhole() const { return m_follow == Follow::kWhole; }

 private:
  // Sets the zoom and everything that depends on it.
  void ApplyZoom(double zoom);
  void RebuildBaseImage();
  void RebuildScaledBitmap();
  // Builds the part of the zoomed picture that covers the visible area.
  void BuildVisiblePart();
  bool ScaledCoversView() const;
  // True when the zoomed picture is at least as large as the surface: cells
  // are then drawn as blocks; reductions are averaged at high quality.
  bool Enlarging() const;
  // What the zoom follows while the canvas changes size.
  enum class Follow { kNothing, kWidth, kWhole };
  // Fits as m_follow says right after the current event once the canvas is
  // on screen with a positive size, if a fit still waits.
  void QueuePendingFit();
  void FitAsFollowed();
  wxRect VisibleRect() const;  // client area in virtual pixels, within the picture
  void Report(float value, int row, int col, bool inside);

  void OnPaint(wxPaintEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnEnterWindow(wxMouseEvent& event);
  void OnLeaveWindow(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnSize(wxSizeEvent& event);

  const MetricSurface* m_surface = nullptr;
  double m_zoom = 1.0;
  float m_rampLow = 0.0f;
  float m_rampHigh = 1.0f;
  wxColour m_lowColour{255, 255, 255};
  wxColour m_highColour{139, 0, 0};
  wxImage m_base;  // one pixel per cell
  wxBitmap m_scaled;
  wxPoint m_scaledOrigin{0, 0};
  bool m_scaledIsPart = false;
  wxPoint m_dragStartMouse{0, 0};
  wxPoint m_dragStartView{0, 0};
  bool m_fitPending = false;
  bool m_fitQueued = false;
  Follow m_follow = Follow::kNothing;
  wxSize m_fittedSize;  // the canvas's size at the last fit
  HoverCallback m_hover;
};
