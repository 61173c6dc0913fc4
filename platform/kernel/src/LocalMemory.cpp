// LocalAlloc and its family over the local block store.
#include <win32/Memory.h>

#include "MemoryBlocks.h"

namespace {

kernel::MemoryBlocks& LocalBlocks()
{
    // Never destroyed: statics of other libraries may free blocks while the process exits.
    static auto* blocks
        = new kernel::MemoryBlocks(kernel::HandleKind::Local, kernel::Fault::LocalAlloc, LMEM_DISCARDABLE);
    return *blocks;
}

} // namespace

HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T dwBytes)
{
    return LocalBlocks().Alloc(uFlags, dwBytes);
}

HLOCAL WINAPI LocalReAlloc(HLOCAL hMem, SIZE_T dwBytes, UINT uFlags)
{
    return LocalBlocks().ReAlloc(hMem, dwBytes, uFlags);
}

HLOCAL WINAPI LocalFree(HLOCAL hMem)
{
    return LocalBlocks().Free(hMem);
}
LPVOID WINAPI LocalLock(HLOCAL hMem)
{
    return LocalBlocks().Lock(hMem);
}
BOOL WINAPI LocalUnlock(HLOCAL hMem)
{
    return LocalBlocks().Unlock(hMem);
}
SIZE_T WINAPI LocalSize(HLOCAL hMem)
{
    return LocalBlocks().Size(hMem);
}
UINT WINAPI LocalFlags(HLOCAL hMem)
{
    return LocalBlocks().Flags(hMem);
}
HLOCAL WINAPI LocalHandle(LPCVOID pMem)
{
    return LocalBlocks().HandleOf(pMem);
}
