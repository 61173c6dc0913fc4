// Curve fitting of a line chart series: an interpolating polynomial through up to twelve points,
// or one of five least-squares models, worked in a logical square where the series' x and y
// ranges both run from -2 to 2.
#pragma once

#include <jvchart/ChartTypes.h>
#include <jvchart/Export.h>

#include <span>

namespace jvchart {

// A point in data units: x is the category number plus 1, y the value.
struct FPOINT {
    double x;
    double y;
};

// The curve styles a series record may carry.
inline constexpr int kCurveNone = 0;
inline constexpr int kCurveLine = 1;
inline constexpr int kCurveInterpolate = 2;
inline constexpr int kCurveExpDouble = 6;
// More points than this are drawn as a polyline when interpolation is asked for.
inline constexpr int kMaxInterpolated = 12;

// The normal equations of one fit: rows and columns 1..n for the unknowns, column 0 the
// right-hand sides, row 0 the solution.
struct FitMatrix {
    double a[6][6] {};
};

JVCHART_API void DataToLogical(const DATASERIES& series, FPOINT& point);
JVCHART_API void LogicalToData(const DATASERIES& series, FPOINT& point);

// Solves the n by n system by elimination, pivoting on the entry of largest magnitude. Entries
// below a relative tolerance count as 0: a singular system whose right-hand sides then vanish
// takes 0 for its free unknowns; one whose right-hand sides do not fails (0).
JVCHART_API int SolveSystem(FitMatrix& m, int n);

// Fits the series' curve to the points and samples it: fills dCoef, nCoef, widens yMinCurve and
// yMaxCurve to the curve, and sets dSlope. 1 when the series has a curve, 0 when it is to be
// drawn as a polyline.
JVCHART_API int LC_FitCurve(DATASERIES& series, std::span<const FPOINT> points);

// The fitted curve at x (a category number plus 1), in data units.
JVCHART_API double LC_CurveValue(const DATASERIES& series, double x);

} // namespace jvchart
