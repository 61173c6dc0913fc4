// Point lists and rectangles: the cubic Bezier, containment and equality tests, bounding boxes,
// resizing about the centre, and the turning-point detector.
#include <jv32/Geometry.h>

#include "PointFlag.h"

#include <pravane/gdi/Rects.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

bool Between(LONG v, LONG a, LONG b)
{
    return std::min(a, b) <= v && v <= std::max(a, b);
}

bool SamePoint(const POINT& a, const POINT& b)
{
    return a.x == b.x && a.y == b.y;
}

LONG Narrow(int64_t v)
{
    return static_cast<LONG>(
        std::clamp<int64_t>(v, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

// A side scaled by a real factor, rounded half away from zero and kept within a LONG.
LONG ScaledSide(int64_t side, float k)
{
    double scaled = static_cast<double>(side) * k;
    scaled += scaled > 0 ? 0.5 : -0.5;
    if (!(std::fabs(scaled) < 2147483647.0))
        return scaled > 0 ? std::numeric_limits<LONG>::max() : std::numeric_limits<LONG>::min();
    return static_cast<LONG>(scaled);
}

// Moves one axis so that its new length keeps the old centre.
void Recentre(LONG& nearSide, LONG& farSide, int64_t newLength)
{
    int64_t length = static_cast<int64_t>(farSide) - nearSide;
    int64_t start = nearSide + (length - newLength) / 2;
    nearSide = Narrow(start);
    farSide = Narrow(start + newLength);
}

int64_t LengthByFactor(int64_t length, int k)
{
    return k > 0 ? length * k : length / -static_cast<int64_t>(k);
}

// Whether two coordinates differ by more than the relative tolerance `scale` (200 / tolerance).
bool Differs(LONG p, LONG q, int scale)
{
    if (p == q)
        return false;
    int64_t difference = static_cast<int64_t>(p) - q;
    int64_t sum = static_cast<int64_t>(p) + q;
    if (sum == 0 || difference != static_cast<int>(difference) || sum != static_cast<int>(sum))
        return true;
    return MulDiv(static_cast<int>(difference), scale, static_cast<int>(sum)) != 0;
}

} // namespace

POINT* Bezier(POINT* p, POINT* out, unsigned short count)
{
    if (!p || !out)
        return out;
    // Exact in 128 bits: n^3 times a coordinate reaches 2^79 for the largest counts.
    using Wide = __int128;
    const Wide n = static_cast<Wide>(count) + 1;
    const Wide n3 = n * n * n;
    const POINT& p0 = p[-1];
    const POINT p1 { jv32::WithoutPointFlag(p[0].x), p[0].y };
    const POINT p2 { jv32::WithoutPointFlag(p[1].x), p[1].y };
    const POINT& p3 = p[2];
    auto along = [&](Wide i, LONG c0, LONG c1, LONG c2, LONG c3) {
        Wide j = n - i;
        Wide sum = j * j * j * c0 + 3 * i * j * (j * c1 + i * c2) + i * i * i * c3;
        return static_cast<LONG>(sum / n3);
    };
    for (Wide i = 1; i <= count; ++i, ++out)
        *out = { along(i, p0.x, p1.x, p2.x, p3.x), along(i, p0.y, p1.y, p2.y, p3.y) };
    return out;
}

int IsPointInPoly(POINT point, POINT* poly, int n)
{
    if (!poly || n < 3)
        return 0;
    int edges = SamePoint(poly[0], poly[n - 1]) ? n - 1 : n;
    bool inside = false;
    for (int i = 0; i < edges; ++i) {
        const POINT& a = poly[i];
        const POINT& b = poly[(i + 1) % n];
        if ((a.y >= point.y) == (b.y >= point.y))
            continue;
        // The point lies left of the crossing when (x - a.x) * (b.y - a.y) < (y - a.y) * (b.x - a.x),
        // the comparison turned round for an edge going up; 64-bit so large coordinates cannot wrap.
        int64_t dy = static_cast<int64_t>(b.y) - a.y;
        int64_t lhs = (static_cast<int64_t>(point.x) - a.x) * dy;
        int64_t rhs = (static_cast<int64_t>(point.y) - a.y) * (static_cast<int64_t>(b.x) - a.x);
        if (dy > 0 ? lhs < rhs : lhs > rhs)
            inside = !inside;
    }
    return inside ? 1 : 0;
}

int IsPointInRect(RECT rect, POINT point)
{
    return Between(point.x, rect.left, rect.right) && Between(point.y, rect.top, rect.bottom) ? 1 : 0;
}

int IsAllPointsInRect(RECT* rect, POINT* points, int n)
{
    if (n > 0 && (!rect || !points))
        return 0;
    return std::all_of(
               points, points + std::max(n, 0), [&](const POINT& p) { return IsPointInRect(*rect, p); })
        ? 1
        : 0;
}

int IsAnyPointsInRect(RECT* rect, POINT* points, int n)
{
    if (n <= 0 || !rect || !points)
        return 0;
    return std::any_of(points, points + n, [&](const POINT& p) { return IsPointInRect(*rect, p); }) ? 1 : 0;
}

int IsRectIntersect(RECT* a, RECT* b)
{
    if (!a || !b)
        return 0;
    LONG left = std::max(std::min(a->left, a->right), std::min(b->left, b->right));
    LONG right = std::min(std::max(a->left, a->right), std::max(b->left, b->right));
    LONG top = std::max(std::min(a->top, a->bottom), std::min(b->top, b->bottom));
    LONG bottom = std::min(std::max(a->top, a->bottom), std::max(b->top, b->bottom));
    return left < right && top < bottom ? 1 : 0;
}

int IsRectPoints(RECT* rect, POINT* points, int n)
{
    if (!rect || !points || n < 1)
        return 0;
    int corners = 0;
    for (int i = 0; i < n - 1; ++i) {
        bool onVertical = points[i].x == rect->left || points[i].x == rect->right;
        bool onHorizontal = points[i].y == rect->top || points[i].y == rect->bottom;
        if (!onVertical && !onHorizontal)
            return 0;
        corners += onVertical && onHorizontal;
    }
    return corners == 4 ? 1 : 0;
}

int EqualPoly(POINT* a, POINT* b, int n)
{
    if (n <= 0)
        return 1;
    if (!a || !b)
        return 0;
    return std::equal(a, a + n, b, SamePoint) ? 1 : 0;
}

int ComparePoly(POINT* a, POINT* b, int n, int tolerance)
{
    if (tolerance <= 0)
        return EqualPoly(a, b, n);
    if (n <= 0)
        return 1;
    if (!a || !b)
        return 0;
    int scale = 200 / tolerance;
    for (int i = n - 1; i >= 0; --i)
        if (Differs(a[i].x, b[i].x, scale) || Differs(a[i].y, b[i].y, scale))
            return 0;
    return 1;
}

int SetBoundRect(RECT* out, POINT* points, int n)
{
    // An empty list has no bounds; reading its first point would read past it.
    if (!out || !points || n < 1)
        return 0;
    RECT bounds { points[0].x, points[0].y, points[0].x, points[0].y };
    for (int i = 1; i < n; ++i) {
        bounds.left = std::min(bounds.left, points[i].x);
        bounds.top = std::min(bounds.top, points[i].y);
        bounds.right = std::max(bounds.right, points[i].x);
        bounds.bottom = std::max(bounds.bottom, points[i].y);
    }
    *out = bounds;
    return 1;
}

int SizeRect(RECT* rect)
{
    if (!rect)
        return 0;
    int64_t size = std::llabs(static_cast<int64_t>(rect->right) - rect->left)
        + std::llabs(static_cast<int64_t>(rect->bottom) - rect->top);
    return static_cast<int>(std::min<int64_t>(size, std::numeric_limits<int>::max()));
}

int DoubleRect(RECT* out, RECT* source, RECT* bounds)
{
    if (!out || !source)
        return 0;
    RECT place = *source;
    const LONG w8 = Narrow((static_cast<int64_t>(place.right) - place.left) / 8);
    const LONG h8 = Narrow((static_cast<int64_t>(place.bottom) - place.top) / 8);
    // Down-left, then up-left, up-right and down-right of the source.
    const POINT kMoves[] = { { -w8, h8 }, { 0, -2 * h8 }, { 2 * w8, 0 }, { 0, 2 * h8 } };
    for (const POINT& move : kMoves) {
        place = { Narrow(static_cast<int64_t>(place.left) + move.x),
            Narrow(static_cast<int64_t>(place.top) + move.y),
            Narrow(static_cast<int64_t>(place.right) + move.x),
            Narrow(static_cast<int64_t>(place.bottom) + move.y) };
        // Both corners inside, as the platform counts: left and top edges in, right and bottom out.
        if (!bounds
            || (gdi::Contains(*bounds, POINT { place.left, place.top })
                && gdi::Contains(*bounds, POINT { place.right, place.bottom }))) {
            *out = place;
            return 1;
        }
    }
    place.right = std::min(place.right, bounds->right);
    place.bottom = std::min(place.bottom, bounds->bottom);
    *out = place;
    return 1;
}

int SizingRect(RECT* rect, int kx, int ky)
{
    if (!rect || kx == 0 || ky == 0)
        return 0;
    Recentre(rect->left, rect->right, LengthByFactor(static_cast<int64_t>(rect->right) - rect->left, kx));
    Recentre(rect->top, rect->bottom, LengthByFactor(static_cast<int64_t>(rect->bottom) - rect->top, ky));
    return 1;
}

int SizingRectEx(RECT* rect, float k)
{
    if (!rect || k == 0)
        return 0;
    return SizingRectEx(rect, k, k);
}

int SizingRectEx(RECT* rect, float kx, float ky)
{
    if (!rect)
        return 0;
    if (kx != 0)
        Recentre(rect->left, rect->right, ScaledSide(static_cast<int64_t>(rect->right) - rect->left, kx));
    if (ky != 0)
        Recentre(rect->top, rect->bottom, ScaledSide(static_cast<int64_t>(rect->bottom) - rect->top, ky));
    return 1;
}

int localextr(int x, int y, int index)
{
    // One detector for the whole process, as callers expect.
    static POINT previous {};
    static int directionX = 0;
    static int directionY = 0;
    int turned = 0;
    if (index != 0) {
        if (index == 1)
            directionX = directionY = 0;
        auto step = [](int now, LONG before, int& direction) {
            int next = now < before ? -1 : now > before ? 1 : direction;
            bool turn = direction != 0 && next == -direction;
            direction = next;
            return turn;
        };
        bool turnedX = step(x, previous.x, directionX);
        bool turnedY = step(y, previous.y, directionY);
        turned = turnedY ? 1 : turnedX ? -1 : 0;
    }
    previous = { x, y };
    return turned;
}
