// The progress bar: a range, a position and a step, drawn as classic blocks in a sunken well.
#include "CommonControls.h"

#include <platform/ControlKit.h>

#include <win32/CommCtrl.h>
#include <win32/SystemMetrics.h>

#include <algorithm>

namespace comctl {

using namespace user;

namespace {

struct ProgressState {
    int low = 0;
    int high = 100;
    int pos = 0;
    int step = 10;
};

ControlStates<ProgressState> g_progress;

int SetPos(HWND hwnd, ProgressState& s, long long pos)
{
    const int old = s.pos;
    s.pos = static_cast<int>(std::clamp<long long>(pos, s.low, std::max(s.low, s.high)));
    if (s.pos != old)
        InvalidateRect(hwnd, nullptr, FALSE);
    return old;
}

void OnPaint(HWND hwnd, const ProgressState& s)
{
    ControlPaint paint(hwnd, nullptr);
    HDC hdc = paint.Dc();
    if (!hdc)
        return;
    RECT rc = paint.Client();
    DrawEdge(hdc, &rc, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    FillSysColor(hdc, rc, COLOR_BTNFACE);
    rc = Inflate(rc, -1, -1);
    const int range = std::max(1, s.high - s.low);
    const bool vertical = (GetWindowLongA(hwnd, GWL_STYLE) & PBS_VERTICAL) != 0;
    const int length = vertical ? rc.bottom - rc.top : rc.right - rc.left;
    const int filled = static_cast<int>(static_cast<long long>(length) * (s.pos - s.low) / range);
    if (GetWindowLongA(hwnd, GWL_STYLE) & PBS_SMOOTH) {
        const RECT bar = vertical ? RECT { rc.left, rc.bottom - filled, rc.right, rc.bottom }
                                  : RECT { rc.left, rc.top, rc.left + filled, rc.bottom };
        FillSysColor(hdc, bar, COLOR_HIGHLIGHT);
        return;
    }
    // Blocks two thirds as long as the bar is thick, with a two-pixel gap.
    const int thickness = vertical ? rc.right - rc.left : rc.bottom - rc.top;
    const int block = std::max(2, thickness * 2 / 3);
    for (int at = 0; at < filled; at += block + 2) {
        const int end = std::min(at + block, length);
        const RECT piece = vertical ? RECT { rc.left, rc.bottom - end, rc.right, rc.bottom - at }
                                    : RECT { rc.left + at, rc.top, rc.left + end, rc.bottom };
        FillSysColor(hdc, piece, COLOR_HIGHLIGHT);
    }
}

LRESULT OnMessage(HWND hwnd, ProgressState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        const LRESULT old = MAKELONG(static_cast<WORD>(s.low), static_cast<WORD>(s.high));
        s.low = msg == PBM_SETRANGE ? static_cast<int>(LOWORD(lParam)) : static_cast<int>(wParam);
        s.high = msg == PBM_SETRANGE ? static_cast<int>(HIWORD(lParam)) : static_cast<int>(lParam);
        SetPos(hwnd, s, s.pos);
        InvalidateRect(hwnd, nullptr, FALSE);
        return old;
    }
    case PBM_GETRANGE:
        if (lParam)
            *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE { s.low, s.high };
        return wParam ? s.low : s.high;
    case PBM_SETPOS:
        return SetPos(hwnd, s, static_cast<int>(wParam));
    case PBM_DELTAPOS:
        return SetPos(hwnd, s, static_cast<long long>(s.pos) + static_cast<int>(wParam));
    case PBM_GETPOS:
        return s.pos;
    case PBM_SETSTEP: {
        const int old = s.step;
        s.step = static_cast<int>(wParam);
        return old;
    }
    case PBM_STEPIT: {
        // Past the end the bar starts over from the beginning.
        long long next = static_cast<long long>(s.pos) + s.step;
        if (next > s.high)
            next = s.low + (next - s.high);
        else if (next < s.low)
            next = s.high - (s.low - next);
        return SetPos(hwnd, s, next);
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        OnPaint(hwnd, s);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

LRESULT CALLBACK ProgressWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
try {
    return g_progress.Dispatch(hwnd, msg, wParam, lParam, OnMessage);
} catch (const std::bad_alloc&) {
    return 0;
}

} // namespace comctl
