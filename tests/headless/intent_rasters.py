"""Rasters that test whether a run reads its input as the user meant it, and
the landscape values numpy gives for them.

  make PATH ROWS COLS OPTIONS V...   one-band Int16 raster in the format of
                                     PATH's extension (.tif GTiff, .img HFA,
                                     .sdat SAGA), EPSG:32633, 10 m cells.
                                     OPTIONS, comma-separated or "-":
                                       nodata=N   the band declares N
                                       turn=D     rows turned D degrees
                                       shear=S    rows shifted S m east each
                                       geographic WGS 84 in degrees
                                       east=D     the grid moved D m east
                                       epsg=N     in the projected system N
                                       header     the same map exported beside
                                                  it as STEM.bil with STEM.hdr
  land ROWS COLS NODATA BACKGROUND V...
                                     "TA <ha>", "NP <patches>" and "PLAND
                                     <class> <percent>" lines: landscape cells
                                     are those that are not nodata and not
                                     negative; background cells count in the
                                     total area only; patches are 8-connected
"""

import sys

import numpy as np
from osgeo import gdal, osr
from scipy import ndimage

gdal.UseExceptions()

FORMATS = {".tif": "GTiff", ".img": "HFA", ".sdat": "SAGA"}


def options_of(text):
    found = {}
    for item in ([] if text == "-" else text.split(",")):
        key, _, value = item.partition("=")
        found[key] = value
    return found


def geotransform(opts):
    if "geographic" in opts:
        return (10.0, 0.0001, 0.0, 50.0, 0.0, -0.0001)
    size = 10.0
    if "turn" in opts:
        a = np.radians(float(opts["turn"]))
        return (500000.0, size * np.cos(a), size * np.sin(a), 4000000.0, size * np.sin(a), -size * np.cos(a))
    shear = float(opts.get("shear", 0.0))
    return (500000.0 + float(opts.get("east", 0.0)), size, shear, 4000000.0, 0.0, -size)


def write(path, driver, grid, opts):
    mem = gdal.GetDriverByName("MEM").Create("", grid.shape[1], grid.shape[0], 1, gdal.GDT_Int16)
    srs = osr.SpatialReference()
    srs.ImportFromEPSG(4326 if "geographic" in opts else int(opts.get("epsg", 32633)))
    mem.SetProjection(srs.ExportToWkt())
    mem.SetGeoTransform(geotransform(opts))
    band = mem.GetRasterBand(1)
    band.WriteArray(grid.astype(np.int16))
    if "nodata" in opts:
        band.SetNoDataValue(float(opts["nodata"]))
    gdal.GetDriverByName(driver).CreateCopy(path, mem)


def make(path, rows, cols, opts, values):
    grid = np.array(values, dtype=np.int64).reshape(rows, cols)
    ext = path[path.rindex("."):]
    write(path, FORMATS[ext], grid, opts)
    if "header" in opts:
        write(path[: -len(ext)] + ".bil", "EHdr", grid, opts)


def land(rows, cols, nodata, background, values):
    grid = np.array(values, dtype=np.int64).reshape(rows, cols)
    inside = (grid != nodata) & (grid >= 0)
    print("TA %.4f" % (inside.sum() * 100.0 / 10000.0))
    classes = inside & (grid != background)
    eight = np.ones((3, 3), dtype=bool)
    print("NP %d" % sum(ndimage.label(classes & (grid == c), structure=eight)[1] for c in np.unique(grid[classes])))
    for cls in np.unique(grid[classes]):
        print("PLAND %d %.4f" % (cls, 100.0 * (grid[inside] == cls).sum() / inside.sum()))


if sys.argv[1] == "make":
    make(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), options_of(sys.argv[5]), [int(v) for v in sys.argv[6:]])
    print("ok")
elif sys.argv[1] == "makeall":
    # One line a raster, as the arguments of make: a test that needs many
    # rasters pays for one start of Python and GDAL.
    with open(sys.argv[2]) as lines:
        for line in lines:
            f = line.split()
            if f:
                make(f[0], int(f[1]), int(f[2]), options_of(f[3]), [int(v) for v in f[4:]])
    print("ok")
elif sys.argv[1] == "land":
    land(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), [int(v) for v in sys.argv[6:]])
else:
    sys.exit("unknown command " + sys.argv[1])
