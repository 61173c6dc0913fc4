// Trackbars: range and position messages, keys and page clicks reported to the parent.
#include <testkit/DialogTestKit.h>

#include <testkit/Input.h>

namespace {

using dialogtest::Note;

// The base fixture's parent window is all that is needed; the class only gives the tests their own
// suite name.
class Trackbar : public dialogtest::ControlTest { };

TEST_F(Trackbar, KeysAndClicksMoveWithinTheRangeAndReport)
{
    const HWND bar = dialogtest::CreateControl(m_parent, TRACKBAR_CLASSA, WS_TABSTOP, { 5, 5, 205, 35 }, 80);
    // The low word is the minimum and the high word the maximum, so the range is 0 to 10.
    SendMessageA(bar, TBM_SETRANGE, TRUE, MAKELONG(0, 10));
    SendMessageA(bar, TBM_SETPAGESIZE, 0, 4);
    SendMessageA(bar, TBM_SETPOS, TRUE, 50); // clamped
    EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 10);
    SetFocus(bar);
    dialogtest::Parent().notes.clear();
    // The position goes from 10 to 9, then to 0.
    testkit::PressKey(VK_LEFT);
    testkit::PressKey(VK_HOME);
    testkit::PumpMessages();
    EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 0);
    testkit::Click(testkit::MouseButton::Left, testkit::ClientPoint(bar, 190, 15)); // right of the thumb
    testkit::PumpMessages();
    // One page up from 0, not the place clicked.
    EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 4);
    // Each action reports its own code and then TB_ENDTRACK, for keys as well as for clicks.
    const std::vector<Note> want { { WM_HSCROLL, 80, TB_LINEUP, 0 }, { WM_HSCROLL, 80, TB_ENDTRACK, 0 },
        { WM_HSCROLL, 80, TB_TOP, 0 }, { WM_HSCROLL, 80, TB_ENDTRACK, 0 }, { WM_HSCROLL, 80, TB_PAGEDOWN, 0 },
        { WM_HSCROLL, 80, TB_ENDTRACK, 0 } };
    EXPECT_EQ(dialogtest::NotesOf(WM_HSCROLL), want);
}

} // namespace
