# For every radius on the command line prints, for the circle of whole cells
# drawn with mode false and then mode true, the side of its square and the
# number of cells within the limit distance of the centre:
#   mode false: R = trunc(r), limit r, nothing below r = 0.4
#   mode true:  R = trunc(r + 0.5) - 1, limit r - 0.5, nothing below r = 0.5
import math
import sys

import numpy as np

for arg in sys.argv[1:]:
    r = float(arg)
    for mode in (False, True):
        if (mode and r < 0.5) or (not mode and r < 0.4):
            print(0, 0)
            continue
        R = math.trunc(r + 0.5) - 1 if mode else math.trunc(r)
        limit = r - 0.5 if mode else r
        d = np.arange(-R, R + 1)
        dist = np.sqrt(d[:, None] ** 2 + d[None, :] ** 2)
        inside = dist <= limit
        inside[R, R] = True
        print(2 * R + 1, int(inside.sum()))
