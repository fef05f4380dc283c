/*
 * Builds the viewer window and connects its menus, canvas and two status fields. Loading fills the
 * frame's own surface, hands the canvas a pointer to it, then rewrites the title and both fields.
 * The canvas holds the zoom and the ramp colours, so the view and colour handlers read them from
 * it and write them back. Hover reports travel the other way, from the canvas through a callback
 * into the left field. Since the canvas refers to both the surface and the frame, the destructor
 * cuts these ties first.
 */
#include "plx_vis/GeotiffFrame.h"

#include <algorithm>

#include <wx/aboutdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "plx_vis/ColorRampDialog.h"

namespace {

// Smallest width of the right status field in pixels; UpdateRangeStatus may widen it, but does not
// go below this.
constexpr int kRangeFieldWidth = 200;
constexpr int kRangeFieldMargin = 32;

// The casts match %llu exactly: std::uint64_t may be a different type from unsigned long long on
// some platforms, and a mismatched argument is an error in a variadic format.
wxString SizeText(const MetricSurface& s) {
  return wxString::Format(wxT("Size: %llux%llu"), static_cast<unsigned long long>(s.width),
                          static_cast<unsigned long long>(s.height));
}

}  // namespace

// Builds the window from the menus inwards and loads the file last. The menu bar takes ownership
// of the menus and the frame owns the bar, the panel and the canvas, so nothing here is deleted by
// hand.
GeotiffFrame::GeotiffFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                           const wxString& path)
    : wxFrame(parent, id, title, wxDefaultPosition, wxSize(900, 700)) {
  auto* fileMenu = new wxMenu;
  fileMenu->Append(wxID_OPEN, wxT("&Open  metric surface (GeoTIFF)\tCtrl-O"));
  fileMenu->Append(wxID_EXIT, wxT("E&xit\tCtrl-Q"));
  auto* viewMenu = new wxMenu;
  viewMenu->Append(ID_ZOOM_IN, wxT("Zoom In\tCtrl++"));
  viewMenu->Append(ID_ZOOM_OUT, wxT("Zoom Out\tCtrl+-"));
  viewMenu->AppendSeparator();
  viewMenu->Append(ID_FIT_WIDTH, wxT("Fit Width\tCtrl+0"));
  viewMenu->Append(ID_FIT_HEIGHT, wxT("Fit Height\tCtrl+Shift+V"));
  auto* editMenu = new wxMenu;
  editMenu->Append(wxID_COPY, wxT("Copy to clipboard\tCtrl+C"));
  auto* colorsMenu = new wxMenu;
  colorsMenu->Append(ID_SET_COLOR_RAMP, wxT("Set Color Ramp..."));
  auto* infoMenu = new wxMenu;
  infoMenu->Append(wxID_ABOUT, wxT("&About\tF1"));
  auto* bar = new wxMenuBar;
  bar->Append(fileMenu, wxT("&File"));
  bar->Append(viewMenu, wxT("&View"));
  bar->Append(editMenu, wxT("&Edit"));
  bar->Append(colorsMenu, wxT("&Colors"));
  bar->Append(infoMenu, wxT("&Info"));
  SetMenuBar(bar);

  auto* panel = new wxPanel(this);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  m_canvas = new GeotiffCanvas(panel);
  // Proportion 1 with wxEXPAND lets the canvas fill the panel, so resizing the window resizes the
  // canvas and triggers its refit.
  sizer->Add(m_canvas, 1, wxEXPAND);
  m_canvas->SetBackgroundColour(wxColour(180, 180, 180));
  panel->SetSizer(sizer);

  CreateStatusBar(2);
  // A width of -1 gives the left field whatever space the fixed right field leaves over.
  const int widths[2] = {-1, kRangeFieldWidth};
  SetStatusWidths(2, widths);

  // The lambda keeps a bare pointer to the frame, which is why the destructor replaces it with an
  // empty callback.
  m_canvas->SetHoverCallback([this](float value, int row, int col, bool inside) {
    ShowHoverValue(value, row, col, inside);
  });

  Bind(wxEVT_MENU, &GeotiffFrame::OnOpen, this, wxID_OPEN);
  Bind(wxEVT_MENU, &GeotiffFrame::OnQuit, this, wxID_EXIT);
  Bind(wxEVT_MENU, &GeotiffFrame::OnZoomIn, this, ID_ZOOM_IN);
  Bind(wxEVT_MENU, &GeotiffFrame::OnZoomOut, this, ID_ZOOM_OUT);
  Bind(wxEVT_MENU, &GeotiffFrame::OnFitWidth, this, ID_FIT_WIDTH);
  Bind(wxEVT_MENU, &GeotiffFrame::OnFitHeight, this, ID_FIT_HEIGHT);
  Bind(wxEVT_MENU, &GeotiffFrame::OnCopy, this, wxID_COPY);
  Bind(wxEVT_MENU, &GeotiffFrame::OnSetColorRamp, this, ID_SET_COLOR_RAMP);
  Bind(wxEVT_MENU, &GeotiffFrame::OnAbout, this, wxID_ABOUT);

  // Has to come last, since LoadFile uses the canvas and the status bar and may open a message
  // box.
  if (!path.empty()) LoadFile(path);
}

GeotiffFrame::~GeotiffFrame() {
  // The canvas is destroyed after the frame's members; it must not look at
  // the surface or call back into the frame meanwhile.
  if (m_canvas) {
    m_canvas->SetHoverCallback(HoverCallback());
    m_canvas->SetSurface(nullptr);
  }
}

void GeotiffFrame::LoadFile(const wxString& path) {
  wxBusyCursor busy;
  // Reading goes into a local surface, so a failed load leaves the shown surface, title and status
  // text as they were.
  MetricSurface fresh;
  if (!LoadSurface(fresh, path)) {
    wxMessageBox(wxT("Failed to load metric surface: ") + path, wxT("Error"),
                 wxOK | wxICON_ERROR);
    return;
  }
  // The canvas keeps pointing at the same member across loads. Its address does not change, but
  // SetSurface must still follow each move so that the new range is taken and the picture rendered
  // again.
  m_surface = std::move(fresh);
  m_canvas->SetSurface(&m_surface);
  SetTitle(wxT("Patchlens metric surface viewer - ") + wxFileName(path).GetFullName());
  SetStatusText(SizeText(m_surface), 0);
  UpdateRangeStatus();
}

// Writes size and range into the right field. The size is repeated here because the first hover
// replaces it in the left field. With the margin of 32, a text 300 pixels wide gives a field of
// 332, while one of 150 needs 182 and stays at 200.
void GeotiffFrame::UpdateRangeStatus() {
  const wxString text =
      SizeText(m_surface) + wxString::Format(wxT("  Range: [%.4f - %.4f]"),
                                             static_cast<double>(m_surface.minimum),
                                             static_cast<double>(m_surface.maximum));
  // At 200 pixels the range is cut off in common fonts: the field grows to
  // hold its text (the size grip and the field margins need room too).
  if (wxStatusBar* bar = GetStatusBar()) {
    const int needed = bar->GetTextExtent(text).x + kRangeFieldMargin;
    const int widths[2] = {-1, std::max(kRangeFieldWidth, needed)};
    SetStatusWidths(2, widths);
  }
  SetStatusText(text, 1);
}

// Off the surface the left field is emptied; the size text from loading is not put back.
void GeotiffFrame::ShowHoverValue(float value, int row, int col, bool inside) {
  if (inside)
    SetStatusText(wxString::Format(wxT("Value: %.4f  (Row: %d, Col: %d)"),
                                   static_cast<double>(value), row, col),
                  0);
  else
    SetStatusText(wxString(), 0);
}

void GeotiffFrame::OnOpen(wxCommandEvent&) {
  wxFileDialog dialog(this, wxT("Open metric surface (GeoTIFF)"), wxString(), wxString(),
                      wxT("GeoTIFF files (*.tif;*.tiff)|*.tif;*.tiff|All files (*.*)|*.*"),
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() == wxID_OK) LoadFile(dialog.GetPath());
}

// Passing true forces the close, so a close handler cannot veto it.
void GeotiffFrame::OnQuit(wxCommandEvent&) { Close(true); }

// Steps are factors, not sums: from 1.0 two steps in give 1.5625, and two steps out lead back,
// apart from rounding. SetZoom also ends any following of the window size.
void GeotiffFrame::OnZoomIn(wxCommandEvent&) { m_canvas->SetZoom(m_canvas->GetZoom() * 1.25); }

void GeotiffFrame::OnZoomOut(wxCommandEvent&) { m_canvas->SetZoom(m_canvas->GetZoom() / 1.25); }

void GeotiffFrame::OnFitWidth(wxCommandEvent&) {
  m_canvas->FitWidth();
  m_canvas->Refresh(true);
}

// Unlike Fit Width this is a one-time zoom: it goes through SetZoom, so a later resize does not
// fit the height again. A client height of 600 over 2400 rows gives 0.25; the casts matter, as
// integer division would give 0.
void GeotiffFrame::OnFitHeight(wxCommandEvent&) {
  const MetricSurface* surface = m_canvas->GetSurface();
  const int ch = m_canvas->GetClientSize().y;
  if (!surface || surface->height == 0 || ch <= 0) return;
  m_canvas->SetZoom(static_cast<double>(ch) / static_cast<double>(surface->height));
}

void GeotiffFrame::OnCopy(wxCommandEvent&) { m_canvas->CopyVisibleToClipboard(); }

void GeotiffFrame::OnSetColorRamp(wxCommandEvent&) {
  // A successful load has at least one value, so an empty vector means that nothing has been
  // loaded yet.
  if (m_surface.values.empty()) {
    wxMessageBox(wxT("No image loaded"), wxT("Info"), wxOK | wxICON_INFORMATION);
    return;
  }
  ColorRampDialog dialog(this, m_canvas->GetLowColour(), m_canvas->GetHighColour());
  if (dialog.ShowModal() == wxID_OK)
    m_canvas->SetRampColours(dialog.GetLowColour(), dialog.GetHighColour());
}

void GeotiffFrame::OnAbout(wxCommandEvent&) {
  wxAboutDialogInfo info;
  info.SetName(wxT("Patchlens surface metric viewer (GeoTIFF only)"));
  info.SetVersion(wxT("1.0"));
  info.SetDescription(
      wxT("A lightweight Patchlens metric surface viewer\n(built with wxWidgets and GDAL)\n\n"
          "Features:\n- Display float32 GeoTIFFs with custom color ramps\n"
          "- Zoom, pan, and scroll\n- Copy visible region to clipboard\n"
          "- Mouse hover shows pixel values and coordinates in the status bar\n"));
  wxAboutBox(info);
}
