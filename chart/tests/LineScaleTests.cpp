// The line chart's scales: steps from the table or as given, the zero rule and the limits.
#include "line/LineScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace jvchart {
namespace {

// Checks how LC_MakeScales turns the value ranges of a chart's series, together with any limits
// given for an axis, into a minimum, maximum, step and tick count. ValueSeries makes the input: a
// series of two points over categories 1 to 4 with a chosen range and axis. The tests pass such
// series along with arrays of three axes and three scales, indexed by the kAxis constants, and
// read the results from those same arrays. HiDegree, which rounds a number's size down to a power
// of ten, is also checked directly.
DATASERIES ValueSeries(double low, double high, int axis = 1)
{
    DATASERIES series {};
    series.nPoints = 2;
    series.xFirst = 1;
    series.xLast = 4;
    series.yMin = series.yMinCurve = low;
    series.yMax = series.yMaxCurve = high;
    series.nFitAxis = axis;
    return series;
}

struct ValueCase {
    const char* what;
    double low, high;
    AxisLimit min, max, step;
    double wantMin, wantMax, wantStep;
    int wantTicks;
};

TEST(LineScale, ValueScalesFollowTheTableLimitsAndZeroRule)
{
    // A limit reads { 1, value } when given and {} when not. Ticks count both ends, so 0 to 25 by
    // 5 has 25 / 5 + 1 = 6. A lone minimum of 10 over data from 0 gives way to 0, while the pair
    // 10 and 20 keeps its maximum though the data reach 25. A step of 0.001 over 0 to 100 would
    // need 100,001 ticks, so 10 is used.
    const ValueCase cases[] = {
        { "sample values", 5, 22, {}, {}, {}, 0, 25, 5, 6 },
        { "far from zero", 1000, 1010, {}, {}, {}, 1000, 1010, 2, 6 },
        { "all equal", 3, 3, {}, {}, {}, 0, 4, 1, 5 },
        { "given minimum inside the data", 0, 25, { 1, 10 }, {}, {}, 0, 25, 5, 6 },
        { "given both, zero comes in", 0, 25, { 1, 10 }, { 1, 20 }, {}, 0, 20, 5, 5 },
        { "given both, far from zero", 0, 25, { 1, 100 }, { 1, 105 }, {}, 100, 105, 1, 6 },
        { "given both inverted", 0, 25, { 1, 20 }, { 1, 10 }, {}, 0, 25, 5, 6 },
        { "given step", 0, 25, {}, {}, { 1, 2.5 }, 0, 25, 2.5, 11 },
        { "given step too fine", 0, 100, {}, {}, { 1, 0.001 }, 0, 100, 10, 11 },
        { "negative values", -40, -12, {}, {}, {}, -40, 0, 10, 5 },
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.what);
        ONAXSTRUCT axes[3] {};
        axes[kAxisY1].minLimit = c.min;
        axes[kAxisY1].maxLimit = c.max;
        axes[kAxisY1].stepLimit = c.step;
        SCALESTRUCT scales[3];
        const std::vector<DATASERIES> series { ValueSeries(c.low, c.high) };
        LC_MakeScales(false, axes, scales, series);
        EXPECT_EQ(axes[kAxisY1].on, 1);
        EXPECT_EQ(axes[kAxisY2].on, 0);
        EXPECT_DOUBLE_EQ(scales[kAxisY1].scaleMin, c.wantMin);
        EXPECT_DOUBLE_EQ(scales[kAxisY1].scaleMax, c.wantMax);
        EXPECT_DOUBLE_EQ(scales[kAxisY1].step, c.wantStep);
        EXPECT_EQ(scales[kAxisY1].ticks, c.wantTicks);
    }
}

TEST(LineScale, CategoriesGetAStepOfOneAndSeriesChooseTheirAxis)
{
    ONAXSTRUCT axes[3] {};
    SCALESTRUCT scales[3];
    std::vector<DATASERIES> series { ValueSeries(1, 9, 2), ValueSeries(5, 7, 1) };
    // The two series cover categories 1 to 4 and 2 to 7, so the shared category axis has to span
    // both, 1 to 7.
    series[1].xFirst = 2;
    series[1].xLast = 7;
    LC_MakeScales(false, axes, scales, series);
    EXPECT_DOUBLE_EQ(scales[kAxisX].scaleMin, 1);
    EXPECT_DOUBLE_EQ(scales[kAxisX].scaleMax, 7);
    EXPECT_DOUBLE_EQ(scales[kAxisX].step, 1);
    EXPECT_EQ(scales[kAxisX].ticks, 7);
    EXPECT_EQ(axes[kAxisY1].on, 1);
    EXPECT_EQ(axes[kAxisY2].on, 1);
    EXPECT_DOUBLE_EQ(scales[kAxisY2].scaleMax, 10);

    // A chart that puts every series on Y2 leaves Y1 off; series without values take no part.
    series.push_back(DATASERIES {});
    // The arrays still hold the first call's results, so Y1 has to be switched off, not just left
    // alone. The empty series has xFirst 0 and would pull the category minimum from 1 down to 0 if
    // it counted.
    LC_MakeScales(true, axes, scales, series);
    EXPECT_EQ(axes[kAxisY1].on, 0);
    EXPECT_EQ(axes[kAxisY2].on, 1);
    EXPECT_DOUBLE_EQ(scales[kAxisX].scaleMin, 1);
}

TEST(LineScale, HiDegreeAndExtremeRangesEnd)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // The sign is ignored and an exact power stays as it is: -350 gives 100 and 10 gives 10. Zero,
    // infinity and NaN all give 1.
    const std::pair<double, double> degrees[] = { { 22, 10 }, { 10, 10 }, { 9.99, 1 }, { 0.05, 0.01 },
        { -350, 100 }, { 0, 1 }, { kInf, 1 }, { std::nan(""), 1 }, { 1e300, 1e300 } };
    for (auto [value, want] : degrees)
        EXPECT_NEAR(HiDegree(value), want, want * 1e-12) << value;

    // Near 1e300 adjacent doubles lie so far apart that adding a small step changes nothing, and a
    // loop counting ticks that way would not end. Equal ends must still be widened into a scale
    // with some length.
    const std::pair<double, double> ranges[]
        = { { 1e300, 1e300 }, { -1e300, 1e300 }, { 1e-300, 2e-300 }, { 5, 5 } };
    for (auto [low, high] : ranges) {
        SCOPED_TRACE(testing::Message() << low << " to " << high);
        ONAXSTRUCT axes[3] {};
        SCALESTRUCT scales[3];
        const std::vector<DATASERIES> series { ValueSeries(low, high) };
        LC_MakeScales(false, axes, scales, series);
        const SCALESTRUCT& y = scales[kAxisY1];
        EXPECT_TRUE(std::isfinite(y.scaleMin) && std::isfinite(y.scaleMax));
        EXPECT_LT(y.scaleMin, y.scaleMax);
        EXPECT_LE(y.scaleMin, low);
        EXPECT_GE(y.scaleMax, high);
        EXPECT_GE(y.ticks, 2);
        EXPECT_LE(y.ticks, 14);
    }
}

} // namespace
} // namespace jvchart
