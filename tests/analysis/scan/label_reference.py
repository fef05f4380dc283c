"""Independent reference for the patch scanner and the core areas.

Usage: label_reference.py CODES RULE BACKGROUND [DEPTH]
  CODES       text file: "rows cols" then the layer's cell codes (total grid)
  RULE        4 or 8
  BACKGROUND  comma-separated code magnitudes that are background (2 always)
  DEPTH       optional edge depth in cells: core areas by distance transform

Patches are the connected components (scipy.ndimage.label) of each class
code d >= 3 that is not background, among the cells holding exactly d. Every
patch is printed as
  P seed class area minRow maxRow minCol maxCol otherIn bgIn sameOut otherOut bgOut like edgeCells
with seed the linear index (row * cols + col) of its first cell in row order;
then one line "G i1 s1 i2 s2 ..." maps every patch cell to its patch's seed.
With DEPTH, "C seed coreArea cores" per patch: the patch cells farther than
DEPTH from every cell outside the patch, and their groups under RULE.
"""
import sys

import numpy as np
from scipy import ndimage


def main():
    path, rule, bg = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    depth = float(sys.argv[4]) if len(sys.argv) > 4 else None
    with open(path) as f:
        rows, cols = (int(x) for x in f.readline().split())
        codes = np.array([int(x) for x in f.read().split()], dtype=np.int64).reshape(rows, cols)
    background = {2} | {int(x) for x in bg.split(",") if x}
    structure = ndimage.generate_binary_structure(2, 1 if rule == 4 else 2)

    def is_bg(code):
        return abs(code) in background or abs(code) == 1

    seed_of = {}
    for d in sorted(set(int(c) for c in np.unique(codes) if c >= 3 and not is_bg(int(c)))):
        labels, n = ndimage.label(codes == d, structure=structure)
        for k in range(1, n + 1):
            rr, cc = np.nonzero(labels == k)
            order = np.lexsort((cc, rr))
            rr, cc = rr[order], cc[order]
            seed = int(rr[0]) * cols + int(cc[0])
            kinds = [0, 0, 0, 0, 0]
            like = 0
            edge_cells = 0
            for r, c in zip(rr, cc):
                if any(int(codes[r + dr, c + dc]) != d for dr, dc in ((-1, 0), (0, 1), (1, 0), (0, -1))):
                    edge_cells += 1
                seed_of[int(r) * cols + int(c)] = seed
                for dr, dc in ((-1, 0), (0, 1), (1, 0), (0, -1)):
                    f = int(codes[r + dr, c + dc])
                    if f == d:
                        like += 1
                    elif (f < 0 or abs(f) == 1) and is_bg(f):
                        kinds[4] += 1
                    elif is_bg(f):
                        kinds[1] += 1
                    elif f < 0:
                        kinds[2 if f == -d else 3] += 1
                    else:
                        kinds[0] += 1
            print("P", seed, d, len(rr), rr.min(), rr.max(), cc.min(), cc.max(), *kinds, like, edge_cells)
            if depth is not None:
                mask = labels == k
                dist = ndimage.distance_transform_edt(mask)
                core = mask & (dist > depth)
                _, ncores = ndimage.label(core, structure=structure)
                print("C", seed, int(core.sum()), ncores)
    print("G", " ".join("%d %d" % (i, s) for i, s in sorted(seed_of.items())))


main()
