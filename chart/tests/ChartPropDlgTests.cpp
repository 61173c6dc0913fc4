// The chart properties dialog driven as a user drives it: the type page's choices and what they
// do to the trackbars and buttons, the style pages, Enter and Escape from the pages, and
// EditProp's OK, Cancel and reopening.
#include "ChartDialogIds.h"
#include "ChartFileFixture.h"

#include <jvchart/Chart.h>
#include <jvchart/ChartPropDlg.h>

#include <testkit/Input.h>
#include <testkit/ModalScript.h>
#include <testkit/Pump.h>
#include <testkit/UiLog.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Steps = std::function<void(testkit::ModalScript&)>;

// The permanent handle map holds only windows that a C++ object is attached to, so the lookup
// gives the running dialog object itself. A temporary CWnd wrapper would fail the cast to
// DChartPropDlg.
DChartPropDlg& SheetOf(user::ModalLoop& loop)
{
    auto* sheet = dynamic_cast<DChartPropDlg*>(CWnd::FromHandlePermanent(loop.Window()));
    EXPECT_NE(sheet, nullptr);
    return *sheet;
}

// The pages are dialogs of their own, and GetDlgItem finds only direct children, so a page's
// control must be looked up in the page's window and not in the sheet's.
HWND PageItem(DChartPropDlg& sheet, int page, int id)
{
    CDialog* dialog = sheet.GetPage(page);
    EXPECT_NE(dialog, nullptr) << "page " << page;
    return dialog ? ::GetDlgItem(dialog->m_hWnd, id) : nullptr;
}

// A click on a button of a page, as the user makes it.
void Press(DChartPropDlg& sheet, int page, int id)
{
    // BM_CLICK is sent and not posted, so the page's handler has run by the time Press returns and
    // callers can read the model on the next line. A failed ASSERT here leaves Press only, not the
    // test that called it.
    const HWND button = PageItem(sheet, page, id);
    ASSERT_NE(button, nullptr) << id;
    SendMessageA(button, BM_CLICK, 0, 0);
}

bool Checked(DChartPropDlg& sheet, int page, int id)
{
    return SendMessageA(PageItem(sheet, page, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool Visible(DChartPropDlg& sheet, int id)
{
    // IsWindowVisible also looks at the parents, so this gives true only while the dialog itself
    // is on the screen.
    return IsWindowVisible(::GetDlgItem(sheet.m_hWnd, id)) != FALSE;
}

// The checked radio of the type page, 0 with none.
int CheckedType(DChartPropDlg& sheet)
{
    // The type radios have consecutive ids, which the tests rely on when they write a radio as the
    // first id plus an offset. The first checked one ends the search.
    for (int id = IDC_CHART_TYPE_FIRST; id <= IDC_CHART_TYPE_LAST; ++id)
        if (Checked(sheet, DChartPropDlg::PageType, id))
            return id;
    return 0;
}

// Drags the vertical trackbar to `pos`, as its notification tells the dialog.
void DragShiftY(DChartPropDlg& sheet, int pos)
{
    const HWND slider = ::GetDlgItem(sheet.m_hWnd, IDC_CHART_SHIFT_Y);
    // TBM_SETPOS moves the thumb without telling the parent. The WM_VSCROLL that a real drag would
    // cause is therefore sent by hand, with the position in the high word and the trackbar's
    // handle as lParam.
    SendMessageA(slider, TBM_SETPOS, TRUE, pos);
    SendMessageA(
        sheet.m_hWnd, WM_VSCROLL, MAKEWPARAM(TB_THUMBPOSITION, pos), reinterpret_cast<LPARAM>(slider));
}

void ClickTab(DChartPropDlg& sheet, int tab)
{
    const HWND control = ::GetDlgItem(sheet.m_hWnd, IDC_CHART_TAB);
    // The tab's rectangle comes in the client coordinates of the tab control. The click lands on
    // its middle: a tab from 2 to 62 is hit at 32.
    RECT rc {};
    SendMessageA(control, TCM_GETITEMRECT, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&rc));
    testkit::Click(testkit::MouseButton::Left,
        testkit::ClientPoint(control, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    // Callers read the page straight after the click, so the waiting messages are handled before
    // returning.
    testkit::PumpMessages();
}

class ChartSheet : public ChartFiles {
protected:
    void SetUp() override
    {
        ChartFiles::SetUp();
        // Message boxes are counted from this log, so a test must not start with entries left by
        // an earlier one.
        testkit::ClearUiLog();
    }

    // Runs EditProp on `chart` over the steps; every step must be taken without a mismatch.
    static int Edit(DChart& chart, int tab, const Steps& steps)
    {
        // The steps are queued before EditProp because that call returns only when the dialog has
        // closed. From then on the script alone drives it.
        testkit::ModalScript script;
        steps(script);
        const int result = chart.EditProp(tab);
        // A step still pending means that the dialog closed before the script was through, so some
        // checks inside the steps may not have run. That has to fail the test even when the result
        // is the expected one.
        EXPECT_EQ(script.PendingSteps(), 0u);
        for (const std::string& error : script.Errors())
            ADD_FAILURE() << error;
        testkit::PumpMessages();
        return result;
    }

    // The chart's stored block form, the whole document's bytes.
    std::string Stored(DChart& chart)
    {
        // Comparing the saved bytes covers whatever Save writes, without the test having to name
        // the fields.
        return WriteDocument([&](DRIFF& riff) { EXPECT_EQ(chart.Save(riff, 0), 1); });
    }
};

// One row of the type test: how the model is prepared, the radios pressed in order, and what must
// hold after the last press. `sliders` stands for the three trackbars together, and `barButtons`
// for the run of controls from the horizontal label to the symmetric button.
struct TypeCase {
    const char* name;
    std::function<void(DChart&)> setUp;
    std::vector<int> clicks;
    DCHARTTYPE type;
    int grtp;
    int b3dt;
    int shfy;
    bool sliders;
    bool barButtons;
};

// Each row is checked twice: inside the dialog against the working model, the preview and the
// controls, and after OK against the chart itself.
TEST_F(ChartSheet, TypeChoicesSetTheModelTheTrackbarsAndTheBarButtons)
{
    constexpr int kFirst = IDC_CHART_TYPE_FIRST;
    // The inner lambda is stored in the row and runs after `shift` has returned, so it holds its
    // own copy of shfy.
    const auto shift = [](int shfy) { return [shfy](DChart& chart) { chart.m_Data.shfy = shfy; }; };
    // Choosing a 3D line type keeps a shift above 12 and replaces a lower one with 80: 5 and 12
    // both become 80, 40 stays. 2D Line sets 0. The bar, pie and high-low rows leave their 20
    // alone. Pyramid and Top share grtp 1105 and differ only in b3dt, 1 against 11. After Pyramid,
    // Stacked changes grtp to 1101 but keeps the b3dt of 1, and the bar buttons come back.
    const TypeCase cases[] = {
        { "Pyramid", shift(20), { kFirst + 17 }, CT_BAR, 1105, 1, 20, true, false },
        { "Pyramid then Stacked", shift(20), { kFirst + 17, kFirst + 1 }, CT_BAR, 1101, 1, 20, true, true },
        { "Percent", shift(20), { kFirst + 3 }, CT_BAR, 1104, 0, 20, true, true },
        { "3D Area from 5", shift(5), { kFirst + 11 }, CT_LINE, 2, 0, 80, true, false },
        { "3D Area from 40", shift(40), { kFirst + 11 }, CT_LINE, 2, 0, 40, true, false },
        { "3D Line from 12", shift(12), { kFirst + 9 }, CT_LINE, 0, 0, 80, true, false },
        { "2D Line", shift(40), { kFirst + 8 }, CT_LINE, 0, 0, 0, false, false },
        { "Complex Pie", shift(20), { kFirst + 7 }, CT_PIE, 4, 0, 20, false, false },
        { "HL Lines", shift(20), { kFirst + 15 }, CT_HILO, 3, 0, 20, true, false },
        { "Top", shift(20), { kFirst + 27 }, CT_BAR, 1105, 11, 20, true, false },
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        DChart chart;
        c.setUp(chart);
        chart.UpdateChartData();
        const int result = Edit(chart, DChartPropDlg::TabType, [&](testkit::ModalScript& s) {
            s.Then([&](user::ModalLoop& loop) {
                DChartPropDlg& sheet = SheetOf(loop);
                for (int id : c.clicks)
                    Press(sheet, DChartPropDlg::PageType, id);
                // The dialog edits a model of its own. The chart gets the result with OK, which is
                // why its fields are read only after Edit has returned.
                const ChartData& work = sheet.GetWorkingModel();
                EXPECT_EQ(work.type, c.type);
                EXPECT_EQ(work.grtp, c.grtp);
                EXPECT_EQ(work.b3dt, c.b3dt);
                EXPECT_EQ(work.shfy, c.shfy);
                // The trackbar's position must match the model even where the trackbar is hidden,
                // as with 2D Line at 0 and Complex Pie at 20.
                EXPECT_EQ(SendDlgItemMessageA(loop.Window(), IDC_CHART_SHIFT_Y, TBM_GETPOS, 0, 0), c.shfy);
                // The preview shows the choice at once.
                EXPECT_EQ(sheet.GetPreview().m_Type, c.type);
                EXPECT_EQ(sheet.GetPreview().Engine().m_pSettings->grtp, c.grtp);
                for (int id : { IDC_CHART_SHIFT_X, IDC_CHART_SHIFT_Y, IDC_CHART_BAR_WIDTH })
                    EXPECT_EQ(Visible(sheet, id), c.sliders) << id;
                // This loop needs the ids from IDC_CHART_HORIZONTAL_LABEL to IDC_CHART_SYMMETRIC
                // to stay consecutive in the header. A control given an id in between would be
                // checked as a bar button too.
                for (int id = IDC_CHART_HORIZONTAL_LABEL; id <= IDC_CHART_SYMMETRIC; ++id)
                    EXPECT_EQ(Visible(sheet, id), c.barButtons) << id;
            });
            s.Click(IDOK);
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(chart.m_Type, c.type);
        EXPECT_EQ(chart.m_Data.grtp, c.grtp);
        EXPECT_EQ(chart.m_Data.shfy, c.shfy);
    }
}

// The way back from the type test: here the model is given and the radio must be found from it.
TEST_F(ChartSheet, TypePageOpensOnTheRadioOfTheModel)
{
    // Type and grtp alone do not settle the radio. Bars also need b3dt: 1105 with 11 is the radio
    // at +27, while 1105 with 1 is what the one at +17 sets. Lines also need shfy: 12 opens on the
    // flat radio at +8 with the trackbars hidden, and 13 still counts as 3D.
    const struct {
        DCHARTTYPE type;
        int grtp;
        int b3dt;
        int shfy;
        int radio; // 0: none
        bool sliders;
    } cases[] = {
        { CT_BAR, 1102, 0, 20, IDC_CHART_TYPE_FIRST, true },
        { CT_BAR, 1105, 11, 20, IDC_CHART_TYPE_FIRST + 27, true },
        { CT_LINE, 0, 0, 12, IDC_CHART_TYPE_FIRST + 8, false }, // 12 is flat
        { CT_LINE, 2, 0, 13, IDC_CHART_TYPE_FIRST + 11, true },
        { CT_PIE, 2, 0, 20, IDC_CHART_TYPE_FIRST + 5, false },
        { CT_HILO, 1, 0, 20, IDC_CHART_TYPE_FIRST + 13, true },
        { CT_BAR, 999, 0, 20, 0, true }, // a subtype of no radio: nothing checked, trackbars kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << '/' << c.grtp << '/' << c.shfy);
        ChartData model;
        model.type = c.type;
        model.grtp = c.grtp;
        model.b3dt = c.b3dt;
        model.shfy = c.shfy;
        DChart chart(&model);
        Edit(chart, DChartPropDlg::TabType, [&](testkit::ModalScript& s) {
            s.Then([&](user::ModalLoop& loop) {
                DChartPropDlg& sheet = SheetOf(loop);
                EXPECT_EQ(CheckedType(sheet), c.radio);
                EXPECT_EQ(Visible(sheet, IDC_CHART_SHIFT_Y), c.sliders);
            });
            s.Click(IDCANCEL);
        });
    }
}

// The vertical trackbar flattens a 3D line chart at 12 and below: it becomes a 2D one.
TEST_F(ChartSheet, VerticalTrackbarFlattensALineChartAtTwelve)
{
    // The two positions lie on either side of the limit. At 12 the shift drops to 0, the trackbar
    // hides and the radio moves from +9 to +8. At 13 the value is kept and nothing else changes.
    for (const int pos : { 12, 13 }) {
        SCOPED_TRACE(pos);
        DChart chart(CT_LINE);
        chart.m_Data.shfy = 60;
        chart.UpdateChartData();
        Edit(chart, DChartPropDlg::TabType, [&](testkit::ModalScript& s) {
            s.Then([&](user::ModalLoop& loop) {
                DChartPropDlg& sheet = SheetOf(loop);
                // A failed ASSERT ends only this step. The Cancel queued behind it still closes
                // the dialog, so Edit can return.
                ASSERT_EQ(CheckedType(sheet), IDC_CHART_TYPE_FIRST + 9);
                DragShiftY(sheet, pos);
                const bool flat = pos <= 12;
                EXPECT_EQ(sheet.GetWorkingModel().shfy, flat ? 0 : pos);
                EXPECT_EQ(sheet.GetPreview().m_pLine->m_pSettings->shfy, flat ? 0 : pos);
                // DragShiftY left the thumb at `pos`, so reading 0 here proves that the dialog
                // itself moved the trackbar back.
                EXPECT_EQ(
                    SendDlgItemMessageA(loop.Window(), IDC_CHART_SHIFT_Y, TBM_GETPOS, 0, 0), flat ? 0 : pos);
                EXPECT_EQ(Visible(sheet, IDC_CHART_SHIFT_Y), !flat);
                EXPECT_EQ(CheckedType(sheet), IDC_CHART_TYPE_FIRST + (flat ? 8 : 9));
            });
            s.Click(IDCANCEL);
        });
    }
}

// No click on OK or Cancel is scripted, so the key alone has to end the dialog and give the
// result.
TEST_F(ChartSheet, EnterAndEscapeInThePagesCloseTheDialog)
{
    const struct {
        int tab;
        DCHARTTYPE type;
        int key;
        int result;
    } cases[] = {
        { DChartPropDlg::TabType, CT_BAR, VK_RETURN, 1 },
        { DChartPropDlg::TabType, CT_BAR, VK_ESCAPE, 0 },
        { DChartPropDlg::TabStyle, CT_BAR, VK_RETURN, 1 },
        { DChartPropDlg::TabStyle, CT_HILO, VK_ESCAPE, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tab << '/' << c.key);
        DChart chart(c.type);
        // Kept outside the step because the page's window is gone once Edit returns.
        bool focusInPage = false;
        const int result = Edit(chart, c.tab, [&](testkit::ModalScript& s) {
            s.Then([&](user::ModalLoop& loop) {
                DChartPropDlg& sheet = SheetOf(loop);
                // The page behind a tab depends on the chart type: the style tab shows one page
                // for bars and another for high-low charts. PageOfTab finds the current one.
                const HWND page = sheet.GetPage(sheet.PageOfTab(c.tab))->m_hWnd;
                // The focus must be in the page or in one of its controls before the key is
                // pressed. With the focus on one of the dialog's own controls, the case would not
                // show that a key pressed in a page gets through.
                focusInPage = GetFocus() == page || IsChild(page, GetFocus());
                // The dialog's own loop takes the key, as it takes the user's.
                testkit::PressKey(c.key);
            });
        });
        EXPECT_TRUE(focusInPage);
        EXPECT_EQ(result, c.result);
    }
}

// A page's own OK and Cancel commands reach the dialog.
TEST_F(ChartSheet, PageCommandsArePassedToTheDialog)
{
    for (const int command : { IDOK, IDCANCEL }) {
        DChart chart;
        const int result = Edit(chart, DChartPropDlg::TabType, [&](testkit::ModalScript& s) {
            s.Then([&](user::ModalLoop& loop) {
                // The command goes to the page's window and no other step follows. Edit gives 1 or
                // 0 only if the page hands OK and Cancel on to the dialog that holds it.
                SendMessageA(SheetOf(loop).GetPage(DChartPropDlg::PageType)->m_hWnd, WM_COMMAND, command, 0);
            });
        });
        EXPECT_EQ(result, command == IDOK ? 1 : 0);
    }
}

TEST_F(ChartSheet, BarStylePageWritesEachColumnIntoTheModelAndThePreview)
{
    // Each row ties a radio to the model field and the engine field it writes, through member
    // pointers. The value is also the radio's offset in its column, so IDC_BAR_GRID_X_FIRST + 2
    // must store 2.
    const struct {
        int id;
        int ChartData::*setting;
        int CHARTSETTINGS::*engine;
        int value;
    } cases[] = {
        { IDC_BAR_LABEL_X_FIRST, &ChartData::serf, &CHARTSETTINGS::serf, 0 },
        { IDC_BAR_LABEL_Y_FIRST + 1, &ChartData::vy1f, &CHARTSETTINGS::vy1f, 1 },
        { IDC_BAR_GRID_X_FIRST + 2, &ChartData::tgrx, &CHARTSETTINGS::tgrx, 2 },
        { IDC_BAR_GRID_Y_FIRST + 1, &ChartData::tgrk, &CHARTSETTINGS::tgrk, 1 },
    };
    DChart chart;
    // Starting at 3 in all four fields makes each press a real change, since the rows set 0, 1 or
    // 2. It also lets the first check look for the last radio of each column.
    chart.m_Data.serf = chart.m_Data.vy1f = chart.m_Data.tgrx = chart.m_Data.tgrk = 3;
    chart.UpdateChartData();
    const int result = Edit(chart, DChartPropDlg::TabStyle, [&](testkit::ModalScript& s) {
        s.Then([&](user::ModalLoop& loop) {
            DChartPropDlg& sheet = SheetOf(loop);
            // "Large" and "Solid" in every column for the model's 3s.
            for (int first :
                { IDC_BAR_LABEL_X_FIRST, IDC_BAR_LABEL_Y_FIRST, IDC_BAR_GRID_X_FIRST, IDC_BAR_GRID_Y_FIRST })
                EXPECT_TRUE(Checked(sheet, DChartPropDlg::PageBarStyle, first + 3)) << first;
            for (const auto& c : cases) {
                SCOPED_TRACE(c.id);
                Press(sheet, DChartPropDlg::PageBarStyle, c.id);
                EXPECT_EQ(sheet.GetWorkingModel().*c.setting, c.value);
                // The preview's engine has a settings record of its own, so the value must arrive
                // there as well as in the working model.
                EXPECT_EQ((*sheet.GetPreview().Engine().m_pSettings).*c.engine, c.value);
                // One radio per column.
                const int first = c.id - c.value;
                // Taking the value from the id gives the column's first radio. Of its four radios,
                // only the pressed one may be checked, so the 3 from the start must have been
                // cleared.
                for (int id = first; id < first + 4; ++id)
                    EXPECT_EQ(Checked(sheet, DChartPropDlg::PageBarStyle, id), id == c.id);
            }
        });
        s.Click(IDOK);
    });
    EXPECT_EQ(result, 1);
    for (const auto& c : cases)
        EXPECT_EQ(chart.m_Data.*c.setting, c.value) << c.id;
}

// The style tab shows another page for a high-low chart. Besides the columns of radios it has
// checks, whose values lie in the high-low record and not among the common settings.
TEST_F(ChartSheet, HiLoStylePageSetsStylesAndTheViewChecks)
{
    DChart chart(CT_HILO);
    // The two values are set so that different columns open on different radios: serf 2 on the
    // third of the X labels, tgy2 0 on the first of the Z grid.
    chart.m_Data.serf = 2;
    chart.m_Data.tgy2 = 0;
    chart.UpdateChartData();
    const int result = Edit(chart, DChartPropDlg::TabStyle, [&](testkit::ModalScript& s) {
        s.Then([&](user::ModalLoop& loop) {
            DChartPropDlg& sheet = SheetOf(loop);
            constexpr int kPage = DChartPropDlg::PageHiLoStyle;
            EXPECT_TRUE(Checked(sheet, kPage, IDC_HILO_LABEL_X_FIRST + 2)); // "Medium"
            EXPECT_TRUE(Checked(sheet, kPage, IDC_HILO_GRID_Z_FIRST)); // "None"

            Press(sheet, kPage, IDC_HILO_LABEL_Z_FIRST + 1);
            Press(sheet, kPage, IDC_HILO_GRID_Y_FIRST + 2);
            EXPECT_EQ(sheet.GetWorkingModel().vy2f, 1);
            EXPECT_EQ(sheet.GetWorkingModel().tgrk, 2);
            EXPECT_EQ(sheet.GetPreview().Engine().m_pSettings->vy2f, 1);

            // A check has to reach two places: m_HiLoSettings in the working model and the record
            // of the preview's engine. After OK the same pair is tested on the chart.
            Press(sheet, kPage, IDC_HILO_SHOW_DEPTH);
            EXPECT_EQ(sheet.GetWorkingModel().m_HiLoSettings.bShowDepth, 1);
            EXPECT_EQ(sheet.GetPreview().m_pHiLo->m_pRecord->bShowDepth, 1);
            Press(sheet, kPage, IDC_HILO_FULL_ROTATION);
            EXPECT_EQ(sheet.GetPreview().m_pHiLo->m_pRecord->bFullRotation, 1);

            // Shown again, the checks follow the preview's engine.
            sheet.GetPreview().m_pHiLo->m_pRecord->bFullRotation = 0;
            // Leaving the tab and coming back shows the page again. Full rotation was checked by a
            // press and then cleared in the record directly, so the box can be clear only if the
            // page reads the record anew. Show depth was not touched and stays checked.
            ClickTab(sheet, DChartPropDlg::TabType);
            ClickTab(sheet, DChartPropDlg::TabStyle);
            EXPECT_FALSE(Checked(sheet, kPage, IDC_HILO_FULL_ROTATION));
            EXPECT_TRUE(Checked(sheet, kPage, IDC_HILO_SHOW_DEPTH));
        });
        s.Click(IDOK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(chart.m_Data.vy2f, 1);
    EXPECT_EQ(chart.m_Data.m_HiLoSettings.bShowDepth, 1);
    EXPECT_EQ(chart.m_pHiLo->m_pRecord->bShowDepth, 1);
}

// A Low above its High is told once: not again as styles and trackbars change the preview.
// The dialog runs modeless here, so that the boxes take their unscripted answer as they come.
TEST_F(ChartSheet, ADataFaultIsToldOncePerChangeOfTheData)
{
    ChartData model;
    model.type = CT_HILO;
    model.grtp = 0;
    // The new value is taken from series 0 of the same category plus 5, so the Low is above the
    // High whatever the sample data holds.
    model.SetData(1, 0, model.GetData(0, 0) + 5); // series 1: Low above High
    DChartPropDlg sheet(&model);
    sheet.m_nStartTab = DChartPropDlg::TabStyle;
    ASSERT_TRUE(sheet.Create(DChartPropDlg::IDD));
    sheet.ShowWindow(SW_SHOW);
    // The log is only read, not cleared, so the test compares totals: an equal count means that no
    // new box came up.
    const auto boxes = [] { return testkit::UiLogOf(testkit::UiEventKind::MessageBox).size(); };
    const auto repaint = [&] {
        // RDW_UPDATENOW paints before the call returns. Together with the pumping, this brings up
        // any box the drawing causes before the boxes are counted.
        sheet.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        testkit::PumpMessages();
    };
    repaint();
    const size_t told = boxes(); // the Close now lies outside too: one box per fault
    EXPECT_GT(told, 0u);

    // A grid style, a trackbar move and another high-low subtype each change the preview but leave
    // the values as they were, so the count must stay at `told`.
    Press(sheet, DChartPropDlg::PageHiLoStyle, IDC_HILO_GRID_X_FIRST + 1);
    DragShiftY(sheet, 40);
    Press(sheet, DChartPropDlg::PageType, IDC_CHART_TYPE_FIRST + 15); // HL Lines
    repaint();
    EXPECT_EQ(boxes(), told);

    // A change of the data is told again.
    sheet.GetWorkingModel().SetData(1, 1, sheet.GetWorkingModel().GetData(0, 1) + 5);
    // The value was written straight into the working model, behind the dialog's back, and Refresh
    // makes the dialog take it up.
    sheet.Refresh();
    repaint();
    EXPECT_GT(boxes(), told);
    // No modal loop closes this dialog, so the test destroys the window itself while the sheet
    // object still exists.
    sheet.DestroyWindow();
}

// Edits on every page and on the dialog's own controls; then OK or Cancel.
void EditEverything(testkit::ModalScript& s)
{
    s.Then([](user::ModalLoop& loop) {
        DChartPropDlg& sheet = SheetOf(loop);
        // Stacked comes first because the later steps need a bar chart: the bar style page belongs
        // to that type, and the callers also start from line, pie and high-low charts.
        Press(sheet, DChartPropDlg::PageType, IDC_CHART_TYPE_FIRST + 1); // Stacked
        // This button sits on the dialog itself, so it is reached through the dialog's window and
        // not through Press, which looks in a page.
        SendMessageA(::GetDlgItem(loop.Window(), IDC_CHART_HORIZONTAL), BM_CLICK, 0, 0);
        DragShiftY(sheet, 55);
        ClickTab(sheet, DChartPropDlg::TabStyle);
        Press(sheet, DChartPropDlg::PageBarStyle, IDC_BAR_GRID_X_FIRST + 1);
        Press(sheet, DChartPropDlg::PageBarStyle, IDC_BAR_LABEL_X_FIRST);
        // These checks show that the edits took hold. Without them, the comparison after Cancel
        // could pass because nothing had been changed.
        EXPECT_EQ(sheet.GetWorkingModel().horz, 1);
        EXPECT_EQ(sheet.GetWorkingModel().shfy, 55);
    });
}

TEST_F(ChartSheet, CancelLeavesTheStoredChartByteForByteAndOkTakesTheEdits)
{
    for (const DCHARTTYPE type : { CT_BAR, CT_LINE, CT_PIE, CT_HILO }) {
        SCOPED_TRACE(type);
        DChart chart(type);
        // Taken before the dialog opens. Cancel must give these same bytes even though the working
        // model had become a stacked bar chart with a shift of 55.
        const std::string before = Stored(chart);
        EXPECT_EQ(Edit(chart, DChartPropDlg::TabType,
                      [](testkit::ModalScript& s) {
                          EditEverything(s);
                          s.Click(IDCANCEL);
                      }),
            0);
        EXPECT_EQ(Stored(chart), before);
    }

    DChart chart;
    EXPECT_EQ(Edit(chart, DChartPropDlg::TabType,
                  [](testkit::ModalScript& s) {
                      EditEverything(s);
                      s.Click(IDOK);
                  }),
        1);
    // The values follow from the steps of EditEverything: Stacked gives 1101, the button sets
    // horz, the drag 55, the second X grid radio tgrx 1 and the first X label radio serf 0.
    EXPECT_EQ(chart.m_Data.grtp, 1101);
    EXPECT_EQ(chart.m_Data.horz, 1);
    EXPECT_EQ(chart.m_Data.shfy, 55);
    EXPECT_EQ(chart.m_Data.tgrx, 1);
    EXPECT_EQ(chart.m_Data.serf, 0);
    // OK must also reach the chart's drawing engine, not just its stored model.
    EXPECT_EQ(chart.Engine().m_pSettings->horz, 1);
}

// The only step is OK, so the table found in the chart afterwards comes from opening the dialog
// and not from an edit.
TEST_F(ChartSheet, AChartWithoutValuesOpensOnTheEmptyTableSample)
{
    DChart chart;
    chart.m_Data.m_Values.clear();
    ASSERT_EQ(chart.IsEmpty(), 1);
    EXPECT_EQ(Edit(chart, DChartPropDlg::TabType, [](testkit::ModalScript& s) { s.Click(IDOK); }), 1);
    const ChartData& model = chart.m_Data;
    // The counts are asserted because the lines below index the labels, colours and series by
    // them.
    ASSERT_EQ(model.rows, 4);
    ASSERT_EQ(model.cols, 2);
    EXPECT_EQ(std::string(model.m_ColLabels[0]), "Seria1");
    EXPECT_EQ(std::string(model.m_ColLabels[1]), "Seria2");
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(std::string(model.m_RowLabels[row]), "Data" + std::to_string(row + 1));
    constexpr double kValues[4][2] = { { -1, 12 }, { 22, -6 }, { 6, 4 }, { 13, 18 } };
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 2; ++col)
            EXPECT_EQ(model.GetData(row, col), kValues[row][col]) << row << ',' << col;
    // A COLORREF holds red in its lowest byte and blue in its third, so 0x00FF80FF is red 255,
    // green 128, blue 255, and 0x0000FF00 is pure green.
    EXPECT_EQ(static_cast<COLORREF>(model.m_Colors[0]), 0x00FF80FFu);
    EXPECT_EQ(static_cast<COLORREF>(model.m_Colors[1]), 0x0000FF00u);
    EXPECT_EQ(std::string(model.m_Colors[1].m_strLibrary), "Default");
    EXPECT_EQ(model.m_Series[1].nLineWidth, 2);
}

// What the user set on a pie lives in the preview's pie engine; a detour through another type
// must not drop it, and OK hands it to the chart.
TEST_F(ChartSheet, PieSettingsSurviveATypeDetourAndReachTheChart)
{
    DChart chart(CT_PIE);
    const int result = Edit(chart, DChartPropDlg::TabType, [](testkit::ModalScript& s) {
        s.Then([](user::ModalLoop& loop) {
            DChartPropDlg& sheet = SheetOf(loop);
            PieChart& pie = *sheet.GetPreview().m_pPie;
            PIESTRUCT* first = PieChart::Pie(pie.m_Data.hPieList);
            ASSERT_NE(first, nullptr);
            // The values are written into the first pie's record in the preview's engine, not into
            // the working model, so only that engine can carry them through the change of type.
            first->nRadius = 3100;
            first->nRotation = 45;
            Press(sheet, DChartPropDlg::PageType, IDC_CHART_TYPE_FIRST + 1); // Stacked Bar
            Press(sheet, DChartPropDlg::PageType, IDC_CHART_TYPE_FIRST + 6); // Multiple Pie
            ASSERT_NE(sheet.GetPreview().m_pPie, nullptr);
            // The preview's pie engine and its list are looked up again after the detour. The
            // earlier `pie` and `first` must not be used here, as the change of type may have
            // replaced what they point to.
            const PIESTRUCT* back = PieChart::Pie(sheet.GetPreview().m_pPie->m_Data.hPieList);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->nRadius, 3100);
            EXPECT_EQ(back->nRotation, 45);
        });
        s.Click(IDOK);
    });
    EXPECT_EQ(result, 1);
    // After OK the chart's own pie engine is read, since the preview went away with the dialog.
    ASSERT_NE(chart.m_pPie, nullptr);
    const PIESTRUCT* first = PieChart::Pie(chart.m_pPie->m_Data.hPieList);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->nRadius, 3100);
    EXPECT_EQ(first->nRotation, 45);
}

// The place must outlast the dialog object: two separate EditProp calls are made, the first ends
// with Cancel, and the second opens on another tab.
TEST_F(ChartSheet, TheDialogReopensWhereItWasClosed)
{
    DChart chart;
    Edit(chart, DChartPropDlg::TabType, [](testkit::ModalScript& s) {
        // SWP_NOSIZE makes the call ignore the two zeros for width and height, so the window only
        // moves.
        s.Then(
            [](user::ModalLoop& loop) { SetWindowPos(loop.Window(), nullptr, 123, 77, 0, 0, SWP_NOSIZE); });
        s.Click(IDCANCEL);
    });
    RECT where {};
    Edit(chart, DChartPropDlg::TabStyle, [&](testkit::ModalScript& s) {
        // The rectangle is read while the dialog is open, as its window no longer exists after
        // Edit.
        s.Then([&](user::ModalLoop& loop) { GetWindowRect(loop.Window(), &where); });
        s.Click(IDCANCEL);
    });
    EXPECT_EQ(where.left, 123);
    EXPECT_EQ(where.top, 77);
}

} // namespace
