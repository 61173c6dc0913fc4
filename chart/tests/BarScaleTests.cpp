// The value scale of a bar chart: rounding to quarter steps and the sign rules before it.
#include "bar/BarScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace jvchart {
namespace {

struct RoundingCase {
    double min, max;
    double wantMin, wantMax, wantStep;
};

TEST(BarScale, RoundsToFourStepsOnTheLargerSide)
{
    constexpr RoundingCase kCases[] = {
        { 0, 37, 0, 40, 10 },
        { -12, 37, -20, 40, 10 },
        { -0.3, 0, -0.32, 0, 0.08 }, // led by the negative side
        { 0, 10, 0, 12, 3 }, // a mark is passed, never met
        { 0, 0, 0, 10, 2.5 },
        { 0, 0.001, 0, 0.0012, 0.0003 }, // a chart of stored zeros
        { -40, 120, -40, 160, 40 }, // a quarter exactly stays a quarter
        { -41, 120, -80, 160, 40 },
        { -5, 5, -6, 6, 1.5 },
        { -2, 99.5, -25, 100, 25 },
        { 0, 123456, 0, 160000, 40000 },
    };
    for (const auto& t : kCases) {
        SCOPED_TRACE(testing::Message() << t.min << " to " << t.max);
        const BarValueScale scale = AdjMinMaxStep(t.min, t.max);
        EXPECT_NEAR(scale.min, t.wantMin, 1e-12);
        EXPECT_NEAR(scale.max, t.wantMax, 1e-12);
        EXPECT_NEAR(scale.step, t.wantStep, 1e-12);
    }
}

struct SignCase {
    double min, max;
    SymmetricRange symmetric;
    PercentChart percent;
    double wantMin, wantMax, wantStep;
    int wantFlags;
};

TEST(BarScale, TakesTheEmptySideToZeroAndMakesRangesSymmetric)
{
    constexpr auto No = SymmetricRange::No;
    constexpr auto Yes = SymmetricRange::Yes;
    constexpr auto Bars = PercentChart::No;
    constexpr auto Percent = PercentChart::Yes;
    constexpr SignCase kCases[] = {
        { 3, 37, No, Bars, 0, 40, 10, kBarAllPositive },
        { -37, -3, No, Bars, -40, 0, 10, kBarNoPositive },
        { -2, 5, No, Bars, -3, 6, 1.5, kBarBothSigns },
        { -2, 5, Yes, Bars, -6, 6, 1.5, kBarBothSigns },
        { 3, 37, Yes, Bars, 0, 40, 10, kBarAllPositive }, // nothing to mirror
        { 0, 180, No, Percent, 0, 200, 50, kBarAllPositive },
        { -50, 100, No, Percent, -120, 120, 30, kBarBothSigns },
        { -30, -10, No, Percent, -32, 32, 8, kBarNoPositive },
    };
    for (const auto& t : kCases) {
        SCOPED_TRACE(testing::Message() << t.min << " to " << t.max);
        const BarValueScale scale = ScaleBarValues(t.min, t.max, t.symmetric, t.percent);
        EXPECT_NEAR(scale.min, t.wantMin, 1e-12);
        EXPECT_NEAR(scale.max, t.wantMax, 1e-12);
        EXPECT_NEAR(scale.step, t.wantStep, 1e-12);
        EXPECT_EQ(scale.signFlags, t.wantFlags);
    }
}

struct LabelCase {
    double value, step, largest;
    const char* want;
};

TEST(BarScale, LabelsShowTheirStepAndStayShort)
{
    constexpr LabelCase kCases[] = {
        { 40, 10, 40, "40" }, // whole steps keep whole labels
        { -20, 10, 40, "-20" },
        { 0.3, 0.3, 1.2, "0.3" }, // a 0..1 scale: 0, 0.3, 0.6, 0.9, 1.2
        { 0.6000000000000001, 0.3, 1.2, "0.6" }, // a sum of steps prints as the step
        { 7.5, 2.5, 10, "7.5" },
        { 5, 2.5, 10, "5" }, // no trailing zeros
        { 0.0009, 0.0003, 0.0012, "0.0009" }, // a chart of stored zeros
        { -1e-17, 0.3, 1.2, "0" }, // drift off zero is no "-0"
        { 1.2e300, 3e299, 1.2e300, "1.2e300" }, // huge values: mantissa and exponent
        { -7.5e299, 2.5e299, 1e300, "-7.5e299" },
        { 8e14, 4e14, 1.6e15, "8e14" },
        { 9e-7, 3e-7, 1.2e-6, "9e-7" }, // steps too fine for decimals
        { 0, 3e299, 1.2e300, "0" },
    };
    for (const auto& t : kCases) {
        SCOPED_TRACE(testing::Message() << t.value << " step " << t.step);
        EXPECT_EQ(ScaleLabelText(t.value, t.step, t.largest), t.want);
    }
}

TEST(BarScale, NeighbouringLabelsDiffer)
{
    for (double top : { 1.0, 0.01, 3.7, 1e-9, 123456789.0, 5e20, 1e300 }) {
        SCOPED_TRACE(top);
        const BarValueScale scale = ScaleBarValues(-top / 3, top, SymmetricRange::No, PercentChart::No);
        const double largest = std::max(-scale.min, scale.max);
        std::string previous;
        for (double v = scale.min; v <= scale.max + scale.step / 2; v += scale.step) {
            const std::string text = ScaleLabelText(v, scale.step, largest);
            EXPECT_NE(text, previous);
            EXPECT_LE(text.size(), 12u) << text;
            previous = text;
        }
    }
}

} // namespace
} // namespace jvchart
