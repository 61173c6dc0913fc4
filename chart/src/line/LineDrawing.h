// What one drawing of a line chart works from: the device context, the engine data, the view
// and scales, and where perspective units land. Built afresh for every drawing; the settings
// are read, never written.
#pragma once

#include "LineProjection.h"
#include "LineScale.h"

#include <jvchart/LineChart.h>

#include <optional>
#include <span>
#include <string>

namespace jvchart {

// The kind of chart and its series count.
struct LINCHART {
    int xOffset = 0; // high 16 bits are taken from every category number
    int seriesCount = 0;
    bool areaFlag = false;
    bool y2Only = false; // every series is measured on Y2
    RECT bounds {};
};

JVCHART_API LINCHART InitLinChart(int left, int top, int right, int bottom, int seriesCount, int grtp);

// Missing cells are stored as the largest finite double (or the smallest normal one).
JVCHART_API bool IsMissingValue(double value);

class LineDrawing {
public:
    LineDrawing(LineChart& chart, HDC hdc, std::span<DATASERIES> series);

    const LineChart& Chart() const { return m_chart; }
    const CHARTSETTINGS& Settings() const { return *m_chart.m_pSettings; }
    HDC Dc() const { return m_hdc; }
    bool Metafile() const { return m_metafile; }
    // A screen device of two colours, where lines and outlines take a darker shade.
    bool TwoColourScreen() const { return m_twoColours; }
    bool Flat() const { return view.tilt < 0; }
    int Categories() const { return m_chart.m_pSize->nRows; }
    std::span<DATASERIES> Series() const { return m_series; }

    // A value as the line engine draws it: none for a missing cell or one that is not a finite
    // number; a stored 0 reads 0.001, magnitudes are held to 1e300.
    std::optional<double> Value(int series, int category) const;
    std::string CategoryLabel(int category) const;

    // Virtual x and y of a data point of the series, on its Y scale.
    POINT DataToVirtual(const DATASERIES& series, double x, double y) const;
    POINT Map(int x, int y, int z) const { return ToDevice(view, args, POINT3 { x, y, z }); }
    const SCALESTRUCT& YScale(const DATASERIES& series) const
    {
        return scales[SeriesAxis(lin.y2Only, series)];
    }

    LINCHART lin;
    GRAPHSTRUCT view;
    ONAXSTRUCT axes[3];
    SCALESTRUCT scales[3];
    DrawArgs args;

private:
    LineChart& m_chart;
    HDC m_hdc;
    bool m_metafile;
    bool m_twoColours;
    std::span<DATASERIES> m_series;
};

// Walls, scales, grid lines, ticks and labels, before any series.
void LC_DrawAxes(LineDrawing& drawing);
// One series' line: a polyline through its points, or its fitted curve sampled finely.
void LC_DrawLine(LineDrawing& drawing, const DATASERIES& series, int nearZ, int farZ);
void LC_DrawCurve(LineDrawing& drawing, const DATASERIES& series, int nearZ, int farZ, int fineness);
// The signs at a flat line chart's points.
void LC_DrawScatters(LineDrawing& drawing, const DATASERIES& series);
// One sign (1 rectangle .. 7 arrow; others draw nothing) in the rectangle, with a brush and a
// pen that may be null.
JVCHART_API void LC_DrawSign(HDC hdc, RECT rect, int sign, HBRUSH brush, HPEN pen);
// The sign's size for drawing arguments of that width and height: {w, h}.
JVCHART_API SIZE SignSize(int width, int height, bool fat, bool tall);
JVCHART_API int LC_DefineLineWidth(HDC hdc, int width, int height, bool metafile, int kind);

} // namespace jvchart
