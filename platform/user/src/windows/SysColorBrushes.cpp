// GetSysColorBrush and the default control colours.
#include <win32/Gdi.h>
#include <win32/Messages.h>
#include <win32/SystemMetrics.h>

#include "windows/Painting.h"

#include <array>

namespace {

// One shared brush per colour, remade when the colour changes (tests may set colours).
struct SharedBrush {
    HBRUSH brush = nullptr;
    COLORREF color = 0;
};
std::array<SharedBrush, COLOR_INFOBK + 1> g_brushes;

} // namespace

HBRUSH WINAPI GetSysColorBrush(int nIndex)
{
    if (nIndex < 0 || nIndex > COLOR_INFOBK)
        return nullptr;
    SharedBrush& shared = g_brushes[static_cast<size_t>(nIndex)];
    const COLORREF color = GetSysColor(nIndex);
    if (!shared.brush || shared.color != color) {
        // The old brush may still be selected somewhere; it is left to GDI rather than deleted.
        shared.brush = CreateSolidBrush(color);
        shared.color = color;
    }
    return shared.brush;
}

namespace user {

LRESULT DefaultControlColor(HDC hdc, UINT msg)
{
    const bool onWindow = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
    const int background = onWindow   ? COLOR_WINDOW
        : msg == WM_CTLCOLORSCROLLBAR ? COLOR_SCROLLBAR
                                      : COLOR_BTNFACE;
    if (hdc) {
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(hdc, GetSysColor(background));
    }
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

} // namespace user
