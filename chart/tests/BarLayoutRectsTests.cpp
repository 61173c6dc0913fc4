// The rectangles of a two-dimensional bar chart's layout.
#include "bar/BarLayoutRects.h"

#include <gtest/gtest.h>

#include <pravane/gdi/Rects.h>

#include <ostream>

static std::ostream& operator<<(std::ostream& out, const RECT& rc)
{
    return out << '(' << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << ')';
}

static bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace jvchart {
namespace {

struct CellCase {
    int count, index;
    RECT want;
};

// In (0, 0, 1000, 1000) the grid's area is (30, 156, 970, 849): 941 by 694 units.
TEST(BarLayoutRects, SubChartCellsFillRowsAndCentreTheLastRow)
{
    constexpr CellCase kCases[] = {
        { 1, 1, { 31, 157, 969, 848 } },
        { 0, 1, { 31, 157, 969, 848 } }, // no series: no division by the count
        // Three: two rows of two and one cell, the single cell centred.
        { 3, 1, { 31, 157, 498, 501 } },
        { 3, 2, { 501, 157, 968, 501 } },
        { 3, 3, { 266, 504, 733, 848 } },
        // Five: rows of three and two, the two shifted right by half the gap between them.
        { 5, 1, { 31, 157, 341, 501 } },
        { 5, 3, { 657, 157, 967, 501 } },
        { 5, 4, { 188, 504, 498, 848 } },
        { 5, 5, { 501, 504, 811, 848 } },
        // Four: a full square.
        { 4, 4, { 501, 504, 968, 848 } },
    };
    for (const auto& t : kCases) {
        SCOPED_TRACE(testing::Message() << "cell " << t.index << " of " << t.count);
        EXPECT_EQ(GetSeriaPos({ 0, 0, 1000, 1000 }, t.count, t.index), t.want);
    }
}

TEST(BarLayoutRects, ChartRectLeavesRoomForAMultipleChartsTitle)
{
    EXPECT_EQ(CalcSeriaRealRect({ 0, 0, 999, 999 }, false), (RECT { 50, 5, 949, 964 }));
    EXPECT_EQ(CalcSeriaRealRect({ 0, 0, 999, 999 }, true), (RECT { 50, 145, 949, 964 }));
}

TEST(BarLayoutRects, ScaleRectMakesRoomForLabelsAndDepth)
{
    BarScaleRoom room;
    room.categoryWidth = 100;
    room.valueLabelWidth = 40;
    room.labelLineHeight = 12;
    room.dx = 10;
    room.dy = -20;
    // sin 21° of the category width: 36 on the right, 35 (truncated toward zero) on the left.
    EXPECT_EQ(B_CalcStatRect({ 0, 0, 1000, 500 }, room, BarDirection::Vertical), (RECT { 75, 32, 924, 468 }));

    // Horizontal bars grow the rectangle evenly, bottom first, until every category has a unit.
    room.categoryWidth = 20;
    room.categories = 10;
    room.labelLineHeight = 10;
    const RECT rc = B_CalcStatRect({ 0, 0, 500, 100 }, room, BarDirection::Horizontal);
    EXPECT_EQ(gdi::Height(rc), 201);
    EXPECT_EQ(rc.bottom - 78, 21 - rc.top);
    room.smallLabels = true;
    const RECT small = B_CalcStatRect({ 0, 0, 500, 100 }, room, BarDirection::Horizontal);
    EXPECT_EQ(small.top, rc.top + 10);
    EXPECT_EQ(small.bottom, rc.bottom - 10);
}

struct BandCase {
    BarDirection direction;
    int flags;
    double min, max;
    int wantFirst, wantSecond;
};

TEST(BarLayoutRects, BandLiesWhereTheSignsPutIt)
{
    constexpr auto V = BarDirection::Vertical;
    constexpr auto H = BarDirection::Horizontal;
    constexpr BandCase kCases[] = {
        { V, kBarBothSigns, -1, 3, 141, 152 }, // three quarters of the plot above the band
        { V, kBarNoPositive, -3, 0, 0, 11 }, // at the top
        { V, kBarAllPositive, 0, 3, 191, 200 }, // at the bottom
        { H, kBarBothSigns, -1, 3, 92, 37 }, // 55 units wide: 110 % of the widest label
        { H, kBarNoPositive, -3, 0, 200, 145 },
        { H, kBarAllPositive, 0, 3, 55, 0 },
    };
    for (const auto& t : kCases) {
        SCOPED_TRACE(testing::Message() << "flags " << t.flags);
        const RECT plot = t.direction == V ? RECT { 0, 0, 100, 200 } : RECT { 0, 0, 200, 100 };
        const BarBand band = B_CalcSurfUpDown(plot, t.flags, 10, 50, t.min, t.max, t.direction);
        EXPECT_EQ(band.first, t.wantFirst);
        EXPECT_EQ(band.second, t.wantSecond);
    }
}

TEST(BarLayoutRects, FrontRectIsTheBandMovedAgainstTheDepth)
{
    const RECT plot { 10, 20, 110, 220 };
    EXPECT_EQ(
        CalcSurfFrontRect(plot, { 150, 161 }, 5, -7, BarDirection::Vertical), (RECT { 5, 157, 104, 167 }));
    EXPECT_EQ(
        CalcSurfFrontRect(plot, { 60, 40 }, 5, -7, BarDirection::Horizontal), (RECT { 34, 27, 55, 226 }));
}

TEST(BarLayoutRects, DepthOffsetRunsAgainstTheShift)
{
    const RECT rc { 0, 0, 500, 300 };
    EXPECT_EQ(BarDepthOffset(rc, -50, 50).x, 50);
    EXPECT_EQ(BarDepthOffset(rc, -50, 50).y, -30);
    EXPECT_EQ(BarDepthOffset(rc, 0, 0).x, 0);
    EXPECT_EQ(BarDepthOffset(rc, 50, -25).x, -50);
    EXPECT_EQ(BarDepthOffset(rc, 50, -25).y, 15);
}

struct StrideCase {
    int extent, cell, count, want;
};

TEST(BarLayoutRects, LabelStrideLeavesRoomBetweenLabels)
{
    constexpr StrideCase kCases[] = {
        { 10, 11, 50, 1 }, // fits its own cell
        { 11, 11, 50, 2 }, // would touch its neighbour
        { 30, 11, 50, 3 },
        { 30, 11, 2, 2 }, // never past the last category
        { 30, 0, 50, 50 }, // cells without extent: the first label alone
        { 30, 5, 1, 1 },
    };
    for (const auto& t : kCases) {
        SCOPED_TRACE(testing::Message() << t.extent << " in " << t.cell);
        EXPECT_EQ(LabelStride(t.extent, t.cell, t.count), t.want);
    }
}

} // namespace
} // namespace jvchart
