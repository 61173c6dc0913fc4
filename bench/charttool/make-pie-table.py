#!/usr/bin/env python3
"""Writes a table of 50 series over 20 categories as charttool reads it (CSV), which charttool
draws as a Multiple pie chart of 20 pies and 1,000 sectors, and the same wedges as a gnuplot
data file and script that draw them `with circles` (centre, radius, start and end angles) into a
1024 x 768 PNG. Usage: make-pie-table.py FOLDER [SERIES CATEGORIES] (50 and 20 when not given)"""
import math
import os
import sys

SERIES = 50
CATEGORIES = 20


def value(s, c):
    # Smooth, varied and positive, so every wedge has an angle.
    return round(50 + 40 * math.sin(0.37 * s + 0.21 * c) * math.cos(0.11 * c - 0.05 * s), 2)


def main():
    global SERIES, CATEGORIES
    if len(sys.argv) not in (2, 4):
        sys.exit(__doc__)
    folder = sys.argv[1]
    if len(sys.argv) == 4:
        SERIES, CATEGORIES = int(sys.argv[2]), int(sys.argv[3])
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "pies.csv"), "w") as f:
        f.write("," + ",".join("S%d" % s for s in range(1, SERIES + 1)) + "\n")
        for c in range(1, CATEGORIES + 1):
            f.write("C%d," % c + ",".join("%g" % value(s, c) for s in range(1, SERIES + 1)) + "\n")
    columns = 5
    rows = (CATEGORIES + columns - 1) // columns
    with open(os.path.join(folder, "wedges.dat"), "w") as f:
        for c in range(1, CATEGORIES + 1):
            x = (c - 1) % columns * 2 + 1
            y = (c - 1) // columns * 2 + 1
            total = sum(value(s, c) for s in range(1, SERIES + 1))
            start = 0.0
            for s in range(1, SERIES + 1):
                end = start + value(s, c) / total * 360
                f.write("%g %g 0.8 %g %g %d\n" % (x, y, start, end, s))
                start = end
    with open(os.path.join(folder, "wedges.gp"), "w") as f:
        f.write("set terminal pngcairo size 1024,768\n")
        f.write("set output '%s'\n" % os.path.join(folder, "gnuplot.png"))
        f.write("set size ratio -1\nunset key\nunset border\nunset tics\n")
        f.write("set xrange [0:%d]\nset yrange [0:%d]\n" % (columns * 2, rows * 2))
        f.write("set style fill solid 1.0 border lc 'black'\n")
        f.write("plot '%s' using 1:2:3:4:5:6 with circles lc variable\n" % os.path.join(folder, "wedges.dat"))


if __name__ == "__main__":
    main()
