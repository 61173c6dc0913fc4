// LocalAlloc and its family over the local block store.
#include <win32/Memory.h>

#include "MemoryBlocks.h"

namespace {

kernel::MemoryBlocks& Blocks()
{
    // Never destroyed: statics of other libraries may free blocks while the process exits.
    static auto* blocks
        = new kernel::MemoryBlocks(kernel::HandleKind::Local, kernel::Fault::LocalAlloc, LMEM_DISCARDABLE);
    return *blocks;
}

} // namespace

HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T dwBytes)
{
    return Blocks().Alloc(uFlags, dwBytes);
}

HLOCAL WINAPI LocalReAlloc(HLOCAL hMem, SIZE_T dwBytes, UINT uFlags)
{
    return Blocks().ReAlloc(hMem, dwBytes, uFlags);
}

HLOCAL WINAPI LocalFree(HLOCAL hMem)
{
    return Blocks().Free(hMem);
}
LPVOID WINAPI LocalLock(HLOCAL hMem)
{
    return Blocks().Lock(hMem);
}
BOOL WINAPI LocalUnlock(HLOCAL hMem)
{
    return Blocks().Unlock(hMem);
}
SIZE_T WINAPI LocalSize(HLOCAL hMem)
{
    return Blocks().Size(hMem);
}
UINT WINAPI LocalFlags(HLOCAL hMem)
{
    return Blocks().Flags(hMem);
}
HLOCAL WINAPI LocalHandle(LPCVOID pMem)
{
    return Blocks().HandleOf(pMem);
}
