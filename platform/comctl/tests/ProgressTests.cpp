// Progress bars: ranges, clamped positions and steps that start over past the end.
#include <testkit/DialogTestKit.h>

namespace {

class Progress : public dialogtest::ControlTest { };

TEST_F(Progress, StepsClampAndStartOver)
{
    const HWND bar = dialogtest::CreateControl(m_parent, PROGRESS_CLASSA, 0, { 5, 5, 205, 25 }, 302);
    EXPECT_EQ(SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100)), MAKELONG(0, 100)); // the old range
    EXPECT_EQ(SendMessageA(bar, PBM_SETSTEP, 1, 0), 10);
    EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 150, 0), 0);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 100);
    SendMessageA(bar, PBM_SETPOS, 99, 0);
    SendMessageA(bar, PBM_STEPIT, 0, 0);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 100);
    SendMessageA(bar, PBM_STEPIT, 0, 0); // past the end: from the start again
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 1);
    SendMessageA(bar, PBM_DELTAPOS, static_cast<WPARAM>(-5), 0);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 0);
    PBRANGE range {};
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 0);
    EXPECT_EQ(range.iHigh, 100);
}

} // namespace
