// The control base: parameters unpacked into typed handlers, the class's failure answer when
// memory runs out, the state pinned while a handler's parent destroys the control, and the
// current message kept across messages the control sends itself.
#include <platform/ControlWindow.h>

#include <testkit/DialogTestKit.h>

#include <new>
#include <string>

namespace {

using dialogtest::ControlTest;

constexpr UINT kFind = WM_USER + 1; // (int start, LPCSTR text) -> the text from start
constexpr UINT kRange = WM_USER + 2; // (WPARAM, ShortPair) -> low * 1000 + high
constexpr UINT kAllocate = WM_USER + 3; // throws std::bad_alloc
constexpr UINT kNotify = WM_USER + 4; // notifies the parent, then notes whether it survived
constexpr UINT kPing = WM_USER + 5;
constexpr DWORD kFailCreate = 0x0001; // a style bit that makes WM_CREATE run out of memory
constexpr LRESULT kProbeFailure = -7;
constexpr int kNotifyCode = 77;

struct Seen {
    UINT flags = 0;
    POINT pt {};
    UINT key[3] {};
    bool destroyedAfterNotify = false;
    std::string afterNotify; // a member of the state, written after the parent destroyed it
};
Seen g_seen;

class Probe : public user::ControlWindow<Probe> {
public:
    using ControlWindow::ControlWindow;
    static constexpr LRESULT kFailureResult = kProbeFailure;

    void OnDraw(HDC, const RECT&) { }

private:
    int OnCreate(LPCREATESTRUCTA cs)
    {
        if (cs->style & kFailCreate)
            throw std::bad_alloc();
        return 0;
    }
    void OnLButtonDown(UINT nFlags, POINT pt) { g_seen.flags = nFlags, g_seen.pt = pt; }
    void OnKeyDown(UINT vk, UINT repeat, UINT flags) const
    {
        g_seen.key[0] = vk, g_seen.key[1] = repeat, g_seen.key[2] = flags;
    }
    LPCSTR OnFind(int start, LPCSTR text) const { return text + start; }
    int OnRange(WPARAM, user::ShortPair range) const { return range.low * 1000 + range.high; }
    LRESULT OnAllocate() { throw std::bad_alloc(); }
    void OnNotify()
    {
        NotifyParent(kNotifyCode);
        m_note = "written after the parent answered";
        g_seen.destroyedAfterNotify = IsDestroyed();
        g_seen.afterNotify = m_note;
    }
    // Sends itself another message before taking the default answer to this one.
    LRESULT OnSetText(LPCSTR)
    {
        SendMessageA(m_hwnd, kPing, 0, 0);
        return Default();
    }
    void OnPing() { }

public:
    // clang-format off
    using Messages = user::MessageMap<
        user::On<WM_CREATE,      &Probe::OnCreate>,
        user::On<WM_LBUTTONDOWN, &Probe::OnLButtonDown>,
        user::On<WM_KEYDOWN,     &Probe::OnKeyDown>,
        user::On<kFind,          &Probe::OnFind>,
        user::On<kRange,         &Probe::OnRange>,
        user::On<kAllocate,      &Probe::OnAllocate>,
        user::On<kNotify,        &Probe::OnNotify>,
        user::On<WM_SETTEXT,     &Probe::OnSetText>,
        user::On<kPing,          &Probe::OnPing>,
        user::On<WM_SETFONT,     &Probe::OnSetFont>,
        user::On<WM_GETFONT,     &Probe::OnGetFont>>;
    // clang-format on

private:
    std::string m_note;
};

class ControlWindow : public ControlTest {
protected:
    HWND Make(DWORD style = 0)
    {
        static const bool registered = [] {
            WNDCLASSA wc {};
            wc.lpfnWndProc = Probe::WindowProc;
            wc.lpszClassName = "ControlWindowProbe";
            return RegisterClassA(&wc) != 0;
        }();
        EXPECT_TRUE(registered);
        g_seen = {};
        return dialogtest::CreateControl(m_parent, "ControlWindowProbe", style, { 0, 0, 50, 20 }, 40);
    }
};

TEST_F(ControlWindow, HandlersGetTheParametersUnpackedAndTyped)
{
    const HWND probe = Make();
    ASSERT_TRUE(probe);
    SendMessageA(probe, WM_LBUTTONDOWN, MK_SHIFT, MAKELPARAM(-3, 12));
    EXPECT_EQ(g_seen.flags, static_cast<UINT>(MK_SHIFT));
    EXPECT_EQ(g_seen.pt.x, -3); // a point's words are signed
    EXPECT_EQ(g_seen.pt.y, 12);
    SendMessageA(probe, WM_KEYDOWN, VK_DOWN, MAKELPARAM(2, 0x150));
    EXPECT_EQ(g_seen.key[0], static_cast<UINT>(VK_DOWN));
    EXPECT_EQ(g_seen.key[1], 2u);
    EXPECT_EQ(g_seen.key[2], 0x150u);
    const char text[] = "abcdef";
    EXPECT_EQ(
        SendMessageA(probe, kFind, 2, reinterpret_cast<LPARAM>(text)), reinterpret_cast<LRESULT>(text + 2));
    EXPECT_EQ(SendMessageA(probe, kRange, 0, MAKELPARAM(-4, 9)), -4 * 1000 + 9);
    // The shared font answers.
    const HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    SendMessageA(probe, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(SendMessageA(probe, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
}

TEST_F(ControlWindow, RunningOutOfMemoryGivesTheClassFailureAndFailsCreation)
{
    const HWND probe = Make();
    ASSERT_TRUE(probe);
    SetLastError(0);
    EXPECT_EQ(SendMessageA(probe, kAllocate, 0, 0), kProbeFailure);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_TRUE(IsWindow(probe));
    // At WM_CREATE the failure stops the creation, and the state made for the window goes.
    EXPECT_EQ(Make(kFailCreate), nullptr);
}

TEST_F(ControlWindow, StateOutlivesAParentThatDestroysTheControlInItsHandler)
{
    const HWND probe = Make();
    ASSERT_TRUE(probe);
    dialogtest::Parent().destroyOn = { WM_COMMAND, kNotifyCode };
    SendMessageA(probe, kNotify, 0, 0);
    EXPECT_FALSE(IsWindow(probe));
    EXPECT_TRUE(g_seen.destroyedAfterNotify);
    EXPECT_EQ(g_seen.afterNotify, "written after the parent answered"); // no use after free
}

TEST_F(ControlWindow, DefaultAnswersTheMessageBeingHandled)
{
    const HWND probe = Make();
    ASSERT_TRUE(probe);
    EXPECT_TRUE(SetWindowTextA(probe, "kept"));
    char text[16] {};
    GetWindowTextA(probe, text, sizeof text);
    EXPECT_STREQ(text, "kept");
}

} // namespace
