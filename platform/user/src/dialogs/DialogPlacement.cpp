// Dialog placement: the template's position is that of the client area, relative to the
// owner's client area (the desktop's without an owner, the screen's with DS_ABSALIGN);
// DS_CENTER centres the dialog on the desktop; a top-level dialog is kept on the desktop.
#include "dialogs/DialogPlacement.h"

#include <win32/Strings.h>
#include <win32/SystemMetrics.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>

namespace user {

namespace {

// The desktop has no task bar: its work area is the whole screen.
RECT WorkArea()
{
    return { 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) };
}

// Shifts a rectangle into the area without resizing it; when it is larger, its top left corner
// (the caption and system menu) stays visible.
RECT ShiftInside(RECT rc, const RECT& area)
{
    const LONG dx = std::max(area.left - rc.left, std::min<LONG>(0, area.right - rc.right));
    const LONG dy = std::max(area.top - rc.top, std::min<LONG>(0, area.bottom - rc.bottom));
    return { rc.left + dx, rc.top + dy, rc.right + dx, rc.bottom + dy };
}

} // namespace

RECT PlaceDialog(const DialogTemplate& t, SIZE units, HWND owner, DWORD style, DWORD exStyle)
{
    const POINT client { MulDiv(t.x, units.cx, 4), MulDiv(t.y, units.cy, 8) };
    const LONG width = MulDiv(t.x + t.cx, units.cx, 4) - client.x;
    const LONG height = MulDiv(t.y + t.cy, units.cy, 8) - client.y;
    RECT frame { 0, 0, width, height };
    AdjustWindowRectEx(&frame, style, !t.menu.IsOrdinal() && t.menu.text.empty() ? FALSE : TRUE, exStyle);
    const LONG outerWidth = gdi::Width(frame);
    const LONG outerHeight = gdi::Height(frame);
    // A child dialog's window, frame and all, sits at the template's position in its parent.
    if (style & WS_CHILD)
        return { client.x, client.y, client.x + outerWidth, client.y + outerHeight };
    const RECT area = WorkArea();
    POINT origin;
    if (t.style & DS_CENTER) {
        origin = { area.left + (gdi::Width(area) - outerWidth) / 2,
            area.top + (gdi::Height(area) - outerHeight) / 2 };
    } else {
        POINT base { 0, 0 };
        if (owner && !(t.style & DS_ABSALIGN))
            ClientToScreen(owner, &base);
        origin = { base.x + client.x + frame.left, base.y + client.y + frame.top };
    }
    return ShiftInside({ origin.x, origin.y, origin.x + outerWidth, origin.y + outerHeight }, area);
}

void RepositionDialog(HWND hDlg)
{
    if (GetWindowLongA(hDlg, GWL_STYLE) & WS_CHILD)
        return;
    RECT rc;
    if (!GetWindowRect(hDlg, &rc))
        return;
    const RECT inside = ShiftInside(rc, WorkArea());
    if (inside.left != rc.left || inside.top != rc.top)
        SetWindowPos(
            hDlg, nullptr, inside.left, inside.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace user
