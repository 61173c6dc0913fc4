// CTime and CTimeSpan: local fields through the C library, formatting through strftime.
#include <classlib/Time.h>

#include <cstring>
#include <string>

namespace {

bool IsLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysIn(int year, int month)
{
    static constexpr int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
}

// strftime into a buffer large enough for any code's text (the longest, %c, is under 64
// characters); a format whose text is empty gives an empty string.
CString FormatFields(const tm& fields, LPCTSTR pszFormat)
{
    if (!pszFormat || !*pszFormat)
        return CString();
    std::string buffer(64 * (std::strlen(pszFormat) + 1), '\0');
    const size_t length = strftime(buffer.data(), buffer.size(), pszFormat, &fields);
    return CString(buffer.data(), static_cast<int>(length));
}

} // namespace

CTimeSpan::CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
    : m_span(((static_cast<time_t>(lDays) * 24 + nHours) * 60 + nMins) * 60 + nSecs)
{
}

CTime PASCAL CTime::GetCurrentTime()
{
    return CTime(time(nullptr));
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    // mktime would roll 30 February into March; an impossible date is refused instead.
    if (nYear < 1900 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > DaysIn(nYear, nMonth) || nHour < 0
        || nHour > 23 || nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59) {
        m_time = -1;
        return;
    }
    tm fields {};
    fields.tm_year = nYear - 1900;
    fields.tm_mon = nMonth - 1;
    fields.tm_mday = nDay;
    fields.tm_hour = nHour;
    fields.tm_min = nMin;
    fields.tm_sec = nSec;
    fields.tm_isdst = nDST < 0 ? -1 : (nDST > 0 ? 1 : 0);
    m_time = mktime(&fields);
}

CTime::CTime(const SYSTEMTIME& st, int nDST)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST)
{
}

bool CTime::LocalFields(tm& fields) const
{
    return localtime_r(&m_time, &fields) != nullptr;
}

int CTime::GetYear() const
{
    tm fields {};
    return LocalFields(fields) ? fields.tm_year + 1900 : 0;
}

int CTime::GetMonth() const
{
    tm fields {};
    return LocalFields(fields) ? fields.tm_mon + 1 : 0;
}

int CTime::GetDay() const
{
    tm fields {};
    return LocalFields(fields) ? fields.tm_mday : 0;
}

int CTime::GetHour() const
{
    tm fields {};
    return LocalFields(fields) ? fields.tm_hour : 0;
}

int CTime::GetMinute() const
{
    tm fields {};
    return LocalFields(fields) ? fields.tm_min : 0;
}

int CTime::GetSecond() const
{
    tm fields {};
    return LocalFields(fields) ? fields.tm_sec : 0;
}

int CTime::GetDayOfWeek() const
{
    tm fields {};
    return LocalFields(fields) ? fields.tm_wday + 1 : 0;
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& timeDest) const
{
    tm fields {};
    if (!LocalFields(fields) || fields.tm_year + 1900 < 1601 || fields.tm_year + 1900 > 30827)
        return FALSE;
    timeDest.wYear = static_cast<WORD>(fields.tm_year + 1900);
    timeDest.wMonth = static_cast<WORD>(fields.tm_mon + 1);
    timeDest.wDayOfWeek = static_cast<WORD>(fields.tm_wday);
    timeDest.wDay = static_cast<WORD>(fields.tm_mday);
    timeDest.wHour = static_cast<WORD>(fields.tm_hour);
    timeDest.wMinute = static_cast<WORD>(fields.tm_min);
    timeDest.wSecond = static_cast<WORD>(fields.tm_sec > 59 ? 59 : fields.tm_sec);
    timeDest.wMilliseconds = 0;
    return TRUE;
}

CString CTime::Format(LPCTSTR pszFormat) const
{
    tm fields {};
    return LocalFields(fields) ? FormatFields(fields, pszFormat) : CString();
}

CString CTime::FormatGmt(LPCTSTR pszFormat) const
{
    tm fields {};
    return gmtime_r(&m_time, &fields) ? FormatFields(fields, pszFormat) : CString();
}
