"""Independent computation of the cell-level kernel metric grids.

  kernel_reference.py CASE.json

Reads the case (the input map and the settings of one run), computes every
selected metric grid from the map by a plain Dijkstra search per sample cell
and compares it with the grid the run wrote. Prints "OK <grids>" or the
first differences.

The case holds:
  map, rows, cols, cell, bg, nd      the input map (text grid) and its values
  type                               8 (lattice samples) or 9 (every class cell)
  conductance_selected, mode, percent, distance   the lattice settings (type 8)
  bandwidth, function, rule          the kernel and the neighbour rule
  resistance, probability            {"kind": "one"/"none" | "table" | "grid", ...}
  similarity, contrast               tables {"classes": [...], "values": [[...]]}
  metrics                            file names of the grids to compare
  folder, ext                        where the run wrote them

Map values: a positive value other than bg and nd is a class cell inside the
landscape, a negative one a class cell outside it; nd (either sign) and -bg
are nodata; bg is background inside the landscape. Cells are compared as the
program stores them: nodata, -bg and the frame around the map are one value.
"""

import heapq
import json
import math
import sys

import numpy as np

NO_VALUE = -999.0


def load_case(path):
    with open(path) as f:
        case = json.load(f)
    grid = np.loadtxt(case["map"], dtype=np.int64, ndmin=2).reshape(case["rows"], case["cols"])
    return case, grid


def stored_values(case, grid):
    """The map as the program stores it, framed by one ring of -bg."""
    bg, nd = case["bg"], case["nd"]
    keys = np.where(np.abs(grid) == nd, -bg, grid)
    framed = np.full((case["rows"] + 2, case["cols"] + 2), -bg, dtype=np.int64)
    framed[1:-1, 1:-1] = keys
    return framed


def table_lookup(spec, default):
    listed = {c: k for k, c in enumerate(spec["classes"])}
    values = spec["values"]

    def get(a, b):
        a, b = abs(a), abs(b)
        if a in listed and b in listed:
            return values[listed[a]][listed[b]]
        return default(a, b)

    return get


def grid_values(spec, rows, cols):
    """Values of a provider grid, None where it holds none (nodata, -bg)."""
    g = np.loadtxt(spec["path"], dtype=np.int64, ndmin=2).reshape(rows, cols)
    out = [[None] * (cols + 2) for _ in range(rows + 2)]
    for r in range(rows):
        for c in range(cols):
            v = int(g[r, c])
            if abs(v) == spec["nd"] or v == -spec["bg"]:
                continue
            out[r + 1][c + 1] = v
    return out


def resistance_of(case, B):
    spec = case["resistance"]
    if spec["kind"] == "one":
        return lambda a, b, r, c: 1.0
    if spec["kind"] == "table":
        # Class pairs the file does not give cost the bandwidth in cells.
        get = table_lookup(spec, lambda a, b: B)
        return lambda a, b, r, c: get(a, b) if get(a, b) >= 0 else math.inf
    values = grid_values(spec, case["rows"], case["cols"])

    def cost(a, b, r, c):
        v = values[r][c]
        return math.inf if v is None or v < 0 else float(v)

    return cost


def probability_of(case, keys):
    spec = case["probability"]
    if spec["kind"] == "none":
        return lambda r, c: 1.0
    if spec["kind"] == "table":
        listed = dict(zip(spec["classes"], spec["values"]))
        return lambda r, c: max(listed.get(abs(int(keys[r, c])), 0.0), 0.0)
    values = grid_values(spec, case["rows"], case["cols"])
    return lambda r, c: (values[r][c] / 100.0) if values[r][c] is not None and values[r][c] > 0 else 0.0


def samples_of(case, keys):
    rows, cols, bg = case["rows"], case["cols"], case["bg"]
    cells = [(r, c) for r in range(1, rows + 1) for c in range(1, cols + 1)]
    if case["type"] == 9:
        return [(r, c) for r, c in cells if abs(keys[r, c]) != bg]
    inside = [(r, c) for r, c in cells if keys[r, c] > 0]
    n = len(inside)
    mode, pct = case["mode"], case["percent"]
    if not case["conductance_selected"]:
        mode, pct = 1, 100.0
    if mode == 1:
        k = int(n * pct / 100.0)
        step = int(math.sqrt(n // k))
    else:
        step = int(case["distance"] / case["cell"])
    r0, c0 = (rows % step) // 2, (cols % step) // 2
    return [(r, c) for r in range(1 + r0, rows + 1, step) for c in range(1 + c0, cols + 1, step) if keys[r, c] > 0]


def is_class(key, bg):
    return key > 0 and key != bg


def kernel(seed, keys, case, B, R, cost):
    """Records (row, col, remaining, unreached) of one sample's kernel."""
    rows, cols, bg = case["rows"], case["cols"], case["bg"]
    r0, c0 = seed

    def open_cell(r, c):
        return (1 <= r <= rows and 1 <= c <= cols and (r - r0) ** 2 + (c - c0) ** 2 <= R * R
                and is_class(keys[r, c], bg))

    best = {seed: 0.0}  # least cost from the seed
    heap = [(0.0, seed)]
    steps = [(-1, 0, 1.0), (1, 0, 1.0), (0, 1, 1.0), (0, -1, 1.0),
             (-1, 1, 1.4), (-1, -1, 1.4), (1, 1, 1.4), (1, -1, 1.4)]
    while heap:
        d, (r, c) = heapq.heappop(heap)
        if d > best[(r, c)]:
            continue
        for dr, dc, w in steps:
            nr, nc = r + dr, c + dc
            if not open_cell(nr, nc):
                continue
            nd = d + cost(keys[r, c], keys[nr, nc], nr, nc) * w
            if B - nd <= 0:
                continue  # the kernel is spent before it enters
            if nd < best.get((nr, nc), math.inf):
                best[(nr, nc)] = nd
                heapq.heappush(heap, (nd, (nr, nc)))
    remaining = {cell: B - d for cell, d in best.items()}
    records = []
    for r in range(max(1, r0 - R), min(rows, r0 + R) + 1):
        for c in range(max(1, c0 - R), min(cols, c0 + R) + 1):
            listed = (r, c) == seed and abs(keys[r, c]) != bg
            if not listed and not open_cell(r, c):
                continue
            u = remaining.get((r, c), 0.0)
            reached = u > 0 or any(remaining.get((r + a, c + b), 0.0) > 0
                                   for a in (-1, 0, 1) for b in (-1, 0, 1) if (a, b) != (0, 0))
            records.append((r, c, u, not reached))
    return records


def weight(function, d, K):
    if function == 0:
        s = K / 3.0
        return math.exp(-d * d / (2 * s * s))
    if function == 1:
        return 1 - d / K
    return math.exp(math.log(0.01) * d / K)


def compute(case, keys):
    rows, cols, bg, cell, K = case["rows"], case["cols"], case["bg"], case["cell"], case["bandwidth"]
    B = K / cell
    R = int(B)
    cost = resistance_of(case, B)
    samples = samples_of(case, keys)
    simi = table_lookup(case["similarity"], lambda a, b: 1.0 if a == b else 0.0)
    contrast = table_lookup(case["contrast"], lambda a, b: 0.0)
    Q = 1 / math.sqrt(2) if case["rule"] == 8 else 0.0
    near = [(0, -1), (-1, 0), (0, 1), (1, 0)] + ([(-1, -1), (-1, 1), (1, 1), (1, -1)] if case["rule"] == 8 else [])

    shape = (rows + 2, cols + 2)
    grids = {name: np.full(shape, NO_VALUE) for name in ("ksim", "kdi", "kedi", "kwedi")}
    total = np.zeros(shape)
    hits = np.zeros(shape)
    prob = probability_of(case, keys)
    for seed in samples:
        recs = kernel(seed, keys, case, B, R, cost)
        weights = [0.0 if unreached else weight(case["function"], (B - u) * cell, K) for (_, _, u, unreached) in recs]
        p = prob(*seed)
        for (r, c, _, _), w in zip(recs, weights):
            hits[r, c] += 1
            total[r, c] += p * w
        W = sum(weights)
        if W <= 0:
            continue
        f = keys[seed]
        grids["ksim"][seed] = sum(w * simi(f, keys[r, c]) for (r, c, _, _), w in zip(recs, weights)) / W
        by_class = {}
        for (r, c, _, _), w in zip(recs, weights):
            by_class[keys[r, c]] = by_class.get(keys[r, c], 0.0) + w
        grids["kdi"][seed] = 1 - sum((v / W) ** 2 for v in by_class.values())
        for name, edge in (("kedi", lambda a, b: 1.0), ("kwedi", contrast)):
            e = 0.0
            for (r, c, _, _), w in zip(recs, weights):
                q = keys[r, c]
                for i, (a, b) in enumerate(near):
                    other = keys[r + a, c + b]
                    if other != q:
                        e += (1.0 if i < 4 else Q) * edge(q, other) * w
            grids[name][seed] = e / ((4 + 4 * Q) * W)

    cond = np.zeros(shape)
    raw = np.zeros(shape)
    hit = np.zeros(shape)
    for r in range(1, rows + 1):
        for c in range(1, cols + 1):
            k = keys[r, c]
            if abs(k) == bg:
                cond[r, c] = raw[r, c] = hit[r, c] = NO_VALUE
            elif k < 0:
                cond[r, c] = raw[r, c] = hit[r, c] = -2.0
            else:
                raw[r, c], hit[r, c] = total[r, c], hits[r, c]
                cond[r, c] = total[r, c] / hits[r, c] if total[r, c] > 0 and hits[r, c] > 0 else total[r, c]
    grids.update({"conductance": cond, "raw_conductance": raw, "hit_conductance": hit})
    return {name: g[1:-1, 1:-1] for name, g in grids.items()}


def main(argv):
    case, grid = load_case(argv[1])
    keys = stored_values(case, grid)
    expected = compute(case, keys)
    problems = []
    for name in case["metrics"]:
        path = case["folder"] + "/" + name + case["ext"]
        got = np.loadtxt(path, ndmin=2).reshape(case["rows"], case["cols"])
        want = expected[name]
        # The grids hold single precision written with six digits.
        bad = ~np.isclose(got, want, rtol=2e-5, atol=2e-5)
        for r, c in zip(*np.nonzero(bad)):
            problems.append(f"{name} ({r},{c}): got {got[r, c]!r}, want {want[r, c]!r}")
    if problems:
        print("\n".join(problems[:20]))
        return 1
    print("OK " + " ".join(case["metrics"]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
