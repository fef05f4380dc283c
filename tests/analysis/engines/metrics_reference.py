"""Independent reference for the patch, class and landscape metrics.

Usage: metrics_reference.py INPUT

INPUT (text):
  rows cols cellSize bgPercent rule thresholdMetres maxClasses edgeDepthMetres searchRadiusMetres [framed]
  nodataValue backgroundValue
  the class values of the map (rows x cols) as given, row after row; with
  "framed", (rows + 2) x (cols + 2) values: the map with the one-cell border
  around it, whose values (all outside the landscape) are given too
  C followed by the edge contrast table, k x k values by class index
  S followed by the similarity table, k x k values by class index
  one line per patch: P id seedRow seedCol (the id under which the patch's
  values are stored, matched here by the patch's first cell, counted with
  the one-cell border)

The cell codes are derived here from the class values: index 1 stands for
the nodata value, 2 for the background value, the class values take 3, 4,
... in the order a row-by-row reading first meets their magnitude. A cell
inside the landscape has +index, a cell outside -index: a negative class
value is its class outside the landscape, a nodata cell is background
outside it, and a one-cell border of outside background surrounds the map.
Everything is computed here from the grid,
the tables and the formulas: the patches (scipy.ndimage.label), edges,
adjacencies, radius of gyration, core areas, contrast-weighted edges,
nearest-neighbour distances, proximity and similarity, deviates, percentiles
and every sum.

Output: one line per value, "V scope record id value", "N scope record id"
(no value) or "S scope record id" (a deviate of values that differ only by
rounding: not comparable).
"""
import math
import sys

import numpy as np
from scipy import ndimage

PI_ = 3.1415
NA = None
SKIP = "skip"
out_lines = []


def emit(scope, record, mid, value, tol=None):
    if value is SKIP:
        out_lines.append("S %d %d %d" % (scope, record, mid))
    elif value is None or not math.isfinite(value):
        out_lines.append("N %d %d %d" % (scope, record, mid))
    else:
        if tol is None:
            tol = 1e-6 * max(1.0, abs(value))
        out_lines.append("V %d %d %d %.15g %.3g" % (scope, record, mid, value, tol))


def min_perimeter(a):
    n = math.floor(math.sqrt(a))
    m = a - n * n
    if m == 0:
        return 4 * n
    return 4 * n + 4 if a > n * (n + 1) else 4 * n + 2


def median(vals):
    v = sorted(vals)
    k = len(v)
    if k == 0:
        return 0.0, 0.0, 0.0
    med = (v[k // 2] + v[k // 2 - 1]) / 2 if k % 2 == 0 else v[k // 2]
    return max(med, 0.0), v[0], v[-1]


def disjunct_cores(put, first, cores, hpc):
    """The six disjunct core metrics from `first` (MN, AM, MD, RA, SD, CV) of
    core sizes in cells; all 0 without a core."""
    if not cores:
        for mid in range(first, first + 6):
            put(mid, 0.0)
        return
    Lh = np.array(sorted(cores)) * hpc
    put(first, Lh.mean())
    put(first + 1, float((Lh * Lh).sum() / Lh.sum()))
    put(first + 2, float(np.median(Lh)))
    put(first + 3, float(Lh[-1] - Lh[0]))
    sd = float(Lh.std())
    put(first + 4, sd, 1e-6 * max(1.0, Lh.mean()))
    put(first + 5, sd / Lh.mean() * 100, 1e-4 * max(1.0, sd / Lh.mean() * 100))


def gyration(rr, cc):
    """Mean distance of the cells from the patch's median centre, in cell widths."""
    area = len(rr)
    if area < 1.9:
        return 0.5

    def interpolated_median(idx):
        counts = np.bincount(idx - idx.min())
        half = area / 2
        before = 0.0
        for k, c in enumerate(counts):
            if before + c >= half:
                return k + (half - before) / c
            before += c
        raise SystemExit("no median")

    mc = interpolated_median(cc)
    mr = interpolated_median(rr)
    d2 = (cc - cc.min() + 0.5 - mc) ** 2 + (rr - rr.min() + 0.5 - mr) ** 2
    return float(np.sqrt(d2[d2 >= 0.0001]).sum()) / area


def core_sizes(codes, mask, edge_cells, d, radius, structure):
    """Sizes of the disjunct cores left after clearing, around every cell of
    another code next to the patch (8 neighbours of its edge cells), the cells
    within the edge depth."""
    core = mask.copy()
    R, C = codes.shape
    reach = int(math.floor(radius))
    offsets = [] if radius < 0.4 else [(a, b) for a in range(-reach, reach + 1) for b in range(-reach, reach + 1)
                                       if math.sqrt(a * a + b * b) <= radius]
    outside = set()
    for r, c in edge_cells:
        for dr in (-1, 0, 1):
            for dc in (-1, 0, 1):
                q = (r + dr, c + dc)
                if 0 <= q[0] < R and 0 <= q[1] < C and codes[q] != d:
                    outside.add(q)
    for qr, qc in outside:
        for a, b in offsets:
            if 0 <= qr + a < R and 0 <= qc + b < C:
                core[qr + a, qc + b] = False
    labels, n = ndimage.label(core, structure=structure)
    if n == 0:
        return []
    # Cores in the order their first cell comes row by row.
    firsts = ndimage.minimum(np.arange(labels.size).reshape(labels.shape), labels, range(1, n + 1))
    sizes = ndimage.sum(core, labels, range(1, n + 1))
    return [float(s) for _, s in sorted(zip(firsts, sizes))]


def contrast_edge(codes, edge_cells, d, contrast_table, table):
    """Contrast-weighted sides of the patch and the part of it against
    background or outside cells."""
    total = part = 0.0
    for r, c in edge_cells:
        for dr, dc in ((-1, 0), (0, 1), (1, 0), (0, -1)):
            f = codes[r + dr, c + dc]
            if f == d:
                continue
            w = table(contrast_table, d, f)
            total += w
            if f < 0 or abs(f) in (1, 2):
                part += w
    return total, part


def neighbours(patches, radius, similarity_table, table):
    """Nearest same-class distance (over any distance) and the proximity and
    similarity sums of patches whose edge cells come within the radius."""
    cells = [np.array(p.edge_cells, dtype=np.int64) for p in patches]
    for i, m in enumerate(patches):
        for j in range(i + 1, len(patches)):
            h = patches[j]
            diff = cells[i][:, None, :] - cells[j][None, :, :]
            k = math.sqrt(int((diff ** 2).sum(axis=2).min()))
            if m.code == h.code:
                m.enn = k if m.enn < 0 else min(m.enn, k)
                h.enn = k if h.enn < 0 else min(h.enn, k)
            if k <= radius:
                k2 = k * k
                if m.code == h.code:
                    m.prox += h.area / k2
                    h.prox += m.area / k2
                s = table(similarity_table, m.code, h.code)
                m.simi += h.area * s / k2
                h.simi += m.area * s / k2


class Patch:
    pass


def encode(values, rows, cols, nodata, background, framed=False):
    """The total grid of cell codes of the map's class values (with the
    border's values when framed, else a border of background outside)."""
    nd, bg = abs(nodata), abs(background)
    index = {nd: 1, bg: 2}
    codes = np.full((rows + 2, cols + 2), -2, dtype=np.int64)
    width, shift = (cols + 2, 0) if framed else (cols, 1)
    for k, v in enumerate(values):
        if abs(v) == nd:
            v = -bg
        m = abs(v)
        if m not in index:
            index[m] = len(index) + 1
        codes[k // width + shift, k % width + shift] = -index[m] if v < 0 else index[m]
    return codes


def main():
    with open(sys.argv[1]) as f:
        head = f.readline().split()
        rows, cols = int(head[0]), int(head[1])
        cs, bg, rule, thr, maxcls = float(head[2]), float(head[3]) / 100, int(head[4]), float(head[5]), float(head[6])
        depth_m, radius_m = float(head[7]), float(head[8])
        R, C = rows + 2, cols + 2
        framed = len(head) > 9 and head[9] == "framed"
        nodata, background = (int(x) for x in f.readline().split())
        vals = []
        count = (rows + 2) * (cols + 2) if framed else rows * cols
        while len(vals) < count:
            vals.extend(int(x) for x in f.readline().split())
        codes = encode(vals, rows, cols, nodata, background, framed)
        if framed and (codes[0, :] >= 0).any() | (codes[-1, :] >= 0).any() | (codes[:, 0] >= 0).any() | (
                codes[:, -1] >= 0).any():
            raise SystemExit("a border cell inside the landscape")
        ids = {}
        tables = {}
        for line in f:
            t = line.split()
            if not t:
                continue
            if t[0] in ("C", "S"):
                v = [float(x) for x in t[1:]]
                k = int(round(math.sqrt(len(v))))
                tables[t[0]] = np.array(v).reshape(k, k)
            elif t[0] == "P":
                ids[(int(t[2]), int(t[3]))] = int(t[1])
    contrast_table, similarity_table = tables["C"], tables["S"]

    def table(tab, i, j):
        i, j = abs(int(i)), abs(int(j))
        return float(tab[i, j]) if i < tab.shape[0] and j < tab.shape[0] else -1.0

    def is_bg(code):
        return abs(code) in (1, 2)

    land = codes[1:R - 1, 1:C - 1]
    TC = float(np.count_nonzero(land >= 2))
    LC = float(np.count_nonzero(land >= 3))
    hpc = (cs / 100) ** 2

    # Class records in the order the scan meets their codes.
    order = [2]
    for v in land.flatten():
        a = abs(int(v))
        if a >= 3 and a not in order:
            order.append(a)
    m_classes = len(order) - 1

    structure = ndimage.generate_binary_structure(2, 1 if rule == 4 else 2)
    by_class = {c: [] for c in order}
    orth = [(-1, 0), (0, 1), (1, 0), (0, -1)]
    bbe = 0.0
    boundary_cells = 0.0
    boundary_contrast = 0.0
    for r in range(1, R - 1):
        for c in range(1, C - 1):
            k = codes[r, c]
            neg = sum(1 for dr, dc in orth if codes[r + dr, c + dc] < 0)
            if is_bg(k) and k >= 0:
                bbe += neg
    for d in order[1:]:
        labels, n = ndimage.label(codes == d, structure=structure)
        for lab in range(1, n + 1):
            rr, cc = np.nonzero(labels == lab)
            p = Patch()
            p.code = d
            idx = np.argmin(rr * C + cc)
            p.seed = (int(rr[idx]), int(cc[idx]))
            p.area = float(len(rr))
            # The scan counts a boundary class cell only where it starts a
            # patch (the cells it fills from there are skipped).
            sr, sc = p.seed
            if any(codes[sr + dr, sc + dc] < 0 for dr, dc in orth):
                boundary_cells += 1
            p.like = p.oin = p.bin = p.sout = p.oout = p.bout = 0.0
            p.edge_cells = []
            contig = 0.0
            for r, c in zip(rr, cc):
                edge = False
                for dr, dc in orth:
                    F = codes[r + dr, c + dc]
                    if F == d:
                        p.like += 1
                        continue
                    edge = True
                    if is_bg(F):
                        if F < 0 or abs(F) == 1:
                            p.bout += 1
                        else:
                            p.bin += 1
                    elif F < 0:
                        if F == -d:
                            p.sout += 1
                        else:
                            p.oout += 1
                    else:
                        p.oin += 1
                if edge:
                    p.edge_cells.append((int(r), int(c)))
                contig += 1
                for dr in (-1, 0, 1):
                    for dc in (-1, 0, 1):
                        if (dr or dc) and codes[r + dr, c + dc] == d:
                            contig += 2 if dr == 0 or dc == 0 else 1
            P = p.oin + p.bin + p.sout + p.oout + p.bout
            p.edge = P
            p.para = P * 10000 / (cs * p.area)
            p.shape = P / min_perimeter(p.area)
            t = cs * cs * p.area
            p.frac = 1.0 if t == 1 else (2 * math.log(0.25 * P * cs) / math.log(t) if P != 0 else 0.0)
            p.contig = (contig / p.area - 1) / 12
            D = 0
            ec = p.edge_cells
            if len(ec) > 1:
                e = np.array(ec)
                for i in range(len(ec) - 1):
                    dr = np.abs(e[i + 1:, 0] - e[i, 0]) + 1
                    dc = np.abs(e[i + 1:, 1] - e[i, 1]) + 1
                    D = max(D, int(np.max(dr * dr + dc * dc)))
            p.circle = 1 - p.area * 4 / (D * PI_) if D != 0 else 0.0
            if p.seed not in ids:
                raise SystemExit("no patch given at %s" % (p.seed,))
            p.id = ids[p.seed]
            p.gyrate = gyration(rr, cc)
            p.cores = core_sizes(codes, labels == lab, p.edge_cells, d, depth_m / cs, structure)
            p.core = float(sum(p.cores))
            p.contrast, part = contrast_edge(codes, p.edge_cells, d, contrast_table, table)
            boundary_contrast += part
            p.enn = -1.0
            p.prox = p.simi = 0.0
            by_class[d].append(p)
    for d in by_class:
        by_class[d].sort(key=lambda q: q.seed)  # scan order
    all_patches = [p for d in order for p in by_class[d]]
    if len(all_patches) != len(ids):
        raise SystemExit("patch count differs: %d here, %d given" % (len(all_patches), len(ids)))
    background_contrast = table(contrast_table, 2, 2)
    neighbours(all_patches, radius_m / cs, similarity_table, table)
    n_land = float(len(all_patches))

    # ---------------------------------------------------------------- patches
    def dev_value(p, slot, pct):
        return [p.area, p.edge, p.gyrate, p.para, p.shape, p.frac, None, p.circle, p.contig, p.core,
                float(len(p.cores)), p.core / p.area if pct else p.core / p.area * 100, None, None,
                p.prox, p.simi, p.enn, None, p.contrast / p.edge][slot]

    slots = [0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 14, 15, 16, 18]
    base = [10005, 10010, 10015, 10020, 10025, 10030, 10040, 10045, 10050, 10055, 10060, 10075, 10080, 10085, 10095]
    derived = {}  # (id, patch id) -> value

    def deviates(plist, n, contributing, slot, mid, is_enn, none_for):
        s1 = s2 = 0.0
        for q in contributing:
            v = dev_value(q, slot, False)
            s1 += v
            s2 += v * v
        var = (n * s2 - s1 * s1) / (n * n) if n > 0 else 0.0
        sd = math.sqrt(var) if var > 0 else 1.0
        mean = s1 / n if n > 0 else 0.0
        # Values that differ only by rounding give a variance of rounding
        # noise and deviates of no meaning: not comparable.
        noisy = var > 0 and var <= 1e-9 * max(mean * mean, 1e-300)
        for q in plist:
            if n < 1 or none_for(q):
                derived[(mid, q.id)] = None
            elif noisy:
                derived[(mid, q.id)] = SKIP
            else:
                derived[(mid, q.id)] = (dev_value(q, slot, False) - mean) / sd

    def percentiles(plist, n, contributing, slot, mid, none_for):
        v = sorted(dev_value(q, slot, True) for q in contributing)
        pos = [0.0] * len(v)
        for j in range(1, len(v)):
            pos[j] = pos[j - 1] if abs(v[j] - v[j - 1]) < 0.0001 else float(j)
        for q in plist:
            if n < 1 or none_for(q):
                derived[(mid, q.id)] = None
                continue
            if n == 1:
                derived[(mid, q.id)] = 0.0
                continue
            x = dev_value(q, slot, True)
            j = next((j for j in range(len(v)) if v[j] == x), None)
            derived[(mid, q.id)] = None if j is None else pos[j] / (n - 1) * 100

    ennp = sum(1 for q in all_patches if q.enn > 0)
    for slot, b in zip(slots, base):
        is_enn = slot == 16
        for d in order[1:]:
            pl = by_class[d]
            if not pl:
                continue
            deviates(pl, float(len(pl)), pl, slot, b, is_enn, lambda q, k=len(pl): is_enn and k == 1)
            percentiles(pl, float(len(pl)), pl, slot, b + 1, lambda q, k=len(pl): is_enn and k == 1)
        multi = [q for d in order[1:] for q in by_class[d] if not is_enn or len(by_class[d]) > 1]
        single = {id(q) for d in order[1:] for q in by_class[d] if len(by_class[d]) == 1}
        n = float(ennp) if is_enn else n_land
        deviates(all_patches, n, multi, slot, b + 2, is_enn, lambda q: is_enn and id(q) in single)
        percentiles(all_patches, n, multi, slot, b + 3, lambda q: is_enn and id(q) in single)

    for p in all_patches:
        vals = [(10004, p.area * hpc), (10009, cs * p.edge), (10014, cs * p.gyrate), (10019, p.para),
                (10024, p.shape), (10029, p.frac), (10039, p.circle), (10044, p.contig), (10049, p.core * hpc),
                (10054, float(len(p.cores))), (10059, p.core / p.area * 100), (10074, p.prox),
                (10084, cs * p.enn if p.enn >= 0 else None), (10079, p.simi),
                (10094, p.contrast / p.edge * 100)]
        for mid, v in vals:
            emit(p.code, p.id, mid, v)
        for b in base:
            for k in range(4):
                emit(p.code, p.id, b + k, derived[(b + k, p.id)])

    # --------------------------------------------------------- class sums
    def adjacency(d, pl):
        adj = {}
        for p in pl:
            for r, c in p.edge_cells:
                for dr, dc in orth:
                    F = codes[r + dr, c + dc]
                    if abs(F) == d or is_bg(F):
                        continue
                    a = adj.setdefault(abs(int(F)), [0, 0])
                    a[0 if F >= 0 else 1] += 1
        return adj

    cls = {}
    for d in order[1:]:
        pl = by_class[d]
        s = Patch()
        s.pl = pl
        s.n = float(len(pl))
        s.A = sum(p.area for p in pl)
        for attr in ("like", "oin", "bin", "sout", "oout", "bout"):
            setattr(s, attr, sum(getattr(p, attr) for p in pl))
        s.adj = adjacency(d, pl)
        s.edge = sum(p.edge for p in pl)
        s.core = sum(p.core for p in pl)
        s.contrast = sum(p.contrast for p in pl)
        s.ncores = float(sum(len(p.cores) for p in pl))
        s.ai = 0.0
        if pl:
            s.minper = min_perimeter(s.A)
            if s.A != 1:
                n_ = math.floor(math.sqrt(s.A))
                m_ = s.A - n_ * n_
                G = 2 * n_ * (n_ - 1) + (0 if m_ == 0 else (2 * m_ - 1 if m_ <= n_ else 2 * m_ - 2))
                s.ai = s.like * 0.5 / G * 100
        # CONNECT joins: edge cells of two patches within the threshold.
        t = thr / cs
        joins = 0
        for i in range(len(pl)):
            ei = np.array(pl[i].edge_cells)
            for j in range(i + 1, len(pl)):
                ej = np.array(pl[j].edge_cells)
                d2 = ((ei[:, None, :] - ej[None, :, :]) ** 2).sum(axis=2)
                if np.min(d2) <= t * t:
                    joins += 1
        s.joins = float(joins)
        cls[d] = s

    # ---------------------------------------------------------- class metrics
    for d in order[1:]:
        s = cls[d]
        pl = s.pl
        if not pl:
            continue
        n, A = s.n, s.A

        def put(mid, v, tol=None):
            emit(d, -1, mid, v, tol)

        E = s.oin + s.bin + s.oout + s.sout + s.bout
        TE = cs * (s.oin + s.oout + bg * (s.bin + s.bout))
        put(10101, A * hpc)
        put(10102, A / TC * 100)
        put(10103, n)
        put(10104, n / (TC * hpc) * 100)
        put(10105, max(p.area for p in pl) / TC * 100)
        put(10106, TE)
        put(10107, TE / (TC * hpc))
        put(10108, E / s.minper)
        P = A / TC
        if P <= 0.5:
            emax = 4 * A
        elif P > (TC + boundary_cells) / 2 / TC:
            lsum = sum(q.sout + q.bout + q.oout for q in all_patches)
            emax = lsum + bbe + 4 * (TC - A)
        else:
            emax = 3 * TC - 2 * A + (3 if int(TC) % 2 else 0)
        put(10376, (E - s.minper) / (emax - s.minper) if emax != s.minper else None)
        if n >= 10:
            lp = [math.log(cs * p.edge) for p in pl]
            la = [math.log(cs * cs * p.area) for p in pl]
            # Identical areas (perimeters) make X (W) exactly 0.
            X = 0.0 if len(set(la)) == 1 else n * sum(a * b for a, b in zip(la, lp)) - sum(lp) * sum(la)
            W = 0.0 if len(set(lp)) == 1 else n * sum(b * b for b in lp) - sum(lp) ** 2
            v = 2 / (X / W) if X != 0 and W != 0 else None
            put(10157, v if v is not None and v > 0 else None)
        else:
            put(10157, None)

        def family(first, xs, mean_guard, md_xs=None):
            """xs: per-patch values in output units; area-weighted mean by patch area."""
            xs = np.array(xs, dtype=float)
            a = np.array([p.area for p in pl])
            mean = xs.mean()
            put(first, mean)
            put(first + 1, float((a / A * xs).sum()))
            med, lo, hi = median(xs if md_xs is None else md_xs)
            put(first + 2, med)
            put(first + 3, hi - lo)
            sd = float(np.sqrt(max(((xs - mean) ** 2).mean(), 0.0)))
            # The writers take SD from a sum and a sum of squares: rounding
            # leaves about 1e-8 of the mean when the spread is near 0.
            put(first + 4, sd, 1e-6 * max(1.0, abs(mean), sd))
            if mean_guard and mean == 0:
                put(first + 5, 0.0)
            else:
                put(first + 5, sd / mean * 100 if mean != 0 else None, 1e-4 * max(1.0, abs(sd / mean * 100) if mean else 1))
            return sd

        family(10109, [p.area * hpc for p in pl], False)
        family(10115, [cs * p.gyrate for p in pl], True)
        family(10121, [p.shape for p in pl], False)
        family(10127, [p.frac for p in pl], False)
        family(10133, [p.para for p in pl], False)
        family(10145, [p.circle for p in pl], True)
        family(10151, [p.contig for p in pl], True)
        family(10162, [p.core * hpc for p in pl], True)
        family(10174, [p.core / p.area * 100 for p in pl], True)
        family(10192, [p.prox for p in pl], True)
        family(10198, [p.simi for p in pl], True)
        family(10218, [p.contrast / p.edge * 100 for p in pl], True)
        if n <= 1:
            for mid in range(10204, 10210):
                put(mid, None)
        else:
            # Every patch of a class of two or more has a neighbour.
            family(10204, [cs * p.enn for p in pl], True, [cs * p.enn for p in pl if p.enn > 0])
        put(10158, s.core * hpc)
        put(10159, s.core / TC * 100)
        put(10160, s.ncores)
        put(10161, s.ncores / (TC * hpc) * 100)
        disjunct_cores(put, 10168, [c for p in pl for c in p.cores], hpc)
        put(10216, cs * s.contrast / (TC * hpc))
        put(10217, s.contrast / s.edge * 100)
        G = E + s.like
        if P == 1 or A == 1 or TC - A == 1:
            put(10224, None)
        else:
            Gc = s.like / (G - s.minper)
            v = (Gc - P) / P if (Gc < P and P < 0.5) else (Gc - P) / (1 - P)
            put(10224, min(1.0, max(-1.0, v)))
        put(10225, (s.sout + s.like) / G * 100 if G > 4 else None)
        T = s.oout + s.oin
        if m_classes <= 2 or T <= 0:
            put(10226, None)
        else:
            S = sum((g / T) * math.log(g / T) for g in (a + b for a, b in s.adj.values()) if g)
            put(10226, -S / math.log(m_classes - 1) * 100)
        pairs = n * (n - 1) / 2
        put(10227, s.joins / pairs * 100 if pairs else 0.0)
        ea = sum(p.edge for p in pl)
        era = sum(p.edge * math.sqrt(p.area) for p in pl)
        put(10228, (1 - ea / era) / (1 - 1 / math.sqrt(LC)) * 100 if LC != 1 else 0.0)
        asq = sum(p.area ** 2 for p in pl)
        put(10230, 1 - asq / TC ** 2)
        put(10231, asq / TC * hpc)
        put(10232, TC ** 2 / asq)
        put(10374, None if (s.ai == 0 and n == 1) else s.ai)

    # ------------------------------------------------------ landscape metrics
    def lput(mid, v, tol=None):
        emit(-1, -1, mid, v, tol)

    ap = all_patches
    n = n_land
    a = np.array([p.area for p in ap])
    tot = lambda attr: sum(getattr(p, attr) for p in ap)
    oin = tot("oin") / 2
    bin_, oout, bout, sout, like = tot("bin"), tot("oout"), tot("bout"), tot("sout"), tot("like")
    TE = cs * (bg * bin_ + oin + oout + bg * bout + bg * bbe)
    lput(10234, TC * hpc)
    lput(10235, n)
    lput(10236, n / (TC * hpc) * 100)
    lput(10237, a.max() / TC * 100)
    lput(10238, TE)
    lput(10239, TE / (TC * hpc))
    lput(10240, (bg * bin_ + oin + oout + bout + sout + bbe) / min_perimeter(TC))
    lp = np.log(cs * np.array([p.edge for p in ap]))
    la = np.log(cs * cs * a)
    X = n * (la * lp).sum() - lp.sum() * la.sum()
    W = n * (lp * lp).sum() - lp.sum() ** 2
    lput(10289, 2 / (X / W) if n > 9 and X > 0 and W > 0 else None)
    core = tot("core")
    ncores = float(sum(len(p.cores) for p in ap))
    lput(10290, core * hpc)
    lput(10292, ncores)
    lput(10293, ncores / (TC * hpc) * 100)

    def lfamily(first, xs, weights_over, mean_value, cv_guard, md_xs=None, sd_count=None, mean_sq=None):
        xs = np.array(xs, dtype=float)
        mean = mean_value if mean_value is not None else xs.mean()
        lput(first, mean)
        lput(first + 1, weights_over)
        med, lo, hi = median(xs if md_xs is None else md_xs)
        lput(first + 2, med)
        lput(first + 3, hi - lo)
        cnt = len(xs) if sd_count is None else sd_count
        sd = float(math.sqrt(((xs - mean) ** 2).sum() / cnt)) if cnt else 0.0
        lput(first + 4, sd, 1e-6 * max(1.0, abs(mean), sd))
        lput(first + 5, 0.0 if (cv_guard and mean == 0) else (sd / mean * 100 if mean else None),
             1e-4 * max(1.0, abs(sd / mean * 100) if mean else 1))

    lfamily(10241, a * hpc, (a * a).sum() / LC * hpc, LC / n * hpc, False)
    lfamily(10247, [cs * p.gyrate for p in ap], sum(p.area * cs * p.gyrate for p in ap) / LC, None, True)
    lfamily(10253, [p.shape for p in ap], sum(p.area * p.shape for p in ap) / LC, None, False)
    lfamily(10259, [p.frac for p in ap], sum(p.area * p.frac for p in ap) / LC, None, False)
    lfamily(10265, [p.para for p in ap], sum(p.area * p.para for p in ap) / LC, None, False)
    lfamily(10277, [p.circle for p in ap], sum(p.area / LC * p.circle for p in ap), None, True)
    lfamily(10283, [p.contig for p in ap], sum(p.area / LC * p.contig for p in ap), None, True)
    lfamily(10294, [p.core * hpc for p in ap], sum(p.area * p.core for p in ap) / LC * hpc, None, True)
    lfamily(10306, [p.core / p.area * 100 for p in ap], core / LC * 100, None, True)
    lfamily(10324, [p.prox for p in ap], sum(p.area * p.prox for p in ap) / LC, None, True)
    lfamily(10330, [p.simi for p in ap], sum(p.area * p.simi for p in ap) / LC, None, True)
    lfamily(10350, [p.contrast / p.edge * 100 for p in ap], sum(p.area * p.contrast / p.edge * 100 for p in ap) / LC,
            None, True)
    with_nb = [p for p in ap if p.enn > 0]
    enn_area = sum(p.area for p in with_nb)
    lput(10336, (sum(p.enn for p in with_nb) / len(with_nb) * cs) if with_nb else 0.0)
    lput(10337, sum(p.area * p.enn for p in with_nb) / enn_area * cs if enn_area > 0 else None)
    med, lo, hi = median([cs * p.enn for p in with_nb])
    lput(10338, med)
    lput(10339, hi - lo)
    if with_nb:
        e = np.array([cs * p.enn for p in with_nb])
        sd = float(e.std())
        lput(10340, sd, 1e-6 * max(1.0, e.mean()))
        lput(10341, sd / e.mean() * 100, 1e-4 * max(1.0, sd / e.mean() * 100))
    else:
        lput(10340, 0.0)
        lput(10341, 0.0)
    disjunct_cores(lput, 10300, [c for p in ap for c in p.cores], hpc)
    total_contrast = background_contrast * bbe + (tot("contrast") + boundary_contrast) * 0.5
    lput(10348, cs * total_contrast / (TC * hpc))
    lput(10349, total_contrast / (oin + bin_ + oout + bout + sout + bbe) * 100)

    # CONTAG and IJI from the class adjacencies.
    contag = 0.0
    iji = 0.0
    T = oin + oout
    for i, d in enumerate(order[1:]):
        s = cls[d]
        if not s.pl:
            continue
        P = s.A / LC
        E = s.like + s.oin + s.oout + s.sout
        if E != 0:
            for g in [s.sout + s.like] + [x + y for x, y in s.adj.values()]:
                x = g / E * P
                if x != 0:
                    contag += x * math.log(x)
        if T > 0:
            for k in order[2 + i:]:
                e = sum(s.adj.get(k, [0, 0])) + cls[k].adj.get(d, [0, 0])[1]
                if e > 0:
                    iji += e / T * math.log(e / T)
    m = float(m_classes)
    lput(10356, (contag / (2 * math.log(m)) + 1) * 100 if m > 1 else 0.0)
    lput(10357, (sout + like) / (4 * LC) * 100 if 4 * LC > 4 else None)
    lput(10358, -iji / math.log(m * 0.5 * (m - 1)) * 100 if m > 2 and T > 0 else None)
    joins = sum(cls[d].joins for d in order[1:])
    pairs = sum(cls[d].n * (cls[d].n - 1) / 2 for d in order[1:])
    lput(10359, joins / pairs * 100 if pairs else 0.0)
    era = sum(p.edge * math.sqrt(p.area) for p in ap)
    lput(10360, (1 - tot("edge") / era) / (1 - 1 / math.sqrt(LC)) * 100 if LC != 1 else 0.0)
    asq = (a * a).sum()
    lput(10362, 1 - asq / TC ** 2)
    lput(10363, asq / TC * hpc)
    lput(10364, TC ** 2 / asq)
    with_p = [cls[d] for d in order[1:] if cls[d].pl]
    PR = float(len(with_p))
    lput(10365, PR)
    lput(10366, PR / (TC * hpc) * 100)
    # A share of the maximum number of classes; a landscape with more classes
    # than that maximum has no share of it.
    lput(10367, None if 0 < maxcls < PR else (PR / maxcls * 100 if maxcls != 0 else 0.0))
    props = [s.A / LC for s in with_p]
    shannon = sum(x * math.log(x) for x in props)
    simpson = sum(x * x for x in props)
    lput(10368, -shannon)
    lput(10369, 1 - simpson)
    lput(10370, -math.log(simpson))
    lput(10371, -shannon / math.log(PR) if PR > 1 else 0.0)
    lput(10372, (1 - simpson) / (1 - 1 / PR) if PR > 1 else 0.0)
    lput(10373, -math.log(simpson) / math.log(PR) if PR > 1 else 0.0)
    ai = sum(s.A / LC * s.ai for s in with_p)
    lput(10375, None if (ai == 0 and LC == PR) else ai)

    sys.stdout.write("\n".join(out_lines) + "\n")


if __name__ == "__main__":
    main()
