// Input: keys to the focus window, mouse to the window under the point or the capture,
// activation on click, focus and capture messages, cursors.
#include <testkit/Recorder.h>

#include <testkit/Input.h>
#include <testkit/Keyboard.h>
#include <testkit/Pump.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testkit::MouseButton;
using usertest::CreateRecorder;
using usertest::LoggedOf;

class Input : public testing::Test {
protected:
    void SetUp() override
    {
        usertest::ResetWindows();
        testkit::ResetKeyboard();
        m_top = CreateRecorder(WS_POPUP | WS_VISIBLE, { 100, 100, 300, 300 });
        m_left = CreateRecorder(WS_CHILD | WS_VISIBLE, { 0, 0, 100, 200 }, m_top, 1);
        m_right = CreateRecorder(WS_CHILD | WS_VISIBLE, { 100, 0, 200, 200 }, m_top, 2);
        testkit::PumpMessages();
        usertest::Log().clear();
    }
    void TearDown() override
    {
        usertest::ResetWindows();
        testkit::ResetKeyboard();
    }

    // The messages from `first` to `last` that reached hwnd, in order.
    std::vector<usertest::Received> Got(HWND hwnd, UINT first, UINT last)
    {
        std::vector<usertest::Received> out;
        for (const auto& r : usertest::Log())
            if (r.hwnd == hwnd && r.msg >= first && r.msg <= last)
                out.push_back(r);
        return out;
    }

    HWND m_top = nullptr, m_left = nullptr, m_right = nullptr;
};

TEST_F(Input, MouseGoesToTheWindowUnderThePointInClientCoordinates)
{
    testkit::Click(MouseButton::Left, { 250, 150 }, testkit::Modifiers::Shift);
    testkit::PumpMessages();
    const auto got = Got(m_right, WM_MOUSEFIRST, WM_MOUSELAST);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].msg, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 50);
    EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), 50);
    EXPECT_EQ(got[1].msg, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(got[1].wParam, static_cast<WPARAM>(MK_SHIFT));
    EXPECT_TRUE(Got(m_left, WM_MOUSEFIRST, WM_MOUSELAST).empty());
    // The cursor was asked for on the way.
    EXPECT_FALSE(Got(m_right, WM_SETCURSOR, WM_SETCURSOR).empty());
}

TEST_F(Input, CaptureTakesTheMouseAndIsToldWhenLost)
{
    EXPECT_EQ(SetCapture(m_left), nullptr);
    testkit::MouseMove({ 250, 150 });
    testkit::PumpMessages();
    const auto moves = Got(m_left, WM_MOUSEMOVE, WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 150); // outside, still in the capture's coordinates
    EXPECT_TRUE(Got(m_right, WM_MOUSEMOVE, WM_MOUSEMOVE).empty());

    EXPECT_EQ(SetCapture(m_right), m_left);
    const auto changed = Got(m_left, WM_CAPTURECHANGED, WM_CAPTURECHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(reinterpret_cast<HWND>(changed[0].lParam), m_right);
    ReleaseCapture();
    EXPECT_EQ(Got(m_right, WM_CAPTURECHANGED, WM_CAPTURECHANGED).size(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
    // Destroying the capture window releases it.
    SetCapture(m_left);
    DestroyWindow(m_left);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Input, FocusMessagesNameTheOtherWindow)
{
    SetFocus(m_left);
    usertest::Log().clear();
    EXPECT_EQ(SetFocus(m_right), m_left);
    const auto kill = Got(m_left, WM_KILLFOCUS, WM_KILLFOCUS);
    const auto set = Got(m_right, WM_SETFOCUS, WM_SETFOCUS);
    ASSERT_EQ(kill.size(), 1u);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(reinterpret_cast<HWND>(kill[0].wParam), m_right);
    EXPECT_EQ(reinterpret_cast<HWND>(set[0].wParam), m_left);
    EXPECT_EQ(usertest::Log().front().msg, static_cast<UINT>(WM_KILLFOCUS)); // kill comes first
    // Disabling the focus window takes the focus away; hiding does too.
    EnableWindow(m_right, FALSE);
    EXPECT_EQ(GetFocus(), nullptr);
    SetFocus(m_left);
    ShowWindow(m_left, SW_HIDE);
    EXPECT_NE(GetFocus(), m_left);
}

TEST_F(Input, KeysGoToTheFocusAndMoveTheKeyState)
{
    SetFocus(m_left);
    testkit::PressKey('A', testkit::Modifiers::Control);
    testkit::PressKey(VK_F10);
    MSG msg;
    std::vector<std::pair<UINT, WPARAM>> seen;
    SHORT controlDuringA = 0;
    while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        EXPECT_EQ(msg.hwnd, m_left);
        seen.emplace_back(msg.message, msg.wParam);
        if (msg.message == WM_KEYDOWN && msg.wParam == 'A')
            controlDuringA = GetKeyState(VK_CONTROL);
    }
    const std::vector<std::pair<UINT, WPARAM>> want { { WM_KEYDOWN, VK_CONTROL }, { WM_KEYDOWN, 'A' },
        { WM_KEYUP, 'A' }, { WM_KEYUP, VK_CONTROL }, { WM_SYSKEYDOWN, VK_F10 }, { WM_SYSKEYUP, VK_F10 } };
    EXPECT_EQ(seen, want);
    EXPECT_LT(controlDuringA, 0);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

TEST_F(Input, ClickActivatesAnInactiveWindow)
{
    HWND other = CreateRecorder(WS_POPUP | WS_VISIBLE, { 500, 100, 600, 200 });
    ASSERT_EQ(GetActiveWindow(), other);
    usertest::Log().clear();
    testkit::Click(MouseButton::Left, { 150, 150 });
    testkit::PumpMessages();
    EXPECT_EQ(GetActiveWindow(), m_top);
    EXPECT_FALSE(Got(m_left, WM_MOUSEACTIVATE, WM_MOUSEACTIVATE).empty());
    EXPECT_EQ(LoggedOf({ WM_ACTIVATE }, other), std::vector<UINT> { WM_ACTIVATE });
    // A disabled window gets no mouse input.
    EnableWindow(m_top, FALSE);
    usertest::Log().clear();
    testkit::Click(MouseButton::Left, { 150, 150 });
    testkit::PumpMessages();
    EXPECT_TRUE(Got(m_top, WM_MOUSEFIRST, WM_MOUSELAST).empty());
    EXPECT_TRUE(Got(m_left, WM_MOUSEFIRST, WM_MOUSELAST).empty());
}

TEST_F(Input, CursorsAreSharedAndSetCursorReturnsThePrevious)
{
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    const HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    ASSERT_TRUE(arrow && wait);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCE(1)), nullptr);
    SetCursor(arrow);
    // Nested wait cursors restore through the returned handle.
    const HCURSOR outer = SetCursor(wait);
    const HCURSOR inner = SetCursor(wait);
    EXPECT_EQ(SetCursor(inner), wait);
    EXPECT_EQ(SetCursor(outer), wait);
    EXPECT_EQ(GetCursor(), arrow);
    const int before = ShowCursor(FALSE);
    EXPECT_EQ(ShowCursor(TRUE), before + 1);
    SetCursorPos(-5, 5000);
    POINT pt;
    GetCursorPos(&pt);
    EXPECT_EQ(pt.x, 0);
    EXPECT_EQ(pt.y, GetSystemMetrics(SM_CYSCREEN) - 1);
}

} // namespace
