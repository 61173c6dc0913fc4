// Docking control bars: the strip a docked bar takes from the frame on each side, floating in
// an owned frame of its own, and the dock context's remembered places across toggles.
#include "WindowFixtures.h"

namespace {

constexpr UINT kBarId = 0xE805;
// Thickness and length differ so that a bar laid out the wrong way round shows up in the measured
// rectangles.
constexpr int kThickness = 30;
constexpr int kLength = 120;

// A bar as long as kLength and as thick as kThickness, whichever way it lies.
class CPlainBar : public CControlBar {
public:
    // Ignores the stretch flag, so a docked bar keeps its length instead of filling the side: 120
    // by 30 when horizontal, 30 by 120 when vertical.
    CSize CalcFixedLayout(BOOL, BOOL bHorz) override
    {
        return bHorz ? CSize(kLength, kThickness) : CSize(kThickness, kLength);
    }
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override { }
};

class DockingTest : public WindowTest {
protected:
    void SetUp() override
    {
        // On the heap because a frame deletes itself when its window is destroyed; TearDown
        // therefore calls DestroyWindow and never delete.
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Frame", WS_POPUP | WS_VISIBLE, CRect(20, 20, 420, 320)));
        // The size given here does not matter: the frame's layout gives the window with this id
        // whatever the bars leave over.
        ASSERT_TRUE(
            m_pane.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 1, 1), m_frame, AFX_IDW_PANE_FIRST));
        ASSERT_TRUE(
            m_bar.Create(nullptr, "Library", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), m_frame, kBarId));
        // Makes the frame's dock bars, which DockControlBar and GetControlBar need before a bar
        // can be docked. The call on the bar below sets the sides it accepts and gives it its dock
        // context.
        m_frame->EnableDocking(CBRS_ALIGN_ANY);
        m_bar.EnableDocking(CBRS_ALIGN_ANY);
    }
    void TearDown() override
    {
        m_frame->DestroyWindow();
        WindowTest::TearDown();
    }

    CRect PaneRect() const
    {
        CRect rect;
        m_pane.GetWindowRect(&rect);
        m_frame->ScreenToClient(&rect);
        return rect;
    }
    CRect BarRectInFrame() const
    {
        CRect rect;
        m_bar.GetWindowRect(&rect);
        m_frame->ScreenToClient(&rect);
        return rect;
    }

    CFrameWnd* m_frame = nullptr;
    CWnd m_pane;
    CPlainBar m_bar;
};

} // namespace

TEST_F(DockingTest, EachSideGivesTheBarAStripOfTheClientArea)
{
    CRect client;
    m_frame->GetClientRect(&client);
    const struct {
        UINT dockBar;
        CRect pane;
        CRect bar;
    } cases[] = {
        { AFX_IDW_DOCKBAR_TOP, { 0, kThickness, client.right, client.bottom },
            { 0, 0, kLength, kThickness } },
        { AFX_IDW_DOCKBAR_BOTTOM, { 0, 0, client.right, client.bottom - kThickness },
            { 0, client.bottom - kThickness, kLength, client.bottom } },
        { AFX_IDW_DOCKBAR_LEFT, { kThickness, 0, client.right, client.bottom },
            { 0, 0, kThickness, kLength } },
        { AFX_IDW_DOCKBAR_RIGHT, { 0, 0, client.right - kThickness, client.bottom },
            { client.right - kThickness, 0, client.right, kLength } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dockBar);
        // The same bar moves from side to side without floating in between, so each pane rectangle
        // also proves that the strip on the previous side was given back.
        m_frame->DockControlBar(&m_bar, c.dockBar);
        EXPECT_EQ(PaneRect(), c.pane);
        EXPECT_EQ(BarRectInFrame(), c.bar);
        EXPECT_FALSE(m_bar.IsFloating());
        // A docked bar is a child of the dock bar on that side, not of the frame itself.
        EXPECT_EQ(::GetParent(m_bar.m_hWnd), m_frame->GetControlBar(c.dockBar)->m_hWnd);
        EXPECT_EQ(m_bar.m_pDockContext->m_uMRUDockID, c.dockBar);
    }
    // Hidden, the bar gives its strip back.
    m_frame->ShowControlBar(&m_bar, FALSE, FALSE);
    EXPECT_EQ(PaneRect(), client);
}

TEST_F(DockingTest, WithoutASideTheBarTakesTheFirstItMayDockTo)
{
    m_bar.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    // With no dock bar named, the sides are tried in turn against those the bar accepts. Top and
    // bottom are ruled out above, and left comes before right.
    m_frame->DockControlBar(&m_bar);
    EXPECT_EQ(m_bar.m_pDockContext->m_uMRUDockID, static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_EQ(PaneRect().left, kThickness);
}

TEST_F(DockingTest, AFloatingBarLivesInAnOwnedPopupAndGivesTheClientAreaBack)
{
    m_frame->DockControlBar(&m_bar, AFX_IDW_DOCKBAR_TOP);
    m_frame->FloatControlBar(&m_bar, CPoint(300, 200));
    ASSERT_TRUE(m_bar.IsFloating());
    // Two steps up: the bar's parent is a dock bar, and that dock bar's parent is the floating
    // frame.
    const HWND floating = ::GetParent(::GetParent(m_bar.m_hWnd));
    EXPECT_TRUE(::GetWindowLongPtrA(floating, GWL_STYLE) & WS_POPUP);
    EXPECT_EQ(::GetWindow(floating, GW_OWNER), m_frame->m_hWnd);
    EXPECT_TRUE(::IsWindowVisible(floating));
    CRect frameRect, barRect;
    ::GetWindowRect(floating, &frameRect);
    EXPECT_EQ(frameRect.TopLeft(), CPoint(300, 200));
    m_bar.GetWindowRect(&barRect);
    EXPECT_EQ(barRect.Size(), CSize(kLength, kThickness));
    CRect client;
    m_frame->GetClientRect(&client);
    EXPECT_EQ(PaneRect(), client);
    // Hiding the bar hides its floating frame.
    m_frame->ShowControlBar(&m_bar, FALSE, FALSE);
    EXPECT_FALSE(::IsWindowVisible(floating));
}

TEST_F(DockingTest, TogglingKeepsWhereTheBarWasDockedAndWhereItFloated)
{
    // Docked on the right, partway down, then floated and toggled back and forth.
    CRect wanted(0, 40, kThickness, 40 + kLength);
    // DockControlBar takes its rectangle in screen coordinates, while 40 is meant as a distance
    // from the top of the right dock bar.
    m_frame->GetControlBar(AFX_IDW_DOCKBAR_RIGHT)->ClientToScreen(&wanted);
    m_frame->DockControlBar(&m_bar, AFX_IDW_DOCKBAR_RIGHT, &wanted);
    CDockContext& context = *m_bar.m_pDockContext;
    // A copy, not a reference, because the toggles below may rewrite the context's own rectangle.
    const CRect docked = context.m_rectMRUDockPos;
    EXPECT_EQ(docked.top, 40);

    m_frame->FloatControlBar(&m_bar, CPoint(250, 150), CBRS_ALIGN_LEFT);
    // The bar starts each round floating, so the first toggle docks it and the second floats it
    // again. The second round would show any drift in places saved during the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        context.ToggleDocking();
        ASSERT_FALSE(m_bar.IsFloating());
        EXPECT_EQ(context.m_uMRUDockID, static_cast<UINT>(AFX_IDW_DOCKBAR_RIGHT));
        EXPECT_EQ(context.m_rectMRUDockPos, docked);
        EXPECT_EQ(BarRectInFrame().top, 40);

        context.ToggleDocking();
        ASSERT_TRUE(m_bar.IsFloating());
        CRect frameRect;
        ::GetWindowRect(::GetParent(::GetParent(m_bar.m_hWnd)), &frameRect);
        EXPECT_EQ(frameRect.TopLeft(), CPoint(250, 150));
        // The alignment passed to FloatControlBar must survive docking on the right, which gives
        // the bar another alignment for as long as it is docked.
        EXPECT_EQ(m_bar.GetBarStyle() & CBRS_ALIGN_ANY, static_cast<DWORD>(CBRS_ALIGN_LEFT));
    }
}

TEST_F(DockingTest, ABarDeletedWhileDockedGivesItsStripBack)
{
    auto* other = new CPlainBar;
    ASSERT_TRUE(
        other->Create(nullptr, "Other", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), m_frame, kBarId + 1));
    other->EnableDocking(CBRS_ALIGN_ANY);
    m_frame->DockControlBar(&m_bar, AFX_IDW_DOCKBAR_LEFT);
    m_frame->DockControlBar(other, AFX_IDW_DOCKBAR_TOP);
    // This strip is due to the second bar alone, since m_bar on the left narrows the pane but does
    // not lower it.
    EXPECT_EQ(PaneRect().top, kThickness);
    delete other;
    // The layout must be run again before the pane can grow into the deleted bar's strip.
    m_frame->RecalcLayout();
    EXPECT_EQ(PaneRect().top, 0);
}
