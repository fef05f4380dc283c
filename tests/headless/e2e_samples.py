"""Maps for the sampled runs and an independent check of their results.

  make-map DIR NAME ROWS COLS SEED    a clumpy class map with a corner of
                                      background only, some nodata and a strip
                                      outside the landscape, written as
                                      NAME.asc and NAME.tif (10 m cells), and
                                      a user tile grid for it, NAME_tiles.asc:
                                      blocks, a stripe that cuts some in two,
                                      a few nodata cells
  check TYPE KEY=VALUE...             recomputes every sample of a run and
                                      compares the run's result files; prints
                                      "OK <samples with a landscape> <values>
                                      <samples cut>" or what differs (samples
                                      cut: tiles, points that fit, windows
                                      drawn, user tiles)

Everything about a sample is worked out here from the map and the run's
parameters, as the system's rules describe it, never from the system's own
code: which tiles or windows exist, their cells (a window's mask: square, or
the cells within the radius for a circle, with a ring of the cells next to it
marked as their class outside the landscape), the border rule, which samples
hold a landscape, the patches and their numbers (row-major order of their
first cell). Each sample's values then come from the project's independent
reference (tests/analysis/engines/metrics_reference.py), given the sample's
cells with its border.

check keys: type (xuni, pupp, rwov, rnov, xupt), map (the .asc), result (the
base name of the result files), ids (a file of "id internalName" lines),
cell, rule, bgpct, threshold, maxclasses, depth, search (metres, as the model
has them); xuni: side (cells), border, idgrid (the tile ID grid); pupp: points (.kpt), shape, wradius
(cells), border; rwov, rnov: idgrid (the sample ID grid), shape, wradius,
border;
xupt: tiles (the tile grid, .asc), name (the input's path as the run names it).
"""

import contextlib
import io
import math
import os
import re
import sys
import tempfile

import numpy as np
from osgeo import gdal
from scipy import ndimage

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "analysis", "engines"))
import metrics_reference as reference  # noqa: E402

BG, ND = 999, 9999


def write_tif(path, grid):
    ds = gdal.GetDriverByName("GTiff").Create(path, grid.shape[1], grid.shape[0], 1, gdal.GDT_Int16)
    ds.SetGeoTransform((500000.0, 10.0, 0.0, 4000000.0, 0.0, -10.0))
    ds.GetRasterBand(1).WriteArray(grid.astype(np.int16))
    ds.FlushCache()


def make_map(folder, name, rows, cols, seed):
    rng = np.random.default_rng(seed)
    field = ndimage.gaussian_filter(rng.random((rows, cols)), 1.5)
    grid = np.digitize(field, np.quantile(field, [0.25, 0.5, 0.75])) + 1  # classes 1..4
    noise = rng.random((rows, cols))
    grid[noise < 0.04] = BG
    grid[(noise >= 0.04) & (noise < 0.06)] = ND
    grid[: rows // 3, : cols // 3] = BG  # no landscape in this corner
    grid[:, -2:] = -grid[:, -2:].clip(max=4)  # a strip outside the landscape
    np.savetxt(os.path.join(folder, name + ".asc"), grid, fmt="%d")
    write_tif(os.path.join(folder, name + ".tif"), grid)
    r, c = np.mgrid[0:rows, 0:cols]
    tiles = 1 + (r // 9) * 10 + c // 12
    tiles[rows // 2, :] = 5  # one tile of its own and parts of others' cut apart
    tiles[noise > 0.985] = ND
    np.savetxt(os.path.join(folder, name + "_tiles.asc"), tiles, fmt="%d")


# ---------------------------------------------------------------- cells

def read_grid(path):
    """A text grid of the program's own (headerless) with numpy, any other
    through GDAL."""
    if path.endswith(".asc"):
        return np.loadtxt(path, dtype=np.int64, ndmin=2)
    ds = gdal.Open(path)
    if ds is None:
        raise SystemExit("GDAL cannot open " + path)
    return ds.GetRasterBand(1).ReadAsArray().astype(np.int64)


def is_class(v):
    return v > 0 and v != BG and v != ND


def is_outside(v):
    return v < 0 or v == ND


def as_ring(v):
    """A cell of the ring keeps its class, outside the landscape."""
    if abs(v) == ND:
        return ND
    if abs(v) == BG:
        return -BG
    return -abs(v)


def window_mask(shape, radius, buffer=1):
    """0 inside, 1 ring, 2 elsewhere, for a window centred in its grid."""
    side = 2 * (radius + buffer) + 1
    mask = np.full((side, side), 2, dtype=np.int64)
    inner = slice(buffer, side - buffer)
    if shape == 0:
        mask[inner, inner] = 0
        return mask
    m = side // 2
    i, j = np.mgrid[0:side, 0:side]
    inside = ((i - m) ** 2 + (j - m) ** 2 <= radius * radius)
    inside[:buffer, :] = inside[-buffer:, :] = False
    inside[:, :buffer] = inside[:, -buffer:] = False
    mask[inside] = 0
    grown = ndimage.binary_dilation(inside, structure=ndimage.generate_binary_structure(2, 1))
    mask[grown & ~inside] = 1
    return mask


def tile_mask(side, buffer=1):
    mask = np.full((side + 2 * buffer, side + 2 * buffer), 2, dtype=np.int64)
    mask[buffer:buffer + side, buffer:buffer + side] = 0
    return mask


class Sample:
    def __init__(self, name, framed, inside):
        self.name = name
        self.framed = framed  # values of the sample's total grid (border included)
        self.inside = inside  # the cells that belong to it

    def has_landscape(self):
        return any(is_class(v) for v in self.framed[self.inside])


def cut(grid, mask, top, left, name):
    """The sample of a mask placed with its cell (0, 0) at landscape (top, left)."""
    rows, cols = grid.shape
    framed = np.empty(mask.shape, dtype=np.int64)
    for i in range(mask.shape[0]):
        for j in range(mask.shape[1]):
            r, c = top + i, left + j
            v = grid[r, c] if 0 <= r < rows and 0 <= c < cols else -BG
            framed[i, j] = v if mask[i, j] == 0 else as_ring(v) if mask[i, j] == 1 else -BG
    inside = mask == 0
    return Sample(name, framed, inside)


def accepted(sample, border):
    cells = sample.framed[sample.inside]
    if len(cells) == 0:
        return False
    outside = sum(1 for v in cells if is_outside(v))
    return border >= outside / len(cells) * 100


# ---------------------------------------------------------------- samples of each type

def xuni_samples(grid, a):
    side, border = int(a["side"]), float(a["border"])
    rows, cols = grid.shape
    mask = tile_mask(side)
    out = []
    k = 0
    expected_ids = np.full(grid.shape, -1, dtype=np.int64)
    for i in range(rows // side):
        for j in range(cols // side):
            k += 1
            expected_ids[i * side:(i + 1) * side, j * side:(j + 1) * side] = k
            s = cut(grid, mask, i * side - 1, j * side - 1, "tile_%04d" % k)
            if accepted(s, border):
                out.append(s)
    ids = read_grid(a["idgrid"])
    if ids.shape != grid.shape or (ids != expected_ids).any():
        raise SystemExit("the tile ID grid differs")
    return out, k


def read_points(path):
    text = "".join(line.strip() for line in open(path) if line.strip() and not line.strip().startswith("#"))
    assert text.startswith("KPT_TABLE")
    points, ids, places = [], set(), set()
    for pid, r, c in re.findall(r"\[\s*([-+]?\d+)\s*:\s*([-+]?\d+)\s*:\s*([-+]?\d+)\s*\]", text[len("KPT_TABLE"):]):
        pid, r, c = int(pid), int(r), int(c)
        if pid in ids:
            continue
        ids.add(pid)
        if (r, c) in places:
            continue
        places.add((r, c))
        points.append((pid, r, c))
    return points


def pupp_samples(grid, a):
    shape, radius, border = int(a["shape"]), int(a["wradius"]), float(a["border"])
    rows, cols = grid.shape
    mask = window_mask(shape, radius)
    out = []
    candidates = 0
    for pid, r, c in read_points(a["points"]):
        if radius <= r < rows - radius and radius <= c < cols - radius:
            candidates += 1
            s = cut(grid, mask, r - radius - 1, c - radius - 1, "point_%04d" % pid)
            if accepted(s, border):
                out.append(s)
    return out, candidates


def random_samples(grid, a, apart):
    shape, radius = int(a["shape"]), int(a["wradius"])
    ids = read_grid(a["idgrid"])
    if ids.shape != grid.shape:
        raise SystemExit("the sample ID grid has %s cells, the map %s" % (ids.shape, grid.shape))
    marked = sorted((int(ids[r, c]), r, c) for r, c in zip(*np.nonzero(ids != -1)))
    numbers = [n for n, _, _ in marked]
    if numbers != list(range(1, len(marked) + 1)):
        raise SystemExit("sample numbers in the ID grid: %s" % numbers)
    rows, cols = grid.shape
    mask = window_mask(shape, radius)
    # Which window holds each landscape cell: windows without overlap share none.
    owner = np.zeros((rows + 2 * radius + 2, cols + 2 * radius + 2), dtype=np.int64)
    out = []
    for n, r, c in marked:
        if not (radius <= r < rows - radius and radius <= c < cols - radius) or grid[r, c] < 0 or grid[r, c] == ND:
            raise SystemExit("sample %d is centred at (%d, %d), where no window may be" % (n, r, c))
        if apart:
            block = owner[r:r + mask.shape[0], c:c + mask.shape[1]]
            shared = sorted(set(int(m) for m in block[(mask == 0) & (block != 0)]))
            if shared:
                raise SystemExit("samples %d and %d overlap" % (shared[0], n))
            block[mask == 0] = n
        s = cut(grid, mask, r - radius - 1, c - radius - 1, "point_%04d" % n)
        if not accepted(s, float(a["border"])):
            raise SystemExit("sample %d breaks the border rule" % n)
        out.append(s)
    return out, len(out)


def xupt_samples(grid, a):
    tiles = read_grid(a["tiles"])
    out = []
    for tid in sorted(set(int(v) for v in tiles.ravel() if v >= 0 and v != ND)):
        rr, cc = np.nonzero(tiles == tid)
        top, left = rr.min(), cc.min()
        mask = np.full((rr.max() - top + 3, cc.max() - left + 3), 2, dtype=np.int64)
        mask[rr - top + 1, cc - left + 1] = 0
        out.append(cut(grid, mask, top - 1, left - 1, "%s\\%04d" % (a["name"], tid)))
    return out, len(out)


# ---------------------------------------------------------------- reference values

def reference_values(sample, a):
    """{(scope, record, id): value | None (no value) | "skip"} and the class
    value of each scope."""
    framed = sample.framed
    R, C = framed.shape
    rule = int(a["rule"])
    structure = ndimage.generate_binary_structure(2, 1 if rule == 4 else 2)
    seeds = []
    for v in sorted(set(int(x) for x in framed[sample.inside] if is_class(x))):
        labels, n = ndimage.label(sample.inside & (framed == v), structure=structure)
        for lab in range(1, n + 1):
            rr, cc = np.nonzero(labels == lab)
            k = np.argmin(rr * C + cc)
            seeds.append((int(rr[k]), int(cc[k])))
    seeds.sort()
    lines = ["%d %d %s %s %s %s %s %s %s framed" % (R - 2, C - 2, a["cell"], a["bgpct"], rule, a["threshold"],
                                                     a["maxclasses"], a["depth"], a["search"]),
             "%d %d" % (ND, BG)]
    lines += [" ".join(str(int(v)) for v in row) for row in framed]
    lines += ["C 0", "S 0"]
    lines += ["P %d %d %d" % (k + 1, r, c) for k, (r, c) in enumerate(seeds)]
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write("\n".join(lines) + "\n")
        path = f.name
    try:
        reference.out_lines.clear()
        sys.argv = ["metrics_reference.py", path]
        with contextlib.redirect_stdout(io.StringIO()):
            reference.main()
        emitted = list(reference.out_lines)
    finally:
        os.unlink(path)
    values = {}
    for line in emitted:
        t = line.split()
        key = (int(t[1]), int(t[2]), int(t[3]))
        values[key] = (float(t[4]), float(t[5])) if t[0] == "V" else None if t[0] == "N" else "skip"
    # The script's class indexes, as it numbers them: nodata 1, background 2,
    # then the classes in the order the values first meet them.
    index = {ND: 1, BG: 2}
    for v in framed.ravel():
        m = BG if abs(v) == ND else abs(int(v))
        index.setdefault(m, len(index) + 1)
    classes = {i: v for v, i in index.items()}
    return values, classes


# ---------------------------------------------------------------- result files

def read_rows(path):
    if not os.path.exists(path):
        return [], {}
    lines = open(path, newline="").read().split("\r\n")
    header = [h.strip() for h in lines[0].split(" , ")]
    rows = {}
    for line in lines[1:]:
        if line:
            cells = [c.strip() for c in line.split(" , ")]
            rows.setdefault(cells[0], []).append(dict(zip(header, cells)))
    order = []
    for line in lines[1:]:
        if line:
            lid = line.split(" , ")[0].strip()
            if lid not in order:
                order.append(lid)
    return order, rows


def compare(value_text, expected, what, errors):
    if expected == "skip":
        return 0
    if expected is None:
        if value_text != "N/A":
            errors.append("%s: %s, expected no value" % (what, value_text))
        return 1
    want, tol = expected
    try:
        got = float(value_text)
    except ValueError:
        errors.append("%s: %s, expected %.6g" % (what, value_text, want))
        return 1
    if not abs(got - want) <= tol + 0.5e-4 + 1e-9 * abs(want):
        errors.append("%s: %s, expected %.6g" % (what, value_text, want))
    return 1


def check(args):
    a = dict(x.split("=", 1) for x in args)
    grid = read_grid(a["map"])
    kind = a["type"]
    samples, candidates = {"xuni": lambda: xuni_samples(grid, a), "pupp": lambda: pupp_samples(grid, a),
               "rwov": lambda: random_samples(grid, a, False), "rnov": lambda: random_samples(grid, a, True),
               "xupt": lambda: xupt_samples(grid, a)}[kind]()
    ids = {}
    for line in open(a["ids"]):
        mid, name = line.split()
        ids[(name[0], name[1:])] = int(mid)
    with_landscape = [s for s in samples if s.has_landscape()]
    errors = []
    files = {level: read_rows(a["result"] + "." + ext) for level, ext in (("p", "patch"), ("c", "class"), ("l", "land"))}
    expected_names = [s.name for s in with_landscape]
    for level, (order, _) in files.items():
        if order and order != expected_names:
            errors.append("%s rows for %s, expected %s" % (level, order, expected_names))
    if not any(order for order, _ in files.values()):
        errors.append("no result rows")
    compared = 0
    for s in with_landscape:
        values, classes = reference_values(s, a)
        for level, (_, rows) in files.items():
            for row in rows.get(s.name, []):
                if level == "l":
                    scope, record = -1, -1
                elif level == "c":
                    scope = [d for d, v in classes.items() if "cls_%d" % v == row["TYPE"]][0]
                    record = -1
                else:
                    record = int(row["PID"])
                    scope = [d for (d, r, _) in values if r == record and d > 0][0]
                    if "cls_%d" % classes[scope] != row["TYPE"]:
                        errors.append("%s patch %d is of %s, expected cls_%d" % (s.name, record, row["TYPE"],
                                                                               classes[scope]))
                for acronym, text in row.items():
                    if acronym in ("LID", "PID", "TYPE"):
                        continue
                    mid = ids[(level, acronym)]
                    what = "%s %s%s (%d, %d)" % (s.name, level, acronym, scope, record)
                    if (scope, record, mid) not in values:
                        errors.append("%s: no reference value" % what)
                        continue
                    compared += compare(text, values[(scope, record, mid)], what, errors)
            # Every class and patch the reference has is in the files.
            if level in ("c", "p") and rows.get(s.name):
                want = sorted({(d, r) for (d, r, _) in values if d > 0 and (r == -1) == (level == "c")})
                have = len(rows[s.name])
                if have != len(want):
                    errors.append("%s: %d %s rows, expected %d" % (s.name, have, level, len(want)))
    if errors:
        print("\n".join(errors[:20]))
        print("%d differences" % len(errors))
        return 1
    print("OK %d %d %d" % (len(with_landscape), compared, candidates))
    return 0


def main(argv):
    if argv[1] == "make-map":
        make_map(argv[2], argv[3], int(argv[4]), int(argv[5]), int(argv[6]))
        return 0
    if argv[1] == "check":
        return check(argv[2:])
    raise SystemExit("unknown command " + argv[1])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
