// A flow's rectangles in its view: the wrap rectangle from the margins, margins that cross, the
// layout made stale by a new width; and the size of the laid-out content, stored or measured.
#include "RectText.h"
#include "TestHost.h"

#include <jvword32/DUpdateWord.h>

#include <gtest/gtest.h>

#include <string>

using testhost::Flow;

namespace {

void LayOut(Flow& flow, testhost::View& view)
{
    DPaint paint;
    paint.dc = view.GetDC();
    paint.metricsMode = WP_METRICS_LAZY;
    flow.GetWrapRect(&paint.wrapRect);
    paint.flow = &flow;
    flow.GetUpdate()->Wrap(ACTION_FULL_LAYOUT, &paint, nullptr, 1, 0);
}

} // namespace

TEST(FlowGeometry, TheWrapRectangleIsTheRectangleLessTheMargins)
{
    struct Case {
        RECT rect;
        RECT margins; // left, top, right, bottom
        int scrolls;
        RECT wrap;
    };
    const Case cases[] = {
        { { 0, 0, 500, 400 }, { 10, 20, 30, 40 }, 0, { 10, 20, 470, 360 } },
        { { 0, 0, 500, 400 }, { 10, 20, 30, 40 }, 1, { 10, 20, 470, 65495 } },
        { { 500, 400, 0, 0 }, { 10, 20, 30, 40 }, 0, { 490, 380, 30, 40 } },
        // Crossing margins meet in the middle of the rectangle, wherever it stands.
        { { 0, 0, 30, 400 }, { 20, 0, 20, 0 }, 0, { 15, 0, 15, 400 } },
        { { 100, 0, 130, 400 }, { 20, 0, 20, 0 }, 0, { 115, 0, 115, 400 } },
        { { 100, 300, 130, 340 }, { 0, 30, 0, 30 }, 0, { 100, 320, 130, 320 } },
    };
    for (const Case& c : cases) {
        Flow flow;
        flow.margins = c.margins;
        testhost::View view;
        view.AttachWord(&flow, c.scrolls, nullptr);
        RECT rect = c.rect;
        flow.Resize(&rect, 0);
        RECT wrap;
        flow.GetWrapRect(&wrap);
        EXPECT_EQ(RectText(wrap), RectText(c.wrap)) << RectText(c.rect);
        RECT stored;
        flow.GetRect(&stored);
        EXPECT_EQ(RectText(stored), RectText(c.rect));
        flow.GetBorderRect(&stored);
        EXPECT_EQ(RectText(stored), RectText(c.rect));
    }
}

TEST(FlowGeometry, OnlyTheMainFlowHasMarginsAndAFlowWithoutAViewHasNoPlace)
{
    Flow main;
    Flow cell;
    cell.margins = main.margins = RECT { 5, 5, 5, 5 };
    RECT rect { 0, 0, 100, 100 };
    cell.Resize(&rect, 0);
    RECT wrap { 1, 1, 1, 1 };
    cell.GetWrapRect(&wrap);
    EXPECT_EQ(RectText(wrap), RectText(RECT {}));

    testhost::View view;
    view.AttachWord(&main, 1, nullptr);
    view.AttachWord(&cell, 0, nullptr);
    cell.Resize(&rect, 0);
    cell.GetWrapRect(&wrap);
    EXPECT_EQ(RectText(wrap), RectText(rect));
}

TEST(FlowGeometry, ANewWidthMakesTheLinesStale)
{
    Flow flow;
    testhost::View view;
    view.AttachWord(&flow, 0, nullptr);
    flow.AddParagraph("text");
    RECT rect { 0, 0, 200, 100 };
    flow.Resize(&rect, 0);
    LayOut(flow, view);
    ASSERT_TRUE(flow.GetUpdate()->IsWrapValid());
    rect.bottom = 300;
    flow.Resize(&rect, 0);
    EXPECT_TRUE(flow.GetUpdate()->IsWrapValid());
    rect.right = 150;
    flow.Resize(&rect, 0);
    EXPECT_FALSE(flow.GetUpdate()->IsWrapValid());
}

TEST(FlowGeometry, ContentSizeIsMeasuredOnceAndThenKept)
{
    Flow flow;
    testhost::View view;
    view.AttachWord(&flow, 0, nullptr);
    testhost::Mark* first = flow.AddParagraph();
    first->Format().leftIndent = 3;
    flow.AddText("aaaa bbbb", testhost::UnitFormat());
    flow.AddParagraph();
    flow.AddBox({ 20, 60 }, 33); // a right float reaching below the text
    flow.AddText("cc", testhost::UnitFormat());
    RECT rect { 0, 0, 40, 100 };
    flow.Resize(&rect, 0);
    LayOut(flow, view);

    // Without a size to fill the measure still happens, and is kept.
    int extra = -1;
    flow.GetContentSize(nullptr, &extra, 0);
    EXPECT_EQ(extra, 20); // the second paragraph's float margin
    SIZE size {};
    flow.GetContentSize(&size, nullptr, 0);
    // "aaaa bbbb" indented by 3 is 12 wide, the float 20. Two lines of 10, and the float's 60
    // less the 10 of its own line still to go.
    EXPECT_EQ(size.cx, 20);
    EXPECT_EQ(size.cy, 20 + 50);

    // A stored size is answered as it is.
    flow.SetContentSize(SIZE { 7, 9 }, 4, 0);
    flow.GetContentSize(&size, &extra, 0);
    EXPECT_EQ(size.cx, 7);
    EXPECT_EQ(size.cy, 9);
    EXPECT_EQ(extra, 4);
}

TEST(FlowGeometry, FullContentWidthJoinsTheLinesOfARow)
{
    Flow flow;
    testhost::View view;
    view.AttachWord(&flow, 0, nullptr);
    flow.AddParagraph();
    flow.AddText("aaaa bbbb", testhost::UnitFormat());
    flow.Append(new testhost::LineBreak(&flow));
    flow.AddText("cc", testhost::UnitFormat());
    RECT rect { 0, 0, 5, 100 };
    flow.Resize(&rect, 0);
    LayOut(flow, view);
    SIZE wrapped {};
    flow.GetContentSize(&wrapped, nullptr, 0);
    SIZE full {};
    flow.GetContentSize(&full, nullptr, 1);
    EXPECT_EQ(wrapped.cx, 5); // "aaaa "
    EXPECT_EQ(full.cx, 9); // "aaaa bbbb" up to the line break
    EXPECT_EQ(full.cy, wrapped.cy);
}

TEST(FlowGeometry, SuppressedEventsTakeOnlyAClearedMask)
{
    Flow flow;
    testhost::View view;
    view.AttachWord(&flow, 0, nullptr);
    flow.SetEventMask(0x10000000);
    flow.SetEventMask(1);
    EXPECT_EQ(flow.GetEventMask(), 0x10000000);
    flow.SetEventMask(0);
    flow.SetEventMask(0x40);
    EXPECT_EQ(flow.GetEventMask(), 0x40);
    // Placing the flow quietly suppresses events only while it does so.
    RECT rect { 0, 0, 100, 100 };
    flow.Resize(&rect, 0);
    EXPECT_EQ(flow.GetEventMask(), 0x40);
}
