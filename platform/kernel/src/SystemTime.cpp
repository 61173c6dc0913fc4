// The current time as a field record, in the local zone or in universal time.
#include <win32/SystemTime.h>

#include <ctime>

namespace {

void FillFrom(const tm& fields, long nanoseconds, LPSYSTEMTIME out)
{
    out->wYear = static_cast<WORD>(fields.tm_year + 1900);
    out->wMonth = static_cast<WORD>(fields.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(fields.tm_wday);
    out->wDay = static_cast<WORD>(fields.tm_mday);
    out->wHour = static_cast<WORD>(fields.tm_hour);
    out->wMinute = static_cast<WORD>(fields.tm_min);
    // A leap second shows as the last second of its minute.
    out->wSecond = static_cast<WORD>(fields.tm_sec > 59 ? 59 : fields.tm_sec);
    out->wMilliseconds = static_cast<WORD>(nanoseconds / 1000000);
}

template <class Convert>
void Now(LPSYSTEMTIME out, Convert convert)
{
    if (!out)
        return;
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    tm fields {};
    convert(&now.tv_sec, &fields);
    FillFrom(fields, now.tv_nsec, out);
}

} // namespace

void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime)
{
    Now(lpSystemTime, localtime_r);
}

void WINAPI GetSystemTime(LPSYSTEMTIME lpSystemTime)
{
    Now(lpSystemTime, gmtime_r);
}
