// Multibyte stepping, character case and class, and ANSI/OEM conversion.
#include <win32/CodePages.h>

#include <win32/WinError.h>

#include "CodePageTables.h"

#include <pravane/kernel/ExportBoundary.h>

#include <cstdint>
#include <cstring>

using kernel::CodePage;

namespace {

BYTE* Bytes(LPSTR text)
{
    return reinterpret_cast<BYTE*>(text);
}
const BYTE* Bytes(LPCSTR text)
{
    return reinterpret_cast<const BYTE*>(text);
}

// The terminator is never stepped over, so repeated calls stay at the end of the string. Offering
// CharLength two bytes is within bounds: a non-zero first byte is followed at least by the
// terminator.
LPSTR Step(const CodePage& page, LPCSTR text)
{
    if (*text == '\0')
        return const_cast<LPSTR>(text);
    return const_cast<LPSTR>(text) + page.CharLength(Bytes(text), 2);
}

// The single-character form: a value below 0x10000 in place of the string pointer.
bool IsCharacterValue(LPCSTR lpsz)
{
    return reinterpret_cast<uintptr_t>(lpsz) >> 16 == 0;
}

enum class Case { Upper, Lower };

// Works by count, so zero bytes inside the range do not stop it. Double-byte characters are
// skipped whole, because a trail byte can have the value of an ASCII letter and changing it would
// make another character. Passing length - i tells CharLength where the buffer ends when the last
// byte is a lead byte.
void MapCase(const CodePage& page, BYTE* text, size_t length, Case target)
{
    for (size_t i = 0; i < length;) {
        const size_t step = page.CharLength(text + i, length - i);
        if (step == 1)
            text[i] = target == Case::Upper ? page.ToUpper(text[i]) : page.ToLower(text[i]);
        i += step;
    }
}

LPSTR MapCase(LPSTR lpsz, Case target)
{
    const CodePage& page = CodePage::Ansi();
    // A null pointer takes this branch as character 0, so strlen below never receives it. Only the
    // low byte is mapped: 'a' passed as 0x61 comes back as the pointer value 0x41.
    if (IsCharacterValue(lpsz)) {
        const BYTE c = static_cast<BYTE>(reinterpret_cast<uintptr_t>(lpsz));
        const BYTE mapped = target == Case::Upper ? page.ToUpper(c) : page.ToLower(c);
        return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(mapped));
    }
    MapCase(page, Bytes(lpsz), std::strlen(lpsz), target);
    return lpsz;
}

// Converts `length` bytes from one page to another, character by character. A character never
// takes more bytes than it had, so the output fits wherever the input did (also in place);
// one that would, or that the target page lacks, becomes '?'.
void Transcode(const CodePage& from, const CodePage& to, const BYTE* source, BYTE* target, size_t length)
{
    size_t written = 0;
    for (size_t i = 0; i < length;) {
        const CodePage::Decoded decoded = from.Decode(source + i, length - i);
        const uint16_t bytes = decoded.valid ? to.Encode(decoded.unit) : CodePage::kUnmapped;
        i += decoded.length;
        // Writing two bytes for a one-byte character would overtake the unread source when
        // converting in place.
        if (bytes == CodePage::kUnmapped || (bytes > 0xFF && decoded.length < 2)) {
            target[written++] = '?';
        } else if (bytes > 0xFF) {
            // Double-byte codes go out lead byte first: 0x8140 is stored as 0x81, 0x40.
            target[written++] = static_cast<BYTE>(bytes >> 8);
            target[written++] = static_cast<BYTE>(bytes);
        } else {
            target[written++] = static_cast<BYTE>(bytes);
        }
    }
    // Terminates only output that shrank: five bytes holding one double-byte character that
    // becomes '?' give four, and target[4] is zeroed. Output that fills the length gets no extra
    // terminator.
    if (written < length)
        target[written] = '\0';
}

BOOL Convert(const CodePage& from, const CodePage& to, LPCSTR source, LPSTR target, size_t length)
{
    if (!source || !target) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Transcode(from, to, Bytes(source), Bytes(target), length);
    return TRUE;
}

} // namespace

LPSTR WINAPI CharNextA(LPCSTR lpsz)
{
    return Step(CodePage::Ansi(), lpsz);
}

LPSTR WINAPI CharNextExA(WORD CodePage, LPCSTR lpCurrentChar, DWORD dwFlags)
{
    (void)dwFlags; // reserved
    // A code page's table is built on its first use; when that fails the text does not advance.
    return kernel::ExportBoundary(const_cast<LPSTR>(lpCurrentChar), [&] {
        // The parameter hides the type of the same name, hence the qualified spelling. An unknown
        // page sets the error but still advances, by the ANSI rules.
        const kernel::CodePage* page = kernel::CodePage::For(CodePage);
        if (!page) {
            SetLastError(ERROR_INVALID_PARAMETER);
            page = &kernel::CodePage::Ansi();
        }
        return Step(*page, lpCurrentChar);
    });
}

LPSTR WINAPI CharPrevA(LPCSTR lpszStart, LPCSTR lpszCurrent)
{
    if (lpszCurrent <= lpszStart)
        return const_cast<LPSTR>(lpszStart);
    const CodePage& page = CodePage::Ansi();
    // Only a walk from the start tells lead bytes from trail bytes.
    LPCSTR p = lpszStart;
    for (;;) {
        // With one single-byte and one double-byte character before lpszCurrent (offset 3), next
        // goes 1, then 3, and the answer is offset 1. A pointer into the middle of a pair yields
        // its lead byte. The cost grows with the distance from the start.
        LPCSTR next = p + page.CharLength(Bytes(p), static_cast<size_t>(lpszCurrent - p));
        if (next >= lpszCurrent)
            return const_cast<LPSTR>(p);
        p = next;
    }
}

LPSTR WINAPI CharUpperA(LPSTR lpsz)
{
    return MapCase(lpsz, Case::Upper);
}
LPSTR WINAPI CharLowerA(LPSTR lpsz)
{
    return MapCase(lpsz, Case::Lower);
}

// The result is the count passed in, not the number of characters changed.
DWORD WINAPI CharUpperBuffA(LPSTR lpsz, DWORD cchLength)
{
    if (!lpsz)
        return 0;
    MapCase(CodePage::Ansi(), Bytes(lpsz), cchLength, Case::Upper);
    return cchLength;
}

DWORD WINAPI CharLowerBuffA(LPSTR lpsz, DWORD cchLength)
{
    if (!lpsz)
        return 0;
    MapCase(CodePage::Ansi(), Bytes(lpsz), cchLength, Case::Lower);
    return cchLength;
}

BOOL WINAPI IsCharAlphaA(CHAR ch)
{
    // The cast keeps bytes from 0x80 up as 128 to 255 where CHAR is signed.
    return CodePage::Ansi().IsAlpha(static_cast<BYTE>(ch));
}
BOOL WINAPI IsCharAlphaNumericA(CHAR ch)
{
    return CodePage::Ansi().IsAlphaNumeric(static_cast<BYTE>(ch));
}
BOOL WINAPI IsCharUpperA(CHAR ch)
{
    return CodePage::Ansi().IsUpper(static_cast<BYTE>(ch));
}
BOOL WINAPI IsCharLowerA(CHAR ch)
{
    return CodePage::Ansi().IsLower(static_cast<BYTE>(ch));
}

BOOL WINAPI CharToOemA(LPCSTR pSrc, LPSTR pDst)
{
    // Counts the terminator so that it is converted with the text; a null source skips strlen and
    // is rejected by Convert.
    const size_t length = pSrc ? std::strlen(pSrc) + 1 : 0;
    return Convert(CodePage::Ansi(), CodePage::Oem(), pSrc, pDst, length);
}

BOOL WINAPI OemToCharA(LPCSTR pSrc, LPSTR pDst)
{
    const size_t length = pSrc ? std::strlen(pSrc) + 1 : 0;
    return Convert(CodePage::Oem(), CodePage::Ansi(), pSrc, pDst, length);
}

BOOL WINAPI CharToOemBuffA(LPCSTR lpszSrc, LPSTR lpszDst, DWORD cchDstLength)
{
    // The count is also the number of source bytes read, whatever zeros they contain.
    return Convert(CodePage::Ansi(), CodePage::Oem(), lpszSrc, lpszDst, cchDstLength);
}

BOOL WINAPI OemToCharBuffA(LPCSTR lpszSrc, LPSTR lpszDst, DWORD cchDstLength)
{
    return Convert(CodePage::Oem(), CodePage::Ansi(), lpszSrc, lpszDst, cchDstLength);
}
