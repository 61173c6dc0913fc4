// What the high-low box, bars and labels share: chart points, polygons and lines through the
// engine's projection, and the layout's derived positions.
#pragma once

#include <jvchart/HiLoChart.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <span>

namespace jvchart {

// Coordinates are held here when converted to integers: far beyond any device, safe to add to.
inline constexpr float kMaxHiLoCoordinate = 1.0e9f;
// Label fonts are no taller than this whatever the rectangle.
inline constexpr int kMaxHiLoFontHeight = 4096;

// A float held to the coordinate range and truncated toward zero; 0 for NaN.
int HiLoCoordinate(float value);

// A point of the chart: x and y from the rectangle's top-left, z in depth units.
struct HiLoPoint {
    float x;
    float y;
    float z;
};

// The brush, or the hollow stock brush when it holds none (a transparent background).
HBRUSH BrushOrHollow(const gdi::GdiObject<HBRUSH>& brush);

// A polygon filled with the brush and outlined with the current pen.
void HiLoPolygon(const HiLoChart& chart, HDC hdc, HBRUSH brush, std::span<const HiLoPoint> points);
inline void HiLoPolygon(
    const HiLoChart& chart, HDC hdc, HBRUSH brush, std::initializer_list<HiLoPoint> points)
{
    HiLoPolygon(chart, hdc, brush, std::span(points.begin(), points.size()));
}
// Lines through the points with the current pen.
void HiLoPolyline(const HiLoChart& chart, HDC hdc, std::initializer_list<HiLoPoint> points);

// What bar `index` standing at x is made of, in chart units: half width, close tick's half
// height and length, the y of its High, Low and Close, and its depth.
struct HiLoBarShape {
    float x, hw, th, tl;
    float yH, yL, yC;
    float d;
};
// None outside a drawing or for a bar it does not have.
std::optional<HiLoBarShape> BarShapeOf(const HiLoChart& chart, int x, int index);

// The text drawn at the point with the alignment.
void TextAt(HDC hdc, POINT at, UINT align, const std::string& text);

// The box's left and right sides, half a slot outside the first and last bars.
JVCHART_API int BoxLeft(const HILOSTRUCT& record, float margin);
int BoxRight(const HILOSTRUCT& record, float margin);

// Where depth labels go for the view: left of the box, right of it (near-frontal views: neither).
bool DepthLabelsLeft(const HILOSTRUCT& record);
bool DepthLabelsRight(const HILOSTRUCT& record);

} // namespace jvchart
