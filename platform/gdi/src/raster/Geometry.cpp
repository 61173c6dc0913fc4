// Scan conversion: a pixel belongs to a shape when its centre does, so the right and bottom
// edges of every shape are exclusive, as GDI fills them.
#include "Geometry.h"

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gdi {
namespace {

// An edge with what every row asks of it worked out once.
struct Edge {
    double x0, y0;
    double dx, dy; // x1 - x0, y1 - y0
    double top, bottom;
    int direction; // +1 downwards, -1 upwards
};

// First pixel whose centre is at or right of x, kept inside a range every sum of two fits.
LONG FirstPixelFrom(double x)
{
    return static_cast<LONG>(std::clamp(std::ceil(x - 0.5), -1073741824.0, 1073741824.0));
}

// Where a row crosses an edge.
struct Crossing {
    double x;
    int direction;
};

// Puts a row's crossings in order of x. Most rows cross a few edges, which insertion orders
// fastest. Crossings at one x may come in any order: that changes only the empty spans between
// them.
void SortByX(std::vector<Crossing>& crossings)
{
    constexpr size_t kFew = 16;
    if (crossings.size() > kFew) {
        std::sort(crossings.begin(), crossings.end(),
            [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        return;
    }
    for (size_t i = 1; i < crossings.size(); ++i) {
        const Crossing c = crossings[i];
        size_t at = i;
        for (; at > 0 && c.x < crossings[at - 1].x; --at)
            crossings[at] = crossings[at - 1];
        crossings[at] = c;
    }
}

void ScanEdges(const std::vector<Edge>& edges, int fillMode, const RECT& window, RowSink& sink)
{
    if (edges.empty())
        return;
    double minY = edges[0].top, maxY = edges[0].bottom;
    for (const Edge& e : edges) {
        minY = std::min(minY, e.top);
        maxY = std::max(maxY, e.bottom);
    }
    std::vector<Crossing> crossings;
    crossings.reserve(edges.size());
    std::vector<Span> spans;
    const LONG first = static_cast<LONG>(std::max<double>(std::floor(minY), window.top));
    const LONG last = static_cast<LONG>(std::min<double>(std::ceil(maxY), window.bottom));
    for (LONG y = first; y < last; ++y) {
        const double yc = y + 0.5;
        crossings.clear();
        for (const Edge& e : edges) {
            if (yc < e.top || yc >= e.bottom)
                continue;
            crossings.push_back({ e.x0 + (yc - e.y0) * e.dx / e.dy, e.direction });
        }
        SortByX(crossings);
        spans.clear();
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].direction;
            const bool inside = fillMode == WINDING ? winding != 0 : (i % 2) == 0;
            if (inside)
                spans.push_back({ FirstPixelFrom(crossings[i].x), FirstPixelFrom(crossings[i + 1].x) });
        }
        if (!spans.empty())
            sink.Row(y, spans);
    }
}

// Collects scanned rows into a region.
class RegionSink final : public RowSink {
public:
    void Row(LONG y, std::span<const Span> spans) override
    {
        if (spans.size() == 1) {
            m_builder.AddRow(y, spans[0]);
            return;
        }
        m_row.assign(spans.begin(), spans.end());
        m_builder.AddRow(y, m_row);
    }
    Region Finish() { return m_builder.Finish(); }

private:
    Region::Builder m_builder;
    std::vector<Span> m_row;
};

void AddEdge(std::vector<Edge>& edges, double x0, double y0, double x1, double y1)
{
    if (y0 != y1)
        edges.push_back({ x0, y0, x1 - x0, y1 - y0, std::min(y0, y1), std::max(y0, y1), y1 > y0 ? 1 : -1 });
}

} // namespace

bool ScanPolygon(std::span<const POINT> points, std::span<const INT> counts, int fillMode, const RECT& window,
    RowSink& sink)
{
    std::vector<Edge> edges;
    size_t first = 0;
    for (INT count : counts) {
        if (count < 0 || static_cast<size_t>(count) > points.size() - first)
            return false;
        for (INT i = 0; i < count; ++i) {
            const POINT& a = points[first + i];
            const POINT& b = points[first + (i + 1) % count];
            AddEdge(edges, a.x, a.y, b.x, b.y);
        }
        first += count;
    }
    ScanEdges(edges, fillMode, window, sink);
    return true;
}

Region PolygonRegion(
    std::span<const POINT> points, std::span<const INT> counts, int fillMode, const RECT& window)
{
    RegionSink region;
    return ScanPolygon(points, counts, fillMode, window, region) ? region.Finish() : Region();
}

void ScanPolygonF(std::span<const PointF> points, const RECT& window, RowSink& sink)
{
    std::vector<Edge> edges;
    for (size_t i = 0; i < points.size(); ++i) {
        const PointF& a = points[i];
        const PointF& b = points[(i + 1) % points.size()];
        AddEdge(edges, a.x, a.y, b.x, b.y);
    }
    ScanEdges(edges, ALTERNATE, window, sink);
}

Region PolygonRegionF(std::span<const PointF> points, const RECT& window)
{
    RegionSink region;
    ScanPolygonF(points, window, region);
    return region.Finish();
}

Span EllipseRow(const RECT& box, LONG y)
{
    if (IsEmpty(box) || y < box.top || y >= box.bottom)
        return {};
    const double cx = (double(box.left) + box.right) / 2.0, cy = (double(box.top) + box.bottom) / 2.0;
    const double rx = (double(box.right) - box.left) / 2.0, ry = (double(box.bottom) - box.top) / 2.0;
    const double dy = (y + 0.5 - cy) / ry;
    if (std::fabs(dy) >= 1.0)
        return {};
    const double half = rx * std::sqrt(1.0 - dy * dy);
    const Span row { FirstPixelFrom(cx - half), FirstPixelFrom(cx + half) };
    return row.left < row.right ? row : Span {};
}

void ScanEllipse(RECT box, const RECT& window, RowSink& sink)
{
    if (IsEmpty(box))
        return;
    for (LONG y = std::max(box.top, window.top); y < std::min(box.bottom, window.bottom); ++y) {
        const Span row = EllipseRow(box, y);
        if (row.left < row.right)
            sink.Row(y, { &row, 1 });
    }
}

Region EllipseRegion(RECT box, const RECT& window)
{
    RegionSink region;
    ScanEllipse(box, window, region);
    return region.Finish();
}

Region RoundRectRegion(RECT box, LONG cornerWidth, LONG cornerHeight, const RECT& window)
{
    if (IsEmpty(box))
        return Region();
    const double rx = std::min<double>(std::fabs(double(cornerWidth)), double(box.right) - box.left) / 2.0;
    const double ry = std::min<double>(std::fabs(double(cornerHeight)), double(box.bottom) - box.top) / 2.0;
    if (rx <= 0 || ry <= 0)
        return Region(box);
    Region::Builder builder;
    for (LONG y = std::max(box.top, window.top); y < std::min(box.bottom, window.bottom); ++y) {
        const double yc = y + 0.5;
        double inset = 0;
        double dy = 0;
        if (yc < box.top + ry)
            dy = (box.top + ry - yc) / ry;
        else if (yc > box.bottom - ry)
            dy = (yc - (box.bottom - ry)) / ry;
        if (dy >= 1.0)
            continue;
        inset = rx - rx * std::sqrt(1.0 - dy * dy);
        builder.AddRow(y, Span { FirstPixelFrom(box.left + inset), FirstPixelFrom(box.right - inset) });
    }
    return builder.Finish();
}

std::vector<POINT> FlattenBeziers(std::span<const POINT> points)
{
    std::vector<POINT> out;
    if (points.empty())
        return out;
    out.push_back(points[0]);
    for (size_t i = 1; i + 2 < points.size(); i += 3) {
        const POINT p0 = points[i - 1], p1 = points[i], p2 = points[i + 1], p3 = points[i + 2];
        // Enough steps that no chord strays far from the curve: about one per two pixels of hull.
        // In doubles: the differences and the hull of far points overflow 32 bits.
        auto length = [](POINT a, POINT b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); };
        const double hull = length(p0, p1) + length(p1, p2) + length(p2, p3);
        const int steps = static_cast<int>(std::clamp(hull / 2, 1.0, 1000.0));
        for (int s = 1; s <= steps; ++s) {
            const double t = static_cast<double>(s) / steps, u = 1 - t;
            const double x
                = u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x;
            const double y
                = u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y;
            const POINT p { static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y)) };
            if (p.x != out.back().x || p.y != out.back().y)
                out.push_back(p);
        }
        if (out.back().x != p3.x || out.back().y != p3.y)
            out.push_back(p3);
    }
    return out;
}

std::vector<PointF> EllipseArc(RECT box, POINT start, POINT end, bool clockwise, double detail)
{
    const double cx = (double(box.left) + box.right) / 2.0, cy = (double(box.top) + box.bottom) / 2.0;
    const double rx = std::fabs(double(box.right) - box.left) / 2.0,
                 ry = std::fabs(double(box.bottom) - box.top) / 2.0;
    // Angles measured with y up, so that counter-clockwise means counter-clockwise on screen.
    const double a0 = std::atan2(cy - start.y, start.x - cx);
    double a1 = std::atan2(cy - end.y, end.x - cx);
    const double full = 2 * std::numbers::pi;
    if (!clockwise) {
        while (a1 <= a0)
            a1 += full;
    } else {
        while (a1 >= a0)
            a1 -= full;
    }
    const int steps
        = static_cast<int>(std::clamp(std::fabs(a1 - a0) * std::max(rx, ry) * detail / 2, 4.0, 2000.0));
    std::vector<PointF> out;
    out.reserve(steps + 1);
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + (a1 - a0) * i / steps;
        out.push_back({ cx + rx * std::cos(a), cy - ry * std::sin(a) });
    }
    return out;
}

Region Frame(RECT rc, LONG w)
{
    return Region::Combine(
        Region(rc), Region({ rc.left + w, rc.top + w, rc.right - w, rc.bottom - w }), RGN_DIFF);
}

Region RegionFrame(const Region& region, SIZE frame)
{
    // The region less its erosion by the frame's width across and height down.
    Region inner = region;
    for (const POINT d :
        { POINT { frame.cx, 0 }, POINT { -frame.cx, 0 }, POINT { 0, frame.cy }, POINT { 0, -frame.cy } }) {
        Region shifted = region;
        shifted.Offset(d.x, d.y);
        inner = inner.Intersect(shifted);
    }
    return Region::Combine(region, inner, RGN_DIFF);
}

} // namespace gdi
