// LineChart: the engine of line, area and scatter charts, and the colour shading that every
// engine uses.
#pragma once

#include <jvchart/ChartEngine.h>

class JVCHART_API LineChart : public ChartEngine {
public:
    LineChart() = default;
    LineChart& operator=(const LineChart& other) = default;

    // Draws the chart into the rectangle: lines, areas or curves flat, or as ribbons and solids
    // in a turned and tilted box, over walls, grids and labels. A table of fewer than two
    // categories draws nothing and says so once for the data it has.
    void DrawGraph(HDC hdc, int left, int top, int right, int bottom);
    // Draws the legend into the rectangle: a colour box and the name of every series in two rows;
    // the names' font is fitted by the rectangle's height when `fitByHeight` is non-zero, else by
    // the width of a column.
    void DrawLegend(HDC hdc, int left, int top, int right, int bottom, int fitByHeight);

    // Each of red, green and blue at `percent` percent (rounded), at most 255; the top byte 0.
    // Above 100 percent brightens.
    static COLORREF LC_GetColorShade(COLORREF color, int percent);
};

namespace jvchart {

// Fills every series record as a drawing does before it draws: the value and category ranges,
// the fall-back of interpolation over more than twelve values, and the fitted curves. 0 when the
// engine holds no series block.
JVCHART_API int PrepareLineSeries(LineChart& chart);

} // namespace jvchart
