// Modules and run-time loading, error-message text, version, tick count, process and thread
// identity.
#pragma once

#include <win32/WinTypes.h>

#include <cstdarg>

// The platform returns INT_PTR here; void lets callers cast to the export's real type without
// a function-type cast warning, and nobody calls a FARPROC unconverted.
typedef void(WINAPI* FARPROC)();

// NULL names the program; "jv32", "jv32.dll" (any case, with or without a folder) name the
// loaded libjv32.so. Does not add a reference.
PLATFORM_API HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName);
// The module's file as a drive-letter path (C:\usr\lib\libjv32.so). When nSize is too small the
// name is cut to nSize - 1 characters and terminated; the call answers nSize and sets
// ERROR_INSUFFICIENT_BUFFER. Otherwise it answers the length without the terminator.
PLATFORM_API DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);

// "x.dll" or "x" loads libx.so: from the named folder when the name has one (Windows-style or
// POSIX), else from the program's folder, else through the normal library search. Each call
// adds a reference that FreeLibrary drops.
PLATFORM_API HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName);
PLATFORM_API BOOL WINAPI FreeLibrary(HMODULE hLibModule);
// Exports are found by undecorated name; ordinals are not supported.
PLATFORM_API FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName);

#define SEM_FAILCRITICALERRORS 0x0001
#define SEM_NOGPFAULTERRORBOX 0x0002
#define SEM_NOALIGNMENTFAULTEXCEPT 0x0004
#define SEM_NOOPENFILEERRORBOX 0x8000
// Keeps the mode for GetErrorMode-style queries; the layer never shows error boxes.
PLATFORM_API UINT WINAPI SetErrorMode(UINT uMode);

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF
// FORMAT_MESSAGE_FROM_SYSTEM text for the error codes the layer sets, ending in "\r\n". With
// FORMAT_MESSAGE_ALLOCATE_BUFFER, lpBuffer is an LPSTR* that receives a LocalAlloc buffer the
// caller frees with LocalFree. Answers the characters stored without the terminator, or 0.
PLATFORM_API DWORD WINAPI FormatMessageA(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId,
    DWORD dwLanguageId, LPSTR lpBuffer, DWORD nSize, va_list* Arguments);

// A 32-bit Windows NT 4.0 value (major 4, minor 0, build 1381 in the high word, top bit clear):
// its top byte is 5, which callers test for "3 or more".
PLATFORM_API DWORD WINAPI GetVersion();

// Milliseconds of the monotonic clock, wrapping at 2^32.
PLATFORM_API DWORD WINAPI GetTickCount();
PLATFORM_API void WINAPI Sleep(DWORD dwMilliseconds);
PLATFORM_API DWORD WINAPI GetCurrentProcessId();
// A small number naming the calling thread for the life of the process, handed out in the order
// threads first ask; never 0.
PLATFORM_API DWORD WINAPI GetCurrentThreadId();

#define GetModuleHandle GetModuleHandleA
#define GetModuleFileName GetModuleFileNameA
#define LoadLibrary LoadLibraryA
#define FormatMessage FormatMessageA
