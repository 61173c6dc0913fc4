// CTime and CTimeSpan: fields read back as made, impossible dates refused, spans across month,
// leap-day and year ends, and strftime formats as the dialogs use them.
#include <classlib/Afx.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks CTime and CTimeSpan by building times from fields and comparing them as fields, as second
// counts or as text. Fields writes a time in one fixed form, so a wrong result shows every field
// at once in the failure message. Most tests run over tables, with SCOPED_TRACE naming the row
// that failed.
std::string Fields(const CTime& t)
{
    return std::string(t.Format("%Y-%m-%d %H:%M:%S"));
}

TEST(Time, FieldsReadBackAsMade)
{
    const CTime t(2026, 12, 15, 14, 5, 9);
    EXPECT_EQ(t.GetYear(), 2026);
    EXPECT_EQ(t.GetMonth(), 12);
    EXPECT_EQ(t.GetDay(), 15);
    EXPECT_EQ(t.GetHour(), 14);
    EXPECT_EQ(t.GetMinute(), 5);
    EXPECT_EQ(t.GetSecond(), 9);
    EXPECT_EQ(t.GetDayOfWeek(), 3) << "a Tuesday; Sunday is 1";

    SYSTEMTIME st {};
    ASSERT_TRUE(t.GetAsSystemTime(st));
    // SYSTEMTIME counts Sunday as 0 where GetDayOfWeek counts it as 1, so the same Tuesday is 2
    // here and 3 above.
    EXPECT_EQ(st.wDayOfWeek, 2);
    EXPECT_EQ(CTime(st), t);
    EXPECT_EQ(CTime(t.GetTime()), t);

    // The universal second count: the same moment whatever the zone.
    EXPECT_EQ(std::string(CTime(951782400).FormatGmt("%Y-%m-%d %H:%M:%S")), "2000-02-29 00:00:00");
    // Taken before the second reading below, so the comparison holds even if the clock ticks
    // between them.
    const CTime before = CTime::GetCurrentTime();
    EXPECT_GE(before.GetYear(), 2024);
    EXPECT_LE(before, CTime::GetCurrentTime());
}

TEST(Time, ImpossibleDatesMakeTheInvalidTime)
{
    struct Case {
        int y, mo, d, h, mi, s;
    };
    // The last row is a real calendar date; it is the year 1899 that is refused.
    const Case cases[] = {
        { 2023, 2, 29, 0, 0, 0 }, // not a leap year
        { 1900, 2, 29, 0, 0, 0 }, // a century that is not one
        { 2024, 4, 31, 0, 0, 0 },
        { 2024, 13, 1, 0, 0, 0 },
        { 2024, 0, 1, 0, 0, 0 },
        { 2024, 1, 0, 0, 0, 0 },
        { 2024, 1, 1, 24, 0, 0 },
        { 2024, 1, 1, 0, 60, 0 },
        { 2024, 1, 1, 0, 0, 60 },
        { 1899, 12, 31, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << c.y << '-' << c.mo << '-' << c.d << ' ' << c.h << ':' << c.mi << ':' << c.s);
        EXPECT_EQ(CTime(c.y, c.mo, c.d, c.h, c.mi, c.s).GetTime(), -1);
    }
    EXPECT_NE(CTime(2000, 2, 29, 0, 0, 0).GetTime(), -1) << "a century divisible by 400 is a leap year";
}

TEST(Time, SpansAcrossMonthLeapDayAndYearEnds)
{
    struct Case {
        CTime start;
        CTimeSpan span;
        const char* want;
    };
    // The last row crosses two midnights: 38 hours from 31 January 10:00 is 1 February 10:00 after
    // 24, and the other 14 reach 2 February 00:00.
    const Case cases[] = {
        { CTime(2024, 2, 28, 12, 0, 0), CTimeSpan(1, 0, 0, 0), "2024-02-29 12:00:00" },
        { CTime(2023, 2, 28, 12, 0, 0), CTimeSpan(1, 0, 0, 0), "2023-03-01 12:00:00" },
        { CTime(2024, 12, 31, 23, 59, 59), CTimeSpan(0, 0, 0, 1), "2025-01-01 00:00:00" },
        { CTime(2025, 1, 1, 0, 0, 0), CTimeSpan(0, 0, 0, -1), "2024-12-31 23:59:59" },
        { CTime(2024, 1, 31, 10, 0, 0), CTimeSpan(0, 38, 0, 0), "2024-02-02 00:00:00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(Fields(c.start + c.span), c.want);
        CTime moved = c.start;
        moved += c.span;
        // The difference must give back the span, and taking the span off again must give back the
        // start, also for the negative span.
        EXPECT_EQ(moved - c.start, c.span);
        moved -= c.span;
        EXPECT_EQ(moved, c.start);
    }

    const CTimeSpan between = CTime(2025, 1, 1, 6, 30, 15) - CTime(2024, 12, 30, 4, 0, 0);
    // GetHours and GetMinutes give what is left over after the larger units, while the totals
    // count the whole span: 2 days and 2 hours are 50 hours in all. The total minutes drop the 15
    // seconds.
    EXPECT_EQ(between.GetDays(), 2);
    EXPECT_EQ(between.GetHours(), 2);
    EXPECT_EQ(between.GetMinutes(), 30);
    EXPECT_EQ(between.GetSeconds(), 15);
    EXPECT_EQ(between.GetTotalHours(), 50);
    EXPECT_EQ(between.GetTotalMinutes(), 50 * 60 + 30);
    EXPECT_LT(CTime(2024, 12, 30, 4, 0, 0), CTime(2025, 1, 1, 6, 30, 15));
    EXPECT_EQ(CTimeSpan(1, 2, 3, 4) - CTimeSpan(0, 2, 3, 4), CTimeSpan(1, 0, 0, 0));
}

TEST(Time, FormatsAsTheDialogsWriteThem)
{
    struct Case {
        CTime time;
        const char* format;
        const char* want;
    };
    // Day numbers start at 1 and have three digits: 29 February is 31 + 29 = 060, and a leap year
    // ends on 366. An empty format gives an empty string.
    const Case cases[] = {
        { CTime(2026, 1, 5, 9, 7, 3), "%m/%d/%Y", "01/05/2026" },
        { CTime(2026, 1, 5, 9, 7, 3), "%H:%M:%S %p", "09:07:03 AM" },
        { CTime(2026, 1, 5, 21, 7, 3), "%H:%M:%S %p", "21:07:03 PM" },
        { CTime(2024, 2, 29, 0, 0, 0), "%A %d %B %Y, day %j", "Thursday 29 February 2024, day 060" },
        { CTime(2024, 12, 31, 0, 0, 0), "%j %%", "366 %" },
        { CTime(2024, 12, 31, 0, 0, 0), "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(std::string(c.time.Format(c.format)), c.want);
    }
    // A long format is not cut short.
    const std::string many(300, 'x');
    // The year stands behind 300 plain characters, so a result cut at a smaller buffer would lose
    // it.
    EXPECT_EQ(std::string(CTime(2024, 1, 1, 0, 0, 0).Format((many + "%Y").c_str())), many + "2024");
}

} // namespace
