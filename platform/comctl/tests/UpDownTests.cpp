// Up-down controls: the default range and the sign of iDelta, UDN_DELTAPOS refused or
// changed by the parent, buddies found, aligned, written and read, arrow keys and wrapping.
#include <testkit/DialogTestKit.h>

#include <testkit/Input.h>

#include <pravane/gdi/Rects.h>

namespace {

using dialogtest::ControlTest;
using dialogtest::Note;

class UpDown : public ControlTest {
protected:
    HWND MakeWithBuddy(DWORD style)
    {
        m_buddy = dialogtest::CreateControl(m_parent, WC_EDITA, ES_AUTOHSCROLL, { 10, 10, 110, 30 }, 60);
        m_spin = dialogtest::CreateControl(m_parent, UPDOWN_CLASSA,
            style | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT, { 0, 0, 16, 20 }, 61);
        dialogtest::Parent().notes.clear();
        return m_spin;
    }
    void ClickArrow(bool up)
    {
        RECT rc;
        GetClientRect(m_spin, &rc);
        testkit::Click(
            testkit::MouseButton::Left, testkit::ClientPoint(m_spin, rc.right / 2, up ? 2 : rc.bottom - 2));
        testkit::PumpMessages();
    }
    std::string BuddyText() const
    {
        char text[32] {};
        GetWindowTextA(m_buddy, text, sizeof text);
        return text;
    }
    HWND m_buddy = nullptr;
    HWND m_spin = nullptr;
};

TEST_F(UpDown, UpIsMinusOneInTheDefaultRange)
{
    MakeWithBuddy(0);
    EXPECT_EQ(SendMessageA(m_spin, UDM_GETRANGE, 0, 0), MAKELONG(0, 100)); // upper 0, lower 100
    SendMessageA(m_spin, UDM_SETPOS, 0, MAKELONG(50, 0));
    ClickArrow(true);
    EXPECT_EQ(LOWORD(SendMessageA(m_spin, UDM_GETPOS, 0, 0)), 49);
    const int delta = static_cast<int>(UDN_DELTAPOS);
    const std::vector<Note> want { { WM_NOTIFY, 61, delta, -1 }, { WM_VSCROLL, 61, SB_THUMBPOSITION, 49 },
        { WM_VSCROLL, 61, SB_ENDSCROLL, 49 } };
    std::vector<Note> fromSpin; // the buddy's own EN_CHANGE notes aside
    for (const Note& n : dialogtest::Parent().notes)
        if (n.id == 61)
            fromSpin.push_back(n);
    EXPECT_EQ(fromSpin, want);
}

TEST_F(UpDown, ParentsRefuseOrChangeTheStep)
{
    MakeWithBuddy(0);
    SendMessageA(m_spin, UDM_SETRANGE, 0, MAKELONG(100, -100)); // SetRange(-100, 100)
    EXPECT_EQ(BuddyText(), "0");
    dialogtest::Parent().refuseDeltaPos = true;
    ClickArrow(true);
    EXPECT_EQ(BuddyText(), "0");
    EXPECT_EQ(dialogtest::NotesOf(WM_VSCROLL).size(), 0u);
    dialogtest::Parent().refuseDeltaPos = false;
    dialogtest::Parent().deltaOverride = 10;
    ClickArrow(true);
    EXPECT_EQ(BuddyText(), "10");
    EXPECT_EQ(dialogtest::NotesOf(WM_NOTIFY).back().value, 1); // proposed +1 in an upward range
    dialogtest::Parent().deltaOverride = -500;
    ClickArrow(false);
    EXPECT_EQ(BuddyText(), "-100"); // clamped to the range
}

TEST_F(UpDown, BuddiesAreFoundAlignedAndRead)
{
    MakeWithBuddy(UDS_ARROWKEYS);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(m_spin, UDM_GETBUDDY, 0, 0)), m_buddy);
    RECT buddy, spin;
    GetWindowRect(m_buddy, &buddy);
    GetWindowRect(m_spin, &spin);
    EXPECT_EQ(buddy.right, spin.left); // the buddy narrowed to make room
    EXPECT_EQ(gdi::Width(spin), 16);
    EXPECT_EQ(gdi::Height(spin), gdi::Height(buddy));

    SendMessageA(m_spin, UDM_SETRANGE32, 0, 2000);
    SetWindowTextA(m_buddy, "1,234");
    EXPECT_EQ(SendMessageA(m_spin, UDM_GETPOS, 0, 0), MAKELONG(1234, 0));
    SetFocus(m_buddy);
    testkit::PressKey(VK_UP);
    testkit::PumpMessages();
    EXPECT_EQ(BuddyText(), "1,235");
    SetWindowTextA(m_buddy, "many");
    EXPECT_EQ(HIWORD(SendMessageA(m_spin, UDM_GETPOS, 0, 0)), 1); // not a number
    BOOL failed = FALSE;
    EXPECT_EQ(SendMessageA(m_spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)), 1235);
    EXPECT_TRUE(failed);
}

TEST_F(UpDown, WrapGoesRoundTheRange)
{
    MakeWithBuddy(UDS_WRAP | UDS_NOTHOUSANDS);
    SendMessageA(m_spin, UDM_SETRANGE32, 1, 3);
    SendMessageA(m_spin, UDM_SETPOS32, 0, 3);
    ClickArrow(true);
    EXPECT_EQ(BuddyText(), "1");
    ClickArrow(false);
    EXPECT_EQ(BuddyText(), "3");
}

} // namespace
