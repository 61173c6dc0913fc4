// Scroll-bar state: SetScrollInfo and the older range and position calls; clicks on a window's
// own bars become WM_HSCROLL and WM_VSCROLL.
#include <win32/ScrollBars.h>

#include <pravane/gdi/Rects.h>
#include <pravane/user/ModalLoop.h>
#include <win32/Input.h>
#include <win32/Window.h>

#include "windows/ScrollBarLayout.h"
#include "windows/MessageSources.h"
#include "windows/ScrollBars.h"
#include "windows/WindowObject.h"

#include <algorithm>

namespace {

using user::ScrollBarState;
using user::Window;

ScrollBarState* StateOf(HWND hwnd, int bar)
{
    Window* w = user::FindWindowObject(hwnd);
    if (!w)
        return nullptr;
    switch (bar) {
    case SB_HORZ:
        return &w->hScroll;
    case SB_VERT:
        return &w->vScroll;
    case SB_CTL:
        return &w->ctlScroll;
    }
    return nullptr;
}

// The highest position: the last page starts there.
int MaxPos(const ScrollBarState& s)
{
    const int64_t top = static_cast<int64_t>(s.max) - std::max<int64_t>(static_cast<int64_t>(s.page) - 1, 0);
    return static_cast<int>(std::max<int64_t>(top, s.min));
}

void SetBarShown(HWND hwnd, int bar, bool show)
{
    Window* w = user::FindWindowObject(hwnd);
    if (!w)
        return;
    DWORD bits = 0;
    if (bar == SB_HORZ || bar == SB_BOTH)
        bits |= WS_HSCROLL;
    if (bar == SB_VERT || bar == SB_BOTH)
        bits |= WS_VSCROLL;
    const DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    if (style == w->style)
        return;
    w->style = style;
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
        SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The drag of a scroll-bar thumb: a modal loop that ends when the button goes up (or, in a
// headless run with nothing queued, when the loop goes idle without a script).
class ThumbDrag : public user::ModalLoop {
public:
    explicit ThumbDrag(HWND hwnd)
        : ModalLoop(user::ModalKind::Other, hwnd)
    {
    }
    void OnUnscriptedIdle() override { End(0); }
};

// The position for a thumb whose leading edge is at `thumbStart` (window coordinates).
int PosFromThumb(const ScrollBarState& s, const user::ScrollBarLayout& layout, LONG thumbStart)
{
    const bool vertical = layout.vertical;
    const LONG trackStart = vertical ? layout.lowArrow.bottom : layout.lowArrow.right;
    const LONG trackEnd = vertical ? layout.highArrow.top : layout.highArrow.left;
    const LONG thumbLength = vertical ? gdi::Height(layout.thumb) : gdi::Width(layout.thumb);
    const LONG free = trackEnd - trackStart - thumbLength;
    const int64_t span = static_cast<int64_t>(MaxPos(s)) - s.min;
    if (free <= 0 || span <= 0)
        return s.min;
    const int64_t offset = std::clamp<int64_t>(thumbStart - trackStart, 0, free);
    return static_cast<int>(s.min + (offset * span + free / 2) / free);
}

void TrackThumb(HWND hwnd, bool vertical, const user::ScrollBarLayout& layout, POINT grabbed)
{
    const UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
    const LONG grabOffset = vertical ? grabbed.y - layout.thumb.top : grabbed.x - layout.thumb.left;
    ThumbDrag drag(hwnd);
    SetCapture(hwnd);
    while (!drag.Ended() && GetCapture() == hwnd) {
        MSG m;
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (!user::RunIdleHook())
                break;
            continue;
        }
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        Window* w = user::FindWindowObject(hwnd);
        if (!w)
            return;
        ScrollBarState& s = vertical ? w->vScroll : w->hScroll;
        if (m.hwnd == hwnd && (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP)) {
            const RECT frame = user::WindowRectOnScreen(*w);
            const LONG along = vertical ? m.pt.y - frame.top : m.pt.x - frame.left;
            s.trackPos = PosFromThumb(s, layout, along - grabOffset);
            const int pos = s.trackPos;
            if (m.message == WM_MOUSEMOVE) {
                SendMessageA(hwnd, msg, MAKEWPARAM(SB_THUMBTRACK, pos), 0);
                continue;
            }
            SendMessageA(hwnd, msg, MAKEWPARAM(SB_THUMBPOSITION, pos), 0);
            break;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (IsWindow(hwnd))
        SendMessageA(hwnd, msg, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

void RedrawFrame(HWND hwnd)
{
    if (Window* w = user::FindWindowObject(hwnd); w && user::IsReallyVisible(*w))
        w->frameNeeded = true;
}

} // namespace

namespace user {

void ClickScrollBar(HWND hwnd, bool vertical, POINT screenPt)
{
    Window* w = FindWindowObject(hwnd);
    ScrollBarLayout layout;
    if (!w || !LayoutScrollBar(*w, vertical, layout))
        return;
    const POINT pt { screenPt.x - WindowRectOnScreen(*w).left, screenPt.y - WindowRectOnScreen(*w).top };
    const int part = ScrollBarPartAt(layout, pt);
    if (part < 0)
        return;
    if (part == SB_THUMBTRACK) {
        TrackThumb(hwnd, vertical, layout, pt);
        return;
    }
    const UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
    SendMessageA(hwnd, msg, MAKEWPARAM(part, 0), 0);
    SendMessageA(hwnd, msg, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

} // namespace user

int WINAPI SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw)
{
    ScrollBarState* s = StateOf(hwnd, nBar);
    if (!s || !lpsi || lpsi->cbSize < sizeof(SCROLLINFO) - sizeof(int))
        return 0;
    if (lpsi->fMask & SIF_RANGE) {
        s->min = lpsi->nMin;
        s->max = std::max(lpsi->nMax, lpsi->nMin);
    }
    if (lpsi->fMask & SIF_PAGE)
        s->page = lpsi->nPage;
    const int64_t range = static_cast<int64_t>(s->max) - s->min + 1;
    s->page = static_cast<UINT>(std::min<int64_t>(s->page, range));
    if (lpsi->fMask & SIF_POS)
        s->pos = lpsi->nPos;
    s->pos = std::clamp(s->pos, s->min, MaxPos(*s));
    s->trackPos = s->pos;
    if (nBar != SB_CTL && (lpsi->fMask & (SIF_RANGE | SIF_PAGE))) {
        // A bar that cannot scroll goes away, or stays disabled when the caller asks.
        const bool needed = s->max > s->min && range > static_cast<int64_t>(s->page);
        s->disabled = !needed;
        SetBarShown(hwnd, nBar, needed || (lpsi->fMask & SIF_DISABLENOSCROLL));
        s = StateOf(hwnd, nBar);
        if (!s)
            return 0;
    }
    if (redraw)
        RedrawFrame(hwnd);
    return s->pos;
}

BOOL WINAPI GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi)
{
    const ScrollBarState* s = StateOf(hwnd, nBar);
    if (!s || !lpsi || !(lpsi->fMask & SIF_ALL))
        return FALSE;
    if (lpsi->fMask & SIF_RANGE) {
        lpsi->nMin = s->min;
        lpsi->nMax = s->max;
    }
    if (lpsi->fMask & SIF_PAGE)
        lpsi->nPage = s->page;
    if (lpsi->fMask & SIF_POS)
        lpsi->nPos = s->pos;
    if ((lpsi->fMask & SIF_TRACKPOS) && lpsi->cbSize >= sizeof(SCROLLINFO))
        lpsi->nTrackPos = s->trackPos;
    return TRUE;
}

int WINAPI SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw)
{
    const ScrollBarState* s = StateOf(hWnd, nBar);
    if (!s)
        return 0;
    const int previous = s->pos;
    SCROLLINFO si { sizeof si, SIF_POS, 0, 0, 0, nPos, 0 };
    SetScrollInfo(hWnd, nBar, &si, bRedraw);
    return previous;
}

int WINAPI GetScrollPos(HWND hWnd, int nBar)
{
    const ScrollBarState* s = StateOf(hWnd, nBar);
    return s ? s->pos : 0;
}

BOOL WINAPI SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    if (!StateOf(hWnd, nBar) || nMaxPos < nMinPos)
        return FALSE;
    SCROLLINFO si { sizeof si, SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0 };
    SetScrollInfo(hWnd, nBar, &si, bRedraw);
    return TRUE;
}

BOOL WINAPI GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos)
{
    const ScrollBarState* s = StateOf(hWnd, nBar);
    if (!s || !lpMinPos || !lpMaxPos)
        return FALSE;
    *lpMinPos = s->min;
    *lpMaxPos = s->max;
    return TRUE;
}

BOOL WINAPI ShowScrollBar(HWND hWnd, int wBar, BOOL bShow)
{
    if (!IsWindow(hWnd) || wBar == SB_CTL)
        return FALSE;
    SetBarShown(hWnd, wBar, bShow != FALSE);
    return TRUE;
}

BOOL WINAPI EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows)
{
    for (int bar : { SB_HORZ, SB_VERT, SB_CTL }) {
        if (static_cast<int>(wSBflags) != bar && !(wSBflags == SB_BOTH && bar != SB_CTL))
            continue;
        ScrollBarState* s = StateOf(hWnd, bar);
        if (!s)
            return FALSE;
        s->disabled = wArrows == ESB_DISABLE_BOTH;
    }
    RedrawFrame(hWnd);
    return TRUE;
}
