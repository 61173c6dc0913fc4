// The current code pages, locale code-page queries and conversions to and from UTF-16.
#include <win32/CodePages.h>

#include <pravane/kernel/ExportBoundary.h>
#include <win32/WinError.h>

#include "CodePageTables.h"
#include "Utf8.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Answers the Win32 code-page calls: which pages are current, conversion between bytes and UTF-16,
// and lead-byte tests. Both conversions check their arguments first, then split: UTF-8 is
// converted whole by the Utf8 helpers and copied out, while other pages go character by character
// through the CodePage tables. An output capacity of 0 asks only for the length needed. Failures
// set the last error and return 0.
constexpr DWORD kMultiByteFlags = MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
// All of these are accepted for table pages, but only WC_NO_BEST_FIT_CHARS changes the result
// here.
constexpr DWORD kWideCharFlags
    = WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_NO_BEST_FIT_CHARS;

// Returns the 0 that callers read as failure, so an export can set the error and leave in one
// statement.
int Fail(DWORD error)
{
    SetLastError(error);
    return 0;
}

// Counts units before the NUL; callers add 1 to convert the terminator too.
size_t WideLength(LPCWSTR text)
{
    size_t length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}

// Copies a whole conversion out as the conversion functions do: its length when `capacity` is 0,
// else into `out` when it fits.
template <class Unit>
int CopyOut(const std::basic_string<Unit>& converted, Unit* out, int capacity)
{
    if (capacity == 0)
        return static_cast<int>(converted.size());
    // Checked before copying, so a buffer that is too small is left untouched on this path.
    if (converted.size() > static_cast<size_t>(capacity))
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::copy(converted.begin(), converted.end(), out);
    return static_cast<int>(converted.size());
}

// The two surrogate tests are used together: only a lead directly followed by a trail counts as
// one character.
bool IsSurrogateLead(char16_t unit)
{
    return unit >= 0xD800 && unit < 0xDC00;
}
bool IsSurrogateTrail(char16_t unit)
{
    return unit >= 0xDC00 && unit < 0xE000;
}

} // namespace

// If no page has been set yet, this call chooses one from the environment or the default.
UINT WINAPI GetACP()
{
    return kernel::CurrentAnsiCodePage();
}

UINT WINAPI GetOEMCP()
{
    return kernel::CurrentOemCodePage();
}

// Gives the current page number as decimal text with its NUL: for page 1252 the result is 5. Other
// types fail before the buffer is looked at.
int WINAPI GetLocaleInfoA(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData)
{
    return kernel::ExportBoundary(0, [&]() -> int {
        (void)Locale; // one locale serves every identifier
        std::string value;
        switch (LCType & ~LOCALE_NOUSEROVERRIDE) {
        case LOCALE_IDEFAULTANSICODEPAGE:
            value = std::to_string(GetACP());
            break;
        case LOCALE_IDEFAULTCODEPAGE:
            value = std::to_string(GetOEMCP());
            break;
        default:
            return Fail(ERROR_INVALID_FLAGS);
        }
        const int needed = static_cast<int>(value.size()) + 1;
        if (cchData < 0 || (cchData > 0 && !lpLCData))
            return Fail(ERROR_INVALID_PARAMETER);
        if (cchData == 0)
            return needed;
        if (cchData < needed)
            return Fail(ERROR_INSUFFICIENT_BUFFER);
        std::memcpy(lpLCData, value.c_str(), static_cast<size_t>(needed));
        return needed;
    });
}

int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
    LPWSTR lpWideCharStr, int cchWideChar)
{
    return kernel::ExportBoundary(0, [&]() -> int {
        // A null page means either UTF-8 or an unsupported page, so the check below tests the
        // number again.
        const kernel::CodePage* page = CodePage == CP_UTF8 ? nullptr : kernel::CodePage::For(CodePage);
        if ((!page && CodePage != CP_UTF8) || !lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1
            || cchWideChar < 0 || (cchWideChar > 0 && !lpWideCharStr))
            return Fail(ERROR_INVALID_PARAMETER);
        if (dwFlags & ~(page ? kMultiByteFlags : MB_ERR_INVALID_CHARS))
            return Fail(ERROR_INVALID_FLAGS);

        const auto* text = reinterpret_cast<const BYTE*>(lpMultiByteStr);
        // With -1 the terminator is converted and counted as well; with an explicit length none is
        // added.
        const size_t length
            = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
        if (!page) {
            bool valid = true;
            const std::u16string wide = kernel::Utf16FromUtf8({ lpMultiByteStr, length }, valid);
            if (!valid && (dwFlags & MB_ERR_INVALID_CHARS))
                return Fail(ERROR_NO_UNICODE_TRANSLATION);
            return CopyOut(wide, lpWideCharStr, cchWideChar);
        }
        size_t written = 0;
        for (size_t i = 0; i < length;) {
            // A lead byte at the end of the input, or before a NUL, decodes to U+FFFD and consumes
            // one byte, so the NUL is still converted as a character of its own.
            const kernel::CodePage::Decoded decoded = page->Decode(text + i, length - i);
            if (!decoded.valid && (dwFlags & MB_ERR_INVALID_CHARS))
                return Fail(ERROR_NO_UNICODE_TRANSLATION);
            // Counting and writing share this loop, so the length reported for capacity 0 is
            // exactly what a second call needs.
            if (cchWideChar > 0) {
                // Units converted before the buffer filled up have already been written when this
                // fails.
                if (written == static_cast<size_t>(cchWideChar))
                    return Fail(ERROR_INSUFFICIENT_BUFFER);
                lpWideCharStr[written] = decoded.unit;
            }
            ++written;
            i += decoded.length;
        }
        return static_cast<int>(written);
    });
}

int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
    LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar)
{
    return kernel::ExportBoundary(0, [&]() -> int {
        const kernel::CodePage* page = CodePage == CP_UTF8 ? nullptr : kernel::CodePage::For(CodePage);
        if ((!page && CodePage != CP_UTF8) || !lpWideCharStr || cchWideChar == 0 || cchWideChar < -1
            || cbMultiByte < 0 || (cbMultiByte > 0 && !lpMultiByteStr))
            return Fail(ERROR_INVALID_PARAMETER);
        if (dwFlags & ~(page ? kWideCharFlags : 0))
            return Fail(ERROR_INVALID_FLAGS);
        if (!page) {
            // UTF-8 holds every character: there is no default character to use.
            if (lpDefaultChar || lpUsedDefaultChar)
                return Fail(ERROR_INVALID_PARAMETER);
            const size_t units
                = cchWideChar == -1 ? WideLength(lpWideCharStr) + 1 : static_cast<size_t>(cchWideChar);
            const std::string bytes = kernel::Utf8FromUtf16({ lpWideCharStr, units });
            return CopyOut(bytes, lpMultiByteStr, cbMultiByte);
        }

        // The replacement is the default character's first character in this page.
        const std::string replacement = lpDefaultChar && lpDefaultChar[0] != '\0'
            ? std::string(lpDefaultChar,
                page->CharLength(reinterpret_cast<const BYTE*>(lpDefaultChar), std::strlen(lpDefaultChar)))
            : std::string("?");

        const size_t length
            = cchWideChar == -1 ? WideLength(lpWideCharStr) + 1 : static_cast<size_t>(cchWideChar);
        size_t written = 0;
        bool usedDefault = false;
        // Stores one byte, or merely counts it when the capacity is 0; false means the buffer is
        // full.
        auto put = [&](BYTE b) {
            if (cbMultiByte > 0) {
                if (written == static_cast<size_t>(cbMultiByte))
                    return false;
                lpMultiByteStr[written] = static_cast<char>(b);
            }
            ++written;
            return true;
        };
        for (size_t i = 0; i < length; ++i) {
            const char16_t unit = lpWideCharStr[i];
            // The table works on single units, so the halves of a surrogate pair are looked up
            // separately and the pair is joined again below.
            uint16_t bytes = page->Encode(unit);
            // A letter written decomposed reads back as two characters: a caller that asks for
            // none but exact round trips gets the default character.
            if (bytes == kernel::CodePage::kUnmapped && !(dwFlags & WC_NO_BEST_FIT_CHARS))
                bytes = page->Decomposed(unit);
            bool ok = true;
            if (bytes == kernel::CodePage::kUnmapped) {
                // A surrogate pair is one character the page lacks.
                if (IsSurrogateLead(unit) && i + 1 < length && IsSurrogateTrail(lpWideCharStr[i + 1]))
                    ++i;
                // Reached once for a whole pair, so a character beyond U+FFFF becomes one
                // replacement, not two.
                usedDefault = true;
                // The replacement may be two bytes long; once a put fails, the rest are skipped.
                for (char c : replacement)
                    ok = ok && put(static_cast<BYTE>(c));
            } else if (bytes > 0xFF) {
                // Holds a double-byte character or a base letter with its mark, high byte first:
                // 0x82A0 is written as 0x82, then 0xA0.
                ok = put(static_cast<BYTE>(bytes >> 8)) && put(static_cast<BYTE>(bytes));
            } else {
                ok = put(static_cast<BYTE>(bytes));
            }
            if (!ok)
                return Fail(ERROR_INSUFFICIENT_BUFFER);
        }
        // Set only on success, and also when the call merely counts; a failed call leaves the
        // caller's flag as it was.
        if (lpUsedDefaultChar)
            *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
        return static_cast<int>(written);
    });
}

// Tests against the current ANSI page, so the answer for the same byte can change after
// SetCodePages.
BOOL WINAPI IsDBCSLeadByte(BYTE TestChar)
{
    return kernel::CodePage::Ansi().IsLeadByte(TestChar);
}

BOOL WINAPI IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        const kernel::CodePage* page = kernel::CodePage::For(CodePage);
        // FALSE is also the answer for an ordinary byte; the last error marks the unsupported
        // page.
        if (!page) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        return page->IsLeadByte(TestChar);
    });
}
