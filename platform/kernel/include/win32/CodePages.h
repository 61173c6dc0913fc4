// Code pages, conversions to and from UTF-16, multibyte stepping, character case and class,
// and the run-time library's multibyte functions.
#pragma once

#include <win32/WinTypes.h>

typedef DWORD LCID;
typedef DWORD LCTYPE;

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008

#define WC_COMPOSITECHECK 0x00000200
#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_NO_BEST_FIT_CHARS 0x00000400

#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_NOUSEROVERRIDE 0x80000000
#define LOCALE_IDEFAULTCODEPAGE 0x0000000B
#define LOCALE_IDEFAULTANSICODEPAGE 0x00001004

// The ANSI and OEM code pages: 1252 and 437 unless PRAVANE_ACP / PRAVANE_OEMCP name others
// (1250, 1252, 437, 932, 936, 949, 950 and the other pages the C library converts).
PLATFORM_API UINT WINAPI GetACP();
PLATFORM_API UINT WINAPI GetOEMCP();
// Answers LOCALE_IDEFAULTANSICODEPAGE and LOCALE_IDEFAULTCODEPAGE (the OEM page) as decimal
// text; cchData 0 asks for the size including the terminator.
PLATFORM_API int WINAPI GetLocaleInfoA(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData);

// cbMultiByte / cchWideChar -1: the input runs to its terminator, which is converted too.
// An output size of 0 asks for the size needed. A byte a single-byte page leaves undefined
// stands for the code point of its value (0x81 -> U+0081), so such text survives a round trip;
// a broken double-byte sequence becomes U+FFFD, or fails with ERROR_NO_UNICODE_TRANSLATION
// under MB_ERR_INVALID_CHARS.
PLATFORM_API int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr,
    int cbMultiByte, LPWSTR lpWideCharStr, int cchWideChar);
// Characters the page lacks become lpDefaultChar (default "?"), and *lpUsedDefaultChar says so.
PLATFORM_API int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr,
    int cchWideChar, LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar);

PLATFORM_API BOOL WINAPI IsDBCSLeadByte(BYTE TestChar);
PLATFORM_API BOOL WINAPI IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar);

// Steps over one character of the ANSI page (or CodePage); never past the terminator.
PLATFORM_API LPSTR WINAPI CharNextA(LPCSTR lpsz);
PLATFORM_API LPSTR WINAPI CharNextExA(WORD CodePage, LPCSTR lpCurrentChar, DWORD dwFlags);
PLATFORM_API LPSTR WINAPI CharPrevA(LPCSTR lpszStart, LPCSTR lpszCurrent);

// Case follows the ANSI page's single-byte characters; double-byte characters are left alone.
// A "pointer" below 0x10000 is one character in its low byte, converted and answered the same way.
PLATFORM_API LPSTR WINAPI CharUpperA(LPSTR lpsz);
PLATFORM_API LPSTR WINAPI CharLowerA(LPSTR lpsz);
PLATFORM_API DWORD WINAPI CharUpperBuffA(LPSTR lpsz, DWORD cchLength);
PLATFORM_API DWORD WINAPI CharLowerBuffA(LPSTR lpsz, DWORD cchLength);
PLATFORM_API BOOL WINAPI IsCharAlphaA(CHAR ch);
PLATFORM_API BOOL WINAPI IsCharAlphaNumericA(CHAR ch);
PLATFORM_API BOOL WINAPI IsCharUpperA(CHAR ch);
PLATFORM_API BOOL WINAPI IsCharLowerA(CHAR ch);

// ANSI to OEM and back; source and destination may be the same buffer. Characters the target
// page lacks become '?'.
PLATFORM_API BOOL WINAPI CharToOemA(LPCSTR pSrc, LPSTR pDst);
PLATFORM_API BOOL WINAPI OemToCharA(LPCSTR pSrc, LPSTR pDst);
PLATFORM_API BOOL WINAPI CharToOemBuffA(LPCSTR lpszSrc, LPSTR lpszDst, DWORD cchDstLength);
PLATFORM_API BOOL WINAPI OemToCharBuffA(LPCSTR lpszSrc, LPSTR lpszDst, DWORD cchDstLength);

// The run-time library's multibyte code page is the ANSI page.
PLATFORM_API int _getmbcp();
PLATFORM_API int _ismbblead(unsigned int c);
// Compare double-byte characters as 16-bit units (lead byte high); _mbsicmp folds the case of
// single-byte characters as CharLowerA does.
PLATFORM_API int _mbscmp(const unsigned char* string1, const unsigned char* string2);
PLATFORM_API int _mbsicmp(const unsigned char* string1, const unsigned char* string2);

#define CharNext CharNextA
#define CharPrev CharPrevA
#define CharUpper CharUpperA
#define CharLower CharLowerA
#define CharUpperBuff CharUpperBuffA
#define CharLowerBuff CharLowerBuffA
#define IsCharAlpha IsCharAlphaA
#define IsCharAlphaNumeric IsCharAlphaNumericA
#define IsCharUpper IsCharUpperA
#define IsCharLower IsCharLowerA
#define CharToOem CharToOemA
#define OemToChar OemToCharA
#define CharToOemBuff CharToOemBuffA
#define OemToCharBuff OemToCharBuffA
#define GetLocaleInfo GetLocaleInfoA
