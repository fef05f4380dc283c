#include "plx_vis/MetricSurface.h"

#include <cmath>
#include <limits>
#include <memory>
#include <new>

#include <gdal_priv.h>

namespace {

// Converts a band's nodata value to float without undefined behaviour for
// values outside the float range (they become infinities, which match no
// counted value).
float NoDataAsFloat(double v) {
  if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
  if (v > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (v < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

struct DatasetCloser {
  void operator()(GDALDataset* ds) const { GDALClose(GDALDataset::ToHandle(ds)); }
};

}  // namespace

bool IsCountedValue(const MetricSurface& surface, float v) {
  if (!std::isfinite(v)) return false;
  if (std::fabs(v) == 999.0f) return false;
  if (surface.has_no_data && std::fabs(v - surface.no_data_value) < 1e-6f) return false;
  return true;
}

bool LoadSurface(MetricSurface& target, const wxString& path) {
  GDALAllRegister();
  // GDAL takes UTF-8 file names; this keeps every character of the path.
  const wxScopedCharBuffer narrow = path.utf8_str();
  if (path.empty() || narrow.length() == 0) return false;

  std::unique_ptr<GDALDataset, DatasetCloser> ds(
      GDALDataset::FromHandle(GDALOpen(narrow.data(), GA_ReadOnly)));
  if (!ds) return false;
  GDALRasterBand* band = ds->GetRasterCount() >= 1 ? ds->GetRasterBand(1) : nullptr;
  if (!band) return false;

  const int xsize = band->GetXSize();
  const int ysize = band->GetYSize();
  if (xsize <= 0 || ysize <= 0) return false;
  MetricSurface s;
  s.width = static_cast<std::uint64_t>(xsize);
  s.height = static_cast<std::uint64_t>(ysize);
  if (s.width * s.height > kMaxSurfaceCells) return false;
  try {
    s.values.resize(s.width * s.height);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  if (band->RasterIO(GF_Read, 0, 0, xsize, ysize, s.values.data(), xsize, ysize, GDT_Float32,
                     0, 0, nullptr) != CE_None)
    return false;

  int has_no_data = 0;
  const double no_data = band->GetNoDataValue(&has_no_data);
  if (has_no_data) {
    s.no_data_value = NoDataAsFloat(no_data);
    s.has_no_data = true;
  }

  float lo = std::numeric_limits<float>::max();
  float hi = -std::numeric_limits<float>::max();
  bool counted = false;
  for (const float v : s.values) {
    if (!IsCountedValue(s, v)) continue;
    if (v < lo) lo = v;
    if (v > hi) hi = v;
    counted = true;
  }
  if (!counted) return false;
  s.minimum = lo;
  s.maximum = hi;
  target = std::move(s);
  return true;
}

wxImage RenderSurfaceImage(const MetricSurface& surface, float low, float high,
                           const wxColour& low_colour, const wxColour& high_colour) {
  if (surface.values.empty() || surface.width == 0 || surface.height == 0 ||
      surface.values.size() != surface.width * surface.height)
    return wxImage();
  wxImage image(static_cast<int>(surface.width), static_cast<int>(surface.height), true);
  if (!image.IsOk()) return wxImage();
  image.InitAlpha();
  unsigned char* rgb = image.GetData();
  unsigned char* alpha = image.GetAlpha();
  if (!rgb || !alpha) return wxImage();

  // The span and the ramp position are reckoned in double: the difference of
  // two floats (e.g. -3e38 and 3e38) can exceed the largest float, and an
  // infinite span would draw every cell in the low colour.
  double span = static_cast<double>(high) - static_cast<double>(low);
  if (!(span >= 1e-12)) span = 1.0;
  const float lr = low_colour.Red() / 255.0f, lg = low_colour.Green() / 255.0f,
              lb = low_colour.Blue() / 255.0f;
  const float hr = high_colour.Red() / 255.0f, hg = high_colour.Green() / 255.0f,
              hb = high_colour.Blue() / 255.0f;
  auto channel = [](float a, float b, float t) {
    return static_cast<unsigned char>(static_cast<int>((a + (b - a) * t) * 255.0f + 0.5f));
  };

  const std::size_t n = surface.values.size();
  for (std::size_t i = 0; i < n; ++i) {
    const float v = surface.values[i];
    // Cells outside the range are decided before any arithmetic: a NaN or
    // infinity never reaches the conversion to bytes.
    if (!IsCountedValue(surface, v)) {
      rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = 0;
      alpha[i] = 0;
      continue;
    }
    float x = v < low ? low : v;
    x = x > high ? high : x;
    double td = (static_cast<double>(x) - static_cast<double>(low)) / span;
    if (!(td >= 0.0)) td = 0.0;  // low or high themselves not finite
    if (td > 1.0) td = 1.0;      // clamped before narrowing to float
    const float t = static_cast<float>(td);
    rgb[3 * i] = channel(lr, hr, t);
    rgb[3 * i + 1] = channel(lg, hg, t);
    rgb[3 * i + 2] = channel(lb, hb, t);
    alpha[i] = 255;
  }
  return image;
}
