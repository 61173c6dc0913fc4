// Segments and ellipse arcs as point lists for the metafile import.
#include "PolygonOutline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace metagfx {

namespace {

constexpr double kTurn = 6.283186; // 2π as the import has always taken it
constexpr double kArcPiece = 0.5235988; // 30°

} // namespace

RECT Normalised(RECT box)
{
    if (box.right < box.left)
        std::swap(box.left, box.right);
    if (box.bottom < box.top)
        std::swap(box.top, box.bottom);
    return box;
}

void AppendSegment(std::vector<POINT>& out, POINT from, POINT to, int step, bool withStart)
{
    const int dx = to.x - from.x, dy = to.y - from.y;
    const int n = std::max(std::abs(dx) + 1, std::abs(dy) + 1) / std::max(step, 1);
    if (n < 2) {
        out.push_back(to);
        return;
    }
    if (withStart)
        out.push_back(from);
    const float stepX = static_cast<float>(dx) / n, stepY = static_cast<float>(dy) / n;
    float x = static_cast<float>(from.x), y = static_cast<float>(from.y);
    for (int i = 0; i < n; ++i) {
        x += stepX;
        y += stepY;
        out.push_back({ static_cast<LONG>(x), static_cast<LONG>(y) });
    }
}

double RadialAngle(const RECT& box, POINT radial)
{
    const RECT b = Normalised(box);
    const double cx = b.right / 2 + b.left / 2, cy = b.bottom / 2 + b.top / 2;
    double a = std::atan2(radial.y - cy, radial.x - cx);
    if (a < 0)
        a += kTurn;
    return a;
}

void AppendArc(std::vector<POINT>& out, RECT box, double a0, double a1, int step, bool withFirst)
{
    // A box given right to left or bottom to top is the same ellipse; its radii must not be
    // negative, or the step count would be too.
    box = Normalised(box);
    const int cx = box.right / 2 + box.left / 2, cy = box.bottom / 2 + box.top / 2;
    const int rx = box.right / 2 - box.left / 2, ry = box.bottom / 2 - box.top / 2;
    if (a1 <= a0)
        a1 += kTurn;
    const int k = (std::max(rx, ry) / std::max(step, 1) + 2) * static_cast<int>((a1 - a0) / kArcPiece + 1);
    const double increment = (a1 - a0) / k;
    // By index rather than by summing the increment, so that the last point is a1's.
    for (int i = withFirst ? 0 : 1; i <= k; ++i) {
        const double t = a0 + i * increment;
        out.push_back({ static_cast<LONG>(std::cos(t) * rx + cx), static_cast<LONG>(std::sin(t) * ry + cy) });
    }
}

} // namespace metagfx
