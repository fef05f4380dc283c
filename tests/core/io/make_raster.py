"""Writes small test rasters with GDAL, independently of the program's drivers.

usage: make_raster.py KIND PATH
"""
import sys

import numpy as np
from osgeo import gdal, osr

gdal.UseExceptions()

kind, path = sys.argv[1], sys.argv[2]

GT = (1000.0, 30.0, 0.0, 5000.0, 0.0, -30.0)
VALUES = np.array([[0, 1, 2, 3], [4, 5, 6, 7], [8, 9, 10, 11]], dtype=np.int32)


def srs_wkt(epsg=32633):
    s = osr.SpatialReference()
    s.ImportFromEPSG(epsg)
    return s.ExportToWkt()


# The format of the file is that of its extension, as the program's drivers
# name theirs.
FORMATS = {".tif": "GTiff", ".bt": "BT", ".bil": "EHdr", ".img": "HFA", ".map": "PCRaster", ".sdat": "SAGA"}


def format_of(name):
    for ext, driver in FORMATS.items():
        if name.endswith(ext):
            return driver
    return "GTiff"


def make(dtype=gdal.GDT_Int32, values=VALUES, gt=GT, unit="m", nodata=None, driver=None, options=None,
         epsg=32633, out=None):
    out = out or path
    driver = driver or format_of(out)
    rows, cols = values.shape
    # A GeoTIFF is written in place; the other formats are copied from memory
    # (not all of them create a file to be filled).
    direct = driver == "GTiff"
    target = gdal.GetDriverByName(driver if direct else "MEM")
    ds = target.Create(out if direct else "", cols, rows, 1, dtype, options if direct and options else [])
    if gt is not None:
        ds.SetGeoTransform(gt)
        if epsg is not None:
            ds.SetProjection(srs_wkt(epsg))
    band = ds.GetRasterBand(1)
    band.WriteArray(values)
    if unit is not None:
        band.SetUnitType(unit)
    if nodata is not None:
        band.SetNoDataValue(nodata)
    if not direct:
        gdal.GetDriverByName(driver).CreateCopy(out, ds, options=options or [])
    ds = None


if kind == "ref":
    make()
elif kind == "nounit":
    make(unit=None)
elif kind == "feet":
    make(unit="ft")
elif kind == "metre":
    make(unit="metre")
elif kind == "nodata5":
    make(nodata=5)
elif kind.startswith("moved:"):
    # moved:DX,DY[,nocrs]: the reference grid moved DX m east and DY m north.
    parts = kind[len("moved:"):].split(",")
    make(gt=(GT[0] + float(parts[0]), GT[1], 0.0, GT[3] + float(parts[1]), 0.0, GT[5]),
         epsg=None if "nocrs" in parts else 32633)
elif kind.startswith("epsg:"):
    make(epsg=int(kind[len("epsg:"):]))
elif kind == "nodata_minus5":
    # Declares -5 and holds class 5 (one cell), no cell of -5.
    make(nodata=-5)
elif kind == "nodata_frac":
    make(dtype=gdal.GDT_Float32, nodata=-99.7)
elif kind == "nodata_nan":
    make(dtype=gdal.GDT_Float32, nodata=float("nan"))
elif kind == "nodata_big":
    make(dtype=gdal.GDT_Float64, nodata=1e12)
elif kind == "nan_cells":
    make(dtype=gdal.GDT_Float32, nodata=float("nan"),
         values=np.array([[1, np.nan, 2, 0]], dtype=np.float32))
elif kind == "frac_cells":
    make(dtype=gdal.GDT_Float32, nodata=-99.7,
         values=np.array([[1, -99.7, 3, 0]], dtype=np.float32))
elif kind == "big_cells":
    make(dtype=gdal.GDT_Float64, nodata=1e12,
         values=np.array([[1, 1e12, 3, 0]], dtype=np.float64))
elif kind == "nonsquare_ok":
    make(gt=(0.0, 30.0, 0.0, 0.0, 0.0, -30.02))
elif kind == "nonsquare_bad":
    make(gt=(0.0, 30.0, 0.0, 0.0, 0.0, -30.03))
elif kind == "nogt":
    make(gt=None)
elif kind == "southup":
    make(gt=(1000.0, 30.0, 0.0, 2000.0, 0.0, 30.0))
elif kind == "big":
    # 100 rows x 200 columns, for the extent arithmetic.
    make(values=np.zeros((100, 200), dtype=np.int32))
elif kind == "signedbyte":
    make(dtype=gdal.GDT_Byte, values=np.array([[0, 127, 128, 255]], dtype=np.uint8),
         options=["PIXELTYPE=SIGNEDBYTE"])
elif kind == "bytes":
    make(dtype=gdal.GDT_Byte, values=np.array([[0, 127, 128, 255]], dtype=np.uint8))
elif kind == "geographic":
    # WGS 84 in degrees: cells of about 30 m given as 0.0003 degrees.
    make(gt=(10.0, 0.0003, 0.0, 50.0, 0.0, -0.0003), epsg=4326)
elif kind == "usfeet":
    # NAD83 / New York Long Island, in US survey feet.
    make(gt=(1000.0, 100.0, 0.0, 5000.0, 0.0, -100.0), epsg=2263)
elif kind == "ifeet":
    # NAD83(HARN) / Oregon GIC Lambert, in international feet.
    make(gt=(1000.0, 100.0, 0.0, 5000.0, 0.0, -100.0), epsg=2994)
elif kind == "rotated30":
    # The reference grid turned by 30 degrees about its origin: 30 m cells
    # whose rows run 30 degrees north of east.
    c, s = 30.0 * 0.8660254037844386, 30.0 * 0.5
    make(gt=(1000.0, c, s, 5000.0, s, -c))
elif kind == "rotated90":
    make(gt=(1000.0, 0.0, 30.0, 5000.0, 30.0, 0.0))
elif kind == "sheared":
    make(gt=(1000.0, 30.0, 5.0, 5000.0, 0.0, -30.0))
elif kind == "rotation_rounding":
    # Terms that move no corner by a thousandth of a cell: a north-up grid.
    make(gt=(1000.0, 30.0, 1e-9, 5000.0, -1e-9, -30.0))
elif kind == "beside_header":
    # The grid in the format of its extension, and beside it the same map
    # exported as a header-labelled grid (stem.bil with stem.hdr).
    make()
    make(out=path[: path.rindex(".")] + ".bil")
elif kind == "nocrs":
    make(epsg=None, unit=None)
elif kind == "float_whole":
    make(dtype=gdal.GDT_Float32, values=np.array([[1, 2, 3], [0, -4, 21]], dtype=np.float32))
elif kind == "float_frac":
    make(dtype=gdal.GDT_Float32, values=np.array([[1, 2, 3], [0, 4, 12.3]], dtype=np.float32))
elif kind == "float_nan":
    make(dtype=gdal.GDT_Float32, values=np.array([[1, np.nan, 3], [0, 4, 5]], dtype=np.float32))
elif kind == "double_frac":
    make(dtype=gdal.GDT_Float64, values=np.array([[1, 2, 3], [3.0000001, 4, 5]], dtype=np.float64))
elif kind == "double_big":
    make(dtype=gdal.GDT_Float64, values=np.array([[1, 3e9, 3], [0, 4, 5]], dtype=np.float64))
elif kind == "uint32_big":
    make(dtype=gdal.GDT_UInt32, values=np.array([[1, 2, 3], [0, 4000000000, 5]], dtype=np.uint32))
elif kind == "uint32_small":
    make(dtype=gdal.GDT_UInt32, values=np.array([[1, 2, 3], [0, 2147483647, 5]], dtype=np.uint32))
elif kind == "two_bands":
    # Band 1 declares nodata 5, band 2 nodata 7 (band 2 holds VALUES + 1).
    ds = gdal.GetDriverByName(format_of(path)).Create(path, 4, 3, 2, gdal.GDT_Int32)
    ds.SetGeoTransform(GT)
    ds.SetProjection(srs_wkt())
    for number, nodata in ((1, 5), (2, 7)):
        band = ds.GetRasterBand(number)
        band.WriteArray(VALUES + number - 1)
        band.SetNoDataValue(nodata)
    ds = None
elif kind == "corrupt":
    make(values=np.arange(64 * 64, dtype=np.int32).reshape(64, 64))
    data = open(path, "rb").read()
    open(path, "wb").write(data[: len(data) // 3])
else:
    sys.exit("unknown kind " + kind)
print("ok")
