// BarChart: the engine of stacked, clustered, multiple, percent and 3D bar charts.
#pragma once

#include <jvchart/ChartEngine.h>

class JVCHART_API BarChart : public ChartEngine {
public:
    BarChart() = default;
    BarChart& operator=(const BarChart& other) = default;

    // Draws the chart into the rectangle, in two dimensions with an oblique depth or, for the 3D
    // kind, as solids in a box. A multiple bar chart draws one sub-chart per series.
    void DrawGraph(HDC hdc, int left, int top, int right, int bottom);
    // Draws the legend into the rectangle: a colour box and the name of every series in two rows;
    // the names' font is fitted by the rectangle's height when `fitByHeight` is non-zero, else by
    // the width of a column.
    void DrawLegend(HDC hdc, int left, int top, int right, int bottom, int fitByHeight);
    // The natural size of the legend in the device context's selected font, from (0, 0).
    RECT ClacDrawRectLegendChart(HDC hdc);
};
