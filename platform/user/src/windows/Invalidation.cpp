// Update regions: invalidating and validating, finding windows that need WM_PAINT, and
// painting at once with UpdateWindow and RedrawWindow.
#include "windows/Invalidation.h"

#include "windows/MessageQueue.h"
#include "windows/MessageSources.h"

#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ExportBoundary.h>
#include <win32/Painting.h>
#include <win32/Window.h>

namespace user {

namespace {

RECT ClientBounds(const Window& w)
{
    return { 0, 0, gdi::Width(w.rcClient), gdi::Height(w.rcClient) };
}

bool NeedsPaint(const Window& w)
{
    return !w.update.IsEmpty() || w.frameNeeded || w.internalPaint;
}

// Children are included unless the window clips them, or the caller says.
bool IncludeChildren(const Window& w, UINT flags)
{
    if (flags & RDW_ALLCHILDREN)
        return true;
    if (flags & RDW_NOCHILDREN)
        return false;
    return !(w.style & WS_CLIPCHILDREN);
}

void RemoveFromUpdate(Window& w, const gdi::Region& clientRegion, bool children)
{
    w.update = w.update.Subtract(clientRegion);
    if (w.update.IsEmpty())
        w.eraseNeeded = false;
    if (!children)
        return;
    for (HWND h : w.children) {
        Window* c = FindWindowObject(h);
        if (!c)
            continue;
        gdi::Region below = clientRegion;
        below.Offset(-c->rcClient.left, -c->rcClient.top);
        RemoveFromUpdate(*c, below, true);
    }
}

// The client-coordinate region a RedrawWindow or InvalidateRect call names.
gdi::Region CallerRegion(const Window& w, const RECT* rc, const gdi::Region* rgn)
{
    if (rgn)
        return *rgn;
    return gdi::Region(rc ? *rc : ClientBounds(w));
}

} // namespace

void AddToUpdate(Window& w, const gdi::Region& clientRegion, bool erase, bool children)
{
    if (!IsReallyVisible(w))
        return;
    const gdi::Region clipped = clientRegion.Intersect(ClientBounds(w));
    if (!clipped.IsEmpty()) {
        w.update = w.update.Union(clipped);
        w.eraseNeeded = w.eraseNeeded || erase;
    }
    if (!children)
        return;
    for (HWND h : w.children) {
        Window* c = FindWindowObject(h);
        if (!c)
            continue;
        // The child's frame lies in this client area too.
        gdi::Region inChildWindow = clientRegion.Intersect(c->rcWindow);
        if (inChildWindow.IsEmpty())
            continue;
        if (!gdi::Equal(c->rcWindow, c->rcClient))
            c->frameNeeded = true;
        inChildWindow.Offset(-c->rcClient.left, -c->rcClient.top);
        AddToUpdate(*c, inChildWindow, erase, true);
    }
}

void InvalidateScreenArea(const RECT& rcScreen)
{
    Window& desktop = DesktopObject();
    AddToUpdate(desktop, gdi::Region(rcScreen), true, true);
}

bool RedrawWindowRegion(HWND hwnd, const RECT* rc, const gdi::Region* rgn, UINT flags)
{
    Window* w = hwnd ? FindWindowObject(hwnd) : &DesktopObject();
    if (!w)
        return false;
    const gdi::Region region = CallerRegion(*w, rc, rgn);
    const bool children = IncludeChildren(*w, flags);
    if (flags & RDW_INVALIDATE) {
        AddToUpdate(*w, region, (flags & RDW_ERASE) != 0, children);
        if ((flags & RDW_FRAME) && IsReallyVisible(*w))
            w->frameNeeded = true;
    }
    if (flags & RDW_INTERNALPAINT)
        w->internalPaint = true;
    if (flags & RDW_VALIDATE) {
        RemoveFromUpdate(*w, region, children);
        if (flags & RDW_NOFRAME)
            w->frameNeeded = false;
    }
    if (flags & RDW_NOINTERNALPAINT)
        w->internalPaint = false;
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        const HWND target = w->hwnd;
        UpdateWindow(target);
        if (flags & RDW_ALLCHILDREN)
            for (HWND h : Descendants(target))
                UpdateWindow(h);
    }
    return true;
}

std::optional<HWND> WindowNeedingPaint(const std::function<bool(const MSG&)>& passes)
{
    const auto self = MessageQueue::Current();
    Window& desktop = DesktopObject();
    std::vector<HWND> order { desktop.hwnd };
    const std::vector<HWND> below = Descendants(desktop.hwnd);
    order.insert(order.end(), below.begin(), below.end());
    for (HWND h : order) {
        const Window* w = FindWindowObject(h);
        if (w && w->queue == self && NeedsPaint(*w) && IsReallyVisible(*w)
            && passes(MSG { h, WM_PAINT, 0, 0, 0, {} }))
            return h;
    }
    return std::nullopt;
}

} // namespace user

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        return user::RedrawWindowRegion(hWnd, lpRect, nullptr, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
    });
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        return user::RedrawWindowRegion(hWnd, lpRect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
    });
}

BOOL WINAPI UpdateWindow(HWND hWnd)
{
    user::Window* w = user::FindWindowObject(hWnd);
    if (!w)
        return FALSE;
    if (user::IsReallyVisible(*w) && (!w->update.IsEmpty() || w->frameNeeded || w->internalPaint))
        SendMessageA(hWnd, WM_PAINT, 0, 0);
    return TRUE;
}
