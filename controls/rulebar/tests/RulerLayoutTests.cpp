/*
 * Checks how a ruler record becomes the rectangles of the two rulers and their corner, which
 * records are refused, and what font data the record carries. Records come from MakeRulerRecord
 * and go to LayOutRuler or LabelFontHeight together with an explicit RulerDpi. No window is
 * created and the screen is not asked for its resolution, so the expected pixels are the same on
 * every machine.
 */
#include "RulerLayout.h"

#include <pravane/gdi/Rects.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace rulebar {
namespace {

// The area is 200 by 300 and starts at (10, 20), not at the origin, so a layout that forgot the
// offset would fail.
VX_RULER LayoutRecord(BYTE horizontalSide, BYTE verticalSide)
{
    return MakeRulerRecord(
        { 10, 20, 210, 320 }, 16, 2, 100, 100, { 0, 0 }, horizontalSide, verticalSide, 0, 0, "Arial");
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(RulerLayout, SidesPlaceRulersAndCorner)
{
    struct Case {
        BYTE horizontalSide, verticalSide;
        RECT horizontal, vertical, corner;
    };
    const RulerDpi dpi { 96, 96 };
    // With top and left rulers 16 thick, the corner takes 10..26 by 20..36, the horizontal ruler
    // starts at x 26 and the vertical one at y 36. A bottom ruler starts at 320 - 16 = 304
    // instead.
    const Case cases[] = {
        { VX_RULER_TOP, VX_RULER_LEFT, { 26, 20, 210, 36 }, { 10, 36, 26, 320 }, { 10, 20, 26, 36 } },
        { VX_RULER_BOTTOM, VX_RULER_RIGHT, { 10, 304, 194, 320 }, { 194, 20, 210, 304 },
            { 194, 304, 210, 320 } },
        { VX_RULER_TOP, VX_RULER_RIGHT, { 10, 20, 194, 36 }, { 194, 36, 210, 320 }, { 194, 20, 210, 36 } },
        { VX_RULER_BOTTOM, VX_RULER_LEFT, { 26, 304, 210, 320 }, { 10, 20, 26, 304 }, { 10, 304, 26, 320 } },
    };
    for (const Case& c : cases) {
        auto rects = LayOutRuler(LayoutRecord(c.horizontalSide, c.verticalSide), dpi);
        ASSERT_TRUE(rects);
        EXPECT_TRUE(SameRect(rects->horizontal, c.horizontal))
            << int(c.horizontalSide) << int(c.verticalSide);
        EXPECT_TRUE(SameRect(rects->vertical, c.vertical)) << int(c.horizontalSide) << int(c.verticalSide);
        EXPECT_TRUE(SameRect(rects->corner, c.corner)) << int(c.horizontalSide) << int(c.verticalSide);
    }
}

// The thickness of 16 counts horizontal pixels: the vertical ruler keeps it as its width, while
// the horizontal ruler's height becomes 16 * 144 / 96 = 24.
TEST(RulerLayout, HorizontalHeightFollowsTheScreenAspect)
{
    auto rects = LayOutRuler(LayoutRecord(VX_RULER_TOP, VX_RULER_LEFT), RulerDpi { 96, 144 });
    ASSERT_TRUE(rects);
    EXPECT_EQ(gdi::Height(rects->horizontal), 24);
    EXPECT_EQ(gdi::Width(rects->vertical), 16);
}

TEST(RulerLayout, RefusesBadThicknessBevelAndScales)
{
    struct Case {
        int thickness, bevel;
        LONG xScale, yScale;
        bool laidOut;
    };
    // Negative sizes and scales of zero or below give no layout, whereas the largest scales are
    // accepted.
    const Case cases[] = {
        { 16, 2, 100, 100, true }, { -1, 2, 100, 100, false }, { 16, -1, 100, 100, false },
        { 16, 2, 0, 100, false }, { 16, 2, 100, -1, false }, { 16, 2, INT_MAX, INT_MAX, true },
        { 16, 40, 100, 100, true }, // a bevel above the thickness only leaves no room for labels
    };
    for (const Case& c : cases) {
        VX_RULER record = MakeRulerRecord({ 0, 0, 100, 100 }, c.thickness, c.bevel, c.xScale, c.yScale,
            { 0, 0 }, VX_RULER_TOP, VX_RULER_LEFT, 0, 0, "Arial");
        EXPECT_EQ(LayOutRuler(record, RulerDpi { 96, 96 }).has_value(), c.laidOut)
            << c.thickness << " " << c.bevel << " " << c.xScale << " " << c.yScale;
    }
}

TEST(RulerLayout, LabelFontHeightFromTheRoomLeft)
{
    struct Case {
        int thickness, bevel, border;
        int height;
    };
    // The room is thickness less bevel and border, and division truncates toward zero. For the
    // last row that is (16 - 40) * 11 / 16 = -16.5, kept as -16; a height that is not positive
    // stands for no labels.
    const Case cases[] = {
        { 20, 2, 0, 12 }, // 18 * 11 / 16
        { 20, 2, 1, 11 }, // 17 * 11 / 16
        { 16, 40, 0, -16 }, // no room: no labels
    };
    for (const Case& c : cases) {
        VX_RULER record = MakeRulerRecord({ 0, 0, 100, 100 }, c.thickness, c.bevel, 100, 100, { 0, 0 },
            VX_RULER_TOP, VX_RULER_LEFT, c.border, 0, "Arial");
        EXPECT_EQ(LabelFontHeight(record, RulerDpi { 96, 96 }, 1, 1), c.height)
            << c.thickness << " " << c.bevel;
    }
}

// lfFaceName has 32 characters including the terminator, so 31 of the 40 given here survive.
TEST(RulerLayout, RecordKeepsAtMost31FaceNameCharacters)
{
    const std::string longName(40, 'F');
    VX_RULER record = MakeRulerRecord(
        { 0, 0, 1, 1 }, 16, 2, 100, 100, { 5, 6 }, VX_RULER_TOP, VX_RULER_LEFT, 0, 0, longName.c_str());
    EXPECT_EQ(std::string(record.font.lfFaceName), longName.substr(0, 31));
    EXPECT_EQ(record.lastMark.x, -1);
    EXPECT_EQ(record.lastMark.y, -1);
    // The record leaves the height at 0; it becomes positive in the course of creating the ruler
    // windows, as RulerWindowTest expects.
    EXPECT_EQ(record.font.lfHeight, 0);
    // A null name is allowed and leaves the face name empty.
    VX_RULER unnamed = MakeRulerRecord(
        { 0, 0, 1, 1 }, 16, 2, 100, 100, { 5, 6 }, VX_RULER_TOP, VX_RULER_LEFT, 0, 0, nullptr);
    EXPECT_EQ(unnamed.font.lfFaceName[0], '\0');
}

} // namespace
} // namespace rulebar
