// Shapes turned into point lists for import: straight segments cut into steps no longer than
// the import's subdivision step, and ellipse arcs traced in steps that grow with the radius.
#pragma once

#include <win32/WinTypes.h>

#include <vector>

namespace metagfx {

// Appends the segment from `from` to `to`: with n = (the larger of |dx| + 1 and |dy| + 1) / step
// below 2 only the end point, else (the start point when asked and) n points stepping toward
// the end in single precision, truncated.
void AppendSegment(std::vector<POINT>& out, POINT from, POINT to, int step, bool withStart);

// The angle of the radial point about the box's centre, in [0, 2π).
double RadialAngle(const RECT& box, POINT radial);

// Appends the arc of the ellipse in `box` (normalised here) from angle a0 to a1 (raised by a
// whole turn when not above a0), in k = (max(rx, ry) / step + 2) × trunc((a1 − a0) / 30° + 1)
// equal steps, its first point when asked.
void AppendArc(std::vector<POINT>& out, RECT box, double a0, double a1, int step, bool withFirst);

// The box with left <= right and top <= bottom.
RECT Normalised(RECT box);

} // namespace metagfx
