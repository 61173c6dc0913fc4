// A region as a set of disjoint rectangles.
#include "windows/Region.h"

#include <algorithm>

namespace user {

// Inverted rectangles count as empty too, which lets IntersectRects detect that two rectangles do
// not meet.
bool IsEmptyRect(const RECT& rc)
{
    return rc.left >= rc.right || rc.top >= rc.bottom;
}

RECT IntersectRects(const RECT& a, const RECT& b)
{
    // Rectangles that only touch do not overlap: (0, 0, 10, 10) and (10, 0, 20, 10) give left 10
    // and right 10, returned as the zero rectangle.
    RECT rc { std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
        std::min(a.bottom, b.bottom) };
    return IsEmptyRect(rc) ? RECT {} : rc;
}

RECT OffsetRectBy(RECT rc, LONG dx, LONG dy)
{
    return { rc.left + dx, rc.top + dy, rc.right + dx, rc.bottom + dy };
}

bool RectContains(const RECT& rc, POINT pt)
{
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

namespace {

// Appends the parts of rc outside cut (up to four bands).
void AppendDifference(std::vector<RECT>& out, const RECT& rc, const RECT& cut)
{
    // The top and bottom bands take the full width and the side bands only the height of the
    // overlap, so the pieces do not overlap one another. Cutting (3, 3, 6, 6) from (0, 0, 10, 10)
    // leaves (0, 0, 10, 3), (0, 6, 10, 10), (0, 3, 3, 6) and (6, 3, 10, 6).
    const RECT overlap = IntersectRects(rc, cut);
    if (IsEmptyRect(overlap)) {
        out.push_back(rc);
        return;
    }
    if (rc.top < overlap.top)
        out.push_back({ rc.left, rc.top, rc.right, overlap.top });
    if (overlap.bottom < rc.bottom)
        out.push_back({ rc.left, overlap.bottom, rc.right, rc.bottom });
    if (rc.left < overlap.left)
        out.push_back({ rc.left, overlap.top, overlap.left, overlap.bottom });
    if (overlap.right < rc.right)
        out.push_back({ overlap.right, overlap.top, rc.right, overlap.bottom });
}

} // namespace

Region::Region(const RECT& rc)
{
    if (!IsEmptyRect(rc))
        m_rects.push_back(rc);
}

// The smallest box around the rectangles, which may cover points outside the region; an empty
// region gives the zero rectangle.
RECT Region::Bounds() const
{
    if (m_rects.empty())
        return {};
    RECT box = m_rects.front();
    for (const RECT& rc : m_rects) {
        box.left = std::min(box.left, rc.left);
        box.top = std::min(box.top, rc.top);
        box.right = std::max(box.right, rc.right);
        box.bottom = std::max(box.bottom, rc.bottom);
    }
    return box;
}

void Region::Add(const RECT& rc)
{
    if (IsEmptyRect(rc))
        return;
    // Keep the rectangles disjoint: add only the parts of rc not yet covered.
    std::vector<RECT> pieces { rc };
    // Every rectangle already held cuts the remaining pieces further. Adding (5, 0, 15, 10) to (0,
    // 0, 10, 10) stores only (10, 0, 15, 10).
    for (const RECT& have : m_rects) {
        std::vector<RECT> next;
        for (const RECT& piece : pieces)
            AppendDifference(next, piece, have);
        pieces.swap(next);
        if (pieces.empty())
            return;
    }
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
}

void Region::Add(const Region& other)
{
    for (const RECT& rc : other.m_rects)
        Add(rc);
}

// The remains of disjoint rectangles are disjoint, so they can replace the old list without
// further checks.
void Region::Subtract(const RECT& rc)
{
    if (IsEmptyRect(rc))
        return;
    std::vector<RECT> next;
    for (const RECT& have : m_rects)
        AppendDifference(next, have, rc);
    m_rects.swap(next);
}

void Region::Subtract(const Region& other)
{
    for (const RECT& rc : other.m_rects)
        Subtract(rc);
}

// An empty rc overlaps nothing and so empties the region.
void Region::Intersect(const RECT& rc)
{
    std::vector<RECT> next;
    for (const RECT& have : m_rects) {
        const RECT overlap = IntersectRects(have, rc);
        if (!IsEmptyRect(overlap))
            next.push_back(overlap);
    }
    m_rects.swap(next);
}

// Overlaps every pair. As both sets are disjoint, so are the results; if either region is empty,
// the result is empty.
void Region::Intersect(const Region& other)
{
    std::vector<RECT> next;
    for (const RECT& have : m_rects) {
        for (const RECT& rc : other.m_rects) {
            const RECT overlap = IntersectRects(have, rc);
            if (!IsEmptyRect(overlap))
                next.push_back(overlap);
        }
    }
    m_rects.swap(next);
}

void Region::Offset(LONG dx, LONG dy)
{
    for (RECT& rc : m_rects)
        rc = OffsetRectBy(rc, dx, dy);
}

// Since right and bottom edges are outside, a point on an edge shared by two rectangles belongs to
// just one of them.
bool Region::Contains(POINT pt) const
{
    return std::any_of(m_rects.begin(), m_rects.end(), [pt](const RECT& rc) {
        return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
    });
}

} // namespace user
