// Pen outlines as regions: Bresenham lines with dash styles, wide lines as bands and disks.
#include "Stroke.h"

#include "DeviceContext.h"
#include "Geometry.h"
#include "Pen.h"
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace gdi {
namespace {

// Dash patterns of cosmetic pens in pixels: on, off, on, off …
std::span<const int> DashPattern(UINT style)
{
    static constexpr int kDash[] = { 18, 6 };
    static constexpr int kDot[] = { 3, 3 };
    static constexpr int kDashDot[] = { 9, 6, 3, 6 };
    static constexpr int kDashDotDot[] = { 9, 3, 3, 3, 3, 3 };
    static constexpr int kAlternate[] = { 1, 1 };
    switch (style) {
    case PS_DASH:
        return kDash;
    case PS_DOT:
        return kDot;
    case PS_DASHDOT:
        return kDashDot;
    case PS_DASHDOTDOT:
        return kDashDotDot;
    case PS_ALTERNATE:
        return kAlternate;
    default:
        return {};
    }
}

Region WideSegment(POINT a, POINT b, LONG width)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return Region();
    // Offsets of half the width across the segment; pixel centres sit at +0.5.
    const double nx = -dy / length * width / 2.0, ny = dx / length * width / 2.0;
    const PointF quad[] = { { a.x + 0.5 + nx, a.y + 0.5 + ny }, { b.x + 0.5 + nx, b.y + 0.5 + ny },
        { b.x + 0.5 - nx, b.y + 0.5 - ny }, { a.x + 0.5 - nx, a.y + 0.5 - ny } };
    return PolygonRegionF(quad);
}

Region Disk(POINT centre, LONG width)
{
    const LONG lo = width / 2;
    return EllipseRegion({ centre.x - lo, centre.y - lo, centre.x - lo + width, centre.y - lo + width });
}

} // namespace

LONG PenDeviceWidth(const DeviceContext& dc, const Pen& pen)
{
    return std::max<LONG>(1, dc.Map().LengthToDeviceX(pen.Width()));
}

void LinePixels(POINT a, POINT b, std::vector<POINT>& out)
{
    const LONG dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const LONG sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    LONG err = dx + dy;
    POINT p = a;
    for (;;) {
        out.push_back(p);
        if (p.x == b.x && p.y == b.y)
            break;
        const LONG e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            p.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            p.y += sy;
        }
    }
}

Region PixelRegion(std::vector<POINT> pixels)
{
    std::sort(pixels.begin(), pixels.end(), [](POINT a, POINT b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    Region::Builder builder;
    size_t i = 0;
    while (i < pixels.size()) {
        const LONG y = pixels[i].y;
        std::vector<Span> spans;
        for (; i < pixels.size() && pixels[i].y == y; ++i)
            spans.push_back({ pixels[i].x, pixels[i].x + 1 });
        builder.AddRow(y, std::move(spans));
    }
    return builder.Finish();
}

StrokeRegions StrokePolyline(std::span<const POINT> points, bool closed, const Pen& pen, LONG width)
{
    StrokeRegions out;
    if (points.empty() || pen.IsNull())
        return out;
    std::vector<POINT> path(points.begin(), points.end());
    if (closed && path.size() > 1)
        path.push_back(path.front());
    if (width > 1) {
        // Geometric pens draw solid with round ends and joins.
        for (size_t i = 0; i + 1 < path.size(); ++i)
            out.on = Region::Combine(out.on, WideSegment(path[i], path[i + 1], width), RGN_OR);
        for (const POINT& p : path)
            out.on = Region::Combine(out.on, Disk(p, width), RGN_OR);
        return out;
    }
    std::vector<POINT> pixels;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        LinePixels(path[i], path[i + 1], pixels);
        pixels.pop_back(); // each segment leaves out its end point, the next one's start
    }
    const std::span<const int> dashes = DashPattern(pen.LineStyle());
    if (dashes.empty()) {
        out.on = PixelRegion(std::move(pixels));
        return out;
    }
    std::vector<POINT> on, off;
    size_t dash = 0;
    int left = dashes[0];
    for (const POINT& p : pixels) {
        (dash % 2 == 0 ? on : off).push_back(p);
        if (--left == 0) {
            dash = (dash + 1) % dashes.size();
            left = dashes[dash];
        }
    }
    out.on = PixelRegion(std::move(on));
    out.off = Region::Combine(PixelRegion(std::move(off)), out.on, RGN_DIFF);
    return out;
}

void PaintStroke(DeviceContext& dc, const StrokeRegions& stroke)
{
    const Pen& pen = dc.SelectedPen();
    if (pen.IsNull())
        return;
    const DCState& s = dc.State();
    if (s.bkMode == OPAQUE && !stroke.off.IsEmpty())
        dc.PaintDeviceRegion(stroke.off, Ink::Solid(dc.ResolveColor(s.bkColor), s.rop2));
    dc.PaintDeviceRegion(stroke.on, Ink::Solid(dc.ResolveColor(pen.Color()), s.rop2));
}

} // namespace gdi
