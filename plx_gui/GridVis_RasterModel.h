#pragma once
// The data behind one grid visualiser window: the patch id of every cell of a
// result set's patch-ID grid, the classes of its patches (as the run found
// them, whichever levels it computed) with a colour each, and the
// picture of the map, one pixel per cell, painted once and repainted in place
// when a colour changes. The model tells its frame about changes by posting
// (never sending) EVT_GRIDVIS_MODEL events with the text "new" after a load
// and "update" after a colour change, so they are handled after the code
// that caused them has returned.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/image.h>

#include "analysis/engines/results/PatchIdGrid.h"

namespace plx {
class IResultsetSTD;
}

wxDECLARE_EVENT(EVT_GRIDVIS_MODEL, wxCommandEvent);

class GridVis_RasterModel : public wxEvtHandler {
 public:
  // An empty model of the set (not owned; it must outlive the model).
  explicit GridVis_RasterModel(const plx::IResultsetSTD* set);
  ~GridVis_RasterModel() override;

  // Where the model posts its events.
  void SetOwner(wxEvtHandler* owner) { owner_ = owner; }

  // Reads the set's patch-ID grid, colours the classes, paints the picture
  // and posts "new". False, with the reason logged at level 2 and nothing
  // posted, when the set has no readable patch-ID grid or the map is too
  // large to be painted; the model then stays empty (0 x 0).
  bool Load();
  // Paints the picture from the cells and the class colours.
  void Render();

  // The class's colour; opaque black for a class without one.
  wxColour GetClassColour(int classCode) const;
  // Changes a class's colour, repaints the picture in place and posts
  // "update"; nothing at all for a class without a colour.
  void SetClassColour(int classCode, const wxColour& colour);

  // The cell's patch id; 0 outside [0, width) x [0, height) or while empty.
  int GetPatchId(int column, int row) const;
  // The class code of the cell's patch; 0 for a cell outside every patch.
  int GetClassId(int column, int row) const;

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  // The class codes of the map's patches, ascending.
  const std::vector<int>& GetClasses() const { return classes_; }
  // The picture: width x height RGB pixels; not valid while empty.
  const wxImage& GetImage() const { return image_; }
  const plx::IResultsetSTD* GetResultset() const { return set_; }

  // Cells beyond which a map is not painted: the picture's bytes must stay
  // within the GUI library's image limits.
  static constexpr std::int64_t MAX_CELLS = 700'000'000;

 private:
  void Post(const wxString& what);
  void Paint(unsigned char* pixels) const;

  const plx::IResultsetSTD* set_;
  wxEvtHandler* owner_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::int32_t> cells_;
  std::vector<int> classes_;
  std::unordered_map<int, wxColour> colours_;
  // Patch id -> class code (0: none).
  plx::PatchIdTable<int> patch_class_;
  // Patch id -> index into classes_ (-1: none), the per-cell look-up of Paint.
  plx::PatchIdTable<int> patch_class_index_;
  wxImage image_;
};

// The colour of class i of n: hues from red through yellow, green, cyan and
// blue to magenta, the first class always red.
wxColour RainbowColour(int i, int n);
