// NUL-terminated string functions, wsprintfA and MulDiv.
#pragma once

#include <win32/WinTypes.h>

#include <cstdarg>

// a * b / c with a 64-bit product, rounded to nearest with halves away from zero; -1 when c is 0
// or the result does not fit in 32 bits.
PLATFORM_API int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator);

// A null string counts as empty; copies and concatenations from or to null return null.
PLATFORM_API int WINAPI lstrlenA(LPCSTR lpString);
PLATFORM_API LPSTR WINAPI lstrcpyA(LPSTR lpString1, LPCSTR lpString2);
// Copies at most iMaxLength - 1 bytes and always terminates (nothing is written when
// iMaxLength is 0 or less).
PLATFORM_API LPSTR WINAPI lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength);
PLATFORM_API LPSTR WINAPI lstrcatA(LPSTR lpString1, LPCSTR lpString2);

// Both compare through the ANSI code page's case table (double-byte characters as units) and
// answer -1, 0 or 1. lstrcmpA breaks a tie between strings equal but for case at the first such
// difference: the lower-case letter sorts first ("a" < "A" < "b").
PLATFORM_API int WINAPI lstrcmpA(LPCSTR lpString1, LPCSTR lpString2);
PLATFORM_API int WINAPI lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2);

// The run-time library's ASCII-only case-insensitive compares (the "C" locale).
PLATFORM_API int _stricmp(const char* string1, const char* string2);
PLATFORM_API int _strnicmp(const char* string1, const char* string2, size_t count);

// The platform's formatting subset: %d %i %u %x %X %c %s %% with the l and h size prefixes
// (l means 32 bits, as on the platform), flags '-' '0' '#', width and precision. No floating
// point. Output stops at 1023 characters plus the terminator; answers the characters stored.
PLATFORM_API int wsprintfA(LPSTR lpOut, LPCSTR lpFmt, ...);
PLATFORM_API int WINAPI wvsprintfA(LPSTR lpOut, LPCSTR lpFmt, va_list arglist);

#define lstrlen lstrlenA
#define lstrcpy lstrcpyA
#define lstrcpyn lstrcpynA
#define lstrcat lstrcatA
#define lstrcmp lstrcmpA
#define lstrcmpi lstrcmpiA
#define wsprintf wsprintfA
#define wvsprintf wvsprintfA
