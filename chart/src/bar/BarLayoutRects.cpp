// The rectangles of a two-dimensional bar chart's layout.
#include "BarLayoutRects.h"

#include <win32/Strings.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace jvchart {

// Cuts a drawing rectangle down by fixed shares of its size to place the parts of a flat bar
// chart. Nothing is stored between calls, so results are carried forward by the caller: the
// category width estimate goes into the room for the scale rectangle, and the label band into its
// front face. Shares are in thousandths, rounded by MulDiv.
RECT AdjustChartRect(RECT rc)
{
    const int w = gdi::Width(rc);
    const int h = gdi::Height(rc);
    rc.left += MulDiv(w, 30, 1000);
    rc.right -= MulDiv(w, 30, 1000);
    rc.top += MulDiv(h, 155, 1000) + 1;
    rc.bottom -= h - MulDiv(h, 850, 1000) + 1;
    return rc;
}

// Rows come from the rounded root of the count, then columns are raised until all cells fit. Five
// charts give int(2.24 + 0.5) = 2 rows and 3 columns, so index 4 lands in row 1, column 0.
RECT GetSeriaPos(RECT rc, int count, int index)
{
    const RECT area = AdjustChartRect(rc);
    RECT cell = area;
    if (count > 1) {
        const int width = gdi::Width(area) + 1;
        const int height = gdi::Height(area) + 1;
        const int rows = static_cast<int>(std::sqrt(count) + 0.5);
        int columns = count / rows;
        if (columns * rows < count)
            ++columns;
        int cellWidth = width / columns;
        const int cellHeight = height / rows;
        const int row = (index - 1) / columns;
        const int column = (index - 1) % columns;
        int left = column * cellWidth;
        if (row >= rows - 1) {
            // The last row, with fewer cells, is centred as a group.
            const int inLastRow = count % columns == 0 ? columns : count % columns;
            cellWidth = std::min(cellWidth, width / inLastRow);
            // Two cells of 100 in a width of 300 leave 100 over, halved to a margin of 50, so they
            // start at 50 and 150. A single cell has no gap to divide by and takes half the whole
            // remainder.
            int gap = inLastRow == 1 ? width - cellWidth : (width - inLastRow * cellWidth) / (inLastRow - 1);
            gap /= 2;
            left = gap + column * cellWidth;
        }
        const int top = row * cellHeight;
        cell = { area.left + left, area.top + top, area.left + left + cellWidth - 1,
            area.top + top + cellHeight - 1 };
    }
    // The inset of one unit per side keeps neighbouring cells apart.
    return { cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1 };
}

RECT CalcSeriaRealRect(RECT rc, bool multiple)
{
    const int w = gdi::Width(rc) + 1;
    const int h = gdi::Height(rc) + 1;
    rc.left += MulDiv(w, 50, 1000);
    rc.top += MulDiv(h, 5, 1000) + (multiple ? MulDiv(h, 140, 1000) : 0);
    rc.right -= MulDiv(w, 50, 1000);
    rc.bottom -= MulDiv(h, 35, 1000);
    return rc;
}

int CalcMaxBarWidth(RECT rc, int categories, BarDirection direction)
{
    // The two spare widths keep the divisor above 0 even without categories; 600 units and 10
    // categories give 50.
    const int extent = direction == BarDirection::Horizontal ? gdi::Height(rc) + 1 : gdi::Width(rc) + 1;
    return static_cast<int>(static_cast<double>(extent) / (categories + 2) + 0.5);
}

RECT B_CalcStatRect(RECT rc, const BarScaleRoom& room, BarDirection direction)
{
    // The room of labels slanted by 21 degrees either way.
    const double slant = MulDiv(700, 30, 1000) * std::numbers::pi / 180;
    // s1 is negative, so subtracting it moves an edge inward. The cast cuts toward 0, so a
    // category width of 50 gives -17 and 18, not equal amounts.
    const int s1 = static_cast<int>(std::sin(-slant) * room.categoryWidth + 0.5);
    const int s2 = static_cast<int>(std::sin(slant) * room.categoryWidth + 0.5);
    const int labels = room.labelLineHeight;
    if (direction == BarDirection::Vertical) {
        rc.left -= s1;
        rc.right -= s2 + room.valueLabelWidth;
        rc.left += room.valueLabelWidth;
        rc.bottom -= std::abs(room.dy) + labels;
        rc.top += std::abs(room.dy) + labels;
        return rc;
    }
    rc.top -= s1;
    rc.bottom -= s2 + labels * 3 / 2;
    rc.top += labels * 3 / 2;
    rc.right -= std::abs(room.dx) + room.valueLabelWidth;
    rc.left += std::abs(room.dx) + room.valueLabelWidth;
    // Horizontal bars keep at least one unit of height per category.
    for (bool atBottom = true; gdi::Height(rc) <= room.categoryWidth * room.categories;
         atBottom = !atBottom) {
        // Growing both ends in turn keeps the plot centred until its height exceeds categoryWidth
        // times categories, which may take back room set aside for labels above.
        if (atBottom)
            ++rc.bottom;
        else
            --rc.top;
    }
    if (room.smallLabels) {
        rc.top += labels;
        rc.bottom -= labels;
    }
    return rc;
}

// The ratio is not finite when max is 0, but only the branches for both signs read it, so max must
// not be 0 with that flag.
BarBand B_CalcSurfUpDown(RECT rc, int signFlags, int labelLineHeight, int widestLabel, double min, double max,
    BarDirection direction)
{
    // With values of both signs the band divides the plot in the ratio of the range's sides.
    const double sides = std::fabs(min) / std::fabs(max) + 1;
    BarBand band;
    if (direction == BarDirection::Vertical) {
        if (signFlags & kBarBothSigns) {
            // For -50 to 100 the divisor is 1.5: a height of 321 with labels of 20 leaves 200
            // units above the band and 100 below.
            band.first = rc.top + static_cast<int>((gdi::Height(rc) - labelLineHeight - 1) / sides);
            band.second = band.first + 1 + labelLineHeight;
        } else if (signFlags & kBarNoPositive) {
            band.first = rc.top;
            band.second = rc.top + 1 + labelLineHeight;
        } else {
            band.second = rc.bottom;
            band.first = rc.bottom - labelLineHeight + 1;
        }
        return band;
    }
    int breadth = MulDiv(widestLabel, 1100, 1000);
    if (signFlags & kBarBothSigns) {
        breadth = std::max(breadth, labelLineHeight);
        band.first = rc.right - static_cast<int>((gdi::Width(rc) - breadth) / sides);
        band.second = band.first - breadth;
    } else if (signFlags & kBarNoPositive) {
        band.first = rc.right;
        band.second = rc.right - breadth;
    } else {
        band.second = rc.left;
        band.first = rc.left + breadth;
    }
    return band;
}

RECT CalcSurfFrontRect(RECT rc, BarBand band, int dx, int dy, BarDirection direction)
{
    if (direction == BarDirection::Vertical)
        return { rc.left - dx, band.first - dy, rc.right - dx - 1, band.second - dy - 1 };
    return { band.second - dx - 1, rc.top - dy, band.first - dx, rc.bottom - dy - 1 };
}

int LabelStride(int labelExtent, int cell, int count)
{
    if (labelExtent < cell || count <= 1)
        return 1;
    if (cell <= 0)
        return count;
    // Labels of 70 on cells 30 apart give 70 / 30 + 1 = 3, so they start 90 apart. A label exactly
    // as long as its cell already gets 2.
    return std::min(labelExtent / cell + 1, count);
}

POINT BarDepthOffset(RECT rc, int shiftX, int shiftY)
{
    // The divisor -50 turns the sign: width 500 with shift 25 gives -25, which CalcSurfFrontRect
    // subtracts, moving the front face 25 to the right.
    return { MulDiv(std::abs(gdi::Width(rc)) / 10, shiftX, -50),
        MulDiv(std::abs(rc.top - rc.bottom) / 10, shiftY, -50) };
}

} // namespace jvchart
