// The scroll-bar control: arrows, track and thumb drawn in its client area, clicks, drags and
// keys reported to the parent as WM_HSCROLL or WM_VSCROLL, and the SBM_* messages.
#include "controls/ControlClasses.h"

#include <platform/ControlWindow.h>

#include <win32/Input.h>
#include <win32/Keyboard.h>
#include <win32/ScrollBars.h>
#include <win32/SystemMetrics.h>

#include <algorithm>

namespace user {

namespace {

// Where the arrows, the track and the thumb lie: painting and hit testing both read it.
struct BarLayout {
    RECT low, high, track, thumb;
    int trackLength = 0; // room the thumb moves in
};

BarLayout LayoutBar(const RECT& rc, bool vertical, const SCROLLINFO& si)
{
    const int length = vertical ? rc.bottom : rc.right;
    const int thickness = vertical ? rc.right : rc.bottom;
    const int arrow = std::min(thickness, length / 2);
    BarLayout l {};
    auto span = [&](int from, int to) {
        return vertical ? RECT { 0, from, rc.right, to } : RECT { from, 0, to, rc.bottom };
    };
    l.low = span(0, arrow);
    l.high = span(length - arrow, length);
    l.track = span(arrow, length - arrow);
    const int room = length - 2 * arrow;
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

int PartAt(const BarLayout& l, POINT pt, bool vertical)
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

class ScrollBarControl : public ControlWindow<ScrollBarControl> {
public:
    using ControlWindow::ControlWindow;

    void OnDraw(HDC hdc, const RECT& client);

private:
    UINT OnGetDlgCode() const { return DLGC_WANTARROWS; }
    int OnSetPos(int pos, BOOL bRedraw);
    int OnGetPos() const { return GetScrollPos(m_hwnd, SB_CTL); }
    int OnSetRange(int min, int max) { return SetRange(min, max, FALSE); }
    int OnSetRangeRedraw(int min, int max) { return SetRange(min, max, TRUE); }
    void OnGetRange(LPINT min, LPINT max) const;
    int OnSetScrollInfo(BOOL bRedraw, LPCSCROLLINFO info);
    BOOL OnGetScrollInfo(WPARAM, LPSCROLLINFO info) const;
    void OnLButtonDown(UINT, POINT pt);
    void OnLButtonDblClk(UINT nFlags, POINT pt) { OnLButtonDown(nFlags, pt); }
    void OnMouseMove(UINT, POINT pt);
    void OnLButtonUp(UINT, POINT pt);
    void OnCaptureChanged(HWND) { m_pressedPart = -1; }
    void OnKeyDown(UINT vk, UINT, UINT);
    void OnSetFocus(HWND) { NoteFocusInDialog(m_hwnd); }

public:
    // clang-format off
    using Messages = MessageMap<
        On<WM_GETDLGCODE,      &ScrollBarControl::OnGetDlgCode>,
        On<SBM_SETPOS,         &ScrollBarControl::OnSetPos>,
        On<SBM_GETPOS,         &ScrollBarControl::OnGetPos>,
        On<SBM_SETRANGE,       &ScrollBarControl::OnSetRange>,
        On<SBM_SETRANGEREDRAW, &ScrollBarControl::OnSetRangeRedraw>,
        On<SBM_GETRANGE,       &ScrollBarControl::OnGetRange>,
        On<SBM_SETSCROLLINFO,  &ScrollBarControl::OnSetScrollInfo>,
        On<SBM_GETSCROLLINFO,  &ScrollBarControl::OnGetScrollInfo>,
        On<WM_LBUTTONDOWN,     &ScrollBarControl::OnLButtonDown>,
        On<WM_LBUTTONDBLCLK,   &ScrollBarControl::OnLButtonDblClk>,
        On<WM_MOUSEMOVE,       &ScrollBarControl::OnMouseMove>,
        On<WM_LBUTTONUP,       &ScrollBarControl::OnLButtonUp>,
        On<WM_CAPTURECHANGED,  &ScrollBarControl::OnCaptureChanged>,
        On<WM_KEYDOWN,         &ScrollBarControl::OnKeyDown>,
        On<WM_SETFOCUS,        &ScrollBarControl::OnSetFocus>,
        On<WM_ENABLE,          &ScrollBarControl::OnEnable>,
        On<WM_ERASEBKGND,      &ScrollBarControl::OnEraseBkgnd>,
        On<WM_PAINT,           &ScrollBarControl::OnPaint>>;
    // clang-format on

private:
    bool IsVertical() const { return (GetStyle() & SBS_VERT) != 0; }
    SCROLLINFO Info() const;
    BarLayout Layout() const { return LayoutBar(ClientRect(), IsVertical(), Info()); }
    int SetRange(int min, int max, BOOL bRedraw);
    // Reports a scroll to the parent as WM_VSCROLL or WM_HSCROLL.
    void Report(int code, int pos = 0);
    int PositionForThumb(int thumbStart) const;

    int m_pressedPart = -1; // the part held down with the mouse
    int m_dragOffset = 0; // from the thumb's start to the mouse, along the bar
};

SCROLLINFO ScrollBarControl::Info() const
{
    SCROLLINFO si {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(m_hwnd, SB_CTL, &si);
    return si;
}

void ScrollBarControl::Report(int code, int pos)
{
    const UINT msg = IsVertical() ? WM_VSCROLL : WM_HSCROLL;
    SendMessageA(
        GetParent(m_hwnd), msg, MAKEWPARAM(code, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(m_hwnd));
}

int ScrollBarControl::PositionForThumb(int thumbStart) const
{
    const BarLayout l = Layout();
    const SCROLLINFO si = Info();
    if (l.trackLength <= 0)
        return si.nMin;
    const int64_t range = static_cast<int64_t>(si.nMax) - si.nMin + 1;
    const int64_t positions
        = std::max<int64_t>(1, range - std::max<int64_t>(static_cast<int64_t>(si.nPage), 1));
    const int trackStart = IsVertical() ? l.track.top : l.track.left;
    const int offset = std::clamp(thumbStart - trackStart, 0, l.trackLength);
    return si.nMin + static_cast<int>(positions * offset / l.trackLength);
}

void ScrollBarControl::OnDraw(HDC hdc, const RECT& client)
{
    const bool vertical = IsVertical();
    const bool enabled = IsEnabled();
    const BarLayout l = LayoutBar(client, vertical, Info());
    HBRUSH track = ControlColor(hdc, WM_CTLCOLORSCROLLBAR);
    if (IsDestroyed())
        return;
    FillRect(hdc, &l.track, track);
    DrawButtonFace(hdc, l.low, m_pressedPart == SB_LINEUP);
    DrawButtonFace(hdc, l.high, m_pressedPart == SB_LINEDOWN);
    DrawArrow(hdc, l.low, vertical ? ArrowDirection::Up : ArrowDirection::Left, enabled);
    DrawArrow(hdc, l.high, vertical ? ArrowDirection::Down : ArrowDirection::Right, enabled);
    if (enabled && l.thumb.right > l.thumb.left && l.thumb.bottom > l.thumb.top)
        DrawButtonFace(hdc, l.thumb, false);
}

int ScrollBarControl::OnSetPos(int pos, BOOL bRedraw)
{
    const int old = GetScrollPos(m_hwnd, SB_CTL);
    SetScrollPos(m_hwnd, SB_CTL, pos, FALSE);
    if (bRedraw)
        Invalidate(FALSE);
    return old;
}

int ScrollBarControl::SetRange(int min, int max, BOOL bRedraw)
{
    const int old = GetScrollPos(m_hwnd, SB_CTL);
    SetScrollRange(m_hwnd, SB_CTL, min, max, FALSE);
    if (bRedraw)
        Invalidate(FALSE);
    return old;
}

void ScrollBarControl::OnGetRange(LPINT min, LPINT max) const
{
    if (min && max)
        GetScrollRange(m_hwnd, SB_CTL, min, max);
}

int ScrollBarControl::OnSetScrollInfo(BOOL bRedraw, LPCSCROLLINFO info)
{
    if (!info)
        return 0;
    const int pos = SetScrollInfo(m_hwnd, SB_CTL, info, FALSE);
    if (bRedraw)
        Invalidate(FALSE);
    return pos;
}

BOOL ScrollBarControl::OnGetScrollInfo(WPARAM, LPSCROLLINFO info) const
{
    return info ? GetScrollInfo(m_hwnd, SB_CTL, info) : FALSE;
}

void ScrollBarControl::OnLButtonDown(UINT, POINT pt)
{
    const BarLayout l = Layout();
    const int part = PartAt(l, pt, IsVertical());
    if (part < 0)
        return;
    if (GetStyle() & WS_TABSTOP)
        SetFocus(m_hwnd);
    if (IsDestroyed())
        return;
    m_pressedPart = part;
    m_dragOffset = IsVertical() ? pt.y - l.thumb.top : pt.x - l.thumb.left;
    SetCapture(m_hwnd);
    Invalidate(FALSE);
    if (part != SB_THUMBTRACK)
        Report(part);
}

void ScrollBarControl::OnMouseMove(UINT, POINT pt)
{
    if (GetCapture() == m_hwnd && m_pressedPart == SB_THUMBTRACK)
        Report(SB_THUMBTRACK, PositionForThumb((IsVertical() ? pt.y : pt.x) - m_dragOffset));
}

void ScrollBarControl::OnLButtonUp(UINT, POINT pt)
{
    if (GetCapture() != m_hwnd)
        return;
    const int part = m_pressedPart;
    m_pressedPart = -1;
    ReleaseCapture();
    Invalidate(FALSE);
    if (part == SB_THUMBTRACK) {
        Report(SB_THUMBPOSITION, PositionForThumb((IsVertical() ? pt.y : pt.x) - m_dragOffset));
        if (IsDestroyed())
            return;
    }
    Report(SB_ENDSCROLL);
}

void ScrollBarControl::OnKeyDown(UINT vk, UINT, UINT)
{
    int code = -1;
    switch (vk) {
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
    default:
        return;
    }
    Report(code);
    if (!IsDestroyed())
        Report(SB_ENDSCROLL);
}

} // namespace

LRESULT CALLBACK ScrollBarControlWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ScrollBarControl::WindowProc(hwnd, msg, wParam, lParam);
}

} // namespace user
