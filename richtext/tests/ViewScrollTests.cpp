// The view's scrolling: the scroll messages and their limits, the scroll bars and their steps,
// the window's pixels moved by a scroll, resizing, coordinates of a mapped DC and the
// show-breaks mode.
#include "TestHost.h"
#include "WindowPixels.h"

#include <testkit/PixelCanvas.h>
#include <testkit/Pump.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using testhost::Flow;

namespace {

int g_paintOffset = 0; // where the window's picture starts: the view's vertical scroll

// Paints rows that differ from each other, as a document scrolled to g_paintOffset would.
LRESULT CALLBACK StripesProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        for (LONG y = ps.rcPaint.top; y < ps.rcPaint.bottom; ++y) {
            const int row = y + g_paintOffset;
            HBRUSH brush = CreateSolidBrush(RGB(row % 256, (row / 256) % 256, 128));
            RECT line { ps.rcPaint.left, y, ps.rcPaint.right, y + 1 };
            FillRect(dc, &line, brush);
            DeleteObject(brush);
        }
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

// A view with neither a window nor a DC of its own.
class BareView : public DProcessor {
public:
    int IsInsertMode() override { return 1; }
    int DoEventAction(DWord*, DPoint*, UNDO_MODE, void**) override { return 1; }
};

constexpr SIZE kContent { 400, 100000 };
constexpr RECT kView { 0, 0, 300, 200 };

class ScrollingView : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA wc {};
        wc.lpfnWndProc = StripesProc;
        wc.lpszClassName = "RichTextScrollTest";
        RegisterClassA(&wc);
        m_window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
            10, 10, 320, 220, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_window);
        m_view.emplace(m_window);
        m_view->AttachWord(&m_flow, 1, nullptr);
        m_view->SetContentSize(&m_flow, kContent, 0, 0);
        m_view->SetScrollRect(kView);
        ASSERT_EQ(m_view->Activate(), 1);
        g_paintOffset = 0;
        testkit::PumpMessages();
    }
    void TearDown() override
    {
        m_view.reset();
        DestroyWindow(m_window);
        testkit::PumpMessages();
    }
    void ScrollTo(int bar, int position)
    {
        bar ? m_view->SetYScroll(position) : m_view->SetXScroll(position);
        SetScrollPos(m_window, bar ? SB_VERT : SB_HORZ, position, FALSE);
    }

    HWND m_window = nullptr;
    Flow m_flow;
    std::optional<testhost::View> m_view;
};

} // namespace

TEST_F(ScrollingView, ScrollMessagesMoveByLinesPagesAndTheThumbWithinTheContent)
{
    // The bars follow the content: 100000 high in a view 200 high, so the last position is 99800;
    // across, 400 wide in 300, the last is 100. A line is 20, a page the view's extent.
    ASSERT_EQ(m_view->GetScrollLine(), 20);
    ASSERT_EQ(m_view->GetYScrollPage(), 200);
    struct Case {
        int bar;
        WORD code;
        int start;
        int expected;
    };
    const Case cases[] = {
        { 1, SB_LINEUP, 5, 0 },
        { 1, SB_LINEUP, 0, 0 },
        { 1, SB_LINEUP, 100, 80 },
        { 1, SB_LINEDOWN, 100, 120 },
        { 1, SB_LINEDOWN, 99790, 99800 }, // not a line past the end
        { 1, SB_LINEDOWN, 99800, 99800 },
        { 1, SB_PAGEUP, 150, 0 },
        { 1, SB_PAGEUP, 500, 300 },
        { 1, SB_PAGEDOWN, 0, 200 },
        { 1, SB_PAGEDOWN, 99700, 99800 },
        { 1, SB_THUMBTRACK, 40, 40 },
        { 0, SB_LINEDOWN, 90, 100 },
        { 0, SB_PAGEDOWN, 0, 100 },
        { 0, SB_LINEUP, 10, 0 },
    };
    for (const Case& c : cases) {
        ScrollTo(c.bar, c.start);
        SendMessageA(m_window, c.bar ? WM_VSCROLL : WM_HSCROLL, c.code, 0);
        const int position = c.bar ? m_view->GetYScroll() : m_view->GetXScroll();
        EXPECT_EQ(position, c.expected) << "bar " << c.bar << " code " << c.code << " from " << c.start;
        EXPECT_EQ(GetScrollPos(m_window, c.bar ? SB_VERT : SB_HORZ), c.expected);
    }
}

TEST_F(ScrollingView, TheThumbReachesPositionsBeyondSixteenBits)
{
    // The thumb was dragged to 70000; the message's 16 bits say 4464.
    SetScrollPos(m_window, SB_VERT, 70000, FALSE);
    SendMessageA(m_window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 70000 & 0xFFFF), 0);
    EXPECT_EQ(m_view->GetYScroll(), 70000);
}

TEST_F(ScrollingView, ScrollBarsShowTheContentAndStayWhileFixed)
{
    SCROLLINFO info { sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0 };
    GetScrollInfo(m_window, SB_VERT, &info);
    EXPECT_EQ(info.nMax, kContent.cy);
    EXPECT_EQ(info.nPage, 200u);

    m_view->ResetScrollBar(0, 1);
    GetScrollInfo(m_window, SB_VERT, &info);
    EXPECT_EQ(info.nMax, 0);

    // An empty content in an empty view still gets a range of one.
    m_view->SetContentSize(&m_flow, SIZE {}, 0, 0);
    m_view->SetScrollRect(RECT {});
    GetScrollInfo(m_window, SB_VERT, &info);
    EXPECT_EQ(info.nMax, 1);
    EXPECT_EQ(m_view->GetYScrollPage(), 50);

    DProcessor::m_bScrollBarFixed = 1;
    m_view->SetContentSize(&m_flow, kContent, 0, 0);
    m_view->SetScrollRect(kView);
    m_view->ResetScrollBar(1, 1);
    GetScrollInfo(m_window, SB_VERT, &info);
    DProcessor::m_bScrollBarFixed = 0;
    EXPECT_EQ(info.nMax, 1);
    EXPECT_EQ(m_view->GetYScrollPage(), 50);
}

TEST_F(ScrollingView, MovingThePixelsGivesThePictureOfTheNewPosition)
{
    for (int blit : { 1, 0 }) {
        m_flow.blitScroll = blit;
        g_paintOffset = 0;
        ScrollTo(1, 0);
        InvalidateRect(m_window, nullptr, TRUE);
        UpdateWindow(m_window);

        // The host paints at the view's new position; the view moves what it can and the rest
        // is painted before the call returns.
        g_paintOffset = 37;
        m_view->ScrollWindow(&m_flow, 1, 37, -37);
        const std::vector<uint32_t> scrolled = testhost::ClientPixels(m_window);
        InvalidateRect(m_window, nullptr, TRUE);
        UpdateWindow(m_window);
        EXPECT_EQ(scrolled, testhost::ClientPixels(m_window)) << "blit " << blit;
        EXPECT_EQ(m_view->GetYScroll(), 37);
    }
}

// A scrolling view shows both bars once it is active: a rectangle given while the window has
// neither leaves them room, so that the view ends where the window's client area will, and the
// last line never stands under the horizontal bar. A window's bars that are there took theirs.
TEST(ViewScrollBars, ResizingLeavesRoomForTheBarsThatAreNotThereYet)
{
    WNDCLASSA wc {};
    wc.lpfnWndProc = testhost::WhiteWindowProc;
    wc.lpszClassName = "RichTextScrollBarRoomTest";
    RegisterClassA(&wc);
    const HWND window = CreateWindowExA(
        0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    Flow flow;
    flow.AddParagraph("text");
    {
        testhost::View view(window);
        view.AttachWord(&flow, 1, nullptr);
        RECT client;
        GetClientRect(window, &client);
        view.Resize(&client, 0);
        view.Activate();
        testkit::PumpMessages();
        RECT scroll;
        view.GetScrollRect(&scroll);
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, 300 - GetSystemMetrics(SM_CXVSCROLL));
        EXPECT_EQ(client.bottom, 200 - GetSystemMetrics(SM_CYHSCROLL));
        EXPECT_EQ(scroll.right, client.right);
        EXPECT_EQ(scroll.bottom, client.bottom);
        view.Resize(&client, 0);
        view.GetScrollRect(&scroll);
        EXPECT_EQ(scroll.right, client.right);
        EXPECT_EQ(scroll.bottom, client.bottom);
    }
    DestroyWindow(window);
    testkit::PumpMessages();
}

TEST(ViewCoordinates, MappingAndWrapDirectionDecideTheReversedAxes)
{
    Flow flow;
    testhost::View view;
    view.AttachWord(&flow, 0, nullptr);
    HDC dc = view.GetDC();
    EXPECT_EQ(view.FPtoLP(72), GetDeviceCaps(dc, LOGPIXELSY));
    EXPECT_EQ(view.LPtoFP(GetDeviceCaps(dc, LOGPIXELSY)), 72);
    EXPECT_EQ(view.IsTextOutMode(&flow), 1);

    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1, 1, nullptr);
    SetViewportExtEx(dc, -3, 3, nullptr);
    EXPECT_EQ(view.IsXReversed(&flow), 1);
    EXPECT_EQ(view.IsYReversed(&flow), 0);
    EXPECT_EQ(view.IsTextOutMode(&flow), 0);
    view.SetWrapRect(&flow, RECT { 100, 0, 0, 50 }); // runs right to left as well
    EXPECT_EQ(view.IsXReversed(&flow), 0);

    POINT p { 30, 6 };
    ASSERT_TRUE(view.ToLP(&p, 1));
    EXPECT_EQ(p.x, -10);
    EXPECT_EQ(p.y, 2);
    ASSERT_TRUE(view.ToDP(&p, 1));
    EXPECT_EQ(p.x, 30);

    BareView windowless;
    EXPECT_EQ(windowless.ToLP(&p, 1), 0);
    EXPECT_EQ(windowless.FPtoLP(72), 0);
    EXPECT_EQ(windowless.IsTextOutMode(&flow), 1);
}

TEST(ViewBreaks, OnlyShowAndHideChangeTheMode)
{
    testhost::View view;
    struct Case {
        int mode;
        int returned;
        int after;
    };
    const Case cases[]
        = { { 1, 0, 0 }, { SW_SHOW, 0, 1 }, { SW_SHOW, 1, 1 }, { 3, 1, 1 }, { SW_HIDE, 1, 0 } };
    for (const Case& c : cases) {
        EXPECT_EQ(view.ShowBreaks(c.mode), c.returned) << c.mode;
        EXPECT_EQ(view.IsShowBreaksMode(), c.after);
    }
}
