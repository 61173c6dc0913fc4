// The scroll-bar control: arrows, track and thumb drawn in its client area, clicks, drags and
// keys reported to the parent as WM_HSCROLL or WM_VSCROLL, and the SBM_* messages.
#include "controls/ControlClasses.h"
#include <platform/ControlKit.h>

#include <win32/Input.h>
#include <win32/Keyboard.h>
#include <win32/ScrollBars.h>
#include <win32/SystemMetrics.h>

#include <algorithm>

namespace user {

namespace {

struct ScrollBarControlState {
    int pressedPart = -1; // the part held down with the mouse
    int dragOffset = 0; // from the thumb's start to the mouse, along the bar
};

ControlStates<ScrollBarControlState> g_bars;

bool IsVertical(HWND hwnd)
{
    return (GetWindowLongA(hwnd, GWL_STYLE) & SBS_VERT) != 0;
}

struct Layout {
    RECT low, high, track, thumb;
    int trackLength = 0; // room the thumb moves in
};

SCROLLINFO Info(HWND hwnd)
{
    SCROLLINFO si {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(hwnd, SB_CTL, &si);
    return si;
}

Layout LayoutOf(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    const bool vertical = IsVertical(hwnd);
    const int length = vertical ? rc.bottom : rc.right;
    const int thickness = vertical ? rc.right : rc.bottom;
    const int arrow = std::min(thickness, length / 2);
    Layout l {};
    auto span = [&](int from, int to) {
        return vertical ? RECT { 0, from, rc.right, to } : RECT { from, 0, to, rc.bottom };
    };
    l.low = span(0, arrow);
    l.high = span(length - arrow, length);
    l.track = span(arrow, length - arrow);
    const int room = length - 2 * arrow;
    const SCROLLINFO si = Info(hwnd);
    const int64_t range = static_cast<int64_t>(si.nMax) - si.nMin + 1;
    if (room <= 0 || range <= 0 || si.nMax <= si.nMin)
        return l;
    int thumb = si.nPage ? static_cast<int>(static_cast<int64_t>(room) * si.nPage / range) : thickness;
    thumb = std::clamp(thumb, std::min(8, room), room);
    l.trackLength = room - thumb;
    const int64_t positions
        = std::max<int64_t>(1, range - std::max<int64_t>(static_cast<int64_t>(si.nPage), 1));
    const int offset
        = static_cast<int>(static_cast<int64_t>(l.trackLength) * (si.nPos - si.nMin) / positions);
    l.thumb = span(arrow + offset, arrow + offset + thumb);
    return l;
}

int PartAt(const Layout& l, POINT pt, bool vertical)
{
    if (Contains(l.low, pt))
        return SB_LINEUP;
    if (Contains(l.high, pt))
        return SB_LINEDOWN;
    if (Contains(l.thumb, pt))
        return SB_THUMBTRACK;
    if (!Contains(l.track, pt))
        return -1;
    const int at = vertical ? pt.y : pt.x;
    return at < (vertical ? l.thumb.top : l.thumb.left) ? SB_PAGEUP : SB_PAGEDOWN;
}

void Report(HWND hwnd, int code, int pos = 0)
{
    const UINT msg = IsVertical(hwnd) ? WM_VSCROLL : WM_HSCROLL;
    SendMessageA(
        GetParent(hwnd), msg, MAKEWPARAM(code, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(hwnd));
}

int PositionForThumb(HWND hwnd, int thumbStart)
{
    const Layout l = LayoutOf(hwnd);
    const SCROLLINFO si = Info(hwnd);
    if (l.trackLength <= 0)
        return si.nMin;
    const int64_t range = static_cast<int64_t>(si.nMax) - si.nMin + 1;
    const int64_t positions
        = std::max<int64_t>(1, range - std::max<int64_t>(static_cast<int64_t>(si.nPage), 1));
    const int trackStart = IsVertical(hwnd) ? l.track.top : l.track.left;
    const int offset = std::clamp(thumbStart - trackStart, 0, l.trackLength);
    return si.nMin + static_cast<int>(positions * offset / l.trackLength);
}

void OnPaint(HWND hwnd)
{
    ControlPaint paint(hwnd, nullptr);
    HDC hdc = paint.Dc();
    if (!hdc)
        return;
    const bool vertical = IsVertical(hwnd);
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    const Layout l = LayoutOf(hwnd);
    HBRUSH track = ControlColor(hwnd, hdc, WM_CTLCOLORSCROLLBAR);
    FillRect(hdc, &l.track, track);
    const ScrollBarControlState* s = g_bars.Find(hwnd);
    DrawButtonFace(hdc, l.low, s && s->pressedPart == SB_LINEUP);
    DrawButtonFace(hdc, l.high, s && s->pressedPart == SB_LINEDOWN);
    DrawArrow(hdc, l.low, vertical ? ArrowDirection::Up : ArrowDirection::Left, enabled);
    DrawArrow(hdc, l.high, vertical ? ArrowDirection::Down : ArrowDirection::Right, enabled);
    if (enabled && l.thumb.right > l.thumb.left && l.thumb.bottom > l.thumb.top)
        DrawButtonFace(hdc, l.thumb, false);
}

LRESULT OnMessage(HWND hwnd, ScrollBarControlState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case SBM_SETPOS: {
        const int old = GetScrollPos(hwnd, SB_CTL);
        SetScrollPos(hwnd, SB_CTL, static_cast<int>(wParam), FALSE);
        if (lParam)
            InvalidateRect(hwnd, nullptr, FALSE);
        return old;
    }
    case SBM_GETPOS:
        return GetScrollPos(hwnd, SB_CTL);
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        const int old = GetScrollPos(hwnd, SB_CTL);
        SetScrollRange(hwnd, SB_CTL, static_cast<int>(wParam), static_cast<int>(lParam), FALSE);
        if (msg == SBM_SETRANGEREDRAW)
            InvalidateRect(hwnd, nullptr, FALSE);
        return old;
    }
    case SBM_GETRANGE:
        if (wParam && lParam)
            GetScrollRange(hwnd, SB_CTL, reinterpret_cast<LPINT>(wParam), reinterpret_cast<LPINT>(lParam));
        return 0;
    case SBM_SETSCROLLINFO: {
        if (!lParam)
            return 0;
        const int pos = SetScrollInfo(hwnd, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lParam), FALSE);
        if (wParam)
            InvalidateRect(hwnd, nullptr, FALSE);
        return pos;
    }
    case SBM_GETSCROLLINFO:
        return lParam ? GetScrollInfo(hwnd, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lParam)) : FALSE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const POINT pt = PointOf(lParam);
        const Layout l = LayoutOf(hwnd);
        const int part = PartAt(l, pt, IsVertical(hwnd));
        if (part < 0)
            return 0;
        if (GetWindowLongA(hwnd, GWL_STYLE) & WS_TABSTOP)
            SetFocus(hwnd);
        ScrollBarControlState* again = g_bars.Find(hwnd);
        if (!again)
            return 0;
        again->pressedPart = part;
        again->dragOffset = IsVertical(hwnd) ? pt.y - l.thumb.top : pt.x - l.thumb.left;
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
        if (part != SB_THUMBTRACK)
            Report(hwnd, part);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd && s.pressedPart == SB_THUMBTRACK) {
            const POINT pt = PointOf(lParam);
            Report(
                hwnd, SB_THUMBTRACK, PositionForThumb(hwnd, (IsVertical(hwnd) ? pt.y : pt.x) - s.dragOffset));
        }
        return 0;
    case WM_LBUTTONUP: {
        if (GetCapture() != hwnd)
            return 0;
        const int part = s.pressedPart;
        s.pressedPart = -1;
        ReleaseCapture();
        InvalidateRect(hwnd, nullptr, FALSE);
        if (part == SB_THUMBTRACK) {
            const POINT pt = PointOf(lParam);
            Report(hwnd, SB_THUMBPOSITION,
                PositionForThumb(hwnd, (IsVertical(hwnd) ? pt.y : pt.x) - s.dragOffset));
        }
        Report(hwnd, SB_ENDSCROLL);
        return 0;
    }
    case WM_CAPTURECHANGED:
        s.pressedPart = -1;
        return 0;
    case WM_KEYDOWN: {
        int code = -1;
        switch (wParam) {
        case VK_UP:
        case VK_LEFT:
            code = SB_LINEUP;
            break;
        case VK_DOWN:
        case VK_RIGHT:
            code = SB_LINEDOWN;
            break;
        case VK_PRIOR:
            code = SB_PAGEUP;
            break;
        case VK_NEXT:
            code = SB_PAGEDOWN;
            break;
        case VK_HOME:
            code = SB_TOP;
            break;
        case VK_END:
            code = SB_BOTTOM;
            break;
        }
        if (code >= 0) {
            Report(hwnd, code);
            Report(hwnd, SB_ENDSCROLL);
        }
        return 0;
    }
    case WM_SETFOCUS:
        NoteFocusInDialog(hwnd);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        OnPaint(hwnd);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

LRESULT CALLBACK ScrollBarControlWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
try {
    return g_bars.Dispatch(hwnd, msg, wParam, lParam, OnMessage);
} catch (const std::bad_alloc&) {
    return 0;
}

} // namespace user
