// Window placement: SetWindowPos and the calls built on it, rectangles and coordinate mapping.
#include <win32/Input.h>
#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ExportBoundary.h>
#include <win32/SystemMetrics.h>
#include <win32/Window.h>

#include "windows/FocusState.h"
#include "windows/FrameMetrics.h"
#include "windows/Invalidation.h"
#include "windows/WindowObject.h"

#include <algorithm>

namespace {

using user::Window;

bool IsTopmostGroup(HWND hwnd)
{
    const Window* w = user::FindWindowObject(hwnd);
    return w && (w->exStyle & WS_EX_TOPMOST);
}

void Reorder(Window& w, HWND insertAfter)
{
    Window* parent = user::FindWindowObject(w.parent);
    if (!parent)
        return;
    auto& list = parent->children;
    std::erase(list, w.hwnd);
    const bool topLevel = user::IsTopLevel(w);
    if (insertAfter == HWND_TOPMOST && topLevel)
        w.exStyle |= WS_EX_TOPMOST;
    else if (insertAfter == HWND_NOTOPMOST && topLevel)
        w.exStyle &= ~WS_EX_TOPMOST;
    auto pos = list.end();
    if (insertAfter == HWND_BOTTOM) {
        pos = list.end();
    } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        // The top of its group: topmost windows stay above the rest.
        pos = (topLevel && !(w.exStyle & WS_EX_TOPMOST))
            ? std::find_if(list.begin(), list.end(), [](HWND h) { return !IsTopmostGroup(h); })
            : list.begin();
    } else if (auto it = std::find(list.begin(), list.end(), insertAfter); it != list.end()) {
        pos = it + 1;
    } else {
        pos = list.begin();
    }
    list.insert(pos, w.hwnd);
}

} // namespace

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags)
{
    return kernel::ExportBoundary(FALSE, [&]() -> BOOL {
        Window* w = user::FindWindowObject(hWnd);
        if (!w || w == &user::DesktopObject())
            return FALSE;
        WINDOWPOS wp { hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags };
        if (uFlags & SWP_NOMOVE) {
            wp.x = w->rcWindow.left;
            wp.y = w->rcWindow.top;
        }
        if (uFlags & SWP_NOSIZE) {
            wp.cx = gdi::Width(w->rcWindow);
            wp.cy = gdi::Height(w->rcWindow);
        }
        if (!(uFlags & SWP_NOSENDCHANGING))
            SendMessageA(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!(w = user::FindWindowObject(hWnd)))
            return FALSE;
        wp.cx = std::max(wp.cx, 0);
        wp.cy = std::max(wp.cy, 0);

        const RECT oldScreen = user::WindowRectOnScreen(*w);
        const bool wasVisible = user::IsReallyVisible(*w);
        const RECT newRect { wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy };
        const bool moved = newRect.left != w->rcWindow.left || newRect.top != w->rcWindow.top;
        const bool sized = (gdi::Width(newRect)) != (gdi::Width(w->rcWindow))
            || (gdi::Height(newRect)) != (gdi::Height(w->rcWindow));
        if (!moved && !sized)
            wp.flags |= SWP_NOMOVE | SWP_NOSIZE;
        if (moved || sized || (wp.flags & SWP_FRAMECHANGED)) {
            w->rcWindow = newRect;
            NCCALCSIZE_PARAMS params {};
            params.rgrc[0] = newRect;
            params.lppos = &wp;
            SendMessageA(hWnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
            if (!(w = user::FindWindowObject(hWnd)))
                return FALSE;
            w->rcClient = params.rgrc[0];
        }
        if (!(wp.flags & SWP_NOZORDER))
            Reorder(*w, wp.hwndInsertAfter);
        if (wp.flags & SWP_HIDEWINDOW) {
            user::ReleaseFocusAndCaptureFrom(hWnd);
            if ((w = user::FindWindowObject(hWnd)))
                w->style &= ~WS_VISIBLE;
        } else if (wp.flags & SWP_SHOWWINDOW) {
            w->style |= WS_VISIBLE;
        }
        if (!(w = user::FindWindowObject(hWnd)))
            return FALSE;

        const bool isVisible = user::IsReallyVisible(*w);
        const bool changed = moved || sized || wasVisible != isVisible || !(wp.flags & SWP_NOZORDER)
            || (wp.flags & SWP_FRAMECHANGED);
        if (changed && !(wp.flags & SWP_NOREDRAW)) {
            if (wasVisible)
                user::InvalidateScreenArea(oldScreen);
            if (isVisible)
                user::InvalidateScreenArea(user::WindowRectOnScreen(*w));
        }
        const bool activate
            = !(wp.flags & SWP_NOACTIVATE) && isVisible && user::IsTopLevel(*w) && !user::IsChildStyle(*w);
        SendMessageA(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
        if (activate && IsWindow(hWnd))
            SetActiveWindow(hWnd);
        return TRUE;
    });
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    return SetWindowPos(
        hWnd, nullptr, X, Y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

BOOL WINAPI BringWindowToTop(HWND hWnd)
{
    return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow)
{
    Window* w = user::FindWindowObject(hWnd);
    if (!w)
        return FALSE;
    const BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
    const bool child = user::IsChildStyle(*w);
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    if (child || nCmdShow == SW_SHOWNA || nCmdShow == SW_SHOWNOACTIVATE || nCmdShow == SW_SHOWMINNOACTIVE)
        flags |= SWP_NOACTIVATE;
    switch (nCmdShow) {
    case SW_HIDE:
        if (!wasVisible)
            return FALSE;
        SendMessageA(hWnd, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, flags | SWP_HIDEWINDOW | SWP_NOACTIVATE);
        if (GetActiveWindow() == hWnd)
            user::ActivateNextAfter(hWnd);
        return wasVisible;
    case SW_MAXIMIZE:
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: {
        const bool maximize = nCmdShow == SW_MAXIMIZE;
        if (!wasVisible)
            SendMessageA(hWnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = user::FindWindowObject(hWnd)))
            return wasVisible;
        w->maximized = maximize;
        w->minimized = !maximize;
        w->style = (w->style & ~(WS_MAXIMIZE | WS_MINIMIZE)) | (maximize ? WS_MAXIMIZE : WS_MINIMIZE);
        RECT rc;
        if (maximize) {
            // The frame hangs just outside the screen, as a maximised window's does.
            const RECT insets = user::FrameInsets(w->style, w->exStyle, false);
            const int edge = insets.left;
            rc = { -edge, -edge, GetSystemMetrics(SM_CXSCREEN) + edge, GetSystemMetrics(SM_CYSCREEN) + edge };
        } else {
            const int cy = GetSystemMetrics(SM_CYSCREEN);
            rc = { 0, cy - GetSystemMetrics(SM_CYMIN), GetSystemMetrics(SM_CXMIN), cy };
        }
        w->normalRect = w->normalRect.right > w->normalRect.left ? w->normalRect : w->rcWindow;
        SetWindowPos(hWnd, nullptr, rc.left, rc.top, gdi::Width(rc), gdi::Height(rc),
            (flags & ~(SWP_NOMOVE | SWP_NOSIZE)) | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
        return wasVisible;
    }
    default: {
        if (!wasVisible)
            SendMessageA(hWnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = user::FindWindowObject(hWnd)))
            return wasVisible;
        if ((w->minimized || w->maximized)
            && (nCmdShow == SW_RESTORE || nCmdShow == SW_SHOWNORMAL || nCmdShow == SW_SHOWDEFAULT)) {
            const RECT rc = w->normalRect;
            w->minimized = w->maximized = false;
            w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
            w->normalRect = {};
            SetWindowPos(hWnd, nullptr, rc.left, rc.top, gdi::Width(rc), gdi::Height(rc),
                (flags & ~(SWP_NOMOVE | SWP_NOSIZE)) | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
        } else {
            SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, flags | SWP_SHOWWINDOW);
        }
        return wasVisible;
    }
    }
}

BOOL WINAPI IsIconic(HWND hWnd)
{
    const Window* w = user::FindWindowObject(hWnd);
    return w && w->minimized;
}

BOOL WINAPI IsZoomed(HWND hWnd)
{
    const Window* w = user::FindWindowObject(hWnd);
    return w && w->maximized;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    const Window* w = user::FindWindowObject(hWnd);
    if (!w || !lpRect)
        return FALSE;
    *lpRect = user::WindowRectOnScreen(*w);
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect)
{
    const Window* w = user::FindWindowObject(hWnd);
    if (!w || !lpRect)
        return FALSE;
    *lpRect = { 0, 0, gdi::Width(w->rcClient), gdi::Height(w->rcClient) };
    return TRUE;
}

BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle)
{
    if (!lpRect)
        return FALSE;
    const RECT insets = user::FrameInsets(dwStyle, dwExStyle, bMenu != FALSE);
    lpRect->left -= insets.left;
    lpRect->top -= insets.top;
    lpRect->right += insets.right;
    lpRect->bottom += insets.bottom;
    return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu)
{
    return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    const Window* w = user::FindWindowObject(hWnd);
    if (!w || !lpPoint)
        return FALSE;
    const POINT origin = user::ClientOriginOnScreen(*w);
    lpPoint->x += origin.x;
    lpPoint->y += origin.y;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    const Window* w = user::FindWindowObject(hWnd);
    if (!w || !lpPoint)
        return FALSE;
    const POINT origin = user::ClientOriginOnScreen(*w);
    lpPoint->x -= origin.x;
    lpPoint->y -= origin.y;
    return TRUE;
}

int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints)
{
    POINT from {}, to {};
    if (hWndFrom) {
        const Window* w = user::FindWindowObject(hWndFrom);
        if (!w)
            return 0;
        from = user::ClientOriginOnScreen(*w);
    }
    if (hWndTo) {
        const Window* w = user::FindWindowObject(hWndTo);
        if (!w)
            return 0;
        to = user::ClientOriginOnScreen(*w);
    }
    const LONG dx = from.x - to.x;
    const LONG dy = from.y - to.y;
    for (UINT i = 0; lpPoints && i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}
