#!/usr/bin/env python3
"""Usage: slope.py SIZE MS [SIZE MS ...]: the log-log slope of time against size
(least squares), 1.0 for a cost that grows in proportion."""
import math
import sys

values = [float(v) for v in sys.argv[1:]]
if len(values) < 4:
    print("n/a (one size)")
    sys.exit(0)
xs = [math.log(v) for v in values[0::2]]
ys = [math.log(v) for v in values[1::2]]
mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
slope = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
print(f"{slope:.3f}")
