// Rectangle arithmetic on RECT and POINT, as the platform counts: the left and top edges are
// inside a rectangle, the right and bottom edges outside, and a rectangle without area is empty.
#pragma once

#include <win32/WinTypes.h>

#include <algorithm>
#include <cstdint>

namespace gdi {

// The width and height of a rectangle of any edge type (RECT, RECTL, 16-bit and floating ones),
// in the edges' own arithmetic: negative when the edges are the wrong way round.
template <class Rect>
constexpr auto Width(const Rect& rc) -> decltype(rc.right - rc.left)
{
    return rc.right - rc.left;
}

template <class Rect>
constexpr auto Height(const Rect& rc) -> decltype(rc.bottom - rc.top)
{
    return rc.bottom - rc.top;
}

// The same in 64 bits, for edges from outside that may lie further apart than a LONG holds.
constexpr int64_t Width64(const RECT& rc)
{
    return static_cast<int64_t>(rc.right) - rc.left;
}

constexpr int64_t Height64(const RECT& rc)
{
    return static_cast<int64_t>(rc.bottom) - rc.top;
}

constexpr bool IsEmpty(const RECT& rc)
{
    return rc.left >= rc.right || rc.top >= rc.bottom;
}

constexpr bool Equal(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

constexpr bool Contains(const RECT& rc, POINT pt)
{
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

// The common part of two rectangles; all zero when they do not overlap.
constexpr RECT Intersect(const RECT& a, const RECT& b)
{
    const RECT rc { std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
        std::min(a.bottom, b.bottom) };
    return IsEmpty(rc) ? RECT { 0, 0, 0, 0 } : rc;
}

constexpr RECT Offset(RECT rc, LONG dx, LONG dy)
{
    return { rc.left + dx, rc.top + dy, rc.right + dx, rc.bottom + dy };
}

// Moves every edge outwards by dx and dy (inwards when negative).
constexpr RECT Inflate(RECT rc, LONG dx, LONG dy)
{
    return { rc.left - dx, rc.top - dy, rc.right + dx, rc.bottom + dy };
}

// A rectangle given by two corners in any order, with left <= right and top <= bottom.
constexpr RECT Normalized(RECT rc)
{
    if (rc.left > rc.right)
        std::swap(rc.left, rc.right);
    if (rc.top > rc.bottom)
        std::swap(rc.top, rc.bottom);
    return rc;
}

} // namespace gdi
