// The pie page: its tree and what choosing an item makes current, the repeat buttons held down
// on the virtual clock, the tilt bars' snapping, cut limits, the linked subtypes' primary pie,
// a hundred series, a stored thickness of 0, and the preview.
#include "PageHostFixture.h"

#include "ChartPageIds.h"
#include "dialogs/PiePageRules.h"

#include <jvchart/ChartPiePage.h>

#include <pravane/gdi/Guards.h>
#include <testkit/Clock.h>
#include <testkit/Input.h>
#include <testkit/ModalScript.h>
#include <win32/CommDlg.h>
#include <win32/ImageList.h>

namespace {

using jvchart::PieItemRef;

TEST(PiePageRules, TreeDataKeepsPieAndSectorApart)
{
    const PieItemRef refs[] = { { 1, 0 }, { 1, 99 }, { 1, 100 }, { 2, 0 }, { 100, 101 }, { 150, 10000 } };
    for (const PieItemRef& ref : refs)
        EXPECT_EQ(jvchart::DecodePieItem(jvchart::EncodePieItem(ref)), ref) << ref.pie << ' ' << ref.sector;
    EXPECT_NE(jvchart::EncodePieItem({ 1, 100 }), jvchart::EncodePieItem({ 2, 0 }));
}

TEST(PiePageRules, TiltsSnapToEdgeOnAndJumpPastIt)
{
    struct Case {
        int from;
        int wanted;
        int snapped;
    };
    const Case cases[] = { { 0, 88, 90 }, { 0, 81, 90 }, { 0, 79, 75 }, { 90, 95, 105 }, { 90, 85, 75 },
        { 90, 90, 90 }, { 0, 200, 180 }, { 0, -5, 0 }, { 60, 73, 70 }, { 105, 100, 90 }, { 0, 47, 45 } };
    for (const Case& c : cases)
        EXPECT_EQ(jvchart::SnapTilt(c.from, c.wanted), c.snapped) << c.from << " -> " << c.wanted;
}

TEST(PiePageRules, SizeButtonsKeepTheProportionAndSurviveNoThickness)
{
    PIESTRUCT pie {};
    pie.nRadius = 2500;
    pie.nThickness = 500;
    while (jvchart::GrowPie(pie)) { }
    EXPECT_EQ(pie.nRadius, 5100);
    EXPECT_EQ(pie.nThickness, 1020);
    pie.nRadius = 2500;
    pie.nThickness = 500;
    while (jvchart::ShrinkPie(pie)) { }
    EXPECT_EQ(pie.nRadius, 900);
    EXPECT_EQ(pie.nThickness, 180);

    PIESTRUCT stored {};
    stored.nRadius = 2500; // a stored record may carry no thickness
    EXPECT_TRUE(jvchart::GrowPie(stored));
    EXPECT_GE(stored.nThickness, 1);
    stored.nRadius = 0;
    stored.nThickness = 0;
    EXPECT_TRUE(jvchart::GrowPie(stored));
    EXPECT_EQ(stored.nRadius, 200);
    EXPECT_GE(stored.nThickness, 1);
}

class PiePageTest : public pagetest::PageTest {
protected:
    void Open(int grtp, int series, int categories)
    {
        m_host
            = std::make_unique<pagetest::TestPageHost>(pagetest::ModelOf(CT_PIE, grtp, series, categories));
        ASSERT_TRUE(m_host->Open());
        m_page = std::make_unique<DChartPiePage>(m_host.get());
        ASSERT_TRUE(m_page->Create(m_host.get()));
        m_page->ShowWindow(SW_SHOW);
        testkit::PumpMessages();
        ASSERT_NE(m_page->CurrentPie(), nullptr);
    }
    pagetest::Borrowed<CTreeCtrl> Tree()
    {
        return pagetest::Borrowed<CTreeCtrl>(::GetDlgItem(m_page->m_hWnd, IDC_PIE_TREE));
    }
    // Chooses the tree item that stands for `ref`; false when there is none.
    bool Choose(PieItemRef ref)
    {
        for (HTREEITEM item = Tree()->GetRootItem(); item; item = Next(item))
            if (jvchart::DecodePieItem(Tree()->GetItemData(item)) == ref)
                return Tree()->SelectItem(item);
        return false;
    }
    HTREEITEM Next(HTREEITEM item)
    {
        if (HTREEITEM child = Tree()->GetChildItem(item))
            return child;
        for (; item; item = Tree()->GetParentItem(item))
            if (HTREEITEM sibling = Tree()->GetNextSiblingItem(item))
                return sibling;
        return nullptr;
    }
    // The colour at the middle of the swatch the tree shows for `ref`.
    COLORREF SwatchColor(PieItemRef ref)
    {
        HTREEITEM item = Tree()->GetRootItem();
        while (item && jvchart::DecodePieItem(Tree()->GetItemData(item)) != ref)
            item = Next(item);
        TVITEM shown {};
        shown.mask = TVIF_IMAGE;
        shown.hItem = item;
        const auto images = reinterpret_cast<HIMAGELIST>(Tree()->SendMessage(TVM_GETIMAGELIST, TVSIL_NORMAL));
        if (!item || !Tree()->GetItem(&shown) || !images)
            return CLR_INVALID;
        const gdi::GdiObject<HDC> memory(CreateCompatibleDC(nullptr));
        const gdi::GdiObject<HBITMAP> canvas(CreateBitmap(16, 16, 1, 32, nullptr));
        const gdi::ScopedSelect selected(memory.Get(), canvas.Get());
        ImageList_Draw(images, shown.iImage, memory.Get(), 0, 0, ILD_NORMAL);
        return GetPixel(memory.Get(), 8, 8);
    }
    bool Enabled(int id) { return m_page->GetDlgItem(id)->IsWindowEnabled(); }
    void Scroll(UINT message, int bar, UINT code, int pos = 0)
    {
        m_page->SendMessage(
            message, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(m_page->GetDlgItem(bar)->m_hWnd));
    }
    // Holds the mouse on a button for `repeats` repeat delays, then lets go.
    void Hold(int id, int repeats)
    {
        CRect rc;
        m_page->GetDlgItem(id)->GetClientRect(&rc);
        const POINT centre
            = testkit::ClientPoint(m_page->GetDlgItem(id)->m_hWnd, rc.Width() / 2, rc.Height() / 2);
        testkit::MouseDown(testkit::MouseButton::Left, centre);
        testkit::AdvanceAndPump(m_clock, DChartPiePage::kRepeatDelayMs * static_cast<DWORD>(repeats));
        testkit::MouseUp(testkit::MouseButton::Left, centre);
        testkit::PumpMessages();
    }

    testkit::VirtualClock m_clock;
    std::unique_ptr<pagetest::TestPageHost> m_host;
    std::unique_ptr<DChartPiePage> m_page;
};

TEST_F(PiePageTest, TheTreeHoldsEveryPieWithItsSectorsAndChoosingSelects)
{
    Open(jvchart::kMultiplePie, 3, 2);
    EXPECT_EQ(Tree()->GetCount(), 2u + 2u * 3u);
    EXPECT_STREQ(Tree()->GetItemText(Tree()->GetRootItem()), "C1");
    EXPECT_FALSE(Enabled(IDC_PIE_COLOR)); // a pie is chosen

    ASSERT_TRUE(Choose({ 2, 3 }));
    EXPECT_EQ(m_page->CurrentPie(), jvchart::PieAt(*m_page->Engine(), 2));
    ASSERT_NE(m_page->CurrentSector(), nullptr);
    EXPECT_TRUE(m_page->CurrentSector()->bSelected);
    EXPECT_TRUE(Enabled(IDC_PIE_COLOR));
    EXPECT_TRUE(Enabled(IDC_PIE_CUT_MORE));
    EXPECT_FALSE(Enabled(IDC_PIE_CUT_LESS));

    ASSERT_TRUE(Choose({ 1, 1 }));
    EXPECT_FALSE(jvchart::SectorAt(*jvchart::PieAt(*m_page->Engine(), 2), 3)->bSelected);
}

TEST_F(PiePageTest, HoldingTheSizeButtonsRepeatsUntilTheLimits)
{
    Open(jvchart::kMultiplePie, 3, 2);
    PIESTRUCT* pie = m_page->CurrentPie();
    ASSERT_EQ(pie->nRadius, 2500);
    Hold(IDC_PIE_LARGER, 20);
    pie = m_page->CurrentPie();
    EXPECT_EQ(pie->nRadius, 5100);
    EXPECT_EQ(pie->nThickness, 1020);

    pie->nRadius = 2500;
    pie->nThickness = 500;
    Hold(IDC_PIE_SMALLER, 20);
    EXPECT_EQ(m_page->CurrentPie()->nRadius, 900);
    EXPECT_EQ(m_page->CurrentPie()->nThickness, 180);

    // A click is one step.
    Hold(IDC_PIE_LARGER, 0);
    EXPECT_EQ(m_page->CurrentPie()->nRadius, 1100);
}

TEST_F(PiePageTest, TiltBarsSnapAndEdgeOnStopsRotationAndCuts)
{
    Open(jvchart::kMultiplePie, 3, 2);
    ASSERT_TRUE(Choose({ 1, 2 }));
    Scroll(WM_VSCROLL, IDC_PIE_TILT_V, SB_THUMBPOSITION, 88);
    EXPECT_EQ(m_page->CurrentPie()->nTiltV, 90);
    EXPECT_EQ(m_page->CurrentPie()->nSavedTiltV, 90);
    for (int id : { IDC_PIE_ROTATE_LEFT, IDC_PIE_ROTATE_RIGHT, IDC_PIE_CUT_MORE, IDC_PIE_CUT_LESS })
        EXPECT_FALSE(Enabled(id)) << id;
    Scroll(WM_VSCROLL, IDC_PIE_TILT_V, SB_LINEDOWN);
    EXPECT_EQ(m_page->CurrentPie()->nTiltV, 105);
    EXPECT_TRUE(Enabled(IDC_PIE_ROTATE_LEFT));
    Scroll(WM_VSCROLL, IDC_PIE_TILT_V, SB_THUMBPOSITION, 90);
    Scroll(WM_VSCROLL, IDC_PIE_TILT_V, SB_LINEUP);
    EXPECT_EQ(m_page->CurrentPie()->nTiltV, 75);

    // The horizontal bar takes over: the vertical tilt goes.
    Scroll(WM_HSCROLL, IDC_PIE_TILT_H, SB_PAGERIGHT);
    EXPECT_EQ(m_page->CurrentPie()->nTiltH, 15);
    EXPECT_EQ(m_page->CurrentPie()->nTiltV, 0);
    // Flat, then back to the saved tilt.
    m_page->SendMessage(WM_COMMAND, IDC_PIE_FLAT);
    EXPECT_EQ(m_page->CurrentPie()->nTiltH, 0);
    m_page->SendMessage(WM_COMMAND, IDC_PIE_FLAT);
    EXPECT_EQ(m_page->CurrentPie()->nTiltH, 15);
}

TEST_F(PiePageTest, CutMoreStopsAt50)
{
    Open(jvchart::kMultiplePie, 3, 2);
    ASSERT_TRUE(Choose({ 1, 2 }));
    for (int press = 0; press < 49; ++press)
        m_page->SendMessage(DChartPiePage::kRepeatMessage, IDC_PIE_CUT_MORE);
    EXPECT_EQ(m_page->CurrentSector()->bCut, 50);
    EXPECT_FALSE(Enabled(IDC_PIE_CUT_MORE));
    EXPECT_TRUE(Enabled(IDC_PIE_CUT_LESS));
    m_page->SendMessage(DChartPiePage::kRepeatMessage, IDC_PIE_CUT_MORE);
    EXPECT_EQ(m_page->CurrentSector()->bCut, 50);
    m_page->SendMessage(DChartPiePage::kRepeatMessage, IDC_PIE_CUT_LESS);
    EXPECT_EQ(m_page->CurrentSector()->bCut, 49);
    EXPECT_TRUE(Enabled(IDC_PIE_CUT_MORE));
}

TEST_F(PiePageTest, ThePrimaryPieOfALinkedChartDoesNotRotate)
{
    Open(jvchart::kPiePie, 3, 4);
    ASSERT_TRUE(Choose({ 1, 0 }));
    EXPECT_FALSE(Enabled(IDC_PIE_ROTATE_LEFT));
    EXPECT_FALSE(Enabled(IDC_PIE_CUT_MORE)); // the root stands for no sector
    ASSERT_TRUE(Choose({ 1, 2 }));
    EXPECT_FALSE(Enabled(IDC_PIE_ROTATE_RIGHT));
    EXPECT_TRUE(Enabled(IDC_PIE_CUT_MORE));
    ASSERT_TRUE(Choose({ 2, 1 }));
    EXPECT_TRUE(Enabled(IDC_PIE_ROTATE_LEFT));
}

TEST_F(PiePageTest, AHundredSeriesKeepEverySectorApart)
{
    Open(jvchart::kMultiplePie, 100, 2);
    ASSERT_TRUE(Choose({ 1, 100 }));
    EXPECT_EQ(m_page->CurrentPie(), jvchart::PieAt(*m_page->Engine(), 1));
    EXPECT_EQ(m_page->CurrentSector(), jvchart::SectorAt(*m_page->CurrentPie(), 100));
    ASSERT_TRUE(Choose({ 2, 1 }));
    EXPECT_EQ(m_page->CurrentPie(), jvchart::PieAt(*m_page->Engine(), 2));
}

TEST_F(PiePageTest, FormatAndStyleChangeTheCurrentPie)
{
    Open(jvchart::kMultiplePie, 3, 2);
    ASSERT_TRUE(Choose({ 2, 0 }));
    const int percent = m_page->CurrentPie()->bShowPercent;
    CheckDlgButton(m_page->m_hWnd, IDC_PIE_PERCENT, percent ? BST_UNCHECKED : BST_CHECKED);
    m_page->SendMessage(WM_COMMAND, IDC_PIE_PERCENT);
    EXPECT_EQ(m_page->CurrentPie()->bShowPercent, !percent);
    m_page->SendMessage(WM_COMMAND, IDC_PIE_BLOCK_UP);
    EXPECT_TRUE(m_page->CurrentPie()->bStepped);
    EXPECT_EQ(m_page->CurrentPie()->bStepMode, 2);
    m_page->SendMessage(WM_COMMAND, IDC_PIE_PLANE);
    EXPECT_FALSE(m_page->CurrentPie()->bStepped);
    ASSERT_TRUE(Choose({ 1, 0 }));
    ASSERT_TRUE(Choose({ 2, 0 }));
    EXPECT_EQ(IsDlgButtonChecked(m_page->m_hWnd, IDC_PIE_PLANE), BST_CHECKED);
    EXPECT_EQ(jvchart::PieAt(*m_page->Engine(), 1)->bShowPercent, percent);
    EXPECT_EQ(IsDlgButtonChecked(m_page->m_hWnd, IDC_PIE_PERCENT), percent ? BST_UNCHECKED : BST_CHECKED);
}

TEST_F(PiePageTest, ChangeColorRecoloursTheChosenSectorAndApplyKeepsTheChoice)
{
    Open(jvchart::kMultiplePie, 3, 2);
    // The second sectors of both pies share a colour, and so a swatch, until one is recoloured.
    const COLORREF before = jvchart::SectorAt(*jvchart::PieAt(*m_page->Engine(), 1), 2)->crColor;
    EXPECT_EQ(SwatchColor({ 1, 2 }), before);
    EXPECT_EQ(SwatchColor({ 2, 2 }), before);
    ASSERT_TRUE(Choose({ 2, 2 }));
    testkit::ModalScript script;
    script
        .Then([](user::ModalLoop& loop) {
            // The choose-colour dialog's "More..." opens the colour dialog.
            for (HWND child = GetWindow(loop.Window(), GW_CHILD); child;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                char caption[32] {};
                GetWindowTextA(child, caption, sizeof caption);
                if (std::string(caption) == "&More...")
                    SendMessageA(loop.Window(), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(child)),
                        reinterpret_cast<LPARAM>(child));
            }
        })
        .SetControlText(COLOR_RED, "10")
        .SetControlText(COLOR_GREEN, "20")
        .SetControlText(COLOR_BLUE, "30")
        .Click(IDOK);
    m_page->SendMessage(WM_COMMAND, IDC_PIE_COLOR);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(script.PendingSteps(), 0u);
    ASSERT_NE(m_page->CurrentSector(), nullptr);
    EXPECT_EQ(m_page->CurrentSector()->crColor, RGB(10, 20, 30));
    EXPECT_NE(jvchart::SectorAt(*jvchart::PieAt(*m_page->Engine(), 1), 2)->crColor, RGB(10, 20, 30));
    EXPECT_EQ(SwatchColor({ 2, 2 }), RGB(10, 20, 30));
    EXPECT_EQ(SwatchColor({ 1, 2 }), before);

    const int refreshes = m_host->m_refreshes;
    m_page->SendMessage(WM_COMMAND, IDC_PIE_APPLY);
    EXPECT_EQ(m_host->m_refreshes, refreshes + 1);
    ASSERT_NE(m_page->CurrentSector(), nullptr);
    EXPECT_EQ(m_page->CurrentSector(), jvchart::SectorAt(*jvchart::PieAt(*m_page->Engine(), 2), 2));
    EXPECT_TRUE(m_page->CurrentSector()->bSelected);
}

TEST_F(PiePageTest, ThePreviewShowsTheCurrentPieAndTheKeysReachTheSheet)
{
    Open(jvchart::kMultiplePie, 3, 2);
    const auto preview = reinterpret_cast<HBITMAP>(
        m_page->GetDlgItem(IDC_PIE_PREVIEW)->SendMessage(STM_GETIMAGE, IMAGE_BITMAP));
    EXPECT_NE(preview, nullptr);
    m_page->SendMessage(WM_COMMAND, IDOK);
    m_page->SendMessage(WM_COMMAND, IDCANCEL);
    testkit::PumpMessages();
    EXPECT_EQ(m_host->m_commands, (std::vector<int> { IDOK, IDCANCEL }));
}

} // namespace

namespace {

class PieInSheetTest : public pagetest::PageTest { };

TEST_F(PieInSheetTest, TheStyleTabOfAPieChartIsThePiePageAndOkKeepsItsEdits)
{
    DChart chart(CT_PIE);
    testkit::ModalScript script;
    script.Then([](user::ModalLoop& loop) {
        HWND page = nullptr;
        for (HWND child = GetWindow(loop.Window(), GW_CHILD); child && !page;
             child = GetWindow(child, GW_HWNDNEXT))
            if (GetDlgItem(child, IDC_PIE_TREE))
                page = child;
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(IsWindowVisible(page));
        EXPECT_GT(SendDlgItemMessageA(page, IDC_PIE_TREE, TVM_GETCOUNT, 0, 0), 0);
        // The first pie grows by one step.
        SendMessageA(page, DChartPiePage::kRepeatMessage, IDC_PIE_LARGER, 0);
        UpdateWindow(loop.Window());
    });
    script.Click(IDOK);
    ASSERT_EQ(chart.EditProp(1), 1);
    EXPECT_TRUE(script.Errors().empty());
    ASSERT_NE(chart.m_pPie, nullptr);
    chart.m_pPie->Rebuild();
    ASSERT_NE(jvchart::PieAt(*chart.m_pPie, 1), nullptr);
    EXPECT_EQ(jvchart::PieAt(*chart.m_pPie, 1)->nRadius, 2700);
}

} // namespace
