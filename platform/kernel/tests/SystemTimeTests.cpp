// The current time as field records: universal time agrees with the C library's clock, and
// local time differs from it by the zone's offset alone.
#include <win32/SystemTime.h>

#include <gtest/gtest.h>

#include <ctime>

namespace {

time_t AsUniversalSeconds(const SYSTEMTIME& st)
{
    tm fields {};
    fields.tm_year = st.wYear - 1900;
    fields.tm_mon = st.wMonth - 1;
    fields.tm_mday = st.wDay;
    fields.tm_hour = st.wHour;
    fields.tm_min = st.wMinute;
    fields.tm_sec = st.wSecond;
    return timegm(&fields);
}

// time() may read a coarser clock that lags the one the records come from, so both bounds
// are taken from the same clock.
time_t RealtimeSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

TEST(SystemTime, NowInUniversalAndLocalForms)
{
    const time_t before = RealtimeSeconds();
    SYSTEMTIME universal {};
    SYSTEMTIME local {};
    GetSystemTime(&universal);
    GetLocalTime(&local);
    const time_t after = RealtimeSeconds();

    const time_t seconds = AsUniversalSeconds(universal);
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
    tm expected {};
    gmtime_r(&seconds, &expected);
    EXPECT_EQ(universal.wDayOfWeek, expected.tm_wday);
    EXPECT_LT(universal.wMilliseconds, 1000);

    tm zone {};
    localtime_r(&seconds, &zone);
    const long offset = AsUniversalSeconds(local) - seconds;
    EXPECT_NEAR(offset, zone.tm_gmtoff, 2);
    GetLocalTime(nullptr); // a null record is ignored
}

} // namespace
