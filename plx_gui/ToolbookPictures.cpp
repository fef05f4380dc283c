/*
 * Paints the toolbook's icons in memory and collects them in an image list. Picture prepares a
 * bitmap filled with a key colour, lets a callback paint on it and then masks out whatever still
 * has that colour. Tile is the callback for the plain squares; the other pictures pass their own.
 * The order of the Add calls fixes the index of each picture.
 */
#include "plx_gui/ToolbookPictures.h"

#include <functional>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>

namespace {

constexpr int kSize = 48;
// The key colour of the mask: a pixel painted in exactly this colour turns transparent, so no
// picture may use it.
const wxColour kTransparent(255, 0, 255);
const wxColour kBlue(40, 90, 190);

// A picture whose surround is transparent; draw paints inside it.
wxBitmap Picture(const std::function<void(wxDC&)>& draw) {
  wxBitmap bitmap(kSize, kSize, 24);
  {
    // The inner scope ends the DC before the mask is made, because a bitmap must not be selected
    // into a DC while its mask is set.
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(kTransparent));
    dc.Clear();
    draw(dc);
  }
  bitmap.SetMask(new wxMask(bitmap, kTransparent));
  return bitmap;
}

wxBitmap Tile(const wxColour& colour) {
  return Picture([&](wxDC& dc) {
    dc.SetPen(wxPen(colour.ChangeLightness(60), 2));
    dc.SetBrush(wxBrush(colour));
    dc.DrawRoundedRectangle(6, 6, 36, 36, 5);
  });
}

}  // namespace

wxImageList* CreateMetricsToolbookPictures() {
  auto* list = new wxImageList(kSize, kSize, true, 1);
  list->Add(Tile(wxColour(245, 140, 30)));
  list->Add(Tile(wxColour(245, 215, 40)));
  list->Add(Tile(kBlue));
  list->Add(Tile(wxColour(60, 170, 70)));
  list->Add(Tile(wxColour(150, 150, 150)));
  list->Add(Picture([](wxDC& dc) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col) {
        // Four cells of 9 fill the 36 pixel square from 6 to 42.
        dc.SetBrush(wxBrush((row + col) % 2 == 0 ? kBlue : *wxWHITE));
        dc.DrawRectangle(6 + col * 9, 6 + row * 9, 9, 9);
      }
    dc.SetPen(wxPen(kBlue, 2));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(6, 6, 36, 36);
  }));
  list->Add(Picture([](wxDC& dc) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kBlue));
    dc.DrawRectangle(6, 6, 36, 36);
    dc.SetPen(wxPen(*wxWHITE, 3));
    for (int y = 12; y < 42; y += 8) dc.DrawLine(8, y, 40, y);
  }));
  list->Add(Picture([](wxDC& dc) {
    dc.SetPen(wxPen(kBlue, 2));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(4, 8, 40, 32);
    dc.SetBrush(wxBrush(kBlue));
    dc.DrawRectangle(4, 8, 40, 8);
    for (int y = 24; y < 40; y += 8) dc.DrawLine(4, y, 44, y);
    dc.DrawLine(18, 16, 18, 40);
    dc.SetPen(wxPen(wxColour(40, 170, 60), 2));
    // One tick in each of the three table rows, whose tops are at 16, 24 and 32.
    for (int y = 17; y < 40; y += 8) {
      dc.DrawLine(25, y + 3, 28, y + 6);
      dc.DrawLine(28, y + 6, 34, y);
    }
  }));
  return list;
}
