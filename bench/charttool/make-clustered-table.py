#!/usr/bin/env python3
"""Writes a table of 20 series over 50 categories as charttool reads it (CSV), and the same
numbers as a gnuplot data file and script that draw them as a clustered histogram into a
1024 x 768 PNG. Usage: make-clustered-table.py FOLDER [SERIES CATEGORIES] (20 and 50 when not
given)"""
import math
import os
import sys

SERIES = 20
CATEGORIES = 50


def value(s, c):
    # Smooth, varied and positive, so both programs draw every bar.
    return round(50 + 40 * math.sin(0.37 * s + 0.21 * c) * math.cos(0.11 * c - 0.05 * s), 2)


def main():
    global SERIES, CATEGORIES
    if len(sys.argv) not in (2, 4):
        sys.exit(__doc__)
    folder = sys.argv[1]
    if len(sys.argv) == 4:
        SERIES, CATEGORIES = int(sys.argv[2]), int(sys.argv[3])
    os.makedirs(folder, exist_ok=True)
    names = ["S%d" % (s + 1) for s in range(SERIES)]
    with open(os.path.join(folder, "table.csv"), "w") as out:
        out.write("," + ",".join(names) + "\n")
        for c in range(CATEGORIES):
            out.write("C%d," % (c + 1) + ",".join(str(value(s, c)) for s in range(SERIES)) + "\n")
    with open(os.path.join(folder, "table.dat"), "w") as out:
        out.write("category " + " ".join(names) + "\n")
        for c in range(CATEGORIES):
            out.write("C%d " % (c + 1) + " ".join(str(value(s, c)) for s in range(SERIES)) + "\n")
    with open(os.path.join(folder, "histogram.gp"), "w") as out:
        out.write(
            "set terminal png size 1024,768\n"
            "set output '%s'\n"
            "set style data histograms\n"
            "set style histogram clustered gap 1\n"
            "set style fill solid noborder\n"
            "set key outside\n"
            "set xtics rotate by 90 font ',6'\n"
            "plot for [i=2:%d] '%s' using i:xtic(1) title columnhead\n"
            % (os.path.join(folder, "gnuplot.png"), SERIES + 1, os.path.join(folder, "table.dat")))


if __name__ == "__main__":
    main()
