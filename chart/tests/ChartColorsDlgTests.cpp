// The colours dialog: which colours it lists for each kind of chart, the transparent background
// both ways, a change through the choose-colour dialog, and Change with nothing selected.
#include "PageHostFixture.h"

#include "ChartPageIds.h"

#include <jvchart/ChartColorsDlg.h>
#include <jvchart/ChartSeriesDlg.h>

#include <classlib/CommonControls.h>
#include <testkit/ModalScript.h>
#include <win32/CommDlg.h>

#include <optional>

namespace {

// Reads column 0 from top to bottom, so a comparison with the result checks the order of the rows
// as well as their names. Each text is copied into a std::string before the temporary that
// GetItemText returns is destroyed.
std::vector<std::string> ListedNames(HWND dialog)
{
    pagetest::Borrowed<CListCtrl> list(GetDlgItem(dialog, IDC_COLORS_LIST));
    std::vector<std::string> names;
    for (int i = 0; i < list->GetItemCount(); ++i)
        names.emplace_back(static_cast<LPCTSTR>(list->GetItemText(i, 0)));
    return names;
}

// The id of the button of `dialog` that shows `text`, 0 when none does.
int ButtonWithText(HWND dialog, const char* text)
{
    // Only direct children are walked, and the caption must match exactly, with the ampersand of
    // its shortcut key. The buffer holds 63 characters and the terminator, so a longer caption is
    // cut and cannot match.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char caption[64] {};
        GetWindowTextA(child, caption, sizeof caption);
        if (std::string(caption) == text)
            return GetDlgCtrlID(child);
    }
    return 0;
}

class ChartColorsTest : public pagetest::PageTest { };

TEST_F(ChartColorsTest, ListsTheColoursTheChartUses)
{
    // A chart of `series` series and four categories, with the rows the list must show for it, in
    // order.
    struct Case {
        DCHARTTYPE type;
        int grtp;
        int series;
        std::vector<std::string> names;
    };
    // A bar chart gets one row per series and then the background. A high-low chart names only S1,
    // however many series it has; LINECOLOR joins it for kHiLoLines alone, and only when there is
    // a second series to take that colour from, which is why the last case, with one series, drops
    // it.
    const Case cases[] = {
        { CT_BAR, jvchart::kClusteredBar, 4, { "S1", "S2", "S3", "S4", "BACKGROUND" } },
        { CT_HILO, jvchart::kHiLoLines, 3, { "S1", "LINECOLOR", "BACKGROUND" } },
        { CT_HILO, jvchart::kHiLoNormal, 3, { "S1", "BACKGROUND" } },
        { CT_HILO, jvchart::kHiLoLines, 1, { "S1", "BACKGROUND" } },
    };
    for (const Case& c : cases) {
        const ChartData model = pagetest::ModelOf(c.type, c.grtp, c.series, 4);
        DChartColorsDlg dialog(model, nullptr);
        std::vector<std::string> names;
        testkit::ModalScript script;
        // The step runs inside DoModal, while the list window exists; the names must be copied out
        // here because the window is gone once DoModal returns. Ending the loop with IDCANCEL is
        // what makes DoModal return that value.
        script.Then([&](user::ModalLoop& loop) {
            names = ListedNames(loop.Window());
            loop.End(IDCANCEL);
        });
        ASSERT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(names, c.names) << "type " << c.type << " grtp " << c.grtp;
    }
}

TEST_F(ChartColorsTest, TheTransparentBoxTurnsTheBackgroundEitherWay)
{
    // `stored` is the model's background before the dialog opens, `checkedAtOk` the state the box
    // is given before OK, and `applied` the colour ApplyTo must then write. A high byte of 0xFF
    // marks the colour as transparent; the low three bytes keep the colour itself.
    struct Case {
        COLORREF stored;
        bool checkedAtOpen;
        int checkedAtOk;
        COLORREF applied;
    };
    // Clearing the box on 0xFF00FF00 strips the high byte and leaves 0x0000FF00; checking it on
    // 0x00123456 sets that byte and gives 0xFF123456. The last case leaves the box as it was and
    // must return the stored colour unchanged.
    const Case cases[] = {
        { 0xFF00FF00, true, BST_UNCHECKED, 0x0000FF00 }, // opaque in the copy's colour
        { 0x00123456, false, BST_CHECKED, 0xFF123456 },
        { 0x00123456, false, BST_UNCHECKED, 0x00123456 },
    };
    for (const Case& c : cases) {
        ChartData model = pagetest::ModelOf(CT_BAR, jvchart::kClusteredBar, 2, 2);
        model.m_Background = DColorItem(c.stored, 0);
        // An index and a library name that differ from what the constructor was given, so that the
        // checks below show that ApplyTo changes the colour and keeps the rest of the item.
        model.m_Background.m_nIndex = 7;
        model.m_Background.m_strLibrary = "Blues";
        DChartColorsDlg dialog(model, nullptr);
        bool checkedAtOpen = false;
        testkit::ModalScript script;
        script.Then([&](user::ModalLoop& loop) {
            checkedAtOpen = IsDlgButtonChecked(loop.Window(), IDC_COLORS_TRANSPARENT) == BST_CHECKED;
            // This sets the state of the box without a click, so the outcome rests on what the box
            // shows when OK is pressed.
            CheckDlgButton(loop.Window(), IDC_COLORS_TRANSPARENT, static_cast<UINT>(c.checkedAtOk));
        });
        script.Click(IDOK);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(checkedAtOpen, c.checkedAtOpen);
        dialog.ApplyTo(model);
        EXPECT_EQ(model.m_Background.m_crColor, c.applied);
        EXPECT_EQ(model.m_Background.m_nIndex, 7);
        EXPECT_STREQ(model.m_Background.m_strLibrary, "Blues");
    }
}

// With kHiLoLines the LINECOLOR row stands for m_Colors[1]. The third series has no row of its
// own, and neither it nor the first may change.
TEST_F(ChartColorsTest, ChangingLineColorRecoloursTheSecondSeriesOnlyAfterOk)
{
    ChartData model = pagetest::ModelOf(CT_HILO, jvchart::kHiLoLines, 3, 4);
    DChartColorsDlg dialog(model, nullptr);
    testkit::ModalScript script;
    script
        .Then([](user::ModalLoop& loop) {
            pagetest::Borrowed<CListCtrl> list(GetDlgItem(loop.Window(), IDC_COLORS_LIST));
            // Row 1 is LINECOLOR, since the rows are S1, LINECOLOR, BACKGROUND. Change acts on the
            // selected row, so this has to come before the click.
            list->SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        })
        .Click(IDC_COLORS_CHANGE)
        .Then([](user::ModalLoop& loop) {
            // By now the innermost loop belongs to the dialog that Change opened, so loop.Window()
            // is no longer the colours dialog. A failed ASSERT_NE leaves only this lambda, not the
            // test.
            const int more = ButtonWithText(loop.Window(), "&More...");
            ASSERT_NE(more, 0);
            // A WM_COMMAND whose high word is 0 reads as BN_CLICKED from the control in lParam,
            // just as if the button had been pressed.
            SendMessageA(loop.Window(), WM_COMMAND, static_cast<WPARAM>(more),
                reinterpret_cast<LPARAM>(GetDlgItem(loop.Window(), more)));
        })
        .SetControlText(COLOR_RED, "200")
        .SetControlText(COLOR_GREEN, "100")
        .SetControlText(COLOR_BLUE, "50")
        .Click(IDOK)
        .Click(IDOK);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(model.m_Colors[1].m_crColor, RGB(0, 0, 255)); // nothing reached the model yet
    dialog.ApplyTo(model);
    EXPECT_EQ(model.m_Colors[0].m_crColor, RGB(0, 0, 255));
    EXPECT_EQ(model.m_Colors[1].m_crColor, RGB(200, 100, 50));
    EXPECT_EQ(model.m_Colors[2].m_crColor, RGB(0, 0, 255));
}

TEST_F(ChartColorsTest, ChangeWithNothingSelectedOpensNoChooser)
{
    const ChartData model = pagetest::ModelOf(CT_BAR, jvchart::kClusteredBar, 2, 2);
    DChartColorsDlg dialog(model, nullptr);
    HWND colours = nullptr;
    HWND afterChange = nullptr;
    testkit::ModalScript script;
    script
        .Then([&](user::ModalLoop& loop) {
            colours = loop.Window();
            pagetest::Borrowed<CListCtrl> list(GetDlgItem(colours, IDC_COLORS_LIST));
            // Index -1 addresses all items at once, so this clears whatever selection the dialog
            // opened with.
            list->SetItemState(-1, 0, LVIS_SELECTED);
        })
        .Click(IDC_COLORS_CHANGE)
        .Then([&](user::ModalLoop& loop) {
            // Had a chooser opened, its loop would be the innermost one here and the handle would
            // differ from the one noted before the click.
            afterChange = loop.Window();
            loop.End(IDCANCEL);
        });
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(afterChange, colours);
}

TEST_F(ChartColorsTest, TheColoursAndSeriesDialogsReopenWhereTheyWereClosed)
{
    const ChartData model = pagetest::ModelOf(CT_LINE, jvchart::kLine, 2, 2);
    // Shows the dialog, notes the top left corner it opened at, moves it if asked to, and cancels.
    // The corner is read before the move, so the result tells where the dialog appeared, not where
    // it was left.
    const auto runAt = [](CDialog& dialog, std::optional<POINT> moveTo) {
        POINT shownAt {};
        testkit::ModalScript script;
        script.Then([&](user::ModalLoop& loop) {
            RECT rc {};
            GetWindowRect(loop.Window(), &rc);
            shownAt = { rc.left, rc.top };
            if (moveTo)
                SetWindowPos(loop.Window(), nullptr, moveTo->x, moveTo->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            loop.End(IDCANCEL);
        });
        dialog.DoModal();
        return shownAt;
    };
    DChartColorsDlg colours(model, nullptr);
    DChartSeriesDlg series(model, nullptr);
    // Two different places show that each dialog remembers its own. Both close through Cancel, so
    // the place has to be kept without OK.
    runAt(colours, POINT { 123, 77 });
    runAt(series, POINT { 211, 99 });
    // New objects, built after both earlier dialogs have closed: the place must outlive the dialog
    // object that was moved.
    DChartColorsDlg coloursAgain(model, nullptr);
    DChartSeriesDlg seriesAgain(model, nullptr);
    const POINT coloursAt = runAt(coloursAgain, std::nullopt);
    const POINT seriesAt = runAt(seriesAgain, std::nullopt);
    EXPECT_EQ(coloursAt.x, 123);
    EXPECT_EQ(coloursAt.y, 77);
    EXPECT_EQ(seriesAt.x, 211);
    EXPECT_EQ(seriesAt.y, 99);
}

} // namespace
