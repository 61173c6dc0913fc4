// COleDateTime: days since 30 December 1899 from and to calendar fields, strftime in the "C"
// locale, and the reader of the dialogs' date and time texts.
#include <classlib/OleDateTime.h>

#include <classlib/DataExchange.h>

#include <win32/DateTime.h>

#include <cctype>
#include <clocale>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

namespace {

constexpr int kFirstYear = 100;
constexpr int kLastYear = 9999;
constexpr double kSecondsPerDay = 24.0 * 3600.0;

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

// Days since 1 March of year 0 in the proleptic Gregorian calendar, and back.
long DaysFromCivil(int year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const long era = year / 400;
    const long yoe = year - era * 400;
    const long doy = (153L * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

void CivilFromDays(long days, int& year, int& month, int& day)
{
    const long era = days / 146097;
    const long doe = days - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

const long kEpochDays = DaysFromCivil(1899, 12, 30);

bool FieldsArePossible(int year, int month, int day, int hour, int minute, int second)
{
    return year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12 && day >= 1
        && day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59
        && second >= 0 && second <= 59;
}

// The day count carries the sign; the fraction is the time of day on either side of 1899.
DATE DateFromFields(int year, int month, int day, int hour, int minute, int second)
{
    const double days = static_cast<double>(DaysFromCivil(year, month, day) - kEpochDays);
    const double time = (hour * 3600.0 + minute * 60.0 + second) / kSecondsPerDay;
    return days < 0 ? days - time : days + time;
}

struct DateFields {
    int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
};

bool FieldsFromDate(DATE dt, DateFields& f)
{
    if (!std::isfinite(dt) || std::fabs(dt) > 3.0e6)
        return false;
    double wholeDays = std::trunc(dt);
    long seconds = std::lround(std::fabs(dt - wholeDays) * kSecondsPerDay);
    if (seconds >= 86400) { // rounding reached the next midnight
        seconds -= 86400;
        wholeDays += dt < 0 ? -1 : 1;
    }
    const long days = static_cast<long>(wholeDays) + kEpochDays;
    CivilFromDays(days, f.year, f.month, f.day);
    f.hour = static_cast<int>(seconds / 3600);
    f.minute = static_cast<int>(seconds / 60 % 60);
    f.second = static_cast<int>(seconds % 60);
    // 1 March of year 0 was a Wednesday.
    f.dayOfWeek = static_cast<int>(((days % 7) + 7 + 3) % 7);
    f.dayOfYear = static_cast<int>(days - DaysFromCivil(f.year, 1, 1));
    return f.year >= kFirstYear && f.year <= kLastYear;
}

locale_t ClassicLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

// A reader of the date and time texts: digits, separators, blanks and the AM/PM mark.
class DateTextReader {
public:
    explicit DateTextReader(std::string_view text)
        : m_text(text)
    {
    }

    void SkipBlanks()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t'))
            ++m_pos;
    }
    bool AtEnd() const { return m_pos == m_text.size(); }
    bool Take(char c)
    {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // 1 to `maxDigits` digits.
    bool Number(int maxDigits, int& value)
    {
        int digits = 0;
        value = 0;
        while (m_pos < m_text.size() && digits < maxDigits
            && std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) {
            value = value * 10 + (m_text[m_pos++] - '0');
            ++digits;
        }
        return digits > 0
            && !(m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos])));
    }
    // "AM" or "PM" in any case: 0 none, 1 AM, 2 PM.
    int Meridiem()
    {
        if (m_text.size() - m_pos < 2 || std::toupper(static_cast<unsigned char>(m_text[m_pos + 1])) != 'M')
            return 0;
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(m_text[m_pos])));
        if (c != 'A' && c != 'P')
            return 0;
        m_pos += 2;
        return c == 'A' ? 1 : 2;
    }
    bool NextIsTime() const
    {
        size_t i = m_pos;
        while (i < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[i])))
            ++i;
        return i < m_text.size() && m_text[i] == ':';
    }

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

bool ReadDate(DateTextReader& in, int& year, int& month, int& day)
{
    return in.Number(2, month) && in.Take('/') && in.Number(2, day) && in.Take('/') && in.Number(4, year);
}

// "H:MM", "H:MM:SS", each with an optional AM/PM. With PM a 24-hour hour from 12 on stands as
// it is (the texts of an older preset that wrote "%H" before "%p"); AM takes 0 to 12.
bool ReadTime(DateTextReader& in, int& hour, int& minute, int& second)
{
    second = 0;
    if (!in.Number(2, hour) || !in.Take(':') || !in.Number(2, minute))
        return false;
    if (in.Take(':') && !in.Number(2, second))
        return false;
    in.SkipBlanks();
    switch (in.Meridiem()) {
    case 1:
        if (hour > 12)
            return false;
        hour = hour == 12 ? 0 : hour;
        break;
    case 2:
        if (hour == 0 || hour > 23)
            return false;
        hour = hour < 12 ? hour + 12 : hour;
        break;
    default:
        break;
    }
    return true;
}

} // namespace

COleDateTime PASCAL COleDateTime::GetCurrentTime()
{
    SYSTEMTIME st {};
    GetLocalTime(&st);
    return COleDateTime(st);
}

COleDateTime::COleDateTime(DATE dtSrc)
    : m_dt(dtSrc)
{
    DateFields f {};
    m_status = FieldsFromDate(dtSrc, f) ? valid : invalid;
}

COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}

COleDateTime::COleDateTime(const SYSTEMTIME& systimeSrc)
{
    SetDateTime(systimeSrc.wYear, systimeSrc.wMonth, systimeSrc.wDay, systimeSrc.wHour, systimeSrc.wMinute,
        systimeSrc.wSecond);
}

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    if (!FieldsArePossible(nYear, nMonth, nDay, nHour, nMin, nSec)) {
        m_dt = 0;
        m_status = invalid;
        return 1;
    }
    m_dt = DateFromFields(nYear, nMonth, nDay, nHour, nMin, nSec);
    m_status = valid;
    return 0;
}

int COleDateTime::GetYear() const
{
    DateFields f {};
    return m_status == valid && FieldsFromDate(m_dt, f) ? f.year : -1;
}

int COleDateTime::GetMonth() const
{
    DateFields f {};
    return m_status == valid && FieldsFromDate(m_dt, f) ? f.month : -1;
}

int COleDateTime::GetDay() const
{
    DateFields f {};
    return m_status == valid && FieldsFromDate(m_dt, f) ? f.day : -1;
}

int COleDateTime::GetHour() const
{
    DateFields f {};
    return m_status == valid && FieldsFromDate(m_dt, f) ? f.hour : -1;
}

int COleDateTime::GetMinute() const
{
    DateFields f {};
    return m_status == valid && FieldsFromDate(m_dt, f) ? f.minute : -1;
}

int COleDateTime::GetSecond() const
{
    DateFields f {};
    return m_status == valid && FieldsFromDate(m_dt, f) ? f.second : -1;
}

int COleDateTime::GetDayOfWeek() const
{
    DateFields f {};
    return m_status == valid && FieldsFromDate(m_dt, f) ? f.dayOfWeek + 1 : -1;
}

BOOL COleDateTime::GetAsSystemTime(SYSTEMTIME& sysTime) const
{
    DateFields f {};
    if (m_status != valid || !FieldsFromDate(m_dt, f) || f.year < 1601)
        return FALSE;
    sysTime.wYear = static_cast<WORD>(f.year);
    sysTime.wMonth = static_cast<WORD>(f.month);
    sysTime.wDayOfWeek = static_cast<WORD>(f.dayOfWeek);
    sysTime.wDay = static_cast<WORD>(f.day);
    sysTime.wHour = static_cast<WORD>(f.hour);
    sysTime.wMinute = static_cast<WORD>(f.minute);
    sysTime.wSecond = static_cast<WORD>(f.second);
    sysTime.wMilliseconds = 0;
    return TRUE;
}

CString COleDateTime::Format(LPCTSTR lpszFormat) const
{
    DateFields f {};
    if (m_status != valid || !lpszFormat || !*lpszFormat || !FieldsFromDate(m_dt, f))
        return CString();
    tm fields {};
    fields.tm_year = f.year - 1900;
    fields.tm_mon = f.month - 1;
    fields.tm_mday = f.day;
    fields.tm_hour = f.hour;
    fields.tm_min = f.minute;
    fields.tm_sec = f.second;
    fields.tm_wday = f.dayOfWeek;
    fields.tm_yday = f.dayOfYear;
    fields.tm_isdst = -1;
    // Large enough for any code's text; the longest, %c, is under 64 characters.
    std::string buffer(64 * (std::strlen(lpszFormat) + 1), '\0');
    const size_t length = strftime_l(buffer.data(), buffer.size(), lpszFormat, &fields, ClassicLocale());
    return CString(buffer.data(), static_cast<int>(length));
}

BOOL COleDateTime::ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags, LCID)
{
    m_dt = 0;
    m_status = invalid;
    if (!lpszDate)
        return FALSE;
    DateTextReader in(lpszDate);
    in.SkipBlanks();
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
    bool any = false;
    if (!in.NextIsTime() && !in.AtEnd()) {
        if (!ReadDate(in, year, month, day))
            return FALSE;
        any = true;
        in.SkipBlanks();
    }
    if (!in.AtEnd()) {
        if (!ReadTime(in, hour, minute, second))
            return FALSE;
        any = true;
        in.SkipBlanks();
    }
    if (!any || !in.AtEnd())
        return FALSE;
    if (dwFlags & VAR_TIMEVALUEONLY)
        year = 1899, month = 12, day = 30;
    if (dwFlags & VAR_DATEVALUEONLY)
        hour = minute = second = 0;
    return SetDateTime(year, month, day, hour, minute, second) == 0;
}

void AFXAPI DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    SYSTEMTIME st {};
    if (pDX->m_bSaveAndValidate) {
        if (::SendMessageA(hWndCtrl, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) == GDT_VALID)
            value = COleDateTime(st);
        else
            value.SetStatus(COleDateTime::null);
    } else if (value.GetAsSystemTime(st)) {
        ::SendMessageA(hWndCtrl, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    } else {
        ::SendMessageA(hWndCtrl, DTM_SETSYSTEMTIME, GDT_NONE, 0);
    }
}
