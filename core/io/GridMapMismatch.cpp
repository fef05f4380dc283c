#include "core/GridMapMismatch.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include <ogr_srs_api.h>

#include "core/Format.h"
#include "core/IIODrv.h"
#include "core/TextUtil.h"

namespace plx_io {

namespace {

// A length or coordinate in full and as short as it reads back: 4000000,
// 500002.5 (a stream would write 4e+06).
std::wstring Number(double v) {
  char text[512];  // a double in full has at most 309 digits before the point
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
  return WidenString(std::string(text, r.ptr));
}

// Cell sizes read from the same georeferencing are equal; a relative
// difference of 1e-9 leaves room for a size written out in text.
bool SameCellSize(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b)); }

struct SpatialReference {
  explicit SpatialReference(const std::string& wkt) : handle(OSRNewSpatialReference(wkt.c_str())) {}
  ~SpatialReference() {
    if (handle) OSRDestroySpatialReference(handle);
  }
  SpatialReference(const SpatialReference&) = delete;
  SpatialReference& operator=(const SpatialReference&) = delete;
  OGRSpatialReferenceH handle;
};

std::wstring NameOf(const SpatialReference& srs, const std::string& wkt) {
  const char* name = srs.handle ? OSRGetName(srs.handle) : nullptr;
  return WidenString(name && *name ? name : wkt);
}

// Empty when both files give the same coordinate system, or one gives none
// (its coordinates are then taken as the other's).
std::wstring CoordinateSystemMismatch(const std::string& grid, const std::string& map) {
  if (grid.empty() || map.empty() || grid == map) return std::wstring();
  const SpatialReference g(grid), m(map);
  if (g.handle && m.handle && OSRIsSame(g.handle, m.handle)) return std::wstring();
  return plx::FormatText(L"the coordinate system %s against %s", NameOf(g, grid), NameOf(m, map));
}

}  // namespace

std::wstring GridMapMismatch(IIODrv* gridDriver, const plx::ILayer_INFO<int>& grid, IIODrv* mapDriver,
                             const plx::ILayer_INFO<int>& map) {
  const double cell = map.GetCellSize();
  if (grid.GetRowCount() != map.GetRowCount() || grid.GetColCount() != map.GetColCount() ||
      !SameCellSize(grid.GetCellSize(), cell))
    return plx::FormatText(L"%d rows, %d columns of %s m against %d rows, %d columns of %s m", grid.GetRowCount(),
                           grid.GetColCount(), Number(grid.GetCellSize()), map.GetRowCount(), map.GetColCount(),
                           Number(cell));
  const std::optional<plx::GridPlacement> at = gridDriver ? gridDriver->Placement(grid) : std::nullopt;
  const std::optional<plx::GridPlacement> mapAt = at && mapDriver ? mapDriver->Placement(map) : std::nullopt;
  if (!at || !mapAt) return std::wstring();
  const std::wstring system = CoordinateSystemMismatch(at->coordinateSystem, mapAt->coordinateSystem);
  if (!system.empty()) return system;
  // Within half a cell the grid's cells meet the map's one to one; from half
  // a cell on, each would be taken for its neighbour's.
  if (std::fabs(at->left - mapAt->left) < cell / 2 && std::fabs(at->top - mapAt->top) < cell / 2)
    return std::wstring();
  return plx::FormatText(L"a top-left corner at (%s, %s) against (%s, %s)", Number(at->left), Number(at->top),
                         Number(mapAt->left), Number(mapAt->top));
}

}  // namespace plx_io
