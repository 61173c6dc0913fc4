// Global and local memory blocks: typed 32-bit handles with lock counts and exact sizes.
#pragma once

#include <win32/WinTypes.h>

// Every block, fixed or moveable, is named by a handle value below 2^32; GlobalLock/LocalLock
// give its address. Calls that take a handle also accept the address of a block's first byte,
// as the platform's fixed blocks allow (LocalFree of a FormatMessageA buffer).
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_LOCKCOUNT 0x00FF
#define GMEM_DISCARDED 0x4000
#define GMEM_INVALID_HANDLE 0x8000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LMEM_DISCARDABLE 0x0F00
#define LMEM_LOCKCOUNT 0x00FF
#define LMEM_DISCARDED 0x4000
#define LMEM_INVALID_HANDLE 0x8000
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

PLATFORM_API HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
PLATFORM_API HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags);
PLATFORM_API HGLOBAL WINAPI GlobalFree(HGLOBAL hMem);
PLATFORM_API LPVOID WINAPI GlobalLock(HGLOBAL hMem);
PLATFORM_API BOOL WINAPI GlobalUnlock(HGLOBAL hMem);
PLATFORM_API SIZE_T WINAPI GlobalSize(HGLOBAL hMem);
PLATFORM_API UINT WINAPI GlobalFlags(HGLOBAL hMem);
PLATFORM_API HGLOBAL WINAPI GlobalHandle(LPCVOID pMem);

PLATFORM_API HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T uBytes);
PLATFORM_API HLOCAL WINAPI LocalReAlloc(HLOCAL hMem, SIZE_T uBytes, UINT uFlags);
PLATFORM_API HLOCAL WINAPI LocalFree(HLOCAL hMem);
PLATFORM_API LPVOID WINAPI LocalLock(HLOCAL hMem);
PLATFORM_API BOOL WINAPI LocalUnlock(HLOCAL hMem);
PLATFORM_API SIZE_T WINAPI LocalSize(HLOCAL hMem);
PLATFORM_API UINT WINAPI LocalFlags(HLOCAL hMem);
PLATFORM_API HLOCAL WINAPI LocalHandle(LPCVOID pMem);

// Answered from a fixed, configurable value (kernel::SetMemoryStatus) so that limits derived
// from it are the same on every machine.
struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    SIZE_T dwTotalPhys;
    SIZE_T dwAvailPhys;
    SIZE_T dwTotalPageFile;
    SIZE_T dwAvailPageFile;
    SIZE_T dwTotalVirtual;
    SIZE_T dwAvailVirtual;
};
typedef MEMORYSTATUS* LPMEMORYSTATUS;

PLATFORM_API void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS lpBuffer);
