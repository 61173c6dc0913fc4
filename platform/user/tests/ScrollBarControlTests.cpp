// Scroll-bar controls: SBM_* messages over the control's own state, and arrow and track
// clicks reported to the parent, which moves the position itself.
#include <testkit/DialogTestKit.h>

#include <testkit/Input.h>

namespace {

using dialogtest::Note;

class ScrollBarControl : public dialogtest::ControlTest { };

TEST_F(ScrollBarControl, MessagesAndClicks)
{
    const HWND bar = dialogtest::CreateControl(m_parent, WC_SCROLLBARA, SBS_VERT, { 5, 5, 22, 205 }, 90);
    SendMessageA(bar, SBM_SETRANGE, 0, 50);
    EXPECT_EQ(SendMessageA(bar, SBM_SETPOS, 80, TRUE), 0);
    EXPECT_EQ(SendMessageA(bar, SBM_GETPOS, 0, 0), 50); // clamped to the range
    INT low = -1, high = -1;
    SendMessageA(bar, SBM_GETRANGE, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 50);
    SendMessageA(bar, SBM_SETPOS, 25, TRUE);
    dialogtest::Parent().notes.clear();
    testkit::Click(testkit::MouseButton::Left, testkit::ClientPoint(bar, 8, 4)); // the up arrow
    testkit::Click(testkit::MouseButton::Left, testkit::ClientPoint(bar, 8, 195)); // the down arrow
    testkit::Click(testkit::MouseButton::Left, testkit::ClientPoint(bar, 8, 30)); // the track above the thumb
    testkit::PumpMessages();
    const std::vector<Note> want { { WM_VSCROLL, 90, SB_LINEUP, 0 }, { WM_VSCROLL, 90, SB_ENDSCROLL, 0 },
        { WM_VSCROLL, 90, SB_LINEDOWN, 0 }, { WM_VSCROLL, 90, SB_ENDSCROLL, 0 },
        { WM_VSCROLL, 90, SB_PAGEUP, 0 }, { WM_VSCROLL, 90, SB_ENDSCROLL, 0 } };
    EXPECT_EQ(dialogtest::NotesOf(WM_VSCROLL), want);
    EXPECT_EQ(SendMessageA(bar, SBM_GETPOS, 0, 0), 25); // the parent moves it, not the bar
}

} // namespace
