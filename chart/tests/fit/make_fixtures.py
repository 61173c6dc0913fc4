#!/usr/bin/python3
"""Writes fixtures.txt: reference fits of line chart series, made once with numpy.

Run with the system's Python, where python3-numpy installs: /usr/bin/python3 make_fixtures.py
Each case is a series of values by category (1-based, None for a missing cell). Its points enter
at x = category + 1 and are taken into the logical square in which the series' category range
(first to last category with a value) and value range both run from -2 to 2. Least-squares models
are solved by numpy.linalg.lstsq on the model's basis, interpolation by numpy.polyfit. The curve is
written at the 201 samples x_k = first + k (last - first) / 200, evaluated at x_k + 1.
"""
import math
import os

import numpy as np

BASES = {
    1: lambda X: [X, np.ones_like(X)],
    3: lambda X: [np.exp(X), np.ones_like(X)],
    4: lambda X: [np.exp(X), X, np.ones_like(X)],
    5: lambda X: [np.exp(X), X * X, X, np.ones_like(X)],
    6: lambda X: [np.exp(X), np.exp(-X), X * X, X, np.ones_like(X)],
}
WELL_CONDITIONED = 1e3  # condition number of the design matrix under which coefficients are compared


def square(values):
    cats = [c for c, v in enumerate(values, start=1) if v is not None]
    ys = [v for v in values if v is not None]
    x_first, x_last = min(cats), max(cats)
    y_min, y_max = min(ys), max(ys)

    def to_x(x):
        return ((x - x_first) * 2 / (x_last - x_first) - 1) * 2

    def to_y(y):
        return 0 * y if y_max == y_min else ((y - y_min) * 2 / (y_max - y_min) - 1) * 2

    def from_y(Y):
        return y_min + (y_max - y_min) * (Y / 2 + 1) / 2

    X = np.array([to_x(c + 1.0) for c in cats])
    Y = np.array([to_y(y) for y in ys])
    return cats, ys, x_first, x_last, X, Y, to_x, from_y


def fit(curve, values):
    cats, ys, x_first, x_last, X, Y, to_x, from_y = square(values)
    if curve == 2:
        coef = np.polyfit(X, Y, len(X) - 1)[::-1]
        design = np.vander(X, len(X), increasing=True)

        def model(x):
            return np.polyval(coef[::-1], x)
    else:
        design = np.array(BASES[curve](X)).T
        coef = np.linalg.lstsq(design, Y, rcond=None)[0]

        def model(x):
            return float(np.dot(np.array(BASES[curve](np.array([x]))).T[0], coef))
    cond = np.linalg.cond(design)
    samples = []
    for k in range(201):
        x = x_first + k * (x_last - x_first) / 200
        samples.append((x, from_y(model(to_x(x + 1)))))
    return coef, cond < WELL_CONDITIONED, samples


def main():
    rng = np.random.default_rng(20261215)
    line50 = [3 + 0.5 * c + rng.normal(0, 0.4) for c in range(1, 51)]
    wave = lambda n: [10 + 4 * math.sin(c / n * 6) + 0.05 * c + rng.normal(0, 0.3) for c in range(1, n + 1)]
    gap = [5, 9, None, None, 12, 10, None, 7, 6, 8]
    negative = [-40, -12, -3.5, -20, -35, -8, -1, -17]
    cases = [
        ("line-2-4-6", 1, [2, 4, 6]),
        ("line-50-noisy", 1, line50),
        ("interpolate-3", 2, [5, 22, 6]),
        ("interpolate-12", 2, [5, 22, 6, 14, 9, 11, 3, 17, 8, 12, 15, 4]),
        ("gap", 4, gap),
        ("negative", 6, negative),
        ("interpolate-gap", 2, gap),
    ]
    for curve in (3, 4, 5, 6):
        cases.append(("model%d-20" % curve, curve, wave(20)))
        cases.append(("model%d-500" % curve, curve, wave(500)))
    out = []
    for name, curve, values in cases:
        coef, well, samples = fit(curve, values)
        out.append("case %s %d %d" % (name, curve, 1 if well else 0))
        out.append("values %d" % len(values))
        out.extend("NA" if v is None else repr(float(v)) for v in values)
        out.append("coef %d" % len(coef))
        out.extend(repr(float(c)) for c in coef)
        out.append("samples %d" % len(samples))
        out.extend("%r %r" % (float(x), float(y)) for x, y in samples)
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures.txt"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
