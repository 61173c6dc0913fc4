// Scan conversion of the area shapes into regions (device coordinates): polygons with either
// fill rule, ellipses, rounded rectangles, and pie and chord cuts of an ellipse.
#pragma once

#include <platform/GdiRegion.h>

#include <span>

namespace gdi {

// Takes a shape's rows as they are scanned, in increasing y. A row's spans come left to right
// and may be empty or touch; rows without spans may be left out.
class RowSink {
public:
    virtual void Row(LONG y, std::span<const Span> spans) = 0;

protected:
    ~RowSink() = default;
};

// Scan conversion visits only rows inside a window: the DC's clip bounds when drawing, this
// limit for free-standing regions. It bounds the work any coordinates can cause.
constexpr RECT kScanLimit { -(1 << 16), -(1 << 16), 1 << 16, 1 << 16 };

// Pixels whose centres lie inside the polygons. `counts` splits `points` into closed polygons.
Region PolygonRegion(std::span<const POINT> points, std::span<const INT> counts, int fillMode,
    const RECT& window = kScanLimit);
// The rows of PolygonRegion without the region, for painting them straight away. False, and no
// row given, when `counts` asks for more points than there are.
bool ScanPolygon(std::span<const POINT> points, std::span<const INT> counts, int fillMode, const RECT& window,
    RowSink& sink);
// The band of width `w` just inside a rectangle.
Region Frame(RECT rc, LONG w = 1);
// The band of a region `frame` wide and high just inside its edges (FrameRgn).
Region RegionFrame(const Region& region, SIZE frame);
// The ellipse inscribed in the box (right and bottom exclusive).
Region EllipseRegion(RECT box, const RECT& window = kScanLimit);
// Row y of EllipseRegion(box): an empty span when the row misses the ellipse.
Span EllipseRow(const RECT& box, LONG y);
// The rows of EllipseRegion without the region.
void ScanEllipse(RECT box, const RECT& window, RowSink& sink);
// The box with its corners rounded by an ellipse of cornerWidth × cornerHeight.
Region RoundRectRegion(RECT box, LONG cornerWidth, LONG cornerHeight, const RECT& window = kScanLimit);

// Double-precision points for curves before they are rounded to pixels.
struct PointF {
    double x;
    double y;
};
// Flattens cubic Béziers (start point, then three points per segment) into a polyline.
std::vector<POINT> FlattenBeziers(std::span<const POINT> points);
// Polygon points tracing the part of the ellipse in `box` from the ray towards `start` to the ray
// towards `end`, counter-clockwise on screen (or clockwise when `clockwise`). `detail` is the
// drawn size of one unit of the box, which the number of steps follows.
std::vector<PointF> EllipseArc(RECT box, POINT start, POINT end, bool clockwise, double detail = 1);
// Scan-converts a polygon of double-precision points (even-odd rule).
Region PolygonRegionF(std::span<const PointF> points, const RECT& window = kScanLimit);
// The rows of PolygonRegionF without the region.
void ScanPolygonF(std::span<const PointF> points, const RECT& window, RowSink& sink);

} // namespace gdi
