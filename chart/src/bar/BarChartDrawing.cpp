// The bar engine's entry points: the whole chart or a multiple chart's grid of sub-charts, and
// the layout of one chart before its bars are drawn.
#include <jvchart/BarChart.h>

#include "Bar2DDrawing.h"
#include "Bar3DDrawing.h"
#include "BarFonts.h"
#include "BarFrame.h"
#include "BarRange.h"

#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ExportBoundary.h>
#include <windows.h>

#include <cstdlib>

namespace jvchart {

namespace {

// Works out everything DrawBars2D needs. The two fonts come back through the last parameters
// because the layout holds bare handles only; the caller must keep both alive as long as it uses
// the layout.
Bar2DLayout Layout2D(const BarFrame& bars, RECT chartRect, const BarValueScale& scale, LabelFont& labels,
    gdi::GdiObject<HFONT>& values)
{
    Bar2DLayout layout;
    layout.values = scale;
    const BarDirection direction = bars.Direction();
    const int categories = bars.Categories();
    // An estimate is needed because the real category width depends on the plot, the plot on the
    // room for labels, and that room on the fonts chosen here.
    const int estimated = CalcMaxBarWidth(chartRect, categories, direction);
    const POINT depth = BarDepthOffset(chartRect, bars.ShiftX(), bars.ShiftY());
    layout.dx = depth.x;
    layout.dy = depth.y;

    const MeasuringDC measuring(bars);
    const HDC measure = measuring.Get();
    // Undone before the measuring context goes, which takes the fonts out of the context while
    // they still exist.
    gdi::ScopedSaveDC saved(measure);
    labels = B_CreateLabelFont(bars, measure, chartRect, estimated);
    layout.labelLineHeight = labels.lineHeight;
    values = B_GetValFont(bars, measure, chartRect, scale);
    int valueWidth = 0;
    // B_GetValFont does not leave its font selected, so it is selected here before measuring.
    // Without a font the value width stays 0 and the layout keeps its defaults.
    if (values) {
        SelectObject(measure, values.Get());
        layout.valueLineHeight = LineHeightOf(measure);
        layout.valueCharWidth = CharWidthOf(measure);
        valueWidth = CalcMaxValWidth(bars, measure, scale);
    }

    BarScaleRoom room;
    room.categoryWidth = estimated;
    room.valueLabelWidth = valueWidth;
    room.labelLineHeight = labels.lineHeight;
    room.dx = layout.dx;
    room.dy = layout.dy;
    room.categories = categories;
    room.smallLabels = bars.Settings().serf == 1;
    layout.scale = B_CalcStatRect(chartRect, room, direction);
    layout.plot = layout.scale;
    if (bars.IsPercent()) {
        // The right inset is taken from the width left by the first: 1000 loses 50 on the left and
        // then 950 / 20 = 47 on the right.
        layout.plot.left += (gdi::Width(layout.plot)) / 20;
        layout.plot.right -= (gdi::Width(layout.plot)) / 20;
    }
    const RECT& plot = layout.plot;
    // Categories are stacked down the plot of a horizontal chart and run across that of a vertical
    // one.
    const int extent = direction == BarDirection::Horizontal ? gdi::Height(plot) : gdi::Width(plot);
    // DrawOneChart has already turned away charts without categories, so this never divides by 0.
    layout.categoryWidth = extent / categories;
    // The bar width setting is a percentage of the category: 75 of a width of 40 gives 30.
    layout.barThickness = MulDiv(layout.categoryWidth, bars.Settings().bwdt, 100);
    const BarBand band = B_CalcSurfUpDown(
        plot, scale.signFlags, labels.lineHeight, labels.widest, scale.min, scale.max, direction);
    layout.front = CalcSurfFrontRect(plot, band, layout.dx, layout.dy, direction);
    // Labels that still do not fit at the legible height are thinned out, not overlapped.
    if (direction == BarDirection::Vertical && labels.widest >= estimated)
        layout.labelStride = LabelStride(MulDiv(labels.widest, 1000, 950), layout.categoryWidth, categories);
    else if (direction == BarDirection::Horizontal && labels.lineHeight > layout.categoryWidth)
        layout.labelStride = LabelStride(labels.lineHeight, layout.categoryWidth, categories);
    layout.labelFont = labels.font.Get();
    layout.valueFont = values.Get();
    return layout;
}

// Scales the values first, as both kinds of drawing need the scale; a three-dimensional chart then
// leaves here, and a flat one goes on to its layout.
void DrawOneChart(BarFrame& bars, RECT rc)
{
    // A chart without series or categories has nothing to scale its cells by.
    if (bars.SeriesCount() < 1 || bars.Categories() < 1)
        return;
    const RECT chartRect = CalcSeriaRealRect(rc, bars.IsMultiple());
    const BarRange range = CalcChartMinMax(bars);
    const BarValueScale scale = ScaleBarValues(range.min, range.max,
        bars.Settings().simm != 0 ? SymmetricRange::Yes : SymmetricRange::No,
        bars.IsPercent() ? PercentChart::Yes : PercentChart::No);
    if (bars.Is3D()) {
        B_Paint3D(bars, chartRect, scale);
        return;
    }
    // These own the fonts whose handles the layout carries, so they have to live until DrawBars2D
    // returns.
    LabelFont labels;
    gdi::GdiObject<HFONT> values;
    const Bar2DLayout layout = Layout2D(bars, chartRect, scale, labels, values);
    DrawBars2D(bars, layout);
}

} // namespace

} // namespace jvchart

void BarChart::DrawGraph(HDC hdc, int left, int top, int right, int bottom)
{
    kernel::ExportBoundary([&] {
        const jvchart::WaitCursor wait;
        jvchart::BarFrame bars(*this, hdc);
        // Copied to the control's own member before any drawing starts.
        m_bMetafile = bars.Metafile() ? 1 : 0;
        const RECT rc { left, top, right, bottom };
        if (!bars.IsMultiple()) {
            jvchart::DrawOneChart(bars, rc);
            return;
        }
        // Read from the chart's size, not from the frame, whose series count is changed by
        // ShowOnlySeries in the loop.
        const int count = m_pSize->nCols;
        m_pSettings->nMultiCount = count;
        for (int index = 1; index <= count; ++index) {
            // Must come before the drawing: it narrows the frame to one series, which then fills
            // its own cell of the grid.
            bars.ShowOnlySeries(index);
            jvchart::DrawOneChart(bars, jvchart::GetSeriaPos(rc, count, index));
        }
    });
}
