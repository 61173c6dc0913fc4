// The projection of a three-dimensional bar chart.
#include "bar/BarProjection.h"

#include <gtest/gtest.h>

namespace jvchart {
namespace {

struct ViewCase {
    int shiftX, shiftY;
    float wantFx, wantFy;
    int wantDx, wantDy;
};

TEST(BarProjection, ShiftsTurnAndTiltTheBox)
{
    constexpr float c60 = 0.8660254f;
    constexpr ViewCase kCases[] = {
        { 50, 50, 0, 0.3660254f, 0, 220 }, // from the front, tilted by 30 degrees' worth
        { 0, 100, -1, c60, -999, 520 }, // fully turned: the rounding truncates toward zero
        { 100, 100, 1, c60, 1000, 520 }, // the largest tilt: 650 per mille of the height
        { 30, 0, -0.5877853f, 0, -587, 0 }, // no tilt at all
    };
    for (const auto& t : kCases) {
        SCOPED_TRACE(testing::Message() << t.shiftX << ", " << t.shiftY);
        const BarView view = B3_CalcAngelsAndShifts({ 0, 0, 1000, 800 }, t.shiftX, t.shiftY);
        EXPECT_NEAR(view.fx, t.wantFx, 1e-6);
        EXPECT_NEAR(view.fy, t.wantFy, 1e-6);
        EXPECT_EQ(view.dx, t.wantDx);
        EXPECT_EQ(view.dy, t.wantDy);
        EXPECT_NEAR(view.q, t.wantFy / c60, 1e-6);
    }
}

TEST(BarProjection, AxesOfABoxSeenFromTheFront)
{
    const BarProjection projection = BarProjection::ForBox({ 0, 0, 1000, 800 }, 50, 100, 96, 96);
    const BarAxes& a = projection.Axes();
    EXPECT_EQ(a.ox, 0);
    EXPECT_EQ(a.oy, 800);
    EXPECT_EQ(a.xx, 1000);
    EXPECT_EQ(a.xy, 0);
    EXPECT_EQ(a.zx, 0);
    EXPECT_EQ(a.zy, -467); // 520 shortened to 0.9
    EXPECT_EQ(a.yx, 0);
    EXPECT_EQ(a.yy, -255);
}

TEST(BarProjection, HeightsGrowTowardTheNearestCorner)
{
    const BarProjection projection = BarProjection::ForBox({ 0, 0, 1000, 800 }, 50, 100, 96, 96);
    // At the front the full scale is drawn 1.55 times as tall (3720 units of 2400).
    const POINT nearTop = projection.B3_MakePhisImm(0, 0, 2400);
    EXPECT_EQ(nearTop.x, 0);
    EXPECT_EQ(nearTop.y, 800 - 395);
    // At the back corner it keeps its height.
    const POINT farTop = projection.B3_MakePhisImm(2400, 2400, 2400);
    EXPECT_EQ(farTop.x, 1000);
    EXPECT_EQ(farTop.y, 333 - 255);
}

TEST(BarProjection, AFlatViewHasNoHeightPerspective)
{
    const BarProjection projection = BarProjection::ForBox({ 0, 0, 1000, 800 }, 30, 0, 96, 96);
    EXPECT_EQ(projection.View().q, 0);
    // The floor collapses into a line, so every point has depth fraction 0 and one scale.
    const POINT nearTop = projection.B3_MakePhisImm(0, 0, 2400);
    const POINT farTop = projection.B3_MakePhisImm(2400, 2400, 2400);
    const POINT nearFloor = projection.B3_MakePhisImm(0, 0, 0);
    const POINT farFloor = projection.B3_MakePhisImm(2400, 2400, 0);
    EXPECT_EQ(nearFloor.y, farFloor.y);
    EXPECT_EQ(nearFloor.y - nearTop.y, farFloor.y - farTop.y);
}

} // namespace
} // namespace jvchart
