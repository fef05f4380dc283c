"""Rasters for the end-to-end runs and an independent check of patch-ID grids.

  make-tif PATH ROWS COLS V...          one-band Int16 GeoTIFF, 10 m cells
  make-gdal DRIVER PATH ROWS COLS V...  the same through another GDAL driver
                                        (EHdr, SAGA: a header file beside it)
  make-random DIR NAME ROWS COLS SEED   one clumpy random class map written as
                                        NAME.asc, NAME16.raw, NAME32.raw, NAME.tif
  check-pid IN INFMT PID PIDFMT ROWS COLS RULE BG ND
                                        compares a patch-ID grid with the
                                        connected components of the input;
                                        prints "OK <patches>" or what differs

Formats: asc (whitespace-separated text), raw8, raw16, raw32 (little-endian signed),
tif, gdal (whatever GDAL opens). Landscape cells are those with a positive value other than the
background and nodata values; a patch is a connected set of landscape cells of
one class (4 or 8 neighbours); ids count patches in the row-major order of
their first cell; every other cell holds the negated background value.
"""

import sys

import numpy as np
from osgeo import gdal
from scipy import ndimage


def write_grid(path, grid, driver="GTiff"):
    drv = gdal.GetDriverByName(driver)
    ds = drv.Create(path, grid.shape[1], grid.shape[0], 1, gdal.GDT_Int16)
    ds.SetGeoTransform((500000.0, 10.0, 0.0, 4000000.0, 0.0, -10.0))
    ds.GetRasterBand(1).WriteArray(grid.astype(np.int16))
    ds.FlushCache()
    ds = None


def read(path, fmt, rows, cols):
    if fmt == "asc":
        return np.loadtxt(path, dtype=np.int64, ndmin=2).reshape(rows, cols)
    if fmt == "raw8":
        return np.fromfile(path, dtype="i1").astype(np.int64).reshape(rows, cols)
    if fmt == "raw16":
        return np.fromfile(path, dtype="<i2").astype(np.int64).reshape(rows, cols)
    if fmt == "raw32":
        return np.fromfile(path, dtype="<i4").astype(np.int64).reshape(rows, cols)
    if fmt in ("tif", "gdal"):
        ds = gdal.Open(path)
        return ds.GetRasterBand(1).ReadAsArray().astype(np.int64)
    raise SystemExit("unknown format " + fmt)


def expected_ids(grid, rule, bg, nd):
    landscape = (grid > 0) & (grid != bg) & (grid != nd)
    structure = ndimage.generate_binary_structure(2, 1 if rule == 4 else 2)
    labels = np.zeros(grid.shape, dtype=np.int64)
    offset = 0
    for cls in np.unique(grid[landscape]):
        lab, n = ndimage.label(landscape & (grid == cls), structure=structure)
        labels[lab > 0] = lab[lab > 0] + offset
        offset += n
    flat = labels.ravel()
    present = flat > 0
    # Renumber by the row-major position of each patch's first cell.
    uniq, first = np.unique(flat[present], return_index=True)
    order = np.argsort(first)
    renum = np.zeros(offset + 1, dtype=np.int64)
    renum[uniq[order]] = np.arange(1, len(uniq) + 1)
    out = np.full(grid.shape, -bg, dtype=np.int64)
    out[labels > 0] = renum[labels[labels > 0]]
    return out, len(uniq)


def main(argv):
    cmd = argv[1]
    if cmd == "make-tif":
        path, rows, cols = argv[2], int(argv[3]), int(argv[4])
        values = np.array([int(v) for v in argv[5:]], dtype=np.int64).reshape(rows, cols)
        write_grid(path, values)
        return 0
    if cmd == "make-gdal":
        driver, path, rows, cols = argv[2], argv[3], int(argv[4]), int(argv[5])
        values = np.array([int(v) for v in argv[6:]], dtype=np.int64).reshape(rows, cols)
        write_grid(path, values, driver)
        return 0
    if cmd == "make-random":
        folder, name, rows, cols, seed = argv[2], argv[3], int(argv[4]), int(argv[5]), int(argv[6])
        rng = np.random.default_rng(seed)
        field = ndimage.gaussian_filter(rng.random((rows, cols)), 1.5)
        grid = np.digitize(field, np.quantile(field, [0.25, 0.5, 0.75])) + 1  # classes 1..4
        noise = rng.random((rows, cols))
        grid[noise < 0.05] = 999  # background inside the landscape
        grid[(noise >= 0.05) & (noise < 0.08)] = 9999  # nodata
        grid[:, :3] = -grid[:, :3].clip(max=4)  # a strip outside the landscape
        np.savetxt(folder + "/" + name + ".asc", grid, fmt="%d")
        grid.astype("<i2").tofile(folder + "/" + name + "16.raw")
        grid.astype("<i4").tofile(folder + "/" + name + "32.raw")
        write_grid(folder + "/" + name + ".tif", grid)
        return 0
    if cmd == "check-pid":
        src, sfmt, pid, pfmt = argv[2], argv[3], argv[4], argv[5]
        rows, cols, rule, bg, nd = (int(v) for v in argv[6:11])
        grid = read(src, sfmt, rows, cols)
        want, count = expected_ids(grid, rule, bg, nd)
        got = read(pid, pfmt, rows, cols)
        if got.shape != want.shape:
            print("SHAPE %dx%d, want %dx%d" % (got.shape + want.shape))
            return 1
        bad = np.argwhere(got != want)
        if len(bad):
            r, c = bad[0]
            print("MISMATCH %d cells, first at (%d,%d): got %d want %d" % (len(bad), r, c, got[r, c], want[r, c]))
            return 1
        print("OK %d" % count)
        return 0
    raise SystemExit("unknown command " + cmd)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
