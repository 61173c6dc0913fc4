// Drawing the selection by inverting one rectangle per line on the DC, and testing a point
// against the same rectangles.
#include <jvword32/DSelect.h>

#include "FlowDC.h"

#include <jvword32/DBox.h>
#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DWord.h>
#include <jvword32/TextHelpers.h>

#include <windows.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>

namespace {

void Invert(HDC dc, RECT r)
{
    const RECT ordered { std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
        std::max(r.top, r.bottom) };
    InvertRect(dc, &ordered);
}

} // namespace

void DSelect::Update(DPaint* paint)
{
    Correct();
    if (m_first && m_last)
        InverseStruct(paint);
}

void DSelect::InverseStruct(DPaint* paint)
{
    if (paint && Normalize())
        InverseSelect(paint->dc, *m_first, *m_last, paint->wrapRect, nullptr);
}

int DSelect::InOnSelect(DWord* flow, POINT point)
{
    if (!flow)
        return 0;
    RECT wrap {};
    flow->GetWrapRect(&wrap);
    const richtext::FlowDC dc(flow);
    return Normalize() ? InverseSelect(dc.Get(), *m_first, *m_last, wrap, &point) : 0;
}

// A selected box: its own marks, or a rectangle inside it. 1 when the box took the call (the
// answer is then in `*result`).
int DSelect::InverseBox(HDC dc, const DPoint& at, POINT* hit, int* result)
{
    auto* box = static_cast<DBox*>(at.GetPiece());
    *result = 0;
    if (hit) {
        if (!m_boxRect) {
            RECT r {};
            box->GetRect(dc, at, &r);
            *result = PtInRect(&r, hit);
        }
        return 1;
    }
    if (m_boxRect) {
        RECT r {};
        box->GetRect(dc, at, &r);
        const RECT& inside = *m_boxRect;
        Invert(dc,
            RECT { inside.left + r.left, inside.top + r.top, inside.right + r.left, inside.bottom + r.top });
        return 1;
    }
    return box->Select(dc, at) ? 1 : 0;
}

int DSelect::InverseSelect(HDC dc, DPoint& from, DPoint& to, RECT wrap, POINT* hit)
{
    if (!dc)
        return 0;
    from.Correct();
    to.Correct();
    SkipHeaderFooter(&from);
    SkipHeaderFooter(&to);
    DPoint d = from;
    int boxAnswer = 0;
    // A box selected is drawn, or hit, where it stands: the part of the range asked for may
    // start past it (Shift+Left back onto the box), on a piece that is no box.
    if (IsBoxSelected() && InverseBox(dc, *m_first, hit, &boxAnswer))
        return boxAnswer;

    // Lines not laid out yet: the layout that is pending redraws the selection. Laying the flow
    // out here would re-enter the layout and repaint that called this.
    DHardBreak* startMark = d.GetHardBreak();
    DLinePos startPos {};
    if (!startMark || !startMark->PointToLinePos(d, &startPos) || startPos.line < 0)
        return 0;
    POINT p1 {};
    POINT p2 {};
    d.ToXY(&p1, WP_METRICS_LAZY, nullptr);
    to.ToXY(&p2, WP_METRICS_LAZY, nullptr);
    const int sx = Sign(gdi::Width(wrap));
    const int sy = Sign(gdi::Height(wrap));
    // Only the lines that show are drawn: from one line above the visible part down.
    RECT visible {};
    GetClipBox(dc, &visible);
    const int visibleBottom = sy > 0 ? visible.bottom : visible.top;
    // A range that starts below the visible part draws nothing. Finding the first line shown
    // would walk the flow from there down to the range, at every stop of a spelling check.
    if (sy * p1.y > sy * visibleBottom)
        return 0;
    DPoint firstShown = d;
    POINT corner { sx > 0 ? visible.left : visible.right, sy > 0 ? visible.top : visible.bottom };
    firstShown.FromXY(&corner, WP_METRICS_CACHED, nullptr, 1, WP_POINT_NEAREST);
    firstShown.LineUp(0);
    if (d < firstShown) {
        d = firstShown;
        d.ToXY(&p1, WP_METRICS_LAZY, nullptr);
    }
    bool firstLine = true;
    while (sy * p1.y <= sy * p2.y) {
        RECT r { p1.x, p1.y, p2.x, p2.y };
        DHardBreak* mark = d.GetHardBreak();
        DLinePos pos {};
        if (!mark || !mark->PointToLinePos(d, &pos) || pos.line < 0)
            return 0;
        if (p1.y != p2.y) {
            DPoint lineStart = d;
            if (firstLine)
                lineStart -= pos.offset;
            const int passed = lineStart == d ? 0 : lineStart.GetWidth(d, 0, WP_METRICS_LAZY, nullptr);
            r.right = p1.x + sx * (mark->GetLineWidth(pos.line, 1) - passed);
            r.bottom = p1.y;
        }
        DMetrics line {};
        mark->GetLineMetrics(mark->PointToLine(d), line);
        r.bottom += sy * line.height;
        if (sy * r.top > sy * visibleBottom)
            return 0;
        if (hit) {
            if (PtInRect(&r, hit))
                return 1;
        } else {
            Invert(dc, r);
        }
        d.StartOfLine();
        if (!d.LineDown(0))
            break;
        const int lineTop = p1.y;
        d.ToXY(&p1, WP_METRICS_LAZY, nullptr);
        if (sy * p1.y <= sy * lineTop)
            break; // no line further down
        firstLine = false;
    }
    return 0;
}
