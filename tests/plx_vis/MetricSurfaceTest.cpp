// Loading metric surfaces through GDAL and rendering them with the ramp,
// checked pixel by pixel on small GeoTIFFs.

#include <array>
#include <cmath>
#include <limits>

#include <gdal_priv.h>
#include <gtest/gtest.h>

#include "VisTestSupport.h"
#include "plx_vis/MetricSurface.h"

using vistest::ScratchDir;
using vistest::WriteRaster;

namespace {

// Neither NaN nor the infinities may count towards a surface's range or be drawn in a ramp colour.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const wxColour kWhite(255, 255, 255);
const wxColour kDarkRed(139, 0, 0);

using Rgba = std::array<int, 4>;

// An image without an alpha channel reads as opaque, so one four-part comparison fits both kinds
// of image.
Rgba PixelAt(const wxImage& img, int x, int y) {
  return {img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y),
          img.HasAlpha() ? img.GetAlpha(x, y) : 255};
}

// These two are the ends of the white to dark red ramp, so they apply to images rendered with
// kWhite and kDarkRed.
const Rgba kLow{255, 255, 255, 255};
const Rgba kHigh{139, 0, 0, 255};
const Rgba kLeftOut{0, 0, 0, 0};  // transparent: the canvas background shows

}  // namespace

TEST(MetricSurface, LoadsValuesAndRangeLeavingOutMarkersAndNonFinite) {
  ScratchDir dir;
  const wxString path = dir.File("ramp.tif");
  // Row 0: 0, 5, 10, -999; row 1: 999, NaN, +inf, -inf.
  WriteRaster(path, 4, 2, {0, 5, 10, -999, 999, kNaN, kInf, -kInf});
  MetricSurface s;
  ASSERT_TRUE(LoadSurface(s, path));
  EXPECT_EQ(s.width, 4u);
  EXPECT_EQ(s.height, 2u);
  ASSERT_EQ(s.values.size(), 8u);
  EXPECT_EQ(s.values[2], 10.0f);
  // Cells left out of the range still keep their value in the record. Leaving them out of the
  // picture is up to the rendering.
  EXPECT_EQ(s.values[3], -999.0f);
  // NaN is unequal to itself, so EXPECT_EQ could not check this cell.
  EXPECT_TRUE(std::isnan(s.values[5]));
  // The file declares no no-data value, so -999 and 999 are left out by a rule of their own.
  EXPECT_FALSE(s.has_no_data);
  EXPECT_EQ(s.minimum, 0.0f);
  EXPECT_EQ(s.maximum, 10.0f);
}

TEST(MetricSurface, RendersRampEndsMiddleAndLeavesOutOfRangeCellsToTheBackground) {
  ScratchDir dir;
  const wxString path = dir.File("ramp.tif");
  WriteRaster(path, 4, 2, {0, 5, 10, -999, 999, kNaN, kInf, -kInf});
  MetricSurface s;
  ASSERT_TRUE(LoadSurface(s, path));
  const wxImage img = RenderSurfaceImage(s, s.minimum, s.maximum, kWhite, kDarkRed);
  ASSERT_TRUE(img.IsOk());
  ASSERT_EQ(img.GetSize(), wxSize(4, 2));
  // Left-out cells are told apart by alpha 0, which needs an alpha channel.
  ASSERT_TRUE(img.HasAlpha());
  EXPECT_EQ(PixelAt(img, 0, 0), kLow);
  // 5 is half way: red (1 + (139/255 - 1) * 0.5) * 255 + 0.5 = 197.5 -> 197,
  // green and blue (1 - 0.5) * 255 + 0.5 = 128.
  EXPECT_EQ(PixelAt(img, 1, 0), (Rgba{197, 128, 128, 255}));
  EXPECT_EQ(PixelAt(img, 2, 0), kHigh);
  // -999 and 999 (the exported "no value" markers), NaN and both infinities
  // are out of the range: never drawn in a ramp colour.
  EXPECT_EQ(PixelAt(img, 3, 0), kLeftOut);
  EXPECT_EQ(PixelAt(img, 0, 1), kLeftOut);
  EXPECT_EQ(PixelAt(img, 1, 1), kLeftOut);
  EXPECT_EQ(PixelAt(img, 2, 1), kLeftOut);
  EXPECT_EQ(PixelAt(img, 3, 1), kLeftOut);

  // A range wider than the largest float (3e38 - -3e38 = 6e38 > 3.4e38):
  // the ends still take the end colours and 0, half way, the middle colour
  // worked out above.
  const wxString wide_path = dir.File("wide.tif");
  WriteRaster(wide_path, 3, 1, {-3e38, 0, 3e38});
  MetricSurface wide;
  ASSERT_TRUE(LoadSurface(wide, wide_path));
  // In float arithmetic 6e38 would become infinity, and 3e38 divided by it gives 0. The middle
  // cell would then wrongly come out in the low colour.
  const wxImage wide_img = RenderSurfaceImage(wide, wide.minimum, wide.maximum, kWhite, kDarkRed);
  ASSERT_TRUE(wide_img.IsOk());
  EXPECT_EQ(PixelAt(wide_img, 0, 0), kLow);
  EXPECT_EQ(PixelAt(wide_img, 1, 0), (Rgba{197, 128, 128, 255}));
  EXPECT_EQ(PixelAt(wide_img, 2, 0), kHigh);
}

TEST(MetricSurface, ClampsValuesOutsideTheGivenEndsAndUsesAnyColours) {
  // Built by hand without minimum and maximum, since the ramp's ends are passed as arguments. The
  // number of values must equal width times height.
  MetricSurface s;
  s.width = 5;
  s.height = 1;
  s.values = {0, 1, 2, 3, 4};
  // Ramp 1..3 from black to (200, 100, 40): 0 clamps to low, 4 to high; 2 is
  // half way: 200 * 0.5 + 0.5 = 100.5 -> 100, 50.5 -> 50, 20.5 -> 20.
  const wxImage img = RenderSurfaceImage(s, 1.0f, 3.0f, wxColour(0, 0, 0), wxColour(200, 100, 40));
  // Value 0 lies at (0 - 1) / (3 - 1) = -0.5 of the ramp and is clamped to 0. Value 4 lies at 1.5
  // and is clamped to 1. Such cells stay opaque, unlike the markers.
  EXPECT_EQ(PixelAt(img, 0, 0), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(PixelAt(img, 1, 0), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(PixelAt(img, 2, 0), (Rgba{100, 50, 20, 255}));
  EXPECT_EQ(PixelAt(img, 3, 0), (Rgba{200, 100, 40, 255}));
  EXPECT_EQ(PixelAt(img, 4, 0), (Rgba{200, 100, 40, 255}));
  // A quarter of the white-to-dark-red ramp 0..4 at value 1: red
  // (1 - 0.4549 * 0.25) * 255 = 226.0 -> 226, green 0.75 * 255 + 0.5 = 191.75 -> 191.
  const wxImage quarter = RenderSurfaceImage(s, 0.0f, 4.0f, kWhite, kDarkRed);
  EXPECT_EQ(PixelAt(quarter, 1, 0), (Rgba{226, 191, 191, 255}));
}

TEST(MetricSurface, ConstantSurfaceDrawsEveryCountedCellInTheLowColour) {
  ScratchDir dir;
  const wxString path = dir.File("flat.tif");
  WriteRaster(path, 3, 1, {7, 7, -999});
  MetricSurface s;
  ASSERT_TRUE(LoadSurface(s, path));
  EXPECT_EQ(s.minimum, 7.0f);
  EXPECT_EQ(s.maximum, 7.0f);
  // Both ends are 7, so a plain (7 - 7) / (7 - 7) would be 0 / 0. The expected result is the low
  // colour, with the marker still left out.
  const wxImage img = RenderSurfaceImage(s, s.minimum, s.maximum, kWhite, kDarkRed);
  EXPECT_EQ(PixelAt(img, 0, 0), kLow);
  EXPECT_EQ(PixelAt(img, 1, 0), kLow);
  EXPECT_EQ(PixelAt(img, 2, 0), kLeftOut);
}

TEST(MetricSurface, NoDataCellsAreLeftOutOfRangeAndPicture) {
  ScratchDir dir;
  const wxString path = dir.File("nodata.tif");
  // The last argument declares -5 as the file's no-data value. It is an ordinary number otherwise
  // and would have become the minimum.
  WriteRaster(path, 3, 1, {-5, 2, 4}, GDT_Float32, -5.0);
  MetricSurface s;
  ASSERT_TRUE(LoadSurface(s, path));
  EXPECT_TRUE(s.has_no_data);
  EXPECT_EQ(s.no_data_value, -5.0f);
  EXPECT_EQ(s.minimum, 2.0f);
  EXPECT_EQ(s.maximum, 4.0f);
  const wxImage img = RenderSurfaceImage(s, s.minimum, s.maximum, kWhite, kDarkRed);
  EXPECT_EQ(PixelAt(img, 0, 0), kLeftOut);
  // The ramp starts at 2, the smallest value that counts, so this cell gets the pure low colour.
  EXPECT_EQ(PixelAt(img, 1, 0), kLow);
  EXPECT_EQ(PixelAt(img, 2, 0), kHigh);
}

TEST(MetricSurface, IntegerBandIsReadAsFloatWithItsNoData) {
  ScratchDir dir;
  const wxString path = dir.File("classes.tif");
  WriteRaster(path, 2, 2, {-1, 3, 12, -1}, GDT_Int16, -1.0);
  MetricSurface s;
  ASSERT_TRUE(LoadSurface(s, path));
  // The 16-bit integers arrive as floats, and the no-data cells keep their -1 although the range
  // starts at 3.
  EXPECT_EQ(s.values, (std::vector<float>{-1, 3, 12, -1}));
  EXPECT_TRUE(s.has_no_data);
  EXPECT_EQ(s.no_data_value, -1.0f);
  EXPECT_EQ(s.minimum, 3.0f);
  EXPECT_EQ(s.maximum, 12.0f);
}

TEST(MetricSurface, PathWithNonAsciiCharactersLoads) {
  ScratchDir dir;
  // The escapes spell the name in UTF-8, two bytes for the first letter and three for the last
  // sign. A hex escape runs on over any hex digits that follow, so a letter from a to f right
  // after one would change the name.
  const wxString path = dir.File("\xc3\xa9paisseur_\xe2\x88\x86.tif");  // "épaisseur_∆.tif"
  WriteRaster(path, 2, 1, {1, 2});
  MetricSurface s;
  EXPECT_TRUE(LoadSurface(s, path));
  EXPECT_EQ(s.maximum, 2.0f);
}

// Every way a load can fail: false, and the record on display stays intact.
TEST(MetricSurface, FailedLoadsLeaveTheTargetUntouched) {
  ScratchDir dir;
  // The files up to allnodata.tif are valid rasters without a single cell that counts. The load
  // has to fail on their contents, not on opening them.
  WriteRaster(dir.File("markers.tif"), 3, 1, {999, 999, 999});
  WriteRaster(dir.File("minus.tif"), 2, 1, {-999, 999});
  WriteRaster(dir.File("nonfinite.tif"), 3, 1, {kNaN, kInf, -kInf});
  WriteRaster(dir.File("allnodata.tif"), 2, 1, {3, 3}, GDT_Float32, 3.0);
  {
    // The block closes the file before the loads begin, so that the buffered text is really on
    // disk.
    FILE* f = std::fopen((dir.Path() / "text.tif").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("not a raster\n", f);
    std::fclose(f);
  }
  // The last name is never written, which covers a file that does not exist.
  const char* cases[] = {"markers.tif", "minus.tif", "nonfinite.tif", "allnodata.tif",
                         "text.tif",    "missing.tif"};
  for (const char* name : cases) {
    SCOPED_TRACE(name);
    MetricSurface s;
    // The record is filled with recognisable values first. A load that wrote to its target before
    // finding the failure would replace some of them.
    s.width = 1;
    s.height = 1;
    s.values = {42.0f};
    s.minimum = s.maximum = 42.0f;
    EXPECT_FALSE(LoadSurface(s, dir.File(name)));
    EXPECT_EQ(s.width, 1u);
    EXPECT_EQ(s.height, 1u);
    EXPECT_EQ(s.values, std::vector<float>{42.0f});
    EXPECT_EQ(s.minimum, 42.0f);
    EXPECT_FALSE(s.has_no_data);
  }
  MetricSurface s;
  EXPECT_FALSE(LoadSurface(s, wxString()));
}

TEST(MetricSurface, RasterBeyondTheSizeLimitIsRefusedBeforeReading) {
  ScratchDir dir;
  const wxString path = dir.File("huge.tif");
  // 10000 x 10000 cells (10^8 > the limit), written sparse so the file is
  // tiny; reading it would need 400 MB for the values alone.
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
  // The call may return a different list pointer, so the result is assigned back before the next
  // option is added.
  char** options = CSLSetNameValue(nullptr, "SPARSE_OK", "TRUE");
  options = CSLSetNameValue(options, "TILED", "YES");
  GDALDataset* ds = driver->Create(path.utf8_str(), 10000, 10000, 1, GDT_Float32, options);
  CSLDestroy(options);
  ASSERT_NE(ds, nullptr);
  // Closing the dataset writes the file out, so that LoadSurface can open it.
  GDALClose(GDALDataset::ToHandle(ds));
  // Guards the test itself: if the limit were raised to 10^8 cells or more, this raster would no
  // longer be too large and the refusal below would prove nothing.
  ASSERT_GT(std::uint64_t(10000) * 10000, kMaxSurfaceCells);

  MetricSurface s;
  EXPECT_FALSE(LoadSurface(s, path));
  EXPECT_TRUE(s.values.empty());
  EXPECT_EQ(s.width, 0u);
}

TEST(MetricSurface, EmptySurfaceRendersNoImage) {
  MetricSurface s;
  // A surface of 0 x 0 cells gives an invalid wxImage, so a caller has to check IsOk() before
  // using the result.
  EXPECT_FALSE(RenderSurfaceImage(s, 0, 1, kWhite, kDarkRed).IsOk());
}
