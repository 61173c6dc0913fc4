// The box figures (ellipses, rounded rectangles, arcs, chords and pies) as polygons in logical
// units: what a turned or sheared world transform draws in their place, and what they add to a
// path.
#pragma once

#include "Device.h"
#include "Mapping.h"

#include <vector>

namespace gdi {

// The detail figures are flattened at on a DC: its larger scale.
double FigureDetail(const Mapping& map);

// `detail`: device pixels per logical unit, which the number of flattening steps follows.
std::vector<POINT> EllipsePolygon(const RECT& box, double detail);
std::vector<POINT> RoundRectPolygon(const RECT& box, SIZE corner, double detail);
// An arc is the open curve; a chord closes it with a line, a pie through the box's centre.
std::vector<POINT> ArcPolygon(
    ArcKind kind, const RECT& box, POINT start, POINT end, bool clockwise, double detail);

} // namespace gdi
