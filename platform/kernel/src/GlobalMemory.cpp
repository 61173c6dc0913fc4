// GlobalAlloc and its family over the global block store.
#include <win32/Memory.h>

#include "MemoryBlocks.h"

namespace {

kernel::MemoryBlocks& Blocks()
{
    // Never destroyed: statics of other libraries may free blocks while the process exits.
    static auto* blocks
        = new kernel::MemoryBlocks(kernel::HandleKind::Global, kernel::Fault::GlobalAlloc, GMEM_DISCARDABLE);
    return *blocks;
}

} // namespace

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes)
{
    return Blocks().Alloc(uFlags, dwBytes);
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags)
{
    return Blocks().ReAlloc(hMem, dwBytes, uFlags);
}

HGLOBAL WINAPI GlobalFree(HGLOBAL hMem)
{
    return Blocks().Free(hMem);
}
LPVOID WINAPI GlobalLock(HGLOBAL hMem)
{
    return Blocks().Lock(hMem);
}
BOOL WINAPI GlobalUnlock(HGLOBAL hMem)
{
    return Blocks().Unlock(hMem);
}
SIZE_T WINAPI GlobalSize(HGLOBAL hMem)
{
    return Blocks().Size(hMem);
}
UINT WINAPI GlobalFlags(HGLOBAL hMem)
{
    return Blocks().Flags(hMem);
}
HGLOBAL WINAPI GlobalHandle(LPCVOID pMem)
{
    return Blocks().HandleOf(pMem);
}
