// The drawing of a two-dimensional bar chart (stacked, clustered, multiple and percent) with an
// oblique depth: back wall with its grid, side wall, value labels, bars as boxes, the label
// band as a slab and the category labels on it, painted back to front.
#pragma once

#include "BarFrame.h"
#include "BarLayoutRects.h"
#include "BarScale.h"

namespace jvchart {

// The layout a two-dimensional drawing works in.
struct Bar2DLayout {
    RECT scale {}; // where the value labels stand
    RECT plot {}; // the back plane
    RECT front {}; // the label band's front face
    int categoryWidth = 0;
    int barThickness = 0;
    BarValueScale values;
    int dx = 0; // depth offset: a back face lies (dx, dy) from its front face
    int dy = 0;
    int labelLineHeight = 1;
    int labelStride = 1; // every how many categories a label is written
    int valueLineHeight = 0;
    int valueCharWidth = 0;
    HFONT labelFont = nullptr;
    HFONT valueFont = nullptr;
};

// Draws the whole chart, back to front, and leaves the system font selected.
void DrawBars2D(const BarFrame& frame, const Bar2DLayout& layout);

void DrawBackWall(const BarFrame& frame, const Bar2DLayout& layout);
void DrawSideWall(const BarFrame& frame, const Bar2DLayout& layout);
void B_DrawValues(const BarFrame& frame, const Bar2DLayout& layout);
void B_DrawSurface(const BarFrame& frame, const Bar2DLayout& layout);
void B_DrawSurfLabels(const BarFrame& frame, const Bar2DLayout& layout);

// The bars on one side of the band: up (positive values) or down (negative ones).
enum class BarSide { Up, Down };
void DrawBarSide(const BarFrame& frame, const Bar2DLayout& layout, BarSide side);

// The quadrilateral from the segment (left, top)-(right, bottom) to that segment moved by
// (a, b), with the current pen and brush.
void DrawWall(HDC hdc, RECT segment, int a, int b);

} // namespace jvchart
