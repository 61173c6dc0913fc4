// The window DC owners: each DC handed out for a scope is given back when the scope ends.
#include <pravane/user/Guards.h>

#include <testkit/Recorder.h>
#include <win32/Gdi.h>
#include <win32/Window.h>

#include <gtest/gtest.h>

namespace {

class WindowDCGuards : public testing::Test {
protected:
    void SetUp() override
    {
        usertest::ResetWindows();
        m_hwnd = CreateWindowExA(
            0, "STATIC", "", WS_POPUP | WS_VISIBLE, 10, 10, 80, 60, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_hwnd, nullptr);
    }
    void TearDown() override { usertest::ResetWindows(); }

    // A released DC is deleted: its handle names no object any more.
    static bool Released(HDC hdc) { return GetObjectType(hdc) == 0 && !WindowFromDC(hdc); }

    HWND m_hwnd = nullptr;
};

TEST_F(WindowDCGuards, PaintDCEndsThePaint)
{
    InvalidateRect(m_hwnd, nullptr, FALSE);
    HDC hdc = nullptr;
    {
        user::PaintDC paint(m_hwnd);
        ASSERT_TRUE(paint);
        hdc = paint.Get();
        EXPECT_EQ(WindowFromDC(hdc), m_hwnd);
        EXPECT_EQ(paint.Paint().rcPaint.right, 80);
        EXPECT_FALSE(GetUpdateRect(m_hwnd, nullptr, FALSE));
    }
    EXPECT_TRUE(Released(hdc));

    // A window that is gone has nothing to paint and nothing to end.
    DestroyWindow(m_hwnd);
    user::PaintDC none(m_hwnd);
    EXPECT_FALSE(none);
}

TEST_F(WindowDCGuards, WindowDCReleasesTheDC)
{
    HDC client = nullptr;
    HDC frame = nullptr;
    {
        user::WindowDC dc(m_hwnd);
        user::WindowDC whole(m_hwnd, GetWindowDC(m_hwnd));
        ASSERT_TRUE(dc);
        ASSERT_TRUE(whole);
        client = dc.Get();
        frame = whole.Get();
        EXPECT_EQ(WindowFromDC(client), m_hwnd);
    }
    EXPECT_TRUE(Released(client));
    EXPECT_TRUE(Released(frame));
}

} // namespace
