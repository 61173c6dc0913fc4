// The trackbar: a thumb on a channel within a range, with tick marks, moved by keys, page
// clicks and drags, and reported to the parent by WM_HSCROLL or WM_VSCROLL.
#include "CommonControls.h"

#include <platform/ControlWindow.h>

#include <pravane/gdi/Guards.h>
#include <win32/CommCtrl.h>
#include <win32/Input.h>
#include <win32/Keyboard.h>
#include <win32/SystemMetrics.h>

#include <algorithm>
#include <utility>

namespace comctl {

using namespace user;

namespace {

// Half of it, 5 after integer division, is the distance from the thumb's leading edge to its
// centre. The channel, the ticks and PosAt all use that.
constexpr int kThumbLength = 11; // along the channel
constexpr int kChannelEndMargin = 8; // from the ends of the control to the channel

// Where the channel and the thumb lie: painting and the mouse both read it.
struct TrackbarLayout {
    // Runs from the thumb's centre at the lowest position to its centre at the highest, so the
    // thumb overhangs it at both ends.
    RECT channel;
    RECT thumb;
};

// Input from the user goes through MoveBy, which changes the position and tells the parent.
// Changes by message go through OnSetPos and SetRange, which tell the parent nothing. Both ways
// clamp, and painting and hit testing compute the layout from m_pos each time, so no rectangle is
// stored that could go stale.
class Trackbar : public ControlWindow<Trackbar> {
public:
    using ControlWindow::ControlWindow;

    void OnDraw(HDC hdc, const RECT& client);

private:
    // Without this a dialog would take the arrow keys to move the focus between its controls.
    UINT OnGetDlgCode() const { return DLGC_WANTARROWS; }
    int OnGetPos() const { return m_pos; }
    int OnGetRangeMin() const { return m_low; }
    int OnGetRangeMax() const { return m_high; }
    void OnSetPos(BOOL bRedraw, int pos);
    void OnSetRange(BOOL bRedraw, ShortPair range) { SetRange(range.low, range.high, bRedraw); }
    void OnSetRangeMin(BOOL bRedraw, int low) { SetRange(low, m_high, bRedraw); }
    void OnSetRangeMax(BOOL bRedraw, int high) { SetRange(m_low, high, bRedraw); }
    void OnSetTicFreq(int frequency);
    // Returns the size that was in force before, as OnSetLineSize does.
    int OnSetPageSize(WPARAM, int size) { return std::exchange(m_page, size); }
    int OnGetPageSize() const { return m_page; }
    int OnSetLineSize(WPARAM, int size) { return std::exchange(m_line, size); }
    int OnGetLineSize() const { return m_line; }
    void OnKeyDown(UINT vk, UINT, UINT);
    void OnLButtonDown(UINT, POINT pt);
    void OnMouseMove(UINT, POINT pt);
    void OnLButtonUp(UINT, POINT);
    // Capture can be taken away in the middle of a drag. Without this, later moves would go on
    // dragging the thumb with no button held.
    void OnCaptureChanged(HWND) { m_dragging = false; }

public:
    // clang-format off
    using Messages = MessageMap<
        On<WM_GETDLGCODE,     &Trackbar::OnGetDlgCode>,
        On<TBM_GETPOS,        &Trackbar::OnGetPos>,
        On<TBM_GETRANGEMIN,   &Trackbar::OnGetRangeMin>,
        On<TBM_GETRANGEMAX,   &Trackbar::OnGetRangeMax>,
        On<TBM_SETPOS,        &Trackbar::OnSetPos>,
        On<TBM_SETRANGE,      &Trackbar::OnSetRange>,
        On<TBM_SETRANGEMIN,   &Trackbar::OnSetRangeMin>,
        On<TBM_SETRANGEMAX,   &Trackbar::OnSetRangeMax>,
        On<TBM_SETTICFREQ,    &Trackbar::OnSetTicFreq>,
        On<TBM_SETPAGESIZE,   &Trackbar::OnSetPageSize>,
        On<TBM_GETPAGESIZE,   &Trackbar::OnGetPageSize>,
        On<TBM_SETLINESIZE,   &Trackbar::OnSetLineSize>,
        On<TBM_GETLINESIZE,   &Trackbar::OnGetLineSize>,
        On<WM_KEYDOWN,        &Trackbar::OnKeyDown>,
        On<WM_LBUTTONDOWN,    &Trackbar::OnLButtonDown>,
        On<WM_MOUSEMOVE,      &Trackbar::OnMouseMove>,
        On<WM_LBUTTONUP,      &Trackbar::OnLButtonUp>,
        On<WM_CAPTURECHANGED, &Trackbar::OnCaptureChanged>,
        On<WM_SETFOCUS,       &Trackbar::OnSetFocus>,
        On<WM_KILLFOCUS,      &Trackbar::OnKillFocus>,
        On<WM_ERASEBKGND,     &Trackbar::OnEraseBkgnd>,
        On<WM_PAINT,          &Trackbar::OnPaint>>;
    // clang-format on

private:
    bool IsVertical() const { return (GetStyle() & TBS_VERT) != 0; }
    // The inner max keeps the bounds in order, as std::clamp requires. With low 10 and high 5,
    // every position becomes 10.
    int Clamp(int pos) const { return std::clamp(pos, m_low, std::max(m_low, m_high)); }
    void SetRange(int low, int high, BOOL bRedraw);
    // The channel's usable length and where a position lies along it.
    int ChannelLength(const RECT& client) const;
    int ChannelOffset(const RECT& client, int pos) const;
    int PosAt(int along) const;
    TrackbarLayout Layout(const RECT& client) const;
    // Reports a move to the parent as WM_HSCROLL or WM_VSCROLL.
    void Report(int code, int pos);
    // A move by the user: the position changes, then the parent hears the code and the end.
    void MoveBy(int code, int target);

    int m_low = 0;
    int m_high = 100;
    // Kept within the range: OnSetPos, SetRange and MoveBy all pass it through Clamp.
    int m_pos = 0;
    int m_line = 1;
    int m_page = 20;
    // Positions between two ticks. OnDraw draws no ticks for zero or less.
    int m_ticFrequency = 1;
    // True from a press on the thumb until the button is released or the capture is lost.
    bool m_dragging = false;
};

int Trackbar::ChannelLength(const RECT& client) const
{
    const int length = IsVertical() ? client.bottom : client.right;
    // The distance the thumb can travel, not the whole control: 200 pixels give 200 - 16 - 11 =
    // 173. At least 1, because PosAt divides by it.
    return std::max(1, length - 2 * kChannelEndMargin - kThumbLength);
}

int Trackbar::ChannelOffset(const RECT& client, int pos) const
{
    // At least 1, so that an empty or reversed range doesn't divide by zero.
    const int range = std::max(1, m_high - m_low);
    // The thumb's leading edge. With a travel of 173 and range 0 to 100, position 50 gives 8 + 173
    // * 50 / 100 = 94. The product is taken in 64 bits because a wide range would overflow an int.
    return kChannelEndMargin
        + static_cast<int>(static_cast<long long>(ChannelLength(client)) * (pos - m_low) / range);
}

int Trackbar::PosAt(int along) const
{
    const int length = ChannelLength(ClientRect());
    // Half the thumb is taken off so that its centre follows the mouse. Points beyond the channel
    // count as its ends.
    const int offset = std::clamp(along - kChannelEndMargin - kThumbLength / 2, 0, length);
    // The inverse of ChannelOffset, where adding length / 2 rounds to the nearest position. With a
    // travel of 173 and range 0 to 100, a point at 99 has offset 86, and (8600 + 86) / 173 gives
    // 50.
    return m_low + static_cast<int>((static_cast<long long>(m_high - m_low) * offset + length / 2) / length);
}

TrackbarLayout Trackbar::Layout(const RECT& client) const
{
    const int start = kChannelEndMargin + kThumbLength / 2;
    const int end = start + ChannelLength(client);
    const int at = ChannelOffset(client, m_pos);
    // The same figures with the axes exchanged: the channel runs along y and the fixed widths lie
    // across x.
    if (IsVertical())
        return { { client.right / 2 - 2, start, client.right / 2 + 2, end },
            { client.right / 2 - 10, at, client.right / 2 + 10, at + kThumbLength } };
    return { { start, client.bottom / 2 - 2, end, client.bottom / 2 + 2 },
        { at, client.bottom / 2 - 10, at + kThumbLength, client.bottom / 2 + 10 } };
}

void Trackbar::Report(int code, int pos)
{
    // The position shares wParam with the code and has 16 bits there, so 70000 arrives as 4464. A
    // parent with a larger range can ask for the whole value with TBM_GETPOS.
    const UINT msg = IsVertical() ? WM_VSCROLL : WM_HSCROLL;
    SendMessageA(
        GetParent(m_hwnd), msg, MAKEWPARAM(code, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(m_hwnd));
}

void Trackbar::MoveBy(int code, int target)
{
    const int pos = Clamp(target);
    if (pos != m_pos) {
        // Stored before the report, so a parent that asks with TBM_GETPOS while handling it gets
        // the new position.
        m_pos = pos;
        Invalidate();
    }
    // The parent hears the code even when the position did not change, such as an arrow key at the
    // end of the range. Just the two thumb codes carry a position; the others send 0.
    Report(code, code == TB_THUMBTRACK || code == TB_THUMBPOSITION ? pos : 0);
    // A drag goes on after TB_THUMBTRACK, so its end is reported later, with TB_THUMBPOSITION. The
    // parent may also have destroyed the control during the first report.
    if (code != TB_THUMBTRACK && !IsDestroyed())
        Report(TB_ENDTRACK, 0);
}

void Trackbar::OnDraw(HDC hdc, const RECT& client)
{
    HBRUSH background = ControlColor(hdc, WM_CTLCOLORSTATIC);
    // The program may handle WM_CTLCOLORSTATIC and destroy the control while it does.
    if (IsDestroyed())
        return;
    FillRect(hdc, &client, background);
    const bool vertical = IsVertical();
    const TrackbarLayout layout = Layout(client);
    RECT channel = layout.channel;
    DrawEdge(hdc, &channel, EDGE_SUNKEN, BF_RECT);
    // A frequency of zero or less would keep the loop below from ever reaching m_high.
    if (!(GetStyle() & TBS_NOTICKS) && m_ticFrequency > 0 && m_high > m_low) {
        const gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT)));
        // Declared after the pen, so it is destroyed first and the pen is out of the context
        // before it is deleted.
        const gdi::ScopedSelect selection(hdc, pen);
        // Counted in 64 bits, so that the last step past an m_high near the int limit doesn't
        // overflow. Range 0 to 100 with frequency 30 puts ticks at 0, 30, 60 and 90.
        for (long long pos = m_low; pos <= m_high; pos += m_ticFrequency) {
            // Half a thumb further than the offset, so a tick lines up with the thumb's centre.
            const int at = ChannelOffset(client, static_cast<int>(pos)) + kThumbLength / 2;
            if (vertical) {
                // The thumb reaches 10 pixels from the centre line, so ticks from 12 to 15 stay
                // clear of it.
                MoveToEx(hdc, client.right / 2 + 12, at, nullptr);
                LineTo(hdc, client.right / 2 + 15, at);
            } else {
                MoveToEx(hdc, at, client.bottom / 2 + 12, nullptr);
                LineTo(hdc, at, client.bottom / 2 + 15);
            }
        }
    }
    DrawButtonFace(hdc, layout.thumb, false);
    if (m_focused) {
        RECT focus = Inflate(client, -1, -1);
        DrawFocusRect(hdc, &focus);
    }
}

void Trackbar::OnSetPos(BOOL bRedraw, int pos)
{
    m_pos = Clamp(pos);
    if (bRedraw)
        Invalidate();
}

void Trackbar::SetRange(int low, int high, BOOL bRedraw)
{
    m_low = low;
    m_high = high;
    // Clamped after both ends are stored: position 80 becomes 50 when the range shrinks to 0 to
    // 50.
    m_pos = Clamp(m_pos);
    if (bRedraw)
        Invalidate();
}

void Trackbar::OnSetTicFreq(int frequency)
{
    m_ticFrequency = frequency;
    Invalidate();
}

void Trackbar::OnKeyDown(UINT vk, UINT, UINT)
{
    switch (vk) {
    case VK_LEFT:
    case VK_UP:
        // Targets may lie outside the range, since MoveBy clamps them.
        MoveBy(TB_LINEUP, m_pos - m_line);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        MoveBy(TB_LINEDOWN, m_pos + m_line);
        break;
    case VK_PRIOR:
        MoveBy(TB_PAGEUP, m_pos - m_page);
        break;
    case VK_NEXT:
        MoveBy(TB_PAGEDOWN, m_pos + m_page);
        break;
    case VK_HOME:
        MoveBy(TB_TOP, m_low);
        break;
    case VK_END:
        MoveBy(TB_BOTTOM, m_high);
        break;
    }
}

void Trackbar::OnLButtonDown(UINT, POINT pt)
{
    SetFocus(m_hwnd);
    // Taking the focus sends messages that the program may answer by destroying the control.
    if (IsDestroyed())
        return;
    const RECT thumb = Layout(ClientRect()).thumb;
    if (Contains(thumb, pt)) {
        m_dragging = true;
        // Keeps the moves and the release coming here when the mouse leaves the control during the
        // drag.
        SetCapture(m_hwnd);
        return;
    }
    const int along = IsVertical() ? pt.y : pt.x;
    // A click off the thumb moves by one page towards it and doesn't jump to the point. Everything
    // not before the thumb's leading edge counts as after it, including clicks beside the thumb.
    if (along < (IsVertical() ? thumb.top : thumb.left))
        MoveBy(TB_PAGEUP, m_pos - m_page);
    else
        MoveBy(TB_PAGEDOWN, m_pos + m_page);
}

void Trackbar::OnMouseMove(UINT, POINT pt)
{
    if (m_dragging)
        MoveBy(TB_THUMBTRACK, PosAt(IsVertical() ? pt.y : pt.x));
}

void Trackbar::OnLButtonUp(UINT, POINT)
{
    if (!m_dragging)
        return;
    // Cleared before ReleaseCapture, which itself sends WM_CAPTURECHANGED.
    m_dragging = false;
    ReleaseCapture();
    // The moves have already set m_pos, so this just reports the final position and then the end
    // of tracking.
    if (!IsDestroyed())
        MoveBy(TB_THUMBPOSITION, m_pos);
}

} // namespace

LRESULT CALLBACK TrackbarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return Trackbar::WindowProc(hwnd, msg, wParam, lParam);
}

} // namespace comctl
