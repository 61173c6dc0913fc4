// Where the three windows of a ruler set go, the label font's size, and the record that
// VX_CreateRuler fills from its arguments.
#pragma once

#include <rulebar32/rulebar32.h>

#include <optional>

namespace rulebar {

// The longest face name kept; LOGFONTA holds 31 characters and the terminator.
inline constexpr int kMaxFaceName = LF_FACESIZE - 1;

struct RulerRects {
    RECT horizontal;
    RECT vertical;
    RECT corner;
};

// The screen's pixels per inch across and down.
struct RulerDpi {
    int x;
    int y;
};

// The horizontal ruler's height: the thickness in the other axis' pixels.
int HorizontalThickness(int thickness, RulerDpi dpi);

// The three rectangles of a ruler set; nothing when the thickness or bevel is negative or a
// scale is not above 0.
std::optional<RulerRects> LayOutRuler(const VX_RULER& record, RulerDpi dpi);

// The label font's height: 11/16 of the room left on the thinner ruler after border and bevel;
// 0 or below means no labels. Its width is 5/16 of that.
int LabelFontHeight(const VX_RULER& record, RulerDpi dpi, int borderCx, int borderCy);

// The record VX_CreateRuler makes: the face name cut to kMaxFaceName characters, the other font
// fields zero and the last mark at (-1, -1).
VX_RULER MakeRulerRecord(const RECT& area, int thickness, int bevel, LONG xScale, LONG yScale,
    const POINT& zero, BYTE horizontalSide, BYTE verticalSide, int border, int uprightLabels,
    const char* faceName);

} // namespace rulebar
