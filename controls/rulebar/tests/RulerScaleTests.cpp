/*
 * Checks the arithmetic that places ruler ticks: the unit step between labels, its subdivisions,
 * tick lengths and levels, and where tick numbering starts for the visible span. A scale is in
 * thousandths of a pixel per unit, so 400 units at scale 100 are 40 pixels. Extreme scales and
 * zeros are included because the products leave the 32-bit range.
 */
#include "RulerScale.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace rulebar {
namespace {

TEST(RulerScale, MajorStepIsFirstWhoseLengthExceedsTheLabel)
{
    struct Case {
        long scale;
        int labelWidth;
        long step;
    };
    // A step qualifies when step * scale / 1000 is greater than the label width. At scale 100 and
    // width 36, 200 units give 20 pixels and 400 give 40, so 400 wins.
    const Case cases[] = {
        { 100, 36, 400 }, // 40 pixels; 16 before 10 within each decade
        { 1000, 30, 40 }, // 40 units, not 50
        { 1000, 15, 16 }, // 16 pixels beat 10
        { 1, 36, 16000 }, // nothing long enough: the largest step
        { INT_MAX, 36, 1 }, // one unit is already wider than any label
        { 130000, 3000000, 16000 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MajorStep(c.scale, c.labelWidth), c.step) << c.scale << " " << c.labelWidth;
}

TEST(RulerScale, SubdivisionsKeepMinimumSpacing)
{
    struct Case {
        std::int64_t stepPixels;
        int minSpacing;
        int n;
    };
    // The count doubles while the parts keep the minimum spacing, up to 16. 39 pixels in 4 parts
    // would be 9.75 each, so 2 remain; 160 in 16 parts is exactly 10 and passes.
    const Case cases[]
        = { { 40, 10, 4 }, { 39, 10, 2 }, { 9, 10, 1 }, { 0, 10, 1 }, { 1000000, 10, 16 }, { 160, 10, 16 } };
    for (const Case& c : cases)
        EXPECT_EQ(Subdivisions(c.stepPixels, c.minSpacing), c.n) << c.stepPixels;
}

TEST(RulerScale, TickLengthsShrinkByThreeQuartersTruncated)
{
    // Starts at half the thickness, and each later length comes from the truncated one before it:
    // 10, 7.5 to 7, 5.25 to 5, 3.75 to 3, 2.25 to 2, 1.5 to 1.
    EXPECT_EQ(TickLengths(20), (std::array<int, kTickLevels> { 10, 7, 5, 3, 2, 1 }));
    EXPECT_EQ(TickLengths(1), (std::array<int, kTickLevels> { 0, 0, 0, 0, 0, 0 }));
}

TEST(RulerScale, MinorTickLevelsForEachSubdivision)
{
    // Ticks sit at half subdivisions, so a step has 2n - 1 of them between its majors. For n = 4
    // the middle one, i = 4, has level 1, i = 2 and 6 have level 2, and the odd ones level 3.
    auto levels = [](int n) {
        std::vector<int> out;
        for (int i = 1; i <= 2 * n - 1; ++i)
            out.push_back(MinorTickLevel(i, n));
        return out;
    };
    EXPECT_EQ(levels(1), (std::vector<int> { 1 }));
    EXPECT_EQ(levels(2), (std::vector<int> { 2, 1, 2 }));
    EXPECT_EQ(levels(4), (std::vector<int> { 3, 2, 3, 1, 3, 2, 3 }));
    EXPECT_EQ(levels(8), (std::vector<int> { 4, 3, 4, 2, 4, 3, 4, 1, 4, 3, 4, 2, 4, 3, 4 }));
    EXPECT_EQ(levels(16)[0], 5);
    EXPECT_EQ(levels(16)[1], 4);
    EXPECT_EQ(levels(16)[15], 1);
}

// Zoomed views: 32-bit products of scale and step wrapped and put ticks in the wrong places.
TEST(RulerScale, PositionsOfZoomedViewsDoNotOverflow)
{
    // The product is 3,200,000,000, past the signed 32-bit limit, although the result fits easily.
    EXPECT_EQ(UnitsToPixels(16000, 200000), 3200000);
    EXPECT_EQ(UnitsToPixels(16000, INT_MAX), std::int64_t { 16000 } * INT_MAX / 1000);
    EXPECT_EQ(MinorTickOffset(31, 16, 16000, 200000), std::int64_t { 31 } * 16000 * 200000 / 2000 / 16);
}

TEST(RulerScale, FirstMajorTicksStartNearTheVisibleSpan)
{
    struct Case {
        std::int64_t zero, low, high;
        int halfLabel;
        long step, scale;
        std::int64_t forward, backward;
    };
    // For zero at -1000, 982 * 1000 / 40000 truncates to 24: that tick lies at -1000 + 960 = -40,
    // just before the span. For zero at 1000 the backward count is (1000 - 500 - 18) * 1000 /
    // 40000 = 12, at pixel 520.
    const Case cases[] = {
        { 0, 0, 500, 18, 400, 100, 0, 0 },
        { -1000, 0, 500, 18, 400, 100, 24, 0 }, // (0 + 1000 - 18) * 1000 / 40000
        { 1000, 0, 500, 18, 400, 100, 0, 12 },
        { INT_MAX, 0, 500, 18, 16000, 1, 0, (std::int64_t { INT_MAX } - 518) * 1000 / 16000 },
        { -std::int64_t { INT_MAX }, 0, 500, 18, 16000, 1, (std::int64_t { INT_MAX } - 18) * 1000 / 16000,
            0 },
    };
    for (const Case& c : cases) {
        MajorTickRange range = FirstMajorTicks(c.zero, c.low, c.high, c.halfLabel, c.step, c.scale);
        EXPECT_EQ(range.firstForward, c.forward) << c.zero;
        EXPECT_EQ(range.firstBackward, c.backward) << c.zero;
    }
}

} // namespace
} // namespace rulebar
