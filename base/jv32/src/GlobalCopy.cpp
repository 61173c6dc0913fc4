// Copies of global memory blocks.
#include <jv32/Drawing.h>

#include <pravane/kernel/Guards.h>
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
    kernel::GlobalMemory copy(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size));
    if (!copy)
        return nullptr;
    const kernel::GlobalLockGuard from(source);
    const kernel::GlobalLockGuard to(copy.Get());
    if (!from || !to)
        return nullptr;
    std::memcpy(to.Get(), from.Get(), size);
    return copy.Detach();
}
