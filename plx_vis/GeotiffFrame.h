#pragma once
// The viewer's main window: owns the loaded surface and its canvas, offers
// the menus and keeps title and status fields up to date.

#include <wx/frame.h>

#include "plx_vis/GeotiffCanvas.h"
#include "plx_vis/MetricSurface.h"

enum {
  ID_ZOOM_IN = 1001,
  ID_ZOOM_OUT = 1002,
  ID_FIT_WIDTH = 1003,
  ID_FIT_HEIGHT = 1004,
  ID_SET_COLOR_RAMP = 2001
};

class GeotiffFrame : public wxFrame {
 public:
  GeotiffFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxString& path);
  ~GeotiffFrame() override;

  // Loads and shows a surface, or reports the failure and keeps what is shown.
  void LoadFile(const wxString& path);
  void ShowHoverValue(float value, int row, int col, bool inside);
  void UpdateRangeStatus();

  GeotiffCanvas* GetCanvas() const { return m_canvas; }
  const MetricSurface& GetSurface() const { return m_surface; }

 private:
  void OnOpen(wxCommandEvent& event);
  void OnQuit(wxCommandEvent& event);
  void OnZoomIn(wxCommandEvent& event);
  void OnZoomOut(wxCommandEvent& event);
  void OnFitWidth(wxCommandEvent& event);
  void OnFitHeight(wxCommandEvent& event);
  void OnCopy(wxCommandEvent& event);
  void OnSetColorRamp(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);

  MetricSurface m_surface;
  GeotiffCanvas* m_canvas = nullptr;
};
