// COleDateTime: the dialogs' date and time texts read and written the same in any locale, old
// 24-hour texts with PM still read, impossible dates and times refused, and the picker exchange.
#include <classlib/OleDateTime.h>

#include "WindowFixtures.h"

#include <testkit/DialogTestKit.h>
#include <testkit/ModalScript.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Checks date values by parsing, formatting and reading back fields, and then through a dialog's
// date picker. Most results are compared as text made by Stamp, which shows date and time
// together, so a part that should have been dropped or defaulted is visible. The value's status
// matters as much as its fields: refused input gives invalid, while an empty picker gives null.
// The picker test sends a value to the control and back within one modal run.
std::string Stamp(const COleDateTime& t)
{
    return std::string(t.Format("%Y-%m-%d %H:%M:%S"));
}

struct ParseCase {
    const char* text;
    DWORD flags;
    const char* want; // null: refused
};

// A missing time becomes midnight and a missing date becomes 1899-12-30, the day numbered zero.
// The flags drop the other half, so the date-only row loses 11:59:58 PM. Hour 12 is 0 with AM and
// 12 with PM; 14 PM stays 14, whereas 13 AM and 0 PM are refused.
constexpr ParseCase kParseCases[] = {
    { "02/29/2024", VAR_DATEVALUEONLY, "2024-02-29 00:00:00" },
    { "2/3/2024", 0, "2024-02-03 00:00:00" },
    { "02:30:00 PM", VAR_TIMEVALUEONLY, "1899-12-30 14:30:00" },
    { "12:05:09 AM", VAR_TIMEVALUEONLY, "1899-12-30 00:05:09" },
    { "12:05:09 pm", 0, "1899-12-30 12:05:09" },
    { "14:30:00 PM", VAR_TIMEVALUEONLY, "1899-12-30 14:30:00" }, // the old preset's form
    { "09:15", 0, "1899-12-30 09:15:00" },
    { "23:59:59", 0, "1899-12-30 23:59:59" },
    { " 12/31/1999 11:59:58 PM ", 0, "1999-12-31 23:59:58" },
    { "12/31/1999 11:59:58 PM", VAR_DATEVALUEONLY, "1999-12-31 00:00:00" },
    { "02/30/2024", 0, nullptr },
    { "02/29/2023", 0, nullptr },
    { "13/01/2024", 0, nullptr },
    { "00/10/2024", 0, nullptr },
    { "25:00:00 PM", 0, nullptr },
    { "13:00:00 AM", 0, nullptr },
    { "00:10:00 PM", 0, nullptr },
    { "24:00:00", 0, nullptr },
    { "10:60:00", 0, nullptr },
    { "", 0, nullptr },
    { "   ", 0, nullptr },
    { "01/01/99", 0, nullptr }, // year 99 is outside the range
    { "01/01/20245", 0, nullptr },
    { "2024-01-01", 0, nullptr },
    { "10:00:00 PMX", 0, nullptr },
};

TEST(OleDateTime, ParsesTheDialogFormsAndRefusesTheImpossible)
{
    for (const auto& c : kParseCases) {
        SCOPED_TRACE(c.text);
        // Starts from a valid value with no default fields, so a refused text must be seen to
        // invalidate it and an accepted one to replace every part.
        COleDateTime t(2001, 1, 1, 1, 1, 1);
        const BOOL ok = t.ParseDateTime(c.text, c.flags);
        if (!c.want) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
            // Without a valid value the year reads as -1 and formatting gives an empty text.
            EXPECT_EQ(t.GetYear(), -1);
            EXPECT_EQ(std::string(t.Format("%m/%d/%Y")), "");
            continue;
        }
        EXPECT_TRUE(ok);
        EXPECT_EQ(t.GetStatus(), COleDateTime::valid);
        EXPECT_EQ(Stamp(t), c.want);
    }
}

TEST(OleDateTime, FormatsInTheSameWordsWhateverTheLocale)
{
    const COleDateTime t(2024, 2, 29, 14, 30, 5);
    // Copied into a string because later setlocale calls may overwrite the buffer the library
    // returns.
    const std::string before = setlocale(LC_ALL, nullptr);
    // Any installed locale with other words for AM and PM would do; "C.UTF-8" at least runs.
    for (const char* locale : { "C", "de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8" }) {
        // A null answer means the locale is not installed and the current one is unchanged, so the
        // case is skipped.
        if (!setlocale(LC_ALL, locale))
            continue;
        SCOPED_TRACE(locale);
        EXPECT_EQ(std::string(t.Format("%m/%d/%Y")), "02/29/2024");
        EXPECT_EQ(std::string(t.Format("%I:%M:%S %p")), "02:30:05 PM");
        EXPECT_EQ(std::string(t.Format("%A %B")), "Thursday February");
        COleDateTime back;
        // What Format writes, ParseDateTime must read back to the same value under every locale
        // tried.
        EXPECT_TRUE(back.ParseDateTime(t.Format("%m/%d/%Y %I:%M:%S %p")));
        EXPECT_EQ(back, t);
    }
    // The locale belongs to the whole process, so leaving it changed would affect tests that run
    // later.
    setlocale(LC_ALL, before.c_str());
}

TEST(OleDateTime, FieldsAndDayCountsReadBackAsMade)
{
    struct Case {
        int year, month, day, hour, minute, second;
        double days; // checked unless NaN
        int dayOfWeek;
    };
    // Marks rows without an expected day count. NaN compares unequal even to itself, which is why
    // the loop tests it with isnan.
    constexpr double kAny = std::numeric_limits<double>::quiet_NaN();
    // The whole part counts days from 1899-12-30 and the fraction is the time of day. 6:00 on the
    // day before is day -1 with a fraction of 6/24, written -1.25 and not -0.75. Noon on 1 January
    // 1900 is 2 + 0.5. Weekdays run from 1 for Sunday to 7 for Saturday.
    constexpr Case cases[] = {
        { 1899, 12, 30, 0, 0, 0, 0.0, 7 },
        { 1899, 12, 29, 6, 0, 0, -1.25, 6 }, // before the epoch the fraction still counts forward
        { 1900, 1, 1, 12, 0, 0, 2.5, 2 },
        { 2000, 2, 29, 0, 0, 0, 36585.0, 3 },
        { 9999, 12, 31, 23, 59, 59, kAny, 6 },
        { 100, 1, 1, 0, 0, 0, kAny, 6 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << '-' << c.month << '-' << c.day);
        const COleDateTime t(c.year, c.month, c.day, c.hour, c.minute, c.second);
        ASSERT_EQ(t.GetStatus(), COleDateTime::valid);
        if (!std::isnan(c.days)) {
            EXPECT_DOUBLE_EQ(t.m_dt, c.days);
        }
        EXPECT_EQ(t.GetYear(), c.year);
        EXPECT_EQ(t.GetMonth(), c.month);
        EXPECT_EQ(t.GetDay(), c.day);
        EXPECT_EQ(t.GetHour(), c.hour);
        EXPECT_EQ(t.GetMinute(), c.minute);
        EXPECT_EQ(t.GetSecond(), c.second);
        EXPECT_EQ(t.GetDayOfWeek(), c.dayOfWeek);
        // A value rebuilt from the raw day count must equal the original, also at both ends of the
        // range.
        EXPECT_EQ(COleDateTime(t.m_dt), t);
    }
    // Each value has one part out of range: day 30 in February, month 13, hour 24, year 99 and
    // second 60.
    for (const auto& bad : { COleDateTime(2024, 2, 30, 0, 0, 0), COleDateTime(2024, 13, 1, 0, 0, 0),
             COleDateTime(2024, 1, 1, 24, 0, 0), COleDateTime(99, 1, 1, 0, 0, 0),
             COleDateTime(2024, 1, 1, 0, 0, 60) })
        EXPECT_EQ(bad.GetStatus(), COleDateTime::invalid);
    SYSTEMTIME st {};
    ASSERT_TRUE(COleDateTime(2024, 3, 1, 7, 8, 9).GetAsSystemTime(st));
    // SYSTEMTIME counts weekdays from 0 for Sunday, so this Friday is 5, where GetDayOfWeek would
    // count 6.
    EXPECT_EQ(st.wDayOfWeek, 5);
    EXPECT_EQ(COleDateTime(st), COleDateTime(2024, 3, 1, 7, 8, 9));
}

enum : WORD { kPicker = 1318 };

class CWhenOleDlg : public CDialog {
public:
    CWhenOleDlg()
        : m_template(DS_MODALFRAME | WS_POPUP | WS_CAPTION, { 0, 0, 160, 60 }, "When")
    {
        // DTS_SHOWNONE lets the picker hold no date at all, which the second half of the test
        // relies on.
        m_template
            .Item(DATETIMEPICK_CLASSA, DTS_SHORTDATEFORMAT | DTS_SHOWNONE | WS_TABSTOP, { 5, 5, 85, 19 },
                kPicker, "")
            .Item(0x80, BS_DEFPUSHBUTTON | WS_TABSTOP, { 5, 35, 45, 49 }, IDOK, "OK");
        InitModalIndirect(m_template.Get());
    }
    // One call serves both directions: it fills the picker when the dialog opens and reads it back
    // when OK is pressed.
    void DoDataExchange(CDataExchange* pDX) override { DDX_DateTimeCtrl(pDX, kPicker, m_value); }

    COleDateTime m_value;

private:
    dialogtest::TemplateBuilder m_template;
};

TEST(OleDateTime, PickerExchangeBothWays)
{
    CWhenOleDlg dlg;
    dlg.m_value = COleDateTime(2024, 2, 29, 0, 0, 0);
    SYSTEMTIME shown {};
    DWORD shownState = 0;
    testkit::ModalScript script;
    script
        .Then([&](user::ModalLoop& loop) {
            const HWND picker = ::GetDlgItem(loop.Window(), kPicker);
            // The state and the date are copied out here because the picker is gone after DoModal
            // returns.
            shownState = static_cast<DWORD>(
                ::SendMessageA(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)));
            // The third member is the weekday, not the day, so this is 4 July 2025. The weekday of
            // 0 does not match that date and must not influence the result.
            SYSTEMTIME next { 2025, 7, 0, 4, 0, 0, 0, 0 };
            ::SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&next));
        })
        .Click(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shownState, static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(shown.wYear, 2024);
    EXPECT_EQ(shown.wMonth, 2);
    EXPECT_EQ(shown.wDay, 29);
    EXPECT_EQ(Stamp(dlg.m_value), "2025-07-04 00:00:00");

    // An invalid member clears the picker's value; saving a picker without one makes it null.
    CWhenOleDlg cleared;
    // The status does not survive the exchange: invalid goes in as an empty picker and comes back
    // as null.
    cleared.m_value.SetStatus(COleDateTime::invalid);
    testkit::ModalScript clearScript;
    clearScript.Click(IDOK);
    ASSERT_EQ(cleared.DoModal(), IDOK);
    EXPECT_EQ(cleared.m_value.GetStatus(), COleDateTime::null);
}

} // namespace
