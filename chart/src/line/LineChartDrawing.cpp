// The line engine's driver: the working records of one drawing, the series records' ranges and
// fits, and the axes and then every series from the last to the first.
#include "LineDrawing.h"

#include "bar/BarFrame.h"
#include "ChartIds.h"
#include "base/LibraryModule.h"
#include "LineFit.h"
#include "bar/SeriesLegend.h"

#include <classlib/WinApp.h>
#include <classlib/Wnd.h>
#include <jv32/Drawing.h>
#include <jvchart/ChartHelpers.h>
#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Guards.h>
#include <windows.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace jvchart {

namespace {

// Draws a line chart and prepares its series records. For each drawing LC_DrawGraph locks the
// series block, builds a LineDrawing over it, refreshes every record's ranges and fit, and then
// draws the axes and the series. The records are changed in place, so their results outlast the
// drawing; PrepareLineSeries does that part alone, without a DC. Ranges come before fits, fits
// before scales, and scales before any series is placed, because each step reads what the one
// before it wrote.
constexpr double kLargestDrawnValue = 1e300;

ONAXSTRUCT InitOnAxStruct(int on, int minGiven, double minValue, int maxGiven, double maxValue, int stepGiven,
    double stepValue, int minorTicks, int tickMarks, int labelSize, int gridStyle)
{
    ONAXSTRUCT axis;
    axis.on = on;
    axis.minLimit = { minGiven, minValue };
    axis.maxLimit = { maxGiven, maxValue };
    axis.stepLimit = { stepGiven, stepValue };
    // A damaged record's counts and codes are held inside what the drawing can step and index.
    axis.minorTicks = std::clamp(minorTicks, 0, 100);
    axis.tickMarks = tickMarks;
    axis.labelSize = LabelSizeCode(labelSize);
    axis.gridStyle = GridStyleCode(gridStyle);
    return axis;
}

// Both Y axes start switched off; LC_DrawAxes passes them to LC_MakeScales before anything reads
// whether they are on.
void InitAxisStruct(const CHARTSETTINGS& s, ONAXSTRUCT axes[3])
{
    axes[kAxisX]
        = InitOnAxStruct(1, s.xbmi, s.xfmi, s.xbmx, s.xfmx, s.xbst, s.xfst, s.xmnr, s.xtic, s.serf, s.tgrx);
    axes[kAxisY1]
        = InitOnAxStruct(0, s.y1bi, s.y1fi, s.y1bx, s.y1fx, s.y1bs, s.y1fs, s.y1mn, s.y1tc, s.vy1f, s.tgrk);
    axes[kAxisY2]
        = InitOnAxStruct(0, s.y2bi, s.y2fi, s.y2bx, s.y2fx, s.y2bs, s.y2fs, s.y2mn, s.y2tc, s.vy2f, s.tgy2);
}

// Every series' count, value and category ranges for this drawing; nFirst and nLast span the
// categories of the series and every one before it.
void InitDataSeries(const LineDrawing& drawing)
{
    double first = DBL_MAX;
    double last = DBL_MIN;
    int number = 0;
    for (DATASERIES& series : drawing.Series()) {
        // Series and categories are numbered from 1 in the calls to Value and GetColor.
        ++number;
        series.nPoints = 0;
        std::fill(std::begin(series.dCoef), std::end(series.dCoef), 0.0);
        series.nCoef = 0;
        series.dSlope = 0;
        series.yMin = series.yMinCurve = DBL_MAX;
        series.yMax = series.yMaxCurve = DBL_MIN;
        series.xFirst = series.xLast = 0;
        series.nSeries = number;
        for (int category = 1; category <= drawing.Categories(); ++category) {
            const std::optional<double> value = drawing.Value(number, category);
            // A gap counts neither as a point nor towards the ranges.
            if (!value)
                continue;
            ++series.nPoints;
            if (*value > series.yMax)
                series.yMax = series.yMaxCurve = *value;
            if (*value < series.yMin)
                series.yMin = series.yMinCurve = *value;
            series.xLast = category;
            // Categories start at 1, so 0 safely means that no value has been found yet.
            if (series.xFirst == 0)
                series.xFirst = category;
        }
        series.crColor = drawing.Chart().GetColor(number);
        last = std::max(last, series.xLast);
        first = std::min(first, series.xFirst);
        // If series 1 covers 3 to 8 and series 2 covers 1 to 5, series 1 gets 3 to 8 and series 2
        // gets 1 to 8.
        series.nLast = static_cast<int>(last);
        series.nFirst = static_cast<int>(first);
    }
}

// The points a series' curve is fitted to: at category + 1.
std::vector<FPOINT> FitPoints(const LineDrawing& drawing, const DATASERIES& series, int number)
{
    std::vector<FPOINT> points;
    // nFirst is 0 once a series without values has been counted in, hence the lower bound of 1.
    for (int category = std::max(series.nFirst, 1); category <= series.nLast; ++category) {
        if (const std::optional<double> value = drawing.Value(number, category))
            points.push_back({ category + 1.0 - (drawing.lin.xOffset >> 16), *value });
    }
    return points;
}

void LC_CountSeries(const LineDrawing& drawing, DATASERIES& series, int number)
{
    // Cleared first, so that a series without a curve does not keep the result of an earlier fit;
    // DrawSeries decides by it.
    series.nFitResult = 0;
    if (series.nPoints > kMaxInterpolated && series.nCurve == kCurveInterpolate)
        series.nCurve = kCurveNone; // kept until the model's records are pushed again
    if (series.nCurve != kCurveNone)
        series.nFitResult = LC_FitCurve(series, FitPoints(drawing, series, number));
}

// Outlines the quadrilateral between the a-b edges of the two Y walls. The brush is hollow, as a
// filled one would cover the series just drawn.
void LC_RedrawGraphBorder(const LineDrawing& drawing)
{
    POINT3 corners[8];
    int a[3], b[3], c[3], d[3];
    LC_GetVirtualVertices(drawing.view.depth, corners);
    LC_GetWallsPoints(drawing.view.turn, drawing.view.tilt, a, b, c, d);
    const POINT border[4] = { ToDevice(drawing.view, drawing.args, corners[a[1]]),
        ToDevice(drawing.view, drawing.args, corners[b[1]]),
        ToDevice(drawing.view, drawing.args, corners[b[2]]),
        ToDevice(drawing.view, drawing.args, corners[a[2]]) };
    HDC hdc = drawing.Dc();
    const HGDIOBJ pen = SelectObject(hdc, GetStockObject(BLACK_PEN));
    const HGDIOBJ brush = SelectObject(hdc, GetStockObject(HOLLOW_BRUSH));
    Polygon(hdc, border, 4);
    SelectObject(hdc, brush);
    SelectObject(hdc, pen);
}

// Gives each series its own slice of the box's depth and draws its line or curve, then its marks.
void DrawSeries(LineDrawing& drawing, DATASERIES& series, int index, int count)
{
    const int depth = drawing.view.depth;
    // The slices share 14/8 of the depth, within a span from -depth to depth. For a depth of 80
    // and 2 series a band is 70: series 0 lies from -70 to 0 and series 1 from 0 to 70, with a
    // margin of 10 at each end. The count is the divisor and must not be 0.
    const int band = MulDiv(14, depth, 8 * count);
    const int front = depth / 8 + index * band - depth;
    // A sixth of the band is left free on both sides, so neighbouring series do not touch: -59 to
    // -11 for series 0 above.
    const int nearZ = front + band / 6;
    const int farZ = front + band - band / 6;
    // In the flat view a line width of 0 draws no line, which leaves only the marks; in depth the
    // ribbon is drawn whatever the width.
    if (!drawing.Flat() || series.nLineWidth != 0) {
        // A curve whose fit failed falls back to straight lines between its points.
        if (series.nCurve == kCurveNone
            || (series.nCurve <= kCurveExpDouble && series.nCurve > 0 && !series.nFitResult))
            LC_DrawLine(drawing, series, nearZ, farZ);
        else if (series.nCurve > 0 && series.nCurve <= kCurveExpDouble)
            LC_DrawCurve(drawing, series, nearZ, farZ, 0);
    }
    if (!drawing.lin.areaFlag && drawing.Flat() && series.nSign != 0)
        LC_DrawScatters(drawing, series);
    // In the flat view the lines can run over the frame, so it is drawn again after each series.
    if (drawing.Flat())
        LC_RedrawGraphBorder(drawing);
}

// Draws the whole chart into the rectangle. The series block stays locked until the end, because
// the records are used in place.
void LC_DrawGraph(LineChart& chart, HDC hdc, RECT rect)
{
    // A line needs at least two categories. The flag keeps repaints from showing the message
    // again.
    if (chart.m_pSize->nRows <= 1) {
        if (!chart.m_bDataFaultShown) {
            chart.m_bDataFaultShown = 1;
            CWnd* main = AfxGetMainWnd();
            MessageBoxA(main ? main->m_hWnd : nullptr, g_module.String(IDS_CHART_LINE_NEEDS_CATEGORIES),
                g_module.String(IDS_CHART_MESSAGE), MB_OK);
        }
        return;
    }
    kernel::GlobalLockGuard lock(chart.m_hSeries);
    // A failed lock matters only when there are series; with none, the walls and axes are still
    // drawn over an empty span.
    if (!lock && chart.m_pSize->nCols > 0) {
        MessageBoxA(nullptr, g_module.String(IDS_CHART_NO_MEMORY), g_module.String(IDS_CHART_ERROR), MB_OK);
        return;
    }
    const std::span<DATASERIES> series(lock ? lock.As<DATASERIES>() : nullptr,
        lock ? static_cast<size_t>(std::max(chart.m_pSize->nCols, 0)) : 0);
    // Saves the mapping mode and origins changed below, and RestoreDC puts them back at the end.
    const int saved = SaveDC(hdc);
    LineDrawing drawing(chart, hdc, series);
    if (!drawing.Metafile()) {
        // Work in pixels from here: the rectangle in device units, one unit a pixel.
        POINT corners[2] = { { rect.left, rect.top }, { rect.right, rect.bottom } };
        LPtoDP(hdc, corners, 2);
        SetMapMode(hdc, MM_TEXT);
        SetWindowOrgEx(hdc, 0, 0, nullptr);
        SetViewportOrgEx(hdc, 0, 0, nullptr);
        rect = { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
    }
    // Sorted only after the conversion, since a mapping mode whose y axis points up swaps top and
    // bottom.
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    const int width = gdi::Width(rect);
    const int height = gdi::Height(rect);

    InitDataSeries(drawing);
    // Every fit before the scales, so that they hold the curves' overshoot.
    for (int i = 0; i < static_cast<int>(series.size()); ++i)
        LC_CountSeries(drawing, series[i], i + 1);
    const GraphBox box = LC_CountGraphBox(drawing.view.turn, drawing.view.tilt, drawing.view.depth);
    // Leaves room around the plot for labels: 700 by 640 gives an inset of 100 on the left and top
    // and a plot of 500 by 410. The box's extents are kept at 1 or more, so a degenerate view
    // never passes on a zero size.
    drawing.args = { rect.left + MulDiv(width, 1, 7), rect.top + MulDiv(height, 10, 64), MulDiv(width, 5, 7),
        MulDiv(height, 41, 64), box.minX, box.minY, std::max(box.width, 1), std::max(box.height, 1) };

    const int count = static_cast<int>(series.size());
    LC_DrawAxes(drawing);
    // Goes from the last series to the first, so that the first ends up on top.
    for (int i = count - 1; i >= 0; --i)
        DrawSeries(drawing, series[i], i, count);
    RestoreDC(hdc, saved);
}

} // namespace

// Brings the records up to date for callers that need ranges and fits but draw nothing. Returns 0
// if the block cannot be locked, otherwise 1.
int PrepareLineSeries(LineChart& chart)
{
    kernel::GlobalLockGuard lock(chart.m_hSeries);
    if (!lock)
        return 0;
    const std::span<DATASERIES> series(
        lock.As<DATASERIES>(), static_cast<size_t>(std::max(chart.m_pSize->nCols, 0)));
    LineDrawing drawing(chart, nullptr, series);
    InitDataSeries(drawing);
    for (size_t i = 0; i < series.size(); ++i)
        LC_CountSeries(drawing, series[i], static_cast<int>(i) + 1);
    return 1;
}

// Chart type 0 sets neither flag, 1 only y2Only, 2 only areaFlag, and 3 both.
LINCHART InitLinChart(int left, int top, int right, int bottom, int seriesCount, int grtp)
{
    LINCHART lin;
    lin.seriesCount = seriesCount;
    lin.areaFlag = grtp == 2 || grtp == 3;
    lin.y2Only = grtp == 1 || grtp == 3;
    lin.bounds = { left, top, right, bottom };
    return lin;
}

bool IsMissingValue(double value)
{
    // Both markers are compared exactly, so a value that is merely close to one of them still
    // counts as data.
    return value == kMissingValue || value == DBL_MIN;
}

// The turn is taken as 100 - shfx, so the setting runs against the view's own direction.
// m_twoColours reads m_metafile, which therefore has to be declared before it in the class; it is
// true only for a raster display with one bit per pixel.
LineDrawing::LineDrawing(LineChart& chart, HDC hdc, std::span<DATASERIES> series)
    : lin(InitLinChart(0, 0, 0, 0, static_cast<int>(series.size()), chart.m_pSettings->grtp))
    , view(InitGraphStruct(100 - chart.m_pSettings->shfx, chart.m_pSettings->shfy, chart.m_pSettings->bwdt))
    , m_chart(chart)
    , m_hdc(hdc)
    , m_metafile(IsMetafileDC(hdc) != 0)
    , m_twoColours(!m_metafile && GetDeviceCaps(hdc, TECHNOLOGY) == DT_RASDISPLAY
          && GetDeviceCaps(hdc, BITSPIXEL) * GetDeviceCaps(hdc, PLANES) == 1)
    , m_series(series)
{
    InitAxisStruct(Settings(), axes);
}

// The one place where values are filtered: markers, NaN and infinities become an empty result. The
// limit of 1e300 lets two extreme values be subtracted without overflowing a double.
std::optional<double> LineDrawing::Value(int series, int category) const
{
    const double value = m_chart.GetValue(series, category);
    if (IsMissingValue(value) || !std::isfinite(value))
        return std::nullopt;
    return std::clamp(value, -kLargestDrawnValue, kLargestDrawnValue);
}

std::string LineDrawing::CategoryLabel(int category) const
{
    char text[kLabelSlot] = {};
    m_chart.GetCategoryLabel(category, text);
    // strnlen stops at the buffer's end, so a label that fills it without a terminator is still
    // read within bounds.
    return std::string(text, strnlen(text, sizeof text));
}

// Maps a value to the box's own coordinates, with the middle of the scale at 0: on a scale of 0 to
// 10 the value 5 gives 0, and the ends come out at about -kVirtualHalf and kVirtualHalf. The
// scales must have been made by LC_DrawAxes.
POINT LineDrawing::DataToVirtual(const DATASERIES& series, double x, double y) const
{
    auto toVirtual = [](double value, const SCALESTRUCT& scale) {
        const double range = scale.scaleMax - scale.scaleMin;
        // Written as a negation so that a NaN range is caught along with an empty or reversed one.
        if (!(range > 0))
            return 0;
        const double v = (value - scale.scaleMin) * (2.0 * kVirtualHalf) / range - kVirtualHalf + 0.5;
        // Values far off a fixed scale are held before the cast, because converting a double
        // outside int's range is undefined.
        return static_cast<int>(std::clamp(v, -1.0e6, 1.0e6));
    };
    return { toVirtual(x, scales[kAxisX]), toVirtual(y, YScale(series)) };
}

} // namespace jvchart

COLORREF LineChart::LC_GetColorShade(COLORREF color, int percent)
{
    return KU_ColorShade(color, percent);
}

// The sides may come in any order; LC_DrawGraph sorts them after its conversion to pixels.
void LineChart::DrawGraph(HDC hdc, int left, int top, int right, int bottom)
{
    kernel::ExportBoundary([&] {
        const jvchart::WaitCursor wait;
        m_hDC = hdc;
        m_bMetafile = IsMetafileDC(hdc) ? 1 : 0;
        jvchart::LC_DrawGraph(*this, hdc, RECT { left, top, right, bottom });
    });
}

void LineChart::DrawLegend(HDC hdc, int left, int top, int right, int bottom, int fitByHeight)
{
    kernel::ExportBoundary([&] {
        const jvchart::WaitCursor wait;
        jvchart::DrawSeriesLegend(*this, hdc, RECT { left, top, right, bottom }, fitByHeight != 0);
    });
}
