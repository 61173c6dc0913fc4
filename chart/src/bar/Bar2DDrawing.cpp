// The drawing of a two-dimensional bar chart.
#include "Bar2DDrawing.h"

#include "BarFonts.h"
#include "BarShades.h"

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace jvchart {

namespace {

// At most four steps lie on either side of the band; the cap only guards against a damaged
// scale.
constexpr int kMaxValueLines = 8;

// The value axis as the walls and value labels see it. Horizontal bars are drawn in a transposed
// frame: rectangles with their sides exchanged, the two sides of the range exchanged, and each
// frame point (a, b) drawn at (b, a). r2 is the band at the back: its top edge is the zero line of
// the frame's max side, its bottom edge that of the other side.
struct ValueFrame {
    // For horizontal bars both rectangles are stored with their sides already exchanged, so their
    // top and bottom are positions along the value axis in either direction.
    RECT r1 {};
    RECT r2 {};
    double max = 0; // the frame's max side, as a magnitude
    double min = 0; // the other side, as a magnitude
    bool transposed = false;

    // Exchanging the coordinates again undoes Transposed, so a point computed from r1 or r2 comes
    // out at its device position.
    POINT At(int a, int b) const { return transposed ? POINT { b, a } : POINT { a, b }; }
    void Line(HDC hdc, int a1, int b1, int a2, int b2) const
    {
        const POINT from = At(a1, b1);
        const POINT to = At(a2, b2);
        MoveToEx(hdc, from.x, from.y, nullptr);
        LineTo(hdc, to.x, to.y);
    }
};

// Left changes places with top and right with bottom, which keeps an ordered rectangle ordered:
// 10, 20, 210, 120 becomes 20, 10, 120, 210.
RECT Transposed(RECT rc)
{
    return { rc.top, rc.left, rc.bottom, rc.right };
}

// The frame of the rectangle `outer` (the plot or the scale rectangle) for a range from min to
// max.
ValueFrame MakeValueFrame(const BarFrame& bars, const Bar2DLayout& layout, RECT outer, double max, double min)
{
    ValueFrame frame;
    frame.max = max;
    frame.min = std::fabs(min);
    frame.r1 = outer;
    // The band's front face moved by the depth offset lies in the back plane, so its distances to
    // the plot's edges can be taken there directly.
    frame.r2 = gdi::Offset(layout.front, layout.dx, layout.dy);
    if (bars.Direction() == BarDirection::Horizontal) {
        frame.transposed = true;
        frame.r1 = Transposed(frame.r1);
        frame.r2 = Transposed(frame.r2);
        // Positive horizontal bars grow to the right, and the right edge has become the bottom.
        // The side above r2 is therefore the negative one: a range from -10 to 40 gives max 10 and
        // min 40.
        std::swap(frame.max, frame.min);
    }
    return frame;
}

ValueFrame WallFrame(const BarFrame& bars, const Bar2DLayout& layout)
{
    return MakeValueFrame(bars, layout, layout.plot, layout.values.max, layout.values.min);
}

// The grid positions of the value lines on both sides of the band, in the frame's b axis.
template <class Visit>
void ForEachValueLine(const ValueFrame& frame, double step, Visit visit)
{
    // A side without a range gets no lines, and the test also keeps the division below from a zero
    // divisor.
    if (frame.max > 0) {
        // The step in device units. With r2.top 200, r1.top 40, max 40 and step 10, d is 40 and
        // the lines fall at 160, 120 and 80. The next one, at 40, is not beyond 40 + 20, so the
        // outer edge gets no grid line.
        const float d = static_cast<float>((frame.r2.top - frame.r1.top) * step / frame.max);
        float y = frame.r2.top - d;
        for (int i = 0; d > 0 && i < kMaxValueLines && y > frame.r1.top + d / 2; ++i, y -= d)
            visit(y);
    }
    if (frame.min > 0) {
        // The same walk downward from the band's lower edge. The half step of tolerance at the end
        // absorbs the rounding error that the repeated float additions build up.
        const float d = static_cast<float>((frame.r1.bottom - frame.r2.bottom) * step / frame.min);
        float y = frame.r2.bottom + d;
        for (int i = 0; d > 0 && i < kMaxValueLines && y < frame.r1.bottom - d / 2; ++i, y += d)
            visit(y);
    }
}

} // namespace

void DrawWall(HDC hdc, RECT segment, int a, int b)
{
    // The corners go round the outline: along the segment, then back along its moved copy. Listing
    // the moved points in the segment's own order would make the sides cross.
    const POINT corners[] = { { segment.left, segment.top }, { segment.right, segment.bottom },
        { segment.right + a, segment.bottom + b }, { segment.left + a, segment.top + b } };
    Polygon(hdc, corners, 4);
}

void DrawBackWall(const BarFrame& bars, const Bar2DLayout& layout)
{
    const HDC hdc = bars.Dc();
    gdi::ScopedSaveDC saved(hdc);
    {
        // Width 0 gives a pen one pixel wide under any mapping mode. The pen is declared before
        // its selection, so the selection guard is destroyed first.
        gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 0, RGB(0, 0, 0)));
        gdi::ScopedSelect penSelected(hdc, pen);
        FaceBrush brush(bars);
        if (bars.TransparentBackground())
            brush.UseHollow();
        else
            brush.Use(bars.Settings().crBackground);
        const RECT& plot = layout.plot;
        // Rectangle leaves out the right and bottom edges it is given; the added 1 puts the
        // outline on plot.right and plot.bottom themselves.
        Rectangle(hdc, plot.left, plot.top, plot.right + 1, plot.bottom + 1);
    }
    const ValueFrame frame = WallFrame(bars, layout);
    const int w = layout.categoryWidth;
    // With a width of 0 the loop below would not advance.
    if (w > 0) {
        gdi::GdiObject<HPEN> pen = GridPen(bars.Settings().tgrk);
        gdi::ScopedSelect penSelected(hdc, pen);
        // Stopping half a category before the edge drops a line that only rounding has kept off
        // it: for a span from 0 to 100 and w = 33, lines stand at 33 and 66, but not at 99.
        for (int x = frame.r1.left + w; x < frame.r1.right - w / 2; x += w)
            frame.Line(hdc, x, frame.r1.bottom, x, frame.r1.top);
    }
    gdi::GdiObject<HPEN> pen = GridPen(bars.Settings().tgrx);
    gdi::ScopedSelect penSelected(hdc, pen);
    ForEachValueLine(frame, layout.values.step, [&](float y) {
        const int at = static_cast<int>(y + 0.5f);
        frame.Line(hdc, frame.r1.left, at, frame.r1.right, at);
    });
}

void DrawSideWall(const BarFrame& bars, const Bar2DLayout& layout)
{
    const HDC hdc = bars.Dc();
    const RECT& plot = layout.plot;
    const int dx = layout.dx;
    const int dy = layout.dy;
    const bool vertical = bars.Direction() == BarDirection::Vertical;
    gdi::ScopedSaveDC saved(hdc);
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    {
        FaceBrush brush(bars);
        const COLORREF background = bars.Settings().crBackground;
        if (bars.TransparentBackground()) {
            brush.UseHollow();
        } else if (bars.ShiftX() < 0) {
            // MulDiv rounds 300 / 7 to 43, which leaves 57 percent of each colour channel: 200
            // becomes 114.
            const int percent = 100 - MulDiv(3, 100, 7);
            brush.Use(RGB(MulDiv(GetRValue(background), percent, 100),
                MulDiv(GetGValue(background), percent, 100), MulDiv(GetBValue(background), percent, 100)));
        } else {
            brush.Use(background);
        }
        if (vertical && dx != 0) {
            // The depth offset leads from front to back, so the wall runs from the back plane by
            // its negative. With dx = -20 and plot.right = 300 it reaches from 300 to 320, beside
            // the plot and not across it.
            const int x = dx < 0 ? plot.right : plot.left;
            DrawWall(hdc, { x, plot.top, x, plot.bottom }, -dx, -dy);
        } else if (!vertical && dy != 0) {
            const int y = dy < 0 ? plot.bottom : plot.top;
            DrawWall(hdc, { plot.left, y, plot.right, y }, -dx, -dy);
        }
    }
    const ValueFrame frame = WallFrame(bars, layout);
    gdi::GdiObject<HPEN> pen = GridPen(bars.Settings().tgrx);
    gdi::ScopedSelect penSelected(hdc, pen);
    // The positions are on the value axis, which is device y for vertical bars and device x for
    // horizontal ones, so they are used here without going through At.
    ForEachValueLine(frame, layout.values.step, [&](float position) {
        const int at = static_cast<int>(position);
        if (vertical) {
            const int x0 = dx <= 0 ? plot.right : plot.left;
            MoveToEx(hdc, x0, at, nullptr);
            LineTo(hdc, x0 - dx, at - dy);
        } else {
            const int y0 = dy <= 0 ? plot.bottom : plot.top;
            MoveToEx(hdc, at, y0, nullptr);
            LineTo(hdc, at - dx, y0 - dy);
        }
    });
}

// Writes in the font the caller has selected. The device context is not saved, so the pen, text
// colour, alignment and background mode set here stay in force after the return.
void B_DrawValues(const BarFrame& bars, const Bar2DLayout& layout)
{
    const HDC hdc = bars.Dc();
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    double max = layout.values.max;
    double min = layout.values.min;
    double step = layout.values.step;
    const bool percent = bars.IsPercent();
    if (percent) {
        // Percent labels replace the range by whole hundreds in steps of 25. A minimum above -1
        // becomes 0, which leaves the negative side without labels.
        min = min <= -1 ? -100 : 0;
        if (max > 0)
            max = 100;
        step = 25;
    }
    const ValueFrame frame = MakeValueFrame(bars, layout, layout.scale, max, min);
    const bool vertical = bars.Direction() == BarDirection::Vertical;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 0));
    const int dx = layout.dx;
    const int dy = layout.dy;
    const int lineHeight = layout.valueLineHeight;
    const int halfChar = layout.valueCharWidth / 2;
    const RECT& scale = layout.scale;
    const double largest = std::max(std::fabs(min), std::fabs(max));
    auto write = [&](float position, double value) {
        const std::string text = ValueLabelText(value, step, largest, percent);
        const int at = static_cast<int>(position);
        if (vertical) {
            // Subtracting the depth offset moves the label from the back plane to the front end of
            // its grid line on the side wall; half a line height centres it there.
            const int top = at - dy - lineHeight / 2;
            if (dx < 0) {
                SetTextAlign(hdc, TA_LEFT | TA_TOP);
                // The side wall is on the right when dx is negative, and the labels stand outside
                // it: scale.right 300, dx -20 and halfChar 3 put the text at 323.
                TextOutA(hdc, scale.right - dx + halfChar, top, text.c_str(), static_cast<int>(text.size()));
            } else {
                SetTextAlign(hdc, TA_RIGHT | TA_TOP);
                TextOutA(hdc, scale.left - dx - halfChar, top, text.c_str(), static_cast<int>(text.size()));
            }
        } else if (dy < 0) {
            SetTextAlign(hdc, TA_CENTER | TA_TOP);
            TextOutA(hdc, at - dx, scale.bottom - dy + lineHeight / 2, text.c_str(),
                static_cast<int>(text.size()));
        } else {
            SetTextAlign(hdc, TA_CENTER | TA_BASELINE);
            TextOutA(
                hdc, at - dx, scale.top - dy - lineHeight / 2, text.c_str(), static_cast<int>(text.size()));
        }
    };
    // The max side counts up for vertical bars; in the transposed frame it is the negative side.
    const double firstDirection = vertical ? 1 : -1;
    if (frame.max > 0) {
        const float d = static_cast<float>((frame.r2.top - frame.r1.top) * step / frame.max);
        float y = static_cast<float>(frame.r2.top);
        double value = 0;
        // The count starts at the zero line and includes the outer end, unlike the grid lines.
        // With r2.top 200, r1.top 40 and d = 40, labels stand at 200, 160, 120, 80 and 40.
        for (int i = 0; d > 0 && i <= kMaxValueLines && y > frame.r1.top - d / 2 + 0.5f; ++i) {
            write(y, value);
            y -= d;
            value += firstDirection * step;
        }
    }
    if (frame.min > 0) {
        const float d = static_cast<float>((frame.r1.bottom - frame.r2.bottom) * step / frame.min);
        float y = static_cast<float>(frame.r2.bottom);
        // This side counts from its own zero at the band's other edge, so a range with both signs
        // shows 0 twice, once on each edge of the band.
        double value = 0;
        for (int i = 0; d > 0 && i <= kMaxValueLines && y < frame.r1.bottom + d / 2; ++i) {
            write(y, value);
            y += d;
            value -= firstDirection * step;
        }
    }
}

void B_DrawSurface(const BarFrame& bars, const Bar2DLayout& layout)
{
    const HDC hdc = bars.Dc();
    const RECT& f = layout.front;
    const int dx = layout.dx;
    const int dy = layout.dy;
    gdi::ScopedSaveDC saved(hdc);
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    FaceBrush brush(bars);
    brush.Use(GetSurfaceColor(0));
    Rectangle(hdc, f.left, f.top, f.right + 1, f.bottom + 1);
    // A back edge higher than the front one shows the slab's top face, a lower one its bottom
    // face; at 0 neither has any height and both are left out.
    if (dy < 0) {
        brush.Use(GetSurfaceColor(2));
        DrawWall(hdc, { f.left, f.top, f.right, f.top }, dx, dy);
    } else if (dy > 0) {
        brush.Use(GetSurfaceColor(4));
        DrawWall(hdc, { f.left, f.bottom, f.right, f.bottom }, dx, dy);
    }
    if (dx < 0) {
        brush.Use(GetSurfaceColor(1));
        DrawWall(hdc, { f.left, f.top, f.left, f.bottom }, dx, dy);
    } else if (dx > 0) {
        brush.Use(GetSurfaceColor(3));
        DrawWall(hdc, { f.right, f.top, f.right, f.bottom }, dx, dy);
    }
}

void B_DrawSurfLabels(const BarFrame& bars, const Bar2DLayout& layout)
{
    const bool vertical = bars.Direction() == BarDirection::Vertical;
    const int w = layout.categoryWidth;
    const int lineHeight = layout.labelLineHeight;
    // A stride of 0 would keep the label loop from advancing.
    const int stride = std::max(1, layout.labelStride);
    const HDC hdc = bars.Dc();
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 0));
    SetTextAlign(hdc, TA_CENTER | TA_TOP);
    const RECT& f = layout.front;
    RECT cell = vertical ? RECT { f.left, f.top, f.left + w, f.bottom }
                         : RECT { f.left, f.top, f.right, f.top + w };
    for (int category = 1; category <= bars.Categories(); category += stride) {
        const std::string text = bars.CategoryLabel(category);
        const int x = (cell.left + cell.right) / 2;
        const int y = vertical ? cell.top : cell.top + (gdi::Height(cell) - lineHeight) / 2;
        TextOutA(hdc, x, y, text.c_str(), static_cast<int>(text.size()));
        // The cell moves by as many categories as the loop counter: with w = 20 and a stride of 3,
        // categories 1, 4 and 7 are written in cells 60 units apart.
        cell = vertical ? gdi::Offset(cell, w * stride, 0) : gdi::Offset(cell, 0, w * stride);
    }
}

} // namespace jvchart
