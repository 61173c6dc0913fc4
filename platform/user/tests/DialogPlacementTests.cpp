// Where new dialogs appear: the template's position is the client area's, relative to the
// owner's client area or the screen; DS_CENTER centres on the desktop; a top-level dialog
// stays on the desktop, and DM_REPOSITION brings one back.
#include <testkit/DialogTestKit.h>

#include <win32/SystemMetrics.h>

#include <pravane/gdi/Rects.h>

namespace {

using dialogtest::TemplateBuilder;

INT_PTR CALLBACK PlainProc(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG;
}

RECT WindowRectOf(HWND hwnd)
{
    RECT rc {};
    GetWindowRect(hwnd, &rc);
    return rc;
}

// The dialog's client area's top left corner on the screen.
POINT ClientOrigin(HWND hDlg)
{
    POINT pt { 0, 0 };
    ClientToScreen(hDlg, &pt);
    return pt;
}

// A template position in pixels of the dialog's font.
POINT Pixels(HWND hDlg, short x, short y)
{
    RECT rc { x, y, x, y };
    MapDialogRect(hDlg, &rc);
    return { rc.left, rc.top };
}

bool OnDesktop(const RECT& rc)
{
    return rc.left >= 0 && rc.top >= 0 && rc.right <= GetSystemMetrics(SM_CXSCREEN)
        && rc.bottom <= GetSystemMetrics(SM_CYSCREEN);
}

class DialogPlacement : public testing::Test {
protected:
    void SetUp() override
    {
        usertest::ResetWindows();
        m_owner = dialogtest::CreateParent({ 200, 150, 600, 450 });
    }
    void TearDown() override { usertest::ResetWindows(); }

    HWND Make(DWORD style, short x, short y, bool owned)
    {
        TemplateBuilder t(
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | style, { x, y, x + 120, y + 60 }, "Placed");
        return CreateDialogIndirectParamA(nullptr, t.Get(), owned ? m_owner : nullptr, PlainProc, 0);
    }

    HWND m_owner = nullptr;
};

TEST_F(DialogPlacement, TemplatePositionPlacesTheClientArea)
{
    POINT ownerClient { 0, 0 };
    ClientToScreen(m_owner, &ownerClient);
    const struct {
        const char* what;
        DWORD style;
        bool owned;
        POINT base; // what the template position is relative to
    } cases[] = {
        { "owned: the owner's client area", 0, true, ownerClient },
        { "owner-less: the desktop", 0, false, { 0, 0 } },
        { "DS_ABSALIGN: the screen", DS_ABSALIGN, true, { 0, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND hDlg = Make(c.style, 30, 20, c.owned);
        ASSERT_NE(hDlg, nullptr);
        const POINT offset = Pixels(hDlg, 30, 20);
        const POINT client = ClientOrigin(hDlg);
        EXPECT_EQ(client.x, c.base.x + offset.x);
        EXPECT_EQ(client.y, c.base.y + offset.y);
        DestroyWindow(hDlg);
    }
}

TEST_F(DialogPlacement, TopLevelDialogsStayOnTheDesktop)
{
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    const struct {
        const char* what;
        short x, y;
        bool owned;
        bool atLeft, atTop, atRight, atBottom; // the edges it is moved to, no further than needed
    } cases[] = {
        { "owner-less at 0,0: the frame would start off the desktop", 0, 0, false, true, true, false, false },
        { "beyond the bottom right", 2000, 2000, false, false, false, true, true },
        { "owned, past the right edge", 600, 10, true, false, false, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND hDlg = Make(0, c.x, c.y, c.owned);
        ASSERT_NE(hDlg, nullptr);
        const RECT rc = WindowRectOf(hDlg);
        EXPECT_TRUE(OnDesktop(rc)) << rc.left << ',' << rc.top << ',' << rc.right << ',' << rc.bottom;
        EXPECT_EQ(rc.left == 0, c.atLeft);
        EXPECT_EQ(rc.top == 0, c.atTop);
        EXPECT_EQ(rc.right == cx, c.atRight);
        EXPECT_EQ(rc.bottom == cy, c.atBottom);
        DestroyWindow(hDlg);
    }
}

TEST_F(DialogPlacement, CenteredDialogsSitInTheMiddleOfTheDesktop)
{
    for (const bool owned : { false, true }) {
        SCOPED_TRACE(owned ? "owned" : "owner-less");
        const HWND hDlg = Make(DS_CENTER, 5, 5, owned);
        ASSERT_NE(hDlg, nullptr);
        const RECT rc = WindowRectOf(hDlg);
        EXPECT_NEAR(rc.left + rc.right, GetSystemMetrics(SM_CXSCREEN), 1);
        EXPECT_NEAR(rc.top + rc.bottom, GetSystemMetrics(SM_CYSCREEN), 1);
        DestroyWindow(hDlg);
    }
}

TEST_F(DialogPlacement, RepositionBringsADialogBackOnTheDesktop)
{
    const HWND hDlg = Make(0, 10, 10, false);
    ASSERT_NE(hDlg, nullptr);
    const RECT before = WindowRectOf(hDlg);
    SetWindowPos(hDlg, nullptr, -40, GetSystemMetrics(SM_CYSCREEN) - 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessageA(hDlg, DM_REPOSITION, 0, 0);
    const RECT after = WindowRectOf(hDlg);
    EXPECT_TRUE(OnDesktop(after));
    EXPECT_EQ(after.left, 0);
    EXPECT_EQ(after.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(gdi::Width(after), gdi::Width(before));

    // A dialog already on the desktop stays where it is.
    SetWindowPos(hDlg, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessageA(hDlg, DM_REPOSITION, 0, 0);
    EXPECT_EQ(WindowRectOf(hDlg).left, 100);
    EXPECT_EQ(WindowRectOf(hDlg).top, 100);
}

} // namespace
