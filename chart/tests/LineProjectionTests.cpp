// The line chart's view and projection: the view from the settings, corners of the box, and
// points along its edges.
#include "line/LineProjection.h"

#include <gtest/gtest.h>

namespace jvchart {
namespace {

TEST(LineProjection, ViewFromTheShifts)
{
    struct Case {
        int turnShift, tiltShift, depthShift; // the turn is 100 - the stored shfx
        int turn, tilt, depth;
    };
    constexpr Case kCases[] = {
        { 50, 12, 0, 6, -1, 200 }, // flat up to 12
        { 50, 13, 40, 6, 0, 800 }, // 0.52 rounds to 1
        { 0, 100, 100, -3, 3, 2000 },
        { 25, 50, 1, 0, 1, 200 }, // 1.5 rounds down
        { 26, 37, 17, 3, 0, 500 },
        { 100, 0, 50, 15, -1, 1100 },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.turnShift << ", " << c.tiltShift << ", " << c.depthShift);
        const GRAPHSTRUCT view = InitGraphStruct(c.turnShift, c.tiltShift, c.depthShift);
        EXPECT_EQ(view.turn, c.turn);
        EXPECT_EQ(view.tilt, c.tilt);
        EXPECT_EQ(view.depth, c.depth);
        EXPECT_EQ(view.seriesShown, -1);
    }
}

TEST(LineProjection, CornersOfTheBox)
{
    struct Case {
        int turn, tilt;
        POINT3 in;
        POINT want;
    };
    constexpr Case kCases[] = {
        { 6, -1, { 2000, 2000, 700 }, { 2000, -2000 } },
        { 0, -1, { -2000, 500, -200 }, { -2000, -500 } },
        { 0, 0, { -2000, -2000, -200 }, { -1729, 3496 } },
        { 0, 0, { 2000, 2000, 200 }, { 1387, -2703 } },
    };
    for (const Case& c : kCases) {
        POINT out {};
        LC_VirtualToPerspec(c.turn, c.tilt, &c.in, &out, 1);
        EXPECT_EQ(out.x, c.want.x) << c.in.x << ", " << c.in.y << ", " << c.in.z;
        EXPECT_EQ(out.y, c.want.y) << c.in.x << ", " << c.in.y << ", " << c.in.z;
    }
    const GraphBox flat = LC_CountGraphBox(9, -1, 2000);
    EXPECT_EQ(flat.width, 4000);
    EXPECT_EQ(flat.height, 4000);
    // Every turn and tilt keeps the whole box on the picture's side of the eye.
    for (int turn = -3; turn <= 15; turn += 3) {
        for (int tilt = 0; tilt <= 3; ++tilt) {
            const GraphBox box = LC_CountGraphBox(turn, tilt, 2000);
            EXPECT_GT(box.width, 0) << turn << ", " << tilt;
            EXPECT_GT(box.height, 0) << turn << ", " << tilt;
        }
    }
}

TEST(LineProjection, WallsAndEdges)
{
    int a[3], b[3], c[3], d[3];
    LC_GetWallsPoints(9, 1, a, b, c, d);
    EXPECT_EQ(a[2], 5);
    EXPECT_EQ(b[2], 7);
    EXPECT_EQ(c[2], 4);
    EXPECT_EQ(d[2], 6);
    LC_GetWallsPoints(0, -1, a, b, c, d);
    EXPECT_EQ(b[1], 2); // Y1 runs up the left edge of the plot rectangle
    EXPECT_EQ(d[1], 3);

    const POINT from { 10, 10 }, to { 110, 60 };
    POINT point { 61, 40 };
    LC_CorrectMiddlePoint(from, to, point);
    EXPECT_EQ(point.x, 61);
    EXPECT_EQ(point.y, 36); // back on the edge, x leading
    POINT still { 5, 7 };
    LC_CorrectMiddlePoint(from, from, still);
    EXPECT_EQ(still.x, 5);
    EXPECT_EQ(still.y, 7);
    const POINT3 half = LC_MiddlePoint3({ -2000, -2000, -200 }, { 2000, 2000, 200 }, 1, 2);
    EXPECT_EQ(half.x, 0);
    EXPECT_EQ(half.y, 0);
    EXPECT_EQ(half.z, 0);
}

} // namespace
} // namespace jvchart
