// Windows that show the chart object's sample data as line, area and high-low charts, each drawn
// with DChart::DrawG and its legend with DChart::DrawL.
#pragma once

#include <windows.h>

namespace host {

enum class SampleChart {
    Line2D, // flat lines with signs, the first series as an interpolated curve
    Area3D, // areas as solids in a tilted box
    Line3DTurned, // ribbons in a box turned by six steps
    HiLoKinds, // the four high-low kinds side by side
};

// Opens a window over `owner` showing the chart, with the legend beneath for types that have
// one; it frees its charts when closed. The window, or null.
HWND OpenChartSampleWindow(HWND owner, SampleChart which);

} // namespace host
