// Message routing: send and post, queue order and filters, quit, translation to WM_CHAR,
// registered messages, subclassing through window memory.
#include <testkit/Recorder.h>

#include <platform/KeyState.h>
#include <testkit/Keyboard.h>
#include <testkit/Pump.h>

#include <gtest/gtest.h>

namespace {

using usertest::CreateRecorder;

class Messages : public testing::Test {
protected:
    void SetUp() override
    {
        usertest::ResetWindows();
        testkit::ResetKeyboard();
        m_hwnd = CreateRecorder(WS_POPUP, { 0, 0, 100, 100 });
        usertest::Log().clear();
    }
    void TearDown() override { usertest::ResetWindows(); }
    HWND m_hwnd = nullptr;
};

TEST_F(Messages, PostedMessagesComeInOrderAndFiltersSkip)
{
    PostMessageA(m_hwnd, WM_USER + 1, 1, 0);
    PostMessageA(m_hwnd, WM_USER + 2, 2, 0);
    PostMessageA(nullptr, WM_USER + 3, 3, 0); // a thread message
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 2, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
    ASSERT_TRUE(PeekMessageA(&msg, m_hwnd, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(GetMessageA(&msg, reinterpret_cast<HWND>(0x10ffffff), 0, 0), -1);
}

TEST_F(Messages, QuitComesAfterPostedMessages)
{
    PostQuitMessage(3);
    PostMessageA(m_hwnd, WM_USER, 0, 0);
    MSG msg;
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(Messages, DispatchAndSendReachTheProcedure)
{
    EXPECT_EQ(SendMessageA(m_hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Title")), TRUE);
    char text[3];
    EXPECT_EQ(GetWindowTextA(m_hwnd, text, sizeof text), 2); // truncated, terminated
    EXPECT_STREQ(text, "Ti");
    EXPECT_EQ(GetWindowTextLengthA(m_hwnd), 5);
    PostMessageA(m_hwnd, WM_USER + 5, 0, 0);
    EXPECT_EQ(testkit::PumpMessages(), 1);
    EXPECT_EQ(usertest::LoggedIds(m_hwnd).back(), static_cast<UINT>(WM_USER + 5));
}

TEST_F(Messages, TranslateMakesCharactersFromKeys)
{
    struct Case {
        int vk;
        bool shift;
        int want; // 0: no character
    };
    const Case cases[] = {
        { 'A', false, 'a' },
        { 'A', true, 'A' },
        { '1', true, '!' },
        { VK_RETURN, false, '\r' },
        { VK_ESCAPE, false, 0x1B },
        { VK_LEFT, false, 0 },
        { VK_F1, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        user::SetSyncKey(VK_SHIFT, c.shift);
        const MSG key { m_hwnd, WM_KEYDOWN, static_cast<WPARAM>(c.vk), 1, 0, {} };
        EXPECT_EQ(TranslateMessage(&key), c.want != 0);
        MSG msg;
        const BOOL got = PeekMessageA(&msg, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE);
        EXPECT_EQ(got, c.want != 0);
        if (got) {
            EXPECT_EQ(msg.wParam, static_cast<WPARAM>(c.want));
        }
    }
    user::SetSyncKey(VK_SHIFT, false);
}

TEST_F(Messages, RegisteredMessagesShareOneValuePerName)
{
    const UINT find = RegisterWindowMessageA("commdlg_FindReplace");
    EXPECT_GE(find, 0xC000u);
    EXPECT_EQ(RegisterWindowMessageA("COMMDLG_FINDREPLACE"), find);
    EXPECT_NE(RegisterWindowMessageA("SpellMsgString"), find);
    EXPECT_EQ(RegisterWindowMessageA(""), 0u);
}

WNDPROC g_previous = nullptr;
int g_subclassCalls = 0;

LRESULT CALLBACK Subclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_USER + 9) {
        ++g_subclassCalls;
        return 42;
    }
    return CallWindowProcA(g_previous, hwnd, msg, wParam, lParam);
}

TEST_F(Messages, SubclassingThroughPointerSizedMemory)
{
    g_subclassCalls = 0;
    g_previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
    ASSERT_NE(g_previous, nullptr);
    EXPECT_EQ(SendMessageA(m_hwnd, WM_USER + 9, 0, 0), 42);
    SendMessageA(m_hwnd, WM_USER + 10, 0, 0); // passed on to the recorder
    EXPECT_EQ(usertest::LoggedIds(m_hwnd), std::vector<UINT> { WM_USER + 10 });
    SetWindowLongPtrA(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous));
    EXPECT_EQ(SendMessageA(m_hwnd, WM_USER + 9, 0, 0), 0);
    EXPECT_EQ(g_subclassCalls, 1);
}

TEST_F(Messages, SubclassingThroughThirtyTwoBitMemoryUsesTokens)
{
    g_subclassCalls = 0;
    // The 32-bit read gives a token that stands for the procedure and round-trips.
    const LONG original = GetWindowLongA(m_hwnd, GWL_WNDPROC);
    ASSERT_NE(original, 0);
    SetWindowLongPtrA(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass));
    g_previous = reinterpret_cast<WNDPROC>(static_cast<LONG_PTR>(original));
    EXPECT_EQ(SendMessageA(m_hwnd, WM_USER + 9, 0, 0), 42);
    SendMessageA(m_hwnd, WM_USER + 10, 0, 0);
    EXPECT_EQ(usertest::LoggedIds(m_hwnd), std::vector<UINT> { WM_USER + 10 });
    EXPECT_NE(SetWindowLongA(m_hwnd, GWL_WNDPROC, original), 0);
    EXPECT_EQ(SendMessageA(m_hwnd, WM_USER + 9, 0, 0), 0);
    // A truncated pointer is refused rather than called.
    EXPECT_EQ(SetWindowLongA(m_hwnd, GWL_WNDPROC, 0x12345678), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(Messages, WindowMemoryAndProperties)
{
    // The class has 8 extra bytes: offsets 0 and 4 hold LONGs, 0 a pointer; 5 runs past the end.
    SetWindowLongA(m_hwnd, 0, 0x11223344);
    SetWindowLongA(m_hwnd, 4, -2);
    EXPECT_EQ(GetWindowLongA(m_hwnd, 0), 0x11223344);
    EXPECT_EQ(GetWindowLongA(m_hwnd, 4), -2);
    EXPECT_EQ(SetWindowLongA(m_hwnd, 5, 1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    int view = 0;
    SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&view));
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongPtrA(m_hwnd, GWLP_USERDATA)), &view);
    SetWindowLongA(m_hwnd, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_BORDER));
    EXPECT_EQ(usertest::LoggedOf({ WM_STYLECHANGING, WM_STYLECHANGED }, m_hwnd),
        (std::vector<UINT> { WM_STYLECHANGING, WM_STYLECHANGED }));
    EXPECT_TRUE(GetWindowLongA(m_hwnd, GWL_STYLE) & WS_BORDER);

    EXPECT_TRUE(SetPropA(m_hwnd, "ViewBinding", &view));
    EXPECT_EQ(GetPropA(m_hwnd, "viewbinding"), &view);
    EXPECT_EQ(RemovePropA(m_hwnd, "VIEWBINDING"), &view);
    EXPECT_EQ(GetPropA(m_hwnd, "ViewBinding"), nullptr);
}

} // namespace
