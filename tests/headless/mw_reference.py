"""Independent check of moving-window grids: every window cut from the map
with numpy and measured by the project's independent metric reference
(tests/analysis/engines/metrics_reference.py).

  mw_reference.py MAP GRIDS SHAPE RADIUS BORDER RULE CELL THRESHOLD SEARCH MAXCLS METRICS

MAP is the class map (any raster GDAL reads; 999 background, 9999 nodata, a
negative value a class outside the landscape), GRIDS the folder of the
grids written for it, SHAPE 0 square or 1 circle, RADIUS the window's radius
in cells, BORDER the accepted percent of window cells outside the landscape,
RULE 4 or 8, CELL the cell size and THRESHOLD, SEARCH (metres) and MAXCLS
the CONNECT threshold, search radius and class count the run used. METRICS
lists "id:acronym:level" (level 3 class, 4 landscape) for each selected
metric; the grid of a class metric is acronym_classvalue, of a landscape
metric acronym, both lower case, with the map's extension.

Every cell whose window lies inside the map is a centre. The window holds
the cells within the radius (every cell of the square; for the circle those
whose squared distance from the centre is at most the squared radius); the
cells next to them that it does not hold are its ring, outside the window's
landscape with their class; all others are background outside it. A window
is measured when the share of its cells outside the landscape (negative or
nodata), in percent, is at most BORDER and below 100, and it holds a class
cell. The grid must hold each value the reference gives (within its
tolerance) at the centre, and -999 where it gives none or no window was
measured.

Prints "OK <values compared>" or the first differences.
"""
import io
import os
import sys
import tempfile
from contextlib import redirect_stdout

import numpy as np
from osgeo import gdal
from scipy import ndimage

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "analysis", "engines"))
import metrics_reference as ref  # noqa: E402

NODATA, BACKGROUND, FILL = 9999, 999, -999.0


def window_masks(shape, radius):
    """Inside and ring cells of the (2R+3)-cell square around a window."""
    n = 2 * radius + 3
    i, j = np.mgrid[0:n, 0:n]
    di, dj = i - n // 2, j - n // 2
    inner = (np.abs(di) <= radius) & (np.abs(dj) <= radius)
    inside = inner if shape == 0 else inner & (di * di + dj * dj <= radius * radius)
    near = np.zeros_like(inside)
    near[1:, :] |= inside[:-1, :]
    near[:-1, :] |= inside[1:, :]
    near[:, 1:] |= inside[:, :-1]
    near[:, :-1] |= inside[:, 1:]
    return inside, near & ~inside & (shape == 1)


def measure(cut, inside, ring, rule, cell, threshold, search, maxcls):
    """The reference's lines for one window (cut: the (2R+3)-cell values),
    and the class value of each class code in them; (None, None) for a
    window without a class cell."""
    n = cut.shape[0]
    # The window with its frame: the ring (the circle's ring reaches into
    # the frame at its four tips) and background outside it.
    values = np.where(inside, cut, np.where(ring, -np.abs(cut), -BACKGROUND))
    flat = [int(v) for v in values.flatten()]
    codes = ref.encode(flat, n - 2, n - 2, NODATA, BACKGROUND, True)
    # The reference numbers classes by the order its input meets them.
    index = {abs(NODATA): 1, abs(BACKGROUND): 2}
    for v in flat:
        m = abs(BACKGROUND) if abs(v) == abs(NODATA) else abs(v)
        if m not in index:
            index[m] = len(index) + 1
    structure = ndimage.generate_binary_structure(2, 1 if rule == 4 else 2)
    patches = []
    for d in sorted({int(x) for x in codes.flatten() if x >= 3}):
        labels, count = ndimage.label(codes == d, structure=structure)
        for k in range(1, count + 1):
            rr, cc = np.nonzero(labels == k)
            first = int(np.argmin(rr * codes.shape[1] + cc))
            patches.append((int(rr[first]), int(cc[first])))
    if not patches:
        return None, None
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write("%d %d %r 0 %d %r %r 0 %r framed\n" % (n - 2, n - 2, cell, rule, threshold, maxcls, search))
        f.write("%d %d\n" % (NODATA, BACKGROUND))
        for r in range(n):
            f.write(" ".join(str(v) for v in flat[r * n:(r + 1) * n]) + "\n")
        f.write("C 0\nS 0\n")
        for k, (r, c) in enumerate(patches):
            f.write("P %d %d %d\n" % (k + 1, r, c))
        path = f.name
    try:
        ref.out_lines.clear()
        sys.argv = ["metrics_reference.py", path]
        with redirect_stdout(io.StringIO()):
            ref.main()
    finally:
        os.unlink(path)
    value_of = {code: value for value, code in index.items()}
    return list(ref.out_lines), value_of


def main(argv):
    map_path, grids = argv[1], argv[2]
    shape, radius, border, rule = int(argv[3]), int(argv[4]), float(argv[5]), int(argv[6])
    cell, threshold, search, maxcls = float(argv[7]), float(argv[8]), float(argv[9]), float(argv[10])
    metrics = [m.split(":") for m in argv[11].split(",")]
    grid = gdal.Open(map_path).ReadAsArray().astype(np.int64)
    ext = os.path.splitext(map_path)[1].lower()
    rows, cols = grid.shape
    # The map with a border of background outside it, as the layer holds it.
    padded = np.full((rows + 2, cols + 2), -BACKGROUND, dtype=np.int64)
    padded[1:-1, 1:-1] = grid
    inside, ring = window_masks(shape, radius)
    n = 2 * radius + 3
    outside_value = (grid < 0) | (grid == NODATA)
    padded_out = np.zeros((rows + 2, cols + 2), dtype=bool)
    padded_out[1:-1, 1:-1] = outside_value

    files = {}
    for name in os.listdir(grids):
        files[name] = gdal.Open(os.path.join(grids, name)).ReadAsArray()
    expected = {name: np.full(a.shape, FILL) for name, a in files.items()}
    tolerance = {name: np.zeros(a.shape) for name, a in files.items()}
    for r in range(radius, rows - radius):
        for c in range(radius, cols - radius):
            cut = padded[r - radius:r + radius + 3, c - radius:c + radius + 3]
            outside = int((padded_out[r - radius:r + radius + 3, c - radius:c + radius + 3] & inside).sum())
            share = outside / inside.sum() * 100
            if not (share <= border and share < 100):
                continue
            lines, value_of = measure(cut, inside, ring, rule, cell, threshold, search, maxcls)
            if lines is None:
                continue
            for line in lines:
                t = line.split()
                if t[0] != "V":
                    continue
                scope, mid, value, tol = int(t[1]), int(t[3]), float(t[4]), float(t[5])
                for m in metrics:
                    if int(m[0]) != mid:
                        continue
                    if int(m[2]) == 4 and scope == -1:
                        name = m[1].lower() + ext
                    elif int(m[2]) == 3 and scope != -1:
                        name = "%s_%d%s" % (m[1].lower(), value_of[scope], ext)
                    else:
                        continue
                    if name in expected:
                        expected[name][r, c] = value
                        tolerance[name][r, c] = tol
    compared, bad = 0, []
    for name, got in files.items():
        want = expected[name]
        ok = np.abs(got.astype(np.float64) - want) <= tolerance[name] + 1e-6 * np.maximum(1.0, np.abs(want))
        compared += int((want != FILL).sum())
        for r, c in np.argwhere(~ok)[:3]:
            bad.append("%s (%d,%d): grid %r, reference %r" % (name, r, c, float(got[r, c]), want[r, c]))
    for name in expected:
        if name not in files:
            bad.append("no grid " + name)
    if bad:
        print("\n".join(bad[:20]))
        return 1
    print("OK %d" % compared)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
