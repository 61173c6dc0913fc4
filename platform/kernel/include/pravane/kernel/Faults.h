// Fault injection for tests: makes a chosen later call of an injectable kind fail as the
// platform would report it (allocation, file, file-replacement and registry failures).
#pragma once

#include <win32/WinTypes.h>

namespace kernel {

enum class Fault {
    GlobalAlloc, // GlobalAlloc and GlobalReAlloc return null
    LocalAlloc, // LocalAlloc and LocalReAlloc return null
    FileOpen, // CreateFileA, the 16-bit opens and a whole-file replacement's temporary fail
    FileRead, // ReadFile and _lread fail
    FileWrite, // WriteFile, _lwrite and a whole-file replacement's writes fail
    FileSeek, // SetFilePointer and _llseek fail
    FileClose, // CloseHandle on a file fails and keeps the handle
    FileSync, // a whole-file replacement's sync of the new contents or of the folder fails
    FileRename, // a whole-file replacement's rename into place fails
    RegistryWrite,
    Count
};

// Makes the nth following call of that kind fail (1: the next one), once.
PLATFORM_API void InjectFault(Fault kind, int nth = 1);
// Makes every following call of that kind fail until cleared.
PLATFORM_API void InjectPersistentFault(Fault kind);
PLATFORM_API void ClearFaults();
// How many injections are armed. Layers ask at every small step (the block-file layer about ten
// times a block), so asking costs next to nothing while none is.
PLATFORM_API extern int g_armedFaults;
PLATFORM_API bool ShouldArmedFaultFail(Fault kind);

// Asked by the layer at each injectable point: true when this call must fail.
inline bool ShouldFail(Fault kind)
{
    return g_armedFaults != 0 && ShouldArmedFaultFail(kind);
}

// Clears every injected fault when it goes out of scope, so a failing test leaves none behind.
class ScopedFaults {
public:
    ScopedFaults() = default;
    ScopedFaults(const ScopedFaults&) = delete;
    ScopedFaults& operator=(const ScopedFaults&) = delete;
    ~ScopedFaults() { ClearFaults(); }
};

} // namespace kernel
