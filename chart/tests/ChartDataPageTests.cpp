// The data page in the properties dialog: the grid filled from the working model, the editor's
// placing and commits (the cell it commits to, Escape, Enter, hostile texts), the buttons
// through their count dialogs, and the high-low headings. Each test scripts the modal dialog.
#include "ChartDataIds.h"
#include "ChartDialogIds.h"
#include "ChartPageIds.h"

#include <jvchart/ChartDataPage.h>
#include <jvchart/ChartPropDlg.h>
#include <pravane/grid/Grid.h>

#include <testkit/Input.h>
#include <testkit/ModalScript.h>
#include <testkit/Pump.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace outside;
using testkit::ModalStep;

// A table of `series` x `categories` whose value at category i, series j is 10 i + j.
ChartData PageTable(int series, int categories, DCHARTTYPE type = CT_BAR)
{
    ChartData data;
    data.type = type;
    data.rows = categories;
    data.cols = series;
    data.m_Values.assign(static_cast<size_t>(categories) * series, 0.0);
    data.m_RowLabels.assign(categories, CString("Cat"));
    data.m_ColLabels.assign(series, CString("Ser"));
    data.m_Colors.assign(series, DColorItem());
    data.m_Series.assign(series, jvchart::NewSeriesRecord());
    for (int i = 0; i < categories; ++i)
        for (int j = 0; j < series; ++j)
            data.SetData(i, j, 10 * i + j);
    return data;
}

class DataPageTest : public testing::Test {
protected:
    // Runs the dialog on the data tab; each step acts when the innermost modal loop goes idle,
    // and a last one closes the dialog. The working model as the dialog left it.
    ChartData Run(const ChartData& model, std::vector<ModalStep> steps, int startTab = DChartPropDlg::TabData)
    {
        DChartPropDlg dialog(&model);
        dialog.m_nStartTab = startTab;
        ChartData result;
        testkit::ModalScript script;
        script.Then([&](user::ModalLoop&) {
            m_sheet = &dialog;
            m_page = dynamic_cast<DChartDataPage*>(dialog.GetPage(DChartPropDlg::PageData));
        });
        for (ModalStep& step : steps)
            script.Then([this, step](user::ModalLoop& loop) {
                if (m_page)
                    step(loop);
            });
        script.Then([&](user::ModalLoop&) {
            result = dialog.GetWorkingModel();
            dialog.EndDialog(IDCANCEL);
        });
        dialog.DoModal();
        EXPECT_NE(m_page, nullptr);
        EXPECT_EQ(script.PendingSteps(), 0u);
        EXPECT_TRUE(script.Errors().empty());
        m_page = nullptr;
        return result;
    }

    const DChartDataPage::Grid& Grid() const { return m_page->GetGrid(); }
    CString CellText(short row, short col) const
    {
        Grid().SetShort(GridDispRow, row);
        Grid().SetShort(GridDispCol, col);
        return Grid().GetText();
    }
    void MakeCurrent(short row, short col) const
    {
        Grid().SetShort(GridDispRow, row);
        Grid().SetShort(GridDispCol, col);
    }
    // Types into the editor on its cell and moves the focus to the grid, which commits.
    void TypeAndLeave(const char* text) const
    {
        m_page->GetEditor().SetFocus();
        m_page->GetEditor().SetWindowText(text);
        Grid().Wnd()->SetFocus();
    }
    CString EditorText() const
    {
        CString text;
        m_page->GetEditor().GetWindowText(text);
        return text;
    }
    POINT CellPoint(short row, short col) const
    {
        const LONG x = Grid().GetIndexed(GridDispColPos, col) / kGridTwipsPerPixel + 3;
        const LONG y = Grid().GetIndexed(GridDispRowPos, row) / kGridTwipsPerPixel + 3;
        return testkit::ClientPoint(Grid().Wnd()->m_hWnd, x, y);
    }
    // Presses a page button and answers its count dialog with `count`.
    static std::vector<ModalStep> Press(DataPageTest* self, int button, const char* count)
    {
        return {
            [self, button](user::ModalLoop&) { self->m_page->PostMessage(WM_COMMAND, button, 0); },
            [count](user::ModalLoop& loop) { ::SetDlgItemTextA(loop.Window(), IDC_COUNT_EDIT, count); },
            [](user::ModalLoop& loop) { ::SendMessageA(loop.Window(), WM_COMMAND, IDOK, 0); },
        };
    }

    DChartPropDlg* m_sheet = nullptr;
    DChartDataPage* m_page = nullptr;
};

TEST_F(DataPageTest, OpensWithTheTableAndTheEditorOnTheFirstCell)
{
    struct Opening {
        int series, categories;
        LONG width;
    };
    for (const Opening o :
        { Opening { 4, 4, 780 }, Opening { 15, 4, 735 }, Opening { 14, 5, 735 }, Opening { 14, 4, 780 } }) {
        SCOPED_TRACE(testing::Message() << o.series << " x " << o.categories);
        Run(PageTable(o.series, o.categories), { [&](user::ModalLoop&) {
            EXPECT_EQ(Grid().GetShort(GridDispRows), o.series + 1);
            EXPECT_EQ(Grid().GetShort(GridDispCols), o.categories + 1);
            EXPECT_EQ(Grid().GetIndexed(GridDispColWidth, 1), o.width);
            // The editor lies on cell (1, 1), holding its text, with the focus.
            EXPECT_EQ(m_page->GetEditCell(), CPoint(1, 1));
            EXPECT_TRUE(m_page->GetEditor().IsWindowVisible());
            EXPECT_EQ(CWnd::GetFocus(), &m_page->GetEditor());
            EXPECT_EQ(EditorText(), "0.00");
            CRect editor;
            m_page->GetEditor().GetWindowRect(&editor);
            const POINT cell = CellPoint(1, 1);
            EXPECT_EQ(editor.left, cell.x - 3);
            EXPECT_EQ(editor.top, cell.y - 3);
            EXPECT_EQ(CellText(2, 3), "21.00"); // category 2, series 1
            EXPECT_EQ(CellText(0, 2), "Cat");
            EXPECT_EQ(CellText(3, 0), "Ser");
        } });
    }
}

// A dialog opened on another tab writes the cells when the data tab is first chosen, and the
// hidden page's editor commits nothing meanwhile: the first value was once rounded to what the
// cell shows, although nobody had edited it.
TEST_F(DataPageTest, OpenedOnAnotherTabTheTableWaitsUntouchedForTheDataTab)
{
    ChartData model = PageTable(2, 3);
    model.SetData(0, 0, 1.23456);
    for (const int startTab : { DChartPropDlg::TabType, DChartPropDlg::TabStyle }) {
        SCOPED_TRACE(startTab);
        Run(model,
            { [&](user::ModalLoop&) {
                 EXPECT_FALSE(m_page->IsWindowVisible());
                 EXPECT_EQ(m_sheet->GetWorkingModel().GetData(0, 0), 1.23456);
                 // The user clicks the data tab.
                 const HWND tab = m_sheet->GetDlgItem(IDC_CHART_TAB)->m_hWnd;
                 RECT item {};
                 ::SendMessageA(
                     tab, TCM_GETITEMRECT, DChartPropDlg::TabData, reinterpret_cast<LPARAM>(&item));
                 testkit::Click(testkit::MouseButton::Left,
                     testkit::ClientPoint(tab, (item.left + item.right) / 2, (item.top + item.bottom) / 2));
             },
                [&](user::ModalLoop&) {
                    ASSERT_TRUE(m_page->IsWindowVisible());
                    EXPECT_EQ(m_page->GetEditCell(), CPoint(1, 1));
                    EXPECT_TRUE(m_page->GetEditor().IsWindowVisible());
                    EXPECT_EQ(CWnd::GetFocus(), &m_page->GetEditor());
                    EXPECT_EQ(EditorText(), "1.23");
                    EXPECT_EQ(m_sheet->GetWorkingModel().GetData(0, 0), 1.23456);
                    EXPECT_EQ(CellText(2, 3), "21.00"); // category 2, series 1
                    EXPECT_EQ(CellText(0, 2), "Cat");
                    EXPECT_EQ(CellText(2, 0), "Ser");
                } },
            startTab);
    }
}

TEST_F(DataPageTest, CommitsReadNumbersAndRefuseTheRest)
{
    struct Commit {
        const char* text;
        double stored; // at category 1, series 0 (grid cell 1, 2), which holds 10
        const char* cell;
        const char* editor;
    };
    const Commit commits[] = {
        { "12.5", 12.5, "12.5", "12.5" },
        { "", 0.0, "", "" },
        { "1e15", 1e15, "1e15", "1e15" },
        { "12,5", 10, "10.00", "10.00" },
        { "inf", 10, "10.00", "10.00" },
        { "-inf", 10, "10.00", "10.00" },
        { "nan", 10, "10.00", "10.00" },
        { "1e999", 10, "10.00", "10.00" },
        { "0x1p2000", 10, "10.00", "10.00" },
        { "1e16", 10, "10.00", "10.00" },
    };
    for (const Commit& c : commits) {
        SCOPED_TRACE(c.text);
        const ChartData after = Run(PageTable(2, 3), { [&](user::ModalLoop&) {
            MakeCurrent(1, 2);
            TypeAndLeave(c.text);
            EXPECT_EQ(EditorText(), c.editor);
            EXPECT_FALSE(m_page->GetEditor().IsWindowVisible());
            EXPECT_EQ(CellText(1, 2), c.cell);
        } });
        EXPECT_EQ(after.GetData(1, 0), c.stored);
    }

    // Labels keep 25 characters, in the model and in the grid.
    const std::string paste(10000, 'L');
    const ChartData labelled = Run(PageTable(2, 3), { [&](user::ModalLoop&) {
        MakeCurrent(0, 3);
        TypeAndLeave(paste.c_str());
        EXPECT_EQ(CellText(0, 3), CString(paste.substr(0, 25).c_str()));
    } });
    EXPECT_EQ(labelled.m_RowLabels[2], CString(paste.substr(0, 25).c_str()));
}

TEST_F(DataPageTest, TheCommitReachesTheEditorsOwnCell)
{
    const ChartData after = Run(PageTable(3, 3),
        {
            // A click on another cell: the old cell gets the text before the editor moves.
            [&](user::ModalLoop&) {
                m_page->GetEditor().SetFocus();
                m_page->GetEditor().SetWindowText("7");
                testkit::Click(testkit::MouseButton::Left, CellPoint(2, 3));
            },
            [&](user::ModalLoop&) {
                EXPECT_EQ(m_page->GetEditCell(), CPoint(3, 2));
                EXPECT_EQ(EditorText(), "21.00");
                // The click fell inside the editor's new place, which shows it with the focus.
                EXPECT_TRUE(m_page->GetEditor().IsWindowVisible());
                EXPECT_EQ(CWnd::GetFocus(), &m_page->GetEditor());
                // The corner made current by properties (through cell (0, 3) on the way): the
                // commit names the cell the editor was last placed on, never the corner.
                MakeCurrent(0, 0);
                EXPECT_EQ(m_page->GetEditCell(), CPoint(3, 0));
                m_page->GetEditor().SetFocus();
                m_page->GetEditor().SetWindowText("99");
                Grid().Wnd()->SetFocus();
            },
        });
    EXPECT_EQ(after.GetData(0, 0), 7);
    EXPECT_EQ(after.m_RowLabels[2], "99");
    EXPECT_EQ(after.m_RowLabels[0], "Cat");
}

TEST_F(DataPageTest, EscapeDropsTheEditAndEnterCommitsWithoutClosing)
{
    const ChartData after = Run(PageTable(2, 2),
        {
            [&](user::ModalLoop&) {
                MakeCurrent(1, 1);
                m_page->GetEditor().SetFocus();
                m_page->GetEditor().SetWindowText("55");
                testkit::PressKey(VK_ESCAPE);
            },
            [&](user::ModalLoop&) {
                EXPECT_EQ(EditorText(), "0.00");
                EXPECT_EQ(CellText(1, 1), "0.00");
                EXPECT_FALSE(m_page->GetEditor().IsWindowVisible());
                MakeCurrent(2, 2);
                m_page->GetEditor().ShowWindow(SW_SHOW);
                m_page->GetEditor().SetFocus();
                m_page->GetEditor().SetWindowText("3");
                testkit::PressKey(VK_RETURN);
            },
            [&](user::ModalLoop&) {
                EXPECT_TRUE(m_sheet->IsWindowVisible()); // still open
                EXPECT_FALSE(m_page->GetEditor().IsWindowVisible());
                EXPECT_EQ(CWnd::GetFocus(), Grid().Wnd());
                testkit::PressKey(VK_RETURN); // from the grid: the editor comes back
            },
            [&](user::ModalLoop&) {
                EXPECT_TRUE(m_page->GetEditor().IsWindowVisible());
                EXPECT_EQ(CWnd::GetFocus(), &m_page->GetEditor());
            },
        });
    EXPECT_EQ(after.GetData(0, 0), 0.0);
    EXPECT_EQ(after.GetData(1, 1), 3);
}

TEST_F(DataPageTest, ButtonsAddInsertAndDelete)
{
    // Add 5 series at 98: 100.
    std::vector<ModalStep> steps = Press(this, IDC_DATA_ADD_ROWS, "5");
    ChartData after = Run(PageTable(98, 2), steps);
    EXPECT_EQ(after.cols, 100);

    // Insert 3 before series 2 of 4 x 4: the values move on and the new cells read 0.00.
    steps = { [&](user::ModalLoop&) { MakeCurrent(2, 1); } };
    for (ModalStep& s : Press(this, IDC_DATA_INSERT_ROWS, "3"))
        steps.push_back(s);
    steps.push_back([&](user::ModalLoop&) {
        EXPECT_EQ(Grid().GetShort(GridDispRows), 8);
        EXPECT_EQ(CellText(2, 2), "0.00");
        EXPECT_EQ(CellText(5, 2), "11.00");
    });
    after = Run(PageTable(4, 4), steps);
    EXPECT_EQ(after.cols, 7);
    EXPECT_EQ(after.GetData(3, 6), 33);

    // Deleting every category (the corner selects all) leaves 1 x 1 holding 0.
    after = Run(PageTable(4, 4), { [&](user::ModalLoop&) {
        testkit::Click(testkit::MouseButton::Left, CellPoint(0, 0));
        testkit::PumpMessages();
        m_page->SendMessage(WM_COMMAND, IDC_DATA_DELETE_COLUMN, 0);
        EXPECT_EQ(Grid().GetShort(GridDispRows), 2);
        EXPECT_EQ(Grid().GetShort(GridDispCols), 2);
        EXPECT_EQ(CellText(1, 1), "0.00");
    } });
    EXPECT_EQ(after.rows, 1);
    EXPECT_EQ(after.cols, 1);
    EXPECT_EQ(after.GetData(0, 0), 0.0);
}

TEST_F(DataPageTest, TheCountDialogRefusesCountsOutsideOneToAHundred)
{
    for (const char* text : { "0", "101", "abc" }) {
        SCOPED_TRACE(text);
        int refusals = 0;
        const ChartData after = Run(PageTable(3, 3),
            {
                [&](user::ModalLoop&) { m_page->PostMessage(WM_COMMAND, IDC_DATA_ADD_ROWS, 0); },
                [&](user::ModalLoop& loop) { ::SetDlgItemTextA(loop.Window(), IDC_COUNT_EDIT, text); },
                [](user::ModalLoop& loop) { ::PostMessageA(loop.Window(), WM_COMMAND, IDOK, 0); },
                [&](user::ModalLoop& loop) {
                    refusals += loop.Kind() == user::ModalKind::MessageBox;
                    loop.End(IDOK);
                },
                [](user::ModalLoop& loop) { ::SendMessageA(loop.Window(), WM_COMMAND, IDCANCEL, 0); },
            });
        EXPECT_EQ(refusals, 1);
        EXPECT_EQ(after.cols, 3);
    }
}

TEST_F(DataPageTest, ColorsWritesTheDialogsChoiceBackOnOkOnly)
{
    for (const int button : { IDOK, IDCANCEL }) {
        SCOPED_TRACE(button);
        ChartData model = PageTable(2, 2);
        model.m_Background = DColorItem(RGB(0, 128, 255), 1);
        const ChartData after = Run(model,
            {
                [&](user::ModalLoop&) { m_page->PostMessage(WM_COMMAND, IDC_DATA_COLORS, 0); },
                [](user::ModalLoop& loop) {
                    ::CheckDlgButton(loop.Window(), IDC_COLORS_TRANSPARENT, BST_CHECKED);
                },
                [button](user::ModalLoop& loop) { ::SendMessageA(loop.Window(), WM_COMMAND, button, 0); },
            });
        const COLORREF expected = RGB(0, 128, 255) | (button == IDOK ? 0xFF000000 : 0);
        EXPECT_EQ(static_cast<COLORREF>(after.m_Background), expected);
    }
}

TEST_F(DataPageTest, AFullTableOffersNoCountToAdd)
{
    bool okEnabled = true, editEnabled = true;
    const ChartData after = Run(PageTable(100, 2),
        {
            [&](user::ModalLoop&) { m_page->PostMessage(WM_COMMAND, IDC_DATA_ADD_ROWS, 0); },
            [&](user::ModalLoop& loop) {
                okEnabled = ::IsWindowEnabled(::GetDlgItem(loop.Window(), IDOK));
                editEnabled = ::IsWindowEnabled(::GetDlgItem(loop.Window(), IDC_COUNT_EDIT));
                ::SendMessageA(loop.Window(), WM_COMMAND, IDCANCEL, 0);
            },
        });
    EXPECT_FALSE(okEnabled);
    EXPECT_FALSE(editEnabled);
    EXPECT_EQ(after.cols, 100);
}

TEST_F(DataPageTest, AHighLowChartShowsFourHeadedCategories)
{
    const ChartData after = Run(PageTable(2, 2, CT_HILO), { [&](user::ModalLoop&) {
        EXPECT_EQ(Grid().GetShort(GridDispCols), 5);
        EXPECT_EQ(Grid().GetShort(GridDispHighLow), 1);
        const char* headings[] = { "High", "Low", "Close", "Depth" };
        for (short col = 1; col <= 4; ++col)
            EXPECT_EQ(CellText(0, col), headings[col - 1]);
        EXPECT_EQ(CellText(2, 4), "0.00");
        EXPECT_FALSE(m_page->GetDlgItem(IDC_DATA_ADD_COLUMNS)->IsWindowEnabled());
        EXPECT_TRUE(m_page->GetDlgItem(IDC_DATA_ADD_ROWS)->IsWindowEnabled());
    } });
    EXPECT_EQ(after.rows, 4);
}

TEST_F(DataPageTest, TheLargestTablesOpen)
{
    // 10,000 categories fill the grid's 10,001 columns; 100 series its rows. (Both at once make
    // a million cells, which the preview alone takes seconds to draw.)
    // Reading a far cell moves the current cell away from the focused editor: the editor's
    // text stays in its own cell and reaches no other.
    const ChartData wide = Run(PageTable(2, 10000), { [&](user::ModalLoop&) {
        EXPECT_EQ(Grid().GetShort(GridDispRows), 3);
        EXPECT_EQ(Grid().GetShort(GridDispCols), 10001);
        EXPECT_EQ(CellText(2, 10000), "99991.00"); // category 9999, series 1
    } });
    EXPECT_EQ(wide.GetData(9999, 1), 99991);
    EXPECT_EQ(wide.GetData(0, 0), 0.0);
    Run(PageTable(100, 10), { [&](user::ModalLoop&) {
        EXPECT_EQ(Grid().GetShort(GridDispRows), 101);
        EXPECT_EQ(CellText(100, 10), "189.00");
        EXPECT_EQ(Grid().GetIndexed(GridDispColWidth, 3), 735);
    } });
}

} // namespace
