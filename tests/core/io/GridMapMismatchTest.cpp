// Whether a grid read over a map lies over it cell for cell: the map's rows,
// columns and cell size, and, where both files are georeferenced, its
// coordinate system and a top-left corner less than half a cell from the
// map's. The reference map is 3 x 4 cells of 30 m at (1000, 5000) in UTM zone
// 33N; the grids are written by GDAL in Python.

#include <string>

#include <gtest/gtest.h>

#include "core/CBatchEntry.h"
#include "core/IIO_Services.h"
#include "core/io/RasterTestUtil.h"

namespace {

TEST(GridMapMismatch, AGridLiesOverTheMapWithinHalfACellOfItsCorner) {
  plxtest::SessionScope scope;
  plxtest::TempDir dir;
  const auto describe = [&](const std::wstring& line) {
    return scope.session->LayerInfoFromLine(plx::CBatchEntry(line.c_str()));
  };
  const std::wstring tif = dir.File(L"map.tif");
  plxtest::MakeRaster("ref", tif);
  const auto map = describe(tif + L", x, 999, x, x, 1, x, IDF_GeoTIFF");
  // The same map as a text grid, which lies nowhere.
  const std::wstring asc = dir.File(L"map.asc");
  plxtest::WriteText(asc, "0 1 2 3\n4 5 6 7\n8 9 10 11\n");
  const auto text = describe(asc + L", 30, 999, 3, 4, 1, 9999, IDF_ASCII");
  const struct {
    const char* kind;
    std::wstring overGeoTIFF;  // the mismatch over the GeoTIFF map; empty: it lies over it
  } cases[] = {
      {"ref", L""},
      {"moved:14.9,0", L""},
      {"moved:0,-7.5", L""},
      {"moved:15,0", L"a top-left corner at (1015, 5000) against (1000, 5000)"},
      {"moved:0,-15", L"a top-left corner at (1000, 4985) against (1000, 5000)"},
      {"moved:-30000,0.5", L"a top-left corner at (-29000, 5000.5) against (1000, 5000)"},
      {"moved:0,0,nocrs", L""},
      {"moved:3000,0,nocrs", L"a top-left corner at (4000, 5000) against (1000, 5000)"},
      {"epsg:32632", L"the coordinate system WGS 84 / UTM zone 32N against WGS 84 / UTM zone 33N"},
      {"big", L"100 rows, 200 columns of 30 m against 3 rows, 4 columns of 30 m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::wstring path = dir.File(L"grid.tif");
    plxtest::MakeRaster(c.kind, path);
    const auto grid = describe(path + L", x, 999, x, x, 1, x, IDF_GeoTIFF");
    ASSERT_TRUE(grid);
    EXPECT_EQ(c.overGeoTIFF, scope.session->GetIOServices().GridMapMismatch(*grid, *map));
    // Over a map that lies nowhere only the size counts, either way round.
    const bool sized = c.overGeoTIFF.find(L"rows") != std::wstring::npos;
    EXPECT_EQ(sized, !scope.session->GetIOServices().GridMapMismatch(*grid, *text).empty());
    EXPECT_EQ(sized, !scope.session->GetIOServices().GridMapMismatch(*text, *grid).empty());
  }
  // Cell sizes differ: the grid's side first.
  const auto coarse = describe(asc + L", 20, 999, 3, 4, 1, 9999, IDF_ASCII");
  EXPECT_EQ(L"3 rows, 4 columns of 20 m against 3 rows, 4 columns of 30 m",
            scope.session->GetIOServices().GridMapMismatch(*coarse, *map));
}

}  // namespace
