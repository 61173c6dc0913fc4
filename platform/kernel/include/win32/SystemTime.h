// Calendar time as a record of fields: the current time in local and universal forms.
#pragma once

#include <win32/WinTypes.h>

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth; // 1 = January
    WORD wDayOfWeek; // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;
typedef SYSTEMTIME* PSYSTEMTIME;

PLATFORM_API void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime);
PLATFORM_API void WINAPI GetSystemTime(LPSYSTEMTIME lpSystemTime);
