/*
 * Drives real ruler windows through the exported VX_ functions and window messages, then checks
 * the stored record, the messages the host received and the pixels on the faces. The fixture makes
 * a visible host for each test, and Create puts a ruler into it and remembers it in ruler_.
 * HostProc collects notifications in g_hostMessages, which SetUp empties. TearDown destroys the
 * last ruler, so a test that creates several must destroy the earlier ones itself and clear
 * ruler_.
 */
#include "RulerRecord.h"

#include <rulebar32/rulebar32.h>
#include <testkit/Pump.h>

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace rulebar {
namespace {

std::vector<UINT> g_hostMessages;

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Records just the rulers' own messages, so ordinary window traffic does not disturb the
    // comparison of the exact sequence.
    if (message >= WM_RULER_DBLCLK && message <= WM_RULER_ZEROMOVED)
        g_hostMessages.push_back(message);
    return DefWindowProcA(window, message, wParam, lParam);
}

class RulerWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA hostClass {};
        hostClass.lpfnWndProc = HostProc;
        hostClass.lpszClassName = "RulerTestHost";
        hostClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        // Runs again for every test. Once the class exists the call fails, which does no harm as
        // the earlier registration still serves, so the result is not checked.
        RegisterClassA(&hostClass);
        // The host stands away from the screen's origin, so mixing up client and screen
        // coordinates shows in the results.
        host_ = CreateWindowExA(0, "RulerTestHost", "host", WS_POPUP | WS_VISIBLE, 50, 60, 420, 320, nullptr,
            nullptr, nullptr, nullptr);
        ASSERT_TRUE(host_);
        g_hostMessages.clear();
    }
    void TearDown() override
    {
        if (ruler_)
            VX_DestroyRuler(ruler_);
        DestroyWindow(host_);
    }

    // `zero` is a screen point, usually made with HostPoint. The call overwrites ruler_ without
    // destroying what it held.
    HWND Create(LONG xScale, LONG yScale, POINT zero, int bevel = 2, BYTE hSide = VX_RULER_TOP,
        BYTE vSide = VX_RULER_LEFT, int upright = 0)
    {
        RECT area { 0, 0, 400, 300 };
        ruler_ = VX_CreateRuler(
            host_, &area, 24, bevel, xScale, yScale, &zero, hSide, vSide, 0, upright, "Arial", 7);
        testkit::PumpMessages();
        return ruler_;
    }
    // Returns a copy taken under the lock. It does not follow later changes, so tests call this
    // again after each one. A ruler must exist, since the pointer is used unchecked.
    VX_RULER Record()
    {
        LockedRecord record { ruler_ };
        return *record;
    }
    POINT HostPoint(int x, int y)
    {
        POINT point { x, y };
        ClientToScreen(host_, &point);
        return point;
    }

    HWND host_ = nullptr;
    HWND ruler_ = nullptr;
};

// Reads the window row by row, so two captures of a face of unchanged size can be compared index
// by index.
std::vector<COLORREF> FacePixels(HWND face)
{
    RECT client {};
    GetClientRect(face, &client);
    HDC dc = GetDC(face);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    }
    ReleaseDC(face, dc);
    return pixels;
}

int DifferingPixels(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b)
{
    int count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        count += a[i] != b[i];
    // Pixels that one capture has and the other lacks count as differing, so an empty capture
    // never equals a filled one.
    return count + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

TEST_F(RulerWindowTest, CreationRefusesBadScalesAndKeepsTheRecord)
{
    RECT area { 0, 0, 400, 300 };
    POINT zero { 0, 0 };
    for (LONG scale : { 0L, -1L })
        EXPECT_FALSE(VX_CreateRuler(host_, &area, 24, 2, scale, 100, &zero, 3, 1, 0, 0, "Arial", 7)) << scale;
    ASSERT_TRUE(Create(100, 100, HostPoint(30, 30)));
    VX_RULER record = Record();
    EXPECT_EQ(record.hwndCorner, ruler_);
    // A face is a child of its side ruler, and that ruler is a child of the host, hence two steps
    // up.
    EXPECT_EQ(GetParent(GetParent(record.hwndHorizontal)), host_);
    EXPECT_EQ(GetDlgCtrlID(ruler_), 7);
    EXPECT_GT(record.font.lfHeight, 0);
    // Integer division truncates: a height of 15 gives a width of 4.
    EXPECT_EQ(record.font.lfWidth, record.font.lfHeight * 5 / 16);
    RECT moved { 0, 0, 200, 200 };
    EXPECT_EQ(VX_MoveRuler(ruler_, &moved, TRUE), 1);
}

// No clock is read; the test relies on the paint coming back at all. At scale 1 even a step of
// 16000 units is 16 pixels, so walking from a zero at INT_MAX to the visible span would take some
// 134 million ticks.
TEST_F(RulerWindowTest, HostileValuesPaintInBoundedTime)
{
    struct Case {
        LONG xScale, yScale;
        POINT zero;
        int bevel;
    };
    const Case cases[] = {
        { INT_MAX, INT_MAX, { 0, 0 }, 2 }, { 1, 1, { INT_MAX, INT_MAX }, 2 },
        { 1, 1, { -INT_MAX, -INT_MAX }, 2 }, { 200000, 200000, { INT_MIN, INT_MAX }, 2 },
        { 100, 100, { 0, 0 }, 40 }, // bevel above the thickness: no room for labels
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Create(c.xScale, c.yScale, c.zero, c.bevel)) << c.xScale;
        // Makes the ruler repaint with the extreme values while the test still holds it.
        VX_UpdateRuler(ruler_, 0, TRUE);
        if (c.bevel > 24) {
            EXPECT_LE(Record().font.lfHeight, 0);
        }
        VX_DestroyRuler(ruler_);
        // Without this, TearDown would destroy the same ruler a second time.
        ruler_ = nullptr;
    }
}

TEST_F(RulerWindowTest, ScalingAndZeroChangeOnlyTheirAxes)
{
    ASSERT_TRUE(Create(100, 100, { 10, 20 }));
    // Values of zero or below leave their axis alone. The call returns 0 when neither axis changes
    // and 1 when at least one does, as the pair 500 and -1 shows.
    EXPECT_EQ(VX_RulerScaling(ruler_, 0, 0), 0);
    EXPECT_EQ(Record().xScale, 100);
    EXPECT_EQ(VX_RulerScaling(ruler_, 500, -1), 1);
    EXPECT_EQ(Record().xScale, 500);
    EXPECT_EQ(Record().yScale, 100);

    struct Case {
        BYTE side;
        POINT after;
    };
    // Sides 1 and 2 are vertical and take only y, 3 and 4 are horizontal and take only x. Zero and
    // the unknown side 9 move both.
    const Case cases[] = { { 1, { 10, 99 } }, { 2, { 10, 99 } }, { 3, { 88, 20 } }, { 4, { 88, 20 } },
        { 0, { 88, 99 } }, { 9, { 88, 99 } } };
    for (const Case& c : cases) {
        POINT start { 10, 20 };
        VX_SetRulerZero(ruler_, &start, 0);
        POINT point { 88, 99 };
        VX_SetRulerZero(ruler_, &point, c.side);
        POINT zero {};
        ASSERT_EQ(VX_GetRulerZero(ruler_, &zero), 1);
        EXPECT_EQ(zero.x, c.after.x) << int(c.side);
        EXPECT_EQ(zero.y, c.after.y) << int(c.side);
        VX_SetRulerZero(ruler_, &start, 0);
        // The distance from (10, 20) to (88, 99), so shifting has to end at the same points as
        // setting did.
        SIZE delta { 78, 79 };
        VX_ShiftRulerZero(ruler_, &delta, c.side);
        VX_GetRulerZero(ruler_, &zero);
        EXPECT_EQ(zero.x, c.after.x) << int(c.side);
        EXPECT_EQ(zero.y, c.after.y) << int(c.side);
    }
    // A shift past the coordinate range stops at its end.
    POINT edge { INT_MAX - 1, INT_MIN + 1 };
    VX_SetRulerZero(ruler_, &edge, 0);
    SIZE far { 10, -10 };
    VX_ShiftRulerZero(ruler_, &far, 0);
    POINT zero {};
    VX_GetRulerZero(ruler_, &zero);
    EXPECT_EQ(zero.x, INT_MAX);
    EXPECT_EQ(zero.y, INT_MIN);
}

TEST_F(RulerWindowTest, MouseOnTheRulersTellsTheHost)
{
    ASSERT_TRUE(Create(100, 100, HostPoint(30, 30)));
    VX_RULER record = Record();
    // The first double click goes to a face and the second to a side ruler itself; both must
    // arrive at the host as the same message.
    SendMessageA(record.hwndHorizontal, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(GetParent(record.hwndVertical), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(ruler_, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 3));
    SendMessageA(ruler_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    // The release lies outside the corner, as after a drag, and still sets the zero because button
    // down took the capture. Button down itself tells the host nothing.
    SendMessageA(ruler_, WM_LBUTTONUP, 0, MAKELPARAM(60, 70));
    EXPECT_EQ(g_hostMessages,
        (std::vector<UINT> { WM_RULER_DBLCLK, WM_RULER_DBLCLK, WM_RULER_CORNERRCLICK, WM_RULER_ZEROMOVED }));
    POINT released { 60, 70 };
    ClientToScreen(ruler_, &released);
    EXPECT_EQ(Record().zero.x, released.x);
    EXPECT_EQ(Record().zero.y, released.y);
    EXPECT_EQ(Record().lastMark.x, -10);
    EXPECT_NE(GetCapture(), ruler_);
}

TEST_F(RulerWindowTest, MarksEraseBackToTheSamePixels)
{
    ASSERT_TRUE(Create(100, 100, HostPoint(30, 30)));
    VX_RULER record = Record();
    // The captures must be taken before any mark is shown, as they are the state that erasing has
    // to restore.
    const auto horizontal = FacePixels(record.hwndHorizontal);
    const auto vertical = FacePixels(record.hwndVertical);
    POINT point = HostPoint(150, 140);
    VX_ShowRulerMark(ruler_, &point);
    EXPECT_GT(DifferingPixels(horizontal, FacePixels(record.hwndHorizontal)), 0);
    EXPECT_GT(DifferingPixels(vertical, FacePixels(record.hwndVertical)), 0);
    // Far off both faces, so this call erases the old lines and draws nothing visible in their
    // place.
    POINT away { -5000, -5000 };
    VX_ShowRulerMark(ruler_, &away);
    EXPECT_EQ(DifferingPixels(horizontal, FacePixels(record.hwndHorizontal)), 0);
    EXPECT_EQ(DifferingPixels(vertical, FacePixels(record.hwndVertical)), 0);
}

// Scrolling must leave the same pixels as painting the whole face at the new zero. The mark is
// shown first, so a copy of it carried along by the scroll would count as a difference.
TEST_F(RulerWindowTest, ScrollGivesTheFreshPaintAtTheMovedZero)
{
    struct Case {
        BYTE side;
        SIZE delta;
        int upright;
    };
    // Deltas of both signs uncover opposite ends of a face, and one row also sets the upright
    // argument.
    const Case cases[] = { { VX_RULER_TOP, { 37, 0 }, 0 }, { VX_RULER_TOP, { -53, 0 }, 0 },
        { VX_RULER_LEFT, { 0, 41 }, 0 }, { VX_RULER_LEFT, { 0, -29 }, 1 }, { VX_RULER_RIGHT, { 0, 17 }, 0 } };
    for (const Case& c : cases) {
        ASSERT_TRUE(Create(
            100, 100, HostPoint(60, 60), 2, VX_RULER_TOP, c.side == VX_RULER_RIGHT ? 2 : 1, c.upright));
        POINT mark = HostPoint(120, 130);
        VX_ShowRulerMark(ruler_, &mark);
        VX_RULER record = Record();
        HWND face = (c.side == VX_RULER_LEFT || c.side == VX_RULER_RIGHT) ? record.hwndVertical
                                                                          : record.hwndHorizontal;
        SIZE delta = c.delta;
        VX_ScrollRuler(ruler_, &delta, c.side);
        // Captured before the forced redraw, which would otherwise hide what the scroll left
        // behind.
        const auto scrolled = FacePixels(face);
        RedrawWindow(face, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(DifferingPixels(scrolled, FacePixels(face)), 0)
            << int(c.side) << " " << c.delta.cx << c.delta.cy;
        VX_DestroyRuler(ruler_);
        ruler_ = nullptr;
    }
}

} // namespace
} // namespace rulebar
