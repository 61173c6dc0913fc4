// The lstr family and the run-time library's ASCII case-insensitive compares.
#include <win32/Strings.h>

#include "CodePageTables.h"
#include "TextCompare.h"

#include <cstring>

namespace {

const BYTE* Bytes(LPCSTR text)
{
    return reinterpret_cast<const BYTE*>(text);
}

int AsciiLower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

// Null sorts before every string, as on the platform.
bool CompareNulls(LPCSTR a, LPCSTR b, int& result)
{
    if (a && b)
        return false;
    result = a ? 1 : (b ? -1 : 0);
    return true;
}

} // namespace

int WINAPI lstrlenA(LPCSTR lpString)
{
    return lpString ? static_cast<int>(std::strlen(lpString)) : 0;
}

LPSTR WINAPI lstrcpyA(LPSTR lpString1, LPCSTR lpString2)
{
    if (!lpString1 || !lpString2)
        return nullptr;
    std::memmove(lpString1, lpString2, std::strlen(lpString2) + 1);
    return lpString1;
}

LPSTR WINAPI lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength)
{
    if (!lpString1 || !lpString2)
        return nullptr;
    if (iMaxLength <= 0)
        return lpString1;
    const size_t length = strnlen(lpString2, static_cast<size_t>(iMaxLength) - 1);
    std::memmove(lpString1, lpString2, length);
    lpString1[length] = '\0';
    return lpString1;
}

LPSTR WINAPI lstrcatA(LPSTR lpString1, LPCSTR lpString2)
{
    if (!lpString1 || !lpString2)
        return nullptr;
    std::memmove(lpString1 + std::strlen(lpString1), lpString2, std::strlen(lpString2) + 1);
    return lpString1;
}

int WINAPI lstrcmpA(LPCSTR lpString1, LPCSTR lpString2)
{
    int result = 0;
    if (CompareNulls(lpString1, lpString2, result))
        return result;
    const kernel::CodePage& page = kernel::CodePage::Ansi();
    result = kernel::CompareText(page, Bytes(lpString1), Bytes(lpString2), kernel::CaseRule::Fold);
    return result != 0 ? result : kernel::CompareCaseTie(page, Bytes(lpString1), Bytes(lpString2));
}

int WINAPI lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2)
{
    int result = 0;
    if (CompareNulls(lpString1, lpString2, result))
        return result;
    return kernel::CompareText(
        kernel::CodePage::Ansi(), Bytes(lpString1), Bytes(lpString2), kernel::CaseRule::Fold);
}

int _stricmp(const char* string1, const char* string2)
{
    return _strnicmp(string1, string2, static_cast<size_t>(-1));
}

int _strnicmp(const char* string1, const char* string2, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const int a = AsciiLower(static_cast<unsigned char>(string1[i]));
        const int b = AsciiLower(static_cast<unsigned char>(string2[i]));
        if (a != b || a == 0)
            return a - b;
    }
    return 0;
}
