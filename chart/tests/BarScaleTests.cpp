// The value scale of a bar chart: rounding to quarter steps and the sign rules before it.
#include "BarScale.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace jvchart
