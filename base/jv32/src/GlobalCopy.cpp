// Copies of global memory blocks.
#include <jv32/Drawing.h>

#include <windows.h>

#include <algorithm>
#include <cstring>

HGLOBAL CopyHandle32(HGLOBAL source, ULONG bytes)
{
    if (!source)
        return nullptr;
    SIZE_T available = GlobalSize(source);
    if (available == 0)
        return nullptr;
    // Never more than the source holds: a larger count would read past its end.
    SIZE_T size = bytes == 0 ? available : std::min<SIZE_T>(bytes, available);
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!copy)
        return nullptr;
    const void* from = GlobalLock(source);
    void* to = GlobalLock(copy);
    if (!from || !to) {
        if (from)
            GlobalUnlock(source);
        if (to)
            GlobalUnlock(copy);
        GlobalFree(copy);
        return nullptr;
    }
    std::memcpy(to, from, size);
    GlobalUnlock(copy);
    GlobalUnlock(source);
    return copy;
}
