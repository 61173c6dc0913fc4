// A region as a set of disjoint rectangles: update regions, visible regions and clipping for
// the window manager, kept apart from GDI region objects until it reaches a device context.
#pragma once

#include <win32/WinTypes.h>

#include <vector>

namespace user {

bool IsEmptyRect(const RECT& rc);
RECT IntersectRects(const RECT& a, const RECT& b);
RECT OffsetRectBy(RECT rc, LONG dx, LONG dy);
// Right and bottom edges lie outside, as everywhere in the window manager.
bool RectContains(const RECT& rc, POINT pt);

class Region {
public:
    Region() = default;
    explicit Region(const RECT& rc);

    bool IsEmpty() const { return m_rects.empty(); }
    const std::vector<RECT>& Rects() const { return m_rects; }
    RECT Bounds() const;

    void Clear() { m_rects.clear(); }
    void Add(const RECT& rc);
    void Add(const Region& other);
    void Subtract(const RECT& rc);
    void Subtract(const Region& other);
    void Intersect(const RECT& rc);
    void Intersect(const Region& other);
    void Offset(LONG dx, LONG dy);
    bool Contains(POINT pt) const;

private:
    std::vector<RECT> m_rects; // disjoint, none empty
};

} // namespace user
