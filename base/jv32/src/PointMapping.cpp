// Mapping points, sizes and lengths from one rectangle's coordinates to another's.
#include <jv32/Geometry.h>

#include "PointFlag.h"

#include <windows.h>

#include <pravane/gdi/Rects.h>

#include <cstdint>

namespace {

// v scaled by to / from; a zero `from` has no scale, and everything lands on 0.
int Scale(int64_t v, int64_t to, int64_t from)
{
    if (from == 0 || from != static_cast<int>(from) || to != static_cast<int>(to) || v != static_cast<int>(v))
        return 0;
    return MulDiv(static_cast<int>(v), static_cast<int>(to), static_cast<int>(from));
}

int MapX(int64_t x, const RECT& from, const RECT& to)
{
    return static_cast<int>(
        static_cast<int64_t>(Scale(x - from.left, gdi::Width64(to), gdi::Width64(from))) + to.left);
}

int MapY(int64_t y, const RECT& from, const RECT& to)
{
    return static_cast<int>(
        static_cast<int64_t>(Scale(y - from.top, gdi::Height64(to), gdi::Height64(from))) + to.top);
}

} // namespace

POINT* MapPoints(const RECT* from, const RECT* to, POINT* points, int n)
{
    if (!from || !to || !points)
        return points;
    for (int i = 0; i < n; ++i, ++points)
        *points = { MapX(points->x, *from, *to), MapY(points->y, *from, *to) };
    return points;
}

POINTS* MapPoints(const RECT* from, const RECT* to, POINTS* points, int n)
{
    if (!from || !to || !points)
        return points;
    for (int i = 0; i < n; ++i, ++points)
        *points = { static_cast<SHORT>(MapX(points->x, *from, *to)),
            static_cast<SHORT>(MapY(points->y, *from, *to)) };
    return points;
}

POINT* MapPointsEx(const RECT* from, const RECT* to, POINT* points, int n)
{
    if (!from || !to || !points)
        return points;
    for (int i = 0; i < n; ++i, ++points) {
        uint32_t x = static_cast<uint32_t>(points->x);
        uint32_t mapped = static_cast<uint32_t>(MapX(jv32::WithoutPointFlag(points->x), *from, *to));
        points->x = static_cast<LONG>((mapped & ~jv32::kPointFlagBit) | (x & jv32::kPointFlagBit));
        points->y = MapY(points->y, *from, *to);
    }
    return points;
}

SIZE* MapSize(const RECT* from, const RECT* to, SIZE* sizes, int n)
{
    if (!from || !to || !sizes)
        return sizes;
    for (int i = 0; i < n; ++i, ++sizes)
        *sizes = { Scale(sizes->cx, gdi::Width64(*to), gdi::Width64(*from)),
            Scale(sizes->cy, gdi::Height64(*to), gdi::Height64(*from)) };
    return sizes;
}

POINTS* MapSize(const RECT* from, const RECT* to, POINTS* sizes, int n)
{
    if (!from || !to || !sizes)
        return sizes;
    for (int i = 0; i < n; ++i, ++sizes)
        *sizes = { static_cast<SHORT>(Scale(sizes->x, gdi::Width64(*to), gdi::Width64(*from))),
            static_cast<SHORT>(Scale(sizes->y, gdi::Height64(*to), gdi::Height64(*from))) };
    return sizes;
}

int* MapDist(int from, int to, int* lengths, int n)
{
    if (!lengths)
        return lengths;
    for (int i = 0; i < n; ++i, ++lengths)
        *lengths = Scale(*lengths, to, from);
    return lengths;
}

short* MapDist(int from, int to, short* lengths, int n)
{
    if (!lengths)
        return lengths;
    for (int i = 0; i < n; ++i, ++lengths)
        *lengths = static_cast<short>(Scale(*lengths, to, from));
    return lengths;
}
