// The bars of a two-dimensional bar chart: boxes with a front face, an end face and a side face
// toward the back, on either side of the label band.
#include "Bar2DDrawing.h"

#include "BarShades.h"

#include <pravane/gdi/Guards.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace jvchart {

namespace {

// One side's bars in the coordinates of their axes: `across` runs along the categories, `along`
// along the values. A vertical chart has across = x and along = y; a horizontal one the reverse.
struct BarRun {
    bool vertical = true;
    int base = 0; // the band's edge the bars start from
    int growth = 0; // +1 or −1 along the value axis
    int extent = 0; // the room of the side's bars at the back
    int frontLow = 0; // the front rectangle along the categories
    int frontHigh = 0;
    int depthAcross = 0; // the depth offset along the categories and along the values
    int depthAlong = 0;
};

BarRun MakeRun(const BarFrame& bars, const Bar2DLayout& layout, BarSide side)
{
    const RECT& f = layout.front;
    const RECT& p = layout.plot;
    BarRun run;
    run.vertical = bars.Direction() == BarDirection::Vertical;
    const bool up = side == BarSide::Up;
    if (run.vertical) {
        run.base = up ? f.top : f.bottom;
        run.growth = up ? -1 : 1;
        run.extent = up ? f.top + layout.dy - p.top : p.bottom - f.bottom - layout.dy;
        run.frontLow = f.left;
        run.frontHigh = f.right;
        run.depthAcross = layout.dx;
        run.depthAlong = layout.dy;
    } else {
        run.base = up ? f.right : f.left;
        run.growth = up ? 1 : -1;
        run.extent = up ? p.right - f.right - layout.dx : f.left + layout.dx - p.left;
        run.frontLow = f.top;
        run.frontHigh = f.bottom;
        run.depthAcross = layout.dy;
        run.depthAlong = layout.dx;
    }
    return run;
}

// A rectangle from spans across and along, in device coordinates.
RECT Box(const BarRun& run, int acrossLow, int acrossHigh, int alongA, int alongB)
{
    const int alongLow = std::min(alongA, alongB);
    const int alongHigh = std::max(alongA, alongB);
    return run.vertical ? RECT { acrossLow, alongLow, acrossHigh, alongHigh }
                        : RECT { alongLow, acrossLow, alongHigh, acrossHigh };
}

// Whether a logical unit is a pixel of the target, so that an outlined box can be painted as
// two rectangle fills, which the raster device paints directly, instead of a figure whose
// outline becomes a region.
bool DrawsInPixels(const BarFrame& bars)
{
    const HDC hdc = bars.Dc();
    return !bars.Metafile() && GetMapMode(hdc) == MM_TEXT && GetGraphicsMode(hdc) == GM_COMPATIBLE;
}

// The solid brushes of the bars' front faces, one per series, made once per drawing.
class FrontBrushes {
public:
    explicit FrontBrushes(const BarFrame& bars)
        : m_bars(bars)
        , m_brushes(static_cast<size_t>(std::max(0, bars.SeriesCount())) + 1)
    {
    }
    HBRUSH Of(int series)
    {
        gdi::GdiObject<HBRUSH>& brush = m_brushes[static_cast<size_t>(series)];
        if (!brush)
            brush.Reset(CreateSolidBrush(B_GetBarColor(m_bars, series, 0)));
        return brush.Get();
    }

private:
    const BarFrame& m_bars;
    std::vector<gdi::GdiObject<HBRUSH>> m_brushes;
};

void DrawFrontFace(
    const BarFrame& bars, FaceBrush& brush, FrontBrushes& fronts, int series, RECT face, bool pixels)
{
    const HDC hdc = bars.Dc();
    if (!pixels) {
        brush.Use(B_GetBarColor(bars, series, 0));
        Rectangle(hdc, face.left, face.top, face.right + 1, face.bottom + 1);
        return;
    }
    // The black one-pixel outline, then the interior inside it.
    const RECT outer { face.left, face.top, face.right + 1, face.bottom + 1 };
    FillRect(hdc, &outer, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const RECT inner { face.left + 1, face.top + 1, face.right, face.bottom };
    if (inner.left < inner.right && inner.top < inner.bottom)
        FillRect(hdc, &inner, fronts.Of(series));
}

void DrawBox(const BarFrame& bars, FaceBrush& brush, FrontBrushes& fronts, const BarRun& run, int series,
    int low, int high, int tip, int base, bool pixels)
{
    const HDC hdc = bars.Dc();
    const int dx = run.vertical ? run.depthAcross : run.depthAlong;
    const int dy = run.vertical ? run.depthAlong : run.depthAcross;
    DrawFrontFace(bars, brush, fronts, series, Box(run, low, high, base, tip), pixels);
    // The end face shows where the depth runs the way the bar grows; a depth of 0 counts with the
    // bars that grow downward or rightward.
    const bool endVisible = run.growth > 0 ? run.depthAlong >= 0 : run.depthAlong < 0;
    if (endVisible) {
        brush.Use(B_GetBarColor(bars, series, run.vertical ? 2 : 3));
        DrawWall(hdc, Box(run, low, high, tip, tip), dx, dy);
    }
    if (run.depthAcross != 0) {
        const bool highSide = run.depthAcross > 0;
        const int at = highSide ? high : low;
        const int shade = run.vertical ? (highSide ? 3 : 1) : (highSide ? 4 : 2);
        brush.Use(B_GetBarColor(bars, series, shade));
        DrawWall(hdc, Box(run, at, at, base, tip), dx, dy);
    }
}

// A bar too thin to show an outline around its colour: its front face filled flat, without
// the faces toward the back, which would cover its neighbours.
void DrawFlatBar(const BarFrame& bars, FrontBrushes& fronts, const BarRun& run, int series, int low, int high,
    int tip, int base)
{
    RECT face = Box(run, low, high, base, tip);
    face.right += 1;
    face.bottom += 1;
    FillRect(bars.Dc(), &face, fronts.Of(series));
}

} // namespace

void DrawBarSide(const BarFrame& bars, const Bar2DLayout& layout, BarSide side)
{
    const bool up = side == BarSide::Up;
    const double range = up ? layout.values.max : -layout.values.min;
    if (!(range > 0))
        return;
    const BarRun run = MakeRun(bars, layout, side);
    const HDC hdc = bars.Dc();
    gdi::ScopedSaveDC saved(hdc);
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    FaceBrush brush(bars);
    FrontBrushes fronts(bars);
    const bool pixels = DrawsInPixels(bars);

    const int categories = bars.Categories();
    const int seriesCount = bars.SeriesCount();
    const int w = layout.categoryWidth;
    const int t = layout.barThickness;
    const bool clustered = bars.IsClustered();
    const int barWidth = clustered && seriesCount > 0 ? t / seriesCount : t;
    const int margin = clustered ? (w - barWidth * seriesCount) / 2 : (w - t) / 2;
    // Clustered bars of less than two units would be outlines on top of one another: they are
    // spread over the cluster's thickness instead and filled flat.
    const bool flat = clustered && barWidth < 2;
    const int flatMargin = (w - t) / 2;
    // Seen from the far end of the category axis, categories are painted from that end, and
    // clustered series with them, so that each bar covers the side face of the one behind it.
    const bool reversed = run.depthAcross < 0;

    for (int i = 1; i <= categories; ++i) {
        const int category = reversed ? categories - i + 1 : i;
        double divisor = range;
        if (bars.IsPercent()) {
            const BarFrame::Sums sums = bars.CategorySums(category);
            divisor = up ? sums.positive : -sums.negative;
        }
        int low = 0;
        int high = 0;
        if (!reversed) {
            low = run.frontLow + (category - 1) * w + margin;
            high = low + barWidth;
        } else {
            high = run.frontHigh - (categories - category) * w - margin;
            low = high - barWidth;
        }
        int base = run.base;
        const int first = bars.FirstSeries();
        const int clusterLow = run.frontLow + (category - 1) * w + flatMargin;
        for (int k = first; k <= seriesCount; ++k) {
            const int series = clustered && reversed ? seriesCount - (k - first) : k;
            const double value = bars.Value(series, category);
            if (up ? value >= 0 : value < 0) {
                const int length
                    = divisor > 0 ? static_cast<int>(std::fabs(value) / divisor * run.extent + 0.5) : 0;
                const int tip = base + run.growth * length;
                if (length > 0 && flat) {
                    const int from = clusterLow + MulDiv(series - 1, t, seriesCount);
                    const int to = std::max(from, clusterLow + MulDiv(series, t, seriesCount) - 1);
                    DrawFlatBar(bars, fronts, run, series, from, to, tip, base);
                } else if (length > 0) {
                    DrawBox(bars, brush, fronts, run, series, low, high, tip, base, pixels);
                }
                if (!clustered)
                    base = tip;
            }
            if (clustered) {
                low += reversed ? -barWidth : barWidth;
                high += reversed ? -barWidth : barWidth;
            }
        }
    }
}

void DrawBars2D(const BarFrame& bars, const Bar2DLayout& layout)
{
    const HDC hdc = bars.Dc();
    SetBkMode(hdc, TRANSPARENT);
    DrawBackWall(bars, layout);
    DrawSideWall(bars, layout);
    if (layout.valueFont && bars.Settings().vy1f != 0) {
        SelectObject(hdc, layout.valueFont);
        B_DrawValues(bars, layout);
    }
    // Bars beyond the band are painted before it, those in front of it after.
    const bool vertical = bars.Direction() == BarDirection::Vertical;
    const BarSide behind = vertical ? (layout.dy < 0 ? BarSide::Down : BarSide::Up)
                                    : (layout.dx < 0 ? BarSide::Up : BarSide::Down);
    const BarSide inFront = behind == BarSide::Up ? BarSide::Down : BarSide::Up;
    DrawBarSide(bars, layout, behind);
    B_DrawSurface(bars, layout);
    if (layout.labelFont && bars.Settings().serf != 0) {
        SelectObject(hdc, layout.labelFont);
        B_DrawSurfLabels(bars, layout);
    }
    DrawBarSide(bars, layout, inFront);
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
}

} // namespace jvchart
