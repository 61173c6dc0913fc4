// LineChart: the engine of line, area and scatter charts, and the colour shading that every
// engine uses.
#pragma once

#include <jvchart/ChartEngine.h>

class JVCHART_API LineChart : public ChartEngine {
public:
    LineChart() = default;
    LineChart& operator=(const LineChart& other) = default;

    // Each of red, green and blue at `percent` percent (rounded), at most 255; the top byte 0.
    // Above 100 percent brightens.
    static COLORREF LC_GetColorShade(COLORREF color, int percent);
};
