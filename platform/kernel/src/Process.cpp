// Version, tick count, sleeping, process and thread identity and the error mode.
#include <win32/Modules.h>

#include <atomic>
#include <ctime>

#include <unistd.h>

namespace {
std::atomic<UINT> g_errorMode { 0 };
}

DWORD WINAPI GetVersion()
{
    // Windows NT 4.0, build 1381: major in the low byte, minor next, build in the high word
    // with its top bit clear (an NT system).
    constexpr DWORD kMajor = 4;
    constexpr DWORD kMinor = 0;
    constexpr DWORD kBuild = 1381;
    return kBuild << 16 | kMinor << 8 | kMajor;
}

DWORD WINAPI GetTickCount()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t milliseconds
        = static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
    return static_cast<DWORD>(milliseconds); // wraps after 49.7 days, as on the platform
}

void WINAPI Sleep(DWORD dwMilliseconds)
{
    timespec remaining { static_cast<time_t>(dwMilliseconds / 1000),
        static_cast<long>(dwMilliseconds % 1000) * 1000000 };
    while (nanosleep(&remaining, &remaining) != 0) { }
}

DWORD WINAPI GetCurrentProcessId()
{
    return static_cast<DWORD>(getpid());
}

DWORD WINAPI GetCurrentThreadId()
{
    static std::atomic<DWORD> s_lastId { 0 };
    thread_local const DWORD t_id = ++s_lastId;
    return t_id;
}

UINT WINAPI SetErrorMode(UINT uMode)
{
    return g_errorMode.exchange(uMode);
}
