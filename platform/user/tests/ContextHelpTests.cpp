// Context menus and help asked for by the user: WM_CONTEXTMENU from the right button's release
// (at the screen point) and from Shift+F10 or the Menu key (at -1, -1), WM_HELP from F1 with the
// window it is about; children pass both up to their parent.
#include <testkit/Input.h>
#include <testkit/Keyboard.h>
#include <testkit/Pump.h>
#include <testkit/Recorder.h>
#include <win32/MessageBox.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using testkit::Modifiers;
using testkit::MouseButton;

struct Request {
    UINT message;
    HWND about; // the window of WM_CONTEXTMENU, the item of WM_HELP
    POINT pt; // the menu's point
    int controlId; // WM_HELP's iCtrlId
};
std::vector<Request> g_requests;

// The top window takes every request that reaches it; its children are plain windows.
LRESULT CALLBACK TopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CONTEXTMENU) {
        g_requests.push_back(Request { message, reinterpret_cast<HWND>(wParam),
            POINT { static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)) }, 0 });
        return 0;
    }
    if (message == WM_HELP) {
        const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
        EXPECT_EQ(info->cbSize, sizeof(HELPINFO));
        EXPECT_EQ(info->iContextType, HELPINFO_WINDOW);
        g_requests.push_back(Request { message, static_cast<HWND>(info->hItemHandle), {}, info->iCtrlId });
        return TRUE;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class ContextAndHelp : public testing::Test {
protected:
    void SetUp() override
    {
        usertest::ResetWindows();
        testkit::ResetKeyboard();
        WNDCLASSA wc {};
        wc.lpfnWndProc = TopProc;
        wc.lpszClassName = "ContextHelpTop";
        RegisterClassA(&wc);
        m_top = CreateWindowExA(0, "ContextHelpTop", "Top", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200,
            nullptr, nullptr, nullptr, nullptr);
        m_edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, m_top,
            reinterpret_cast<HMENU>(7), nullptr, nullptr);
        m_button = CreateWindowExA(0, "Button", "OK", WS_CHILD | WS_VISIBLE, 10, 50, 100, 20, m_top,
            reinterpret_cast<HMENU>(8), nullptr, nullptr);
        SetFocus(m_edit);
        testkit::PumpMessages();
        g_requests.clear();
    }
    void TearDown() override
    {
        usertest::ResetWindows();
        testkit::ResetKeyboard();
    }

    HWND m_top = nullptr, m_edit = nullptr, m_button = nullptr;
};

TEST_F(ContextAndHelp, ContextMenusComeFromTheMouseAndTheKeyboardAndClimbToTheParent)
{
    testkit::Click(MouseButton::Right, POINT { 130, 120 }); // inside the edit
    testkit::PumpMessages();
    testkit::PressKey(VK_F10, Modifiers::Shift);
    testkit::PumpMessages();
    SetFocus(m_button);
    testkit::PressKey(VK_APPS);
    testkit::PumpMessages();
    testkit::Click(MouseButton::Right, POINT { 350, 250 }); // the top window itself
    testkit::PumpMessages();

    struct Expected {
        HWND about;
        POINT pt;
    };
    const Expected expected[] = { { m_edit, { 130, 120 } }, { m_edit, { -1, -1 } }, { m_button, { -1, -1 } },
        { m_top, { 350, 250 } } };
    ASSERT_EQ(g_requests.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(g_requests[i].message, UINT { WM_CONTEXTMENU }) << i;
        EXPECT_EQ(g_requests[i].about, expected[i].about) << i;
        EXPECT_EQ(g_requests[i].pt.x, expected[i].pt.x) << i;
        EXPECT_EQ(g_requests[i].pt.y, expected[i].pt.y) << i;
    }
}

TEST_F(ContextAndHelp, FOneAsksForHelpAboutTheFocusWindow)
{
    testkit::PressKey(VK_F1);
    testkit::PumpMessages();
    SetFocus(m_top);
    testkit::PressKey(VK_F1);
    testkit::PressKey(VK_F1, Modifiers::Control); // not a help key
    testkit::PumpMessages();
    ASSERT_EQ(g_requests.size(), 2u);
    EXPECT_EQ(g_requests[0].message, UINT { WM_HELP });
    EXPECT_EQ(g_requests[0].about, m_edit);
    EXPECT_EQ(g_requests[0].controlId, 7);
    EXPECT_EQ(g_requests[1].about, m_top);
    // The edit's text was not touched by the key.
    EXPECT_EQ(GetWindowTextLengthA(m_edit), 0);
}

} // namespace
