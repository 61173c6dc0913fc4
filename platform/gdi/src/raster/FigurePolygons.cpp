#include "FigurePolygons.h"

#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gdi {
namespace {

// Coordinates come from outside (metafile records): sums and differences are taken in doubles
// and the points rounded back within the 32-bit range.
POINT Rounded(double x, double y)
{
    auto round
        = [](double v) { return static_cast<LONG>(std::lround(std::clamp(v, -2147483648.0, 2147483647.0))); };
    return { round(x), round(y) };
}

void Append(std::vector<POINT>& out, POINT q)
{
    if (out.empty() || q.x != out.back().x || q.y != out.back().y)
        out.push_back(q);
}

void Append(std::vector<POINT>& out, const std::vector<PointF>& points)
{
    for (const PointF& p : points)
        Append(out, Rounded(p.x, p.y));
}

// A quarter of the ellipse of radii rx, ry about (cx, cy), counter-clockwise on screen from the
// angle `from` (radians, y up).
void AppendQuarter(
    std::vector<POINT>& out, double cx, double cy, double rx, double ry, double from, double detail)
{
    const int steps
        = static_cast<int>(std::clamp(std::max(rx, ry) * detail * std::numbers::pi / 4, 2.0, 500.0));
    for (int i = 0; i <= steps; ++i) {
        const double a = from + std::numbers::pi / 2 * i / steps;
        Append(out, Rounded(cx + rx * std::cos(a), cy - ry * std::sin(a)));
    }
}

} // namespace

double FigureDetail(const Mapping& map)
{
    return std::max(std::fabs(map.ScaleX()), std::fabs(map.ScaleY()));
}

std::vector<POINT> EllipsePolygon(const RECT& box, double detail)
{
    std::vector<POINT> out;
    const POINT right { box.right, static_cast<LONG>((int64_t(box.top) + box.bottom) / 2) };
    Append(out, EllipseArc(box, right, right, false, detail));
    if (out.size() > 1 && out.front().x == out.back().x && out.front().y == out.back().y)
        out.pop_back();
    return out;
}

std::vector<POINT> RoundRectPolygon(const RECT& box, SIZE corner, double detail)
{
    const double left = std::min(box.left, box.right), right = std::max(box.left, box.right);
    const double top = std::min(box.top, box.bottom), bottom = std::max(box.top, box.bottom);
    const double rx = std::min(std::fabs(double(corner.cx)), right - left) / 2;
    const double ry = std::min(std::fabs(double(corner.cy)), bottom - top) / 2;
    std::vector<POINT> out;
    if (rx == 0 || ry == 0) {
        for (const auto& [x, y] :
            { std::pair { right, top }, { left, top }, { left, bottom }, { right, bottom } })
            out.push_back(Rounded(x, y));
        return out;
    }
    // Each corner a quarter of the corner ellipse, counter-clockwise from the top right.
    constexpr double kQuarter = std::numbers::pi / 2;
    AppendQuarter(out, right - rx, top + ry, rx, ry, 0, detail);
    AppendQuarter(out, left + rx, top + ry, rx, ry, kQuarter, detail);
    AppendQuarter(out, left + rx, bottom - ry, rx, ry, 2 * kQuarter, detail);
    AppendQuarter(out, right - rx, bottom - ry, rx, ry, 3 * kQuarter, detail);
    return out;
}

std::vector<POINT> ArcPolygon(
    ArcKind kind, const RECT& box, POINT start, POINT end, bool clockwise, double detail)
{
    std::vector<POINT> out;
    Append(out, EllipseArc(box, start, end, clockwise, detail));
    if (kind == ArcKind::Pie)
        out.push_back(Rounded((double(box.left) + box.right) / 2, (double(box.top) + box.bottom) / 2));
    return out;
}

} // namespace gdi
