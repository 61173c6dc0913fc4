// The trackbar: a thumb on a channel within a range, with tick marks, moved by keys, page
// clicks and drags, and reported to the parent by WM_HSCROLL or WM_VSCROLL.
#include "CommonControls.h"

#include <platform/ControlKit.h>

#include <win32/CommCtrl.h>
#include <win32/Input.h>
#include <win32/Keyboard.h>
#include <win32/SystemMetrics.h>

#include <algorithm>

namespace comctl {

using namespace user;

namespace {

constexpr int kThumbLength = 11; // along the channel
constexpr int kMargin = 8; // from the ends of the control to the channel

struct TrackbarState {
    int low = 0;
    int high = 100;
    int pos = 0;
    int line = 1;
    int page = 20;
    int ticFrequency = 1;
    bool dragging = false;
    bool focused = false;
};

ControlStates<TrackbarState> g_trackbars;

bool IsVertical(HWND hwnd)
{
    return (GetWindowLongA(hwnd, GWL_STYLE) & TBS_VERT) != 0;
}

// The channel's usable length and where a position lies along it.
int ChannelLength(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    const int length = IsVertical(hwnd) ? rc.bottom : rc.right;
    return std::max(1, length - 2 * kMargin - kThumbLength);
}

int ChannelOffset(HWND hwnd, const TrackbarState& s, int pos)
{
    const int range = std::max(1, s.high - s.low);
    return kMargin + static_cast<int>(static_cast<long long>(ChannelLength(hwnd)) * (pos - s.low) / range);
}

int PosAt(HWND hwnd, const TrackbarState& s, int along)
{
    const int range = s.high - s.low;
    const int offset = std::clamp(along - kMargin - kThumbLength / 2, 0, ChannelLength(hwnd));
    return s.low
        + static_cast<int>(
            (static_cast<long long>(range) * offset + ChannelLength(hwnd) / 2) / ChannelLength(hwnd));
}

RECT ThumbRect(HWND hwnd, const TrackbarState& s)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    const int at = ChannelOffset(hwnd, s, s.pos);
    if (IsVertical(hwnd))
        return { rc.right / 2 - 10, at, rc.right / 2 + 10, at + kThumbLength };
    return { at, rc.bottom / 2 - 10, at + kThumbLength, rc.bottom / 2 + 10 };
}

void Report(HWND hwnd, int code, int pos)
{
    const UINT msg = IsVertical(hwnd) ? WM_VSCROLL : WM_HSCROLL;
    SendMessageA(
        GetParent(hwnd), msg, MAKEWPARAM(code, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(hwnd));
}

// A move by the user: the position changes, then the parent hears the code and the end.
void MoveBy(HWND hwnd, TrackbarState& s, int code, int target)
{
    const int pos = std::clamp(target, s.low, s.high);
    if (pos != s.pos) {
        s.pos = pos;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    Report(hwnd, code, code == TB_THUMBTRACK || code == TB_THUMBPOSITION ? pos : 0);
    if (code != TB_THUMBTRACK)
        Report(hwnd, TB_ENDTRACK, 0);
}

void OnPaint(HWND hwnd, const TrackbarState& s)
{
    ControlPaint paint(hwnd, nullptr);
    HDC hdc = paint.Dc();
    if (!hdc)
        return;
    const RECT client = paint.Client();
    HBRUSH background = ControlColor(hwnd, hdc, WM_CTLCOLORSTATIC);
    FillRect(hdc, &client, background);
    const bool vertical = IsVertical(hwnd);
    const int start = kMargin + kThumbLength / 2;
    const int end = start + ChannelLength(hwnd);
    RECT channel = vertical ? RECT { client.right / 2 - 2, start, client.right / 2 + 2, end }
                            : RECT { start, client.bottom / 2 - 2, end, client.bottom / 2 + 2 };
    DrawEdge(hdc, &channel, EDGE_SUNKEN, BF_RECT);
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    if (!(style & TBS_NOTICKS) && s.ticFrequency > 0 && s.high > s.low) {
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
        const HGDIOBJ old = SelectObject(hdc, pen);
        for (long long pos = s.low; pos <= s.high; pos += s.ticFrequency) {
            const int at = ChannelOffset(hwnd, s, static_cast<int>(pos)) + kThumbLength / 2;
            if (vertical) {
                MoveToEx(hdc, client.right / 2 + 12, at, nullptr);
                LineTo(hdc, client.right / 2 + 15, at);
            } else {
                MoveToEx(hdc, at, client.bottom / 2 + 12, nullptr);
                LineTo(hdc, at, client.bottom / 2 + 15);
            }
        }
        SelectObject(hdc, old);
        DeleteObject(pen);
    }
    DrawButtonFace(hdc, ThumbRect(hwnd, s), false);
    if (s.focused) {
        RECT focus = Inflate(client, -1, -1);
        DrawFocusRect(hdc, &focus);
    }
}

LRESULT OnMessage(HWND hwnd, TrackbarState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case TBM_GETPOS:
        return s.pos;
    case TBM_GETRANGEMIN:
        return s.low;
    case TBM_GETRANGEMAX:
        return s.high;
    case TBM_SETPOS:
        s.pos = std::clamp(static_cast<int>(lParam), s.low, std::max(s.low, s.high));
        if (wParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_SETRANGE:
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
        if (msg == TBM_SETRANGE) {
            s.low = static_cast<short>(LOWORD(lParam));
            s.high = static_cast<short>(HIWORD(lParam));
        } else {
            (msg == TBM_SETRANGEMIN ? s.low : s.high) = static_cast<int>(lParam);
        }
        s.pos = std::clamp(s.pos, s.low, std::max(s.low, s.high));
        if (wParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_SETTICFREQ:
        s.ticFrequency = static_cast<int>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_SETPAGESIZE: {
        const int old = s.page;
        s.page = static_cast<int>(lParam);
        return old;
    }
    case TBM_GETPAGESIZE:
        return s.page;
    case TBM_SETLINESIZE: {
        const int old = s.line;
        s.line = static_cast<int>(lParam);
        return old;
    }
    case TBM_GETLINESIZE:
        return s.line;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_LEFT:
        case VK_UP:
            MoveBy(hwnd, s, TB_LINEUP, s.pos - s.line);
            break;
        case VK_RIGHT:
        case VK_DOWN:
            MoveBy(hwnd, s, TB_LINEDOWN, s.pos + s.line);
            break;
        case VK_PRIOR:
            MoveBy(hwnd, s, TB_PAGEUP, s.pos - s.page);
            break;
        case VK_NEXT:
            MoveBy(hwnd, s, TB_PAGEDOWN, s.pos + s.page);
            break;
        case VK_HOME:
            MoveBy(hwnd, s, TB_TOP, s.low);
            break;
        case VK_END:
            MoveBy(hwnd, s, TB_BOTTOM, s.high);
            break;
        }
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(hwnd);
        TrackbarState* again = g_trackbars.Find(hwnd);
        if (!again)
            return 0;
        const POINT pt = PointOf(lParam);
        if (Contains(ThumbRect(hwnd, *again), pt)) {
            again->dragging = true;
            SetCapture(hwnd);
            return 0;
        }
        const int along = IsVertical(hwnd) ? pt.y : pt.x;
        const RECT thumb = ThumbRect(hwnd, *again);
        if (along < (IsVertical(hwnd) ? thumb.top : thumb.left))
            MoveBy(hwnd, *again, TB_PAGEUP, again->pos - again->page);
        else
            MoveBy(hwnd, *again, TB_PAGEDOWN, again->pos + again->page);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s.dragging) {
            const POINT pt = PointOf(lParam);
            MoveBy(hwnd, s, TB_THUMBTRACK, PosAt(hwnd, s, IsVertical(hwnd) ? pt.y : pt.x));
        }
        return 0;
    case WM_LBUTTONUP:
        if (s.dragging) {
            s.dragging = false;
            ReleaseCapture();
            if (TrackbarState* again = g_trackbars.Find(hwnd))
                MoveBy(hwnd, *again, TB_THUMBPOSITION, again->pos);
        }
        return 0;
    case WM_CAPTURECHANGED:
        s.dragging = false;
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s.focused = msg == WM_SETFOCUS;
        InvalidateRect(hwnd, nullptr, TRUE);
        if (s.focused)
            NoteFocusInDialog(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        OnPaint(hwnd, s);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

LRESULT CALLBACK TrackbarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
try {
    return g_trackbars.Dispatch(hwnd, msg, wParam, lParam, OnMessage);
} catch (const std::bad_alloc&) {
    return 0;
}

} // namespace comctl
