// Hit-testing the classic frame.
#include "NonClient.h"

#include "FrameMetrics.h"

#include <win32/Input.h>
#include <win32/SystemMetrics.h>

namespace user {

namespace {

// Decides which part of a window lies under a screen point. HitTestFrame rules parts out in a
// fixed order: outside, client area, scroll bars, sizing border, caption, menu bar, and what is
// left counts as plain border. Later tests rely on the earlier ones having returned; the menu
// test, for instance, checks just the vertical range. PtIn excludes the right and bottom edges, so
// adjoining rectangles do not both claim a point.
bool PtIn(const RECT& rc, POINT pt) { return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom; }

} // namespace

LRESULT HitTestFrame(const Window& w, POINT pt)
{
    const RECT rcWindow = WindowRectOnScreen(w);
    if (!PtIn(rcWindow, pt))
        return HTNOWHERE;
    const RECT rcClient = ClientRectOnScreen(w);
    if (PtIn(rcClient, pt))
        return HTCLIENT;
    if ((w.style & WS_VSCROLL) && pt.x >= rcClient.right && pt.x < rcClient.right + GetSystemMetrics(SM_CXVSCROLL)
        && pt.y >= rcClient.top && pt.y < rcClient.bottom)
        return HTVSCROLL;
    if ((w.style & WS_HSCROLL) && pt.y >= rcClient.bottom && pt.y < rcClient.bottom + GetSystemMetrics(SM_CYHSCROLL)
        && pt.x >= rcClient.left && pt.x < rcClient.right)
        return HTHSCROLL;
    const RECT insets = FrameInsets(w.style, w.exStyle, w.menu != nullptr);
    // insets.top also counts the caption and menu bar, so the bare frame width is taken from
    // insets.left; inner.top is thus the first row of the caption.
    const RECT inner { rcWindow.left + insets.left, rcWindow.top + insets.left, rcWindow.right - insets.right,
        rcWindow.bottom - insets.bottom };
    if (w.style & WS_THICKFRAME) {
        const bool left = pt.x < inner.left, right = pt.x >= inner.right;
        const bool top = pt.y < inner.top && pt.y < rcWindow.top + insets.left;
        const bool bottom = pt.y >= inner.bottom;
        // Corners are where two border strips overlap: with a frame 4 wide, a point 2 from the
        // left and 3 from the top gives HTTOPLEFT.
        if (top)
            return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (bottom)
            return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
    }
    if (HasCaption(w.style) && pt.y >= inner.top && pt.y < inner.top + GetSystemMetrics(SM_CYCAPTION)) {
        const int buttonSize = GetSystemMetrics(SM_CXSIZE);
        if ((w.style & WS_SYSMENU) && pt.x >= inner.right - buttonSize)
            return HTCLOSE;
        if ((w.style & WS_SYSMENU) && pt.x < inner.left + buttonSize)
            return HTSYSMENU;
        return HTCAPTION;
    }
    if (w.menu && pt.y >= inner.top && pt.y < rcClient.top)
        return HTMENU;
    return HTBORDER;
}

} // namespace user
