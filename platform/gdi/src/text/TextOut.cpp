// TextOut and ExtTextOut, and ExtTextOutW for wide text.
#include "DeviceContext.h"
#include "RightToLeftNote.h"

#include <win32/GdiText.h>

#include <pravane/kernel/ExportBoundary.h>

#include <climits>
#include <string_view>

using gdi::DeviceContext;

namespace {

// Shared body of the byte and wide exports; Char selects the view type and with it the kind of
// TextString the device receives.
template <class Char>
BOOL OutputText(
    HDC hdc, int x, int y, UINT options, const RECT* lprect, const Char* lpString, UINT c, const INT* lpDx)
{
    return kernel::ExportBoundary(FALSE, [&] {
        // Longer counts are refused so that the length always fits an int. A null string is
        // accepted only with a count of 0.
        if (c > INT_MAX || (c > 0 && !lpString))
            return FALSE;
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        if (!dc)
            return FALSE;
        // With a count of 0 the caller's pointer is dropped, whatever it holds.
        const std::basic_string_view<Char> text(c ? lpString : nullptr, c);
        // The note is made before drawing, so it does not depend on whether the output succeeds.
        gdi::NoteDrawnAsStored(*dc, gdi::TextString(text), options);
        return dc->GetDevice().OutputText(*dc, { x, y }, options, lprect, gdi::TextString(text), lpDx)
            ? TRUE
            : FALSE;
    });
}

} // namespace

BOOL WINAPI ExtTextOutA(
    HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c, const INT* lpDx)
{
    return OutputText(hdc, x, y, options, lprect, lpString, c, lpDx);
}

BOOL WINAPI ExtTextOutW(
    HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c, const INT* lpDx)
{
    return OutputText(hdc, x, y, options, lprect, lpString, c, lpDx);
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c)
{
    if (c < 0)
        return FALSE;
    // Plain output has no options, rectangle or caller-supplied spacing.
    return ExtTextOutA(hdc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
}
