"""The yardstick of the whole-landscape benchmark: scipy's connected-component
labelling of a class map, once per class, timed.

Usage: label_classes.py MAP.tif BACKGROUND RULE

Reads the map's first band with GDAL, then labels the cells of every class
value but the background (scipy.ndimage.label, 4- or 8-connected) and prints
"SECONDS <labelling time> PATCHES <components> CPU <processor time>" on one
line. Only the labelling is timed, not the read; the processor time is the
figure to compare on a busy machine.
"""
import sys
import time

import numpy as np
from osgeo import gdal
from scipy import ndimage


def main():
    path, background, rule = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    dataset = gdal.Open(path)  # kept while its band is read
    grid = dataset.GetRasterBand(1).ReadAsArray()
    structure = ndimage.generate_binary_structure(2, 1 if rule == 4 else 2)
    classes = [int(c) for c in np.unique(grid) if int(c) != background]
    start = time.perf_counter()
    cpu = time.process_time()
    patches = 0
    for c in classes:
        _, n = ndimage.label(grid == c, structure=structure)
        patches += n
    seconds = time.perf_counter() - start
    cpu = time.process_time() - cpu
    print("SECONDS %.6f PATCHES %d CPU %.6f" % (seconds, patches, cpu))


if __name__ == "__main__":
    main()
