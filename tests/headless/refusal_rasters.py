"""Rasters for the tests of batch lines and layers refused before a run.

  bands PATH ROWS COLS ND1 ND2 V...   two-band Int16 raster in the format of
                                      PATH's extension (.img HFA, .tif GTiff),
                                      EPSG:32633, 10 m cells; band 1 declares
                                      nodata ND1, band 2 ND2; V... are band
                                      2's cells, band 1 holds them plus 1
  fraction PATH ROWS COLS             one-band Float32 GeoTIFF of class 1 in
                                      metres whose last cell holds 1.5, a
                                      value no class map holds
"""

import sys

import numpy as np
from osgeo import gdal, osr

gdal.UseExceptions()

FORMATS = {".tif": "GTiff", ".img": "HFA"}


def dataset(path, rows, cols, count, kind):
    srs = osr.SpatialReference()
    srs.ImportFromEPSG(32633)
    ds = gdal.GetDriverByName(FORMATS[path[path.rindex("."):]]).Create(path, cols, rows, count, kind)
    ds.SetProjection(srs.ExportToWkt())
    ds.SetGeoTransform((500000.0, 10.0, 0.0, 4000000.0, 0.0, -10.0))
    return ds


def bands(path, rows, cols, nodata1, nodata2, values):
    grid = np.array(values, dtype=np.int16).reshape(rows, cols)
    ds = dataset(path, rows, cols, 2, gdal.GDT_Int16)
    for number, cells, nodata in ((1, grid + 1, nodata1), (2, grid, nodata2)):
        band = ds.GetRasterBand(number)
        band.WriteArray(cells)
        band.SetNoDataValue(float(nodata))
    ds = None


def fraction(path, rows, cols):
    grid = np.ones((rows, cols), dtype=np.float32)
    grid[-1, -1] = 1.5
    ds = dataset(path, rows, cols, 1, gdal.GDT_Float32)
    ds.GetRasterBand(1).WriteArray(grid)
    ds = None


if sys.argv[1] == "bands":
    bands(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6]),
          [int(v) for v in sys.argv[7:]])
elif sys.argv[1] == "fraction":
    fraction(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
else:
    sys.exit("unknown command " + sys.argv[1])
print("ok")
