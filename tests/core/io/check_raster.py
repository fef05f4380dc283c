"""Prints what GDAL itself reads from a raster, for the tests to compare with.

usage: check_raster.py PATH
Output lines: size, type, values (row by row), geotransform, projection EPSG
code, compression, nodata, the dataset's metadata items.
"""
import sys

from osgeo import gdal, osr

gdal.UseExceptions()
ds = gdal.Open(sys.argv[1])
band = ds.GetRasterBand(1)
a = band.ReadAsArray()
print("size %d %d %d" % (ds.RasterYSize, ds.RasterXSize, ds.RasterCount))
print("type %s" % gdal.GetDataTypeName(band.DataType))
print("values " + " ".join(repr(float(v)) if band.DataType in (gdal.GDT_Float32, gdal.GDT_Float64) else str(int(v))
                             for v in a.flatten()))
gt = ds.GetGeoTransform(can_return_null=True)
print("gt " + ("none" if gt is None else " ".join("%g" % v for v in gt)))
wkt = ds.GetProjection()
epsg = "none"
utm = 0
if wkt:
    s = osr.SpatialReference(wkt=wkt)
    s.AutoIdentifyEPSG()
    epsg = s.GetAuthorityCode(None) or "unknown"
    utm = s.GetUTMZone()
print("epsg " + epsg)
print("utm %d" % utm)
print("compression " + str(ds.GetMetadataItem("COMPRESSION", "IMAGE_STRUCTURE")))
print("nodata " + str(band.GetNoDataValue()))
print("metadata " + " ".join(sorted("%s=%s" % kv for kv in (ds.GetMetadata() or {}).items())))
