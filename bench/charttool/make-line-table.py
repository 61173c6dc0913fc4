#!/usr/bin/env python3
"""Writes a table of 20 series over 500 categories as charttool reads it (CSV), and for gnuplot:
the same numbers as a data file with a script that draws them with lines and points into a
1024 x 768 PNG, and each series' points in the logical square that `charttool fit` works in (x
at category + 1 and both ranges taken to -2 .. 2) with a script that fits model 6 (a e^x +
b e^-x + c x^2 + d x + e) to each series, so that both programs solve the same problems.
Usage: make-line-table.py FOLDER [SERIES CATEGORIES] (20 and 500 when not given)"""
import math
import os
import sys

SERIES = 20
CATEGORIES = 500


def value(s, c):
    # Smooth with some noise-like ripple, positive, different in every series.
    return round(50 + 30 * math.sin(0.013 * c + 0.7 * s) + 8 * math.cos(0.41 * c * (s + 1) % 7.0), 3)


def square(values):
    """The points of one series in the logical square, as the line engine takes them."""
    first, last = 1, len(values)
    low, high = min(values), max(values)
    points = []
    for c, y in enumerate(values, start=1):
        x = ((c + 1 - first) * 2 / (last - first) - 1) * 2
        points.append((x, 0 if high == low else ((y - low) * 2 / (high - low) - 1) * 2))
    return points


def main():
    global SERIES, CATEGORIES
    if len(sys.argv) not in (2, 4):
        sys.exit(__doc__)
    folder = sys.argv[1]
    if len(sys.argv) == 4:
        SERIES, CATEGORIES = int(sys.argv[2]), int(sys.argv[3])
    os.makedirs(folder, exist_ok=True)
    names = ["S%d" % (s + 1) for s in range(SERIES)]
    table = [[value(s, c) for c in range(CATEGORIES)] for s in range(SERIES)]
    with open(os.path.join(folder, "lines.csv"), "w") as out:
        out.write("," + ",".join(names) + "\n")
        for c in range(CATEGORIES):
            out.write("C%d," % (c + 1) + ",".join(str(table[s][c]) for s in range(SERIES)) + "\n")
    with open(os.path.join(folder, "lines.dat"), "w") as out:
        out.write("category " + " ".join(names) + "\n")
        for c in range(CATEGORIES):
            out.write("%d " % (c + 1) + " ".join(str(table[s][c]) for s in range(SERIES)) + "\n")
    with open(os.path.join(folder, "lines.gp"), "w") as out:
        out.write(
            "set terminal png size 1024,768\n"
            "set output '%s'\n"
            "set key outside\n"
            "plot for [i=2:%d] '%s' using 1:i with linespoints pointsize 0.5 title columnhead\n"
            % (os.path.join(folder, "gnuplot.png"), SERIES + 1, os.path.join(folder, "lines.dat")))
    with open(os.path.join(folder, "square.dat"), "w") as out:
        for s in range(SERIES):
            out.write("# %s\n" % names[s])
            out.writelines("%.17g %.17g\n" % point for point in square(table[s]))
            out.write("\n\n")
    with open(os.path.join(folder, "fit.gp"), "w") as out:
        out.write("set fit quiet logfile '/dev/null'\n"
                  "f(x) = a * exp(x) + b * exp(-x) + c * x**2 + d * x + e\n")
        for s in range(SERIES):
            out.write("a = b = c = d = e = 1\n"
                      "fit f(x) '%s' index %d using 1:2 via a, b, c, d, e\n"
                      "print '%s ', a, b, c, d, e\n" % (os.path.join(folder, "square.dat"), s, names[s]))


if __name__ == "__main__":
    main()
