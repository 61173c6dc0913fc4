// ScrollWindow and ScrollWindowEx: move the visible pixels of a client area and invalidate
// what could not be moved.
#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ExportBoundary.h>
#include <win32/Gdi.h>
#include <win32/Painting.h>
#include <win32/Window.h>

#include "windows/Invalidation.h"
#include "windows/Visibility.h"

#include <platform/GdiRegion.h>
#include <platform/GdiSurface.h>

#include <algorithm>
#include <vector>

namespace {

using user::Window;

// Children move with the contents; their positions change without repainting them here.
void MoveChildren(Window& w, int dx, int dy)
{
    const std::vector<HWND> children = w.children;
    for (HWND h : children) {
        Window* c = user::FindWindowObject(h);
        if (!c)
            continue;
        SetWindowPos(h, nullptr, c->rcWindow.left + dx, c->rcWindow.top + dy, 0, 0,
            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
}

// The rectangles of `moved` in the order to copy them in, so that no copy overwrites pixels a
// later one still reads: against the direction of the move, as memmove goes. Rectangles of one
// band share their rows, and bands are apart, so ordering by row and then by column suffices.
std::vector<RECT> CopyOrder(const gdi::Region& moved, int dx, int dy)
{
    std::vector<RECT> rects = moved.Rects();
    std::sort(rects.begin(), rects.end(), [dx, dy](const RECT& a, const RECT& b) {
        if (a.top != b.top)
            return dy > 0 ? a.top > b.top : a.top < b.top;
        return dx > 0 ? a.left > b.left : a.left < b.left;
    });
    return rects;
}

} // namespace

int WINAPI ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip,
    HRGN hrgnUpdate, LPRECT prcUpdate, UINT flags)
{
    return kernel::ExportBoundary(ERROR, [&]() -> int {
        Window* w = user::FindWindowObject(hWnd);
        if (!w)
            return ERROR;
        RECT client;
        GetClientRect(hWnd, &client);
        const RECT scroll = prcScroll ? gdi::Intersect(*prcScroll, client) : client;
        const RECT clip = prcClip ? gdi::Intersect(*prcClip, client) : client;
        const POINT origin = user::ClientOriginOnScreen(*w);

        // Destination pixels are good where they and their source are both visible.
        gdi::Region visible = user::VisibleRegion(*w, user::VisibleArea::Client, user::StyleClipping(*w));
        visible.Offset(-origin.x, -origin.y);
        gdi::Region moved = visible.Intersect(scroll);
        moved.Offset(dx, dy);
        moved = moved.Intersect(visible).Intersect(clip);
        const RECT sourceOnScreen = gdi::Offset(scroll, origin.x, origin.y);
        for (const RECT& rc : CopyOrder(moved, dx, dy)) {
            const RECT target = gdi::Offset(rc, origin.x, origin.y);
            gdi::ScrollDesktop(sourceOnScreen, dx, dy, &target);
        }

        // Everything in the clipped scroll area that did not receive good pixels must be repainted.
        gdi::Region invalid = gdi::Region(gdi::Intersect(scroll, clip)).Subtract(moved);
        // What was waiting to be painted moves with the pixels.
        gdi::Region pending = w->update.Intersect(scroll);
        pending.Offset(dx, dy);
        invalid = invalid.Union(pending.Intersect(clip));

        if (flags & SW_SCROLLCHILDREN)
            MoveChildren(*w, dx, dy);
        if (flags & SW_INVALIDATE) {
            if ((w = user::FindWindowObject(hWnd)))
                user::AddToUpdate(*w, invalid, (flags & SW_ERASE) != 0, (flags & SW_SCROLLCHILDREN) != 0);
        }
        if (prcUpdate)
            *prcUpdate = invalid.Bounds();
        if (hrgnUpdate) {
            gdi::Region* update = gdi::RegionFromHandle(hrgnUpdate);
            if (!update)
                return ERROR;
            *update = invalid;
        }
        return invalid.Complexity();
    });
}

BOOL WINAPI ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect)
{
    // Without a scroll rectangle the whole client area scrolls, children with it.
    const UINT flags = SW_INVALIDATE | SW_ERASE | (lpRect ? 0 : SW_SCROLLCHILDREN);
    return ScrollWindowEx(hWnd, XAmount, YAmount, lpRect, lpClipRect, nullptr, nullptr, flags) != ERROR;
}
