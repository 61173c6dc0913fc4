// Window scroll bars: clamping, showing and hiding with the range, the frame they take,
// and clicks that become WM_VSCROLL.
#include <testkit/Recorder.h>

#include <testkit/Input.h>
#include <testkit/Pump.h>

#include <gtest/gtest.h>

namespace {

class ScrollBars : public testing::Test {
protected:
    void SetUp() override
    {
        usertest::ResetWindows();
        m_hwnd = usertest::CreateRecorder(WS_POPUP | WS_VISIBLE, { 100, 100, 300, 300 });
    }
    void TearDown() override { usertest::ResetWindows(); }
    HWND m_hwnd = nullptr;
};

TEST_F(ScrollBars, InfoIsClampedToRangeAndPage)
{
    struct Case {
        int min, max;
        UINT page;
        int pos;
        UINT wantPage;
        int wantPos;
    };
    const Case cases[] = {
        { 0, 99, 10, 50, 10, 50 }, // plain
        { 0, 99, 10, 95, 10, 90 }, // the last page starts at max - page + 1
        { 0, 99, 10, -5, 10, 0 }, // below the range
        { 0, 99, 500, 30, 100, 0 }, // a page larger than the range
        { -50, 50, 0, 50, 0, 50 }, // no page: up to max
        { 10, 5, 0, 7, 0, 10 }, // max below min collapses the range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " page " << c.page << " pos " << c.pos);
        SCROLLINFO si { sizeof si, SIF_ALL | SIF_DISABLENOSCROLL, c.min, c.max, c.page, c.pos, 0 };
        EXPECT_EQ(SetScrollInfo(m_hwnd, SB_VERT, &si, TRUE), c.wantPos);
        SCROLLINFO got { sizeof got, SIF_ALL, 0, 0, 0, 0, 0 };
        ASSERT_TRUE(GetScrollInfo(m_hwnd, SB_VERT, &got));
        EXPECT_EQ(got.nPage, c.wantPage);
        EXPECT_EQ(got.nPos, c.wantPos);
        EXPECT_EQ(got.nTrackPos, c.wantPos);
    }
}

TEST_F(ScrollBars, BarAppearsWhenNeededAndTakesClientSpace)
{
    RECT rc;
    GetClientRect(m_hwnd, &rc);
    EXPECT_EQ(rc.right, 200);
    SCROLLINFO si { sizeof si, SIF_RANGE | SIF_PAGE, 0, 999, 100, 0, 0 };
    SetScrollInfo(m_hwnd, SB_VERT, &si, TRUE);
    EXPECT_TRUE(GetWindowLongA(m_hwnd, GWL_STYLE) & WS_VSCROLL);
    GetClientRect(m_hwnd, &rc);
    EXPECT_EQ(rc.right, 200 - GetSystemMetrics(SM_CXVSCROLL));

    // Everything fits: the bar goes away, unless asked to stay disabled.
    si.nPage = 1000;
    SetScrollInfo(m_hwnd, SB_VERT, &si, TRUE);
    EXPECT_FALSE(GetWindowLongA(m_hwnd, GWL_STYLE) & WS_VSCROLL);
    si.fMask |= SIF_DISABLENOSCROLL;
    SetScrollInfo(m_hwnd, SB_VERT, &si, TRUE);
    EXPECT_TRUE(GetWindowLongA(m_hwnd, GWL_STYLE) & WS_VSCROLL);

    // The older calls: SetScrollPos returns the previous position.
    SetScrollRange(m_hwnd, SB_HORZ, 0, 10, TRUE);
    EXPECT_EQ(SetScrollPos(m_hwnd, SB_HORZ, 4, TRUE), 0);
    EXPECT_EQ(SetScrollPos(m_hwnd, SB_HORZ, 40, TRUE), 4);
    EXPECT_EQ(GetScrollPos(m_hwnd, SB_HORZ), 10);
    int lo = -1, hi = -1;
    EXPECT_TRUE(GetScrollRange(m_hwnd, SB_HORZ, &lo, &hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 10);
    EXPECT_FALSE(SetScrollRange(m_hwnd, 7, 0, 1, TRUE));
}

TEST_F(ScrollBars, ClicksOnTheBarScroll)
{
    SCROLLINFO si { sizeof si, SIF_ALL, 0, 99, 10, 50, 0 };
    SetScrollInfo(m_hwnd, SB_VERT, &si, TRUE);
    testkit::PumpMessages();
    usertest::Log().clear();
    RECT rcWindow;
    GetWindowRect(m_hwnd, &rcWindow);
    const int x = rcWindow.right - 8;
    struct Case {
        int y;
        WORD code;
    };
    const Case cases[] = { { rcWindow.top + 4, SB_LINEUP }, { rcWindow.bottom - 4, SB_LINEDOWN },
        { rcWindow.top + 30, SB_PAGEUP }, { rcWindow.bottom - 30, SB_PAGEDOWN } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        usertest::Log().clear();
        testkit::Click(testkit::MouseButton::Left, { x, c.y });
        testkit::PumpMessages();
        std::vector<WORD> codes;
        for (const auto& r : usertest::Log())
            if (r.msg == WM_VSCROLL)
                codes.push_back(LOWORD(r.wParam));
        EXPECT_EQ(codes, (std::vector<WORD> { c.code, SB_ENDSCROLL }));
    }
}

TEST_F(ScrollBars, DraggingTheThumbTracksThenSetsThePosition)
{
    SCROLLINFO si { sizeof si, SIF_ALL, 0, 100, 0, 0, 0 };
    SetScrollInfo(m_hwnd, SB_VERT, &si, TRUE);
    testkit::PumpMessages();
    usertest::Log().clear();
    RECT rcWindow;
    GetWindowRect(m_hwnd, &rcWindow);
    const int x = rcWindow.right - 8;
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    // The thumb starts just below the top arrow; drag it down to the end of the track and past.
    const int grabY = rcWindow.top + arrow + 2;
    testkit::MouseDown(testkit::MouseButton::Left, { x, grabY });
    testkit::MouseMove({ x, grabY + 40 });
    testkit::MouseMove({ x, rcWindow.bottom + 50 });
    testkit::MouseUp(testkit::MouseButton::Left, { x, rcWindow.bottom + 50 });
    testkit::PumpMessages();
    std::vector<std::pair<WORD, WORD>> seen;
    for (const auto& r : usertest::Log())
        if (r.msg == WM_VSCROLL)
            seen.emplace_back(LOWORD(r.wParam), HIWORD(r.wParam));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].first, SB_THUMBTRACK);
    EXPECT_GT(seen[0].second, 0);
    EXPECT_LT(seen[0].second, 100);
    EXPECT_EQ(seen[1], (std::pair<WORD, WORD> { SB_THUMBTRACK, 100 }));
    EXPECT_EQ(seen[2], (std::pair<WORD, WORD> { SB_THUMBPOSITION, 100 }));
    EXPECT_EQ(seen[3].first, SB_ENDSCROLL);
    SCROLLINFO got { sizeof got, SIF_TRACKPOS, 0, 0, 0, 0, 0 };
    GetScrollInfo(m_hwnd, SB_VERT, &got);
    EXPECT_EQ(got.nTrackPos, 100);
    EXPECT_EQ(GetCapture(), nullptr);
}

} // namespace
