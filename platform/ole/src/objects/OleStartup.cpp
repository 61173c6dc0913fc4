// Starting OLE on a thread: a count per thread, so that a library initialising OLE after its
// host did gets S_FALSE and balances its call like any other.
#include "objects/OleStartup.h"

#include <win32/OleObjects.h>

namespace {

thread_local int t_initialized = 0;

} // namespace

namespace ole {

bool IsOleInitialized()
{
    return t_initialized > 0;
}

} // namespace ole

DWORD WINAPI OleBuildVersion()
{
    constexpr DWORD kMajor = 23;
    constexpr DWORD kMinor = 639;
    return kMajor << 16 | kMinor;
}

HRESULT WINAPI OleInitialize(LPVOID)
{
    return ++t_initialized == 1 ? S_OK : S_FALSE;
}

void WINAPI OleUninitialize()
{
    if (t_initialized > 0)
        --t_initialized;
}
