// Moments and spans of time: CTime counts seconds since 1970 in universal time and reads its
// fields in the local zone; CTimeSpan is a signed count of seconds.
#pragma once

#include <classlib/String.h>

#include <win32/SystemTime.h>

#include <compare>
#include <ctime>

class PLATFORM_API CTimeSpan {
public:
    CTimeSpan() = default;
    CTimeSpan(time_t time)
        : m_span(time)
    {
    }
    CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    LONGLONG GetDays() const { return m_span / kDay; }
    // The hours, minutes and seconds past the whole days, hours and minutes.
    LONG GetHours() const { return static_cast<LONG>(m_span / 3600 % 24); }
    LONG GetMinutes() const { return static_cast<LONG>(m_span / 60 % 60); }
    LONG GetSeconds() const { return static_cast<LONG>(m_span % 60); }
    LONGLONG GetTotalHours() const { return m_span / 3600; }
    LONGLONG GetTotalMinutes() const { return m_span / 60; }
    LONGLONG GetTotalSeconds() const { return m_span; }
    time_t GetTimeSpan() const { return m_span; }

    CTimeSpan operator+(CTimeSpan span) const { return CTimeSpan(m_span + span.m_span); }
    CTimeSpan operator-(CTimeSpan span) const { return CTimeSpan(m_span - span.m_span); }
    CTimeSpan& operator+=(CTimeSpan span)
    {
        m_span += span.m_span;
        return *this;
    }
    CTimeSpan& operator-=(CTimeSpan span)
    {
        m_span -= span.m_span;
        return *this;
    }
    auto operator<=>(const CTimeSpan&) const = default;

private:
    static constexpr time_t kDay = 24 * 3600;
    time_t m_span = 0;
};

class PLATFORM_API CTime {
public:
    static CTime PASCAL GetCurrentTime();

    CTime() = default;
    CTime(time_t time)
        : m_time(time)
    {
    }
    // A local date and time; nDST 1 or 0 says whether summer time is in force, -1 lets the
    // zone's rules decide. An impossible date (30 February, hour 24) makes the time -1.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    CTime(const SYSTEMTIME& st, int nDST = -1);

    time_t GetTime() const { return m_time; }
    // The fields in the local zone; 0 for a time the zone cannot show.
    int GetYear() const;
    int GetMonth() const; // 1 = January
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday
    // The local fields as a record; FALSE for a time the zone cannot show.
    BOOL GetAsSystemTime(SYSTEMTIME& timeDest) const;

    // The local (or universal) time through the C library's strftime codes: "%m/%d/%Y",
    // "%H:%M:%S %p". Empty for a time that cannot be shown.
    CString Format(LPCTSTR pszFormat) const;
    CString FormatGmt(LPCTSTR pszFormat) const;

    CTimeSpan operator-(CTime time) const { return CTimeSpan(m_time - time.m_time); }
    CTime operator+(CTimeSpan span) const { return CTime(m_time + span.GetTimeSpan()); }
    CTime operator-(CTimeSpan span) const { return CTime(m_time - span.GetTimeSpan()); }
    CTime& operator+=(CTimeSpan span)
    {
        m_time += span.GetTimeSpan();
        return *this;
    }
    CTime& operator-=(CTimeSpan span)
    {
        m_time -= span.GetTimeSpan();
        return *this;
    }
    auto operator<=>(const CTime&) const = default;

private:
    bool LocalFields(tm& fields) const;

    time_t m_time = 0;
};
