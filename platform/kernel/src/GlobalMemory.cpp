// GlobalAlloc and its family over the global block store.
#include <win32/Memory.h>

#include "MemoryBlocks.h"

#include <pravane/kernel/GlobalBlocks.h>

namespace {

// Serves the Global memory calls from one process-wide block store, made on first use. Each call
// passes its arguments straight to that store and returns its answer, so a handle made by
// GlobalAlloc is known to the calls that later lock, resize or free it.
kernel::MemoryBlocks& GlobalBlocks()
{
    // Never destroyed: statics of other libraries may free blocks while the process exits.
    static auto* blocks
        = new kernel::MemoryBlocks(kernel::HandleKind::Global, kernel::Fault::GlobalAlloc, GMEM_DISCARDABLE);
    return *blocks;
}

} // namespace

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes)
{
    return GlobalBlocks().Alloc(uFlags, dwBytes);
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags)
{
    return GlobalBlocks().ReAlloc(hMem, dwBytes, uFlags);
}

HGLOBAL WINAPI GlobalFree(HGLOBAL hMem)
{
    return GlobalBlocks().Free(hMem);
}
LPVOID WINAPI GlobalLock(HGLOBAL hMem)
{
    return GlobalBlocks().Lock(hMem);
}
BOOL WINAPI GlobalUnlock(HGLOBAL hMem)
{
    return GlobalBlocks().Unlock(hMem);
}
SIZE_T WINAPI GlobalSize(HGLOBAL hMem)
{
    return GlobalBlocks().Size(hMem);
}
UINT WINAPI GlobalFlags(HGLOBAL hMem)
{
    return GlobalBlocks().Flags(hMem);
}
HGLOBAL WINAPI GlobalHandle(LPCVOID pMem)
{
    return GlobalBlocks().HandleOf(pMem);
}

// Works on the same store, so it takes the handles GlobalAlloc returns.
std::span<std::byte> kernel::GlobalBlockBytes(HGLOBAL block)
{
    return GlobalBlocks().Bytes(block);
}
