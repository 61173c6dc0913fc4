// Date-time pickers as a dialog uses them: the value set and read, no value with DTS_SHOWNONE,
// the range, keyboard editing field by field with DTN_DATETIMECHANGE in order, the drop-down
// calendar picking a day, and the controls in a picture closed and dropped down.
#include <testkit/DialogTestKit.h>

#include <testkit/Input.h>
#include <testkit/Pictures.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

SYSTEMTIME Time(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    SYSTEMTIME st {};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = static_cast<WORD>(second);
    return st;
}

std::string Show(const SYSTEMTIME& st)
{
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour,
        st.wMinute, st.wSecond);
    return text;
}

// What the picker told its parent, as text: "change <time>", "none", "dropdown", "closeup".
struct PickerParent {
    std::vector<std::string> heard;
    WNDPROC original = nullptr;
};

PickerParent& Listener()
{
    static PickerParent parent;
    return parent;
}

LRESULT CALLBACK PickerParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    PickerParent& p = Listener();
    if (msg != WM_NOTIFY)
        return CallWindowProcA(p.original, hwnd, msg, wParam, lParam);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    switch (header->code) {
    case DTN_DATETIMECHANGE: {
        const auto* nm = reinterpret_cast<const NMDATETIMECHANGE*>(lParam);
        p.heard.push_back(nm->dwFlags == GDT_NONE ? "none" : "change " + Show(nm->st));
        break;
    }
    case DTN_DROPDOWN:
        p.heard.push_back("dropdown");
        break;
    case DTN_CLOSEUP:
        p.heard.push_back("closeup");
        break;
    }
    return 0;
}

std::string TextOf(HWND hwnd)
{
    char text[64] {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

class DateTimePickerTest : public dialogtest::ControlTest {
protected:
    HWND MakePicker(DWORD style, RECT rc = { 10, 10, 160, 32 }, int id = 90)
    {
        if (!Listener().original) {
            Listener().original = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PickerParentProc)));
        }
        HWND picker = dialogtest::CreateControl(m_parent, DATETIMEPICK_CLASSA, style | WS_TABSTOP, rc, id);
        SendMessageA(picker, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        return picker;
    }
    static BOOL Set(HWND picker, const SYSTEMTIME& st)
    {
        return DateTime_SetSystemtime(picker, GDT_VALID, &st);
    }
    static std::string Get(HWND picker)
    {
        SYSTEMTIME st {};
        const DWORD result = DateTime_GetSystemtime(picker, &st);
        return result == GDT_VALID ? Show(st) : result == GDT_NONE ? "none" : "error";
    }
    void TearDown() override
    {
        Listener() = PickerParent {};
        ControlTest::TearDown();
    }
};

TEST_F(DateTimePickerTest, SetAndGetKeepTheValueOrRefuse)
{
    struct Case {
        const char* name;
        DWORD style;
        DWORD flag;
        SYSTEMTIME st;
        BOOL wantResult;
        const char* want; // what DTM_GETSYSTEMTIME answers afterwards
    };
    const SYSTEMTIME start = Time(2026, 12, 15, 10, 30, 5);
    const Case cases[] = {
        { "a date and time", 0, GDT_VALID, Time(2024, 2, 29, 23, 59, 59), TRUE, "2024-02-29 23:59:59" },
        { "the first year shown", 0, GDT_VALID, Time(1601, 1, 1), TRUE, "1601-01-01 00:00:00" },
        { "no such day", 0, GDT_VALID, Time(2023, 2, 29), FALSE, "2026-12-15 10:30:05" },
        { "month 13", 0, GDT_VALID, Time(2023, 13, 1), FALSE, "2026-12-15 10:30:05" },
        { "hour 24", 0, GDT_VALID, Time(2023, 1, 1, 24), FALSE, "2026-12-15 10:30:05" },
        { "no value with a check box", DTS_SHOWNONE, GDT_NONE, {}, TRUE, "none" },
        { "no value without one", 0, GDT_NONE, {}, FALSE, "2026-12-15 10:30:05" },
        { "an unknown flag", 0, 7, Time(2020, 1, 1), FALSE, "2026-12-15 10:30:05" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND picker = MakePicker(c.style);
        ASSERT_TRUE(Set(picker, start));
        EXPECT_EQ(
            SendMessageA(picker, DTM_SETSYSTEMTIME, c.flag, reinterpret_cast<LPARAM>(&c.st)), c.wantResult);
        EXPECT_EQ(Get(picker), c.want);
        DestroyWindow(picker);
    }
    EXPECT_TRUE(Listener().heard.empty()) << "a program's change is not told to the parent";

    HWND picker = MakePicker(DTS_SHOWNONE);
    EXPECT_EQ(SendMessageA(picker, DTM_GETSYSTEMTIME, 0, 0), GDT_ERROR);
    EXPECT_FALSE(DateTime_SetSystemtime(picker, GDT_VALID, nullptr));
    // A value set after none brings the check back.
    ASSERT_TRUE(DateTime_SetSystemtime(picker, GDT_NONE, nullptr));
    ASSERT_TRUE(Set(picker, Time(2000, 1, 2)));
    EXPECT_EQ(Get(picker), "2000-01-02 00:00:00");
}

TEST_F(DateTimePickerTest, RangeKeepsTheValueWithin)
{
    HWND picker = MakePicker(0);
    ASSERT_TRUE(Set(picker, Time(2026, 6, 15, 12)));
    SYSTEMTIME range[2] = { Time(2026, 1, 1), Time(2026, 3, 31, 23, 59, 59) };
    ASSERT_TRUE(SendMessageA(picker, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range)));
    EXPECT_EQ(Get(picker), "2026-03-31 23:59:59") << "the value is pulled into a new range";

    struct Case {
        SYSTEMTIME st;
        const char* want;
    };
    const Case cases[] = {
        { Time(2025, 12, 31), "2026-01-01 00:00:00" },
        { Time(2026, 2, 10, 8), "2026-02-10 08:00:00" },
        { Time(2027, 1, 1), "2026-03-31 23:59:59" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_TRUE(Set(picker, c.st));
        EXPECT_EQ(Get(picker), c.want);
    }

    SYSTEMTIME read[2] {};
    EXPECT_EQ(SendMessageA(picker, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(read)), GDTR_MIN | GDTR_MAX);
    EXPECT_EQ(Show(read[0]), "2026-01-01 00:00:00");
    EXPECT_EQ(Show(read[1]), "2026-03-31 23:59:59");

    // The user's steps stop at the range's ends too.
    ASSERT_TRUE(Set(picker, Time(2026, 1, 1)));
    SetFocus(picker);
    testkit::PressKey(VK_UP); // the month, to February
    testkit::PressKey(VK_UP); // March
    testkit::PressKey(VK_UP); // April is past the end
    testkit::PumpMessages();
    EXPECT_EQ(Get(picker), "2026-03-31 23:59:59");

    SYSTEMTIME inverted[2] = { Time(2026, 5, 1), Time(2026, 4, 1) };
    EXPECT_FALSE(SendMessageA(picker, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(inverted)));
    SYSTEMTIME onlyMax[2] = { {}, Time(2030, 1, 1) };
    EXPECT_TRUE(SendMessageA(picker, DTM_SETRANGE, GDTR_MAX, reinterpret_cast<LPARAM>(onlyMax)));
    EXPECT_EQ(SendMessageA(picker, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(read)), GDTR_MAX);
    EXPECT_EQ(read[0].wYear, 0) << "an end that is not set reads as zeros";
}

TEST_F(DateTimePickerTest, KeysEditFieldByFieldAndReportEachChange)
{
    struct Step {
        int vk; // a key, or 0 for the characters
        const char* chars;
    };
    struct Case {
        const char* name;
        DWORD style;
        const char* format; // null for the style's
        SYSTEMTIME start;
        std::vector<Step> steps;
        const char* wantText;
        std::vector<std::string> wantHeard;
    };
    const Case cases[] = {
        { "month wraps, day typed, year stepped", DTS_SHORTDATEFORMAT, nullptr, Time(2026, 12, 15, 9, 5),
            { { VK_UP, nullptr }, { VK_RIGHT, nullptr }, { 0, "31" }, { VK_DOWN, nullptr } }, "1/31/2025",
            { "change 2026-01-15 09:05:00", "change 2026-01-03 09:05:00", "change 2026-01-31 09:05:00",
                "change 2025-01-31 09:05:00" } },
        { "a leap day stepped to a year without one", DTS_SHORTDATEFORMAT, nullptr, Time(2024, 2, 29),
            { { VK_RIGHT, nullptr }, { VK_RIGHT, nullptr }, { VK_UP, nullptr } }, "2/28/2025",
            { "change 2025-02-28 00:00:00" } },
        { "the day wraps within its month", DTS_SHORTDATEFORMAT, nullptr, Time(2023, 12, 31),
            { { VK_RIGHT, nullptr }, { VK_UP, nullptr }, { VK_LEFT, nullptr }, { VK_LEFT, nullptr },
                { VK_DOWN, nullptr } },
            "11/1/2023", { "change 2023-12-01 00:00:00", "change 2023-11-01 00:00:00" } },
        { "a month typed past the month's days cuts the day", DTS_SHORTDATEFORMAT, nullptr, Time(2023, 3, 31),
            { { 0, "2" } }, "2/28/2023", { "change 2023-02-28 00:00:00" } },
        { "a digit too many starts the number again", DTS_SHORTDATEFORMAT, nullptr, Time(2023, 3, 5),
            { { 0, "1" }, { 0, "3" } }, "3/5/2023",
            { "change 2023-01-05 00:00:00", "change 2023-03-05 00:00:00" } },
        { "a four-digit year waits for its digits", DTS_SHORTDATEFORMAT, nullptr, Time(2023, 3, 5),
            { { VK_RIGHT, nullptr }, { VK_RIGHT, nullptr }, { 0, "1999" } }, "3/5/1999",
            { "change 1999-03-05 00:00:00" } },
        { "time: hours pass noon, minutes wrap, PM typed", DTS_TIMEFORMAT, nullptr,
            Time(2026, 1, 1, 11, 59, 30),
            { { VK_UP, nullptr }, { VK_RIGHT, nullptr }, { VK_UP, nullptr }, { VK_RIGHT, nullptr },
                { VK_RIGHT, nullptr }, { 0, "a" } },
            "12:00:30 AM",
            { "change 2026-01-01 12:59:30", "change 2026-01-01 12:00:30", "change 2026-01-01 00:00:30" } },
        { "a format of the program's", DTS_SHORTDATEFORMAT, "dd'.'MM'.'yy HH:mm", Time(2026, 7, 4, 18, 0),
            { { 0, "09" }, { 0, "11" }, { 0, "99" } }, "09.11.99 18:00",
            { "change 2026-07-09 18:00:00", "change 2026-01-09 18:00:00", "change 2026-11-09 18:00:00",
                "change 2009-11-09 18:00:00", "change 1999-11-09 18:00:00" } },
        { "the long form skips the weekday", DTS_LONGDATEFORMAT, nullptr, Time(2026, 12, 15),
            { { VK_UP, nullptr } }, "Thursday, January 15, 2026", { "change 2026-01-15 00:00:00" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND picker = MakePicker(c.style, { 10, 10, 260, 32 });
        if (c.format)
            SendMessageA(picker, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(c.format));
        ASSERT_TRUE(Set(picker, c.start));
        SetFocus(picker);
        Listener().heard.clear();
        for (const Step& step : c.steps) {
            if (step.vk)
                testkit::PressKey(step.vk);
            else
                testkit::TypeText(step.chars);
            testkit::PumpMessages();
        }
        EXPECT_EQ(TextOf(picker), c.wantText);
        EXPECT_EQ(Listener().heard, c.wantHeard);
        DestroyWindow(picker);
    }
}

TEST_F(DateTimePickerTest, SpaceClearsTheCheckAndKeysWaitForIt)
{
    HWND picker = MakePicker(DTS_SHOWNONE);
    ASSERT_TRUE(Set(picker, Time(2026, 5, 5)));
    SetFocus(picker);
    testkit::PressKey(VK_SPACE);
    testkit::PressKey(VK_UP); // no field is edited while there is no value
    testkit::PressKey(VK_SPACE);
    testkit::PumpMessages();
    EXPECT_EQ(Get(picker), "2026-05-05 00:00:00");
    const std::vector<std::string> want { "none", "change 2026-05-05 00:00:00" };
    EXPECT_EQ(Listener().heard, want);
}

// Finds a point of the calendar over the day, by asking it what lies under each point.
POINT PointOfDay(HWND calendar, int day)
{
    RECT rc {};
    GetClientRect(calendar, &rc);
    for (int y = 0; y < rc.bottom; y += 2) {
        for (int x = 0; x < rc.right; x += 2) {
            MCHITTESTINFO info { sizeof(MCHITTESTINFO), { x, y }, 0, {} };
            if (SendMessageA(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)) == MCHT_CALENDARDATE
                && info.st.wDay == day)
                return { x, y };
        }
    }
    return { -1, -1 };
}

TEST_F(DateTimePickerTest, TheCalendarDropsDownAndPicksADay)
{
    HWND picker = MakePicker(0);
    ASSERT_TRUE(Set(picker, Time(2026, 12, 15, 8, 45)));
    SetFocus(picker);
    EXPECT_EQ(DateTime_GetMonthCal(picker), nullptr);
    testkit::PressKey(VK_F4);
    testkit::PumpMessages();
    HWND calendar = DateTime_GetMonthCal(picker);
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(IsWindowVisible(calendar));
    EXPECT_EQ(GetFocus(), picker) << "the calendar leaves the focus with the picker";
    SYSTEMTIME shown {};
    SendMessageA(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&shown));
    EXPECT_EQ(Show(shown), "2026-12-15 00:00:00");

    testkit::PressKey(VK_RIGHT); // the calendar moves to the 16th
    testkit::PumpMessages();
    const POINT at = PointOfDay(calendar, 24);
    ASSERT_GE(at.x, 0);
    testkit::Click(testkit::MouseButton::Left, testkit::ClientPoint(calendar, at.x, at.y));
    testkit::PumpMessages();
    EXPECT_EQ(Get(picker), "2026-12-24 08:45:00") << "the day changes and the time stays";
    EXPECT_EQ(DateTime_GetMonthCal(picker), nullptr);
    EXPECT_FALSE(IsWindow(calendar));
    const std::vector<std::string> want { "dropdown", "change 2026-12-16 08:45:00",
        "change 2026-12-24 08:45:00", "closeup" };
    EXPECT_EQ(Listener().heard, want);

    // Alt+Down drops it again, and the focus leaving closes it.
    testkit::PressKey(VK_DOWN, testkit::Modifiers::Alt);
    testkit::PumpMessages();
    ASSERT_NE(DateTime_GetMonthCal(picker), nullptr);
    SetFocus(m_parent);
    testkit::PumpMessages();
    EXPECT_EQ(DateTime_GetMonthCal(picker), nullptr);
    EXPECT_EQ(Listener().heard.back(), "closeup");
}

TEST_F(DateTimePickerTest, UpDownPickersStepAndNeverDropDown)
{
    HWND picker = MakePicker(DTS_TIMEFORMAT, { 10, 10, 160, 32 });
    ASSERT_TRUE(Set(picker, Time(2026, 1, 1, 23, 0, 0)));
    testkit::PressKey(VK_F4);
    RECT rc {};
    GetClientRect(picker, &rc);
    testkit::Click(testkit::MouseButton::Left, testkit::ClientPoint(picker, rc.right - 5, 4)); // the up half
    testkit::PumpMessages();
    EXPECT_EQ(DateTime_GetMonthCal(picker), nullptr);
    EXPECT_EQ(Get(picker), "2026-01-01 00:00:00") << "the hour wraps past midnight on the same day";
    EXPECT_EQ(TextOf(picker), "12:00:00 AM");
}

TEST_F(DateTimePickerTest, MonthCalendarAlone)
{
    HWND calendar
        = dialogtest::CreateControl(m_parent, MONTHCAL_CLASSA, WS_TABSTOP, { 10, 10, 250, 220 }, 91);
    const SYSTEMTIME day = Time(2024, 2, 29);
    ASSERT_TRUE(SendMessageA(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&day)));
    const SYSTEMTIME bad = Time(2023, 2, 29);
    EXPECT_FALSE(SendMessageA(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&bad)));
    SYSTEMTIME range[2] = { Time(2024, 2, 1), Time(2024, 3, 10) };
    ASSERT_TRUE(SendMessageA(calendar, MCM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range)));
    SetFocus(calendar);
    struct Case {
        int vk;
        const char* want;
    };
    const Case cases[] = {
        { VK_RIGHT, "2024-03-01 00:00:00" }, // past the leap day
        { VK_DOWN, "2024-03-08 00:00:00" }, { VK_DOWN, "2024-03-08 00:00:00" }, // the 15th is past the range
        { VK_PRIOR, "2024-02-08 00:00:00" }, { VK_UP, "2024-02-01 00:00:00" },
        { VK_LEFT, "2024-02-01 00:00:00" }, // before the range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        testkit::PressKey(c.vk);
        testkit::PumpMessages();
        SYSTEMTIME now {};
        SendMessageA(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&now));
        EXPECT_EQ(Show(now), c.want);
    }
    EXPECT_EQ(dialogtest::NotesOf(WM_NOTIFY).size(), 4U) << "one MCN_SELCHANGE per change";
}

// The first month the calendar shows starts on a Monday: the Sunday before it is an empty cell,
// and every day sits under its own weekday.
TEST_F(DateTimePickerTest, FirstShownMonthKeepsItsWeekdays)
{
    HWND calendar
        = dialogtest::CreateControl(m_parent, MONTHCAL_CLASSA, WS_TABSTOP, { 10, 10, 250, 220 }, 91);
    const SYSTEMTIME day = Time(1601, 1, 10);
    ASSERT_TRUE(SendMessageA(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&day)));
    // 1 January 1601 was a Monday: the 7th, a Sunday, starts the next row in the first column.
    const POINT first = PointOfDay(calendar, 1), sunday = PointOfDay(calendar, 7),
                eighth = PointOfDay(calendar, 8);
    ASSERT_NE(first.x, -1);
    EXPECT_LT(sunday.x, first.x);
    EXPECT_EQ(eighth.x, first.x);
    // The cell left of the first is the Sunday before it, which the calendar does not show.
    MCHITTESTINFO before { sizeof(MCHITTESTINFO), { sunday.x, first.y }, 0, {} };
    EXPECT_EQ(SendMessageA(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&before)), MCHT_CALENDARBK);
}

TEST_F(DateTimePickerTest, Picture)
{
    const SYSTEMTIME today = Time(2026, 12, 15);
    HWND shortDate = MakePicker(DTS_SHOWNONE, { 10, 10, 130, 31 }, 90);
    HWND none = MakePicker(DTS_SHOWNONE, { 140, 10, 260, 31 }, 91);
    HWND longDate = MakePicker(DTS_LONGDATEFORMAT | DTS_RIGHTALIGN, { 10, 240, 230, 261 }, 92);
    HWND time = MakePicker(DTS_TIMEFORMAT, { 240, 240, 380, 261 }, 93);
    Set(shortDate, Time(2026, 12, 24));
    Set(none, today); // cleared, it shows the date it holds: today's would change the picture daily
    EXPECT_TRUE(DateTime_SetSystemtime(none, GDT_NONE, nullptr));
    Set(longDate, Time(2026, 12, 15));
    Set(time, Time(2026, 12, 15, 14, 5, 9));
    SetFocus(shortDate);
    testkit::PressKey(VK_RIGHT); // the day field is selected
    testkit::PressKey(VK_F4);
    testkit::PumpMessages();
    HWND calendar = DateTime_GetMonthCal(shortDate);
    ASSERT_NE(calendar, nullptr);
    SendMessageA(calendar, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&today));
    testkit::PumpMessages();
    const std::string golden = (std::filesystem::path(COMCTL_GOLDEN_DIR) / "date_time_pickers.png").string();
    const auto result = testkit::CompareWithGolden(m_parent, golden, ".", 0, 0);
    EXPECT_TRUE(result.matches) << result.problem << " actual: " << result.actualPath;
}

} // namespace
