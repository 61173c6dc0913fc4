// GetTextExtentPoint32, GetTextExtentPoint and GetTextExtentExPoint, and their wide forms.
#include "TextContext.h"

#include <pravane/kernel/ExportBoundary.h>

using gdi::TextContext;

namespace {

// Partial extents and the fit count are per byte (or unit), as the caller counts; the trail
// byte of a double-byte character shares its character's extent.
BOOL ExtentEx(HDC hdc, const gdi::TextString& text, int nMaxExtent, LPINT lpnFit, LPINT lpnDx, LPSIZE lpSize)
{
    auto ctx = TextContext::For(hdc);
    if (!ctx)
        return FALSE;
    gdi::TextRun run = gdi::LayoutRun(*ctx, text);
    int device = 0;
    int fit = 0;
    bool fitting = true;
    // The running device total is converted, not each advance, so that rounding to logical units
    // does not build up along the text.
    for (size_t i = 0; i < run.advances.size(); ++i) {
        device += run.advances[i];
        LONG logical = ctx->ToLogicalX(device);
        // A character's bytes end where the next one starts, or at the end of the text for the
        // last. With starts 0 and 2 in 3 bytes, the first character gives lpnDx[0] and lpnDx[1]
        // the same extent and adds 2 to the count, so a pair is never split.
        size_t end = i + 1 < run.advances.size() ? run.text.byteStart[i + 1] : text.Size();
        // Once a character passes the limit this stays false, even if a later negative advance
        // brings the total back under it. A negative limit means none.
        fitting = fitting && (nMaxExtent < 0 || logical <= nMaxExtent);
        for (size_t b = run.text.byteStart[i]; b < end; ++b) {
            // A caller that takes the fit count gets extents only up to it, and later entries stay
            // untouched; without the count the whole array is filled.
            if (lpnDx && (fitting || !lpnFit))
                lpnDx[b] = logical;
            if (fitting)
                ++fit;
        }
    }
    // The size that follows covers the whole text, however little of it fits.
    if (lpnFit)
        *lpnFit = fit;
    *lpSize = { ctx->ToLogicalX(run.width), ctx->ToLogicalY(ctx->Font().Metrics().tmHeight) };
    return TRUE;
}

} // namespace

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        if (c < 0 || (c > 0 && !lpString) || !psizl)
            return FALSE;
        auto ctx = TextContext::For(hdc);
        if (!ctx)
            return FALSE;
        int width = gdi::MeasureRun(*ctx, std::string_view(lpString, c));
        *psizl = { ctx->ToLogicalX(width), ctx->ToLogicalY(ctx->Font().Metrics().tmHeight) };
        return TRUE;
    });
}

BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR lpString, int c, LPSIZE lpsz)
{
    return GetTextExtentPoint32A(hdc, lpString, c, lpsz);
}

BOOL WINAPI GetTextExtentExPointA(
    HDC hdc, LPCSTR lpszString, int cchString, int nMaxExtent, LPINT lpnFit, LPINT lpnDx, LPSIZE lpSize)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        if (cchString < 0 || (cchString > 0 && !lpszString) || !lpSize)
            return FALSE;
        return ExtentEx(hdc, std::string_view(lpszString, cchString), nMaxExtent, lpnFit, lpnDx, lpSize);
    });
}

BOOL WINAPI GetTextExtentExPointW(
    HDC hdc, LPCWSTR lpszString, int cchString, int nMaxExtent, LPINT lpnFit, LPINT lpnDx, LPSIZE lpSize)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        if (cchString < 0 || (cchString > 0 && !lpszString) || !lpSize)
            return FALSE;
        return ExtentEx(hdc, std::u16string_view(lpszString, cchString), nMaxExtent, lpnFit, lpnDx, lpSize);
    });
}

BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl)
{
    // The limit of -1 lets everything fit; the callee checks the arguments.
    return GetTextExtentExPointW(hdc, lpString, c, -1, nullptr, nullptr, psizl);
}
