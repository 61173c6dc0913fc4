// Dialog units: the base units of a font and the conversion of template rectangles to pixels.
#include "dialogs/DialogState.h"

#include <pravane/gdi/Guards.h>
#include <pravane/kernel/ExportBoundary.h>
#include <win32/Gdi.h>
#include <win32/Strings.h>

namespace user {

SIZE DialogBaseUnitsOf(HFONT font)
{
    const gdi::GdiObject<HDC> dc(CreateCompatibleDC(nullptr));
    if (!dc)
        return { 8, 16 };
    const HDC hdc = dc.Get();
    const gdi::ScopedSelect select(hdc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    TEXTMETRICA tm {};
    GetTextMetricsA(hdc, &tm);
    // The average width of the 52 letters, rounded: the width the dialog manager has always used.
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent {};
    GetTextExtentPoint32A(hdc, kLetters, 52, &extent);
    const LONG width = (extent.cx / 26 + 1) / 2;
    return { width > 0 ? width : 1, tm.tmHeight > 0 ? tm.tmHeight : 1 };
}

} // namespace user

LONG WINAPI GetDialogBaseUnits()
{
    static const SIZE units = user::DialogBaseUnitsOf(nullptr);
    return MAKELONG(units.cx, units.cy);
}

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        const user::DialogState* state = user::IsDialogWindow(hDlg) ? user::DialogStateOf(hDlg) : nullptr;
        if (!state || !lpRect)
            return FALSE;
        const SIZE units = state->baseUnits;
        lpRect->left = MulDiv(lpRect->left, units.cx, 4);
        lpRect->right = MulDiv(lpRect->right, units.cx, 4);
        lpRect->top = MulDiv(lpRect->top, units.cy, 8);
        lpRect->bottom = MulDiv(lpRect->bottom, units.cy, 8);
        return TRUE;
    });
}
