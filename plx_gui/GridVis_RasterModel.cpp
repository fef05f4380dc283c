/*
 * Turns a result set's patch-ID grid into a class-coloured picture and answers which patch and
 * class lie at a cell. Load fills the cells, the ascending class list, the colours and two look-up
 * tables, then paints and announces the result. Paint relies on the class list and the index table
 * agreeing, so they are set together in Load. A later colour change touches only the colour map
 * and the pixels, not the cells or tables.
 */
#include "plx_gui/GridVis_RasterModel.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>

#include "analysis/engines/results/IResultsetSTD.h"
#include "core/Format.h"
#include "core/ILog.h"

wxDEFINE_EVENT(EVT_GRIDVIS_MODEL, wxCommandEvent);

namespace {

// Truncates rather than rounds, so 0.5 becomes 127.
int Channel(double component) { return static_cast<int>(component * 255.0); }

plx::PatchIdTable<int> NoPatches(int fallback) {
  return plx::PatchIdTable<int>(std::map<int, int>(), fallback, [](int v) { return v; });
}

}  // namespace

// Splits the hue circle into six sectors: k picks the sector and f is the position inside it,
// where one channel rises or falls. For i = 1 of n = 3, x is 2, so k = 2 and f = 0, which gives
// pure green. n must not be 0; Load calls this only for existing classes.
wxColour RainbowColour(int i, int n) {
  // The division comes first: (1 / 5) * 6 is a hair above 1.2, which keeps
  // the second of five classes at 203 where 1 * 6 / 5 would give 204.
  const double x = (static_cast<double>(i) / static_cast<double>(n)) * 6.0;
  const int k = static_cast<int>(x);
  const double f = x - k;
  const double falling = 1.0 - f;
  const double rising = 1.0 - (1.0 - f);
  double r = 0, g = 0, b = 0;
  switch (k % 6) {
    case 0: r = 1, g = rising, b = 0; break;
    case 1: r = falling, g = 1, b = 0; break;
    case 2: r = 0, g = 1, b = rising; break;
    case 3: r = 0, g = falling, b = 1; break;
    case 4: r = rising, g = 0, b = 1; break;
    default: r = 1, g = 0, b = falling; break;
  }
  return wxColour(Channel(r), Channel(g), Channel(b), wxALPHA_OPAQUE);
}

GridVis_RasterModel::GridVis_RasterModel(const plx::IResultsetSTD* set)
    : set_(set), patch_class_(NoPatches(0)), patch_class_index_(NoPatches(-1)) {}

GridVis_RasterModel::~GridVis_RasterModel() = default;

bool GridVis_RasterModel::Load() {
  plx::PatchIdGrid grid;
  if (!plx::LoadPatchIdGrid(*set_, grid)) return false;
  // One factor is widened before multiplying, because 50,000 x 50,000 cells would overflow a
  // 32-bit int. Both checks precede the first change to a member, so a failed load leaves the
  // model as it was.
  if (static_cast<std::int64_t>(grid.rows) * grid.cols > MAX_CELLS) {
    plx::LogError(plx::FormatText(L"The patch map of %s has too many cells to be drawn (%d rows, %d columns).",
                                  set_->GetName(), grid.rows, grid.cols));
    return false;
  }
  width_ = grid.cols;
  height_ = grid.rows;
  cells_ = std::move(grid.ids);

  // The classes of the map's patches as the run found them, not of the patch
  // records: a run without patch metrics keeps no record of any patch.
  const std::vector<std::int32_t>& classByPatch = set_->GetPatchClasses();
  // The set drops duplicates and sorts, which gives the ascending order that the binary search
  // below needs.
  std::set<int> distinct;
  for (std::int32_t code : classByPatch)
    if (code > 0) distinct.insert(code);
  classes_.assign(distinct.begin(), distinct.end());
  colours_.clear();
  const int n = static_cast<int>(classes_.size());
  for (int i = 0; i < n; ++i) colours_[classes_[i]] = RainbowColour(i, n);

  std::vector<std::pair<int, int>> classOfPatch;  // patch id -> class code
  for (std::size_t id = 1; id < classByPatch.size(); ++id)
    if (classByPatch[id] > 0) classOfPatch.emplace_back(static_cast<int>(id), classByPatch[id]);
  patch_class_ = plx::PatchIdTable<int>(classOfPatch, 0, [](int code) { return code; });
  // Must come after classes_ is filled. Each code here is also in classes_, so the search finds
  // its exact position: with classes 10, 50 and 70, code 50 gives 1.
  patch_class_index_ = plx::PatchIdTable<int>(classOfPatch, -1, [this](int code) {
    return static_cast<int>(std::lower_bound(classes_.begin(), classes_.end(), code) - classes_.begin());
  });

  Render();
  Post("new");
  return true;
}

void GridVis_RasterModel::Render() {
  if (cells_.empty()) return;
  image_.Create(width_, height_, true);
  Paint(image_.GetData());
}

void GridVis_RasterModel::Paint(unsigned char* pixels) const {
  // One palette entry per class, in the order of classes_, so that a cell costs a table look-up
  // and no search in the colour map.
  std::vector<std::array<unsigned char, 3>> palette;
  for (int code : classes_) {
    const wxColour c = GetClassColour(code);
    palette.push_back({c.Red(), c.Green(), c.Blue()});
  }
  const std::array<unsigned char, 3> black{0, 0, 0};
  const std::size_t count = cells_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const int index = patch_class_index_(cells_[i]);
    const std::array<unsigned char, 3>& rgb = index >= 0 ? palette[static_cast<std::size_t>(index)] : black;
    pixels[3 * i] = rgb[0];
    pixels[3 * i + 1] = rgb[1];
    pixels[3 * i + 2] = rgb[2];
  }
}

wxColour GridVis_RasterModel::GetClassColour(int classCode) const {
  const auto it = colours_.find(classCode);
  return it == colours_.end() ? wxColour(0, 0, 0, wxALPHA_OPAQUE) : it->second;
}

void GridVis_RasterModel::SetClassColour(int classCode, const wxColour& colour) {
  auto it = colours_.find(classCode);
  if (it == colours_.end()) return;
  it->second = colour;
  if (image_.IsOk()) Paint(image_.GetData());
  Post("update");
}

int GridVis_RasterModel::GetPatchId(int column, int row) const {
  if (cells_.empty() || column < 0 || column >= width_ || row < 0 || row >= height_) return 0;
  // Cells are stored row by row: with a width of 10, column 3 of row 2 is cell 23.
  return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column)];
}

int GridVis_RasterModel::GetClassId(int column, int row) const { return patch_class_(GetPatchId(column, row)); }

void GridVis_RasterModel::Post(const wxString& what) {
  if (owner_ == nullptr) return;
  // The event is made on the heap because wxQueueEvent takes ownership of it and deletes it once
  // handled.
  auto* event = new wxCommandEvent(EVT_GRIDVIS_MODEL, wxID_ANY);
  event->SetString(what);
  wxQueueEvent(owner_, event);
}
