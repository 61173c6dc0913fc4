// The rectangles of a two-dimensional bar chart's layout: the grid of sub-charts of a multiple
// bar chart, the chart, scale and front rectangles, and the label band (the zero plane).
#pragma once

#include <jvchart/Export.h>

#include "BarScale.h"

#include <win32/WinTypes.h>

namespace jvchart {

enum class BarDirection { Vertical, Horizontal };

// The margins of a multiple bar chart's grid of sub-charts.
JVCHART_API RECT AdjustChartRect(RECT rc);

// The cell of sub-chart `index` (from 1) of `count`, in rows of about √count cells with the
// last row's cells spread over the width; the whole margined rectangle when count < 2.
JVCHART_API RECT GetSeriaPos(RECT rc, int count, int index);

// The chart rectangle inside the drawing rectangle; a multiple bar chart's cells leave more
// room at the top.
JVCHART_API RECT CalcSeriaRealRect(RECT rc, bool multiple);

// First estimate of the width of one category: the extent along the categories over their
// count plus two.
JVCHART_API int CalcMaxBarWidth(RECT rc, int categories, BarDirection direction);

// What the scale rectangle leaves room for around the bars.
struct BarScaleRoom {
    int categoryWidth = 0; // estimated, from CalcMaxBarWidth
    int valueLabelWidth = 0;
    int labelLineHeight = 0;
    int dx = 0; // depth offset
    int dy = 0;
    int categories = 0;
    bool smallLabels = false; // category labels of the Small size
};

// The scale rectangle: the chart rectangle less the room of the value labels, the category
// labels and the depth offset.
JVCHART_API RECT B_CalcStatRect(RECT rc, const BarScaleRoom& room, BarDirection direction);

// The two edges of the label band across the value axis: for vertical bars its top (first) and
// bottom (second) edge, for horizontal bars its right (first) and left (second) edge.
struct BarBand {
    int first = 0;
    int second = 0;
};

JVCHART_API BarBand B_CalcSurfUpDown(RECT rc, int signFlags, int labelLineHeight, int widestLabel, double min,
    double max, BarDirection direction);

// The band's front face: the band moved into the front plane, against the depth offset.
JVCHART_API RECT CalcSurfFrontRect(RECT rc, BarBand band, int dx, int dy, BarDirection direction);

// Category labels are never made lower than this, in device units: below it they are specks.
constexpr int kLegibleLabelHeight = 8;

// Every how many categories a label is written so that labels `labelExtent` long, centred on
// cells `cell` apart, leave room between them: 1 when each fits its own cell, at most `count`
// (only the first label) when the cells have no extent.
JVCHART_API int LabelStride(int labelExtent, int cell, int count);

// The depth offset of a chart rectangle for shifts running from -50 to 50.
JVCHART_API POINT BarDepthOffset(RECT rc, int shiftX, int shiftY);

} // namespace jvchart
