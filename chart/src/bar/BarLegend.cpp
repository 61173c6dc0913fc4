// The legend of a bar chart: a colour box and the name of every series, in two rows.
#include <jvchart/BarChart.h>

#include "BarFrame.h"
#include "SeriesLegend.h"

#include <pravane/kernel/ExportBoundary.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

// Draws the series legend under a wait cursor and, separately, measures the rectangle it needs,
// both taking their work through ExportBoundary.
void BarChart::DrawLegend(HDC hdc, int left, int top, int right, int bottom, int fitByHeight)
{
    kernel::ExportBoundary([&] {
        const jvchart::WaitCursor wait;
        jvchart::DrawSeriesLegend(*this, hdc, RECT { left, top, right, bottom }, fitByHeight != 0);
    });
}

// Text is measured in the font selected into hdc, so select the legend's font first. Five names,
// the widest 60 and the tallest 16, make (5 + 1) / 2 = 3 columns and a rectangle of 256 by 44; an
// odd count leaves one place empty.
RECT BarChart::ClacDrawRectLegendChart(HDC hdc)
{
    return kernel::ExportBoundary(RECT {}, [&] {
        int widest = 0;
        int tallest = 0;
        const std::vector<std::string> names = jvchart::SeriesNames(*this);
        for (const std::string& name : names) {
            SIZE extent {};
            GetTextExtentPoint32A(hdc, name.c_str(), static_cast<int>(name.size()), &extent);
            widest = std::max(widest, static_cast<int>(extent.cx));
            tallest = std::max(tallest, static_cast<int>(extent.cy));
        }
        const int columns = (static_cast<int>(names.size()) + 1) / 2;
        return RECT { 0, 0, columns * tallest + 4 + 8 * columns + columns * widest, 2 * tallest + 12 };
    });
}
