// BeginPaint and EndPaint, update regions read and set through region handles, the default
// background erase.
#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/user/Guards.h>
#include <win32/Gdi.h>
#include <win32/Painting.h>
#include <win32/SystemMetrics.h>
#include <win32/Window.h>

#include "windows/Invalidation.h"
#include "windows/Painting.h"
#include "windows/Visibility.h"
#include "windows/WindowDC.h"

#include <utility>

namespace user {

namespace {

// Sends WM_NCPAINT when the frame is due, before the client is painted.
void PaintFrameIfDue(HWND hwnd)
{
    // The flag is cleared before WM_NCPAINT goes out, so a paint begun inside the handler does not
    // send it again. A window whose client area fills its whole rectangle has no frame, so only
    // the flag is dropped. The 1 in wParam stands for the entire frame.
    Window* w = FindWindowObject(hwnd);
    if (!w || !w->frameNeeded)
        return;
    w->frameNeeded = false;
    if (!gdi::Equal(w->rcWindow, w->rcClient))
        SendMessageA(hwnd, WM_NCPAINT, 1, 0);
}

// The update region is kept in client coordinates and the visible region in screen coordinates, so
// the copy is shifted by the client origin before the two are intersected. With the origin at
// (100, 50), the update rectangle (0, 0, 10, 10) becomes (100, 50, 110, 60).
HDC UpdateDC(const Window& w, const gdi::Region& update)
{
    gdi::Region clip = update;
    const POINT origin = ClientOriginOnScreen(w);
    clip.Offset(origin.x, origin.y);
    return CreateWindowDC(
        w.hwnd, origin, clip.Intersect(VisibleRegion(w, VisibleArea::Client, StyleClipping(w))));
}

} // namespace

HBRUSH BrushFromClassValue(HBRUSH value)
{
    // A class brush may be a system colour index plus one.
    const auto raw = reinterpret_cast<ULONG_PTR>(value);
    // COLOR_WINDOW + 1 is 6 and gives the brush of index 5. Null is left out of the range and
    // comes back as null, which callers read as no brush.
    if (raw > 0 && raw <= COLOR_INFOBK + 1)
        return GetSysColorBrush(static_cast<int>(raw - 1));
    return value;
}

// Without a brush or a DC the answer is 0, and a window procedure passing that on makes BeginPaint
// set fErase, leaving the erasing to the program.
LRESULT EraseWithClassBrush(Window& w, HDC hdc)
{
    HBRUSH brush = BrushFromClassValue(w.cls->background);
    if (!brush || !hdc)
        return 0;
    RECT rc;
    GetClientRect(w.hwnd, &rc);
    FillRect(hdc, &rc, brush);
    return 1;
}

// Erases without validating: the update region stays pending and only the erase flag is used up,
// so a later BeginPaint still paints the region but does not erase it again. The window object is
// not touched after the send, as the handler may destroy the window.
void EraseNow(HWND hwnd)
{
    Window* w = FindWindowObject(hwnd);
    if (!w || !w->eraseNeeded)
        return;
    w->eraseNeeded = false;
    const WindowDC dc(hwnd, UpdateDC(*w, w->update));
    if (dc)
        SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.Get()), 0);
}

} // namespace user

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    return kernel::ExportBoundary(static_cast<HDC>(nullptr), [&]() -> HDC {
        if (!lpPaint || !IsWindow(hWnd))
            return nullptr;
        user::PaintFrameIfDue(hWnd);
        // Looked up only now, because WM_NCPAINT has just run program code that may have destroyed
        // the window.
        user::Window* w = user::FindWindowObject(hWnd);
        if (!w)
            return nullptr;
        // The region and flags are taken before WM_ERASEBKGND is sent, so whatever the handler
        // invalidates collects in a fresh region and leads to another paint.
        const gdi::Region update = std::exchange(w->update, gdi::Region());
        const bool erase = w->eraseNeeded;
        w->eraseNeeded = false;
        w->internalPaint = false;
        *lpPaint = PAINTSTRUCT {};
        lpPaint->rcPaint = update.Bounds();
        lpPaint->hdc = user::UpdateDC(*w, update);
        if (!lpPaint->hdc)
            return nullptr;
        // A zero answer means the background was not erased, and fErase passes that on to the
        // caller.
        if (erase)
            lpPaint->fErase = !SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(lpPaint->hdc), 0);
        return lpPaint->hdc;
    });
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint)
{
    // BeginPaint has already emptied the update region, so only the DC is left to give back.
    if (!lpPaint)
        return FALSE;
    ReleaseDC(hWnd, lpPaint->hdc);
    return TRUE;
}

BOOL WINAPI InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase)
{
    return RedrawWindow(hWnd, nullptr, hRgn, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL WINAPI ValidateRgn(HWND hWnd, HRGN hRgn)
{
    return RedrawWindow(hWnd, nullptr, hRgn, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        // A region handle takes precedence over the rectangle. A handle that names no region fails
        // the call instead of falling back to the rectangle.
        if (hrgnUpdate) {
            const gdi::Region* region = gdi::RegionFromHandle(hrgnUpdate);
            if (!region)
                return FALSE;
            return user::RedrawWindowRegion(hWnd, nullptr, region, flags);
        }
        return user::RedrawWindowRegion(hWnd, lprcUpdate, nullptr, flags);
    });
}

int WINAPI GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase)
{
    return kernel::ExportBoundary(ERROR, [&]() -> int {
        user::Window* w = user::FindWindowObject(hWnd);
        if (!w)
            return ERROR;
        // Copied first, since the erase handler may change the update region or destroy the
        // window.
        const gdi::Region update = w->update;
        if (bErase)
            user::EraseNow(hWnd);
        // Looked up after erasing: the window may have deleted the handle while it erased.
        gdi::Region* target = gdi::RegionFromHandle(hRgn);
        if (!target)
            return ERROR;
        *target = update;
        return target->Complexity();
    });
}

BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        user::Window* w = user::FindWindowObject(hWnd);
        if (!w)
            return FALSE;
        if (lpRect)
            *lpRect = w->update.Bounds();
        // Worked out before erasing for the same reason: w may be gone afterwards.
        const bool pending = !w->update.IsEmpty();
        if (bErase)
            user::EraseNow(hWnd);
        return pending;
    });
}
