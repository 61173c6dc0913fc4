// The high-low chart's bars: solids with their close ticks, shadows, flat bars and the ribbons
// that join neighbouring closes.
#include "HiLoShapes.h"

#include <windows.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

using jvchart::HiLoPoint;

// Indexes into m_pRows, so the order must match that of the chart's rows.
enum HiLoRow { kHighRow, kLowRow, kCloseRow };

// Kind 0 has a tick on both sides, 1 on the right only and 2 on the left only; other kinds have
// none.
bool TickOnLeft(int kind)
{
    return kind == 0 || kind == 2;
}

bool TickOnRight(int kind)
{
    return kind == 0 || kind == 1;
}

// Does not check the index. Callers go through BarShapeOf first, and those that read the previous
// bar also make sure that index is at least 1.
float RowY(const HiLoChart& chart, HiLoRow row, int index)
{
    return static_cast<float>(chart.GtoLY(static_cast<float>(chart.m_pRows[row][index])));
}

// A face lying flat at height y across the bar's depth, from x0 to x1.
void FlatFace(const HiLoChart& chart, HDC hdc, HBRUSH brush, float x0, float x1, float y, float d)
{
    jvchart::HiLoPolygon(chart, hdc, brush, { { x0, y, 0 }, { x0, y, d }, { x1, y, d }, { x1, y, 0 } });
}

// A face standing upright at x across the bar's depth, from y0 to y1.
void UprightFace(const HiLoChart& chart, HDC hdc, HBRUSH brush, float x, float y0, float y1, float d)
{
    jvchart::HiLoPolygon(chart, hdc, brush, { { x, y0, 0 }, { x, y0, d }, { x, y1, d }, { x, y1, 0 } });
}

} // namespace

// The drawing methods below take their corners from here and draw nothing when it returns no
// value, so the range check on the index is kept in this one place.
std::optional<jvchart::HiLoBarShape> jvchart::BarShapeOf(const HiLoChart& chart, int x, int index)
{
    if (!chart.m_pRows[0] || index < 0 || index >= chart.m_nBars)
        return std::nullopt; // no drawing in progress, or no such bar
    const HILOSTRUCT& r = *chart.m_pRecord;
    return jvchart::HiLoBarShape { static_cast<float>(x), static_cast<float>(r.nHalfWidth),
        static_cast<float>(r.nTickHalf), static_cast<float>(r.nTickLength), RowY(chart, kHighRow, index),
        RowY(chart, kLowRow, index), RowY(chart, kCloseRow, index), chart.DepthOf(index) };
}

// Paints from back to front so that later faces cover earlier ones: the shadow, the tick on the
// far side, the bar's side and top or bottom, the near tick, and the front last. The sign of fTurn
// decides which tick is near, that of fTilt whether upper or lower faces show. The tick methods
// return at once for a kind without that tick, so no test is needed here.
void HiLoChart::DrawBar(HDC hdc, int x, int index)
{
    const HILOSTRUCT& r = *m_pRecord;
    const bool fromRight = r.fTurn >= 0;
    if (r.fTilt > 0)
        DrawBarShadow(hdc, x, index);
    if (r.fTilt >= 0) {
        fromRight ? DrawBarTopCL(hdc, x, index) : DrawBarTopCR(hdc, x, index);
        DrawBarSide(hdc, x, index);
        DrawBarTop(hdc, x, index);
        fromRight ? DrawBarTopCR(hdc, x, index) : DrawBarTopCL(hdc, x, index);
    } else {
        fromRight ? DrawBarBottomCL(hdc, x, index) : DrawBarBottomCR(hdc, x, index);
        DrawBarSide(hdc, x, index);
        DrawBarBottom(hdc, x, index);
        fromRight ? DrawBarBottomCR(hdc, x, index) : DrawBarBottomCL(hdc, x, index);
    }
    DrawBarFront(hdc, x, index);
}

// Draws bar and ticks as one polygon, so no outline runs between the bar and its ticks. Kind 0
// gives 12 corners, kinds 1 and 2 give 8, and a bar without ticks 4.
void HiLoChart::DrawBarFront(HDC hdc, int x, int index)
{
    const std::optional<jvchart::HiLoBarShape> shape = jvchart::BarShapeOf(*this, x, index);
    if (!shape)
        return;
    const jvchart::HiLoBarShape& b = *shape;
    const int kind = m_pRecord->nKind;
    // The corners run round the outline from low right to low left, up the left edge, across the
    // top and down the right edge. y grows down the page, so the left tick goes from yC + th to yC
    // - th and the right tick back; another order would make the outline cross itself.
    std::vector<HiLoPoint> outline { { b.x + b.hw, b.yL, b.d }, { b.x - b.hw, b.yL, b.d } };
    if (TickOnLeft(kind)) {
        const float out = b.x - b.hw - b.tl;
        outline.insert(outline.end(),
            { { b.x - b.hw, b.yC + b.th, b.d }, { out, b.yC + b.th, b.d }, { out, b.yC - b.th, b.d },
                { b.x - b.hw, b.yC - b.th, b.d } });
    }
    outline.insert(outline.end(), { { b.x - b.hw, b.yH, b.d }, { b.x + b.hw, b.yH, b.d } });
    if (TickOnRight(kind)) {
        const float out = b.x + b.hw + b.tl;
        outline.insert(outline.end(),
            { { b.x + b.hw, b.yC - b.th, b.d }, { out, b.yC - b.th, b.d }, { out, b.yC + b.th, b.d },
                { b.x + b.hw, b.yC + b.th, b.d } });
    }
    jvchart::HiLoPolygon(*this, hdc, m_brFace1.Get(), outline);
}

// Draws the side the turn exposes and, if a tick sticks out there, the tick's end face. With x
// 100, half-width 5 and tick length 8, the faces stand at 105 and 113 for a turn of 0 or more, and
// at 95 and 87 for a negative one.
void HiLoChart::DrawBarSide(HDC hdc, int x, int index)
{
    const std::optional<jvchart::HiLoBarShape> shape = jvchart::BarShapeOf(*this, x, index);
    if (!shape)
        return;
    const jvchart::HiLoBarShape& b = *shape;
    const int kind = m_pRecord->nKind;
    const float sign = m_pRecord->fTurn >= 0 ? 1.0f : -1.0f;
    UprightFace(*this, hdc, m_brSide1.Get(), b.x + sign * b.hw, b.yL, b.yH, b.d);
    const bool tickOnThisSide = sign > 0 ? TickOnRight(kind) : TickOnLeft(kind);
    if (tickOnThisSide)
        UprightFace(*this, hdc, m_brSide1.Get(), b.x + sign * (b.hw + b.tl), b.yC - b.th, b.yC + b.th, b.d);
}

void HiLoChart::DrawBarTop(HDC hdc, int x, int index)
{
    const std::optional<jvchart::HiLoBarShape> shape = jvchart::BarShapeOf(*this, x, index);
    if (!shape)
        return;
    const jvchart::HiLoBarShape& b = *shape;
    FlatFace(*this, hdc, m_brTop1.Get(), b.x - b.hw, b.x + b.hw, b.yH, b.d);
}

// The counterpart of DrawBarTop for negative tilts: the same face and brush, at the low value
// instead of the high.
void HiLoChart::DrawBarBottom(HDC hdc, int x, int index)
{
    const std::optional<jvchart::HiLoBarShape> shape = jvchart::BarShapeOf(*this, x, index);
    if (!shape)
        return;
    const jvchart::HiLoBarShape& b = *shape;
    FlatFace(*this, hdc, m_brTop1.Get(), b.x - b.hw, b.x + b.hw, b.yL, b.d);
}

// The upper face of the left tick, from the bar's left edge outward. It lies at yC - th because
// smaller y is higher on the page.
void HiLoChart::DrawBarTopCL(HDC hdc, int x, int index)
{
    if (!TickOnLeft(m_pRecord->nKind))
        return;
    const std::optional<jvchart::HiLoBarShape> shape = jvchart::BarShapeOf(*this, x, index);
    if (!shape)
        return;
    const jvchart::HiLoBarShape& b = *shape;
    FlatFace(*this, hdc, m_brTop1.Get(), b.x - b.hw, b.x - b.hw - b.tl, b.yC - b.th, b.d);
}

void HiLoChart::DrawBarTopCR(HDC hdc, int x, int index)
{
    if (!TickOnRight(m_pRecord->nKind))
        return;
    const std::optional<jvchart::HiLoBarShape> shape = jvchart::BarShapeOf(*this, x, index);
    if (!shape)
        return;
    const jvchart::HiLoBarShape& b = *shape;
    FlatFace(*this, hdc, m_brTop1.Get(), b.x + b.hw, b.x + b.hw + b.tl, b.yC - b.th, b.d);
}

// The under face of the left tick, at yC + th, used when DrawBar takes its negative tilt branch.
void HiLoChart::DrawBarBottomCL(HDC hdc, int x, int index)
{
    if (!TickOnLeft(m_pRecord->nKind))
        return;
    const std::optional<jvchart::HiLoBarShape> shape = jvchart::BarShapeOf(*this, x, index);
    if (!shape)
        return;
    const jvchart::HiLoBarShape& b = *shape;
    FlatFace(*this, hdc, m_brTop1.Get(), b.x - b.hw, b.x - b.hw - b.tl, b.yC + b.th, b.d);
}

void HiLoChart::DrawBarBottomCR(HDC hdc, int x, int index)
{
    if (!TickOnRight(m_pRecord->nKind))
        return;
    const std::optional<jvchart::HiLoBarShape> shape = jvchart::BarShapeOf(*this, x, index);
    if (!shape)
        return;
    const jvchart::HiLoBarShape& b = *shape;
    FlatFace(*this, hdc, m_brTop1.Get(), b.x + b.hw, b.x + b.hw + b.tl, b.yC + b.th, b.d);
}

void HiLoChart::DrawBarShadow(HDC hdc, int x, int index)
{
    const std::optional<jvchart::HiLoBarShape> shape = jvchart::BarShapeOf(*this, x, index);
    if (!shape)
        return;
    const jvchart::HiLoBarShape& b = *shape;
    // The shadow lies at the height of the scale's minimum, not at the bar's low, and covers the
    // bar's width without its ticks.
    const float yMin = static_cast<float>(GtoLY(m_pRecord->fMin));
    FlatFace(*this, hdc, m_brShadow.Get(), b.x - b.hw, b.x + b.hw, yMin, b.d);
}

// The flat form: a line from high to low and a close mark that depends on the kind, with both ends
// of each line at depth 0. Here the ticks start at the bar's centre line, not at its half-width.
void HiLoChart::DrawBarSimple(HDC hdc, int x, int index)
{
    const std::optional<jvchart::HiLoBarShape> shape = jvchart::BarShapeOf(*this, x, index);
    if (!shape)
        return;
    const jvchart::HiLoBarShape& b = *shape;
    const int kind = m_pRecord->nKind;
    auto line = [&](float x0, float y0, float x1, float y1) {
        const POINT from = TransformPoint(x0, y0, 0);
        const POINT to = TransformPoint(x1, y1, 0);
        MoveToEx(hdc, from.x, from.y, nullptr);
        LineTo(hdc, to.x, to.y);
    };
    SelectObject(hdc, m_penBar1.Get());
    SelectObject(hdc, m_brFace1.Get());
    line(b.x, b.yH, b.x, b.yL);
    if (kind == 0)
        line(b.x - b.tl, b.yC, b.x + b.tl, b.yC);
    else if (kind == 1)
        line(b.x, b.yC, b.x + b.tl, b.yC);
    else if (kind == 2)
        line(b.x - b.tl, b.yC, b.x, b.yC);
    else if (kind == 3 && index >= 1) {
        // Kind 3 marks closes by joining each to the one before. The first bar has no predecessor,
        // hence the index test in the condition.
        SelectObject(hdc, m_penBar2.Get());
        line(std::trunc(b.x - m_pRecord->fBarStep), RowY(*this, kCloseRow, index - 1), b.x, b.yC);
    }
}

// Draws the ribbon across the gap between the previous bar and this one, as an edge face and then
// a front face. The first bar has nothing to its left and gets none.
void HiLoChart::DrawBarLine(HDC hdc, int x, int index)
{
    const std::optional<jvchart::HiLoBarShape> shape = jvchart::BarShapeOf(*this, x, index);
    if (index < 1 || !shape)
        return;
    const HILOSTRUCT& r = *m_pRecord;
    const float s = r.fBarStep;
    const float d1 = shape->d;
    const float d0 = DepthOf(index - 1);
    const float yCi = shape->yC;
    const float yCp = RowY(*this, kCloseRow, index - 1);
    // Page units of fall per unit across, positive when this close is lower on the page; a step of
    // 0 counts as level instead of dividing by it.
    const float slope = s > 0 ? (yCi - yCp) / s : 0.0f;
    // Half the ribbon's height, larger for steeper runs. Closes at y 100 and 120 with step 20 give
    // slope 1, so a tick half of 4 makes q 3 and the ribbon ends at 117..123 on this bar.
    const float q = std::trunc(static_cast<float>(r.nTickHalf) + std::abs(slope) - 2);
    const float xa = static_cast<float>(x - r.nHalfWidth);
    // The ribbon spans from the previous bar's right edge to this bar's left edge. With x 200,
    // step 20 and half-width 5 that is 185 to 195.
    const float xp = std::trunc(static_cast<float>(x) - s + static_cast<float>(r.nHalfWidth));
    if (slope >= 0) // this close not higher on the page: the lower edge shows
        jvchart::HiLoPolygon(*this, hdc, m_brTop2.Get(),
            { { xa, yCi + q, 0 }, { xp, yCp + q, 0 }, { xp, yCp + q, d0 }, { xa, yCi + q, d1 } });
    else
        jvchart::HiLoPolygon(*this, hdc, m_brTop2.Get(),
            { { xa, yCi - q, d1 }, { xp, yCp - q, d0 }, { xp, yCp - q, 0 }, { xa, yCi - q, 0 } });
    // The front face follows the depth of each bar, d0 at the previous and d1 at this one, and is
    // painted last so that it covers the edge face.
    jvchart::HiLoPolygon(*this, hdc, m_brFace2.Get(),
        { { xa, yCi - q, d1 }, { xp, yCp - q, d0 }, { xp, yCp + q, d0 }, { xa, yCi + q, d1 } });
}
