// ANSI text to 16-bit characters through the code page of the user's locale.
#include "WideText.h"

#include <win32/CodePages.h>

#include <cstdlib>
#include <limits>

namespace jvembed {

namespace {

UINT UserAnsiCodePage()
{
    char digits[8] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, digits, sizeof digits) <= 0)
        return GetACP();
    const int page = std::atoi(digits);
    // A locale without an ANSI code page reports 0, which falls back to the system's page.
    return page > 0 ? static_cast<UINT>(page) : GetACP();
}

} // namespace

std::u16string WideFromAnsi(std::string_view text)
{
    // MultiByteToWideChar takes an int length and fails on zero, so both cases end here as empty
    // text.
    if (text.empty() || text.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return {};
    const UINT page = UserAnsiCodePage();
    const int length = static_cast<int>(text.size());
    // This call only measures. The explicit length leaves out a terminator, and double-byte
    // characters make units fewer than bytes.
    const int units = MultiByteToWideChar(page, 0, text.data(), length, nullptr, 0);
    if (units <= 0)
        return {};
    std::u16string wide(static_cast<size_t>(units), u'\0');
    MultiByteToWideChar(page, 0, text.data(), length, wide.data(), units);
    return wide;
}

} // namespace jvembed
