// Frames and toolbars: bar layout, idle command-UI updates of buttons and hosted controls,
// tooltip texts and fly-by prompts from "prompt\ntooltip" strings, self-deleting frames, and
// menus and toolbars loaded from resources.
#include "WindowFixtures.h"

#include <testkit/Pump.h>

namespace {

enum : UINT { kBack = 101, kForward, kKeep, kSeeAlso };

class CTestFrame : public CFrameWnd {
public:
    explicit CTestFrame(bool& deleted)
        : m_deleted(deleted)
    {
    }
    ~CTestFrame() override { m_deleted = true; }

    void OnBack() { ++backs; }
    void OnUpdateForward(CCmdUI* pCmdUI) { pCmdUI->Enable(forwardEnabled); }
    void OnUpdateKeep(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }

    int backs = 0;
    BOOL forwardEnabled = FALSE;
    CToolBar toolBar;
    CButton seeAlso;
    CStatic status;
    CWnd pane;

    DECLARE_MESSAGE_MAP()

private:
    bool& m_deleted;
};

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_COMMAND(kBack, OnBack)
    ON_UPDATE_COMMAND_UI(kForward, OnUpdateForward)
    ON_UPDATE_COMMAND_UI(kKeep, OnUpdateKeep)
END_MESSAGE_MAP()

class FrameTest : public WindowTest {
protected:
    void SetUp() override
    {
        m_frame = new CTestFrame(m_deleted);
        ASSERT_TRUE(m_frame->Create(nullptr, "Frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300)));
        CToolBar& bar = m_frame->toolBar;
        ASSERT_TRUE(bar.Create(m_frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY));
        const UINT ids[] = { kBack, kForward, ID_SEPARATOR, kKeep, ID_SEPARATOR };
        ASSERT_TRUE(bar.SetButtons(ids, 5));
        // The last separator makes room for a push button that lives on the bar.
        bar.SetButtonInfo(4, kSeeAlso, TBBS_SEPARATOR, 100);
        CRect rcSeeAlso;
        bar.GetItemRect(4, &rcSeeAlso);
        ASSERT_TRUE(m_frame->seeAlso.Create(
            "See Also", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rcSeeAlso, &bar, kSeeAlso));
        ASSERT_TRUE(m_frame->status.Create(
            "", WS_CHILD | WS_VISIBLE, CRect(0, 280, 400, 300), m_frame, AFX_IDW_STATUS_BAR));
        ASSERT_TRUE(m_frame->pane.Create(
            nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 1, 1), m_frame, AFX_IDW_PANE_FIRST));
        m_frame->RecalcLayout();
        m_app.m_pMainWnd = m_frame;
    }
    void TearDown() override
    {
        if (!m_deleted)
            m_frame->DestroyWindow();
        EXPECT_TRUE(m_deleted);
        WindowTest::TearDown();
    }

    CString StatusText() const
    {
        CString text;
        m_frame->status.GetWindowText(text);
        return text;
    }
    CPoint ItemCenter(int nIndex) const
    {
        CRect rc;
        m_frame->toolBar.GetItemRect(nIndex, &rc);
        return rc.CenterPoint();
    }

    CWinApp m_app { "Frames" };
    bool m_deleted = false;
    CTestFrame* m_frame = nullptr;
};

} // namespace

TEST_F(FrameTest, BarTakesTheTopAndThePaneTheRest)
{
    CRect bar, pane, client;
    m_frame->GetClientRect(&client);
    m_frame->toolBar.GetWindowRect(&bar);
    m_frame->pane.GetWindowRect(&pane);
    m_frame->ScreenToClient(&bar);
    m_frame->ScreenToClient(&pane);
    EXPECT_EQ(bar.top, 0);
    EXPECT_EQ(bar.Width(), client.Width());
    EXPECT_GT(bar.Height(), 20);
    EXPECT_EQ(pane, CRect(0, bar.bottom, client.right, client.bottom));

    CRect separator;
    m_frame->toolBar.GetItemRect(4, &separator);
    EXPECT_EQ(separator.Width(), 100);
    EXPECT_EQ(m_frame->toolBar.GetItemID(0), kBack);
    EXPECT_EQ(m_frame->toolBar.CommandToIndex(kKeep), 3);
}

TEST_F(FrameTest, IdleUpdatesEnableAndCheckButtons)
{
    m_app.OnIdle(0);
    CToolBar& bar = m_frame->toolBar;
    EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONENABLED, kBack)); // a command handler exists
    EXPECT_FALSE(bar.SendMessage(TB_ISBUTTONENABLED, kForward)); // its update handler says no
    EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONCHECKED, kKeep));
    EXPECT_FALSE(m_frame->seeAlso.IsWindowEnabled()); // no handler at all

    m_frame->forwardEnabled = TRUE;
    m_app.OnIdle(0);
    EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONENABLED, kForward));

    // A click goes to the frame as a command.
    m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(kBack, BN_CLICKED), reinterpret_cast<LPARAM>(bar.m_hWnd));
    EXPECT_EQ(m_frame->backs, 1);
}

TEST_F(FrameTest, TooltipsAndFlyByPromptsComeFromTheStrings)
{
    const struct {
        UINT id;
        const char* tip;
    } cases[] = { { kBack, "Back" }, { kForward, "Forward" }, { kKeep, "" }, { 999, "" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        NMTTDISPINFOA info {};
        info.hdr = NMHDR { nullptr, c.id, TTN_NEEDTEXTA };
        m_frame->toolBar.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        ASSERT_NE(info.lpszText, nullptr);
        EXPECT_STREQ(info.lpszText, c.tip);
    }

    m_frame->toolBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ItemCenter(1).x, ItemCenter(1).y));
    EXPECT_EQ(StatusText(), "Go forward");
    m_frame->toolBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ItemCenter(3).x, ItemCenter(3).y));
    EXPECT_EQ(StatusText(), "Keep the page"); // a string without a tip is all prompt
    m_frame->toolBar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(399, 1));
    EXPECT_EQ(StatusText(), "");
}

namespace {

// A frame that makes its toolbar and pane while it is created, as frames usually do.
class CBuildingFrame : public CFrameWnd {
public:
    CToolBar toolBar;
    CWnd pane;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        const UINT ids[] = { kBack, kForward };
        if (!toolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP) || !toolBar.SetButtons(ids, 2))
            return -1;
        return pane.Create(
                   nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this, AFX_IDW_PANE_FIRST)
            ? 0
            : -1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBuildingFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

} // namespace

// The first layout comes while the frame is still hidden: a bar whose own style says visible
// gets its room then, without a second layout; a bar hidden later gives it back.
TEST_F(WindowTest, FrameCreatedVisibleInOneStepGivesItsBarRoom)
{
    CWinApp app { "Frames" };
    auto* frame = new CBuildingFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
    CRect bar, pane;
    frame->toolBar.GetWindowRect(&bar);
    frame->pane.GetWindowRect(&pane);
    frame->ScreenToClient(&bar);
    frame->ScreenToClient(&pane);
    EXPECT_GT(bar.Height(), 20);
    EXPECT_EQ(pane.top, bar.bottom);

    frame->ShowControlBar(&frame->toolBar, FALSE, FALSE);
    frame->pane.GetWindowRect(&pane);
    frame->ScreenToClient(&pane);
    EXPECT_EQ(pane.top, 0);
    frame->DestroyWindow(); // deletes the frame
}

TEST_F(WindowTest, FramesAndToolBarsLoadTheirResources)
{
    CWinApp app { "Frames" };
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->LoadFrame(11, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, "Program one");
    const HMENU menu = ::GetMenu(frame->m_hWnd);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(::GetMenuItemCount(menu), 1);

    CToolBar bar;
    ASSERT_TRUE(bar.Create(frame));
    ASSERT_TRUE(bar.LoadToolBar(60));
    EXPECT_FALSE(bar.LoadToolBar(61)); // no such toolbar
    frame->RecalcLayout();
    testkit::PumpMessages();
    HDC hdc = ::GetDC(bar.m_hWnd);
    for (int i = 0; i < 2; ++i) {
        CRect rc;
        bar.GetItemRect(i, &rc);
        const CPoint center = rc.CenterPoint();
        EXPECT_EQ(::GetPixel(hdc, center.x, center.y), i == 0 ? RGB(0, 255, 0) : RGB(0, 0, 255))
            << "button " << i;
    }
    ::ReleaseDC(bar.m_hWnd, hdc);
    frame->DestroyWindow(); // deletes the frame and its menu
    EXPECT_FALSE(::IsMenu(menu));

    // A frame whose menu cannot be loaded is not made, and deletes itself.
    auto* lost = new CFrameWnd;
    EXPECT_FALSE(lost->Create(
        nullptr, "Lost", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr, MAKEINTRESOURCE(999)));
}
