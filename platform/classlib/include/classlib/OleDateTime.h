// COleDateTime: a date and time as a count of days since 30 December 1899 (the fraction is the
// time of day), with a status, formatting by strftime codes and parsing of the forms the form
// dialogs store ("%m/%d/%Y", "%I:%M:%S %p"), both in the same words whatever the locale.
#pragma once

#include <classlib/CmdTarget.h>
#include <classlib/String.h>

#include <win32/CodePages.h>
#include <win32/SystemTime.h>

typedef double DATE;

// Parse flags: take only the time (the date stays 30 December 1899) or only the date.
#define VAR_TIMEVALUEONLY 0x00000001
#define VAR_DATEVALUEONLY 0x00000002

class CDataExchange;

class PLATFORM_API COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    static COleDateTime PASCAL GetCurrentTime();

    // 30 December 1899, midnight: valid.
    COleDateTime() = default;
    explicit COleDateTime(DATE dtSrc);
    // An impossible date or time (30 February, month 13, hour 24, a year outside 100..9999)
    // gives the invalid status, as CTime's field constructor refuses them.
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    COleDateTime(const SYSTEMTIME& systimeSrc);

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }

    // 0 when the fields were taken, 1 when refused (the status is then invalid).
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    int SetDate(int nYear, int nMonth, int nDay) { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }
    int SetTime(int nHour, int nMin, int nSec) { return SetDateTime(1899, 12, 30, nHour, nMin, nSec); }

    // The fields; -1 unless the status is valid.
    int GetYear() const;
    int GetMonth() const; // 1 = January
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday
    BOOL GetAsSystemTime(SYSTEMTIME& sysTime) const;

    // strftime codes in the "C" locale's words ("AM", "January"); empty unless valid.
    CString Format(LPCTSTR lpszFormat) const;
    // Reads "M/D/YYYY", "H:MM[:SS] [AM|PM]" or a date followed by a time. A 24-hour time read
    // with PM ("14:30:00 PM") keeps its hour. Anything else, an impossible date or time, or an
    // empty text makes the status invalid and answers FALSE. The locale is not consulted.
    BOOL ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags = 0, LCID lcid = 0);

    bool operator==(const COleDateTime& other) const
    {
        return m_status == other.m_status && m_dt == other.m_dt;
    }
    bool operator<(const COleDateTime& other) const { return m_dt < other.m_dt; }

    DATE m_dt = 0;
    DateTimeStatus m_status = valid;
};

// The picker's value into the member (a picker without a value makes it null) and back (a
// member that is not valid clears the picker's value).
PLATFORM_API void AFXAPI DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value);
