// The axes page and the series dialog: what the page shows of the model, how the lists, the
// minor-tick numbers and the step, maximum and minimum boxes reach both models, hostile box
// texts, Enter and Escape, and the series options kept on copies until OK.
#include "PageHostFixture.h"

#include "ChartPageIds.h"

#include <jvchart/ChartAxesPage.h>
#include <jvchart/ChartSeriesDlg.h>

#include <classlib/Controls.h>
#include <testkit/ModalScript.h>

#include <cstring>

namespace {

// Runs the page on a host that holds two models, m_working for the edits and m_preview for the
// chart on show. The tests act on the page's controls and then compare both models, since an edit
// that reached one of them would leave the preview and the result apart.
class AxesPageTest : public pagetest::PageTest {
protected:
    void SetUp() override
    {
        // The settings differ from one axis to the next so that a control wired to the wrong axis
        // shows. The Y1 minimum has three decimals on purpose: the box shows two, which lets a
        // later test see whether the rounded text is written back.
        PageTest::SetUp();
        ChartData model = pagetest::ModelOf(CT_LINE, jvchart::kLine, 3, 4);
        model.y1bs = 0;
        model.y2bs = 1;
        model.y2fs = 2.5;
        model.y2bx = 1;
        model.y2fx = 7.0;
        model.y1bi = 1;
        model.y1fi = 2.567;
        model.xtic = 0;
        model.tgrk = 2;
        model.y1mn = 4;
        m_host = std::make_unique<pagetest::TestPageHost>(model);
        ASSERT_TRUE(m_host->Open());
        m_page = std::make_unique<DChartAxesPage>(m_host.get());
        ASSERT_TRUE(m_page->Create(m_host.get()));
        m_page->ShowWindow(SW_SHOW);
    }

    CString Text(int id)
    {
        CString text;
        m_page->GetDlgItemText(id, text);
        return text;
    }
    pagetest::Borrowed<CComboBox> Combo(int id)
    {
        return pagetest::Borrowed<CComboBox>(::GetDlgItem(m_page->m_hWnd, id));
    }
    // SetCurSel changes a combo box without telling its parent, so the tests send the WM_COMMAND
    // themselves: the id in the low word, the notification code in the high word and the control's
    // window in lParam.
    void Notify(int id, WORD code)
    {
        m_page->SendMessage(
            WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(m_page->GetDlgItem(id)->m_hWnd));
    }
    // Types into a box and leaves it.
    void TypeAndLeave(int id, const char* text)
    {
        m_page->SetDlgItemText(id, text);
        Notify(id, CBN_KILLFOCUS);
    }
    // Both models hold the same value of a setting.
    template <class T>
    T Both(T ChartData::*setting)
    {
        // A mismatch is reported without ending the test, and the working model's value is
        // returned so that the caller can compare it with the expected one.
        EXPECT_EQ(m_host->m_working.*setting, m_host->m_preview.m_Data.*setting);
        return m_host->m_working.*setting;
    }

    // The host is declared before the page because members are destroyed in reverse order: the
    // page holds a pointer to the host and has to go first.
    std::unique_ptr<pagetest::TestPageHost> m_host;
    std::unique_ptr<DChartAxesPage> m_page;
};

TEST_F(AxesPageTest, ShowsTheModel)
{
    EXPECT_STREQ(Text(IDC_AXES_STEP_Y1), "Default");
    EXPECT_STREQ(Text(IDC_AXES_STEP_Y2), "2.50");
    EXPECT_STREQ(Text(IDC_AXES_MIN_Y1), "2.57");
    EXPECT_STREQ(Text(IDC_AXES_STEP_X), "");
    // The tick lists run against the stored value: entry 0 stands for 1 and entry 1 for 0. The
    // grid lists use the stored value as the index, so tgrk 2 selects entry 2.
    EXPECT_EQ(Combo(IDC_AXES_TICKS_X)->GetCurSel(), 1); // Off
    EXPECT_EQ(Combo(IDC_AXES_TICKS_Y1)->GetCurSel(), 0);
    EXPECT_EQ(Combo(IDC_AXES_GRID_Y1)->GetCurSel(), 2);
    EXPECT_EQ(Combo(IDC_AXES_GRID_Y1)->GetCount(), 4);
    EXPECT_STREQ(Text(IDC_AXES_MINOR_Y1), "4");
    EXPECT_FALSE(m_page->GetDlgItem(IDC_AXES_MAX_X)->IsWindowEnabled());
}

TEST_F(AxesPageTest, ListsWriteBothModels)
{
    Combo(IDC_AXES_TICKS_X)->SetCurSel(0);
    Notify(IDC_AXES_TICKS_X, CBN_SELCHANGE);
    EXPECT_EQ(Both(&ChartData::xtic), 1);
    Combo(IDC_AXES_TICKS_Y2)->SetCurSel(1);
    Notify(IDC_AXES_TICKS_Y2, CBN_SELCHANGE);
    EXPECT_EQ(Both(&ChartData::y2tc), 0);
    Combo(IDC_AXES_GRID_Y1)->SetCurSel(3);
    Notify(IDC_AXES_GRID_Y1, CBN_SELCHANGE);
    EXPECT_EQ(Both(&ChartData::tgrk), 3);
    Combo(IDC_AXES_LABEL_Y2)->SetCurSel(1);
    Notify(IDC_AXES_LABEL_Y2, CBN_SELCHANGE);
    EXPECT_EQ(Both(&ChartData::vy2f), 1);
    // Four list changes give four refreshes, so a change redraws the preview once even though it
    // writes two models.
    EXPECT_EQ(m_host->m_refreshes, 4 + 0);
}

TEST_F(AxesPageTest, BoxTextsSetTheFlagAndOnlyWholeSaneNumbersTheValue)
{
    struct Case {
        const char* text;
        int flag;
        double value;
    };
    // The Y2 maximum starts at flag 1, 7.0; every text below is typed fresh after "7".
    const Case cases[] = {
        { "10", 1, 10.0 },
        { "10 ", 1, 7.0 },
        { " -12.5", 1, -12.5 },
        { "12,5", 1, 7.0 },
        { "inf", 1, 7.0 },
        { "-inf", 1, 7.0 },
        { "nan", 1, 7.0 },
        { "1e999", 1, 7.0 },
        { "0x1p2000", 1, 7.0 },
        { "1e15", 1, 1e15 },
        { "1e16", 1, 7.0 },
        { "", 1, 7.0 },
        { "Default", 0, 7.0 },
    };
    for (const Case& c : cases) {
        // Starting again from 7 keeps the rows apart. Without it, the refused "10 " would show the
        // 10.0 left by the row before, and a refusal could not be told from an accepted value.
        TypeAndLeave(IDC_AXES_MAX_Y2, "7");
        m_host->m_working.y2bx = m_host->m_preview.m_Data.y2bx = 1;
        TypeAndLeave(IDC_AXES_MAX_Y2, c.text);
        EXPECT_EQ(Both(&ChartData::y2bx), c.flag) << '"' << c.text << '"';
        EXPECT_EQ(Both(&ChartData::y2fx), c.value) << '"' << c.text << '"';
    }
}

TEST_F(AxesPageTest, ChoosingDefaultClearsTheFlagAtOnceAndOtherChoicesWaitForTheFocus)
{
    Combo(IDC_AXES_MIN_Y1)->SetCurSel(0);
    Notify(IDC_AXES_MIN_Y1, CBN_SELCHANGE);
    EXPECT_EQ(Both(&ChartData::y1bi), 0);
    // Entry 0 is "Default". It turns the flag off and leaves the number alone, just as typing the
    // word does.
    EXPECT_EQ(m_host->m_working.y1fi, 2.567);

    // A step box takes any choice at once.
    Combo(IDC_AXES_STEP_Y2)->SetCurSel(0);
    Notify(IDC_AXES_STEP_Y2, CBN_SELCHANGE);
    EXPECT_EQ(Both(&ChartData::y2bs), 0);
}

TEST_F(AxesPageTest, LeavingAnUntouchedBoxKeepsItsExactValue)
{
    // The box reads "2.57" while the model holds 2.567. Parsing the text on leaving would round
    // the stored value although the user changed nothing, so an unedited box must not be written
    // back. SaveControls goes over the boxes as well and has to keep the same rule.
    Notify(IDC_AXES_MIN_Y1, CBN_KILLFOCUS);
    EXPECT_EQ(Both(&ChartData::y1bi), 1);
    EXPECT_EQ(Both(&ChartData::y1fi), 2.567);
    EXPECT_TRUE(m_page->SaveControls());
    EXPECT_EQ(Both(&ChartData::y1fi), 2.567);
    EXPECT_EQ(Both(&ChartData::xbst), 0); // the disabled X step stays the engine's choice
}

TEST_F(AxesPageTest, MinorTicksTakeWholeNumbersFrom0To100)
{
    struct Case {
        const char* text;
        int stored;
    };
    // The rows build on one another: the third stores 100 and the refused texts after it leave
    // that in place. "-1" ending at 100 and not at 0 shows that it is dropped, not moved to the
    // nearest limit.
    const Case cases[] = { { "7", 7 }, { "0", 0 }, { "100", 100 }, { "-1", 100 }, { "1000", 100 },
        { "abc", 100 }, { "5.5", 100 } };
    for (const Case& c : cases) {
        m_page->SetDlgItemText(IDC_AXES_MINOR_Y2, c.text); // the edit notifies the page itself
        EXPECT_EQ(Both(&ChartData::y2mn), c.stored) << c.text;
    }
}

TEST_F(AxesPageTest, EnterSavesTheBoxesBeforeTheSheetClosesAndEscapeCancels)
{
    m_page->SetDlgItemText(IDC_AXES_MAX_Y2, "10"); // typed, the focus still in the box
    m_page->SendMessage(WM_COMMAND, IDOK);
    // Checked before the messages are pumped, so the box has to be saved while IDOK is being
    // handled, ahead of the sheet's own closing.
    EXPECT_EQ(Both(&ChartData::y2fx), 10.0);
    m_page->SendMessage(WM_COMMAND, IDCANCEL);
    testkit::PumpMessages();
    EXPECT_EQ(m_host->m_commands, (std::vector<int> { IDOK, IDCANCEL }));
}

TEST_F(AxesPageTest, EnterWithAMinorTickOutOfRangeTellsTheUserAndStays)
{
    m_page->SetDlgItemText(IDC_AXES_MINOR_X, "1000");
    // The script must be set up before IDOK is sent, because the message box is modal and
    // SendMessage does not return until it is answered. No pending steps afterwards means that the
    // box did appear.
    testkit::ModalScript script;
    script.AnswerMessageBox(IDOK);
    m_page->SendMessage(WM_COMMAND, IDOK);
    testkit::PumpMessages();
    EXPECT_EQ(script.PendingSteps(), 0u);
    EXPECT_TRUE(m_host->m_commands.empty());
    EXPECT_EQ(Both(&ChartData::xmnr), 0);
}

// The series dialog run from the page's button, acting on it through `steps`.
class SeriesDialogTest : public AxesPageTest {
protected:
    void RunSeriesDialog(testkit::ModalScript& script)
    {
        // SendMessage returns once the modal dialog has closed, so the steps that work the dialog
        // have to be in the script before this call.
        m_page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_AXES_SERIES, BN_CLICKED),
            reinterpret_cast<LPARAM>(m_page->GetDlgItem(IDC_AXES_SERIES)->m_hWnd));
        EXPECT_TRUE(script.Errors().empty());
    }
    static void ChooseSeries(user::ModalLoop& loop, int index)
    {
        pagetest::Borrowed<CListCtrl> list(GetDlgItem(loop.Window(), IDC_SERIES_LIST));
        // Changing the item state makes the list notify the dialog as a click would, which brings
        // the series' options into the controls.
        list->SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
};

TEST_F(SeriesDialogTest, ALeastSquaresModelShowsNeitherStyleAndCurveStores2OnOk)
{
    m_host->m_working.m_Series[1].nCurve = 4;
    // Both start as true so that the checks for false fail if the step that reads the buttons does
    // not run.
    bool lineShown = true;
    bool curveShown = true;
    testkit::ModalScript script;
    script
        .Then([&](user::ModalLoop& loop) {
            ChooseSeries(loop, 1);
            lineShown = IsDlgButtonChecked(loop.Window(), IDC_SERIES_LINE);
            curveShown = IsDlgButtonChecked(loop.Window(), IDC_SERIES_CURVE);
        })
        .Click(IDC_SERIES_CURVE)
        .Click(IDC_SERIES_SIGN_FIRST + 3)
        .Click(IDC_SERIES_FIT_Y2)
        .Click(IDC_SERIES_WIDTH_FIRST)
        .Click(IDOK);
    RunSeriesDialog(script);
    EXPECT_FALSE(lineShown);
    EXPECT_FALSE(curveShown);
    // The edit was made for series 1 alone. Series 0 is checked too, to catch options being
    // applied to a series that was not selected.
    for (ChartData* model : { &m_host->m_working, &m_host->m_preview.m_Data }) {
        const DATASERIES& series = model->m_Series[1];
        EXPECT_EQ(series.nCurve, 2);
        EXPECT_EQ(series.nSign, 3);
        EXPECT_EQ(series.nFitAxis, 2);
        EXPECT_EQ(series.nLineWidth, 0);
        EXPECT_EQ(model->m_Series[0].nCurve, 0);
    }
}

TEST_F(SeriesDialogTest, CancelLeavesEverySeriesAsItWas)
{
    const std::vector<DATASERIES> before = m_host->m_working.m_Series;
    testkit::ModalScript script;
    script.Then([](user::ModalLoop& loop) { ChooseSeries(loop, 2); })
        .Click(IDC_SERIES_CURVE)
        .Click(IDC_SERIES_FAT)
        .Click(IDC_SERIES_SIGN_LAST)
        .Click(IDCANCEL);
    const int refreshes = m_host->m_refreshes;
    RunSeriesDialog(script);
    // The sizes are asserted first because the loop indexes both lists. The records are then
    // compared byte for byte, which also covers fields that the dialog does not show.
    ASSERT_EQ(m_host->m_working.m_Series.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(std::memcmp(&m_host->m_working.m_Series[i], &before[i], sizeof(DATASERIES)), 0) << i;
    EXPECT_EQ(m_host->m_refreshes, refreshes);
}

} // namespace

namespace {

// The page of the properties dialog that holds control `id`.
HWND SheetPageWith(HWND sheet, int id)
{
    // GetDlgItem looks at direct children only, so the child window that finds the id is the page
    // itself and not something above it.
    for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, id))
            return child;
    return nullptr;
}

class AxesInSheetTest : public pagetest::PageTest { };

TEST_F(AxesInSheetTest, OkTakesWhatTheBoxesHoldAndCancelNothing)
{
    for (const int button : { IDOK, IDCANCEL }) {
        DChart chart(CT_LINE);
        const double before = chart.m_Data.y2fx;
        testkit::ModalScript script;
        script.Then([](user::ModalLoop& loop) {
            const HWND page = SheetPageWith(loop.Window(), IDC_AXES_MAX_Y2);
            // A failed ASSERT leaves just this lambda. The button click is a separate step, so the
            // dialog is still closed and EditProp returns.
            ASSERT_NE(page, nullptr);
            EXPECT_TRUE(IsWindowVisible(page));
            SetDlgItemTextA(page, IDC_AXES_MAX_Y2, "10"); // typed, the focus still in the box
        });
        script.Click(button);
        // The visibility check in the step relies on EditProp(1) opening with the axes page in
        // front. The result is 1 for OK and 0 for Cancel, and after Cancel the typed 10 must not
        // have reached the chart.
        EXPECT_EQ(chart.EditProp(1), button == IDOK ? 1 : 0);
        EXPECT_TRUE(script.Errors().empty());
        EXPECT_EQ(chart.m_Data.y2bx, button == IDOK ? 1 : 0);
        EXPECT_EQ(chart.m_Data.y2fx, button == IDOK ? 10.0 : before);
    }
}

} // namespace
