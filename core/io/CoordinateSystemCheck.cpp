/*
 * Decides from a dataset's coordinate system whether its cells are measured in metres, and gives
 * the outcome as messages. CheckMetricCoordinateSystem looks for a missing system, then a
 * geographic one, then a linear unit other than the metre, and returns at the first that applies.
 * RefusesRaster turns a message list into a yes or no by level.
 */
#include "core/io/CoordinateSystemCheck.h"

#include <cmath>

#include <ogr_srs_api.h>

#include "core/Format.h"
#include "core/ILog.h"
#include "core/PlxConstants.h"
#include "core/TextUtil.h"

namespace plx_io {

namespace {

// "WGS 84 (EPSG:4326)", or the name alone when the system has no code.
std::wstring NameOf(OGRSpatialReferenceH srs) {
  const char* name = OSRGetName(srs);
  std::wstring text = WidenString(name && *name ? name : "an unnamed coordinate system");
  const char* authority = OSRGetAuthorityName(srs, nullptr);
  const char* code = OSRGetAuthorityCode(srs, nullptr);
  if (authority && code) text += L" (" + WidenString(authority) + L":" + WidenString(code) + L")";
  return text;
}

const wchar_t* const kWhatToDo =
    L"Reproject the raster to a projected coordinate system in metres (such as its UTM zone) and analyse the "
    L"reprojected raster.";

}  // namespace

MessageList CheckMetricCoordinateSystem(GDALDatasetH dataset, const std::wstring& path) {
  MessageList list;
  // Borrowed from the dataset, which must stay open while the handle is in use; it is not released
  // here.
  OGRSpatialReferenceH srs = GDALGetSpatialRef(dataset);
  if (!srs) {
    list.AddIf(plx::LOG_WARNING, L"Units not specified, meters assumed.");
    return list;
  }
  // Asked before the linear unit, since degrees are angular and OSRGetLinearUnits would not report
  // them.
  if (OSRIsGeographic(srs)) {
    list.AddIf(plx::LOG_ERROR, L"Patchlens does not support non-meter units.");
    list.AddIf(plx::LOG_ERROR,
               plx::FormatText(L"The coordinate system of %s is %s, a geographic one: its cells are measured in "
                               L"degrees, not metres. %s",
                               path, NameOf(srs), kWhatToDo));
    return list;
  }
  char* unit = nullptr;  // GDAL's own text, not to be freed
  const double toMetre = OSRGetLinearUnits(srs, &unit);
  // A foot of 0.3048 m differs from 1 by 0.6952 and is refused; the tolerance leaves room for
  // rounding only.
  if (std::fabs(toMetre - 1.0) > 1e-9) {
    list.AddIf(plx::LOG_ERROR, L"Patchlens does not support non-meter units.");
    list.AddIf(plx::LOG_ERROR,
               plx::FormatText(L"The coordinate system of %s is %s, measured in %s (%s m), not in metres. %s", path,
                               NameOf(srs), WidenString(unit && *unit ? unit : "an unnamed unit"), toMetre,
                               kWhatToDo));
  }
  return list;
}

bool RefusesRaster(const MessageList& list) {
  // A lower level is graver: the missing-system warning at 3 passes, an error at 2 refuses.
  for (const MessageList::Entry& e : list.Entries())
    if (e.level <= static_cast<std::int32_t>(plx::LOG_ERROR)) return true;
  return false;
}

}  // namespace plx_io
