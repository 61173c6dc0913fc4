// TextOut and ExtTextOut.
#include "DeviceContext.h"

#include <win32/GdiText.h>

#include <pravane/kernel/ExportBoundary.h>

#include <climits>
#include <string_view>

using gdi::DeviceContext;

BOOL WINAPI ExtTextOutA(
    HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c, const INT* lpDx)
{
    return kernel::ExportBoundary(FALSE, [&] {
        if (c > INT_MAX || (c > 0 && !lpString))
            return FALSE;
        DeviceContext* dc = DeviceContext::FromHandle(hdc);
        if (!dc)
            return FALSE;
        const std::string_view text(c ? lpString : "", c);
        return dc->GetDevice().OutputText(*dc, { x, y }, options, lprect, text, lpDx) ? TRUE : FALSE;
    });
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c)
{
    if (c < 0)
        return FALSE;
    return ExtTextOutA(hdc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
}
