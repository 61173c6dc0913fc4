// Curve fitting of a line chart series.
#include "LineFit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace jvchart {

namespace {

// Entries of an eliminated system smaller than this part of the system's largest entry are
// rounding residues of 0.
constexpr double kRelativeTolerance = 1e-10;
// A curve is held to the values a scale can round.
constexpr double kLargestCurveValue = 1e300;
constexpr int kFineSamples = 200;

// The unknowns of each least-squares model, in the order of its coefficients.
int UnknownsOf(int curve)
{
    switch (curve) {
    case 1:
    case 3:
        return 2;
    case 4:
        return 3;
    case 5:
        return 4;
    case 6:
        return 5;
    default:
        return 0;
    }
}

// The model's basis functions at X, as many as it has unknowns.
void BasisAt(int curve, double x, double* f)
{
    switch (curve) {
    case 1:
        f[0] = x, f[1] = 1;
        break;
    case 3:
        f[0] = std::exp(x), f[1] = 1;
        break;
    case 4:
        f[0] = std::exp(x), f[1] = x, f[2] = 1;
        break;
    case 5:
        f[0] = std::exp(x), f[1] = x * x, f[2] = x, f[3] = 1;
        break;
    case 6:
        f[0] = std::exp(x), f[1] = std::exp(-x), f[2] = x * x, f[3] = x, f[4] = 1;
        break;
    default:
        break;
    }
}

bool FitLeastSquares(DATASERIES& series, std::span<const FPOINT> points)
{
    const int n = UnknownsOf(series.nCurve);
    if (n == 0)
        return false;
    FitMatrix m;
    double f[5] = {};
    for (FPOINT point : points) {
        DataToLogical(series, point);
        BasisAt(series.nCurve, point.x, f);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j)
                m.a[i + 1][j + 1] += f[i] * f[j];
            m.a[i + 1][0] += f[i] * point.y;
        }
    }
    if (!SolveSystem(m, n))
        return false;
    for (int i = 0; i < n; ++i)
        series.dCoef[i] = m.a[0][i + 1];
    series.nCoef = n;
    return true;
}

// The polynomial through the points, ascending powers: the sum over j of w_j times the product
// over k not j of (X - X_k), with w_j = Y_j / product over k not j of (X_j - X_k).
bool FitInterpolation(DATASERIES& series, std::span<const FPOINT> points)
{
    std::vector<FPOINT> logical;
    for (FPOINT point : points) {
        DataToLogical(series, point);
        const bool repeated = std::any_of(
            logical.begin(), logical.end(), [&](const FPOINT& earlier) { return earlier.x == point.x; });
        if (!repeated)
            logical.push_back(point);
    }
    const int count = static_cast<int>(logical.size());
    if (count < 2 || count > kMaxInterpolated)
        return false;
    double coef[kMaxInterpolated] = {};
    for (int j = 0; j < count; ++j) {
        double product[kMaxInterpolated] = { 1 }; // ascending powers, degree grows by one per factor
        int degree = 0;
        double denominator = 1;
        for (int k = 0; k < count; ++k) {
            if (k == j)
                continue;
            for (int d = degree + 1; d > 0; --d)
                product[d] = product[d - 1] - logical[k].x * product[d];
            product[0] *= -logical[k].x;
            ++degree;
            denominator *= logical[j].x - logical[k].x;
        }
        const double weight = logical[j].y / denominator;
        for (int d = 0; d < count; ++d)
            coef[d] += weight * product[d];
    }
    std::copy(coef, coef + count, series.dCoef);
    series.nCoef = count;
    return true;
}

// The curve's extremes over the series' x range, and the steepness of its runs: the largest
// slope of the first run (or of the last, whichever is smaller) unless later runs have one,
// then the smallest of those.
void SampleCurve(DATASERIES& series)
{
    const int count = series.nCurve == kCurveLine ? 1 : kFineSamples;
    std::optional<double> firstRun;
    std::optional<double> laterRun;
    double steepest = 0;
    double previousX = 0, previousY = 0, previousSlope = 0;
    for (int k = 0; k <= count; ++k) {
        const double x = series.xFirst + k * (series.xLast - series.xFirst) / count;
        const double y = std::clamp(LC_CurveValue(series, x + 1), -kLargestCurveValue, kLargestCurveValue);
        series.yMinCurve = std::min(series.yMinCurve, y);
        series.yMaxCurve = std::max(series.yMaxCurve, y);
        if (k >= 1) {
            const double slope = (y - previousY) / (x - previousX);
            if (k >= 2 && (slope != 0 || previousSlope != 0) && !(slope * previousSlope > 0)) {
                if (steepest > 0) {
                    if (!firstRun)
                        firstRun = steepest;
                    else
                        laterRun = laterRun ? std::min(*laterRun, steepest) : steepest;
                }
                steepest = 0;
            }
            steepest = std::max(steepest, std::fabs(slope));
            previousSlope = slope;
        }
        previousX = x;
        previousY = y;
    }
    firstRun = firstRun ? std::min(*firstRun, steepest) : steepest;
    series.dSlope = laterRun ? *laterRun : *firstRun;
}

} // namespace

void DataToLogical(const DATASERIES& series, FPOINT& point)
{
    point.x = series.xLast == series.xFirst
        ? 0
        : ((point.x - series.xFirst) * 2 / (series.xLast - series.xFirst) - 1) * 2;
    point.y = series.yMax == series.yMin
        ? 0
        : ((point.y - series.yMin) * 2 / (series.yMax - series.yMin) - 1) * 2;
}

void LogicalToData(const DATASERIES& series, FPOINT& point)
{
    point.x = series.xFirst + (series.xLast - series.xFirst) * (point.x / 2 + 1) / 2;
    point.y = series.yMin + (series.yMax - series.yMin) * (point.y / 2 + 1) / 2;
}

int SolveSystem(FitMatrix& m, int n)
{
    auto& a = m.a;
    int order[6] = { 0, 1, 2, 3, 4, 5 };
    double largestEntry = 0, largestSide = 0;
    for (int i = 1; i <= n; ++i) {
        largestSide = std::max(largestSide, std::fabs(a[i][0]));
        for (int j = 1; j <= n; ++j)
            largestEntry = std::max(largestEntry, std::fabs(a[i][j]));
    }
    if (!std::isfinite(largestEntry) || !std::isfinite(largestSide))
        return 0;
    const double entryTolerance = largestEntry * kRelativeTolerance;
    const double sideTolerance = largestSide * kRelativeTolerance;
    for (int p = 1; p <= n; ++p) {
        int row = p, column = p;
        for (int i = p; i <= n; ++i)
            for (int j = p; j <= n; ++j)
                if (std::fabs(a[i][j]) > std::fabs(a[row][column]))
                    row = i, column = j;
        if (!(std::fabs(a[row][column]) > entryTolerance)) {
            // What is left is 0: a solution only when its right-hand sides are 0 too, and then
            // the remaining unknowns are free and taken as 0.
            for (int i = p; i <= n; ++i) {
                if (std::fabs(a[i][0]) > sideTolerance)
                    return 0;
                for (int j = 0; j <= n; ++j)
                    a[i][j] = 0;
            }
            break;
        }
        for (int j = 0; j <= n; ++j)
            std::swap(a[p][j], a[row][j]);
        for (int i = 1; i <= n; ++i)
            std::swap(a[i][p], a[i][column]);
        std::swap(order[p], order[column]);
        const double pivot = a[p][p];
        for (int j = 0; j <= n; ++j)
            a[p][j] /= pivot;
        a[p][p] = 1;
        for (int i = p + 1; i <= n; ++i) {
            const double factor = a[i][p];
            for (int j = 0; j <= n; ++j)
                a[i][j] -= factor * a[p][j];
            a[i][p] = 0;
        }
    }
    double x[6] = {};
    for (int p = n; p >= 1; --p) {
        x[p] = a[p][0];
        for (int q = p + 1; q <= n; ++q)
            x[p] -= a[p][q] * x[q];
    }
    for (int p = 1; p <= n; ++p)
        a[0][order[p]] = x[p];
    for (int p = 1; p <= n; ++p)
        if (!std::isfinite(a[0][p]))
            return 0;
    return 1;
}

int LC_FitCurve(DATASERIES& series, std::span<const FPOINT> points)
{
    const bool interpolate = series.nCurve == kCurveInterpolate;
    if (series.nPoints < 3 || series.xFirst == series.xLast)
        return 0;
    const bool fitted = interpolate ? FitInterpolation(series, points) : FitLeastSquares(series, points);
    if (!fitted)
        return 0;
    SampleCurve(series);
    return 1;
}

double LC_CurveValue(const DATASERIES& series, double x)
{
    FPOINT point { x, series.yMin };
    DataToLogical(series, point);
    const double X = point.x;
    const double* c = series.dCoef;
    switch (series.nCurve) {
    case 1:
        point.y = c[0] * X + c[1];
        break;
    case 2: {
        double y = 0;
        for (int i = std::clamp(series.nCoef, 0, kMaxInterpolated) - 1; i >= 0; --i)
            y = y * X + c[i];
        point.y = y;
        break;
    }
    case 3:
        point.y = c[0] * std::exp(X) + c[1];
        break;
    case 4:
        point.y = c[0] * std::exp(X) + c[1] * X + c[2];
        break;
    case 5:
        point.y = c[0] * std::exp(X) + c[1] * X * X + c[2] * X + c[3];
        break;
    case 6:
        point.y = c[0] * std::exp(X) + c[1] * std::exp(-X) + c[2] * X * X + c[3] * X + c[4];
        break;
    default:
        break;
    }
    LogicalToData(series, point);
    return point.y;
}

} // namespace jvchart
