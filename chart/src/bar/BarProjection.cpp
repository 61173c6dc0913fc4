// The projection of a three-dimensional bar chart.
#include "BarProjection.h"

#include <win32/Strings.h>

#include <pravane/gdi/Rects.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace jvchart {

// Turns the two depth shifts into a view, the view into axis vectors inside the box, and those
// into device points for cube coordinates. ForBox runs these steps in order, and the resulting
// projection keeps the view and axes unchanged for every later point. Heights are stretched more
// near the viewer than far away, so a point's place on the floor is found before its height is
// applied.
BarView B3_CalcAngelsAndShifts(RECT rc, int shiftX, int shiftY)
{
    constexpr double pi = std::numbers::pi;
    const int ax = 14 * (shiftX - 50);
    const int ay = 14 * (shiftY - 50);
    const double c60 = std::sin(pi / 3);
    BarView view;
    view.c60 = static_cast<float>(c60);
    view.fx = static_cast<float>(std::sin(ax / 700.0 * pi / 2));
    view.dx = MulDiv(gdi::Width(rc), static_cast<int>(1000 * view.fx + 0.5), 1000);
    // Shift 0 gives 0, 50 gives 0.866 - sin 30° = 0.366, and 100 gives the full 0.866. The lower
    // bound keeps fy from going negative, which would turn the height stretch into a shrink.
    view.fy = static_cast<float>(std::max(0.0, c60 - std::sin((700 - ay) / 1400.0 * pi / 3)));
    view.dy = MulDiv(gdi::Height(rc), static_cast<int>(750 * view.fy + 0.5), 1000);
    view.q = view.fy / view.c60;
    return view;
}

// The sign of dx decides which floor corner the x axis starts from, so both turns stay inside the
// box. Device y grows downward, so yy is negative for an upright box.
BarAxes B2_CalcCoordSystem(RECT rc, int rise, float shrink, float fy, int dx, int dy)
{
    rise = std::abs(rise);
    dy = std::abs(dy);
    POINT origin, xEnd, zEnd;
    if (dx >= 0) { // seen from the left
        origin = { rc.left + dx, rc.bottom };
        xEnd = { rc.right, rc.bottom - rise };
        zEnd = { rc.left, rc.bottom - dy + rise };
    } else { // seen from the right
        origin = { rc.left, rc.bottom - rise };
        xEnd = { rc.right + dx, rc.bottom };
        zEnd = { rc.left - dx, rc.bottom - dy };
    }
    BarAxes axes;
    axes.ox = origin.x;
    axes.oy = origin.y;
    axes.xx = xEnd.x - origin.x;
    axes.xy = static_cast<int>((xEnd.y - origin.y) * shrink + 0.5f);
    axes.zx = zEnd.x - origin.x;
    axes.zy = static_cast<int>((zEnd.y - origin.y) * shrink + 0.5f);
    axes.yx = 0;
    axes.yy = static_cast<int>((rc.top - rc.bottom + dy) * (1 - (1 - shrink) * fy) + 0.5f);
    return axes;
}

BarProjection::BarProjection(const BarView& view, const BarAxes& axes)
    : m_view(view)
    , m_axes(axes)
{
    // The depth fraction runs from the floor corner nearest the viewer to the farthest one.
    const int nearestX = m_view.fx < 0 ? kCubeSide : 0;
    // Both floor points use height 0, where the stretch has no effect, so the depth fraction is
    // not needed before it can be computed. m_nearestY must be set before m_depth, which is
    // measured from it.
    m_nearestY = B3_MkPhisImm(nearestX, 0, 0, 0).y;
    m_depth = std::abs(B3_MkPhisImm(kCubeSide - nearestX, kCubeSide, 0, 0).y - m_nearestY);
}

BarProjection BarProjection::ForBox(RECT box, int shiftX, int shiftY, int pixelsY, int pixelsX)
{
    const BarView view = B3_CalcAngelsAndShifts(box, shiftX, shiftY);
    int rise = MulDiv(view.dy, std::abs(view.dx), gdi::Width(box));
    // The rise is a vertical distance derived from a horizontal turn, so it is scaled by the ratio
    // of the device's resolutions.
    rise = MulDiv(rise, pixelsY, pixelsX);
    const float shrink
        = static_cast<float>(std::fabs(std::sin(std::numbers::pi * view.fx)) * 100 / 1000 + 0.9);
    return BarProjection(view, B2_CalcCoordSystem(box, rise, shrink, view.fy, view.dx, view.dy));
}

POINT BarProjection::B3_MkPhisImm(int x, int z, int y, float f) const
{
    // With f = 0 and q = 1 a height of 1000 becomes 1550; with f = 1 it stays 1000.
    const int stretched = static_cast<int>(y * ((1 - f) * 0.55f * m_view.q + 1) + 0.5f);
    const BarAxes& a = m_axes;
    return { a.ox + MulDiv(a.xx, x, kCubeSide) + MulDiv(a.zx, z, kCubeSide)
            + MulDiv(a.yx, stretched, kCubeSide),
        a.oy + MulDiv(a.xy, x, kCubeSide) + MulDiv(a.zy, z, kCubeSide) + MulDiv(a.yy, stretched, kCubeSide) };
}

POINT BarProjection::B3_MakePhisImm(int x, int z, int y) const
{
    const POINT here = B3_MkPhisImm(x, z, 0, 0);
    // A floor seen edge-on has no depth to divide by, so its points count as nearest.
    const float f = m_depth == 0 ? 0.0f : static_cast<float>(std::abs(here.y - m_nearestY)) / m_depth;
    return B3_MkPhisImm(x, z, y, f);
}

} // namespace jvchart
