/*
 * Turns ellipses, rounded rectangles and arcs into lists of whole-number points. Each function
 * gets its curves from EllipseArc and passes them through Append, which rounds the points and
 * drops one that repeats its predecessor. The lists do not repeat their first point on purpose, so
 * whoever draws a closed figure has to join the ends.
 */
#include "FigurePolygons.h"

#include "Geometry.h"

#include <algorithm>
#include <cmath>

namespace gdi {
namespace {

POINT Rounded(PointF p)
{
    return { static_cast<LONG>(std::lround(p.x)), static_cast<LONG>(std::lround(p.y)) };
}

void Append(std::vector<POINT>& out, const std::vector<PointF>& points)
{
    for (const PointF& p : points) {
        const POINT q = Rounded(p);
        if (out.empty() || q.x != out.back().x || q.y != out.back().y)
            out.push_back(q);
    }
}

} // namespace

std::vector<POINT> EllipsePolygon(const RECT& box, double detail)
{
    std::vector<POINT> out;
    // Equal start and end points ask for the full ellipse, beginning at the middle of the right
    // side.
    const POINT right { box.right, (box.top + box.bottom) / 2 };
    Append(out, EllipseArc(box, right, right, false, detail));
    if (out.size() > 1 && out.front().x == out.back().x && out.front().y == out.back().y)
        out.pop_back();
    return out;
}

std::vector<POINT> RoundRectPolygon(const RECT& box, SIZE corner, double detail)
{
    const LONG width = std::labs(box.right - box.left), height = std::labs(box.bottom - box.top);
    const LONG cw = std::min<LONG>(std::labs(corner.cx), width),
               ch = std::min<LONG>(std::labs(corner.cy), height);
    const LONG left = std::min(box.left, box.right), top = std::min(box.top, box.bottom);
    const LONG right = left + width, bottom = top + height;
    // Without a corner width or height there is no curve, and the four plain corners are enough.
    if (cw == 0 || ch == 0)
        return { { left, top }, { right, top }, { right, bottom }, { left, bottom } };
    // Each corner a quarter of the corner ellipse, counter-clockwise from the top right.
    std::vector<POINT> out;
    const RECT corners[] = { { right - cw, top, right, top + ch }, { left, top, left + cw, top + ch },
        { left, bottom - ch, left + cw, bottom }, { right - cw, bottom - ch, right, bottom } };
    for (const RECT& c : corners) {
        const POINT centre { (c.left + c.right) / 2, (c.top + c.bottom) / 2 };
        const bool rightSide = c.right == right, topSide = c.top == top;
        const POINT from = topSide ? (rightSide ? POINT { c.right, centre.y } : POINT { centre.x, c.top })
                                   : (rightSide ? POINT { centre.x, c.bottom } : POINT { c.left, centre.y });
        const POINT to = topSide ? (rightSide ? POINT { centre.x, c.top } : POINT { c.left, centre.y })
                                 : (rightSide ? POINT { c.right, centre.y } : POINT { centre.x, c.bottom });
        // The straight sides come from the gaps between arcs: a 100 by 50 box with 20 by 20
        // corners ends its first arc at (90,0) and starts the next at (10,0).
        Append(out, EllipseArc(c, from, to, false, detail));
    }
    return out;
}

std::vector<POINT> ArcPolygon(
    ArcKind kind, const RECT& box, POINT start, POINT end, bool clockwise, double detail)
{
    std::vector<POINT> out;
    Append(out, EllipseArc(box, start, end, clockwise, detail));
    // The centre closes the wedge. Arcs and chords yield the same points and differ only in
    // whether the caller joins the ends.
    if (kind == ArcKind::Pie)
        out.push_back({ (box.left + box.right) / 2, (box.top + box.bottom) / 2 });
    return out;
}

} // namespace gdi
