// A line chart's walls, grid lines, tick marks and labels.
#include "LineDrawing.h"

#include "bar/BarFonts.h"
#include "bar/BarScale.h"

#include <jvchart/ChartHelpers.h>
#include <pravane/gdi/Guards.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace jvchart {

namespace {

// More divisions than this along one axis (a damaged minor-tick count over thousands of
// categories) draw the major ones only.
constexpr int kMostDivisions = 20000;

// The box's corners and, for each axis k, the indices of the corners that frame its wall. The edge
// from a[k] to b[k] carries the ticks and labels, and the edge from c[k] to d[k] is where the grid
// lines end.
struct Box {
    POINT3 corners[8];
    int a[3], b[3], c[3], d[3];
};

// Worked out once per drawing, so that walls, grid and labels agree on the same edges.
Box BoxOf(const LineDrawing& drawing)
{
    Box box;
    LC_GetVirtualVertices(drawing.view.depth, box.corners);
    LC_GetWallsPoints(drawing.view.turn, drawing.view.tilt, box.a, box.b, box.c, box.d);
    return box;
}

// The point r/n along the edge from one corner to another, projected and put back on the
// projected edge.
POINT AlongEdge(const LineDrawing& drawing, const POINT3& from, const POINT3& to, int r, int n)
{
    const POINT start = ToDevice(drawing.view, drawing.args, from);
    const POINT end = ToDevice(drawing.view, drawing.args, to);
    // A scale with one tick comes here with n = 0; raising it to 1 puts the point on the starting
    // corner without a division by 0.
    POINT point = ToDevice(drawing.view, drawing.args, LC_MiddlePoint3(from, to, r, std::max(n, 1)));
    LC_CorrectMiddlePoint(start, end, point);
    return point;
}

// Projects the eight corners once, then fills the wall of each axis and one more face between the
// two Y walls.
void DrawBoxWalls(const LineDrawing& drawing, const Box& box)
{
    HDC hdc = drawing.Dc();
    POINT p[8];
    for (int i = 0; i < 8; ++i)
        p[i] = ToDevice(drawing.view, drawing.args, box.corners[i]);
    const COLORREF background = drawing.Settings().crBackground;
    // A high byte of 0xFF means no fill: the walls are then only outlined.
    const bool hollow = (background >> 24) == 0xFF;
    gdi::GdiObject<HBRUSH> fill(hollow ? nullptr : CreateSolidBrush(background & 0xFFFFFF));
    const HGDIOBJ brush = SelectObject(hdc, hollow ? GetStockObject(HOLLOW_BRUSH) : fill.Get());
    const HGDIOBJ pen = SelectObject(hdc, GetStockObject(BLACK_PEN));
    for (int k = 0; k < 3; ++k) {
        // Polygon joins its points in order, so d comes before c; a, b, c, d would cross over
        // itself.
        const POINT wall[4] = { p[box.a[k]], p[box.b[k]], p[box.d[k]], p[box.c[k]] };
        Polygon(hdc, wall, 4);
    }
    // Closes the box between the c-d edges of walls 1 and 2.
    const POINT edge[4] = { p[box.c[1]], p[box.d[1]], p[box.d[2]], p[box.c[2]] };
    Polygon(hdc, edge, 4);
    // The old objects go back before fill leaves its scope and deletes the brush.
    SelectObject(hdc, pen);
    SelectObject(hdc, brush);
}

// Code 0 gets no pen at all from the caller, so the solid default serves the remaining codes.
int GridPenStyle(int gridStyle)
{
    switch (gridStyle) {
    case 1:
        return PS_DOT;
    case 2:
        return PS_DASH;
    default:
        return PS_SOLID;
    }
}

// Draws the grid lines and tick marks of each axis that is on, walking its edge in equal
// divisions. The scales must have been made before.
void DrawGricks(const LineDrawing& drawing, const Box& box)
{
    HDC hdc = drawing.Dc();
    const int width = drawing.args.width;
    const int height = drawing.args.height;
    for (int k = kAxisX; k <= kAxisY2; ++k) {
        const ONAXSTRUCT& axis = drawing.axes[k];
        const SCALESTRUCT& scale = drawing.scales[k];
        if (!axis.on)
            continue;
        // With 5 ticks and 1 minor tick between them, every is 2 and there are 8 divisions: 0, 2,
        // 4, 6 and 8 are major, the odd ones minor.
        int every = axis.minorTicks + 1;
        // Computed in long long, because a large tick count times as many as 101 divisions can
        // exceed an int.
        long long divisions = static_cast<long long>(std::max(scale.ticks - 1, 0)) * every;
        if (divisions > kMostDivisions) {
            every = 1;
            divisions = std::max(scale.ticks - 1, 0);
        }
        const int n = static_cast<int>(divisions);
        // Width 0 is a one-pixel pen, which the dotted and dashed styles need: wider pens of this
        // kind are drawn solid.
        gdi::GdiObject<HPEN> gridPen(
            axis.gridStyle != 0 ? CreatePen(GridPenStyle(axis.gridStyle), 0, RGB(0, 0, 0)) : nullptr);
        // Keeps the gaps of dotted and dashed lines clear; in opaque mode they would be painted in
        // the background colour.
        const int previousMode = SetBkMode(hdc, TRANSPARENT);
        // Runs up to and including n, so both ends of the edge get a mark, and a one-tick scale
        // still gets one.
        for (int r = 0; r <= n; ++r) {
            const POINT p = AlongEdge(drawing, box.corners[box.a[k]], box.corners[box.b[k]], r, n);
            const bool major = r % every == 0;
            if (major && gridPen) {
                const POINT q = AlongEdge(drawing, box.corners[box.c[k]], box.corners[box.d[k]], r, n);
                const HGDIOBJ old = SelectObject(hdc, gridPen.Get());
                MoveToEx(hdc, p.x, p.y, nullptr);
                LineTo(hdc, q.x, q.y);
                SelectObject(hdc, old);
            }
            if (axis.tickMarks) {
                const HGDIOBJ old = SelectObject(hdc, GetStockObject(BLACK_PEN));
                // LineTo moved the current position to the far end of the grid line, so the tick
                // starts again from p.
                MoveToEx(hdc, p.x, p.y, nullptr);
                if (k == kAxisX)
                    LineTo(hdc, p.x, p.y + (major ? height / 35 : height / 50));
                else
                    LineTo(hdc, p.x + (k == kAxisY1 ? -1 : 1) * (major ? width / 50 : width / 75), p.y);
                SelectObject(hdc, old);
            }
        }
        SetBkMode(hdc, previousMode);
    }
}

// The cell one label may take up, as a share of the plot. For 360 by 240 it is 20 by 12, 40 by 20
// for code 2 and 72 by 34 for code 3. A tiny plot gives 0, which DrawAxisLabels checks for.
SIZE LC_DefineLabelSize(int labelSize, int width, int height)
{
    switch (labelSize) {
    case 2:
        return { width / 9, height / 12 };
    case 3:
        return { width / 5, height / 7 };
    default:
        return { width / 18, height / 20 };
    }
}

// How many ticks apart the labels go: every tick when they fit, else the largest spacing that
// divides the ticks evenly and leaves at most `wanted` - 1 intervals.
int LabelSpacing(int ticks, int wanted)
{
    const int intervals = ticks - 1;
    // One tick has no intervals to divide; the caller takes 0 as a single label.
    if (intervals <= 0)
        return 0;
    // 13 ticks with 6 wanted: 12 intervals are not divisible by 5 but are by 4, so a label goes on
    // every 3rd tick. A prime count such as 11 falls through to 1 and labels only the two ends.
    int v = std::max(wanted - 1, 1);
    while (v > 1 && intervals % v != 0)
        --v;
    return intervals / v;
}

// On a display DrawText places the text within the rectangle. In a metafile it is anchored by text
// alignment instead: Y labels at the rectangle's bottom, X labels at its top.
void WriteLabel(const LineDrawing& drawing, int k, RECT rect, const std::string& text, UINT alignment)
{
    HDC hdc = drawing.Dc();
    const int length = static_cast<int>(text.size());
    if (!drawing.Metafile()) {
        // DrawTextA takes a rectangle it may write to, hence the copy.
        RECT r = rect;
        DrawTextA(hdc, text.c_str(), length, &r, DT_SINGLELINE | DT_NOCLIP | DT_BOTTOM | alignment);
        return;
    }
    // The value set here is replaced in each branch; the call is made for the previous alignment,
    // which is put back at the end.
    const UINT previous = SetTextAlign(hdc, TA_BASELINE);
    if (k == kAxisY1) {
        SetTextAlign(hdc, TA_RIGHT | TA_BOTTOM);
        TextOutA(hdc, rect.right, rect.bottom, text.c_str(), length);
    } else if (k == kAxisY2) {
        SetTextAlign(hdc, TA_LEFT | TA_BOTTOM);
        TextOutA(hdc, rect.left, rect.bottom, text.c_str(), length);
    } else if (alignment == DT_RIGHT) {
        SetTextAlign(hdc, TA_RIGHT | TA_TOP);
        TextOutA(hdc, rect.right, rect.top, text.c_str(), length);
    } else if (alignment == DT_LEFT) {
        SetTextAlign(hdc, TA_LEFT | TA_TOP);
        TextOutA(hdc, rect.left, rect.top, text.c_str(), length);
    } else {
        SetTextAlign(hdc, TA_CENTER | TA_TOP);
        TextOutA(hdc, (rect.left + rect.right) / 2, rect.top, text.c_str(), length);
    }
    SetTextAlign(hdc, previous);
}

// Labels each axis in three steps: how many labels fit, what they say, and where they go. The font
// can only be chosen once the texts are known, as its width depends on the longest.
void DrawAxisLabels(const LineDrawing& drawing, const Box& box)
{
    HDC hdc = drawing.Dc();
    const int width = drawing.args.width;
    const int height = drawing.args.height;
    const int turn = drawing.view.turn;
    for (int k = kAxisX; k <= kAxisY2; ++k) {
        const ONAXSTRUCT& axis = drawing.axes[k];
        const SCALESTRUCT& scale = drawing.scales[k];
        if (!axis.on || axis.labelSize == 0)
            continue;
        const SIZE character = LC_DefineLabelSize(axis.labelSize, width, height);
        // Also keeps the divisions by the cell size below from dividing by 0.
        if (character.cx < 1 || character.cy < 1)
            continue;
        const POINT3& from = box.corners[box.a[k]];
        const POINT3& to = box.corners[box.b[k]];
        const POINT start = ToDevice(drawing.view, drawing.args, from);
        const POINT end = ToDevice(drawing.view, drawing.args, to);
        // An edge 300 long with cells 20 wide has room for 300 / 20 + 1 = 16 labels.
        const int fitX = std::abs(end.x - start.x) / character.cx + 1;
        const int fitY = std::abs(end.y - start.y) / character.cy + 1;
        // A turned X edge can run more down than across, so the roomier direction counts for it; Y
        // labels are stacked, so only their height matters. At least 3 are asked for.
        const int wanted = std::max(k == kAxisX ? std::max(fitX, fitY) : fitY, 3);
        const int every = LabelSpacing(scale.ticks, wanted);

        std::vector<std::pair<int, std::string>> labels;
        const double largest = std::max(std::fabs(scale.scaleMin), std::fabs(scale.scaleMax));
        // The step is never below 1, or a spacing of 0 would keep the loop from advancing.
        for (int i = 0; i < scale.ticks; i += std::max(every, 1)) {
            const double value = i * scale.step + scale.scaleMin;
            labels.emplace_back(i,
                k == kAxisX
                    ? drawing.CategoryLabel(static_cast<int>(value + 0.5) + (drawing.lin.xOffset >> 16))
                    : ScaleLabelText(value, scale.step, largest));
            if (every == 0)
                break; // a one-tick scale is labelled at its only tick
        }
        size_t longest = 0;
        for (const auto& label : labels)
            longest = std::max(longest, label.second.size());
        if (longest == 0)
            continue;
        // The cell's width is shared among the longest label's characters: 60 for 10 characters is
        // 6 each. Short labels count as 6, so they are not stretched.
        const int divisor = longest < 7 ? 6 : static_cast<int>(longest);
        gdi::GdiObject<HFONT> font(
            KU_CreateFont(ChartFaceName().c_str(), 0, 0, character.cy, character.cx / divisor));
        // Declared after the font and so destroyed before it: the old font is selected again when
        // this one is deleted.
        const gdi::ScopedSelect selected(hdc, font.Get());
        const int previousMode = SetBkMode(hdc, TRANSPARENT);
        // The length of a major tick, as in DrawGricks, so that the labels clear the marks.
        const int t = k == kAxisX ? height / 35 : width / 50;
        for (const auto& [i, text] : labels) {
            // Dividing by the ticks alone puts label i exactly at major tick i, whatever the minor
            // ticks are.
            const POINT p = AlongEdge(drawing, from, to, i, scale.ticks - 1);
            RECT rect {};
            UINT alignment = DT_CENTER;
            if (k == kAxisY1) {
                rect.right = p.x - 3 * t / 2;
                rect.left = rect.right - character.cx;
                alignment = DT_RIGHT;
            } else if (k == kAxisY2) {
                rect.left = p.x + 3 * t / 2;
                rect.right = rect.left + character.cx;
                alignment = DT_LEFT;
            }
            if (k != kAxisX) {
                rect.top = p.y - character.cy / 2;
            } else {
                // Divides first and then multiplies, in integers: 12 gives 15.
                rect.top = p.y + (t / 4) * 5;
                // Labels are centred under the tick when the view is flat or turned by 1 to 11.
                // From 12 on they end near it, and otherwise they begin near it, with a sixteenth
                // of a cell of overlap.
                if (drawing.Flat() || (turn >= 1 && turn <= 11)) {
                    rect.left = p.x - character.cx / 2;
                    rect.right = rect.left + character.cx;
                } else if (turn >= 12) {
                    rect.right = p.x + character.cx / 16;
                    rect.left = rect.right - character.cx;
                    alignment = DT_RIGHT;
                } else {
                    rect.left = p.x - character.cx / 16;
                    rect.right = rect.left + character.cx;
                    alignment = DT_LEFT;
                }
            }
            rect.bottom = rect.top + character.cy;
            WriteLabel(drawing, k, rect, text, alignment);
        }
        SetBkMode(hdc, previousMode);
    }
}

} // namespace

// The order matters: the walls are filled first so that they do not cover the lines, and the
// scales are made before the grid and labels read them. They stay in the drawing for the series
// that follow.
void LC_DrawAxes(LineDrawing& drawing)
{
    const Box box = BoxOf(drawing);
    DrawBoxWalls(drawing, box);
    LC_MakeScales(drawing.lin.y2Only, drawing.axes, drawing.scales, drawing.Series());
    DrawGricks(drawing, box);
    DrawAxisLabels(drawing, box);
}

} // namespace jvchart
