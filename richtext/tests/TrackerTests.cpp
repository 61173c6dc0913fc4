// The box tracker: handle sizes and masks, the style a box's mask gives, hit tests, and the
// modal drag with its minimum size, Escape restore and held messages.
#include "DragWindowTest.h"
#include "TestHost.h"

#include <jvword32/DBoxTracker.h>

#include <testkit/Input.h>
#include <testkit/Pump.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <pravane/gdi/Rects.h>

namespace {

constexpr UINT kAllHandles = 0x1FE | DBoxTracker::kResizeInside << 16 | DBoxTracker::kSolidLine << 16;

using DragWindow = DragWindowTest;

} // namespace

TEST(Tracker, HandlesShownDependOnTheRectanglesSize)
{
    struct Case {
        RECT rect;
        UINT mask;
    };
    const Case cases[] = {
        { { 0, 0, 16, 40 }, 0xAF }, // corners and the side middles, not top and bottom (16 - 12 < 5)
        { { 0, 0, 17, 17 }, 0xFF },
        { { 0, 0, 40, 16 }, 0x5F },
    };
    for (const Case& c : cases) {
        DBoxTracker tracker(&c.rect, kAllHandles, nullptr);
        EXPECT_EQ(tracker.GetHandleMask(), c.mask);
    }
    RECT flat { 0, 0, 40, 6 };
    DBoxTracker tracker(&flat, kAllHandles, nullptr);
    EXPECT_EQ(tracker.GetHandleSize(), 3);
}

TEST(Tracker, ABoxsMaskGivesStyleAndHandles)
{
    testhost::Box box;
    RECT rect { 10, 10, 60, 60 };
    box.SetTrackMask(0x1FE);
    ASSERT_EQ(box.Select(nullptr, rect), 1);
    EXPECT_EQ(box.GetTracker()->GetStyle(), 9u);
    EXPECT_EQ(box.GetTracker()->GetAllowedHandles(), 0xFFu);
    box.DeSelect();
    box.SetTrackMask(1);
    ASSERT_EQ(box.Select(nullptr, rect), 1);
    EXPECT_EQ(box.GetTracker()->GetStyle(), 4u);
    EXPECT_EQ(box.GetTracker()->GetAllowedHandles(), 0u);
    box.DeSelect();
    box.SetTrackMask(0);
    EXPECT_EQ(box.Select(nullptr, rect), 0);
    EXPECT_EQ(box.GetTracker(), nullptr);
}

TEST(Tracker, HitTestsFindHandlesInsideAndOutside)
{
    RECT rect { 20, 20, 120, 80 };
    DBoxTracker tracker(&rect, kAllHandles, nullptr);
    EXPECT_EQ(tracker.HitTest({ 21, 21 }), 0);
    EXPECT_EQ(tracker.HitTest({ 118, 78 }), 2);
    EXPECT_EQ(tracker.HitTest({ 70, 50 }), DBoxTracker::kHitMiddle);
    EXPECT_EQ(tracker.HitTest({ 5, 5 }), DBoxTracker::kHitNothing);
    RECT inverted { 120, 80, 20, 20 };
    DBoxTracker turned(&inverted, kAllHandles, nullptr);
    EXPECT_EQ(turned.NormalizeHit(0), 2);
}

TEST_F(DragWindow, DraggingAHandlePastItsCornerStopsAtTheMinimumSize)
{
    RECT rect { 50, 50, 150, 120 };
    DBoxTracker tracker(&rect, kAllHandles, nullptr);
    testkit::MouseMove(Screen(20, 20));
    testkit::MouseUp(testkit::MouseButton::Left, Screen(20, 20));
    EXPECT_EQ(tracker.Track(m_window, { 149, 119 }, 0, nullptr), 1);
    const RECT& r = tracker.GetRect();
    EXPECT_EQ(gdi::Width(r), 8);
    EXPECT_EQ(gdi::Height(r), 8);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DragWindow, EscapeRestoresTheRectangle)
{
    RECT rect { 50, 50, 150, 120 };
    DBoxTracker tracker(&rect, kAllHandles, nullptr);
    testkit::MouseMove(Screen(200, 180));
    testkit::KeyDown(VK_ESCAPE);
    EXPECT_EQ(tracker.Track(m_window, { 149, 119 }, 0, nullptr), 0);
    EXPECT_TRUE(tracker.GetRect().right == 150 && tracker.GetRect().bottom == 120);
    testkit::KeyUp(VK_ESCAPE);
    testkit::PumpMessages();
}

// A message for someone else waits until the drag ends instead of running under it.
TEST_F(DragWindow, OtherMessagesWaitForTheEndOfTheDrag)
{
    RECT rect { 50, 50, 150, 120 };
    DBoxTracker tracker(&rect, kAllHandles, nullptr);
    constexpr UINT kHostMessage = WM_USER + 7;
    PostMessageA(m_window, kHostMessage, 1, 2);
    testkit::MouseMove(Screen(200, 150));
    testkit::MouseUp(testkit::MouseButton::Left, Screen(200, 150));
    EXPECT_EQ(tracker.Track(m_window, { 149, 119 }, 0, nullptr), 1);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, m_window, kHostMessage, kHostMessage, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_EQ(tracker.GetRect().right, 201); // handle 2 followed the mouse
}

TEST_F(DragWindow, APressInTheMiddleDoesNotStartADragThroughTheBox)
{
    testhost::Box box;
    RECT rect { 50, 50, 150, 120 };
    box.Select(nullptr, rect);
    EXPECT_EQ(box.Track(m_window, { 100, 85 }), 0);
}
