/*
 * Turns a ruler record into window rectangles and a label height, and call arguments into a new
 * record. The functions work on plain values, with the screen resolution passed in, and touch no
 * window. Rectangles and label height both take the horizontal ruler's height from
 * HorizontalThickness, so the text is sized for the windows as they are placed.
 */
#include "RulerLayout.h"

#include <algorithm>
#include <cstring>

namespace rulebar {

int HorizontalThickness(int thickness, RulerDpi dpi)
{
    // A thickness of 20 at 96 pixels per inch across and 72 down gives 15, the same physical size.
    return MulDiv(thickness, dpi.y, dpi.x);
}

std::optional<RulerRects> LayOutRuler(const VX_RULER& record, RulerDpi dpi)
{
    if (record.thickness < 0 || record.bevel < 0 || record.xScale <= 0 || record.yScale <= 0)
        return std::nullopt;
    const RECT& area = record.area;
    const int across = record.thickness;
    const int down = HorizontalThickness(across, dpi);
    // Any code other than bottom counts as top, and any code other than right counts as left.
    const bool horizontalOnTop = record.horizontalSide != VX_RULER_BOTTOM;
    const bool verticalOnLeft = record.verticalSide != VX_RULER_RIGHT;

    RulerRects rects {};
    const LONG rowsTop = horizontalOnTop ? area.top : area.bottom - down;
    const LONG rowsBottom = horizontalOnTop ? area.top + down : area.bottom;
    const LONG columnsLeft = verticalOnLeft ? area.left : area.right - across;
    const LONG columnsRight = verticalOnLeft ? area.left + across : area.right;

    // The side rulers give way to the corner, so the three never overlap. An area of (0, 0, 400,
    // 300) with 20 both ways, top and left, gives horizontal (20, 0, 400, 20), vertical (0, 20,
    // 20, 300) and corner (0, 0, 20, 20).
    rects.horizontal = { verticalOnLeft ? area.left + across : area.left, rowsTop,
        verticalOnLeft ? area.right : area.right - across, rowsBottom };
    rects.vertical = { columnsLeft, horizontalOnTop ? area.top + down : area.top, columnsRight,
        horizontalOnTop ? area.bottom : area.bottom - down };
    rects.corner = { columnsLeft, rowsTop, columnsRight, rowsBottom };
    return rects;
}

int LabelFontHeight(const VX_RULER& record, RulerDpi dpi, int borderCx, int borderCy)
{
    const int borderX = record.border ? borderCx : 0;
    const int borderY = record.border ? borderCy : 0;
    const int down = HorizontalThickness(record.thickness, dpi);
    // Thickness 20 both ways, border 1 and bevel 2 leave 17, and 17 * 11 / 16 gives a height of
    // 11.
    const int room = std::min(record.thickness - borderX - record.bevel, down - borderY - record.bevel);
    return room * 11 / 16;
}

VX_RULER MakeRulerRecord(const RECT& area, int thickness, int bevel, LONG xScale, LONG yScale,
    const POINT& zero, BYTE horizontalSide, BYTE verticalSide, int border, int uprightLabels,
    const char* faceName)
{
    // The zeroed record also supplies the face name's terminator, since strncpy adds none when it
    // fills all kMaxFaceName characters.
    VX_RULER record {};
    record.area = area;
    record.horizontalSide = horizontalSide;
    record.verticalSide = verticalSide;
    record.thickness = thickness;
    record.bevel = bevel;
    record.xScale = xScale;
    record.yScale = yScale;
    record.border = border;
    record.uprightLabels = uprightLabels;
    if (faceName)
        std::strncpy(record.font.lfFaceName, faceName, kMaxFaceName);
    record.zero = zero;
    record.lastMark = { -1, -1 };
    return record;
}

} // namespace rulebar
