"""Describes a raster as GDAL reads it, for tests that check written surfaces.

  surface_info.py PATH

prints, one item a line:
  bands N
  type NAME            (GDAL's name of band 1's data type)
  size ROWS COLS
  geotransform G0 G1 G2 G3 G4 G5
  nodata none | VALUE  (band 1)
  values V...          (band 1 row by row, each float32 with 9 significant digits)
A file GDAL cannot open exits with status 1.
"""

import sys

from osgeo import gdal


def main(argv):
    gdal.UseExceptions()
    try:
        ds = gdal.Open(argv[1])
    except RuntimeError as e:
        print("cannot open:", e)
        return 1
    band = ds.GetRasterBand(1)
    print("bands", ds.RasterCount)
    print("type", gdal.GetDataTypeName(band.DataType))
    print("size", ds.RasterYSize, ds.RasterXSize)
    print("geotransform", " ".join(repr(g) for g in ds.GetGeoTransform()))
    nodata = band.GetNoDataValue()
    print("nodata", "none" if nodata is None else repr(nodata))
    values = band.ReadAsArray().astype("float32").ravel()
    print("values", " ".join("%.9g" % v for v in values))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
