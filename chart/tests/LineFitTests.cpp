// Curve fitting: the models against references made with numpy, the solver's singular systems,
// and the fall-backs to a polyline.
#include "line/LineFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace jvchart {
namespace {

// Checks curve fitting by building a series record and its points from plain values, fitting them
// with LC_FitCurve and reading the curve back through LC_CurveValue. SeriesOf prepares the input
// of the fitting tests, and ReadReferences supplies expected coefficients and samples from a
// fixture file. A fit leaves its coefficients, slope and widened range in the series record, so
// LC_FitCurve has to run before those are read or the curve is evaluated. The linear solver is
// tested apart, on small systems written straight into a FitMatrix.
constexpr double kMissing = std::numeric_limits<double>::max();

// A series record over values by category (kMissing for an empty cell), with the ranges the
// driver gives it, and its points at category + 1.
struct FitSeries {
    DATASERIES series {};
    std::vector<FPOINT> points;
};

FitSeries SeriesOf(const std::vector<double>& values, int curve)
{
    FitSeries fit;
    DATASERIES& s = fit.series;
    s.nCurve = curve;
    // Both ranges start inverted, so the first value present becomes the minimum and the maximum
    // at once. With no value present they stay inverted and nPoints stays 0.
    s.yMin = s.yMinCurve = kMissing;
    s.yMax = s.yMaxCurve = -kMissing;
    for (size_t i = 0; i < values.size(); ++i) {
        // An empty cell is skipped but still uses up its category: { 3, kMissing, 8 } gives two
        // points, at x 2 and 4, with xFirst 1 and xLast 3.
        if (values[i] == kMissing)
            continue;
        const double category = static_cast<double>(i + 1);
        s.xFirst = s.nPoints == 0 ? category : s.xFirst;
        s.xLast = category;
        s.yMin = s.yMinCurve = std::min(s.yMin, values[i]);
        s.yMax = s.yMaxCurve = std::max(s.yMax, values[i]);
        ++s.nPoints;
        fit.points.push_back({ category + 1, values[i] });
    }
    return fit;
}

struct Reference {
    std::string name;
    int curve = 0;
    bool wellConditioned = false;
    std::vector<double> values;
    std::vector<double> coef;
    std::vector<FPOINT> samples;
};

// A record is a run of whitespace-separated words: an opening word, the name, the model, the
// conditioning flag, then three counted lists (values, coefficients, sample pairs), each led by a
// word that is read and dropped. The loop ends when no opening word is left.
std::vector<Reference> ReadReferences()
{
    std::ifstream in(CHART_FIT_FIXTURES);
    std::vector<Reference> all;
    std::string word;
    while (in >> word) {
        Reference r;
        int well = 0;
        size_t count = 0;
        in >> r.name >> r.curve >> well >> word >> count;
        r.wellConditioned = well != 0;
        for (size_t i = 0; i < count && in >> word; ++i)
            r.values.push_back(word == "NA" ? kMissing : std::stod(word));
        in >> word >> count;
        r.coef.resize(count);
        for (double& c : r.coef)
            in >> c;
        in >> word >> count;
        r.samples.resize(count);
        for (FPOINT& p : r.samples)
            in >> p.x >> p.y;
        all.push_back(std::move(r));
    }
    return all;
}

TEST(LineFit, AgreesWithNumpyReferences)
{
    const std::vector<Reference> references = ReadReferences();
    // A fixture that fails to open yields an empty list, and the loop below would then pass
    // without checking anything; the count rules that out.
    ASSERT_EQ(references.size(), 15u);
    for (const Reference& r : references) {
        SCOPED_TRACE(r.name);
        FitSeries fit = SeriesOf(r.values, r.curve);
        ASSERT_EQ(LC_FitCurve(fit.series, fit.points), 1);
        ASSERT_EQ(fit.series.nCoef, static_cast<int>(r.coef.size()));
        // In an ill-conditioned fit quite different coefficients can describe nearly the same
        // curve, so there only the sampled values are compared. The tolerance is relative for
        // coefficients above 1 in size and an absolute 1e-9 below that.
        if (r.wellConditioned) {
            for (size_t i = 0; i < r.coef.size(); ++i)
                EXPECT_NEAR(fit.series.dCoef[i], r.coef[i], 1e-9 * std::max(1.0, std::fabs(r.coef[i])));
        }
        const double range = fit.series.yMax - fit.series.yMin;
        double lowest = kMissing, highest = -kMissing;
        for (const FPOINT& sample : r.samples) {
            // Samples are stored by category, while the curve is evaluated at category + 1, where
            // SeriesOf put the points.
            EXPECT_NEAR(LC_CurveValue(fit.series, sample.x + 1), sample.y, 1e-7 * range) << "at " << sample.x;
            lowest = std::min(lowest, sample.y);
            highest = std::max(highest, sample.y);
        }
        // The curve's extremes widen the values' own.
        EXPECT_NEAR(fit.series.yMinCurve, std::min(lowest, fit.series.yMin), 1e-7 * range);
        EXPECT_NEAR(fit.series.yMaxCurve, std::max(highest, fit.series.yMax), 1e-7 * range);
    }
}

TEST(LineFit, AStraightLineThroughThreePoints)
{
    // The points are (2, 2), (3, 4) and (4, 6). The rise per category, 2, is read from dSlope;
    // dCoef[0] is 1 for the same line and can't stand in for it.
    FitSeries fit = SeriesOf({ 2, 4, 6 }, kCurveLine);
    ASSERT_EQ(LC_FitCurve(fit.series, fit.points), 1);
    EXPECT_NEAR(fit.series.dCoef[0], 1, 1e-12);
    EXPECT_NEAR(fit.series.dCoef[1], -2, 1e-12);
    EXPECT_DOUBLE_EQ(fit.series.yMinCurve, 2);
    EXPECT_DOUBLE_EQ(fit.series.yMaxCurve, 6);
    EXPECT_DOUBLE_EQ(fit.series.dSlope, 2);
    for (int category = 1; category <= 3; ++category)
        EXPECT_NEAR(LC_CurveValue(fit.series, category + 1), 2.0 * category, 1e-12);
}

TEST(LineFit, InterpolationPassesThroughItsPointsAndWidensTheRange)
{
    // With t measured from category 2 the parabola is 22 + 0.5t - 16.5t squared, which peaks at t
    // = 1/66 with about 22.004. Its lowest value over the range is the first point's 5, so only
    // the upper limit moves.
    FitSeries fit = SeriesOf({ 5, 22, 6 }, kCurveInterpolate);
    ASSERT_EQ(LC_FitCurve(fit.series, fit.points), 1);
    EXPECT_EQ(fit.series.nCoef, 3);
    EXPECT_NEAR(LC_CurveValue(fit.series, 2), 5, 1e-12);
    EXPECT_NEAR(LC_CurveValue(fit.series, 3), 22, 1e-12);
    EXPECT_NEAR(LC_CurveValue(fit.series, 4), 6, 1e-12);
    // The parabola peaks a little past category 2, above the highest value.
    EXPECT_GT(fit.series.yMaxCurve, 22);
    EXPECT_DOUBLE_EQ(fit.series.yMinCurve, 5);
}

TEST(LineFit, SeriesWithoutACurveStayPolylines)
{
    struct Case {
        const char* what;
        std::vector<double> values;
        int curve;
    };
    const Case cases[] = {
        { "two values", { 3, 8 }, kCurveLine },
        { "two values to interpolate", { 3, 8 }, kCurveInterpolate },
        { "two values, model 6", { 3, 8 }, kCurveExpDouble },
        { "thirteen values to interpolate", std::vector<double>(13, 4.0), kCurveInterpolate },
        { "an unknown model", { 1, 2, 3 }, 7 },
        { "one category", { 1, kMissing, kMissing }, kCurveLine },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FitSeries fit = SeriesOf(c.values, c.curve);
        // Only the one-category case gets here, with xFirst and xLast both 1. Raising the record's
        // count to 3 keeps too low a count from being the reason for the refusal.
        if (fit.series.nPoints == 1)
            fit.series.nPoints = 3; // the range alone has no width
        EXPECT_EQ(LC_FitCurve(fit.series, fit.points), 0);
    }
}

TEST(LineFit, EqualValuesGiveAFlatCurveForEveryModel)
{
    for (int curve : { 1, 2, 3, 4, 5, 6 }) {
        SCOPED_TRACE(curve);
        FitSeries fit = SeriesOf({ 7, 7, 7, 7, 7 }, curve);
        ASSERT_EQ(LC_FitCurve(fit.series, fit.points), 1);
        // Quarter steps are exact in binary, so x reaches 6 itself, and the curve is checked
        // between the points as well, at 17 places in all.
        for (double x = 2; x <= 6; x += 0.25)
            EXPECT_NEAR(LC_CurveValue(fit.series, x), 7, 1e-9);
        EXPECT_DOUBLE_EQ(fit.series.dSlope, 0);
    }
}

TEST(LineFit, UnderdeterminedModelsStillPassThroughThePoints)
{
    // Models 5 and 6 have more unknowns than three or four points pin down.
    for (int curve : { 5, 6 }) {
        for (const std::vector<double>& values :
            { std::vector<double> { 4, 9, 1 }, std::vector<double> { 4, 9, 1, 6 } }) {
            SCOPED_TRACE(testing::Message() << "model " << curve << ", " << values.size() << " points");
            FitSeries fit = SeriesOf(values, curve);
            ASSERT_EQ(LC_FitCurve(fit.series, fit.points), 1);
            // A nearly singular system can meet the points with huge coefficients that cancel each
            // other. The bound rules out such a solution, which the point check alone could
            // accept.
            for (int i = 0; i < fit.series.nCoef; ++i)
                EXPECT_LT(std::fabs(fit.series.dCoef[i]), 1e3);
            for (const FPOINT& point : fit.points)
                EXPECT_NEAR(LC_CurveValue(fit.series, point.x), point.y, 1e-6);
        }
    }
}

TEST(LineFit, SolveSystemPivotsAndJudgesSingularSystems)
{
    struct Case {
        const char* what;
        int n;
        double rows[3][4]; // right-hand side first, then the entries
        int result;
        double solution[3];
    };
    // With the tiny pivot, elimination without a row swap would lose the 2 beside 1e20 and give 0
    // for the first unknown instead of 1. A singular but consistent system counts as solved, with
    // the free unknown at 0: x + y = 1 gives 1 and 0. The inconsistent one asks x + y to be both 1
    // and 2 and is refused.
    const Case cases[] = {
        { "regular", 2, { { 5, 1, 2 }, { 6, 3, 0 } }, 1, { 2, 1.5 } },
        { "zero in the first place", 2, { { 3, 0, 1 }, { 4, 2, 0 } }, 1, { 2, 3 } },
        { "tiny first pivot", 2, { { 1, 1e-20, 1 }, { 2, 1, 1 } }, 1, { 1, 1 } },
        { "singular, consistent", 2, { { 1, 1, 1 }, { 1, 1, 1 } }, 1, { 1, 0 } },
        { "singular, inconsistent", 2, { { 1, 1, 1 }, { 2, 1, 1 } }, 0, {} },
        { "all zero", 3, {}, 1, { 0, 0, 0 } },
        { "three unknowns", 3, { { 6, 1, 1, 1 }, { 7, 0, 2, 1 }, { 10, 1, 0, 3 } }, 1, { 1, 2, 3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows 1 to n hold the equations, with the right-hand side in column 0. SolveSystem leaves
        // the solution in row 0, columns 1 to n.
        FitMatrix m;
        for (int i = 0; i < c.n; ++i)
            for (int j = 0; j <= c.n; ++j)
                m.a[i + 1][j] = c.rows[i][j];
        ASSERT_EQ(SolveSystem(m, c.n), c.result);
        if (c.result == 1) {
            for (int i = 0; i < c.n; ++i)
                EXPECT_NEAR(m.a[0][i + 1], c.solution[i], 1e-12);
        }
    }
}

} // namespace
} // namespace jvchart
