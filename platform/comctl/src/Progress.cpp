// The progress bar: a range, a position and a step, drawn as classic blocks in a sunken well.
#include "CommonControls.h"

#include <platform/ControlWindow.h>

#include <win32/CommCtrl.h>
#include <win32/SystemMetrics.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <utility>

namespace comctl {

using namespace user;

namespace {

class Progress : public ControlWindow<Progress> {
public:
    using ControlWindow::ControlWindow;

    void OnDraw(HDC hdc, const RECT& client);

private:
    LRESULT OnSetRange(WPARAM, WordPair range) { return SetRange(range.low, range.high); }
    LRESULT OnSetRange32(int low, int high) { return SetRange(low, high); }
    int OnGetRange(BOOL wantLow, PBRANGE* range) const;
    int OnSetPos(int pos) { return SetPos(pos); }
    int OnDeltaPos(int delta) { return SetPos(static_cast<long long>(m_pos) + delta); }
    int OnGetPos() const { return m_pos; }
    int OnSetStep(int step) { return std::exchange(m_step, step); }
    int OnStepIt();

public:
    // clang-format off
    using Messages = MessageMap<
        On<PBM_SETRANGE,   &Progress::OnSetRange>,
        On<PBM_SETRANGE32, &Progress::OnSetRange32>,
        On<PBM_GETRANGE,   &Progress::OnGetRange>,
        On<PBM_SETPOS,     &Progress::OnSetPos>,
        On<PBM_DELTAPOS,   &Progress::OnDeltaPos>,
        On<PBM_GETPOS,     &Progress::OnGetPos>,
        On<PBM_SETSTEP,    &Progress::OnSetStep>,
        On<PBM_STEPIT,     &Progress::OnStepIt>,
        On<WM_ERASEBKGND,  &Progress::OnEraseBkgnd>,
        On<WM_PAINT,       &Progress::OnPaint>>;
    // clang-format on

private:
    // Answers the old range, as PBM_SETRANGE does.
    LRESULT SetRange(int low, int high);
    int SetPos(long long pos);

    int m_low = 0;
    int m_high = 100;
    int m_pos = 0;
    int m_step = 10;
};

LRESULT Progress::SetRange(int low, int high)
{
    const LRESULT old = MAKELONG(static_cast<WORD>(m_low), static_cast<WORD>(m_high));
    m_low = low;
    m_high = high;
    SetPos(m_pos);
    Invalidate(FALSE);
    return old;
}

int Progress::SetPos(long long pos)
{
    const int old = m_pos;
    m_pos = static_cast<int>(std::clamp<long long>(pos, m_low, std::max(m_low, m_high)));
    if (m_pos != old)
        Invalidate(FALSE);
    return old;
}

int Progress::OnGetRange(BOOL wantLow, PBRANGE* range) const
{
    if (range)
        *range = PBRANGE { m_low, m_high };
    return wantLow ? m_low : m_high;
}

int Progress::OnStepIt()
{
    // Past the end the bar starts over from the beginning.
    long long next = static_cast<long long>(m_pos) + m_step;
    if (next > m_high)
        next = m_low + (next - m_high);
    else if (next < m_low)
        next = m_high - (m_low - next);
    return SetPos(next);
}

void Progress::OnDraw(HDC hdc, const RECT& client)
{
    RECT rc = client;
    DrawEdge(hdc, &rc, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    FillSysColor(hdc, rc, COLOR_BTNFACE);
    rc = Inflate(rc, -1, -1);
    const int range = std::max(1, m_high - m_low);
    const bool vertical = (GetStyle() & PBS_VERTICAL) != 0;
    const int length = vertical ? gdi::Height(rc) : gdi::Width(rc);
    const int filled = static_cast<int>(static_cast<long long>(length) * (m_pos - m_low) / range);
    if (GetStyle() & PBS_SMOOTH) {
        const RECT bar = vertical ? RECT { rc.left, rc.bottom - filled, rc.right, rc.bottom }
                                  : RECT { rc.left, rc.top, rc.left + filled, rc.bottom };
        FillSysColor(hdc, bar, COLOR_HIGHLIGHT);
        return;
    }
    // Blocks two thirds as long as the bar is thick, with a two-pixel gap.
    const int thickness = vertical ? gdi::Width(rc) : gdi::Height(rc);
    const int block = std::max(2, thickness * 2 / 3);
    for (int at = 0; at < filled; at += block + 2) {
        const int end = std::min(at + block, length);
        const RECT piece = vertical ? RECT { rc.left, rc.bottom - end, rc.right, rc.bottom - at }
                                    : RECT { rc.left + at, rc.top, rc.left + end, rc.bottom };
        FillSysColor(hdc, piece, COLOR_HIGHLIGHT);
    }
}

} // namespace

LRESULT CALLBACK ProgressWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return Progress::WindowProc(hwnd, msg, wParam, lParam);
}

} // namespace comctl
