// Calendar arithmetic on SYSTEMTIME records.
#include "CalendarDate.h"

#include <win32/DateTime.h>

#include <algorithm>

namespace comctl {

namespace {

// Days since 1 March of year 0 in the proleptic Gregorian calendar, counted in 400-year eras
// so that leap days fall at the ends of years.
long long DayNumber(int year, int month, int day)
{
    const int y = month <= 2 ? year - 1 : year;
    const int era = y / 400;
    const int yearOfEra = y - era * 400;
    const int shiftedMonth = (month + 9) % 12; // March = 0
    const int dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<long long>(era) * 146097 + dayOfEra;
}

void FromDayNumber(long long number, SYSTEMTIME& st)
{
    const long long era = number / 146097;
    const int dayOfEra = static_cast<int>(number - era * 146097);
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    st.wYear = static_cast<WORD>(era * 400 + yearOfEra + (month <= 2 ? 1 : 0));
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
}

} // namespace

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month < 1 || month > 12)
        return 0;
    return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

int DayOfWeek(int year, int month, int day)
{
    // 1 March of year 0 was a Wednesday.
    return static_cast<int>((DayNumber(year, month, day) + 3) % 7);
}

bool IsValidTime(const SYSTEMTIME& st)
{
    return st.wYear >= kFirstYear && st.wYear <= kLastYear && st.wMonth >= 1 && st.wMonth <= 12
        && st.wDay >= 1 && st.wDay <= DaysInMonth(st.wYear, st.wMonth) && st.wHour < 24 && st.wMinute < 60
        && st.wSecond < 60;
}

int CompareTimes(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    const WORD SYSTEMTIME::*const kFields[] = { &SYSTEMTIME::wYear, &SYSTEMTIME::wMonth, &SYSTEMTIME::wDay,
        &SYSTEMTIME::wHour, &SYSTEMTIME::wMinute, &SYSTEMTIME::wSecond };
    for (const auto field : kFields)
        if (a.*field != b.*field)
            return a.*field < b.*field ? -1 : 1;
    return 0;
}

SYSTEMTIME AddDays(const SYSTEMTIME& st, int days)
{
    const long long first = DayNumber(kFirstYear, 1, 1);
    const long long last = DayNumber(kLastYear, 12, 31);
    SYSTEMTIME out = st;
    FromDayNumber(std::clamp(DayNumber(st.wYear, st.wMonth, st.wDay) + days, first, last), out);
    return Normalized(out);
}

SYSTEMTIME WithMonth(const SYSTEMTIME& st, int year, int month)
{
    SYSTEMTIME out = st;
    out.wYear = static_cast<WORD>(std::clamp(year, kFirstYear, kLastYear));
    out.wMonth = static_cast<WORD>(month);
    out.wDay = static_cast<WORD>(std::min<int>(st.wDay, DaysInMonth(out.wYear, month)));
    return Normalized(out);
}

SYSTEMTIME Normalized(SYSTEMTIME st)
{
    st.wDayOfWeek = static_cast<WORD>(DayOfWeek(st.wYear, st.wMonth, st.wDay));
    st.wMilliseconds = 0;
    return st;
}

SYSTEMTIME ClampToRange(const SYSTEMTIME& st, DWORD flags, const SYSTEMTIME& low, const SYSTEMTIME& high)
{
    if ((flags & GDTR_MIN) && CompareTimes(st, low) < 0)
        return Normalized(low);
    if ((flags & GDTR_MAX) && CompareTimes(st, high) > 0)
        return Normalized(high);
    return st;
}

SYSTEMTIME LocalNow()
{
    SYSTEMTIME now {};
    GetLocalTime(&now);
    return Normalized(now);
}

} // namespace comctl
