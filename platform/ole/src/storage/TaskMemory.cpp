// The task allocator: blocks one call hands out and another frees, such as the names in STATSTG.
#include <win32/Storage.h>

#include <cstdlib>

LPVOID WINAPI CoTaskMemAlloc(SIZE_T cb)
{
    return std::malloc(cb ? cb : 1);
}

void WINAPI CoTaskMemFree(LPVOID pv)
{
    std::free(pv);
}
