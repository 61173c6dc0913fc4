/*
 * Draws the ruler windows into a device context that the caller supplies. PaintFace reduces the
 * record and the view to a FaceAxis, gets steps and tick positions from the RulerScale functions
 * and hands each tick and label to the helpers here. Screen points become face coordinates by
 * subtracting the face's screen origin, in 64 bits until GDI is called. Pens, brushes and fonts
 * that are selected are put back before a function returns, and nothing is remembered between
 * calls.
 */
#include "RulerPaint.h"

#include "RulerScale.h"

#include <algorithm>
#include <string>

namespace rulebar {

namespace {

// The label width the step search measures against.
constexpr char kWidestLabel[] = "666666";

void FillPolygon(HDC dc, const POINT* points, int count, int colorIndex)
{
    // A system colour brush belongs to the system, so it is not deleted. The null pen keeps an
    // outline in another colour off the shape.
    HBRUSH brush = GetSysColorBrush(colorIndex);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, points, count);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}

// LineTo leaves out the end point, so a line from 0 to the face's size covers exactly its pixels.
// The casts expect positions that already lie near the face.
void DrawLine(HDC dc, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
{
    MoveToEx(dc, static_cast<int>(x0), static_cast<int>(y0), nullptr);
    LineTo(dc, static_cast<int>(x1), static_cast<int>(y1));
}

// One face's geometry along and across the ruler.
struct FaceAxis {
    bool vertical;
    std::int64_t zero; // the zero point along the ruler, in face coordinates
    int depth; // across the ruler
    bool innerIsHigh; // the work area lies beyond the face's high edge across
    long scale;
};

FaceAxis AxisOf(const VX_RULER& record, const FaceView& face)
{
    FaceAxis axis {};
    axis.vertical = IsVerticalSide(face.side);
    if (axis.vertical) {
        // Widened before subtracting, because a zero point held at the LONG limit could overflow
        // against the origin.
        axis.zero = std::int64_t { record.zero.y } - face.screenOrigin.y;
        axis.depth = face.size.cx;
        axis.innerIsHigh = face.side == VX_RULER_LEFT;
        axis.scale = record.yScale;
    } else {
        axis.zero = std::int64_t { record.zero.x } - face.screenOrigin.x;
        axis.depth = face.size.cy;
        axis.innerIsHigh = face.side == VX_RULER_TOP;
        axis.scale = record.xScale;
    }
    return axis;
}

void DrawTick(HDC dc, const FaceAxis& axis, std::int64_t at, int length)
{
    // Ticks start at the edge next to the work area and grow outwards: with depth 20 and length
    // 10, a top ruler draws from 20 to 10 and a bottom ruler from 0 to 10.
    const int inner = axis.innerIsHigh ? axis.depth : 0;
    const int outer = axis.innerIsHigh ? axis.depth - length : length;
    if (axis.vertical)
        DrawLine(dc, inner, at, outer, at);
    else
        DrawLine(dc, at, inner, at, outer);
}

struct LabelStyle {
    int extent; // along the ruler
    int textHeight; // of the font
    bool upright;
};

// Centres the text on the tick along the ruler and keeps it towards the outer edge, away from
// where the ticks start. Horizontal, upright vertical and turned vertical labels each need their
// own placing.
void DrawLabel(HDC dc, const FaceAxis& axis, BYTE side, const LabelStyle& style, std::int64_t at,
    const std::string& text)
{
    const int half = style.extent / 2;
    const int middle = axis.depth / 2;
    const int length = static_cast<int>(text.size());
    const int tick = static_cast<int>(at);
    if (!axis.vertical) {
        RECT place { tick - half, side == VX_RULER_TOP ? 1 : middle + 1, tick + half,
            side == VX_RULER_TOP ? middle : axis.depth };
        DrawTextA(dc, text.c_str(), length, &place, DT_CENTER | DT_NOCLIP);
        return;
    }
    if (style.upright) {
        RECT place { 1, tick - half + 1, axis.depth, tick + half };
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | (side == VX_RULER_RIGHT ? DT_RIGHT : DT_LEFT);
        DrawTextA(dc, text.c_str(), length, &place, format);
        return;
    }
    // Turned text starts at a point, so half its own length centres it. On the left it reads
    // upwards and starts below the tick: length 30 at tick 100 starts at y = 116. On the right it
    // reads downwards from 85, and its body extends left from the starting point, hence the added
    // text height.
    SIZE own {};
    GetTextExtentPoint32A(dc, text.c_str(), length, &own);
    if (side == VX_RULER_LEFT)
        TextOutA(dc, 1, tick + own.cx / 2 + 1, text.c_str(), length);
    else
        TextOutA(dc, middle + style.textHeight + 1, tick - own.cx / 2, text.c_str(), length);
}

} // namespace

void DrawBevel(HDC dc, const RECT& rect, int width, bool raised)
{
    if (width <= 0)
        return;
    // The plain (pressed) look: shadow along the top and left, light along the bottom and right;
    // the raised look is the same drawing from the opposite corners, inwards by -width.
    POINT a { rect.left, rect.top };
    // The corners are the last pixels inside the rectangle, hence the -1.
    POINT b { rect.right - 1, rect.bottom - 1 };
    int w = width;
    if (raised) {
        std::swap(a, b);
        w = -width;
    }
    // Each array is an L-shaped band of two sides. For a 20 by 20 rectangle and width 2, pressed,
    // this one runs (0,19), (0,0), (19,0), (17,2), (2,2), (2,17). Raised, the swapped corners and
    // negative width turn the same formulas into the bottom and right band.
    const POINT topLeft[] = { { a.x, b.y }, { a.x, a.y }, { b.x, a.y }, { b.x - w, a.y + w },
        { a.x + w, a.y + w }, { a.x + w, b.y - w } };
    const POINT bottomRight[] = { { a.x, b.y }, { b.x, b.y }, { b.x, a.y }, { b.x - w, a.y + w },
        { b.x - w, b.y - w }, { a.x + w, b.y - w } };
    FillPolygon(dc, topLeft, 6, COLOR_BTNSHADOW);
    FillPolygon(dc, bottomRight, 6, COLOR_3DLIGHT);
    // The two bands meet on the diagonals of two corners; a line in the face colour covers each
    // joint.
    HPEN seam = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    HGDIOBJ oldPen = SelectObject(dc, seam);
    DrawLine(dc, a.x, b.y, a.x + w, b.y - w);
    DrawLine(dc, b.x, a.y, b.x - w, a.y + w);
    SelectObject(dc, oldPen);
    DeleteObject(seam);
}

void DrawMarkLine(HDC dc, BYTE side, SIZE faceSize, POINT screenOrigin, POINT mark)
{
    // XOR with white inverts the pixels, so drawing the same line again restores them. Each mark
    // must therefore be drawn and erased at the same point, over unchanged pixels.
    const int oldMode = SetROP2(dc, R2_XORPEN);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(WHITE_PEN));
    if (IsVerticalSide(side)) {
        std::int64_t y = std::int64_t { mark.y } - screenOrigin.y;
        // A mark outside the face draws nothing, which is how a far-off point hides it.
        if (y >= 0 && y < faceSize.cy)
            DrawLine(dc, 0, y, faceSize.cx, y);
    } else {
        std::int64_t x = std::int64_t { mark.x } - screenOrigin.x;
        if (x >= 0 && x < faceSize.cx)
            DrawLine(dc, x, 0, x, faceSize.cy);
    }
    SelectObject(dc, oldPen);
    SetROP2(dc, oldMode);
}

void PaintFace(HDC dc, const VX_RULER& record, const FaceView& face, RulerDpi dpi)
{
    RECT client { 0, 0, face.size.cx, face.size.cy };
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const FaceAxis axis = AxisOf(record, face);
    // FirstMajorTicks divides by the scale, so a face without a positive one stays plain.
    if (axis.scale <= 0)
        return;

    LOGFONTA font = record.font;
    font.lfEscapement = 0;
    // Escapement is in tenths of a degree: 900 reads upwards, -900 downwards. Orientation is set
    // to the same angle so that the characters turn with their line.
    if (axis.vertical && !record.uprightLabels)
        font.lfEscapement = face.side == VX_RULER_LEFT ? 900 : -900;
    font.lfOrientation = font.lfEscapement;
    HFONT labelFont = CreateFontIndirectA(&font);
    HGDIOBJ oldFont = SelectObject(dc, labelFont);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));

    SIZE widest {};
    GetTextExtentPoint32A(dc, kWidestLabel, 6, &widest);
    TEXTMETRICA metrics {};
    GetTextMetricsA(dc, &metrics);
    const bool upright = axis.vertical && record.uprightLabels;
    const LabelStyle style { upright ? static_cast<int>(metrics.tmHeight) : static_cast<int>(widest.cx),
        static_cast<int>(metrics.tmHeight), upright };
    const int half = style.extent / 2;
    const bool labelled = record.font.lfHeight > 0;

    // The step is measured against the label's width even when upright labels take only their
    // height along the ruler.
    const long step = MajorStep(axis.scale, widest.cx);
    const std::int64_t stepPixels = UnitsToPixels(step, axis.scale);
    // 10 pixels across; on a vertical face the 9 is converted to the other axis' resolution first.
    const int minSpacing = axis.vertical ? MulDiv(9, dpi.y, dpi.x) + 1 : 10;
    const int n = Subdivisions(stepPixels, minSpacing);
    const auto lengths = TickLengths(axis.depth);
    const std::int64_t low = axis.vertical ? face.update.top : face.update.left;
    const std::int64_t high = axis.vertical ? face.update.bottom : face.update.right;
    const MajorTickRange first = FirstMajorTicks(axis.zero, low, high, half, step, axis.scale);

    // Each major tick carries the minor ticks of the step after it.
    auto drawStep = [&](std::int64_t at, std::int64_t label) {
        if (at >= low && at <= high)
            DrawTick(dc, axis, at, lengths[0]);
        // The label is drawn even when its tick lies outside the update span, because half of its
        // width may still reach in.
        if (labelled)
            DrawLabel(dc, axis, face.side, style, at, std::to_string(label));
        // The step is cut into 2n parts, so n = 4 gives seven minor ticks. They run in rising
        // order, which lets the loop stop at the first one past the span.
        for (int minor = 1; minor <= 2 * n - 1; ++minor) {
            const std::int64_t tick = at + MinorTickOffset(minor, n, step, axis.scale);
            if (tick > high)
                break;
            if (tick >= low)
                DrawTick(dc, axis, tick, lengths[MinorTickLevel(minor, n)]);
        }
    };
    auto majorAt = [&](std::int64_t i) { return UnitsToPixels(i * step, axis.scale); };
    for (std::int64_t i = first.firstForward; axis.zero + majorAt(i) - half <= high; ++i)
        drawStep(axis.zero + majorAt(i), i * step);
    // Starts at 1 because the forward loop owns the zero tick. Minor ticks lie after their major
    // tick, towards zero, so the loop goes on until a whole step, or half a label if longer, ends
    // before the span. Labels count distance from zero and are positive on both sides.
    for (std::int64_t i = std::max<std::int64_t>(first.firstBackward, 1);
         axis.zero - majorAt(i) + std::max<std::int64_t>(half, stepPixels) >= low; ++i)
        drawStep(axis.zero - majorAt(i), i * step);

    SelectObject(dc, oldFont);
    DeleteObject(labelFont);
    // The fill wiped out the mark, so it is drawn again, and last, so that a later XOR finds the
    // finished pixels beneath it.
    DrawMarkLine(dc, face.side, face.size, face.screenOrigin, record.lastMark);
}

} // namespace rulebar
