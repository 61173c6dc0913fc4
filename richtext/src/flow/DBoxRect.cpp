// Where a laid-out box stands: its rectangle found from its position in the flow.
#include <jvword32/DBox.h>

#include "BoxAlignments.h"

#include <jvword32/DHardBreak.h>
#include <jvword32/DPoint.h>
#include <jvword32/DWord.h>

using richtext::kFloating;
using richtext::kFromLeft;
using richtext::kRightFloat;

void DBox::GetRect(HDC, const DPoint& where, RECT* out)
{
    *out = RECT {};
    DWord* flow = where.GetWord();
    DHardBreak* mark = where.GetHardBreak();
    DLinePos pos {};
    if (!flow || !mark || !mark->PointToLinePos(where, &pos) || pos.line < 0)
        return;
    RECT wrap {};
    flow->GetWrapRect(&wrap);
    // The box's line top and its place along the line, as positions map to points.
    POINT at {};
    where.ToXY(&at, WP_METRICS_LAZY, nullptr);
    const SIZE size = GetLogSize();
    const BOX_ALIGN align = GetAlign(1);
    if (align != kUnset && (align & kFloating)) {
        at.x = (align & kFromLeft) == kFromLeft ? wrap.left + m_location.x : wrap.right - m_location.x;
        if (m_location.y != 0)
            at.y += mark->GetLineFullHeight(pos.line, 0);
    } else {
        DMetrics line {};
        mark->GetLineMetrics(pos.line, line);
        const DMetrics* own = DPiece::GetMetrics();
        at.y += line.ascent - (own ? own->ascent : 0);
    }
    if (align != kUnset && (align & kRightFloat) == kRightFloat)
        at.x -= size.cx;
    *out = RECT { at.x, at.y, at.x + size.cx, at.y + size.cy };
}

int DBox::Select(HDC dc, const DPoint& where)
{
    RECT r {};
    GetRect(dc, where, &r);
    POINT corners[2] = { { r.left, r.top }, { r.right, r.bottom } };
    if (DWord* flow = GetWord())
        flow->ToDP(corners, 2);
    return Select(dc, RECT { corners[0].x, corners[0].y, corners[1].x, corners[1].y });
}
