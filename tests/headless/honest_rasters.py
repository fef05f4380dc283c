"""GeoTIFF inputs of a given type and coordinate system, and the nodata value
GDAL itself reads from outputs.

  make PATH TYPE EPSG ROWS COLS V...  one-band GeoTIFF of GDAL type TYPE
                                      (Int16, Float32, ...), 10 m cells (or
                                      0.0001 degrees for a geographic system);
                                      EPSG 0: no coordinate system
  nodata PATH...                      "<file name> <nodata value or none>" per file
"""

import os
import sys

import numpy as np
from osgeo import gdal, osr

gdal.UseExceptions()


def make(path, type_name, epsg, rows, cols, values):
    dtype = gdal.GetDataTypeByName(type_name)
    ds = gdal.GetDriverByName("GTiff").Create(path, cols, rows, 1, dtype)
    srs = None
    if epsg:
        srs = osr.SpatialReference()
        srs.ImportFromEPSG(epsg)
        ds.SetProjection(srs.ExportToWkt())
    if srs is not None and srs.IsGeographic():
        ds.SetGeoTransform((10.0, 0.0001, 0.0, 50.0, 0.0, -0.0001))
    else:
        ds.SetGeoTransform((500000.0, 10.0, 0.0, 4000000.0, 0.0, -10.0))
    ds.GetRasterBand(1).WriteArray(np.array(values, dtype=np.float64).reshape(rows, cols))
    ds = None


if sys.argv[1] == "make":
    path, type_name, epsg, rows, cols = sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])
    make(path, type_name, epsg, rows, cols, [float(v) for v in sys.argv[7:]])
    print("ok")
elif sys.argv[1] == "nodata":
    for path in sys.argv[2:]:
        ds = gdal.Open(path)  # held while its band is read
        value = ds.GetRasterBand(1).GetNoDataValue()
        print("%s %s" % (os.path.basename(path), "none" if value is None else "%g" % value))
else:
    sys.exit("unknown command " + sys.argv[1])
