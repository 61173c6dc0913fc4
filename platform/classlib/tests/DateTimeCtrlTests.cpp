// The date-time picker's wrapper over its messages, and its data exchange both ways through a
// modal dialog that the user edits.
#include "WindowFixtures.h"

#include <testkit/DialogTestKit.h>
#include <testkit/Input.h>
#include <testkit/ModalScript.h>
#include <testkit/Pump.h>

namespace {

// Checks that dates and times pass unchanged between CTime members and the picker controls. The
// exchange tests run a modal dialog built from a template in memory, where a script presses keys
// or buttons while DoModal is running, and compare the members afterwards. The wrapper test needs
// no dialog: it makes one picker on a plain parent window and sets values, limits and formats in
// turn, each step building on the last.
enum : WORD { kDate = 1149, kTime = 1151 };

class CWhenDlg : public CDialog {
public:
    CWhenDlg()
        : m_template(DS_MODALFRAME | WS_POPUP | WS_CAPTION, { 0, 0, 160, 80 }, "When")
    {
        m_template.Item(DATETIMEPICK_CLASSA, DTS_SHORTDATEFORMAT | WS_TABSTOP, { 5, 5, 85, 19 }, kDate, "")
            .Item(DATETIMEPICK_CLASSA, DTS_TIMEFORMAT | WS_TABSTOP, { 5, 25, 85, 39 }, kTime, "")
            .Item(0x80, BS_DEFPUSHBUTTON | WS_TABSTOP, { 5, 55, 45, 69 }, IDOK, "OK")
            .Item(0x80, BS_PUSHBUTTON | WS_TABSTOP, { 50, 55, 90, 69 }, IDCANCEL, "Cancel");
        // Only the pointer is handed over, so the template is a member and lives as long as the
        // dialog that DoModal makes from it.
        InitModalIndirect(m_template.Get());
    }

    // One function serves both directions, by the flag in pDX: it fills the pickers when the
    // dialog opens and the members on OK. Cancel does not call it.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_DateTimeCtrl(pDX, kDate, m_date);
        DDX_DateTimeCtrl(pDX, kTime, m_time);
    }

    // Both values sit at the end of a field, day 29 of a leap February and minute 59, so one step
    // up must wrap.
    CTime m_date = CTime(2024, 2, 29, 0, 0, 0);
    CTime m_time = CTime(2024, 1, 1, 23, 59, 30);

private:
    dialogtest::TemplateBuilder m_template;
};

std::string TextOf(HWND hwnd)
{
    char text[64] {};
    ::GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

TEST(DateTimeExchange, LoadsThePickersAndSavesTheUsersEdits)
{
    CWhenDlg dlg;
    std::string dateShown;
    std::string timeShown;
    testkit::ModalScript script;
    script.Then([&](user::ModalLoop& loop) {
        const HWND date = ::GetDlgItem(loop.Window(), kDate);
        const HWND time = ::GetDlgItem(loop.Window(), kTime);
        // Read before any key is pressed, so it shows what the exchange loaded.
        dateShown = TextOf(date);
        timeShown = TextOf(time);
        ::SetFocus(date);
        // The month comes first in the short date, so one step right reaches the day.
        testkit::PressKey(VK_RIGHT); // the day
        // 29 goes to 1 and the month stays, so the result is 2024-02-01 and not March 1.
        testkit::PressKey(VK_UP); // past the leap day, back to the 1st
    });
    // The keys reach the focus when the loop runs, so the time picker gets its own step.
    script.Then([](user::ModalLoop& loop) {
        ::SetFocus(::GetDlgItem(loop.Window(), kTime));
        testkit::PressKey(VK_RIGHT); // the minutes
        // 59 goes to 0 with no carry, so 23:59:30 becomes 23:00:30.
        testkit::PressKey(VK_UP); // wrap to 0, the hour stays
    });
    script.Click(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(dateShown, "2/29/2024");
    EXPECT_EQ(timeShown, "11:59:30 PM");
    EXPECT_EQ(std::string(dlg.m_date.Format("%Y-%m-%d")), "2024-02-01");
    EXPECT_EQ(std::string(dlg.m_time.Format("%H:%M:%S")), "23:00:30");
}

TEST(DateTimeExchange, CancelKeepsTheMembers)
{
    CWhenDlg dlg;
    testkit::ModalScript script;
    script.Then([](user::ModalLoop& loop) {
        // The third field is the day of the week, so this is June 1, 2030.
        const SYSTEMTIME other { 2030, 6, 0, 1, 0, 0, 0, 0 };
        EXPECT_TRUE(DateTime_SetSystemtime(::GetDlgItem(loop.Window(), kDate), GDT_VALID, &other));
    });
    script.Click(IDCANCEL);
    ASSERT_EQ(dlg.DoModal(), IDCANCEL);
    // The picker was changed, but without OK nothing is saved and the date is still the one from
    // the constructor.
    EXPECT_EQ(std::string(dlg.m_date.Format("%Y-%m-%d")), "2024-02-29");
}

class DateTimeCtrlWrapper : public WindowTest {
protected:
    void SetUp() override { CreateTopLevel(m_parent); }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        WindowTest::TearDown();
    }
    CWnd m_parent;
};

TEST_F(DateTimeCtrlWrapper, TimesRangesFormatAndNoValue)
{
    CDateTimeCtrl picker;
    // DTS_SHOWNONE lets the picker hold no value, which the last steps need.
    ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | DTS_SHOWNONE, CRect(0, 0, 150, 22), &m_parent, 7));
    const CTime when(2026, 12, 15, 8, 30, 0);
    ASSERT_TRUE(picker.SetTime(&when));
    CTime read;
    EXPECT_EQ(picker.GetTime(read), static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(read, when);
    SYSTEMTIME st {};
    EXPECT_EQ(picker.GetTime(&st), static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(st.wHour, 8);

    const CTime low(2026, 1, 1, 0, 0, 0);
    const CTime high(2026, 6, 30, 0, 0, 0);
    // The value, December 15, lies past the upper limit of June 30, so setting the range moves it.
    ASSERT_TRUE(picker.SetRange(&low, &high));
    EXPECT_EQ(picker.GetTime(read), static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(read, high) << "the value is pulled into the range";
    CTime gotLow;
    CTime gotHigh;
    EXPECT_EQ(picker.GetRange(&gotLow, &gotHigh), static_cast<DWORD>(GDTR_MIN | GDTR_MAX));
    EXPECT_EQ(gotLow, low);
    EXPECT_EQ(gotHigh, high);
    // A null limit removes that side, so only the GDTR_MAX flag is left.
    ASSERT_TRUE(picker.SetRange(nullptr, &high));
    // Both destinations may be null when just the flags are wanted.
    EXPECT_EQ(picker.GetRange(nullptr, nullptr), static_cast<DWORD>(GDTR_MAX));

    // The quoted hyphens are literal text between the fields.
    ASSERT_TRUE(picker.SetFormat("yyyy'-'MM'-'dd"));
    EXPECT_EQ(TextOf(picker.m_hWnd), "2026-06-30");
    // Null goes back to the format of the control's style.
    ASSERT_TRUE(picker.SetFormat(nullptr));
    EXPECT_EQ(TextOf(picker.m_hWnd), "6/30/2026");

    // The cast picks the CTime overload, since a bare nullptr would fit more than one.
    ASSERT_TRUE(picker.SetTime(static_cast<const CTime*>(nullptr)));
    // Put to a known value other than the last one read, so that an untouched destination can be
    // told from a rewritten one.
    read = low;
    EXPECT_EQ(picker.GetTime(read), static_cast<DWORD>(GDT_NONE));
    EXPECT_EQ(read, low) << "no value leaves the destination alone";
}

} // namespace
